// Orvane panel host: Cairo drawing of each element kind, by the host model's rules.
#include "host/drawing/render.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include <sys/mman.h>

namespace orvane::host {

namespace {

constexpr double degrees_to_radians = std::numbers::pi / 180.0;
// The panel's dark background.
struct Grey {
    double red, green, blue;
};
#define ORVANE_PANEL_GREY(red, green, blue) constexpr Grey panel_grey{red, green, blue};
#include "host/drawing/drawing.def"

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
    cairo_surface_destroy(s);
    if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
    throw HostError(std::string("cannot draw a bitmap: ") + cairo_status_to_string(status));
}

cairo_surface_t* argb_surface(const Bitmap& b, bool dark) {
    cairo_surface_t* s = new_surface(CAIRO_FORMAT_ARGB32, b.width, b.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < b.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < b.width; ++x) {
            const std::uint32_t c = b.at(x, y);
            row[x] = c == transparent_rgb ? 0u : 0xff000000u | (dark ? darkened(c) : c);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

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
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
}

// A box of output pixels.
struct DeviceBox {
    double left = HUGE_VAL;    // smallest x
    double top = HUGE_VAL;     // smallest y
    double right = -HUGE_VAL;  // largest x
    double bottom = -HUGE_VAL; // largest y
};

// Face pixels, and output pixels, that a filter of a scaled or turned draw can reach past
// an image's edge: a masked group is composed this far round everything it draws.
constexpr double filter_reach_face = 4.0;
constexpr double filter_reach_device = 8.0;

// Grows `box` to hold the output image of the `width` x `height` rectangle at the user
// space's origin and the filters' reach round it.
void add_user_rect(cairo_t* cr, double width, double height, DeviceBox& box) {
    const double r = filter_reach_face;
    const double corners[4][2] = {
        {-r, -r}, {width + r, -r}, {-r, height + r}, {width + r, height + r}};
    for (const auto& corner : corners) {
        double x = corner[0], y = corner[1];
        cairo_user_to_device(cr, &x, &y);
        box.left = std::min(box.left, x - filter_reach_device);
        box.top = std::min(box.top, y - filter_reach_device);
        box.right = std::max(box.right, x + filter_reach_device);
        box.bottom = std::max(box.bottom, y + filter_reach_device);
    }
}

// Where a drawn image lands: the output pixels that Cairo's sampling of it covers (the
// image a half pixel bigger all round when filtered, to whole pixels), and whether its
// output pixels are its own pixels scaled by one, only moved.
struct Drawn {
    DeviceBox sampled;     // whole output pixels; as Cairo bounds the drawing
    bool unscaled = false; // no scale, turn or shear: every sampling agrees however clipped
};

// The image `image` with its corner at (x, y) of the user space after `place`.
template <typename Place>
Drawn drawn_image(cairo_t* cr, cairo_surface_t* image, double x, double y, Place place) {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    place(cr);
    cairo_translate(cr, x, y);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Drawn d;
    d.unscaled = m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0;
    const bool pixel_exact = d.unscaled && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
    const double pad = pixel_exact ? 0.0 : 0.5;
    const double w = cairo_image_surface_get_width(image),
                 h = cairo_image_surface_get_height(image);
    const double corners[4][2] = {
        {-pad, -pad}, {w + pad, -pad}, {-pad, h + pad}, {w + pad, h + pad}};
    for (const auto& corner : corners) {
        double cx = corner[0], cy = corner[1];
        cairo_user_to_device(cr, &cx, &cy);
        d.sampled.left = std::min(d.sampled.left, cx);
        d.sampled.top = std::min(d.sampled.top, cy);
        d.sampled.right = std::max(d.sampled.right, cx);
        d.sampled.bottom = std::max(d.sampled.bottom, cy);
    }
    d.sampled = {std::floor(d.sampled.left), std::floor(d.sampled.top), std::ceil(d.sampled.right),
                 std::ceil(d.sampled.bottom)};
    cairo_set_matrix(cr, &user);
    return d;
}

// The part of `drawn` to compose so that `shown` is all there and every pixel is sampled
// exactly as in a group of the whole output (`width` x `height`). Cairo makes its fixed-point
// sampling of a scaled or turned image exact at the centre of what it draws, so such an
// image is clipped evenly from both sides, keeping that centre, when it lies wholly on the
// output and round the window; otherwise it is drawn whole. An image only moved samples
// alike however it is clipped.
DeviceBox composed_part(const Drawn& drawn, DeviceBox shown, int width, int height) {
    shown = {std::floor(shown.left), std::floor(shown.top), std::ceil(shown.right),
             std::ceil(shown.bottom)};
    if (drawn.unscaled) return shown;
    const DeviceBox b{std::max(drawn.sampled.left, 0.0), std::max(drawn.sampled.top, 0.0),
                      std::min(drawn.sampled.right, static_cast<double>(width)),
                      std::min(drawn.sampled.bottom, static_cast<double>(height))};
    const DeviceBox& d = drawn.sampled;
    const bool on_surface = d.left >= 0.0 && d.top >= 0.0 && d.right <= width && d.bottom <= height;
    const bool inside = on_surface && shown.left >= b.left && shown.top >= b.top &&
                        shown.right <= b.right && shown.bottom <= b.bottom;
    if (!inside)
        return {std::min(b.left, shown.left) - filter_reach_device,
                std::min(b.top, shown.top) - filter_reach_device,
                std::max(b.right, shown.right) + filter_reach_device,
                std::max(b.bottom, shown.bottom) + filter_reach_device};
    const double kx = std::min(shown.left - b.left, b.right - shown.right);
    const double ky = std::min(shown.top - b.top, b.bottom - shown.bottom);
    return {b.left + kx, b.top + ky, b.right - kx, b.bottom - ky};
}

// Limits `cr` to the whole output pixels that hold `box`.
void clip_to(cairo_t* cr, const DeviceBox& box) {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    const double x0 = std::floor(box.left), y0 = std::floor(box.top);
    cairo_rectangle(cr, x0, y0, std::ceil(box.right) - x0, std::ceil(box.bottom) - y0);
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
}

// The smallest page there is. On a machine of larger pages a start that is not one is
// refused and nothing is given back, and a length past what was used only clears more of the
// scratch, which is clear already.
constexpr std::size_t page_bytes = 4096;

// The scratch surface's pixels: memory mapped for it alone, whose pages the system gives
// back as zeros once they are forgotten. The pages masked groups have drawn on are kept,
// clear, while they add up to at most scratch_kept_bytes, so that a panel's groups reuse the
// same pages from one group and one render to the next; past that they are given back, so
// that drawing needs its picture and this fixed margin at any scale.
struct ScratchPixels {
    void* data = nullptr;               // the mapping
    std::size_t bytes = 0;              // its length
    std::vector<std::uint64_t> touched; // a bit for each page drawn on since it was given back
    std::size_t touched_pages = 0;      // the bits set
};

// What the scratch may keep resident between groups: a whole panel's groups at the scales
// a screen shows it.
constexpr std::size_t scratch_kept_bytes = std::size_t{8} << 20;

cairo_user_data_key_t scratch_pixels_key;

void unmap_scratch(void* pixels) {
    auto* p = static_cast<ScratchPixels*>(pixels);
    ::munmap(p->data, p->bytes);
    delete p;
}

// A clear ARGB surface of `width` x `height` on pixels of its own; null when there is no
// memory for it.
cairo_surface_t* scratch_surface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride <= 0 || height <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    auto pixels = std::make_unique<ScratchPixels>();
    pixels->bytes = bytes;
    pixels->touched.assign((bytes / page_bytes + 1 + 63) / 64, 0);
    pixels->data =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels->data == MAP_FAILED) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels->data), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &scratch_pixels_key, pixels.get(), unmap_scratch) !=
            CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        unmap_scratch(pixels.release());
        return nullptr;
    }
    pixels.release(); // the surface's now
    return s;
}

