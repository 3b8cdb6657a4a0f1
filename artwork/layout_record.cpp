// Orvane artwork: the layout recorder, and the notes the painting helpers send it.
#include "artwork/layout_record.h"

#include <cmath>
#include <utility>

#include "artwork/canvas.h"

namespace orvane::artwork {

namespace {

thread_local LayoutRecorder* active = nullptr;

constexpr double flat_tolerance_px = 0.01; // how closely flattened curves follow the path

Point to_device(cairo_t* cr, Point p) {
    cairo_user_to_device(cr, &p.x, &p.y);
    return p;
}

// The current path, flattened, as closed polygons in device pixels. Subpaths of fewer
// than two points paint nothing and are left out.
std::vector<Polygon> current_polygons(cairo_t* cr) {
    cairo_save(cr); // the tolerance is state; the path is not, and stays
    cairo_set_tolerance(cr, flat_tolerance_px);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_restore(cr);
    std::vector<Polygon> polygons;
    Polygon current;
    auto close = [&] {
        if (current.size() >= 2) polygons.push_back(current);
        current.clear();
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            close();
            current.push_back(
                to_device(cr, {path->data[i + 1].point.x, path->data[i + 1].point.y}));
            break;
        case CAIRO_PATH_LINE_TO:
            current.push_back(
                to_device(cr, {path->data[i + 1].point.x, path->data[i + 1].point.y}));
            break;
        case CAIRO_PATH_CLOSE_PATH:
            close();
            break;
        case CAIRO_PATH_CURVE_TO: // a flat path has none
            break;
        }
    }
    close();
    cairo_path_destroy(path);
    return polygons;
}

} // namespace

LayoutRecorder::LayoutRecorder() : layout_{}, outer_{active} { active = this; }

LayoutRecorder::~LayoutRecorder() { active = outer_; }

bool layout_recording() { return active != nullptr; }

Box path_box(cairo_t* cr) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void note_fill(cairo_t* cr, LayoutKind kind, const std::string& what) {
    if (!active) return;
    active->layout().strokes.push_back({kind, what, current_polygons(cr)});
}

void note_segment(cairo_t* cr, Point a, Point b, double width, LayoutKind kind,
                  const std::string& what) {
    if (!active) return;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len == 0) return; // a square-ended line of no length paints nothing
    const double nx = -(b.y - a.y) / len * width / 2, ny = (b.x - a.x) / len * width / 2;
    Polygon quad{to_device(cr, {a.x + nx, a.y + ny}), to_device(cr, {b.x + nx, b.y + ny}),
                 to_device(cr, {b.x - nx, b.y - ny}), to_device(cr, {a.x - nx, a.y - ny})};
    active->layout().strokes.push_back({kind, what, {quad}});
}

void note_text(cairo_t* cr, const std::string& text, double size, Box ink) {
    if (!active) return;
    LayoutText t{text, size, {}, current_polygons(cr)};
    t.ink_box = {to_device(cr, {ink.x, ink.y}), to_device(cr, {ink.x + ink.width, ink.y}),
                 to_device(cr, {ink.x + ink.width, ink.y + ink.height}),
                 to_device(cr, {ink.x, ink.y + ink.height})};
    active->layout().texts.push_back(std::move(t));
}

Layout lay_out(const BitmapEntry& entry) {
    const Surface surface = make_surface(entry.width, entry.height);
    const Context cr = make_context(surface);
    LayoutRecorder recorder;
    entry.draw(cr.get());
    return std::move(recorder.layout());
}

} // namespace orvane::artwork
