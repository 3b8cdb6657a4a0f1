// The engine instruments' bitmaps: sizes, round faces, marks, numerals and bands standing
// where each needle points for their values, text clear of every stroke, and the needles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/canvas.h"
#include "artwork/engine/engine_dials.h"
#include "artwork/palette.h"
#include "artwork/render.h"
#include "dial/needle_angle.h"
#include "gauges/engine/ammeter.h"
#include "gauges/engine/ch_temperature.h"
#include "gauges/engine/fuel_flow.h"
#include "gauges/engine/oil_pressure.h"
#include "gauges/engine/oil_temperature.h"
#include "gauges/engine/suction.h"
#include "tests/artwork/colour_rules.h"

using namespace orvane::artwork;
using namespace orvane::test;

namespace {

// Goes through the encoded file and back, so the tests measure the pixels the bitmap stores rather
// than the drawing behind them. The id must be in the bitmap table.
DecodedBmp decoded(std::uint32_t id) {
    const BitmapEntry* entry = find_bitmap(id);
    EXPECT_NE(entry, nullptr) << std::hex << id;
    return *decode_bmp(render_bmp(*entry));
}

// Where `needle` points for `value`, `radius` from its pivot, by the shared rule.
std::pair<double, double> point_for(const ELEMENT_NEEDLE& needle, double value, double radius) {
    // The pivot here is `position`, the needle's place on the face; the needle tests use `ofs`,
    // the same pivot inside the needle's own bitmap.
    const PIXPOINT pivot = needle.header.position;
    const double a = orvane::dial::needle_angle_deg(
                         pivot, {needle.nonlinearity, needle.nonlinearity_table_size}, value) *
                     std::numbers::pi / 180.0;
    // Angles run clockwise from the top and y grows downwards, hence sine for x and minus cosine
    // for y: 90 degrees gives (pivot.x + radius, pivot.y), straight to the right.
    return {pivot.x + radius * std::sin(a), pivot.y - radius * std::cos(a)};
}

// Whether the pixel at the point for `value` meets `rule`.
::testing::AssertionResult face_is(const DecodedBmp& face, const ELEMENT_NEEDLE& needle,
                                   double value, double radius, const ColourRule& rule) {
    // Pixel n covers n up to n + 1, so floor picks the pixel holding the point: 88.7 falls in
    // pixel 88. Just that one pixel is tested.
    const auto [x, y] = point_for(needle, value, radius);
    return pixel_is(face, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), rule);
}

// Whether any pixel within one of the point for `value` meets `rule`: a thin mark may fall
// between two pixels.
::testing::AssertionResult near(const DecodedBmp& face, const ELEMENT_NEEDLE& needle, double value,
                                double radius, const ColourRule& rule) {
    // Nine pixels are searched, so expecting this to be false is the stricter demand: none of the
    // nine may meet the rule.
    const auto [x, y] = point_for(needle, value, radius);
    return any_near(face, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), rule);
}

// Pairs a face with the needle that turns over it. A face added to engine_faces() needs its own
// case here, because an id without one gets the fuel flow needle and would be measured against the
// wrong scale.
const ELEMENT_NEEDLE& needle_of(std::uint32_t face_id) {
    switch (face_id) {
    case SUCTION_FACE_BITMAP:
        return suction_needle;
    case OIL_TEMP_FACE_BITMAP:
        return oil_temp_needle;
    case OIL_PRESS_FACE_BITMAP:
        return oil_press_needle;
    case CHT_FACE_BITMAP:
        return cht_needle;
    case AMMETER_FACE_BITMAP:
        return ammeter_needle;
    default:
        return fuel_flow_needle;
    }
}

// The face's dial layer alone (no text), flattened as the generator flattens the face.
Picture dial_layer(const EngineFace& face) {
    const Surface s = make_surface(face.size, face.size);
    {
        // The context lives in its own block so that it is released, with drawing finished, before
        // the surface's memory is read.
        const Context cr = make_context(s);
        face.draw_dial(cr.get());
    }
    // Cairo may hold back drawing; the flush must come before the data pointer is used, or the
    // pixels could be stale.
    cairo_surface_flush(s.get());
    return flatten_argb(cairo_image_surface_get_data(s.get()),
                        cairo_image_surface_get_stride(s.get()), face.size, face.size,
                        std::nullopt);
}

} // namespace