// Gives back the scratch's pages drawn on, cleared already: they read as zeros again when
// next touched. Each run of them is one call.
void forget_touched_pages(cairo_surface_t* scratch, ScratchPixels& pixels) {
    const auto base = reinterpret_cast<std::uintptr_t>(pixels.data); // a page's start
    const std::uintptr_t mapped_end =
        (base + pixels.bytes + page_bytes - 1) / page_bytes * page_bytes;
    const std::size_t pages = pixels.touched.size() * 64;
    cairo_surface_flush(scratch);
    auto is_touched = [&pixels](std::size_t i) {
        return (pixels.touched[i / 64] >> (i % 64) & 1u) != 0;
    };
    for (std::size_t i = 0; i < pages;) {
        if (pixels.touched[i / 64] == 0) {
            i += 64;
            continue;
        }
        if (!is_touched(i)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < pages && is_touched(end)) ++end;
        const std::uintptr_t from = base + i * page_bytes;
        const std::uintptr_t to = std::min(base + end * page_bytes, mapped_end);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        i = end;
    }
    cairo_surface_mark_dirty(scratch);
    std::fill(pixels.touched.begin(), pixels.touched.end(), 0);
    pixels.touched_pages = 0;
}

// Counts the pages of the scratch's pixels in `box` as drawn on, cleared already, and gives
// every such page back once they hold more than scratch_kept_bytes.
void keep_pages(cairo_surface_t* scratch, const DeviceBox& box) {
    auto* pixels =
        static_cast<ScratchPixels*>(cairo_surface_get_user_data(scratch, &scratch_pixels_key));
    if (pixels == nullptr) return;
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(scratch));
    const int width = cairo_image_surface_get_width(scratch);
    const int height = cairo_image_surface_get_height(scratch);
    const auto top = static_cast<std::size_t>(std::clamp(std::floor(box.top), 0.0, 1.0 * height));
    const auto bottom =
        static_cast<std::size_t>(std::clamp(std::ceil(box.bottom), 0.0, 1.0 * height));
    const auto left = static_cast<std::size_t>(std::clamp(std::floor(box.left), 0.0, 1.0 * width));
    const auto right = static_cast<std::size_t>(std::clamp(std::ceil(box.right), 0.0, 1.0 * width));
    if (bottom <= top || right <= left) return;
    // The mapping starts a page, of this size or a multiple of it.
    for (std::size_t row = top; row < bottom; ++row) {
        const std::size_t from = (row * stride + left * 4) / page_bytes;
        const std::size_t to = (row * stride + right * 4 - 1) / page_bytes;
        for (std::size_t i = from; i <= to && i / 64 < pixels->touched.size(); ++i) {
            std::uint64_t& word = pixels->touched[i / 64];
            const std::uint64_t bit = std::uint64_t{1} << (i % 64);
            if ((word & bit) == 0) {
                word |= bit;
                ++pixels->touched_pages;
            }
        }
    }
    if (pixels->touched_pages * page_bytes > scratch_kept_bytes)
        forget_touched_pages(scratch, *pixels);
}

