// Orvane artwork: the shared image vocabulary (points, colours, the BMP codec and the
// transparency key of dial/) under the artwork's own names.
//
// USAGE
//   #include "artwork/image.h"   // then Rgb, Point, IndexedImage, encode_bmp ... as below
#ifndef ORVANE_ARTWORK_IMAGE_H
#define ORVANE_ARTWORK_IMAGE_H

#include "dial/bmp.h"
#include "dial/point.h"

namespace orvane::artwork {

using dial::bmp_row_stride;
using dial::decode_bmp;
using dial::DecodedBmp;
using dial::encode_bmp;
using dial::IndexedImage;
using dial::Point;
using dial::Rgb;
using dial::RgbImage;
using dial::transparent_key;

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_IMAGE_H
