// Orvane panel host: where each element kind stands, from its record and its values
// (docs/host-model.md is the statement of these rules).
//
// USAGE
//   Placement p = place_element(element, depth, values, bitmaps);
//   values: what the cycle read for the element (callback value, else element variable)
//   bitmaps: looks up the sizes a placement needs (needle length, strip and window)
#ifndef ORVANE_HOST_PLACEMENT_H
#define ORVANE_HOST_PLACEMENT_H

#include <functional>

#include "dial/strip_offset.h"
#include "frame/host_interface.h"
#include "host/bitmap.h"

namespace orvane::host {

// A point in face pixels: whole numbers are pixel corners, pixel (x, y) covering the square
// from (x, y) to (x + 1, y + 1), as the records give their points.
struct Point {
    double x = 0.0; // pixels right
    double y = 0.0; // pixels down
};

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
};

// Decimals to which derived geometry is kept, so builds with other maths libraries agree.
inline constexpr int geometry_decimals = 4;
double rounded(double value);

// Finds a bitmap; throws HostError when the module has none by that id.
using BitmapLookup = std::function<const Bitmap&(UINT32 id)>;

// Needle angle for `value`, through the one shared rule.
double needle_angle(const ELEMENT_NEEDLE& needle, double value);

// Icon image index for `value` among `count` images.
UINT32 icon_index(double value, UINT32 count);

Placement place_element(const ELEMENT_HEADER& element, UINT32 depth, const ElementValues& values,
                        const BitmapLookup& bitmaps);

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

} // namespace orvane::host

#endif // ORVANE_HOST_PLACEMENT_H
