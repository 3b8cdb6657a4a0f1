// The attitude indicator's bitmaps read true through the host's sprite rule: the ring's
// marks come under the fixed pointer at their bank, the card's horizon rises to the right
// in a right bank and falls with the nose up, and the card always fills its window.
#include <gtest/gtest.h>

#include <cmath>

#include "artwork/bitmap_table.h"
#include "artwork/flight/attitude_indicator.h"
#include "artwork/render.h"
#include "gauges/flight/attitude_indicator.h"
#include "tests/artwork/colour_rules.h"

using namespace orvane::artwork;
using orvane::test::ColourRule;
using orvane::test::pixel_is;
using orvane::test::white;

namespace {

namespace f = attitude_face;

constexpr double card_width = static_cast<double>(ATTITUDE_FACE_WIDTH_PX);
constexpr double card_height = static_cast<double>(ATTITUDE_CARD_HEIGHT_PX);
// Held as a double so that halving an odd width keeps its half pixel; the bar's centring check
// allows only 0.01 px.
constexpr double bar_width = static_cast<double>(ATTITUDE_BAR_WIDTH_PX);

// The id must be in the bitmap table, because the lookup's result is dereferenced without a check.
Picture picture(std::uint32_t id) { return render_picture(*find_bitmap(id)); }

// Coordinates outside the picture count as not shown. The bounds are tested first, so the
// row-major index is formed only for a pixel that exists.
bool shows(const Picture& p, int x, int y) {
    return x >= 0 && y >= 0 && x < p.width && y < p.height &&
           p.visible[static_cast<std::size_t>(y * p.width + x)] != 0;
}

// Being relative to red, the rule rejects white: 255 is not above 255 + 60. A pixel of 40, 110,
// 200 passes.
constexpr ColourRule sky{"sky blue (b above 150 and more than r by 60)",
                         [](Rgb c) { return c.b > 150 && c.b > c.r + 60; }};
// No colour meets both this rule and the sky's, since one needs red well above blue and the other
// the reverse. White fails here too.
constexpr ColourRule ground{"ground brown (r above 80 and more than b by 40, g below 120)",
                            [](Rgb c) { return c.r > 80 && c.r > c.b + 40 && c.g < 120; }};

// Whether the texture pixel that `map` brings under face point (x, y) meets `rule`; the
// failure names the texture pixel.
::testing::AssertionResult under(const Picture& texture, const orvane::dial::SpriteMap& map,
                                 double x, double y, const ColourRule& rule) {
    // Works backwards from the face to the texture, so a test can name a fixed face point and turn
    // the sprite under it. The floor matters left of or above the texture: -0.3 belongs to pixel
    // -1, while a plain cast would give 0.
    const orvane::dial::Point t = orvane::dial::sprite_to_texture(map, {x, y});
    return pixel_is(texture, static_cast<int>(std::floor(t.x)), static_cast<int>(std::floor(t.y)),
                    rule)
           << ", under face point " << x << "," << y;
}

// Any white within a pixel of the texture point under (x, y): a thin mark may fall between.
// A pixel the texture does not show is the transparency key, never white.
::testing::AssertionResult white_near(const Picture& texture, const orvane::dial::SpriteMap& map,
                                      double x, double y) {
    const orvane::dial::Point t = orvane::dial::sprite_to_texture(map, {x, y});
    return orvane::test::any_near(texture, static_cast<int>(std::floor(t.x)),
                                  static_cast<int>(std::floor(t.y)), white)
           << ", under face point " << x << "," << y;
}

} // namespace

// The probe stays at one face point straight above the centre while the map turns the ring, so a
// mark drawn at the wrong angle misses it. Both signs of each bank are tried, which also checks
// that the marks are symmetrical.
TEST(AttitudeRing, EachMarkComesUnderThePointerAtItsBank) {
    const Picture ring = picture(ATTITUDE_RING_BITMAP);
    const double r = (f::mark_in + f::minor_out) / 2; // on every mark, short or long
    for (double mark : attitude_bank_marks_deg) {
        for (double bank : {mark, -mark}) {
            EXPECT_TRUE(white_near(ring, attitude_ring_map(bank), f::centre_x, f::centre_y - r))
                << "bank " << bank;
        }
    }
    // Level: the triangle; between marks, and at 30 and 45, nothing.
    EXPECT_TRUE(under(ring, attitude_ring_map(0), f::centre_x, f::centre_y - 106, white))
        << "the triangle";
    // These use the exact pixel, not its neighbourhood, so that a mark close by cannot count as a
    // hit.
    for (double bank : {2.5, 7.5, 12.5, 17.5, 30.0, 45.0, 75.0}) {
        for (double b : {bank, -bank}) {
            EXPECT_FALSE(under(ring, attitude_ring_map(b), f::centre_x, f::centre_y - r, white))
                << "bank " << b;
        }
    }
}

