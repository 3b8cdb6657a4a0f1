// The turn coordinator's bitmaps read true through the host's rules: the tilted marks lie
// along the aircraft's wings in a standard-rate turn, the ball sits between the reference
// lines at 0 and inside the tube over its range, and the aircraft stays inside its mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "artwork/bitmap_table.h"
#include "artwork/canvas.h"
#include "artwork/flight/turn_coordinator.h"
#include "artwork/render.h"
#include "gauges/flight/turn_coordinator.h"
#include "tests/artwork/colour_rules.h"

using namespace orvane::artwork;
using orvane::test::ColourRule;
using orvane::test::pixel_is;
using orvane::test::white;

namespace {

// The id must be one that the bitmap table holds, since the looked-up entry is dereferenced
// straight away.
Picture picture(std::uint32_t id) { return render_picture(*find_bitmap(id)); }

// Pixels lie row by row, so the index is y * width + x. There is no range check: an x past the end
// of a row would read a pixel of the next one.
Rgb at(const Picture& p, int x, int y) {
    return p.colour[static_cast<std::size_t>(y * p.width + x)];
}
// The range test comes first, so a point off the picture counts as not shown and never reaches the
// array. The mask test relies on this when it asks about the row just outside a band.
bool shows(const Picture& p, int x, int y) {
    return x >= 0 && y >= 0 && x < p.width && y < p.height &&
           p.visible[static_cast<std::size_t>(y * p.width + x)] != 0;
}
constexpr ColourRule glass{"the tube's glass (r and g above 170, b above 160)",
                           [](Rgb c) { return c.r > 170 && c.g > 170 && c.b > 160; }};
bool is_glass(Rgb c) { return glass.holds(c); }
// The ball slides across the reference lines as well as the glass, so both colours are accepted
// under it.
constexpr ColourRule glass_or_dark{"the tube's glass or its dark lines (r below 60)",
                                   [](Rgb c) { return glass.holds(c) || c.r < 60; }};

// Whether the face pixel under point `p` meets `rule`.
::testing::AssertionResult face_is(const Picture& face, Point p, const ColourRule& rule) {
    // Pixel x covers x up to x + 1, and floor finds it on either side of zero: -0.3 belongs to
    // column -1, where a plain cast would give column 0.
    return pixel_is(face, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                    rule);
}

// Linear interpolation: t = 0 gives a, t = 1 gives b.
Point along(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

} // namespace

TEST(TurnFace, StandardRateMarksLieAlongTheWingsAtTheRulesAngle) {
    const Picture face = picture(TURN_FACE_BITMAP);
    // The negative product is a clockwise turn, so a positive rate lowers the right wing. The
    // cases below expect the same 18 degrees from the marks on the face.
    const double sprite_deg = standard_rate_turn * turn_aircraft.scale_0; // host rotation, CCW
    EXPECT_DOUBLE_EQ(sprite_deg, -18.0) << "600 units a standard-rate turn";
    struct Case {
        double rate;
        WingSide side;
        double slope_deg; // the mark's fall outward, degrees below the horizontal
    };
    // Level flight has a mark on both sides. In a turn only the lowered wing is tested, left for a
    // negative rate and right for a positive one.
    const Case cases[] = {{0, WingSide::left, 0},
                          {0, WingSide::right, 0},
                          {-standard_rate_turn, WingSide::left, 18},
                          {standard_rate_turn, WingSide::right, 18}};
    for (const Case& c : cases) {
        const FaceMark m = turn_rate_mark(c.rate, c.side);
        // The run is made positive on both sides, so one atan2 serves left and right. With y
        // growing downward, a left mark going 10 pixels out and 3.25 down gives 10 and 3.25, which
        // is 18 degrees.
        const double outward =
            c.side == WingSide::right ? m.outer.x - m.inner.x : m.inner.x - m.outer.x;
        EXPECT_NEAR(std::atan2(m.outer.y - m.inner.y, outward) * 180 / std::numbers::pi,
                    c.slope_deg, 1e-3)
            << c.rate;
        // The wing tip, the mark and the wing root are on one line: the mark continues the wing.
        const Point tip = turn_wing_tip(c.rate, c.side);
        // The second point is the opposite wing's tip, so the line being tested runs through the
        // full span.
        const Point root =
            turn_wing_tip(c.rate, c.side == WingSide::left ? WingSide::right : WingSide::left);
        // The cross product of the lines from root to tip and from root to the mark's outer end is
        // zero when all three points are in line. It is an area, not a distance, and the slope
        // check above covers the mark's inner end.
        const double cross =
            (tip.x - root.x) * (m.outer.y - root.y) - (tip.y - root.y) * (m.outer.x - root.x);
        EXPECT_NEAR(cross, 0.0, 1e-6) << c.rate;
        for (double t : {0.15, 0.5, 0.85}) {
            EXPECT_TRUE(face_is(face, along(m.inner, m.outer, t), white)) << c.rate << " " << t;
        }
        // Clear face beside the mark, across it.
        const double len = std::hypot(m.outer.x - m.inner.x, m.outer.y - m.inner.y);
        // The mark's direction turned by 90 degrees and divided by its length, so that 5 * n is
        // five pixels. For a level mark the two samples lie straight above and below its middle.
        const double nx = -(m.outer.y - m.inner.y) / len, ny = (m.outer.x - m.inner.x) / len;
        const Point mid = along(m.inner, m.outer, 0.5);
        EXPECT_FALSE(face_is(face, {mid.x + 5 * nx, mid.y + 5 * ny}, white)) << c.rate;
        EXPECT_FALSE(face_is(face, {mid.x - 5 * nx, mid.y - 5 * ny}, white)) << c.rate;
    }
    // Nothing white where the wing would lie at the limit: the marks are for 2 minutes only.
    const FaceMark past = turn_rate_mark(900, WingSide::right);
    EXPECT_FALSE(face_is(face, along(past.inner, past.outer, 0.5), white));
}

TEST(TurnFace, BallCentredBetweenTheReferenceLinesAtZero) {
    const Picture face = picture(TURN_FACE_BITMAP);
    const FaceBox ball = turn_ball_box(0);
    const double centre = (ball.x0 + ball.x1) / 2;
    const int row = static_cast<int>((ball.y0 + ball.y1) / 2);
    // The dark columns nearest the centre on each side, found on the face itself.
    auto line_x = [&](int step) {
        // Walks out from the centre over glass to the first column that is not glass, which is the
        // near side of the line.
        int x = static_cast<int>(centre);
        while (is_glass(at(face, x, row))) x += step;
        // Goes on to the first glass column beyond the line, so the line lies between x and end.
        int end = x;
        while (!is_glass(at(face, end, row))) end += step;
        // Averages the line's two edges, not its column numbers. Going right, dark columns 130 and
        // 131 give x = 130, end = 132 and a middle of 131. Going left, columns 119 and 118 give x
        // = 119 and end = 117; their edges are 120 and 118, hence the added 2 and a middle of 119.
        return (x + end + (step > 0 ? 0 : 2)) / 2.0;
    };
    const double left = line_x(-1), right = line_x(1);
    EXPECT_NEAR((left + right) / 2, centre, 0.5);
    EXPECT_GT(centre - left, static_cast<double>(TURN_BALL_WIDTH_PX) / 2)
        << "the centred ball clears the lines";
    EXPECT_GT(right - centre, static_cast<double>(TURN_BALL_WIDTH_PX) / 2);
}

TEST(TurnFace, BallStaysInsideTheTubeOverItsRange) {
    const Picture face = picture(TURN_FACE_BITMAP);
    const Picture ball = picture(TURN_BALL_BITMAP);
    for (double value = -turn_ball_range; value <= turn_ball_range; value += 1.0) {
        const FaceBox box = turn_ball_box(value);
        for (int y = 0; y < ball.height; ++y) {
            for (int x = 0; x < ball.width; ++x) {
                if (!shows(ball, x, y)) continue;
                // Both side edges of each ball pixel are tested, because the tube's top and bottom
                // depend on x and can differ between them.
                for (double fx : {box.x0 + x, box.x0 + x + 1}) {
                    const double fy = box.y0 + y;
                    ASSERT_GE(fx, turn_tube_left()) << value;
                    ASSERT_LE(fx, turn_tube_right()) << value;
                    ASSERT_GE(fy, turn_tube_top(fx)) << value;
                    ASSERT_LE(fy + 1, turn_tube_bottom(fx)) << value;
                    // The right edge already belongs to the next column, so 1 is taken off to stay
                    // on the pixel being covered. With box.x0 = 100.4 and x = 3, the edges 103.4
                    // and 104.4 both look at column 103.
                    ASSERT_TRUE(pixel_is(
                        face, static_cast<int>(std::floor(fx)) - (fx == box.x0 + x + 1 ? 1 : 0),
                        static_cast<int>(fy), glass_or_dark))
                        << "under the ball at " << value;
                }
            }
        }
    }
}

TEST(TurnAircraft, StaysInsideItsMaskAtEveryRate) {
    const Picture aircraft = picture(TURN_AIRCRAFT_BITMAP);
    const Picture mask = picture(TURN_AIRCRAFT_MASK_BITMAP);
    for (double rate : {-900.0, -600.0, 0.0, 450.0, 900.0}) {
        const auto map = turn_aircraft_map(rate);
        for (int y = 0; y < aircraft.height; ++y) {
            for (int x = 0; x < aircraft.width; ++x) {
                if (!shows(aircraft, x, y)) continue;
                // The half pixel takes the texel's centre through the sprite's rotation, not its
                // corner.
                const orvane::dial::Point p = orvane::dial::sprite_to_face(map, {x + 0.5, y + 0.5});
                ASSERT_TRUE(shows(mask, static_cast<int>(p.x), static_cast<int>(p.y)))
                    << rate << ": texel " << x << "," << y;
            }
        }
    }
    // The mask's first shown row is probed in column 0 and its last in column 249, each with the
    // row just beyond it.
    EXPECT_TRUE(shows(mask, 0, TURN_MASK_TOP_ROW));
    EXPECT_FALSE(shows(mask, 0, TURN_MASK_TOP_ROW - 1));
    EXPECT_TRUE(shows(mask, 249, TURN_MASK_BOTTOM_ROW));
    EXPECT_FALSE(shows(mask, 249, TURN_MASK_BOTTOM_ROW + 1));
}

TEST(TurnAircraft, WingsSpanTheTextureOnTheirRow) {
    const Picture aircraft = picture(TURN_AIRCRAFT_BITMAP);
    const int row = static_cast<int>(turn_face::wing_row);
    // Columns from near one end of the texture to near the other, so a wing drawn too short fails.
    for (int x : {1, 30, 83, 136, 164}) EXPECT_TRUE(shows(aircraft, x, row)) << x;
    EXPECT_TRUE(pixel_is(aircraft, 40, row, white)) << "the wing";
    EXPECT_TRUE(shows(aircraft, 83, 2)) << "fin";
    // Column 10 is out on the wing, where the rows well above and below it must stay clear.
    EXPECT_FALSE(shows(aircraft, 10, 2));
    EXPECT_FALSE(shows(aircraft, 10, 34));
}

constexpr ColourRule bare_dial{"the bare dial (within 4 of 46,46,50 in r, g and b)", [](Rgb c) {
                                   return std::abs(c.r - 46) <= 4 && std::abs(c.g - 46) <= 4 &&
                                          std::abs(c.b - 50) <= 4;
                               }};

TEST(TurnFace, LegendsKeepTwoPixelsOfClearFace) {
    const Picture face = picture(TURN_FACE_BITMAP);
    // Nothing is drawn here; cairo needs a context to measure text. The face and size must be set
    // before the extents are asked for.
    const Surface scratch = make_surface(8, 8);
    const Context cr = make_context(scratch);
    for (const FaceLabel& label : turn_face_labels()) {
        cairo_set_font_face(cr.get(), b612(label.style.weight));
        cairo_set_font_size(cr.get(), label.style.size);
        cairo_text_extents_t ink;
        cairo_text_extents(cr.get(), label.text, &ink);
        const double x0 = label.at.x - ink.width / 2, x1 = label.at.x + ink.width / 2;
        const double y0 = label.at.y - ink.height / 2, y1 = label.at.y + ink.height / 2;
        // Every pixel centred from half a pixel to 2.5 pixels outside the ink box: bare dial.
        for (int y = static_cast<int>(y0) - 4; y <= static_cast<int>(y1) + 4; ++y) {
            for (int x = static_cast<int>(x0) - 4; x <= static_cast<int>(x1) + 4; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                // The largest of the four signed distances is how far the pixel's centre lies
                // outside the box, and it is negative inside. With x1 = 120, pixel 120 is at 0.5
                // and pixel 122 at 2.5, both tested, while 123 at 3.5 is skipped.
                const double out = std::max({x0 - cx, cx - x1, y0 - cy, cy - y1});
                if (out < 0.5 || out > 2.5) continue;
                EXPECT_TRUE(pixel_is(face, x, y, bare_dial)) << label.text << ": its margin";
            }
        }
    }
}