TEST(EngineBitmaps, HaveTheirSizes) {
    struct Case {
        std::uint32_t id; // bitmap
        int width;        // pixels
        int height;       // pixels
    };
    const Case cases[] = {{0x1037, 150, 150}, {0x1038, 73, 11},   {0x1039, 150, 150},
                          {0x1040, 96, 14},   {0x1041, 150, 150}, {0x1042, 95, 13},
                          {0x1043, 150, 150}, {0x1044, 95, 13},   {0x1045, 150, 150},
                          {0x1046, 79, 11},   {0x1067, 250, 250}, {0x1068, 109, 12}};
    for (const Case& c : cases) {
        const DecodedBmp b = decoded(c.id);
        EXPECT_EQ(b.width, c.width) << std::hex << c.id;
        EXPECT_EQ(b.height, c.height) << std::hex << c.id;
        EXPECT_EQ(b.bits, 8) << std::hex << c.id;
    }
}

TEST(EngineBitmaps, CylinderHeadNeedleIsTheOilPressureNeedle) {
    // Compares the whole encoded files, so a change to one needle's drawing has to be made to
    // both.
    EXPECT_EQ(render_bmp(*find_bitmap(CHT_NEEDLE_BITMAP)),
              render_bmp(*find_bitmap(OIL_PRESS_NEEDLE_BITMAP)));
}

TEST(EngineFaces, RoundDialsOnTransparentCorners) {
    for (const EngineFace& f : engine_faces()) {
        SCOPED_TRACE(::testing::Message() << std::hex << f.id);
        const DecodedBmp face = decoded(f.id);
        const int n = f.size - 1;
        for (auto [x, y] : {std::pair{0, 0}, {n, 0}, {0, n}, {n, n}}) {
            EXPECT_TRUE(pixel_is(face, x, y, transparent)) << "a corner";
        }
        // Distances are taken from pixel centres, hence the 0.5. A 150 pixel face has its centre
        // at 75 and is checked out to 73.5, which leaves the blended rim out. ASSERT stops at the
        // first hole instead of reporting thousands of pixels.
        const double c = f.size / 2.0;
        for (int y = 0; y < f.size; ++y) {
            for (int x = 0; x < f.size; ++x) {
                if (std::hypot(x + 0.5 - c, y + 0.5 - c) < c - 1.5) {
                    ASSERT_TRUE(pixel_is(face, x, y, painted)) << "inside the dial";
                }
            }
        }
    }
}

// Each mark is white where the needle points for its value; halfway to the next mark the
// face is not white.
TEST(EngineFaces, MarksStandWhereTheNeedlePoints) {
    struct Case {
        std::uint32_t face;        // bitmap
        std::vector<double> marks; // values marked, ascending
        double radius;             // within every mark, clear of the bands and lines
    };
    // Radii are measured from the needle's pivot, which need not be the middle of the face: 88
    // pixels from the centre of a 150 pixel dial would lie outside it. The oil pressure marks
    // divide each 20 into three, and the last oil temperature step is 5 rather than 10.
    const Case cases[] = {
        {SUCTION_FACE_BITMAP, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 62.5},
        {OIL_TEMP_FACE_BITMAP,
         {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250, 260, 265},
         61.5},
        {OIL_PRESS_FACE_BITMAP,
         {0, 20.0 / 3, 40.0 / 3, 20, 80.0 / 3, 100.0 / 3, 40, 140.0 / 3, 160.0 / 3, 60, 200.0 / 3,
          220.0 / 3, 80},
         88.0},
        {CHT_FACE_BITMAP, {0, 50, 100, 150, 200, 250, 300, 350}, 87.5},
        {AMMETER_FACE_BITMAP, {0, 2.5, 5, 7.5, 10, 12.5, 15, 17.5, 20}, 64.5},
        {FUEL_FLOW_FACE_BITMAP,
         {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
         105.5},
    };
    for (const Case& c : cases) {
        const DecodedBmp face = decoded(c.face);
        const ELEMENT_NEEDLE& needle = needle_of(c.face);
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            // The mark may lie in any of the nine pixels round its point, while the gap below is
            // judged on its single pixel, so that a neighbouring mark's edge is not picked up.
            EXPECT_TRUE(near(face, needle, c.marks[i], c.radius, white))
                << std::hex << c.face << std::dec << " mark at " << c.marks[i];
            if (i + 1 < c.marks.size()) {
                // The midpoint is taken in value, not angle, and goes through the needle's table
                // like any reading: 260 and 265 give 262.5. The last mark has no successor, so
                // nothing is tested after it.
                const double between = (c.marks[i] + c.marks[i + 1]) / 2;
                EXPECT_FALSE(face_is(face, needle, between, c.radius, white))
                    << std::hex << c.face << std::dec << " between marks at " << between;
            }
        }
    }
}

