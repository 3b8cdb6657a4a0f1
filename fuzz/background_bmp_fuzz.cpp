// Fuzz target: panel backgrounds on any bytes, the header and RLE checks and then
// gdk-pixbuf's decoder. A bitmap given back has the size its header promised, within the
// bounds; a file refused is named with a message.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "host/panel/background_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto got = orvane::host::decode_background_bmp(std::span(data, size));
    if (!got.bitmap) {
        if (got.error.empty()) std::abort();
        return 0;
    }
    const auto& b = *got.bitmap;
    if (b.width < 1 || b.height < 1 || b.width > orvane::host::max_background_side ||
        b.height > orvane::host::max_background_side ||
        b.rgb.size() != static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height))
        std::abort();
    for (const std::uint32_t p : b.rgb) {
        if (p > 0xffffffu) std::abort();
    }
    return 0;
}
