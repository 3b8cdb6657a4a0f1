// Orvane host tests: every element kind lands where the host model says, in the placement
// report and on the pixels of the rendered image.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dial/needle_angle.h"
#include "frame/gauge_table.h"
#include "frame/panels.h"
#include "host/core/panel_host.h"
#include "tests/host/fixtures.h"

namespace {

using namespace orvane::host;
using fixture::face_rgb;
using orvane::dial::needle_angle;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Runs one cycle of a fixture gauge with `sets` applied, and renders it.
struct Rendered {
    std::vector<Placement> frame;
    cairo_surface_t* surface = nullptr;
    ~Rendered() {
        if (surface != nullptr) cairo_surface_destroy(surface);
    }
};

class FixtureTest : public ::testing::Test {
  protected:
    fixture::FixtureModule fixtures;
    VariableStore vars;

    void render(Rendered& out, const char* gauge,
                std::initializer_list<std::pair<UINT32, double>> sets, bool night = false) {
        for (const auto& [token, value] : sets) vars.set(token, value);
        PanelHost host(*fixtures.module, vars);
        GAUGEHDR* g = host.module().find_gauge(gauge);
        ASSERT_NE(g, nullptr);
        out.frame = host.run_cycle(g);
        Renderer renderer([this](UINT32 id) { return fixtures.module->bitmap(id); });
        out.surface = renderer.render_gauge(
            {.gauge = gauge, .size = host.module().gauge_size(g), .elements = out.frame},
            {1.0, night});
        expect_no_black(out.surface);
    }

    // Every fixture face is coloured: an opaque black pixel is a transparent pixel shown.
    static void expect_no_black(cairo_surface_t* s) {
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
            for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
                if (fixture::alpha(s, x, y) == 255 && fixture::pixel(s, x, y) == 0) {
                    ADD_FAILURE() << "black shows at " << x << "," << y;
                    return;
                }
            }
        }
    }
};

// The centroid of the needle's red tip column in the image.
Point tip_in_image(cairo_surface_t* s) {
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
            const std::uint32_t c = fixture::pixel(s, x, y);
            const int r = static_cast<int>(c >> 16 & 0xff);
            const int others = static_cast<int>(std::max(c >> 8 & 0xff, c & 0xff));
            const double red = r - others;
            if (red > 60) { // weigh each pixel at its centre
                sx += (x + 0.5) * red;
                sy += (y + 0.5) * red;
                n += red;
            }
        }
    }
    return n > 0 ? Point{sx / n, sy / n} : Point{-100, -100};
}

TEST_F(FixtureTest, NeedleTipMeetsEveryTablePointInTheImage) {
    for (const NONLINEARITY& entry : fixture::needle_table) {
        Rendered r;
        render(r, "Needle Fixture", {{VAR_AIRSPEED, entry.value}});
        const Point seen = tip_in_image(r.surface);
        EXPECT_LE(std::hypot(seen.x - entry.pt.x, seen.y - entry.pt.y), 1.0)
            << "value " << entry.value;
        EXPECT_NEAR(r.frame[1].tip.x, entry.pt.x, 1e-3);
        EXPECT_NEAR(r.frame[1].tip.y, entry.pt.y, 1e-3);
    }
}

TEST_F(FixtureTest, NeedleContinuesBeyondBothEndsOfItsTable) {
    struct Case {
        double value; // airspeed
        double angle; // degrees clockwise from up
    } cases[] = {
        {-10.0, -90.0}, // before the first entry, at the first segment's 9 degrees per unit
        {5.0, 45.0},    // between entries
        {30.0, 225.0},  // on the slower last segment
        {60.0, 360.0},  // beyond the last entry, at that segment's 4.5 degrees per unit
    };
    for (const Case& c : cases) {
        Rendered r;
        render(r, "Needle Fixture", {{VAR_AIRSPEED, c.value}});
        EXPECT_NEAR(r.frame[1].angle_deg, c.angle, 1e-9) << "value " << c.value;
    }
}

TEST(NeedleAngle, HalfTurnStepsTurnClockwiseAndKeepTurningPastTheLastPoint) {
    const NONLINEARITY half_turn[] = {{{125, 2}, 0.0, 0.0}, {{125, 241}, 500.0, 0.0}};
    ELEMENT_NEEDLE needle{};
    needle.header.position = {125, 125};
    needle.nonlinearity = half_turn;
    needle.nonlinearity_table_size = 2;
    EXPECT_DOUBLE_EQ(needle_angle(needle, 250.0), 90.0);
    EXPECT_DOUBLE_EQ(needle_angle(needle, 500.0), 180.0);
    EXPECT_DOUBLE_EQ(needle_angle(needle, 750.0), 270.0);
    EXPECT_DOUBLE_EQ(needle_angle(needle, 1000.0), 360.0);
}

