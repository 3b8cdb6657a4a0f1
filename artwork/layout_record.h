// Orvane artwork: where a bitmap's texts and strokes lie, as the painting helpers lay them out.
//
// USAGE (gauge authors)
//   Paint with the helpers and there is nothing to do. paint_text, paint_numerals and
//   paint_numerals_within report every text; paint_tick(s), paint_arc, paint_ring,
//   paint_disc, paint_bezel, paint_grain, the mask helpers and the needle shapes report every
//   stroke. The artwork tests lay out every bitmap of the table (lay_out below) and require
//   each text's ink box to keep 2 px of clear face from the edge of every stroke and from
//   every other text, and its neighbouring pixels to show plain face (layout_check.h). A
//   failure names the bitmap, the text and the stroke, with the distance:
//     ctest --test-dir build/native -R FaceClearance --output-on-failure
//   Numerals crowding their marks: paint_numerals_within keeps every numeral's ink inside a
//   radius, however wide the numeral and wherever it stands (dial_paint.h).
//
//   Drawing a shape with Cairo directly? Report its path just before you fill it:
//     cairo_rectangle(cr, 20, 120, 210, 3);
//     note_fill(cr, LayoutKind::fill, "horizon line");  // the current path, as filled
//     cairo_fill(cr);
//   A straight stroke with square ends: note_segment(cr, a, b, width, LayoutKind::tick, "...").
//   Text drawn without paint_text: build its path, then
//     note_text(cr, text, size, path_box(cr));  // ink box: the outline's extents
//
//   In a test:
//     const Layout layout = lay_out(*find_bitmap(0x1000));   // draws the bitmap once
//     { LayoutRecorder rec; draw(cr); use(rec.layout()); }     // or around any drawing
//
// A recorder is active from its construction to its destruction, on its own thread only;
// recorders nest (the inner one records). With none active the note_* calls do nothing, and
// recording never changes what is painted: the bitmaps are the same bytes either way.
//
// Units: device pixels of the surface, Cairo's corner convention (pixel (x, y) spans x to
// x + 1), taken through the context's transform, so a turned text or mark is recorded turned.
// Curves are flattened to within 0.01 px.
#ifndef ORVANE_ARTWORK_LAYOUT_RECORD_H
#define ORVANE_ARTWORK_LAYOUT_RECORD_H

#include <cairo.h>

#include <array>
#include <string>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/dial_paint.h"

namespace orvane::artwork {

// A closed polygon: the last point joins the first.
using Polygon = std::vector<Point>;

// What a stroke is, for reports.
enum class LayoutKind {
    tick,   // a mark: a straight stroke with square ends
    arc,    // a band following the scale
    ring,   // a ring between two radii
    disc,   // a filled circle
    bezel,  // the metal rim round a dial
    grain,  // the grained dial: its edge
    mask,   // a window or mask where a part below shows
    needle, // a needle's counterweight, blade, hub or bar
    fill,   // any other filled shape
};

// One text as laid down.
struct LayoutText {
    std::string text;             // the characters
    double size;                  // em size, user pixels
    std::array<Point, 4> ink_box; // ink extents, device pixels, corners in turn
    std::vector<Polygon> outline; // glyph outlines, device pixels (filled nonzero)
};

// One stroke as laid down: the region it paints. Its edge is every edge of its polygons.
struct LayoutStroke {
    LayoutKind kind;              // what it is
    std::string what;             // a description for reports, e.g. "tick at 140 (r 99 to 113)"
    std::vector<Polygon> outline; // the painted region, device pixels
};

// Everything laid down while a recorder was active, in painting order.
struct Layout {
    std::vector<LayoutText> texts;     // texts
    std::vector<LayoutStroke> strokes; // strokes
};

// Records what the painting helpers lay down on this thread while it lives.
class LayoutRecorder {
  public:
    LayoutRecorder();
    ~LayoutRecorder();
    LayoutRecorder(const LayoutRecorder&) = delete;
    LayoutRecorder& operator=(const LayoutRecorder&) = delete;
    const Layout& layout() const { return layout_; }
    Layout& layout() { return layout_; }

  private:
    Layout layout_;
    LayoutRecorder* outer_;
};

// True while a recorder is active on this thread.
bool layout_recording();

// A box in user coordinates.
struct Box {
    double x;      // left
    double y;      // top
    double width;  // pixels
    double height; // pixels
};

// The extents of the current path, user coordinates (for a text path: its ink box).
Box path_box(cairo_t* cr);

// Reports the current path, as it will be filled, as a stroke. The path is left in place.
void note_fill(cairo_t* cr, LayoutKind kind, const std::string& what);

// Reports a straight line from a to b, `width` wide with square ends, as a stroke.
void note_segment(cairo_t* cr, Point a, Point b, double width, LayoutKind kind,
                  const std::string& what);

// Reports a text whose outline is the current path and whose ink box is `ink` (user
// coordinates). The path is left in place.
void note_text(cairo_t* cr, const std::string& text, double size, Box ink);

// Draws the bitmap once on a scratch surface of its size, recording, and returns the layout.
Layout lay_out(const BitmapEntry& entry);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_LAYOUT_RECORD_H
