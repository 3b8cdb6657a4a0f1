// Fuzz target: the BMP and DIB reader, on any bytes a module's resources or a folder hold.
// A decoded image holds exactly width x height pixels.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dial/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto b = orvane::dial::read_bmp(std::span<const std::uint8_t>(data, size));
    if (!b) return 0;
    if (b->width <= 0 || b->height <= 0 ||
        b->rgb.size() != static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height))
        std::abort();
    volatile std::uint32_t sink = b->at(b->width - 1, b->height - 1);
    (void)sink;
    return 0;
}
