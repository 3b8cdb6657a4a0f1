// Orvane artwork: laying out textures and faces through the host's own placement rules, so
// a card's marks stand where the host will move them.
//
// USAGE
//   host::SpriteMap m = sprite_map_for(heading_card, {0, 0, 0, 90.0}, 250, 250);
//   Point t = face_to_texture(m, {125, 25});   // the texel the host shows at that face point
//   Point f = texture_to_face(m, {125, 10});   // where the host shows that texel
//   host::Placement p = placement_for(slider.header, {0, value, 0, 0});
//   paint_line(cr, a, b, 2.0, paint::white);
// Values are the element's values as the module returns them (X, Y, rotation; `main` unused).
#ifndef ORVANE_ARTWORK_SPRITE_LAYOUT_H
#define ORVANE_ARTWORK_SPRITE_LAYOUT_H

#include <cairo.h>

#include "artwork/bmp.h"
#include "artwork/dial_paint.h"
#include "host/placement.h"

namespace orvane::artwork {

// The host's placement of an element that needs no bitmap sizes (slider, sprite).
host::Placement placement_for(const ELEMENT_HEADER& element, host::ElementValues values);

// The host's texture-to-face map of a sprite placed by `values`.
host::SpriteMap sprite_map_for(const ELEMENT_SPRITE& sprite, host::ElementValues values,
                               int texture_width, int texture_height);

Point face_to_texture(const host::SpriteMap& map, Point face);
Point texture_to_face(const host::SpriteMap& map, Point texture);

// A straight stroke with square-cut ends.
void paint_line(cairo_t* cr, Point a, Point b, double width, Rgb colour);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_SPRITE_LAYOUT_H
