// Orvane artwork: render a bitmap row and write files by temporary file and rename.
#include "artwork/render.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "artwork/canvas.h"
#include "artwork/quantise.h"

namespace orvane::artwork {

// Draws one table row on a Cairo surface of the row's size, flattens the pixels with the row's
// matte and encodes them as BMP bytes. The bytes come from render_bmp, which calls render_picture
// and then picks the encoder by the row's bit depth. Writing is separate: write_file_atomic takes
// bytes from any source. A drawing, writing or renaming failure is thrown as std::runtime_error.
Picture render_picture(const BitmapEntry& entry) {
    const Surface surface = make_surface(entry.width, entry.height);
    {
        const Context cr = make_context(surface);
        entry.draw(cr.get());
        // Cairo keeps an error in the context and ignores later drawing calls, so one check after
        // the draw covers all of it.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error(bitmap_file_name(entry.id) + ": " +
                                     cairo_status_to_string(cairo_status(cr.get())));
        }
    }
    // Pending drawing must reach the image's memory before it is read directly.
    cairo_surface_flush(surface.get());
    return flatten_argb(cairo_image_surface_get_data(surface.get()),
                        cairo_image_surface_get_stride(surface.get()), entry.width, entry.height,
                        entry.matte);
}

std::vector<std::uint8_t> render_bmp(const BitmapEntry& entry) {
    const Picture p = render_picture(entry);
    return entry.bits == 24 ? encode_bmp(to_rgb(p)) : encode_bmp(quantise(p));
}

void write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only here; the test after it covers
        // opening, writing and closing together.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A second error code keeps the cleanup from overwriting ec, whose message goes into the
        // exception.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("cannot rename " + temp.string() + " to " + path.string() + ": " +
                                 ec.message());
    }
}

} // namespace orvane::artwork