// The ammeter's long marks reach past the ladder at 5, 10 and 15 only.
TEST(EngineFaces, AmmeterLongMarksAtFiveTenFifteen) {
    const DecodedBmp face = decoded(AMMETER_FACE_BITMAP);
    // Halfway between the outer rail and the end of the long marks, then one pixel further out,
    // because near() also looks one pixel inwards and could otherwise meet the white rail.
    const double r = (ammeter_face::rail_out + ammeter_face::long_out) / 2 + 1;
    for (double a : {5.0, 10.0, 15.0}) EXPECT_TRUE(near(face, ammeter_needle, a, r, white)) << a;
    // The ends of the scale, 0 and 20, count as short marks too.
    for (double a : {0.0, 2.5, 7.5, 12.5, 17.5, 20.0})
        EXPECT_FALSE(near(face, ammeter_needle, a, r, white)) << a;
}

// Scale lines and ladder rails run the whole scale, between the marks too.
TEST(EngineFaces, ScaleLinesSpanTheirScales) {
    struct Case {
        std::uint32_t face; // bitmap
        double from, to;    // values
        double radius;      // on the line
    };
    const Case cases[] = {
        {OIL_PRESS_FACE_BITMAP, 0, 80, (oil_press_face::line_in + oil_press_face::line_out) / 2},
        {CHT_FACE_BITMAP, 0, 390, (cht_face::line_in + cht_face::line_out) / 2}, // red mark at 400
        {AMMETER_FACE_BITMAP, 0, 20, ammeter_face::rail_in},
        {AMMETER_FACE_BITMAP, 0, 20, ammeter_face::rail_out},
    };
    for (const Case& c : cases) {
        const DecodedBmp face = decoded(c.face);
        // Twenty-one samples, both ends included. For oil pressure they are 4 apart, so 4 and 8
        // fall either side of the mark at 6.67 and a line broken between marks would show.
        for (int i = 0; i <= 20; ++i) {
            const double v = c.from + (c.to - c.from) * i / 20;
            EXPECT_TRUE(near(face, needle_of(c.face), v, c.radius, white))
                << std::hex << c.face << std::dec << " line at " << v;
        }
    }
}

TEST(EngineFaces, BandsCoverTheirRanges) {
    const DecodedBmp cht = decoded(CHT_FACE_BITMAP);
    const double cr = (cht_face::band_in + cht_face::band_out) / 2;
    // Dark at 40 and green at 55 pins the start of the green band between those two values.
    EXPECT_TRUE(face_is(cht, cht_needle, 40, cr, dark_paint));
    // These values avoid the multiples of 50, where a white mark would hide the band.
    for (double v : {55.0, 125.0, 225.0, 325.0, 390.0})
        EXPECT_TRUE(face_is(cht, cht_needle, v, cr, green)) << v << " F";
    EXPECT_TRUE(near(cht, cht_needle, 400, cr, red));
    // The red mark is tested a second time just inside its outer end, so one drawn no longer than
    // the band's depth fails.
    EXPECT_TRUE(near(cht, cht_needle, 400, cht_face::red_out - 1.5, red));

    const DecodedBmp ff = decoded(FUEL_FLOW_FACE_BITMAP);
    const double fr = (fuel_flow_face::band_in + fuel_flow_face::tick_out) / 2;
    // Half values, because a white mark stands at every whole number. Green at 10.5 and dark at
    // 11.5 means the band has to end between them.
    for (double v : {0.5, 5.5, 10.5})
        EXPECT_TRUE(face_is(ff, fuel_flow_needle, v, fr, green)) << v << " gph";
    for (double v : {11.5, 20.5, 29.5})
        EXPECT_TRUE(face_is(ff, fuel_flow_needle, v, fr, dark_paint)) << v << " gph";
}

