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

namespace {

DecodedBmp decoded(std::uint32_t id) {
    const BitmapEntry* entry = find_bitmap(id);
    EXPECT_NE(entry, nullptr) << std::hex << id;
    return *decode_bmp(render_bmp(*entry));
}

Rgb pixel(const DecodedBmp& b, int x, int y) {
    return b.pixels[static_cast<std::size_t>(y * b.width + x)];
}
Rgb pixel_at(const DecodedBmp& b, Point p) {
    return pixel(b, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

using probe::brightness;
using probe::ink_centre;
using probe::is_light;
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
            EXPECT_NE(c, transparent_key) << "a flag is opaque";
            red += is_red(c);
            light += is_light(c);
            dark += brightness(c) < 100 && !is_red(c);
            light_per_row[static_cast<std::size_t>(y)] += is_light(c);
        }
    }
    if (red > 30 && light > 30) return Flag::off;
    EXPECT_EQ(red, 0);
    if (light > dark) return Flag::letters;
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
        ASSERT_EQ(b.width, 22);
        ASSERT_EQ(b.height, 7);
        EXPECT_EQ(b.bits, c.bits) << std::hex << c.id;
        EXPECT_EQ(read_flag(b), c.flag) << std::hex << c.id;
    }
    EXPECT_EQ(decoded(0x1050).pixels, decoded(0x1052).pixels) << "both OFF flags alike";
}

TEST(Vor1Flags, GsLettersAreTwoSeparateGlyphs) {
    const DecodedBmp b = decoded(0x1051);
    std::vector<bool> inked(22);
    for (int x = 0; x < 22; ++x)
        for (int y = 0; y < 7; ++y)
            inked[static_cast<std::size_t>(x)] =
                inked[static_cast<std::size_t>(x)] || brightness(pixel(b, x, y)) < 120;
    int glyphs = 0;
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
            EXPECT_EQ(is_light(pixel(to, x, y)), is_light(pixel(from, x, 6 - y))) << x << "," << y;
            EXPECT_EQ(is_light(pixel(to, x, y)), is_light(pixel(to, 21 - x, y))) << "symmetric";
            white += is_light(pixel(to, x, y));
        }
    }
    EXPECT_GE(white, 20) << "a triangle large enough to read";
}

// ----- course card -----

const Point centre{125, 125};

TEST(Vor1Card, GraduationsStandWhereTheSpriteTurnsEachCourse) {
    namespace f = vor1_face;
    const DecodedBmp card = decoded(VOR1_CARD_BITMAP);
    const double r = (f::minor_in + f::tick_out) / 2;
    for (int course = 0; course < 360; course += 5) {
        const double a = vor1_card_angle_deg(course);
        bool found = false;
        for (double da : {-0.4, 0.0, 0.4})
            found = found || is_light(pixel_at(card, polar(centre, a + da, r)));
        EXPECT_TRUE(found) << course;
        EXPECT_FALSE(is_light(pixel_at(card, polar(centre, a + 2.5, r)))) << course + 2.5;
        const double mid_major = (f::major_in + f::minor_in) / 2;
        EXPECT_EQ(is_light(pixel_at(card, polar(centre, a, mid_major))), course % 10 == 0)
            << course << ": long marks every 10 degrees";
    }
}

