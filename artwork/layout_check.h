// Orvane artwork: the clear face round every text of a laid-out bitmap, measured two ways.
//
// USAGE
//   const Layout layout = lay_out(entry);                       // layout_record.h
//   for (const Crowding& c : crowded_texts(layout, 2.0)) ...    // from the geometry
//   for (const CrowdedInk& c : crowded_ink(layout, render_picture(entry))) ...  // from pixels
//
// From the geometry (the rule): the clearance of a text from a stroke is the distance from
// the text's ink box (a region, turned as it was laid down) to the nearest edge of the
// stroke's painted region: 0 when the edge crosses or lies inside the box. A text standing
// wholly inside a large region (a dial disc, a placard) far from its edges is clear of it.
// Between two texts it is the distance between their ink boxes, 0 when they overlap.
// Distances are exact for the recorded polygons, in device pixels.
//
// From the pixels (a second, independent look at the finished picture): every pixel that
// neighbours a text's ink (within one pixel, diagonals included) and carries none of it must
// show the face the text stands on: visible, and within `tolerance` per channel of the median
// colour of all such pixels round that text.
#ifndef ORVANE_ARTWORK_LAYOUT_CHECK_H
#define ORVANE_ARTWORK_LAYOUT_CHECK_H

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "artwork/image.h"
#include "artwork/layout_record.h"
#include "artwork/picture.h"

namespace orvane::artwork {

// The distance from point p to the segment a-b.
double point_segment_px(Point p, Point a, Point b);

// The distance between segments a-b and c-d, 0 when they cross.
double segment_segment_px(Point a, Point b, Point c, Point d);

// Whether p lies inside the convex polygon (either winding; on the edge counts as inside).
bool inside_convex(Point p, std::span<const Point> convex);

// Clear face from a text's ink box to a stroke's edge, or to another text's ink box.
double clearance_px(const LayoutText& text, const LayoutStroke& stroke);
double clearance_px(const LayoutText& text, const LayoutText& other);

// A text and something closer to it than the clearance asked for.
struct Crowding {
    std::size_t text;  // index into layout.texts
    std::string other; // the stroke's description, or "text \"MPH\""
    double px;         // clear face between them
};

// Every pair closer than `min_px`: each text against every stroke and every later text.
std::vector<Crowding> crowded_texts(const Layout& layout, double min_px);

// The smallest clearance in the layout, with what it lies between (px: infinity if the
// layout has no text, or nothing besides its one text).
Crowding least_clearance(const Layout& layout);

// A text whose neighbouring pixels do not all show plain face.
struct CrowdedInk {
    std::size_t text; // index into layout.texts
    int x;            // the first such pixel, left to right, top to bottom
    int y;            // and its row
    Rgb colour;       // its colour (transparent_key when it does not show)
    Rgb face;         // the median colour round the text
    int count;        // how many such pixels there are round the text
};

// The pixel check over a picture drawn from the same layout.
std::vector<CrowdedInk> crowded_ink(const Layout& layout, const Picture& picture,
                                    int tolerance = 40);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_LAYOUT_CHECK_H