TEST(AttitudeRing, MarksStandOnTheRingOnly) {
    const Picture ring = picture(ATTITUDE_RING_BITMAP);
    for (int y = 0; y < ring.height; ++y) {
        for (int x = 0; x < ring.width; ++x) {
            // Ring pixels are measured directly in face coordinates, from the pixel's centre,
            // hence the added 0.5.
            const double d = std::hypot(x + 0.5 - f::centre_x, y + 0.5 - f::centre_y);
            // One pixel of slack on either side leaves room for edge pixels that the ring's
            // circles only partly cover.
            if (d < f::ring_in - 1 || d > f::ring_out + 1) {
                ASSERT_FALSE(shows(ring, x, y)) << x << "," << y << " is off the ring";
            }
        }
    }
}

TEST(AttitudeCard, RightBankRaisesTheHorizonToTheRight) {
    const Picture card = picture(ATTITUDE_CARD_BITMAP);
    // Host sign: bank positive to the left, so a right bank of 30 degrees is -30.
    const auto right_bank = attitude_card_map(0, -30);
    // At 60 px from the centre a 30 degree slope climbs 60 * tan 30, about 34.6 px. The horizon is
    // expected that far above the centre on the right and as far below it on the left.
    const double dx = 60, rise = dx * std::tan(30 * std::acos(-1.0) / 180);
    EXPECT_TRUE(under(card, right_bank, f::centre_x + dx, f::centre_y - rise, white));
    EXPECT_TRUE(under(card, right_bank, f::centre_x - dx, f::centre_y + rise, white));
    // The right wing of the fixed aircraft stands against the ground, the left against the sky.
    EXPECT_TRUE(under(card, right_bank, f::centre_x + dx, f::centre_y, ground));
    EXPECT_TRUE(under(card, right_bank, f::centre_x - dx, f::centre_y, sky));
    // The ring turns the same way as the card.
    const auto ring = attitude_ring_map(-30);
    const orvane::dial::Point card_up =
        orvane::dial::sprite_to_face(right_bank, {f::centre_x, f::horizon_row - 50});
    // Row 75 is 50 px above the centre, matching the card point taken 50 px above its horizon.
    // With equal radii the two land on the same face point only if both maps turn by the same
    // angle in the same direction.
    const orvane::dial::Point ring_up = orvane::dial::sprite_to_face(ring, {f::centre_x, 75});
    EXPECT_NEAR(card_up.x, ring_up.x, 1e-3);
    EXPECT_NEAR(card_up.y, ring_up.y, 1e-3);
}

TEST(AttitudeCard, NoseUpLowersTheHorizonAndShowsMoreSky) {
    const Picture card = picture(ATTITUDE_CARD_BITMAP);
    struct Case {
        double pitch;     // host degrees, nose up positive
        double horizon_y; // face row of the horizon's centre
    };
    // The rows encode a scale of 2.5 px per degree: 20 degrees nose up moves the horizon 50 px
    // down, from 125 to 175.
    for (const Case c : {Case{0, 125}, Case{20, 175}, Case{-20, 75}, Case{40, 225}}) {
        const auto map = attitude_card_map(c.pitch, 0);
        EXPECT_TRUE(under(card, map, f::centre_x + 30, c.horizon_y, white)) << c.pitch;
        EXPECT_TRUE(under(card, map, f::centre_x + 30, c.horizon_y - 8, sky)) << c.pitch;
        // Nose up pushes the horizon towards the card's lower end, so the ground is probed only
        // where the row 8 px below still lies above the card's last row.
        if (c.horizon_y + 8 < f::card_last_row) {
            EXPECT_TRUE(under(card, map, f::centre_x + 30, c.horizon_y + 8, ground)) << c.pitch;
        }
    }
    // Ten degrees shift the horizon 25 px, which leaves the centre in the sky with the nose up and
    // in the ground with the nose down.
    EXPECT_TRUE(under(card, attitude_card_map(10, 0), f::centre_x, f::centre_y, sky));
    EXPECT_TRUE(under(card, attitude_card_map(-10, 0), f::centre_x + 30, f::centre_y, ground));
}

