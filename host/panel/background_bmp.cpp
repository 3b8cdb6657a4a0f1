// Orvane panel host: background BMPs checked, bounded, then decoded by gdk-pixbuf.
#include "host/panel/background_bmp.h"

#ifndef __EMSCRIPTEN__
#include <gdk-pixbuf/gdk-pixbuf.h>
#endif

#include <memory>
#include <vector>

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t file_header_bytes = 14;
// Together with the file header this makes 138 bytes, the most that read_background_bmp takes in
// before it judges the header.
constexpr std::size_t largest_info_header = 124; // V5

// BMP compression codes.
enum Compression : std::uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bitfields = 3, jpeg = 4, png = 5 };

// Reads four bytes, low byte first, with no bounds check: the caller must know that at + 4 lies
// within the span.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The header fields the checks need.
struct Header {
    std::int64_t width = 0;          // pixels
    // Sixty-four bits, so that negating the lowest 32-bit height and multiplying width by rows
    // cannot overflow.
    std::int64_t height = 0;         // pixels, negative when top-down
    int bits = 0;                    // per pixel
    std::uint32_t compression = rgb; // one of Compression
    std::uint32_t offset = 0;        // where the pixel data starts in the file
};

// Reads and checks the header; an error message, or empty.
std::string check_header(std::span<const std::uint8_t> b, std::uintmax_t file_size, Header& h) {
    // 26 bytes hold the file header and the smallest info header, so the size field at byte 14 can
    // be read after this test.
    if (b.size() < file_header_bytes + 12 || b[0] != 'B' || b[1] != 'M')
        return "not a BMP file (it does not start with 'BM' and a header)";
    const std::uint32_t info = le32(b, 14);
    if (info > 1024) return "not a BMP file (no BMP header follows 'BM')";
    const bool core = info == 12;
    if (!core && info != 40 && info != 52 && info != 56 && info != 64 && info != 108 && info != 124)
        return "unknown BMP header of " + std::to_string(info) + " bytes";
    // From here the fields can be read without further tests: a core header ends at byte 26, and
    // the others have at least 40 bytes, so they reach byte 54.
    if (b.size() < file_header_bytes + info) return "the BMP header is cut short";
    h.offset = le32(b, 10);
    // The core header keeps its sizes as unsigned 16-bit values side by side. The others use
    // signed 32-bit values, and the cast keeps a negative height, which marks a top-down image.
    h.width = core ? le16(b, 18) : static_cast<std::int32_t>(le32(b, 18));
    h.height = core ? le16(b, 20) : static_cast<std::int32_t>(le32(b, 22));
    const int planes = core ? le16(b, 22) : le16(b, 26);
    h.bits = core ? le16(b, 24) : le16(b, 28);
    h.compression = core ? rgb : le32(b, 30);
    // A core header has no colour count, and 0 passes the palette test below.
    const std::uint32_t colours = core ? 0 : le32(b, 46);
    if (planes != 1) return "the BMP header gives " + std::to_string(planes) + " planes, not 1";
    if (h.compression == jpeg || h.compression == png)
        return std::string("a BMP holding a ") + (h.compression == jpeg ? "JPEG" : "PNG") +
               " image is not supported; save it as an ordinary BMP";
    if (h.compression > bitfields)
        return "unknown BMP compression " + std::to_string(h.compression);
    const int b_ = h.bits;
    if (b_ != 1 && b_ != 4 && b_ != 8 && b_ != 16 && b_ != 24 && b_ != 32)
        return std::to_string(b_) + " bits per pixel is not a BMP form";
    if ((h.compression == rle8 && b_ != 8) || (h.compression == rle4 && b_ != 4))
        return std::string(h.compression == rle8 ? "RLE8" : "RLE4") + " compression with " +
               std::to_string(b_) + " bits per pixel";
    if (h.compression == bitfields && b_ != 16 && b_ != 32)
        return "bit fields with " + std::to_string(b_) + " bits per pixel";
    // The palette can hold no more colours than the pixel values can name: 16 for 4 bits, 256 for
    // 8. Deeper images are not tested.
    if (b_ <= 8 && colours > (1u << b_))
        return "a palette of " + std::to_string(colours) + " colours for " + std::to_string(b_) +
               " bits per pixel";
    if (h.width <= 0 || h.height == 0) return "the image has no pixels";
    const std::int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.height < 0 && (h.compression == rle8 || h.compression == rle4))
        return "a top-down BMP cannot be RLE-compressed";
    // The area has its own limit, because two permitted sides can still be too much together: 4096
    // x 4096 just fits, while 16384 x 16384 is sixteen times over.
    if (h.width > max_background_side || rows > max_background_side ||
        h.width * rows > max_background_pixels)
        return "the image is " + std::to_string(h.width) + " x " + std::to_string(rows) +
               " pixels; backgrounds are read up to " + std::to_string(max_background_side) +
               " a side and " + std::to_string(max_background_pixels) + " pixels in all";
    // This also keeps file_size - h.offset from wrapping below zero in the length test, and lets
    // check_rle start inside the data.
    if (h.offset < file_header_bytes + info || h.offset > file_size)
        return "the pixel data is said to start at byte " + std::to_string(h.offset) +
               ", outside the file";
    // Uncompressed rows have a length known in advance. RLE data does not, so check_rle measures
    // it by walking the codes.
    if (h.compression == rgb || h.compression == bitfields) {
        // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
        // gives 3 words, so 12 bytes.
        const std::uint64_t stride =
            ((static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.bits) + 31) / 32) *
            4;
        const std::uint64_t need = stride * static_cast<std::uint64_t>(rows);
        if (file_size - h.offset < need)
            return "the file is cut short: " + std::to_string(file_size - h.offset) + " of " +
                   std::to_string(need) + " bytes of pixel data";
    }
    return "";
}

