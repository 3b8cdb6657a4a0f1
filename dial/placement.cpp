// Orvane placement: needles, sliders, moving images, sprites and icons.
#include "dial/placement.h"

#include <cmath>
#include <numbers>
#include <span>

#include "dial/needle_angle.h"
#include "dial/strip_offset.h"

namespace orvane::dial {

namespace {

// Turns an element record and the values read for it into a Placement. place_element copies the
// common header fields and the values, then picks a helper by element kind to fill in that kind's
// geometry. The helpers read their values back from the Placement, so the copy must come before
// the switch. A placed sprite can go on to sprite_map, whose matrix the two functions after it
// apply forwards and backwards. No state is kept between calls.
constexpr double degrees_to_radians = std::numbers::pi / 180.0;

Point needle_tip(const ELEMENT_NEEDLE& needle, double angle_deg, ImageSize bitmap) {
    // To the far end of the needle bitmap, along its axis.
    const double length = bitmap.width - needle.header.ofs.x;
    const double a = angle_deg * degrees_to_radians;
    // Angle 0 is up and y grows downwards, hence sine for x and a subtracted cosine for y. A
    // bitmap 100 wide with ofs.x 20 gives length 80; at 90 degrees the tip lies 80 pixels right of
    // the pivot.
    return {rounded(needle.header.position.x + length * std::sin(a)),
            rounded(needle.header.position.y - length * std::cos(a))};
}

void place_needle(Placement& p, const ELEMENT_HEADER& element, const ImageSizes& sizes) {
    // The cast relies on the header being the record's first member and on element_type having
    // selected this helper.
    const auto& needle = reinterpret_cast<const ELEMENT_NEEDLE&>(element);
    const double angle = needle_angle(needle, p.values.main);
    p.angle_deg = rounded(angle);
    // The tip uses the unrounded angle, so the rounding of angle_deg is not magnified by the
    // needle's length.
    p.tip = needle_tip(needle, angle, sizes(element.resource_id));
}

void place_slider(Placement& p, const ELEMENT_HEADER& element) {
    const auto& slider = reinterpret_cast<const ELEMENT_SLIDER&>(element);
    p.shift = slider_shift(slider, p.values.x, p.values.y);
}

void place_moving(Placement& p, const ELEMENT_HEADER& element, const ImageSizes& sizes) {
    const auto& moving = reinterpret_cast<const ELEMENT_MOVING_IMAGE&>(element);
    p.companion = element.resource_id + 1;
    const ImageSize strip = sizes(element.resource_id);
    const ImageSize window = sizes(p.companion);
    // A 300 pixel strip behind a 100 pixel window, with its value halfway through the range,
    // shifts by -100.
    p.shift = {
        rounded(strip_offset(strip.width, window.width, p.values.x, moving.min_x, moving.max_x)),
        rounded(strip_offset(strip.height, window.height, p.values.y, moving.min_y, moving.max_y))};
}

void place_sprite(Placement& p, const ELEMENT_HEADER& element) {
    const auto& sprite = reinterpret_cast<const ELEMENT_SPRITE&>(element);
    p.companion = element.resource_id + 1;
    p.rotation_deg = rounded(p.values.rotation * sprite.scale_0);
    p.shift = {rounded(p.values.x * sprite.scale_x), rounded(p.values.y * sprite.scale_y)};
    p.texture_scale_x = sprite.texture_scale_x;
    p.texture_scale_y = sprite.texture_scale_y;
}

void place_icon(Placement& p, const ELEMENT_HEADER& element) {
    const auto& icon = reinterpret_cast<const ELEMENT_ICON&>(element);
    p.image_count = icon.switch_count;
    p.image_index = icon_index(p.values.main, icon.switch_count);
}

} // namespace

double rounded(double value) {
    constexpr double scale = 10000.0;
    static_assert(geometry_decimals == 4);
    // Halves round away from zero. A value of -0.00004 scales to -0.4 and rounds to -0.0, which
    // the return turns into 0.0.
    const double r = std::round(value * scale) / scale;
    return r == 0.0 ? 0.0 : r; // no negative zero in reports
}

double needle_angle(const ELEMENT_NEEDLE& needle, double value) {
    const std::span<const NONLINEARITY> table{needle.nonlinearity, needle.nonlinearity_table_size};
    return needle_angle_deg(needle.header.position, table, value);
}

Point slider_shift(const ELEMENT_SLIDER& slider, double x, double y) {
    return {rounded(x * slider.scale_x), rounded(y * slider.scale_y)};
}

Point slider_values(const ELEMENT_SLIDER& slider, Point shift) {
    // A zero scale moves nothing, so no value can be recovered from the shift; 0 avoids the
    // division.
    const auto axis = [](double s, double scale) { return scale != 0.0 ? s / scale : 0.0; };
    return {axis(shift.x, slider.scale_x), axis(shift.y, slider.scale_y)};
}

UINT32 icon_index(double value, UINT32 count) {
    if (count == 0 || !(value >= 1.0)) return 0; // negatives, NaN and below 1: image 0
    // Testing the upper bound before the cast keeps huge values and infinity out of the integer
    // conversion, where they would be undefined. With 3 images, 1.9 gives 1 and 2.7 gives 2.
    if (value >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<UINT32>(value);
}

Placement place_element(const ELEMENT_HEADER& element, UINT32 depth, const ElementValues& values,
                        const ImageSizes& sizes) {
    Placement p;
    p.depth = depth;
    p.kind = element.element_type;
    p.bitmap = element.resource_id;
    p.bright = (element.image_flags & IMAGE_BRIGHT) != 0;
    p.position = element.position;
    p.offset = element.ofs;
    p.values = values;
    switch (element.element_type) {
    case ELEMENT_TYPE_NEEDLE:
        place_needle(p, element, sizes);
        break;
    case ELEMENT_TYPE_SLIDER:
        place_slider(p, element);
        break;
    case ELEMENT_TYPE_MOVING_IMAGE:
        place_moving(p, element, sizes);
        break;
    case ELEMENT_TYPE_SPRITE:
        place_sprite(p, element);
        break;
    case ELEMENT_TYPE_ICON:
        place_icon(p, element);
        break;
    // Other kinds, such as static images, keep the default geometry.
    default:
        break;
    }
    return p;
}

SpriteMap sprite_map(const Placement& sprite, int texture_width, int texture_height) {
    const double a = sprite.rotation_deg * degrees_to_radians;
    const double c = std::cos(a), s = std::sin(a);
    const double tsx = sprite.texture_scale_x, tsy = sprite.texture_scale_y;
    // The texture corner relative to the turning point, in the sprite's own frame.
    const double u = sprite.shift.x - tsx * texture_width / 2.0;
    const double v = sprite.shift.y - tsy * texture_height / 2.0;
    const double px = sprite.position.x + sprite.offset.x;
    const double py = sprite.position.y + sprite.offset.y;
    // Counter-clockwise on a y-down face: (u, v) turns to (u c + v s, -u s + v c).
    return {c * tsx, -s * tsx, s * tsy, c * tsy, px + c * u + s * v, py - s * u + c * v};
}

Point sprite_to_face(const SpriteMap& m, Point t) {
    return {m.xx * t.x + m.xy * t.y + m.x0, m.yx * t.x + m.yy * t.y + m.y0};
}

Point sprite_to_texture(const SpriteMap& m, Point f) {
    // The determinant equals the product of the two texture scales, so it is zero when either
    // scale is.
    const double det = m.xx * m.yy - m.xy * m.yx;
    if (det == 0.0) return {0.0, 0.0};
    const double dx = f.x - m.x0, dy = f.y - m.y0;
    // Removes the translation, then applies the inverse of the 2 by 2 part.
    return {(m.yy * dx - m.xy * dy) / det, (m.xx * dy - m.yx * dx) / det};
}

} // namespace orvane::dial
