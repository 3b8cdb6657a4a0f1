// VOR1 bitmaps: flags that tell apart at their size, card marks and labels where the card's
// sprite turns them to, and legends clear of every stroke.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art_probe.h"
#include "artwork/bitmap_table.h"
#include "artwork/canvas.h"
#include "artwork/image.h"
#include "artwork/nav/vor1.h"
#include "artwork/render.h"
#include "gauges/nav/vor1.h"

using namespace orvane::artwork;
using orvane::test::as_wanted;
using orvane::test::describe;
using orvane::test::pixel_is;

namespace {

// Renders the entry to BMP data and decodes it again, so the tests look at the pixels and bit
// depth that the encoded bitmap carries.
DecodedBmp decoded(std::uint32_t id) {
    const BitmapEntry* entry = find_bitmap(id);
    EXPECT_NE(entry, nullptr) << std::hex << id;
    return *decode_bmp(render_bmp(*entry));
}

Rgb pixel(const DecodedBmp& b, int x, int y) {
    // Row-major index with no range check, so callers must keep x and y inside the bitmap.
    return b.pixels[static_cast<std::size_t>(y * b.width + x)];
}
std::pair<int, int> pixel_of(Point p) {
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}
// Whether the pixel under point `p` meets `rule`.
::testing::AssertionResult at_is(const DecodedBmp& b, Point p,
                                 const orvane::test::ColourRule& rule) {
    const auto [x, y] = pixel_of(p);
    return pixel_is(b, x, y, rule);
}

using probe::brightness;
using probe::ink_centre;
using probe::is_light;
// Green and blue must be low as well, or white lettering would count as red.
bool is_red(Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; }

// ----- flags -----

enum class Flag { off, letters, to, from };

// What a 22 x 7 flag shows, read off its pixels.
Flag read_flag(const DecodedBmp& b) {
    int red = 0, light = 0, dark = 0;
    std::vector<int> light_per_row(static_cast<std::size_t>(b.height));
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const Rgb c = pixel(b, x, y);
            EXPECT_TRUE(pixel_is(b, x, y, orvane::test::painted)) << "a flag is opaque";
            red += is_red(c);
            light += is_light(c);
            // Red is left out of the dark count because its mean is low too: 200, 20, 20 averages
            // 80, which is under 100.
            dark += brightness(c) < 100 && !is_red(c);
            light_per_row[static_cast<std::size_t>(y)] += is_light(c);
        }
    }
    // This has to come first: only the OFF flag may hold red, and the check after it requires that
    // none is left. Of the flag's 154 pixels, more than 30 must be red and more than 30 light.
    if (red > 30 && light > 30) return Flag::off;
    EXPECT_EQ(red, 0);
    // Dark letters on a light ground leave more light pixels than dark ones, while the triangles
    // are light on a mostly dark ground.
    if (light > dark) return Flag::letters;
    // The triangle's direction is read from its width near the top and near the bottom. Fewer
    // light pixels in row 1 than in row 5 means it points up, which is TO; otherwise it is read as
    // FROM.
    return light_per_row[1] < light_per_row[5] ? Flag::to : Flag::from;
}

TEST(Vor1Flags, EachImageReadsAsWhatItStandsFor) {
    struct Case {
        std::uint32_t id;
        Flag flag;
        int bits;
    } cases[] = {{0x1050, Flag::off, 8},
                 {0x1051, Flag::letters, 24},
                 {0x1052, Flag::off, 8},
                 {0x1053, Flag::to, 8},
                 {0x1054, Flag::from, 8}};
    for (const Case& c : cases) {
        const DecodedBmp b = decoded(c.id);
        // The size is asserted before the flag is read, because read_flag looks at rows 1 and 5 by
        // number.
        ASSERT_EQ(b.width, 22);
        ASSERT_EQ(b.height, 7);
        EXPECT_EQ(b.bits, c.bits) << std::hex << c.id;
        EXPECT_EQ(read_flag(b), c.flag) << std::hex << c.id;
    }
    EXPECT_EQ(decoded(0x1050).pixels, decoded(0x1052).pixels) << "both OFF flags alike";
}