// Draws what `draw(context)` paints through the mask surface `window` at (x, y); `drawn`
// is where it paints. The group is composed in `scratch`, a clear surface the size of the
// output, at the output's own pixels, and only round the window (composed_part): every
// pixel comes out as from a group of the whole output, at a fraction of the cost. The
// scratch is left clear. Without a scratch, the group is the whole output.
template <typename Draw>
void draw_through(cairo_t* cr, cairo_surface_t* scratch, cairo_surface_t* window, double x,
                  double y, const Drawn& drawn, Draw draw) {
    if (scratch == nullptr) {
        cairo_push_group(cr);
        draw(cr);
        cairo_pop_group_to_source(cr);
        cairo_mask_surface(cr, window, x, y);
        return;
    }
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_translate(cr, x, y);
    DeviceBox shown;
    add_user_rect(cr, cairo_image_surface_get_width(window), cairo_image_surface_get_height(window),
                  shown);
    cairo_set_matrix(cr, &user);
    const DeviceBox part = composed_part(drawn, shown, cairo_image_surface_get_width(scratch),
                                         cairo_image_surface_get_height(scratch));

    cairo_t* group = cairo_create(scratch);
    clip_to(group, part);
    cairo_set_matrix(group, &user);
    draw(group);
    cairo_identity_matrix(group);

    cairo_save(cr);
    clip_to(cr, shown);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, scratch, 0.0, 0.0);
    cairo_set_matrix(cr, &user);
    cairo_mask_surface(cr, window, x, y);
    cairo_restore(cr);

    cairo_set_operator(group, CAIRO_OPERATOR_CLEAR);
    cairo_paint(group);
    cairo_destroy(group);
    keep_pages(scratch, part);
}