// Each numeral's ink is centred where the needle points for the value it reads.
TEST(EngineFaces, NumeralsAreCentredWhereTheNeedlePoints) {
    for (const EngineFace& f : engine_faces()) {
        const DecodedBmp face = decoded(f.id);
        const ELEMENT_NEEDLE& needle = needle_of(f.id);
        for (const FaceText& l : f.labels()) {
            // Text that does not start with a digit is a legend with no value to point at. The
            // cast matters because isdigit is undefined for a negative char.
            if (!std::isdigit(static_cast<unsigned char>(l.text[0]))) continue;
            const InkBox box = ink_box(l);
            // The laid-out box is widened to whole pixels with a margin: from 40.3 to 52.6 it
            // searches columns 39 to 53, the end 54 being exclusive. Ink drawn slightly off its
            // layout is therefore still measured whole.
            const InkSearch ink =
                search(face,
                       {static_cast<int>(box.x0) - 1, static_cast<int>(box.y0) - 1,
                        static_cast<int>(box.x1) + 2, static_cast<int>(box.y1) + 2},
                       white);
            ASSERT_TRUE(ink.found()) << std::hex << f.id << std::dec << " numeral " << l.text;
            // The radius comes from the label itself, so the test fixes the direction of each
            // numeral and leaves its distance from the pivot to the face.
            const double radius = std::hypot(l.centre.x - needle.header.position.x,
                                             l.centre.y - needle.header.position.y);
            const auto [cx, cy] = point_for(needle, std::stod(l.text), radius);
            // The ink box's end is exclusive, so its centre is in the same coordinates as the
            // point: ink in columns 40 and 41 has its centre at 41.0.
            EXPECT_NEAR(ink.centre_x(), cx, 1.5)
                << std::hex << f.id << std::dec << " " << l.text << ": " << ink.found().message();
            EXPECT_NEAR(ink.centre_y(), cy, 1.5)
                << std::hex << f.id << std::dec << " " << l.text << ": " << ink.found().message();
        }
    }
}

// Around every numeral and legend, 2 px of plain dial: no mark, band, line or bezel, and no
// other text.
TEST(EngineFaces, TextKeepsTwoPixelsClearOfEveryStroke) {
    constexpr int clear_px = 2;
    for (const EngineFace& f : engine_faces()) {
        // Text is left out of this picture, since a label's own ink would otherwise count as a
        // stroke inside its box.
        const Picture dial = dial_layer(f);
        const std::vector<FaceText> labels = f.labels();
        std::vector<InkBox> boxes;
        for (const FaceText& l : labels) boxes.push_back(ink_box(l));
        for (std::size_t i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(::testing::Message()
                         << std::hex << f.id << std::dec << " '" << labels[i].text << "'");
            // Rounds outwards before adding the margin, so the clear strip is never under 2
            // pixels: a box from 40.3 to 52.6 is checked from 38 up to, not including, 55.
            const int x0 = static_cast<int>(std::floor(boxes[i].x0)) - clear_px;
            const int x1 = static_cast<int>(std::ceil(boxes[i].x1)) + clear_px;
            const int y0 = static_cast<int>(std::floor(boxes[i].y0)) - clear_px;
            const int y1 = static_cast<int>(std::ceil(boxes[i].y1)) + clear_px;
            // Also keeps the index into the picture's pixels below within range, so it has to come
            // before the loops.
            ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= f.size && y1 <= f.size);
            int strokes = 0;
            PIXPOINT first{};
            Rgb first_colour{};
            bool first_shown = false;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const std::size_t p = static_cast<std::size_t>(y * f.size + x);
                    const Rgb c = dial.colour[p];
                    const Rgb d = paint::dial_black;
                    // Plain dial must be both shown and within 4 of the dial's black in each
                    // channel. A pixel that is not shown counts as a stroke whatever colour it
                    // stores, so text cannot run into the transparent corners.
                    if (dial.visible[p] && std::abs(c.r - d.r) <= 4 && std::abs(c.g - d.g) <= 4 &&
                        std::abs(c.b - d.b) <= 4)
                        continue;
                    // Only the first offending pixel is kept, giving one message for each label
                    // instead of one for each pixel.
                    if (strokes++ == 0)
                        first = {x, y}, first_colour = c, first_shown = dial.visible[p];
                }
            }
            EXPECT_EQ(strokes, 0) << "the first stroke pixel at " << first.x << "," << first.y
                                  << " is " << (first_shown ? describe(first_colour) : "not shown")
                                  << ": not plain dial (within 4 of " << describe(paint::dial_black)
                                  << " in r, g and b)";
            // Starting at i + 1 tests each pair once. Box i already carries the margin and box j
            // is bare, so the two texts must stand about 2 pixels apart, not 4.
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const bool apart = boxes[j].x0 >= x1 || boxes[j].x1 <= x0 || boxes[j].y0 >= y1 ||
                                   boxes[j].y1 <= y0;
                EXPECT_TRUE(apart) << "touches '" << labels[j].text << "'";
            }
        }
    }
}