TEST(Vor1Flags, GsLettersAreTwoSeparateGlyphs) {
    const DecodedBmp b = decoded(0x1051);
    // One entry per column, true once any of its seven pixels is dark.
    std::vector<bool> inked(22);
    for (int x = 0; x < 22; ++x)
        for (int y = 0; y < 7; ++y)
            inked[static_cast<std::size_t>(x)] =
                inked[static_cast<std::size_t>(x)] || brightness(pixel(b, x, y)) < 120;
    int glyphs = 0;
    // Counts the columns where ink begins, meaning inked columns whose left neighbour is not. Ink
    // in columns 4 to 9 and 12 to 17 begins twice, giving 2; letters that touched would give 1.
    // Testing x == 0 first keeps the index from reaching -1.
    for (int x = 0; x < 22; ++x)
        glyphs += inked[static_cast<std::size_t>(x)] &&
                  (x == 0 || !inked[static_cast<std::size_t>(x - 1)]);
    EXPECT_EQ(glyphs, 2);
    for (int x : {0, 1, 2, 19, 20, 21})
        EXPECT_FALSE(inked[static_cast<std::size_t>(x)]) << "margin at " << x;
}

TEST(Vor1Flags, ToAndFromAreMirrorImages) {
    const DecodedBmp to = decoded(0x1053), from = decoded(0x1054);
    int white = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 22; ++x) {
            const bool lit = is_light(pixel(to, x, y));
            // Row y of TO is compared with row 6 - y of FROM, since the seven rows run from 0 to
            // 6. The lit state of the TO pixel decides which answer is wanted, so light and unlit
            // pixels are both checked.
            EXPECT_TRUE(as_wanted(lit, pixel_is(from, x, 6 - y, orvane::test::light)))
                << "FROM mirrors TO, whose pixel " << x << "," << y << " is "
                << describe(pixel(to, x, y));
            EXPECT_TRUE(as_wanted(lit, pixel_is(to, 21 - x, y, orvane::test::light)))
                << "TO is symmetric, its pixel " << x << "," << y << " being "
                << describe(pixel(to, x, y));
            white += is_light(pixel(to, x, y));
        }
    }
    // Without a minimum, two blank flags would pass as perfect mirror images.
    EXPECT_GE(white, 20) << "a triangle large enough to read";
}

// ----- course card -----

const Point centre{125, 125};

TEST(Vor1Card, GraduationsStandWhereTheSpriteTurnsEachCourse) {
    namespace f = vor1_face;
    const DecodedBmp card = decoded(VOR1_CARD_BITMAP);
    // A radius halfway along the short marks, which the long marks cross as well.
    const double r = (f::minor_in + f::tick_out) / 2;
    for (int course = 0; course < 360; course += 5) {
        const double a = vor1_card_angle_deg(course);
        // A graduation is thin and may fall to either side of the exact angle once it is on the
        // pixel grid. The samples 0.4 degrees away are less than a pixel off at this radius, and
        // one light pixel among the three is enough.
        EXPECT_TRUE(orvane::test::any_of(card,
                                         {pixel_of(polar(centre, a - 0.4, r)),
                                          pixel_of(polar(centre, a, r)),
                                          pixel_of(polar(centre, a + 0.4, r))},
                                         orvane::test::light))
            << "the graduation for " << course;
        // Halfway to the next graduation, 5 degrees on, the card must not be light. This catches
        // marks that are too wide or a ring that is light all round.
        EXPECT_FALSE(at_is(card, polar(centre, a + 2.5, r), orvane::test::light)) << course + 2.5;
        // Only long marks reach this radius, inside the inner end of the short ones. So it must be
        // light at 0, 10, 20 and so on, and not light at 5, 15 and 25.
        const double mid_major = (f::major_in + f::minor_in) / 2;
        EXPECT_TRUE(as_wanted(course % 10 == 0,
                              at_is(card, polar(centre, a, mid_major), orvane::test::light)))
            << course << ": long marks every 10 degrees";
    }
}

