// Orvane host tests: the altimeter and the heading indicator on the linked module with
// their generated bitmaps: knob clicks and their events, clicks below a face, the three
// hands on one altitude, and the card read at the top index for every heading.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "frame/gauge_table.h"
#include "host/core/panel_host.h"
#include "host/drawing/render.h"
#include "host/loading/loading.h"
#include "tests/host/fixtures.h"

namespace {

using namespace orvane::host;

// Each test gets its own module and variables, so clicks and settings do not carry over. The tests
// build their PanelHost on these members as a local, so it is gone before they are.
class FlightInstruments : public ::testing::Test {
  protected:
    std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
    VariableStore vars;
};

TEST_F(FlightInstruments, AltimeterHandsShowOneAltitudeOnTheirOwnTurns) {
    vars.set(VAR_ALTITUDE, 12345.0);
    PanelHost host(*module, vars);
    GAUGEHDR* g = host.module().find_gauge("Altimeter");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(host.module().gauge_size(g).x, 250);
    EXPECT_EQ(host.module().gauge_size(g).y, 270);
    const auto frame = host.run_cycle(g);
    // Five elements in drawing order; the three hands are the last three, and entry 1 is the
    // pressure drum that the knob tests read.
    ASSERT_EQ(frame.size(), 5u);
    // One numeral is 36 degrees, and the hands divide the altitude by 10000, 1000 and 100. For
    // 12345 the middle one stands at 12.345 numerals, or 444.42 degrees, with its whole turn kept.
    struct Hand {
        std::size_t depth;
        double numerals; // read on the 0 to 9 dial, whole turns included
    } hands[] = {{2, 1.2345}, {3, 12.345}, {4, 123.45}};
    for (const Hand& h : hands) {
        EXPECT_EQ(frame[h.depth].values.main, 12345.0) << h.depth;
        EXPECT_NEAR(frame[h.depth].angle_deg, h.numerals * 36.0, 1e-3) << h.depth;
    }
    // 123.45 numerals are 4444.2 degrees; twelve whole turns removed leave 124.2, which reads 3.45
    // on the dial.
    EXPECT_NEAR(std::fmod(frame[4].angle_deg, 360.0) / 36.0, 3.45, 1e-4);
}

// One knob click, then a cycle: the events sent, and the variable the instrument shows.
struct KnobCase {
    const char* gauge;
    PIXPOINT point;
    // Empty means the click hits no knob: no routine may run and the variable must stay as it was.
    std::optional<UINT32> event; // the one event sent, or none
    UINT32 value;                // its value
    UINT32 token;                // the variable it changes
    // The two are equal for a click that hits nothing and also at a limit: at 31.0 an increase is
    // still sent and applied but changes nothing.
    double before, after;        // that variable
};

// Names a case in test listings by its gauge and click point, not by its bytes.
void PrintTo(const KnobCase& c, std::ostream* out) {
    *out << c.gauge << " at (" << c.point.x << ", " << c.point.y << ")";
}

class KnobClicks : public FlightInstruments, public ::testing::WithParamInterface<KnobCase> {};

TEST_P(KnobClicks, SendOneEventAndTheInstrumentFollows) {
    const KnobCase& c = GetParam();
    vars.set(c.token, c.before);
    PanelHost host(*module, vars);
    GAUGEHDR* g = host.module().find_gauge(c.gauge);
    ASSERT_NE(g, nullptr);
    // This cycle before the click gives the drum position that the later shift is measured
    // against.
    const auto before = host.run_cycle(g);
    const ClickResult r = host.click(g, c.point);
    EXPECT_EQ(r.routine_called, c.event.has_value());
    if (c.event) {
        ASSERT_EQ(host.key_events().size(), 1u);
        EXPECT_EQ(host.key_events()[0].event, *c.event);
        EXPECT_EQ(host.key_events()[0].value, c.value);
        EXPECT_TRUE(host.key_events()[0].applied);
    } else {
        EXPECT_TRUE(host.key_events().empty());
    }
    // The variable has already changed when the click returns; the picture needs another cycle to
    // follow.
    EXPECT_NEAR(vars.get(c.token), c.after, 1e-9);
    const auto after = host.run_cycle(g);
    if (c.token == VAR_KOHLSMAN) {
        EXPECT_NEAR(after[1].values.y, c.after, 1e-9) << "the drum follows on the next cycle";
        // The strip's travel divided by its range of values, 413 / 4.01, is about 103 px per unit.
        // A step from 29.92 to 29.93 therefore moves the drum about 1.03 px, and upwards, hence
        // the minus sign below.
        const double px_per_inhg = (460.0 - 47.0) / (32.0 - 27.99);
        EXPECT_NEAR(after[1].shift.y - before[1].shift.y, -(c.after - c.before) * px_per_inhg,
                    1e-3);
    } else {
        EXPECT_NEAR(after[1].rotation_deg, c.after, 1e-9) << "the card follows on the next cycle";
    }
}

// The points probe the edges of the knob areas: x 121 increases while 120 does nothing, and y 255
// counts while 256 does not. Headings wrap in both directions, 359 to 0 and 0 to 359.
INSTANTIATE_TEST_SUITE_P(
    Knobs, KnobClicks,
    ::testing::Values(
        KnobCase{"Altimeter", {135, 230}, KEY_KOHLSMAN_INC, 1, VAR_KOHLSMAN, 29.92, 29.93},
        KnobCase{"Altimeter", {121, 216}, KEY_KOHLSMAN_INC, 1, VAR_KOHLSMAN, 29.92, 29.93},
        KnobCase{"Altimeter", {151, 255}, KEY_KOHLSMAN_INC, 1, VAR_KOHLSMAN, 31.0, 31.0},
        KnobCase{"Altimeter", {100, 230}, KEY_KOHLSMAN_DEC, 1, VAR_KOHLSMAN, 29.92, 29.91},
        KnobCase{"Altimeter", {89, 255}, KEY_KOHLSMAN_DEC, 1, VAR_KOHLSMAN, 28.0, 28.0},
        KnobCase{"Altimeter", {120, 230}, std::nullopt, 0, VAR_KOHLSMAN, 29.92, 29.92},
        KnobCase{"Altimeter", {155, 230}, std::nullopt, 0, VAR_KOHLSMAN, 29.92, 29.92},
        KnobCase{"Altimeter", {135, 256}, std::nullopt, 0, VAR_KOHLSMAN, 29.92, 29.92},
        KnobCase{"Heading Indicator", {135, 230}, KEY_GYRO_DRIFT_INC, 0, VAR_GYRO_HEADING, 87, 88},
        KnobCase{"Heading Indicator", {140, 249}, KEY_GYRO_DRIFT_INC, 0, VAR_GYRO_HEADING, 359, 0},
        KnobCase{"Heading Indicator", {100, 240}, KEY_GYRO_DRIFT_DEC, 0, VAR_GYRO_HEADING, 0, 359},
        KnobCase{"Heading Indicator", {120, 230}, std::nullopt, 0, VAR_GYRO_HEADING, 87, 87}),
    [](const ::testing::TestParamInfo<KnobCase>& param) {
        std::string name = std::string(param.param.gauge) + "_" +
                           std::to_string(param.param.point.x) + "_" +
                           std::to_string(param.param.point.y);
        // Test names may not hold spaces, so the result is like Heading_Indicator_135_230. Gauge
        // and point together must stay unique; a second case at the same point would need
        // something more in its name.
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(FlightInstruments, ClickBelowTheHeadingFaceIsRefusedThoughItsKnobBoxReachesThere) {
    vars.set(VAR_GYRO_HEADING, 87.0);
    PanelHost host(*module, vars);
    GAUGEHDR* g = host.module().find_gauge("Heading Indicator");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(host.module().gauge_size(g).y, 250) << "the gauge is its face's rectangle";
    // Rows run from 0 to 249, so 250 is the first one below the face.
    for (PIXPOINT below : {PIXPOINT{135, 250}, PIXPOINT{100, 280}, PIXPOINT{135, 301}}) {
        EXPECT_THROW(host.click(g, below), HostError) << below.x << "," << below.y;
    }
    // A refused click must leave nothing behind, neither an event nor a changed heading.
    EXPECT_TRUE(host.key_events().empty());
    EXPECT_EQ(vars.get(VAR_GYRO_HEADING), 87.0);
}

// Brightness-weighted centroid of the light pixels within `radius` of (x, y).
std::optional<std::pair<double, double>> light_centroid(cairo_surface_t* s, double x, double y,
                                                        double radius) {
    double sx = 0, sy = 0, n = 0;
    for (int py = static_cast<int>(y - radius); py <= static_cast<int>(y + radius); ++py) {
        for (int px = static_cast<int>(x - radius); px <= static_cast<int>(x + radius); ++px) {
            // Distances are taken from pixel centres, half a pixel in from their corners; this
            // cuts the square scanned by the loops down to a circle.
            if (std::hypot(px + 0.5 - x, py + 0.5 - y) > radius) continue;
            const std::uint32_t c = fixture::pixel(s, px, py);
            const int lum = static_cast<int>(((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff)) / 3);
            // Dark pixels are left out altogether, so the card's background cannot pull the centre
            // towards the middle of the circle.
            if (lum < 140) continue;
            sx += (px + 0.5) * lum, sy += (py + 0.5) * lum, n += lum;
        }
    }
    // With no light pixel the weight stays 0, and returning nothing avoids dividing by it.
    if (n == 0) return std::nullopt;
    return std::pair{sx / n, sy / n};
}

// The plain mean of the three channels, the same measure as in light_centroid, so thresholds in
// the two can be compared.
int luminance(cairo_surface_t* s, int x, int y) {
    const std::uint32_t c = fixture::pixel(s, x, y);
    return static_cast<int>(((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff)) / 3);
}

TEST_F(FlightInstruments, CardShowsTheGyroHeadingAtTheTopIndexForEveryHeading) {
    PanelHost host(*module, vars);
    GAUGEHDR* g = host.module().find_gauge("Heading Indicator");
    ASSERT_NE(g, nullptr);
    Renderer renderer([this](UINT32 id) { return module->bitmap(id); });
    // The caller owns the surface returned and must destroy it. The heading has to be set before
    // run_cycle, which reads it for the frame.
    auto render = [&](double heading) {
        vars.set(VAR_GYRO_HEADING, heading);
        return renderer.render_gauge({.gauge = "Heading Indicator",
                                      .size = host.module().gauge_size(g),
                                      .elements = host.run_cycle(g)},
                                     {1.0, false});
    };
    // Unturned: north's label stands at the top, over the index.
    cairo_surface_t* north = render(0.0);
    const auto n0 = light_centroid(north, 125, 35, 12);
    cairo_surface_destroy(north);
    ASSERT_TRUE(n0);
    // The label's distance from the centre is measured on the unturned card, so the loop below
    // tests only the turn, not where the artwork puts its label.
    const double label_r = std::hypot(n0->first - 125, n0->second - 125);
    EXPECT_NEAR(n0->first, 125, 1.0);
    // Counting in whole half degrees covers 0 to 359.5 and keeps the remainder tests below exact.
    for (int half_degrees = 0; half_degrees < 720; ++half_degrees) {
        const double heading = half_degrees / 2.0;
        cairo_surface_t* s = render(heading);
        // The card turns counter-clockwise by the heading: north's label stands at -heading.
        const double a = -heading * std::numbers::pi / 180.0;
        // At heading 90 the sine is -1 and the cosine 0, so north's label is expected at the left,
        // at (125 - label_r, 125).
        const double nx = 125 + label_r * std::sin(a), ny = 125 - label_r * std::cos(a);
        const auto n = light_centroid(s, nx, ny, 12);
        ASSERT_TRUE(n) << heading;
        EXPECT_NEAR(n->first, nx, 1.5) << heading;
        EXPECT_NEAR(n->second, ny, 1.5) << heading;
        // Under the index: a graduation on every fifth degree, none half-way between.
        const int top = std::max(luminance(s, 124, 9), luminance(s, 125, 9));
        // Remainder 0 means a multiple of 5 degrees and remainder 5 lies 2.5 degrees off: 10 is
        // heading 5, 15 is heading 7.5. Other headings are not judged, as a mark may then be
        // partly under the index. The centre line x = 125 is the edge between columns 124 and 125,
        // so the brighter of the two counts.
        if (half_degrees % 10 == 0) {
            EXPECT_GT(top, 150) << heading;
        } else if (half_degrees % 10 == 5) {
            EXPECT_LT(top, 90) << heading;
        }
        // The index itself shows through the card's open middle.
        EXPECT_GT(std::max(luminance(s, 124, 62), luminance(s, 125, 62)), 200) << heading;
        cairo_surface_destroy(s);
    }
}

} // namespace
