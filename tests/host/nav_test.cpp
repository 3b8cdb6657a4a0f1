// Orvane host tests: the VOR1 indicator and the magnetic compass from the module built from
// source, with the generator's own bitmaps: the compass mark of every heading under the
// lubber line, the course card's marks under the index, the needles on their unsorted and
// sorted tables, the flags' images, the knob and its live tooltip.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dial/needle_angle.h"
#include "gauges/nav/vor1.h"
#include "gauges/nav/whiskey_compass.h"
#include "host/core/panel_host.h"
#include "host/drawing/render.h"
#include "host/loading/loading.h"
#include "tests/host/fixtures.h"

namespace {

using namespace orvane::host;

// Plain mean of the three colour bytes, from 0 to 255; the masks drop the top byte, so it has no
// influence.
int lightness(std::uint32_t rgb) {
    return static_cast<int>(((rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff)) / 3);
}
// Tells light markings from the dark card: 0x808080 has lightness 128 and counts as dark, 0xffffff
// counts as light.
bool is_light(std::uint32_t rgb) { return lightness(rgb) > 150; }

// GoogleTest builds a new fixture for each test, so variables and key events never carry over from
// one test to another, only between the cases inside one.
class NavInstruments : public ::testing::Test {
  protected:
    // Has to be declared before `host`, as `vars` has: members are built in order of declaration,
    // and the host is constructed from both.
    std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
    VariableStore vars;
    PanelHost host{*module, vars};

    GAUGEHDR* gauge(const char* name) {
        GAUGEHDR* g = host.module().find_gauge(name);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the null pointer is still returned.
        EXPECT_NE(g, nullptr) << name;
        return g;
    }