TEST(Vor1Card, LabelsAreCentredOnTheirMarksAndClearOfThem) {
    namespace f = vor1_face;
    const DecodedBmp card = decoded(VOR1_CARD_BITMAP);
    for (int course = 0; course < 360; course += 30) {
        const Point at = polar(centre, vor1_card_angle_deg(course), f::label_r);
        const orvane::test::InkSearch found =
            orvane::test::search(card,
                                 {static_cast<int>(at.x) - 9, static_cast<int>(at.y) - 9,
                                  static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10},
                                 orvane::test::light);
        // Stops the test when the box holds no light pixel, since there would be no ink whose
        // centre could be taken.
        ASSERT_TRUE(found.found()) << "the label " << vor1_card_label(course);
        const Point ink = ink_centre(card, static_cast<int>(at.x) - 9, static_cast<int>(at.y) - 9,
                                     static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10);
        EXPECT_NEAR(ink.x, at.x, 1.5) << vor1_card_label(course);
        EXPECT_NEAR(ink.y, at.y, 1.5) << vor1_card_label(course);
        // Sweeps an arc of 8 degrees to each side of the label's course, in the narrow band just
        // inside the long marks' inner ends. A label reaching too far out would leave light pixels
        // there.
        for (double da = -8; da <= 8; da += 1) {
            for (double r = f::major_in - 2.5; r < f::major_in - 0.5; r += 0.5) {
                EXPECT_FALSE(at_is(card, polar(centre, vor1_card_angle_deg(course) + da, r),
                                   orvane::test::light))
                    << vor1_card_label(course) << ": 2 px clear below the graduations";
            }
        }
    }
    // The cardinal points get letters and the other labels the course in tens of degrees, so 330
    // gives 33. A course without a label gives an empty string.
    EXPECT_EQ(vor1_card_label(0), "N");
    EXPECT_EQ(vor1_card_label(90), "E");
    EXPECT_EQ(vor1_card_label(330), "33");
    EXPECT_EQ(vor1_card_label(45), "");
}

TEST(Vor1Card, RingOnlyAndTheMaskADiscOfShowColour) {
    namespace f = vor1_face;
    const DecodedBmp card = decoded(VOR1_CARD_BITMAP);
    const DecodedBmp mask = decoded(VOR1_CARD_MASK_BITMAP);
    for (int y = 0; y < 250; ++y) {
        for (int x = 0; x < 250; ++x) {
            // Distance from the dial's centre to the pixel's centre, hence the added half.
            const double r = std::hypot(x + 0.5 - 125, y + 0.5 - 125);
            // Pixels within one pixel of either edge of the ring are tested neither way, because
            // the edge may cut through them and leave them partly covered.
            if (r < f::card_in - 1 || r > f::card_out + 1) {
                ASSERT_TRUE(pixel_is(card, x, y, orvane::test::transparent))
                    << "card, off the ring";
            }
            if (r > f::card_in + 1 && r < f::card_out - 1) {
                ASSERT_TRUE(pixel_is(card, x, y, orvane::test::painted)) << "card, on the ring";
            }
            // The mask has no lower limit on r: it must be filled right to the centre, although
            // the card itself is only a ring.
            if (r < f::card_out - 1) {
                ASSERT_TRUE(pixel_is(mask, x, y, orvane::test::mask_colour)) << "mask, on the disc";
            }
            if (r > f::card_out + 1) {
                ASSERT_TRUE(pixel_is(mask, x, y, orvane::test::transparent))
                    << "mask, off the disc";
            }
        }
    }
}

// ----- face -----

// The ink box of a legend as the generator sets it: centred on `at`.
struct InkBox {
    double x0, y0, x1, y1;
};
InkBox legend_box(const std::string& text, double size, Point at) {
    // A surface of one pixel is enough, as the text is only measured and never drawn.
    const Surface s = make_surface(1, 1);
    const Context cr = make_context(s);
    cairo_set_font_face(cr.get(), b612(Weight::bold));
    cairo_set_font_size(cr.get(), size);
    cairo_text_extents_t ink{};
    cairo_text_extents(cr.get(), text.c_str(), &ink);
    // Only the ink's width and height are used. Its bearings are left out because the legend is
    // centred by its ink, so half the size goes to each side of `at`.
    return {at.x - ink.width / 2, at.y - ink.height / 2, at.x + ink.width / 2,
            at.y + ink.height / 2};
}

