// Orvane artwork: laying out textures and faces through the placement rules the host draws
// by (dial/placement.h), so a card's marks stand where the host will move them.
//
// USAGE
//   dial::SpriteMap m = sprite_map_for(heading_card, {0, 0, 0, 90.0}, 250, 250);
//   Point t = dial::sprite_to_texture(m, {125, 25}); // the texel shown at that face point
//   Point f = dial::sprite_to_face(m, {125, 10});    // where that texel is shown
//   dial::Placement p = placement_for(slider.header, {0, value, 0, 0});
//   paint_line(cr, a, b, 2.0, paint::white);
// Values are the element's values as the module returns them (X, Y, rotation; `main` unused).
#ifndef ORVANE_ARTWORK_SPRITE_LAYOUT_H
#define ORVANE_ARTWORK_SPRITE_LAYOUT_H

#include <cairo.h>

#include "artwork/dial_paint.h"
#include "artwork/image.h"
#include "dial/placement.h"

namespace orvane::artwork {

// The placement of an element that needs no bitmap sizes (slider, sprite, icon).
dial::Placement placement_for(const ELEMENT_HEADER& element, dial::ElementValues values);

// The texture-to-face map of a sprite placed by `values`.
dial::SpriteMap sprite_map_for(const ELEMENT_SPRITE& sprite, dial::ElementValues values,
                               int texture_width, int texture_height);

// A straight stroke with square-cut ends.
void paint_line(cairo_t* cr, Point a, Point b, double width, Rgb colour);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_SPRITE_LAYOUT_H