TEST(AttitudeCard, CrossbarsStandBehindTheAircraftAtTheirPitch) {
    const Picture card = picture(ATTITUDE_CARD_BITMAP);
    for (double pitch : attitude_pitch_bars_deg) {
        EXPECT_TRUE(white_near(card, attitude_card_map(pitch, 0), f::centre_x + 3, f::centre_y))
            << pitch;
        // Five degrees further the bar has moved 12.5 px away and the spot must be clear. A new
        // bar placed 5 degrees above an existing one would fail here.
        EXPECT_FALSE(
            under(card, attitude_card_map(pitch + 5, 0), f::centre_x + 3, f::centre_y, white))
            << pitch + 5;
    }
}

TEST(AttitudeCard, FillsItsWindowAtEveryPitchAndBank) {
    const Picture mask = picture(ATTITUDE_CARD_MASK_BITMAP);
    for (double pitch : {-40.0, -25.0, 0.0, 25.0, 40.0}) {
        for (double bank : {0.0, 30.0, -45.0, 90.0, -135.0, 180.0}) {
            const auto map = attitude_card_map(pitch, bank);
            for (int y = 0; y < mask.height; ++y) {
                for (int x = 0; x < mask.width; ++x) {
                    if (!shows(mask, x, y)) continue;
                    // The mask's pixels serve as face coordinates. Each shown one is taken back to
                    // the card at its centre, and a result outside the card would leave a gap in
                    // the window at that attitude.
                    const orvane::dial::Point t =
                        orvane::dial::sprite_to_texture(map, {x + 0.5, y + 0.5});
                    ASSERT_TRUE(t.x >= 0 && t.x <= card_width && t.y >= 0 && t.y <= card_height)
                        << "pitch " << pitch << " bank " << bank << ": the card's edge at " << x
                        << "," << y;
                }
            }
        }
    }
}

TEST(AttitudeCard, MaskIsTheWindowAboveThePedestal) {
    const Picture mask = picture(ATTITUDE_CARD_MASK_BITMAP);
    struct Case {
        int x, y;
        bool shows;
    };
    // Pairs of points bracket the edges: the top lies between rows 24 and 26, and at column 60 row
    // 193 is the last shown. At row 170 the centre column is hidden but column 80 is not, which is
    // the pedestal's cut-out.
    const Case cases[] = {{125, 125, true}, {125, 26, true},  {125, 24, false},
                          {60, 193, true},  {60, 194, false}, {125, 170, false},
                          {125, 163, true}, {80, 170, true},  {0, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(shows(mask, c.x, c.y), c.shows) << c.x << "," << c.y;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (shows(mask, x, y)) {
                ASSERT_TRUE(pixel_is(mask, x, y, orvane::test::mask_colour)) << "where it shows";
            }
        }
    }
}

TEST(AttitudePointer, PointsDownTheDialsCentreLine) {
    const Picture pointer = picture(ATTITUDE_POINTER_BITMAP);
    int top = pointer.height, x0 = pointer.width, x1 = -1;
    // The outer loop stops after the first row with a shown pixel, but the inner one finishes that
    // row, so x0 and x1 span the whole apex. x1 is one past the last pixel: a lone pixel at column
    // 10 gives a centre of 10.5.
    for (int y = 0; y < pointer.height && top == pointer.height; ++y) {
        for (int x = 0; x < pointer.width; ++x) {
            if (shows(pointer, x, y)) top = y, x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        }
    }
    // An empty picture leaves top at the height and the span meaningless, so the test ends here
    // before using them.
    ASSERT_LT(top, pointer.height);
    // Adding the sprite's position turns picture coordinates into face coordinates.
    EXPECT_NEAR(attitude_pointer.header.position.x + (x0 + x1) / 2.0, f::centre_x, 1.0);
    EXPECT_NEAR(attitude_pointer.header.position.y + top, f::pointer_apex_y, 1.0);
}

TEST(AttitudeBar, WingBarsAlongTheTopEdgeStandOnTheDialsCentre) {
    const Picture bar = picture(ATTITUDE_BAR_BITMAP);
    const int row = static_cast<int>(f::bar_wing_y);
    for (int x : {8, 40, 100, 133}) EXPECT_TRUE(pixel_is(bar, x, row, white)) << "a wing bar";
    EXPECT_TRUE(pixel_is(bar, ATTITUDE_BAR_WIDTH_PX / 2, row, white)) << "centre dot";
    EXPECT_TRUE(shows(bar, ATTITUDE_BAR_WIDTH_PX / 2, ATTITUDE_BAR_HEIGHT_PX - 1)) << "stand";
    // Below the wing bars and away from the stand the picture must stay transparent.
    EXPECT_FALSE(shows(bar, 5, 40));
    EXPECT_NEAR(attitude_bar.header.position.x + bar_width / 2, f::centre_x, 0.01);
}
