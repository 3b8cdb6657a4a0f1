// Orvane artwork: textures and faces laid out through the host's placement rules.
#include "artwork/sprite_layout.h"

#include <stdexcept>

namespace orvane::artwork {

namespace {

const host::Bitmap& no_bitmap(UINT32 /*id*/) {
    throw std::logic_error("this placement needs no bitmap sizes");
}

} // namespace

host::Placement placement_for(const ELEMENT_HEADER& element, host::ElementValues values) {
    return host::place_element(element, 0, values, no_bitmap);
}

host::SpriteMap sprite_map_for(const ELEMENT_SPRITE& sprite, host::ElementValues values,
                               int texture_width, int texture_height) {
    return host::sprite_map(placement_for(sprite.header, values), texture_width, texture_height);
}

Point face_to_texture(const host::SpriteMap& map, Point face) {
    const host::Point t = host::sprite_to_texture(map, {face.x, face.y});
    return {t.x, t.y};
}

Point texture_to_face(const host::SpriteMap& map, Point texture) {
    const host::Point f = host::sprite_to_face(map, {texture.x, texture.y});
    return {f.x, f.y};
}

void paint_line(cairo_t* cr, Point a, Point b, double width, Rgb colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, colour);
    cairo_stroke(cr);
}

} // namespace orvane::artwork