TEST_F(FixtureTest, NeedleTailOfPureBlackLeavesTheFaceShowing) {
    Rendered r;
    render(r, "Needle Fixture", {{VAR_AIRSPEED, 10.0}}); // pointing right, tail at x 50..54
    EXPECT_EQ(fixture::pixel(r.surface, 51, 50), face_rgb);
    EXPECT_EQ(fixture::pixel(r.surface, 70, 50), fixture::needle_rgb);
}

TEST_F(FixtureTest, SliderMovesByValueTimesScaleAndPrefersItsCallback) {
    Rendered r;
    render(r, "Slider Fixture", {{VAR_AIRSPEED, 5.0}, {VAR_ALTITUDE, 100.0}});
    EXPECT_DOUBLE_EQ(r.frame[1].shift.x, 10.0);
    EXPECT_DOUBLE_EQ(r.frame[1].shift.y, -6.0); // callback 3 times -2; the variable's 100 unused
    EXPECT_EQ(fixture::pixel(r.surface, 30, 24), 0xff0000u); // the red corner
    EXPECT_EQ(fixture::pixel(r.surface, 39, 29), 0x00ff00u); // the far corner
    EXPECT_EQ(fixture::pixel(r.surface, 30, 30), face_rgb);  // just below it
    EXPECT_EQ(fixture::pixel(r.surface, 20, 30), face_rgb);  // where it stood unmoved
}

TEST_F(FixtureTest, StripShowsItsRangeEndsAtTheWindowEdges) {
    struct Case {
        double value; // altitude, range 0 to 100
        int row;      // strip row at the window's top edge
    } cases[] = {{0.0, 0}, {50.0, 20}, {100.0, 40}, {150.0, 40}, {-20.0, 0}, {nan, 0}};
    for (const Case& c : cases) {
        Rendered r;
        render(r, "Strip Fixture", {{VAR_ALTITUDE, c.value}});
        const std::uint32_t expected = 0xc80007u | static_cast<std::uint32_t>(4 * c.row + 1) << 8;
        EXPECT_EQ(fixture::pixel(r.surface, 55, 40), expected) << "value " << c.value;
        const std::uint32_t bottom = 0xc80007u | static_cast<std::uint32_t>(4 * (c.row + 9) + 1)
                                                     << 8;
        EXPECT_EQ(fixture::pixel(r.surface, 55, 49), bottom) << "value " << c.value;
        EXPECT_EQ(fixture::pixel(r.surface, 50, 45), face_rgb); // window column 0 is black: masked
        EXPECT_EQ(fixture::pixel(r.surface, 55, 50), face_rgb); // below the window
    }
}

TEST_F(FixtureTest, SpriteCentresItsTextureOnTheOffsetPointUnderItsMask) {
    Rendered r;
    render(r, "Sprite Fixture", {});
    EXPECT_EQ(fixture::pixel(r.surface, 45, 50), 0xff0000u); // left half red
    EXPECT_EQ(fixture::pixel(r.surface, 65, 50), 0x0000ffu); // right half blue
    EXPECT_EQ(fixture::pixel(r.surface, 75, 50), face_rgb);  // masked off (mask columns 40..59)
    EXPECT_EQ(fixture::pixel(r.surface, 41, 41), face_rgb);  // the texture's black corner block
    EXPECT_EQ(fixture::pixel(r.surface, 50, 38), face_rgb);  // above the texture
}