TEST(EngineNeedles, PivotInTheirDiscsWhiteToTheTip) {
    // `blade_from` is a column of the needle's bitmap, counted from its left edge, not from the
    // pivot.
    struct Case {
        std::uint32_t id;             // bitmap
        const ELEMENT_NEEDLE* needle; // whose offset is the pivot
        int blade_from;               // first x of the plain white blade
        bool dark_disc;               // a dark grey disc round the pivot
    };
    const Case cases[] = {
        {SUCTION_NEEDLE_BITMAP, &suction_needle, 11, true},
        {OIL_TEMP_NEEDLE_BITMAP, &oil_temp_needle, 35, false},
        {OIL_PRESS_NEEDLE_BITMAP, &oil_press_needle, 9, false},
        {CHT_NEEDLE_BITMAP, &cht_needle, 9, false},
        {AMMETER_NEEDLE_BITMAP, &ammeter_needle, 9, false},
        {FUEL_FLOW_NEEDLE_BITMAP, &fuel_flow_needle, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.id);
        const DecodedBmp n = decoded(c.id);
        const PIXPOINT pivot = c.needle->header.ofs;
        const int w = n.width - 1, h = n.height - 1;
        // Besides the corners, the middle of the top and bottom rows must be transparent, which
        // catches a shaft thick enough to fill the bitmap's height.
        for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, 0}, {w / 2, h}}) {
            EXPECT_TRUE(pixel_is(n, x, y, transparent)) << "round the needle";
        }
        // The disc round the pivot: two pixels either side of it are painted.
        for (int d : {-2, 2}) {
            EXPECT_TRUE(pixel_is(n, pivot.x + d, pivot.y, painted)) << "the disc";
            EXPECT_TRUE(pixel_is(n, pivot.x, pivot.y + d, painted)) << "the disc";
        }
        if (c.dark_disc) {
            // dark_paint excludes the transparency key, so a hole in the disc does not pass for
            // dark grey.
            EXPECT_TRUE(pixel_is(n, pivot.x - 3, pivot.y, dark_paint)) << "the disc";
        }
        // Stops before the last three columns, where the tip may narrow and blend with the ground;
        // the right-hand column is only asked to be painted, below.
        for (int x = c.blade_from; x < w - 2; ++x) {
            // The white may fall on the pivot's row or the one above, so either will do in each
            // column, but no column may lack it.
            EXPECT_TRUE(any_of(n, {{x, pivot.y}, {x, pivot.y - 1}}, white)) << "the blade";
        }
        EXPECT_TRUE(pixel_is(n, w, pivot.y, painted)) << "the tip reaches the right end";
    }
}

// The arrow needle's grey edge lines its white shaft.
TEST(EngineNeedles, OilPressureArrowHasAGreyEdge) {
    const DecodedBmp n = decoded(OIL_PRESS_NEEDLE_BITMAP);
    const PIXPOINT pivot = oil_press_needle.header.ofs;
    // Blue is left unchecked, and the limits themselves are excluded: 90 and 190 both fail.
    constexpr ColourRule grey{"edge grey (r and g from 91 to 189)",
                              [](Rgb c) { return c.r > 90 && c.r < 190 && c.g > 90 && c.g < 190; }};
    for (int x : {20, 50, 75}) {
        EXPECT_TRUE(pixel_is(n, x, pivot.y, white)) << "the shaft";
        // The rows mirror each other about the top edge of the pivot's row: 2 above pairs with 1
        // below, and 3 above with 2 below. That is why the offsets here and in the next check
        // differ.
        EXPECT_TRUE(any_of(n, {{x, pivot.y - 2}, {x, pivot.y - 3}}, grey)) << "the upper edge";
        EXPECT_TRUE(any_of(n, {{x, pivot.y + 2}, {x, pivot.y + 1}}, grey)) << "the lower edge";
    }
}