TEST(Vor1Card, LabelsAreCentredOnTheirMarksAndClearOfThem) {
    namespace f = vor1_face;
    const DecodedBmp card = decoded(VOR1_CARD_BITMAP);
    for (int course = 0; course < 360; course += 30) {
        const Point at = polar(centre, vor1_card_angle_deg(course), f::label_r);
        const Point ink = ink_centre(card, static_cast<int>(at.x) - 9, static_cast<int>(at.y) - 9,
                                     static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10);
        EXPECT_NEAR(ink.x, at.x, 1.5) << vor1_card_label(course);
        EXPECT_NEAR(ink.y, at.y, 1.5) << vor1_card_label(course);
        for (double da = -8; da <= 8; da += 1) {
            for (double r = f::major_in - 2.5; r < f::major_in - 0.5; r += 0.5) {
                EXPECT_FALSE(
                    is_light(pixel_at(card, polar(centre, vor1_card_angle_deg(course) + da, r))))
                    << vor1_card_label(course) << ": 2 px clear below the graduations";
            }
        }
    }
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
            const double r = std::hypot(x + 0.5 - 125, y + 0.5 - 125);
            const Rgb c = pixel(card, x, y), m = pixel(mask, x, y);
            if (r < f::card_in - 1 || r > f::card_out + 1) {
                ASSERT_EQ(c, transparent_key) << x << "," << y;
            }
            if (r > f::card_in + 1 && r < f::card_out - 1) {
                ASSERT_NE(c, transparent_key) << x << "," << y;
            }
            if (r < f::card_out - 1) {
                ASSERT_EQ(m, (Rgb{1, 1, 1})) << x << "," << y;
            }
            if (r > f::card_out + 1) {
                ASSERT_EQ(m, transparent_key) << x << "," << y;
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
    const Surface s = make_surface(1, 1);
    const Context cr = make_context(s);
    cairo_set_font_face(cr.get(), b612(Weight::bold));
    cairo_set_font_size(cr.get(), size);
    cairo_text_extents_t ink{};
    cairo_text_extents(cr.get(), text.c_str(), &ink);
    return {at.x - ink.width / 2, at.y - ink.height / 2, at.x + ink.width / 2,
            at.y + ink.height / 2};
}

TEST(Vor1Face, DeviationDotsWhereTheNeedlesCrossTheRows) {
    const DecodedBmp face = decoded(VOR1_FACE_BITMAP);
    for (int k = -5; k <= 5; ++k) {
        if (k == 0) continue;
        EXPECT_TRUE(is_light(pixel_at(face, vor1_course_dot(k)))) << "course dot " << k;
        EXPECT_NEAR(vor1_course_dot(k).y, 125.0, 1e-9);
    }
    for (int k = -2; k <= 2; ++k) {
        if (k == 0) continue;
        EXPECT_TRUE(is_light(pixel_at(face, vor1_glideslope_dot(k)))) << "glide-slope dot " << k;
        EXPECT_NEAR(vor1_glideslope_dot(k).x, 125.0, 1e-9);
    }
    EXPECT_LT(vor1_course_dot(-5).x, vor1_course_dot(-1).x) << "left deviation to the left";
    EXPECT_LT(vor1_glideslope_dot(-2).y, vor1_glideslope_dot(-1).y) << "negative values up";
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}})
        EXPECT_EQ(pixel(face, x, y), transparent_key);
}

TEST(Vor1Face, LegendsKeepTwoPixelsOfClearFace) {
    const DecodedBmp face = decoded(VOR1_FACE_BITMAP);
    const PIXPOINT gs = vor1_gs_flag_icon.header.position;
    const PIXPOINT nav = vor1_tofrom_flag_icon.header.position;
    struct Legend {
        const char* text;
        Point at;
    } legends[] = {{"GS", {gs.x + 22 + 12.0, gs.y + 3.5}}, {"NAV", {nav.x - 15.0, nav.y + 3.5}}};
    for (const Legend& l : legends) {
        const InkBox b = legend_box(l.text, 9, l.at);
        int inside = 0;
        for (int y = static_cast<int>(b.y0) - 4; y <= static_cast<int>(b.y1) + 4; ++y) {
            for (int x = static_cast<int>(b.x0) - 4; x <= static_cast<int>(b.x1) + 4; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                const bool in_box =
                    cx > b.x0 - 1 && cx < b.x1 + 1 && cy > b.y0 - 1 && cy < b.y1 + 1;
                const bool in_margin =
                    cx > b.x0 - 3 && cx < b.x1 + 3 && cy > b.y0 - 3 && cy < b.y1 + 3;
                const Rgb c = pixel(face, x, y);
                if (in_box) {
                    inside += is_light(c);
                } else if (in_margin) {
                    EXPECT_LT(brightness(c), 40) << l.text << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(inside, 10) << l.text << " is painted";
    }
}

} // namespace