// Whether the clip rectangle `r`, in user space, holds all of `target`: no clip at all.
bool covers_surface(cairo_t* cr, const cairo_rectangle_t& r, cairo_surface_t* target) {
    double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    constexpr double tolerance = 1e-6;
    return std::min(x0, x1) <= tolerance && std::min(y0, y1) <= tolerance &&
           std::max(x0, x1) >= cairo_image_surface_get_width(target) - tolerance &&
           std::max(y0, y1) >= cairo_image_surface_get_height(target) - tolerance;
}

int scaled(int pixels, double scale) {
    return std::max(1, static_cast<int>(std::ceil(pixels * scale)));
}

// A text element: its box outlined and its text in it, in the colour its record names
// (0x00BBGGRR; black, which the host keys out, as amber), at night a quarter as bright
// unless lit. A record without a size gets default_text_box.
constexpr PIXPOINT default_text_box = {64, 12};

void draw_text_box(cairo_t* cr, const Placement& p, bool dark) {
    const double w = p.box.x > 0 ? p.box.x : default_text_box.x;
    const double h = p.box.y > 0 ? p.box.y : default_text_box.y;
    const double x = p.position.x, y = p.position.y;
    double r = (p.colour & 0xff) / 255.0, g = ((p.colour >> 8) & 0xff) / 255.0,
           b = ((p.colour >> 16) & 0xff) / 255.0;
    if ((p.colour & 0xffffff) == 0) r = 0.95, g = 0.75, b = 0.2;
    const double light = dark ? night_factor : 1.0;
    cairo_save(cr);
    cairo_set_source_rgb(cr, r * light, g * light, b * light);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1.0, h - 1.0);
    cairo_stroke(cr);
    if (!p.text.empty()) {
        cairo_rectangle(cr, x + 1.0, y + 1.0, w - 2.0, h - 2.0);
        cairo_clip(cr);
        cairo_select_font_face(cr, "B612", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, std::max(1.0, h - 2.0));
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        const double baseline = y + 1.0 + (h - 2.0 + font.ascent - font.descent) / 2.0;
        cairo_move_to(cr, x + 2.0, baseline);
        cairo_show_text(cr, p.text.c_str());
    }
    cairo_restore(cr);
}

} // namespace

Renderer::Renderer(BitmapSource bitmaps) : bitmaps_(std::move(bitmaps)) {}

Renderer::~Renderer() {
    for (auto& [key, s] : images_) cairo_surface_destroy(s);
    for (auto& [key, s] : masks_) cairo_surface_destroy(s);
    if (scratch_ != nullptr) cairo_surface_destroy(scratch_);
}

const Bitmap& Renderer::bitmap(UINT32 id) {
    const Bitmap* b = bitmaps_(id);
    if (b == nullptr) throw HostError("no bitmap " + hex_id(id) + " to draw");
    return *b;
}

cairo_surface_t* Renderer::image(UINT32 id, bool dark) {
    auto found = images_.find({id, dark});
    if (found == images_.end())
        found = images_.emplace(std::pair{id, dark}, argb_surface(bitmap(id), dark)).first;
    return found->second;
}

cairo_surface_t* Renderer::mask(UINT32 id) {
    auto found = masks_.find(id);
    if (found == masks_.end()) found = masks_.emplace(id, a8_surface(bitmap(id))).first;
    return found->second;
}

cairo_surface_t* Renderer::scratch(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    double dx = 0.0, dy = 0.0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    const bool clipped = clip->status != CAIRO_STATUS_SUCCESS || clip->num_rectangles != 1 ||
                         !covers_surface(cr, clip->rectangles[0], target);
    cairo_rectangle_list_destroy(clip);
    if (dx != 0.0 || dy != 0.0 || clipped) return nullptr;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    if (scratch_ != nullptr && (cairo_image_surface_get_width(scratch_) != width ||
                                cairo_image_surface_get_height(scratch_) != height)) {
        cairo_surface_destroy(scratch_);
        scratch_ = nullptr;
    }
    if (scratch_ == nullptr) scratch_ = scratch_surface(width, height);
    return scratch_;
}