TEST_F(FixtureTest, SpriteTurnsCounterClockwiseAndShiftsInItsOwnFrame) {
    struct Case {
        double rotation, shift_x, shift_y; // gyro heading, pitch, bank
        int x, y;                          // a face pixel
        std::uint32_t rgb;                 // its colour
    } cases[] = {
        {90.0, 0, 0, 60, 36, 0x0000ff},  // the blue right end turned to the top
        {90.0, 0, 0, 60, 64, 0xff0000},  // the red left end at the bottom
        {-90.0, 0, 0, 60, 36, 0xff0000}, // clockwise: red on top
        {0.0, 5, 0, 62, 50, 0xff0000},   // X shift moves the card right
        {90.0, 0, 5, 57, 40, 0x0000ff},  // Y shift is down the turned card: right on the face
        {90.0, 0, 5, 52, 40, face_rgb},  // where the card stood before its shift
    };
    for (const Case& c : cases) {
        Rendered r;
        render(r, "Sprite Fixture",
               {{VAR_GYRO_HEADING, c.rotation}, {VAR_PITCH, c.shift_x}, {VAR_BANK, c.shift_y}});
        EXPECT_EQ(fixture::pixel(r.surface, c.x, c.y), c.rgb)
            << "rotation " << c.rotation << " shift " << c.shift_x << "," << c.shift_y;
    }
}

TEST_F(FixtureTest, SpriteTextureScaleShrinksAboutTheCentre) {
    fixture::sprite_element().texture_scale_x = 0.5f;
    Rendered r;
    render(r, "Sprite Fixture", {});
    fixture::sprite_element().texture_scale_x = 1.0f;
    EXPECT_EQ(fixture::pixel(r.surface, 48, 50), face_rgb);
    EXPECT_EQ(fixture::pixel(r.surface, 52, 50), 0xff0000u);
    EXPECT_EQ(fixture::pixel(r.surface, 67, 50), 0x0000ffu);
    EXPECT_DOUBLE_EQ(r.frame[1].texture_scale_x, 0.5);
}

TEST_F(FixtureTest, IconShowsTheImageOfItsValueHeldToItsImages) {
    struct Case {
        double value;
        UINT32 index;
    } cases[] = {{-1.0, 0}, {nan, 0}, {0.0, 0},
                 {0.99, 0}, {1.0, 1}, {1.7, 1},
                 {2.0, 2},  {5.0, 2}, {std::numeric_limits<double>::infinity(), 2}};
    for (const Case& c : cases) {
        Rendered r;
        render(r, "Icon Fixture", {{VAR_TURN_RATE, c.value}});
        EXPECT_EQ(r.frame[1].image_index, c.index) << "value " << c.value;
        EXPECT_EQ(fixture::pixel(r.surface, 6, 6), fixture::icon_rgb[c.index])
            << "value " << c.value;
    }
}

TEST_F(FixtureTest, NightDarkensUnlitElementsOnly) {
    constexpr std::uint32_t dark_face = 0x080c18; // a quarter of 0x203060
    struct Case {
        bool night, lights;
        std::uint32_t face, strip; // face pixel, strip row 0 pixel
    } cases[] = {
        {false, false, face_rgb, 0xc80107},
        {false, true, face_rgb, 0xc80107},
        {true, false, dark_face, 0x320002},
        {true, true, dark_face, 0xc80107},
    };
    for (const Case& c : cases) {
        Rendered r;
        render(r, "Strip Fixture", {{VAR_ALTITUDE, 0.0}, {VAR_PANEL_LIGHTS, c.lights ? 1.0 : 0.0}},
               c.night);
        EXPECT_EQ(r.frame[1].bright, c.lights);
        EXPECT_EQ(fixture::pixel(r.surface, 10, 10), c.face)
            << "night " << c.night << " lights " << c.lights;
        EXPECT_EQ(fixture::pixel(r.surface, 55, 40), c.strip)
            << "night " << c.night << " lights " << c.lights;
    }
}

TEST(Airspeed, HundredKnotsPointsAt115Point07OnTheFace) {
    std::map<UINT32, Bitmap> sizes = {{0x1000, fixture::solid(250, 250, face_rgb)},
                                      {0x1001, fixture::solid(136, 12, 0xffffff)}};
    Module module(&Linkage, &ImportTable, memory_bitmaps(sizes));
    VariableStore vars;
    vars.set(VAR_AIRSPEED, 100.0);
    PanelHost host(module, vars);
    GAUGEHDR* g = host.module().find_gauge("airspeed");
    ASSERT_NE(g, nullptr);
    const auto frame = host.run_cycle(g);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_NEAR(frame[1].values.main, 115.07, 1e-9);
    const double at100 = orvane::dial::bearing_deg({125, 125}, {144, 218});
    const double at120 = orvane::dial::bearing_deg({125, 125}, {59, 194});
    EXPECT_NEAR(frame[1].angle_deg, at100 + (at120 - at100) * 15.07 / 20.0, 1e-3);
}

} // namespace
