// The generated bitmaps: the table, sizes and depths, the transparency key, determinism,
// and the airspeed face's marks and numerals standing where the needle points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "artwork/bitmap_table.h"
#include "artwork/flight/airspeed.h"
#include "artwork/image.h"
#include "artwork/layout_record.h"
#include "artwork/render.h"
#include "dial/needle_angle.h"
#include "gauges/flight/airspeed.h"
#include "tests/artwork/colour_rules.h"

using namespace orvane::artwork;
using namespace orvane::test;

namespace {

// Draws the generated bitmaps afresh, decodes them and compares the pixels with the bitmap table,
// the undecoded picture and the gauge's own needle data. The tests over the whole table check
// sizes, depths, the transparency key, palette error and repeatable bytes. The airspeed tests turn
// a speed into an angle with the needle's own table and then into a face pixel, so artwork and
// needle are held to one scale. Points on thick paint are read exactly, while thin marks are
// looked for one pixel each way.
DecodedBmp decoded(std::uint32_t id) {
    const BitmapEntry* entry = find_bitmap(id);
    EXPECT_NE(entry, nullptr) << std::hex << id;
    auto bmp = decode_bmp(render_bmp(*entry));
    EXPECT_TRUE(bmp);
    return *bmp;
}

// Where the airspeed needle points for `mph`, `radius` from its pivot, by the shared rule.
std::pair<double, double> airspeed_point(double mph, double radius) {
    const PIXPOINT pivot = airspeed_needle.header.position;
    // The angle is in degrees clockwise from straight up, and y grows downwards, hence sine for x
    // and minus cosine for y. An angle of 90 gives (pivot.x + radius, pivot.y), directly right of
    // the pivot.
    const double a = orvane::dial::needle_angle_deg(pivot, airspeed_needle_table, mph) *
                     std::numbers::pi / 180.0;
    return {pivot.x + radius * std::sin(a), pivot.y - radius * std::cos(a)};
}

// Whether the pixel at the point for `mph` meets `rule`.
::testing::AssertionResult face_is(const DecodedBmp& face, double mph, double radius,
                                   const ColourRule& rule) {
    const auto [x, y] = airspeed_point(mph, radius);
    return pixel_is(face, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), rule);
}

// Whether a pixel round the point for `mph`, one pixel each way, meets `rule`: a thin mark
// may fall between two pixels.
::testing::AssertionResult near_is(const DecodedBmp& face, double mph, double radius,
                                   const ColourRule& rule) {
    const auto [x, y] = airspeed_point(mph, radius);
    return any_near(face, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), rule);
}

} // namespace

// The build's bitmaps folder, which the Windows module and the page are made from, holds
// the resource script of this table and a file for each of its bitmaps.
TEST(BitmapTable, ListsTheIdsTheBuildWrites) {
    const std::filesystem::path dir = ORVANE_TEST_BITMAPS_DIR;
    std::ifstream rc(dir / "bitmaps.rc");
    // Stops here if the script can't be opened, as the comparison below would only report a
    // difference from an empty string.
    ASSERT_TRUE(rc) << "no bitmaps.rc in " << dir;
    const std::string script{std::istreambuf_iterator<char>(rc), {}};
    EXPECT_EQ(script, resource_script());
    // Checks one way only: each table entry needs its file, but extra files in the folder pass.
    for (const BitmapEntry& b : bitmap_table()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / bitmap_file_name(b.id)))
            << bitmap_file_name(b.id) << " is not in " << dir;
    }
}

TEST(Bitmaps, HaveTheirSizesAndDepths) {
    struct Case {
        std::uint32_t id; // bitmap
        int width;        // pixels
        int height;       // pixels
    };
    // Literal ids and sizes, so a change made to the table alone still fails here. The loop after
    // it compares every entry with its own decoded bitmap.
    const Case cases[] = {{0x1000, 250, 250}, {0x1001, 136, 12}};
    for (const Case& c : cases) {
        const DecodedBmp b = decoded(c.id);
        EXPECT_EQ(b.width, c.width) << std::hex << c.id;
        EXPECT_EQ(b.height, c.height) << std::hex << c.id;
        EXPECT_EQ(b.bits, 8) << std::hex << c.id;
    }
    for (const BitmapEntry& entry : bitmap_table()) {
        const DecodedBmp b = *decode_bmp(render_bmp(entry));
        EXPECT_EQ(b.width, entry.width) << std::hex << entry.id;
        EXPECT_EQ(b.height, entry.height) << std::hex << entry.id;
        EXPECT_EQ(b.bits, entry.bits) << std::hex << entry.id;
    }
}