    // One cycle of `name`, drawn at scale 1 by day; the caller destroys the surface.
    cairo_surface_t* render(const char* name, std::vector<Placement>* frame = nullptr) {
        GAUGEHDR* g = gauge(name);
        // The cycle reads the variables as they are now, so a test must set them before it calls
        // render.
        const std::vector<Placement> placed = host.run_cycle(g);
        // Hands out the very placements that are drawn, so that a test can compare pixels with
        // positions from the same cycle.
        if (frame != nullptr) *frame = placed;
        Renderer r([this](UINT32 id) { return module->bitmap(id); });
        return r.render_gauge(
            {.gauge = name, .size = host.module().gauge_size(g), .elements = placed}, {1.0, false});
    }
};

// Centres of the runs of light pixels along row y of a bitmap.
std::vector<double> light_runs(const Bitmap& b, int y) {
    std::vector<double> out;
    int start = -1;
    // Runs one step past the last column, where `on` is false, so that a run touching the right
    // edge is closed too. The width test in the next line comes first and keeps b.at inside the
    // bitmap.
    for (int x = 0; x <= b.width; ++x) {
        const bool on = x < b.width && is_light(b.at(x, y));
        if (on && start < 0) start = x;
        // The comma keeps both actions under the one if. Light pixels 10 to 12 give start 10 and x
        // 13, hence 11.5, the centre of pixel 11.
        if (!on && start >= 0) out.push_back((start + x) / 2.0), start = -1;
    }
    return out;
}

TEST_F(NavInstruments, EveryWholeHeadingStandsAtTheMiddleOfTheCompassWindow) {
    GAUGEHDR* g = gauge("Whiskey Compass");
    const Bitmap& strip = host.module().bitmap_or_fail(COMPASS_CARD_BITMAP);
    // The strip's 5-degree marks as drawn, from the left end (390, i.e. 30) down to -30.
    const std::vector<double> marks = light_runs(strip, 45);
    // From 390 down to -30 in steps of 5 there are 420 / 5 + 1 = 85 marks. The index arithmetic
    // below relies on none being missed or split in two.
    ASSERT_EQ(marks.size(), 85u);
    for (int heading = 0; heading <= 360; ++heading) {
        vars.set(VAR_MAGNETIC_HEADING, heading);
        const Placement card = host.run_cycle(g)[1];
        // The card's shift moves strip pixels to window pixels, so subtracting it from the middle
        // of the window gives the strip column that stands there.
        const double middle = int{COMPASS_WINDOW_WIDTH_PX} / 2.0 - card.shift.x; // in strip pixels
        // Headings fall from left to right along the strip: 360 gives mark 6 and 0 gives mark 78.
        // Heading 7 gives 76.6, which is six tenths of the way from mark 76 to mark 77.
        const double along = (390.0 - heading) / 5.0; // marks from the left
        const auto i = static_cast<std::size_t>(std::floor(along));
        // Interpolates between the two neighbouring marks as found in the bitmap, so the expected
        // place comes from the drawing and not from the gauge's own scale. The last mark has no
        // right neighbour and is taken as it is.
        const double seen = i + 1 < marks.size()
                                ? marks[i] + (marks[i + 1] - marks[i]) * (along - std::floor(along))
                                : marks[i];
        EXPECT_NEAR(seen, middle, 1.0) << "heading " << heading;
    }
}

TEST_F(NavInstruments, NShowsUnderTheLubberLineAtBothEndsAndOutsideTheRange) {
    // 360.5 and -0.5 lie just outside the range and 720 far outside. In every case the letter must
    // stay within one pixel of the middle.
    for (double heading : {0.0, 360.0, 360.5, -0.5, 720.0}) {
        vars.set(VAR_MAGNETIC_HEADING, heading);
        cairo_surface_t* s = render("Whiskey Compass");
        // Ink of the label band in the window's middle third.
        double sx = 0, n = 0;
        for (int y = 104 + 4; y < 104 + 22; ++y) {
            for (int x = 43 + 55; x < 43 + 111; ++x) {
                // Sums pixel centres, hence the half, so that sx / n is the mean column of the
                // light pixels.
                if (is_light(fixture::pixel(s, x, y))) sx += x + 0.5, n += 1;
            }
        }
        // Released before the checks, because a failing ASSERT leaves the test at once.
        cairo_surface_destroy(s);
        ASSERT_GT(n, 20) << "a label under the lubber line at " << heading;
        EXPECT_NEAR(sx / n, 43 + 83.0, 1.0) << "N centred at heading " << heading;
        // The lower bound above proves that there is a label, this upper one that it has no more
        // ink than one letter.
        EXPECT_LT(n, 90) << "a single letter at " << heading;
    }
}

TEST_F(NavInstruments, CourseCardMarksStandUnderTheIndex) {
    for (int course = 0; course < 360; course += 5) {
        vars.set(VAR_VOR1_OBS, course);
        cairo_surface_t* s = render("VOR1");
        // The graduation zone straight above the centre (r = 119 .. 121).
        bool mark = false;
        // One light pixel in these four columns around x 125 is enough, because a turned mark need
        // not fall on the same columns at each course.
        for (int x = 123; x <= 126; ++x) mark = mark || is_light(fixture::pixel(s, x, 5));
        EXPECT_TRUE(mark) << "course " << course;
        // Only every sixth mark has a label. Its mean column is checked as well, which would show
        // a card whose marks fit but whose labels are off centre.
        if (course % 30 == 0) {
            double sx = 0, n = 0;
            for (int y = 14; y < 30; ++y) {
                for (int x = 112; x < 139; ++x) {
                    if (is_light(fixture::pixel(s, x, y))) sx += x + 0.5, n += 1;
                }
            }
            ASSERT_GT(n, 10) << "a label under the index at " << course;
            EXPECT_NEAR(sx / n, 125.0, 1.5) << "course " << course;
        }
        cairo_surface_destroy(s);
    }
    // The counter-check: without it, a face that is light at the top whatever the course would
    // pass the loop above.
    vars.set(VAR_VOR1_OBS, 2.5); // between two marks: dark card under the index
    cairo_surface_t* s = render("VOR1");
    EXPECT_FALSE(is_light(fixture::pixel(s, 125, 5)));
    EXPECT_FALSE(is_light(fixture::pixel(s, 124, 5)));
    cairo_surface_destroy(s);
}

TEST_F(NavInstruments, NeedlesPointAtTheirTablePointsThroughTheOneRule) {
    GAUGEHDR* g = gauge("VOR1");
    struct Case {
        UINT32 token;
        std::size_t depth;
        const ELEMENT_NEEDLE& needle;
    } cases[] = {{VAR_VOR1_GSI, 4, vor1_glideslope_needle}, {VAR_VOR1_CDI, 5, vor1_course_needle}};
    // The expected bearings come from the needle's own table, pivot to table point, so the test
    // checks how the host turns a value into an angle, not whether the table suits the artwork.
    for (const Case& c : cases) {
        for (UINT32 i = 0; i < c.needle.nonlinearity_table_size; ++i) {
            const NONLINEARITY& n = c.needle.nonlinearity[i];
            vars.set(c.token, n.value);
            const Placement p = host.run_cycle(g)[c.depth];
            // Both angles have to be in the same turn before they are compared; normalized_deg
            // does that for the placement's angle.
            EXPECT_NEAR(orvane::dial::normalized_deg(p.angle_deg),
                        orvane::dial::bearing_deg(c.needle.header.position, n.pt), 1e-3)
                << c.token << " value " << n.value;
        }
        // Puts this needle back to zero before the other one is tried.
        vars.set(c.token, 0.0);
    }
    // The course table is stored centre first: both halves still swing their own way.
    vars.set(VAR_VOR1_CDI, -63.5);
    // The tip's column shows the side directly: a lookup that took the table for sorted could send
    // both values to the same half.
    const double left = host.run_cycle(g)[5].tip.x;
    vars.set(VAR_VOR1_CDI, 63.5);
    const double right = host.run_cycle(g)[5].tip.x;
    EXPECT_LT(left, 100.0);
    EXPECT_GT(right, 145.0);
}

TEST_F(NavInstruments, FlagsShowTheirImagesTheGsLettersFromThe24BitBitmap) {
    struct Case {
        UINT32 token;
        // For the TO/FROM flag 1 and 2 select their own images, while 0 and the unlisted value 43
        // both give image 0.
        double value;
        std::size_t depth;
        UINT32 image;
    } cases[] = {
        {VAR_VOR1_GS_FLAG, 1, 2, 1}, {VAR_VOR1_GS_FLAG, 0, 2, 0}, {VAR_VOR1_TOFROM, 1, 3, 1},
        {VAR_VOR1_TOFROM, 2, 3, 2},  {VAR_VOR1_TOFROM, 43, 3, 0}, {VAR_VOR1_TOFROM, 0, 3, 0},
    };
    for (const Case& c : cases) {
        vars.set(c.token, c.value);
        std::vector<Placement> frame;
        cairo_surface_t* s = render("VOR1", &frame);
        EXPECT_EQ(frame[c.depth].image_index, c.image) << c.token << "=" << c.value;
        // A flag's images have consecutive bitmap ids, so the base id plus the image index finds
        // the one that should be on the face.
        const Bitmap& want = host.module().bitmap_or_fail(frame[c.depth].bitmap + c.image);
        const PIXPOINT at = frame[c.depth].position;
        for (int y = 0; y < want.height; ++y) {
            for (int x = 0; x < want.width; ++x) {
                if (c.token == VAR_VOR1_TOFROM && y + at.y < 176) continue; // under the needle
                // Compared for exact equality, which works because render draws at scale 1 by day,
                // so one bitmap pixel is one face pixel.
                ASSERT_EQ(fixture::pixel(s, at.x + x, at.y + y), want.at(x, y))
                    << c.token << "=" << c.value << " at " << x << "," << y;
            }
        }
        cairo_surface_destroy(s);
    }
}

// The points mark out the knob: columns 0 to 59 and rows 180 to 239, with row 209 the last that
// lowers the course and row 210 the first that raises it. One step outside, the tooltip is gone
// and the help id is either 0xab72 or none.
TEST_F(NavInstruments, KnobHalvesAndTheLiveTooltip) {
    GAUGEHDR* g = gauge("VOR1");
    vars.set(VAR_VOR1_OBS, 7);
    struct Case {
        PIXPOINT point;
        UINT32 event; // 0: none
        UINT32 help;
        bool tooltip;
    } cases[] = {
        {{30, 190}, KEY_VOR1_OBI_DEC, 0xab73, true},
        {{0, 180}, KEY_VOR1_OBI_DEC, 0xab73, true},
        {{59, 209}, KEY_VOR1_OBI_DEC, 0xab73, true},
        {{30, 210}, KEY_VOR1_OBI_INC, 0xab73, true},
        {{30, 220}, KEY_VOR1_OBI_INC, 0xab73, true},
        {{30, 239}, KEY_VOR1_OBI_INC, 0xab73, true},
        {{60, 200}, 0, 0, false},
        {{30, 179}, 0, 0xab72, false},
        {{30, 240}, 0, 0, false},
        {{200, 100}, 0, 0xab72, false},
    };
    for (const Case& c : cases) {
        // The previous click may have moved the course to 6 or 8, so each case starts again from
        // 7.
        vars.set(VAR_VOR1_OBS, 7);
        // One host serves all cases and its event list keeps growing, so only the difference
        // counts.
        const std::size_t before = host.key_events().size();
        const ClickResult r = host.click(g, c.point);
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(r.help_id, c.help);
        EXPECT_EQ(r.tooltip.has_value(), c.tooltip) << r.tooltip_error;
        if (c.tooltip) {
            // The text shows 007 although the same click leaves the course at 6 or 8: it is made
            // from the value before the change.
            EXPECT_EQ(*r.tooltip, "Omni Bearing Selector Knob (Nav1) (007 Degrees)");
        }
        if (c.event == 0) {
            EXPECT_EQ(host.key_events().size(), before);
            continue;
        }
        ASSERT_EQ(host.key_events().size(), before + 1);
        EXPECT_EQ(host.key_events().back().event, c.event);
        EXPECT_EQ(host.key_events().back().value, 0u);
        EXPECT_DOUBLE_EQ(vars.get(VAR_VOR1_OBS), c.event == KEY_VOR1_OBI_INC ? 8.0 : 6.0);
    }
    for (auto [course, text] : {std::pair{0.0, "000"}, {359.0, "359"}, {45.4, "045"}}) {
        vars.set(VAR_VOR1_OBS, course);
        // This point is in the lowering half, so the click changes the course as well; the text
        // must still show the value just set, with 45.4 rounded to 045.
        const ClickResult r = host.click(g, {10, 185});
        EXPECT_EQ(*r.tooltip,
                  std::string("Omni Bearing Selector Knob (Nav1) (") + text + " Degrees)");
    }
}

} // namespace