// Walks RLE data without decoding it: every run must stay inside the image and the data.
std::string check_rle(std::span<const std::uint8_t> b, const Header& h) {
    const char* name = h.compression == rle8 ? "RLE8" : "RLE4";
    const std::int64_t w = h.width, rows = h.height;
    // The position of the next pixel, in the order the data stores the rows. x may equal w, which
    // is a full row whose end-of-line code has not come yet.
    std::int64_t x = 0, y = 0;
    const auto past = [&] { return std::string(name) + " data runs past the image"; };
    for (std::size_t at = h.offset;;) {
        // Data without an end-of-bitmap code is accepted if an end of line has already closed the
        // last row.
        if (at + 2 > b.size())
            return y >= rows ? "" : std::string(name) + " data stops before the image is complete";
        const std::uint8_t count = b[at], code = b[at + 1];
        at += 2;
        if (count > 0) { // a run of one colour
            if (y >= rows || x + count > w) return past();
            x += count;
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            // Accepted at any position, so an image may end early with rows left unwritten.
            return "";
        } else if (code == 2) { // move right and down
            if (at + 2 > b.size()) return std::string(name) + " data is cut short";
            x += b[at];
            y += b[at + 1];
            at += 2;
            // x = 0 on row y = rows is allowed, since it is where the end of line after the last
            // row leads. Any pixel placed there is refused by the run tests.
            if (x > w || y > rows || (y == rows && x > 0)) return past();
        } else { // `code` pixels as they are, padded to whole words
            if (y >= rows || x + code > w) return past();
            // RLE4 packs two pixels in a byte: 5 pixels take 3 bytes, which the next line rounds
            // up to 4.
            const std::size_t bytes = h.compression == rle8 ? code : (code + 1u) / 2u;
            at += (bytes + 1u) & ~std::size_t{1};
            // The skip may have gone beyond the data, so it is tested before the loop reads
            // another code.
            if (at > b.size()) return std::string(name) + " data is cut short";
            x += code;
        }
    }
}

#ifndef __EMSCRIPTEN__
using LoaderOwner = std::unique_ptr<GdkPixbufLoader, decltype(&g_object_unref)>;

// Takes over the error: the text is copied before the error is freed, so the caller must not use
// the pointer afterwards.
std::string glib_message(GError* e) {
    std::string m = e != nullptr && e->message != nullptr ? e->message : "unknown fault";
    if (e != nullptr) g_error_free(e);
    return m;
}

