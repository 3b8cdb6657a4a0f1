// Orvane placement: where each element kind stands, from its record, its values and the
// sizes of its bitmaps; the rule the host draws by and the generator lays art out by
// (docs/host-model.md states it in words).
//
// USAGE
//   Placement p = place_element(element, depth, values, sizes);
//   values: what the cycle read for the element (callback value, else element variable)
//   sizes:  the size of a bitmap by id (needle length, strip and window); it is asked only
//           for needles and moving images, and may throw when the module has no such bitmap
//   SpriteMap m = sprite_map(p, texture_w, texture_h);  // texture point -> face point
//   Point t = sprite_to_texture(m, face_point);         // and back
//   Point s = slider_shift(slider, x, y);               // slider values -> image shift
//   Point v = slider_values(slider, s);                 // and back
#ifndef ORVANE_DIAL_PLACEMENT_H
#define ORVANE_DIAL_PLACEMENT_H

#include <functional>
#include <string>

#include "dial/point.h"
#include "frame/host_interface.h"

namespace orvane::dial {

// The size of one bitmap.
struct ImageSize {
    int width = 0;  // pixels
    int height = 0; // pixels
};

// The size of the module's bitmap `id`.
using ImageSizes = std::function<ImageSize(UINT32 id)>;

// The values one element was placed by, in record field order.
struct ElementValues {
    double main = 0.0;     // needle and icon value
    double x = 0.0;        // slider, moving image, sprite X value
    double y = 0.0;        // slider, moving image, sprite Y value
    double rotation = 0.0; // sprite rotation value
};

// One element, placed.
struct Placement {
    UINT32 depth = 0;             // depth in the element tree, 0 for the top
    UINT32 kind = 0;              // ELEMENT_KIND
    UINT32 bitmap = 0;            // the record's bitmap id
    bool bright = false;          // IMAGE_BRIGHT was set when placed
    PIXPOINT position{};          // the record's position
    PIXPOINT offset{};            // the record's offset
    ElementValues values;         // values read by the cycle (module results, exact)
    double angle_deg = 0.0;       // needle: clockwise from straight up
    Point tip;                    // needle: far end of its bitmap, on the needle's axis
    Point shift;                  // slider offset; moving image strip offset; sprite shift
    double rotation_deg = 0.0;    // sprite: counter-clockwise
    double texture_scale_x = 1.0; // sprite texture scale
    double texture_scale_y = 1.0; // sprite texture scale
    UINT32 companion = 0;         // sprite mask or moving-image window id
    UINT32 image_count = 0;       // icon: number of images
    UINT32 image_index = 0;       // icon: image shown
    PIXPOINT box{};               // text: the box's width and height, from its record
    UINT32 colour = 0;            // text: the colour its record names, 0x00BBGGRR
    std::string text;             // text: what its callback wrote, as the host read it
};

// Decimals to which derived geometry is kept, so builds with other maths libraries agree.
inline constexpr int geometry_decimals = 4;
double rounded(double value);

// Needle angle for `value`, through the one shared rule.
double needle_angle(const ELEMENT_NEEDLE& needle, double value);

// Icon image index for `value` among `count` images.
UINT32 icon_index(double value, UINT32 count);

// A slider's image shift for its X and Y values, and the values that give a shift (an
// axis whose scale is 0 gives 0).
Point slider_shift(const ELEMENT_SLIDER& slider, double x, double y);
Point slider_values(const ELEMENT_SLIDER& slider, Point shift);

Placement place_element(const ELEMENT_HEADER& element, UINT32 depth, const ElementValues& values,
                        const ImageSizes& sizes);

// A placed sprite's texture-to-face map: an affine map with the fields of a cairo_matrix_t,
//   face_x = xx * tex_x + xy * tex_y + x0,   face_y = yx * tex_x + yy * tex_y + y0,
// texture and face points both in the corner convention. It is the sprite rule: texture
// point p lands at position + ofs + R(rotation) * (shift + scale * (p - size / 2)), rotation
// counter-clockwise. The renderer draws by it; the generator lays cards out by it.
struct SpriteMap {
    double xx = 1.0, yx = 0.0; // image of a texture step to the right
    double xy = 0.0, yy = 1.0; // image of a texture step down
    double x0 = 0.0, y0 = 0.0; // image of the texture's corner (0, 0)
};

SpriteMap sprite_map(const Placement& sprite, int texture_width, int texture_height);

// Texture point to face point, and back (a texture scale of 0 maps every point to one).
Point sprite_to_face(const SpriteMap& map, Point texture);
Point sprite_to_texture(const SpriteMap& map, Point face);

} // namespace orvane::dial

#endif // ORVANE_DIAL_PLACEMENT_H