void Renderer::draw_element(cairo_t* cr, const Placement& p, bool night) {
    const bool dark = night && !p.bright;
    const double x = p.position.x, y = p.position.y;
    switch (p.kind) {
    case ELEMENT_TYPE_NEEDLE:
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, (p.angle_deg - 90.0) * degrees_to_radians);
        paint_at(cr, image(p.bitmap, dark), -p.offset.x, -p.offset.y);
        cairo_restore(cr);
        break;
    case ELEMENT_TYPE_SLIDER:
        paint_at(cr, image(p.bitmap, dark), x + p.shift.x, y + p.shift.y);
        break;
    case ELEMENT_TYPE_ICON:
        paint_at(cr, image(p.bitmap + p.image_index, dark), x, y);
        break;
    case ELEMENT_TYPE_MOVING_IMAGE: {
        cairo_surface_t* strip = image(p.bitmap, dark);
        const double strip_x = x + p.shift.x, strip_y = y + p.shift.y;
        draw_through(cr, scratch(cr), mask(p.companion), x, y,
                     drawn_image(cr, strip, strip_x, strip_y, [](cairo_t*) {}),
                     [&](cairo_t* g) { paint_at(g, strip, strip_x, strip_y); });
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        cairo_surface_t* texture = image(p.bitmap, dark);
        const dial::SpriteMap m = dial::sprite_map(p, cairo_image_surface_get_width(texture),
                                                   cairo_image_surface_get_height(texture));
        cairo_matrix_t to_face;
        cairo_matrix_init(&to_face, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
        if (cairo_matrix_invert(&to_face) != CAIRO_STATUS_SUCCESS) break; // texture scale 0
        cairo_matrix_init(&to_face, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
        const auto to_texture = [&to_face](cairo_t* c) { cairo_transform(c, &to_face); };
        draw_through(cr, scratch(cr), mask(p.companion), x, y,
                     drawn_image(cr, texture, 0.0, 0.0, to_texture), [&](cairo_t* g) {
                         cairo_save(g);
                         to_texture(g);
                         paint_at(g, texture, 0.0, 0.0);
                         cairo_restore(g);
                     });
        break;
    }
    case ELEMENT_TYPE_STRING:
        draw_text_box(cr, p, dark);
        break;
    default:
        paint_at(cr, image(p.bitmap, dark), x, y);
        break;
    }
}

void Renderer::draw_elements(cairo_t* cr, const std::vector<Placement>& elements, bool night) {
    for (const Placement& p : elements) draw_element(cr, p, night);
}

// Owners that release a Cairo surface or context on every way out.
using SurfaceOwner = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextOwner = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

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
    int cell_w = 1, cell_h = 1;
    for (const GaugeReport& f : frames) {
        cell_w = std::max(cell_w, f.size.x + 2 * panel_margin);
        cell_h = std::max(cell_h, f.size.y + 2 * panel_margin);
    }
    const int count = std::max(1, static_cast<int>(frames.size()));
    const int columns = std::min(panel_columns, count);
    const int rows = (count + panel_columns - 1) / panel_columns;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scaled(columns * cell_w, options.scale),
                                   scaled(rows * cell_h, options.scale));
    SurfaceOwner surface(s, cairo_surface_destroy);
    ContextOwner context(cairo_create(s), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, panel_grey.red, panel_grey.green, panel_grey.blue);
    cairo_paint(cr);
    cairo_scale(cr, options.scale, options.scale);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const GaugeReport& f = frames[i];
        const int col = static_cast<int>(i) % panel_columns,
                  row = static_cast<int>(i) / panel_columns;
        cairo_save(cr);
        cairo_translate(cr, col * cell_w + (cell_w - f.size.x) / 2,
                        row * cell_h + (cell_h - f.size.y) / 2);
        draw_elements(cr, f.elements, options.night);
        cairo_restore(cr);
    }
    return surface.release();
}

namespace {
cairo_status_t to_sink(void* closure, const unsigned char* data, unsigned int length) {
    const PngSink& sink = *static_cast<const PngSink*>(closure);
    return sink(std::string_view(reinterpret_cast<const char*>(data), length))
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}
} // namespace

cairo_surface_t* bitmap_surface(const Bitmap& bitmap, bool dark) {
    return argb_surface(bitmap, dark);
}

std::string encode_png(cairo_surface_t* surface, const PngSink& sink) {
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(surface, to_sink, const_cast<PngSink*>(&sink));
    return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

} // namespace orvane::host