// Copies the pixels into packed 0xRRGGBB values, so the result does not depend on the pixbuf's
// lifetime. Rows are stepped by stride and pixels by channel count, because rows may be padded and
// a fourth channel, alpha, is skipped.
BackgroundRead decoded(GdkPixbuf* pb) {
    Bitmap out;
    out.width = gdk_pixbuf_get_width(pb);
    out.height = gdk_pixbuf_get_height(pb);
    const int channels = gdk_pixbuf_get_n_channels(pb);
    const int stride = gdk_pixbuf_get_rowstride(pb);
    const guchar* pixels = gdk_pixbuf_read_pixels(pb);
    out.rgb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const guchar* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < out.width; ++x) {
            const guchar* p = row + static_cast<std::ptrdiff_t>(x) * channels;
            out.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                    static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(p[0]) << 16 |
                                                   static_cast<std::uint32_t>(p[1]) << 8 | p[2];
        }
    }
    return {std::move(out), ""};
}
#endif

} // namespace

BackgroundRead decode_background_bmp(std::span<const std::uint8_t> bytes) {
    Header h;
    // The header must pass before check_rle runs, which relies on the size, compression and offset
    // stored in h.
    if (std::string why = check_header(bytes, bytes.size(), h); !why.empty())
        return {std::nullopt, why};
    if (h.compression == rle8 || h.compression == rle4) {
        if (std::string why = check_rle(bytes, h); !why.empty()) return {std::nullopt, why};
    }
#ifdef __EMSCRIPTEN__
    // In the page the browser decodes the pixels; the host needs only the checked size.
    Bitmap size_only;
    size_only.width = static_cast<int>(h.width);
    // A top-down image has a negative height in h, but the bitmap takes the plain number of rows.
    size_only.height = static_cast<int>(h.height < 0 ? -h.height : h.height);
    return {std::move(size_only), ""};
#else
    GError* e = nullptr;
    // The owner drops the loader's reference on each return path below.
    LoaderOwner loader(gdk_pixbuf_loader_new_with_type("bmp", &e), g_object_unref);
    if (!loader)
        return {std::nullopt, "no BMP decoder (gdk-pixbuf's bmp loader): " + glib_message(e)};
    const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &e);
    if (!written) {
        // A loader has to be closed before its last reference goes. The close passes no error slot
        // because e already holds the reason from the failed write.
        gdk_pixbuf_loader_close(loader.get(), nullptr);
        return {std::nullopt, "the BMP decoder refused it: " + glib_message(e)};
    }
    // Closing tells the decoder that no more data will come, so an incomplete image can still fail
    // here after a successful write.
    if (!gdk_pixbuf_loader_close(loader.get(), &e))
        return {std::nullopt, "the BMP decoder refused it: " + glib_message(e)};
    GdkPixbuf* pb = gdk_pixbuf_loader_get_pixbuf(loader.get()); // owned by the loader
    if (pb == nullptr) return {std::nullopt, "the BMP decoder gave no image"};
    // The pixels are copied out before the loader, and the pixbuf with it, is released on return.
    return decoded(pb);
#endif
}

BackgroundRead read_background_bmp(const fs::path& path, const PanelFiles& files) {
    const OpenedFile file = files.open(path);
    if (file.kind == OpenedFile::cannot_open) return {std::nullopt, "cannot be read"};
    if (file.kind != OpenedFile::opened)
        return {std::nullopt,
                file.kind == OpenedFile::folder ? "is a folder" : "is not a regular file"};
    const std::uintmax_t size = file.size;
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > max_background_bytes)
        return {std::nullopt, "is " + std::to_string(size) + " bytes; backgrounds are read up to " +
                                  std::to_string(max_background_bytes) + " bytes"};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    const auto fill = [&](std::size_t upto) {
        // A read may give fewer bytes than asked, so it is repeated until the target is reached.
        // got persists between calls, so the second fill carries on where the header ended.
        while (got < upto) {
            const std::ptrdiff_t n =
                file.reader->read(reinterpret_cast<char*>(bytes.data() + got), upto - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    };
    // The header first: nothing more is read from a file that is not a background.
    if (!fill(std::min(bytes.size(), file_header_bytes + largest_info_header)))
        return {std::nullopt, "cannot be read"};
    Header h;
    const std::span<const std::uint8_t> head(bytes.data(), got);
    // Passes the size of the whole file, not of the head, so that the offset and length tests
    // judge the complete file while only its start is in memory.
    const std::string why = check_header(head, size, h);
    if (!why.empty()) return {std::nullopt, why};
    // Fails if the file yields fewer bytes than the size reported when it was opened.
    if (!fill(bytes.size())) return {std::nullopt, "cannot be read whole"};
    // Checks the header again, now over the full bytes, because this function is also called
    // directly and fills its own Header.
    return decode_background_bmp(bytes);
}

} // namespace orvane::host
