// Orvane panel host: Cairo drawing of each element kind, by the host model's rules.
#include "host/render.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>

#include "host/file_replace.h"

namespace orvane::host {

namespace {

// Turns module bitmaps into Cairo surfaces and draws placed elements with them, for a single
// gauge, a sheet of gauges or a context supplied by the caller. draw_elements walks the placements
// in order and draw_element picks the drawing by kind, fetching its pictures through image and
// mask. Those two convert a bitmap on first use and keep the surface until the Renderer is
// destroyed. render_gauge and render_panel hand a new surface to the caller, who must destroy it,
// and write_png stores such a surface as a file.
constexpr double degrees_to_radians = std::numbers::pi / 180.0;
constexpr double panel_grey = 0.12; // the panel's dark background

// Scales red, green and blue separately and rounds each; the top byte is dropped, so the caller
// has to add alpha afterwards.
std::uint32_t darkened(std::uint32_t rgb) {
    auto channel = [rgb](int shift) {
        const double c = static_cast<double>((rgb >> shift) & 0xffu);
        return static_cast<std::uint32_t>(std::lround(c * night_factor)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A new image surface; Cairo's failure (out of memory) thrown, since its error surface
// has no pixels to fill.
cairo_surface_t* new_surface(cairo_format_t format, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(format, width, height);
    const cairo_status_t status = cairo_surface_status(s);
    if (status == CAIRO_STATUS_SUCCESS) return s;
    // Even a failed surface is an object to release; the status was read beforehand.
    cairo_surface_destroy(s);
    if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
    throw HostError(std::string("cannot draw a bitmap: ") + cairo_status_to_string(status));
}

// Pixels are either fully opaque or fully clear, so the premultiplied colours Cairo expects need
// no further arithmetic. The caller owns the result.
cairo_surface_t* argb_surface(const Bitmap& b, bool dark) {
    cairo_surface_t* s = new_surface(CAIRO_FORMAT_ARGB32, b.width, b.height);
    // Flush before touching the pixels and mark dirty after: Cairo requires the pair around direct
    // access to a surface's memory.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < b.height; ++y) {
        // Rows are found by Cairo's stride, in bytes, and not by the width. The product is made in
        // ptrdiff_t, so a large picture does not overflow int.
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < b.width; ++x) {
            const std::uint32_t c = b.at(x, y);
            // The transparent colour is tested on the original value, before darkening could
            // change it.
            row[x] = c == transparent_rgb ? 0u : 0xff000000u | (dark ? darkened(c) : c);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Coverage only: 0 where the bitmap has the transparent colour, 255 elsewhere, whatever the other
// colours are. The stride matters here, as Cairo pads rows to 4 bytes: a mask 5 wide takes 8 bytes
// a row.
cairo_surface_t* a8_surface(const Bitmap& b) {
    cairo_surface_t* s = new_surface(CAIRO_FORMAT_A8, b.width, b.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x)
            data[static_cast<std::ptrdiff_t>(y) * stride + x] =
                b.at(x, y) == transparent_rgb ? 0 : 255;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

void paint_at(cairo_t* cr, cairo_surface_t* s, double x, double y) {
    cairo_set_source_surface(cr, s, x, y);
    // The filter belongs to the source pattern, so it must be set after each new source. The paint
    // that follows reaches only the picture's own area, since an image is clear beyond its edges.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
}

int scaled(int pixels, double scale) {
    // Rounds up so that no part is cut off, and never gives 0, which would leave nothing to draw
    // on: 101 pixels at 0.5 become 51.
    return std::max(1, static_cast<int>(std::ceil(pixels * scale)));
}

} // namespace

Renderer::Renderer(BitmapSource bitmaps) : bitmaps_(std::move(bitmaps)) {}

// Surfaces returned by image and mask belong to these caches; callers must not destroy them or use
// them after the Renderer is gone.
Renderer::~Renderer() {
    for (auto& [key, s] : images_) cairo_surface_destroy(s);
    for (auto& [key, s] : masks_) cairo_surface_destroy(s);
}

const Bitmap& Renderer::bitmap(UINT32 id) {
    const Bitmap* b = bitmaps_(id);
    // A missing bitmap ends the drawing with an exception rather than leaving a gap in the
    // picture.
    if (b == nullptr) throw HostError("no bitmap " + hex_id(id) + " to draw");
    return *b;
}

// The key pairs the id with dark, so day and night versions stand side by side. The surface is
// made before the entry is added, so a failed conversion leaves no empty entry behind. A bitmap
// that changes later under the same id is not converted again.
cairo_surface_t* Renderer::image(UINT32 id, bool dark) {
    auto found = images_.find({id, dark});
    if (found == images_.end())
        found = images_.emplace(std::pair{id, dark}, argb_surface(bitmap(id), dark)).first;
    return found->second;
}

// Needs no night version, as a mask carries coverage and no colour.
cairo_surface_t* Renderer::mask(UINT32 id) {
    auto found = masks_.find(id);
    if (found == masks_.end()) found = masks_.emplace(id, a8_surface(bitmap(id))).first;
    return found->second;
}

void Renderer::draw_element(cairo_t* cr, const Placement& p, bool night) {
    // Elements marked bright keep their full colours at night.
    const bool dark = night && !p.bright;
    const double x = p.position.x, y = p.position.y;
    switch (p.kind) {
    case ELEMENT_TYPE_NEEDLE:
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Angles count clockwise from straight up, while the needle's bitmap lies pointing right.
        // Taking off 90 makes up for that: an angle of 0 turns the picture a quarter
        // counter-clockwise to point up, and 90 leaves it as stored.
        cairo_rotate(cr, (p.angle_deg - 90.0) * degrees_to_radians);
        // The offset is the pivot inside the bitmap; drawing at its negative puts the pivot on the
        // origin, which the translation moved to the element's position.
        paint_at(cr, image(p.bitmap, dark), -p.offset.x, -p.offset.y);
        cairo_restore(cr);
        break;
    case ELEMENT_TYPE_SLIDER:
        paint_at(cr, image(p.bitmap, dark), x + p.shift.x, y + p.shift.y);
        break;
    case ELEMENT_TYPE_ICON:
        // The images of an icon have consecutive ids: bitmap 100 with index 2 draws 102.
        paint_at(cr, image(p.bitmap + p.image_index, dark), x, y);
        break;
    case ELEMENT_TYPE_MOVING_IMAGE:
        // The strip is drawn into a group first and then shown through the window's mask. The
        // shift moves only the strip; the mask stays at the element's position.
        cairo_push_group(cr);
        paint_at(cr, image(p.bitmap, dark), x + p.shift.x, y + p.shift.y);
        cairo_pop_group_to_source(cr);
        cairo_mask_surface(cr, mask(p.companion), x, y);
        break;
    case ELEMENT_TYPE_SPRITE: {
        cairo_surface_t* texture = image(p.bitmap, dark);
        const dial::SpriteMap m = dial::sprite_map(p, cairo_image_surface_get_width(texture),
                                                   cairo_image_surface_get_height(texture));
        cairo_matrix_t to_face;
        cairo_matrix_init(&to_face, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
        // A map that cannot be inverted would put the context into a lasting error state and stop
        // all later drawing, so the sprite is skipped. Leaving before the group is pushed keeps
        // pushes and pops in balance.
        if (cairo_matrix_invert(&to_face) != CAIRO_STATUS_SUCCESS) break; // texture scale 0
        // The inversion test overwrote the matrix, so it is filled again.
        cairo_matrix_init(&to_face, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
        cairo_push_group(cr);
        cairo_save(cr);
        cairo_transform(cr, &to_face);
        paint_at(cr, texture, 0.0, 0.0);
        // Back to face coordinates before the mask is applied: the texture turns and scales, but
        // its mask stays upright at the element's position.
        cairo_restore(cr);
        cairo_pop_group_to_source(cr);
        cairo_mask_surface(cr, mask(p.companion), x, y);
        break;
    }
    // Other kinds are a plain picture at their position.
    default:
        paint_at(cr, image(p.bitmap, dark), x, y);
        break;
    }
}

// Order is depth: a later element covers an earlier one.
void Renderer::draw_elements(cairo_t* cr, const std::vector<Placement>& elements, bool night) {
    for (const Placement& p : elements) draw_element(cr, p, night);
}

// Owners that release a Cairo surface or context on every way out.
using SurfaceOwner = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextOwner = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// Nothing is painted first, so the gauge stands on a transparent ground. After the scale, elements
// are drawn in face pixels.
cairo_surface_t* Renderer::render_gauge(const GaugeReport& frame, const RenderOptions& options) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scaled(frame.size.x, options.scale),
                                   scaled(frame.size.y, options.scale));
    SurfaceOwner surface(s, cairo_surface_destroy);
    ContextOwner context(cairo_create(s), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, options.scale, options.scale);
    draw_elements(cr, frame.elements, options.night);
    return surface.release();
}

cairo_surface_t* Renderer::render_panel(const std::vector<GaugeReport>& frames,
                                        const RenderOptions& options) {
    // All cells share one size, the largest width and the largest height plus margins: gauges of
    // 200 x 100 and 100 x 300 give cells of 200 x 300 before margins.
    int cell_w = 1, cell_h = 1;
    for (const GaugeReport& f : frames) {
        cell_w = std::max(cell_w, f.size.x + 2 * panel_margin);
        cell_h = std::max(cell_h, f.size.y + 2 * panel_margin);
    }
    // An empty list still counts as one cell, giving a small grey picture instead of one with no
    // size.
    const int count = std::max(1, static_cast<int>(frames.size()));
    const int columns = std::min(panel_columns, count);
    // Rounds up, so one gauge more than panel_columns starts a second row.
    const int rows = (count + panel_columns - 1) / panel_columns;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scaled(columns * cell_w, options.scale),
                                   scaled(rows * cell_h, options.scale));
    SurfaceOwner surface(s, cairo_surface_destroy);
    ContextOwner context(cairo_create(s), cairo_destroy);
    cairo_t* cr = context.get();
    // Fills before the scale is set; the paint covers the whole surface either way.
    cairo_set_source_rgb(cr, panel_grey, panel_grey, panel_grey + 0.01);
    cairo_paint(cr);
    cairo_scale(cr, options.scale, options.scale);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const GaugeReport& f = frames[i];
        const int col = static_cast<int>(i) % panel_columns,
                  row = static_cast<int>(i) / panel_columns;
        cairo_save(cr);
        // Centres the gauge in its cell, 10 in from each side for 40 in a cell of 60. The integer
        // division drops an odd half, which keeps gauges on whole face pixels.
        cairo_translate(cr, col * cell_w + (cell_w - f.size.x) / 2,
                        row * cell_h + (cell_h - f.size.y) / 2);
        draw_elements(cr, f.elements, options.night);
        cairo_restore(cr);
    }
    return surface.release();
}

namespace {
// A single write may take only part of the data, so the loop advances by what was accepted until
// nothing is left.
cairo_status_t write_fd(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<int*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

// Opens the file-local conversion to other host code, such as the panel preview's background. The
// result is not cached, so the caller has to destroy it.
cairo_surface_t* bitmap_surface(const Bitmap& bitmap, bool dark) {
    return argb_surface(bitmap, dark);
}

void write_png(cairo_surface_t* surface, const std::filesystem::path& path) {
    // A surface already in error is refused before replace_file is called.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot draw " + echoed(path.string()) + ": " +
                        cairo_status_to_string(cairo_surface_status(surface)));
    replace_file(path, [surface](int fd) -> std::string {
        int fd_copy = fd;
        const cairo_status_t status =
            cairo_surface_write_to_png_stream(surface, write_fd, &fd_copy);
        // An empty string reports success to replace_file; otherwise it receives Cairo's reason.
        return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
    });
}

} // namespace orvane::host