TEST(Bitmaps, PureBlackOnlyWhereThePictureIsTransparent) {
    for (const BitmapEntry& entry : bitmap_table()) {
        const Picture p = render_picture(entry);
        const DecodedBmp b = *decode_bmp(render_bmp(entry));
        for (std::size_t i = 0; i < b.pixels.size(); ++i) {
            // Comparing the two conditions checks both directions: a visible pixel stored as the
            // key would become a hole, and a hidden one stored as another colour would show. The
            // assertion ends the test at the first mismatch rather than reporting each pixel.
            ASSERT_EQ(b.pixels[i] == transparent_key, p.visible[i] == 0)
                << std::hex << entry.id << std::dec << " pixel " << i;
        }
    }
}

TEST(Bitmaps, PaletteStaysCloseToTheDrawnColours) {
    for (const BitmapEntry& entry : bitmap_table()) {
        const Picture p = render_picture(entry);
        const DecodedBmp b = *decode_bmp(render_bmp(entry));
        int worst = 0;
        double total = 0;
        for (std::size_t i = 0; i < b.pixels.size(); ++i) {
            const Rgb d = p.colour[i], q = b.pixels[i];
            // A pixel's error is its largest channel difference: drawn 46,46,50 and stored
            // 48,46,45 gives 5.
            const int e = std::max({std::abs(d.r - q.r), std::abs(d.g - q.g), std::abs(d.b - q.b)});
            worst = std::max(worst, e);
            total += e;
        }
        const double mean = total / static_cast<double>(b.pixels.size());
        // The two limits catch different faults: one badly matched pixel barely moves the mean,
        // and a slight shift over the whole picture stays well under 20.
        EXPECT_LE(worst, 20) << std::hex << entry.id;
        EXPECT_LE(mean, 1.0) << std::hex << entry.id;
    }
}

TEST(Bitmaps, AreTheSameBytesEveryTime) {
    for (const BitmapEntry& entry : bitmap_table()) {
        EXPECT_EQ(render_bmp(entry), render_bmp(entry)) << std::hex << entry.id;
    }
}

TEST(AirspeedFace, RoundDialOnTransparentCorners) {
    const DecodedBmp face = decoded(AIRSPEED_FACE_BITMAP);
    // The last point is off the diagonal: its centre lies about 155 pixels from the dial's centre,
    // beyond the 125 that reaches the bitmap's edge.
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}, {10, 20}}) {
        EXPECT_TRUE(pixel_is(face, x, y, transparent)) << "outside the dial";
    }
    for (int y = 0; y < 250; ++y) {
        for (int x = 0; x < 250; ++x) {
            // Measured from the pixel's centre to the middle of the 250-pixel square. Stopping at
            // 123.5 leaves the outermost 1.5 pixels unchecked, where the rim may fall either way.
            const double r = std::hypot(x + 0.5 - 125, y + 0.5 - 125);
            if (r < 123.5) {
                ASSERT_TRUE(pixel_is(face, x, y, painted)) << "inside the dial";
            }
        }
    }
}

TEST(AirspeedFace, MarksStandWhereTheNeedlePoints) {
    const DecodedBmp face = decoded(AIRSPEED_FACE_BITMAP);
    // Between the white and the green arcs only the marks are white.
    const double r = (airspeed_face::white_out + airspeed_face::colour_in) / 2;
    for (int mph = 40; mph <= 160; mph += 5) {
        if (mph == 160) continue; // the red line covers the last mark
        EXPECT_TRUE(near_is(face, mph, r, white)) << mph << " mph";
        // The gaps from 42.5 to 152.5 must not be white, or a solid white ring would pass the
        // check above. The exact pixel is read, since a search round it could reach into a
        // neighbouring mark.
        if (mph < 155) {
            EXPECT_FALSE(face_is(face, mph + 2.5, r, white)) << mph + 2.5 << " mph";
        }
    }
    EXPECT_TRUE(face_is(face, 160, r, red)) << "the red line";
}

