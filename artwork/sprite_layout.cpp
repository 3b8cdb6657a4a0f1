// Orvane artwork: textures and faces laid out through the shared placement rules.
#include "artwork/sprite_layout.h"

#include <stdexcept>

namespace orvane::artwork {

namespace {

// Passes elements to the shared placement code with a bitmap lookup that throws, so an element
// whose placement asks for a bitmap size ends in std::logic_error. Sprite maps are built on that
// same placement, and a separate helper strokes lines.
dial::ImageSize no_bitmap(UINT32 /*id*/) {
    throw std::logic_error("this placement needs no bitmap sizes");
}

} // namespace

dial::Placement placement_for(const ELEMENT_HEADER& element, dial::ElementValues values) {
    return dial::place_element(element, 0, values, no_bitmap);
}

dial::SpriteMap sprite_map_for(const ELEMENT_SPRITE& sprite, dial::ElementValues values,
                               int texture_width, int texture_height) {
    return dial::sprite_map(placement_for(sprite.header, values), texture_width, texture_height);
}

void paint_line(cairo_t* cr, Point a, Point b, double width, Rgb colour) {
    // Drops any path left in the context, which the stroke would otherwise draw too.
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, colour);
    cairo_stroke(cr);
}

} // namespace orvane::artwork