TEST(Vor1Face, DeviationDotsWhereTheNeedlesCrossTheRows) {
    const DecodedBmp face = decoded(VOR1_FACE_BITMAP);
    // Five dots to each side. Zero is skipped because it is the centre of the row, not a
    // deviation.
    for (int k = -5; k <= 5; ++k) {
        if (k == 0) continue;
        EXPECT_TRUE(at_is(face, vor1_course_dot(k), orvane::test::light)) << "course dot " << k;
        // This checks the computed position, not pixels, so the tolerance only has to cover
        // rounding.
        EXPECT_NEAR(vor1_course_dot(k).y, 125.0, 1e-9);
    }
    for (int k = -2; k <= 2; ++k) {
        if (k == 0) continue;
        EXPECT_TRUE(at_is(face, vor1_glideslope_dot(k), orvane::test::light))
            << "glide-slope dot " << k;
        EXPECT_NEAR(vor1_glideslope_dot(k).x, 125.0, 1e-9);
    }
    // The pixel checks above would also pass with the row reversed, so the direction of the scale
    // is tested separately.
    EXPECT_LT(vor1_course_dot(-5).x, vor1_course_dot(-1).x) << "left deviation to the left";
    EXPECT_LT(vor1_glideslope_dot(-2).y, vor1_glideslope_dot(-1).y) << "negative values up";
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}})
        EXPECT_TRUE(pixel_is(face, x, y, orvane::test::transparent)) << "a corner";
}

constexpr orvane::test::ColourRule bare_face{"bare face (mean of r, g and b below 40)",
                                             [](Rgb c) { return brightness(c) < 40; }};

TEST(Vor1Face, LegendsKeepTwoPixelsOfClearFace) {
    const DecodedBmp face = decoded(VOR1_FACE_BITMAP);
    const PIXPOINT gs = vor1_gs_flag_icon.header.position;
    const PIXPOINT nav = vor1_tofrom_flag_icon.header.position;
    struct Legend {
        // Both legends are placed from their flag's own position, so they move with it. GS is
        // centred 12 pixels right of the 22-pixel-wide flag, NAV 15 pixels left of its flag, and
        // 3.5 is half the flag's height of 7.
        const char* text;
        Point at;
    } legends[] = {{"GS", {gs.x + 22 + 12.0, gs.y + 3.5}}, {"NAV", {nav.x - 15.0, nav.y + 3.5}}};
    for (const Legend& l : legends) {
        const InkBox b = legend_box(l.text, 9, l.at);
        int inside = 0;
        for (int y = static_cast<int>(b.y0) - 4; y <= static_cast<int>(b.y1) + 4; ++y) {
            for (int x = static_cast<int>(b.x0) - 4; x <= static_cast<int>(b.x1) + 4; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                // The box is widened by one pixel so that the soft edges of the letters count as
                // legend and not as margin.
                const bool in_box =
                    cx > b.x0 - 1 && cx < b.x1 + 1 && cy > b.y0 - 1 && cy < b.y1 + 1;
                // Reached only when in_box is false, so it leaves a ring from 1 to 3 pixels
                // outside the ink. With b.x0 = 100, columns 97 and 98 are margin, 99 belongs to
                // the box and 96 is ignored.
                const bool in_margin =
                    cx > b.x0 - 3 && cx < b.x1 + 3 && cy > b.y0 - 3 && cy < b.y1 + 3;
                if (in_box) {
                    inside += is_light(pixel(face, x, y));
                } else if (in_margin) {
                    EXPECT_TRUE(pixel_is(face, x, y, bare_face)) << l.text << ": its margin";
                }
            }
        }
        // A legend that was not painted at all would leave a clear margin and pass, so some light
        // pixels are required inside the box.
        EXPECT_GT(inside, 10) << l.text << " is painted: pixels " << orvane::test::light.name
                              << " in its ink box, which holds "
                              << orvane::test::census(face, {static_cast<int>(b.x0) - 1,
                                                             static_cast<int>(b.y0) - 1,
                                                             static_cast<int>(b.x1) + 2,
                                                             static_cast<int>(b.y1) + 2});
    }
}

} // namespace