TEST(AirspeedFace, ArcsCoverTheirRanges) {
    const DecodedBmp face = decoded(AIRSPEED_FACE_BITMAP);
    const double outer = (airspeed_face::colour_in + airspeed_face::tick_out) / 2;
    const double inner = (airspeed_face::white_in + airspeed_face::white_out) / 2;
    struct Case {
        double mph;              // along the scale
        double radius;           // from the pivot
        const ColourRule* paint; // what the face is there
    };
    // Speeds lie 2.5 mph off the marks, which stand at multiples of 5, and in pairs either side of
    // a change of paint. Dark at 57.5 and green at 62.5 place the start of the green between them.
    const Case cases[] = {
        {62.5, outer, &green},   {137.5, outer, &green},  {57.5, outer, &dark},
        {142.5, outer, &yellow}, {157.5, outer, &yellow}, {52.5, inner, &white},
        {97.5, inner, &white},   {47.5, inner, &dark},    {102.5, inner, &dark},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(face_is(face, c.mph, c.radius, *c.paint))
            << c.mph << " mph on the " << (c.radius == outer ? "outer" : "inner") << " arc";
}

TEST(AirspeedFace, NumeralsAreCentredOnTheirValuesAndInsideTheMarks) {
    const DecodedBmp face = decoded(AIRSPEED_FACE_BITMAP);
    const Layout layout = lay_out(*find_bitmap(AIRSPEED_FACE_BITMAP));
    const PIXPOINT pivot = airspeed_needle.header.position;
    // Seven numerals, 40 to 160 in steps of 20, must come first in the layout and in rising order,
    // because the loop pairs them by index.
    ASSERT_GE(layout.texts.size(), 7u);
    for (int mph = 40, i = 0; mph <= 160; mph += 20, ++i) {
        const LayoutText& numeral = layout.texts[static_cast<std::size_t>(i)];
        ASSERT_EQ(numeral.text, std::to_string(mph));
        // The ink box stands on the needle's ray for its value, wholly inside the marks.
        double cx = 0, cy = 0, far = 0;
        for (Point p : numeral.ink_box) {
            cx += p.x / 4, cy += p.y / 4;
            // The farthest point of a box from the pivot is one of its corners, so the corners
            // suffice to find its reach.
            far = std::max(far, std::hypot(p.x - pivot.x, p.y - pivot.y));
        }
        const double ray = orvane::dial::needle_angle_deg(pivot, airspeed_needle_table, mph);
        // Swapping the usual atan2 arguments gives degrees clockwise from the top, as the needle's
        // angle is measured.
        const double seen = std::atan2(cx - pivot.x, pivot.y - cy) * 180 / std::numbers::pi;
        // Adding 180 before wrapping and taking it off after keeps a full turn from counting as an
        // error: -10 against 350 gives -180, wraps to 180 and ends at 0.
        EXPECT_NEAR(orvane::dial::normalized_deg(seen - ray + 180) - 180, 0, 1e-6) << mph;
        EXPECT_NEAR(far, airspeed_face::numeral_out, 1e-6) << mph << " mph";
        // The white pixels near there, inside the ring of marks, are centred on it too.
        const InkSearch ink = search(face,
                                     {static_cast<int>(cx) - 20, static_cast<int>(cy) - 9,
                                      static_cast<int>(cx) + 21, static_cast<int>(cy) + 10},
                                     white, [&](int x, int y) {
                                         // The marks are white too, so any caught in the search
                                         // box would stretch the ink's bounds and shift its
                                         // centre.
                                         return std::hypot(x + 0.5 - pivot.x, y + 0.5 - pivot.y) <=
                                                airspeed_face::major_in - 2;
                                     });
        // Must come before the centres are read: with no ink the bounds keep their starting values
        // and their middle means nothing.
        ASSERT_TRUE(ink.found()) << "numeral " << mph << ", inside the marks";
        EXPECT_NEAR(ink.centre_x(), cx, 1.0) << mph << " mph: " << ink.found().message();
        EXPECT_NEAR(ink.centre_y(), cy, 1.0) << mph << " mph: " << ink.found().message();
    }
}

TEST(AirspeedNeedle, WhitePointerRightOfPivotDarkTailLeft) {
    const DecodedBmp n = decoded(AIRSPEED_NEEDLE_BITMAP);
    const PIXPOINT pivot = airspeed_needle.header.ofs;
    // The fixed columns and row below are counted from this pivot.
    ASSERT_EQ(pivot.x, 33);
    ASSERT_EQ(pivot.y, 6);
    for (auto [x, y] : {std::pair{0, 0}, {135, 0}, {0, 11}, {135, 11}, {100, 0}, {100, 11}}) {
        EXPECT_TRUE(pixel_is(n, x, y, transparent)) << "round the needle";
    }
    // Starts 9 pixels right of the pivot, past the hub, and stops short of the tip, which is
    // checked separately.
    for (int x = 42; x < 134; ++x) EXPECT_TRUE(pixel_is(n, x, 6, white)) << "the blade";
    // Uses dark_paint because plain dark also accepts the transparency key, so a missing tail
    // would pass.
    for (int x = 3; x < 27; ++x) EXPECT_TRUE(pixel_is(n, x, 6, dark_paint)) << "the tail";
    EXPECT_TRUE(pixel_is(n, 135, 6, painted)) << "the tip reaches the right end";
}
