// Orvane points: the one point type of the generator and the host, in face pixels.
//
// USAGE
//   Point p{12.5, 40.0};   // 12.5 px right, 40 px down
// Whole numbers are pixel corners: pixel (x, y) covers the square from (x, y) to
// (x + 1, y + 1), as the records give their points.
#ifndef ORVANE_DIAL_POINT_H
#define ORVANE_DIAL_POINT_H

namespace orvane::dial {

// A point on a face or a texture.
struct Point {
    double x = 0.0; // pixels right
    double y = 0.0; // pixels down
};

} // namespace orvane::dial

#endif // ORVANE_DIAL_POINT_H
