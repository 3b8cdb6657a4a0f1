// Orvane host tests: hit-testing mouse lists, clicks, help ids and tooltip texts.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "host/core/panel_host.h"
#include "host/core/tooltip_format.h"
#include "tests/host/fixtures.h"

namespace {

using namespace orvane::host;

// The points pin down half-open boxes: the first child takes x 20 to 39 and y 60 to 89, column 40
// is already the gap, and the second child starts at 45. A point that no child takes still gets a
// help id, from the innermost area around it that has one: 0x20 in the gap, 0x10 in the top area.
TEST(MouseList, PointsInChildrenGapsAndOutsideEveryBox) {
    fixture::FixtureModule fixtures;
    VariableStore vars;
    struct Case {
        PIXPOINT point; // face pixels
        bool hit;       // a child took it
        UINT32 event;   // the key event sent, 0 for none
        UINT32 help;    // help id of the area
    } cases[] = {
        {{20, 60}, true, KEY_KOHLSMAN_DEC, 0x20}, // first child, its top-left pixel
        {{39, 89}, true, KEY_KOHLSMAN_DEC, 0x20}, // first child, its bottom-right pixel
        {{45, 75}, true, KEY_KOHLSMAN_INC, 0x20}, // second child (box from x 45)
        {{40, 75}, false, 0, 0x20},               // the gap between the two children
        {{44, 75}, false, 0, 0x20},               // the gap's last column
        {{68, 75}, false, 0, 0x20},               // the knob parent beyond its children
        {{100, 95}, false, 0, 0x10},              // outside every inner box: the outer area
        {{10, 10}, false, 0, 0x10},               // the top area has no help: the outer's
    };
    for (const Case& c : cases) {
        // A new host for each case starts with an empty key event list, so the exact count of one
        // below holds. The variables are shared and the pressure setting drifts from case to case,
        // but nothing here reads it.
        PanelHost host(*fixtures.module, vars);
        GAUGEHDR* g = host.module().find_gauge("Mouse Fixture");
        const ClickResult r = host.click(g, c.point);
        EXPECT_EQ(r.hit_child, c.hit) << c.point.x << "," << c.point.y;
        EXPECT_EQ(r.routine_called, c.hit);
        EXPECT_EQ(r.help_id, c.help) << c.point.x << "," << c.point.y;
        if (c.event == 0) {
            EXPECT_TRUE(host.key_events().empty());
        } else {
            // Stops the test if the list is empty, before the next line indexes it.
            ASSERT_EQ(host.key_events().size(), 1u);
            EXPECT_EQ(host.key_events()[0].event, c.event);
        }
    }
}

TEST(MouseList, ClickOutsideTheGaugeIsRefused) {
    fixture::FixtureModule fixtures;
    VariableStore vars;
    PanelHost host(*fixtures.module, vars);
    GAUGEHDR* g = host.module().find_gauge("Mouse Fixture");
    // Valid columns run from 0 to face_w - 1, so this is the first one past the right edge; the
    // next call tries the first one before the left edge. Both must throw, not return a result
    // without a hit.
    EXPECT_THROW(host.click(g, {fixture::face_w, 10}), HostError);
    EXPECT_THROW(host.click(g, {-1, 10}), HostError);
}

TEST(MouseList, KnobClicksChangeThePressureSettingThroughTheKeyTable) {
    fixture::FixtureModule fixtures;
    VariableStore vars;
    PanelHost host(*fixtures.module, vars);
    GAUGEHDR* g = host.module().find_gauge("Mouse Fixture");
    host.click(g, {50, 70});
    host.click(g, {50, 70});
    // The down click further on takes 29.94 to 29.93, a step of 0.01. Two steps up to 29.94
    // therefore mean that the setting started at 29.92, which this test leaves to the store and
    // the host.
    EXPECT_DOUBLE_EQ(vars.get(VAR_KOHLSMAN), 29.94);
    // x 25 lies in the first child, which lowers the setting; x 50 above lies in the second, which
    // raises it.
    host.click(g, {25, 70});
    EXPECT_DOUBLE_EQ(vars.get(VAR_KOHLSMAN), 29.93);
}

TEST(Tooltip, ArgumentRoutineGetsScaledValueAndItsResultIsPrintedSafely) {
    fixture::FixtureModule fixtures;
    VariableStore vars;
    vars.set(VAR_VOR1_OBS, 7.0);
    PanelHost host(*fixtures.module, vars);
    GAUGEHDR* g = host.module().find_gauge("Mouse Fixture");
    // The top area carries the tooltip. The fixture records what its argument routine was given in
    // last_tooltip, so the checks on that record are valid only after this click.
    const ClickResult r = host.click(g, {10, 10});
    ASSERT_TRUE(r.tooltip.has_value()) << r.tooltip_error;
    // The format's %1!03.0f! pads to three digits without decimals, so 7.0 becomes 007.
    EXPECT_EQ(*r.tooltip, "Course 007 Degrees");
    EXPECT_DOUBLE_EQ(fixture::last_tooltip.number, 7.0);
    EXPECT_EQ(fixture::last_tooltip.token, VAR_VOR1_OBS);
    EXPECT_STREQ(fixture::last_tooltip.format, "Course %1!03.0f! Degrees");
    // Must stop the test on null, since the next check reads through the pointer.
    ASSERT_NE(fixture::last_tooltip.var, nullptr);
    EXPECT_DOUBLE_EQ(fixture::last_tooltip.var->var_value.n, 7.0); // refreshed before the call
    EXPECT_EQ(fixture::last_tooltip.gauge, g);
    EXPECT_FALSE(host.click(g, {50, 70}).tooltip.has_value()); // the knob area has none
}

// An insert is %1!spec!, with a printf-like spec. Outside inserts %% gives a percent sign, %! an
// exclamation mark, and %0 ends the text, so "a%0b" gives "a". Integer specs cut towards zero
// (-12.9 gives -12), while fixed ones round (359.6 gives 360).
TEST(TooltipFormat, InsertsAndEscapes) {
    struct Case {
        const char* format;
        // Values that are not finite are padded with spaces even where the spec asks for zeros:
        // infinity under +05F gives " +INF". A NaN never shows a sign, whether its own or one
        // asked for with +.
        double value;
        const char* text;
    } cases[] = {
        {"(%1!03.0f! Degrees)", 7.0, "(007 Degrees)"},
        {"%1!03.0f!", 359.6, "360"},
        {"%1!.2f! inHg", 29.92, "29.92 inHg"},
        {"%1!+d!", -12.9, "-12"},
        {"%1!x!", 255.0, "ff"},
        {"%1!d!", std::numeric_limits<double>::quiet_NaN(), "0"},
        // Not finite, and negative zero: one spelling whatever the C library says.
        {"(%1!03.0f! Degrees)", -std::numeric_limits<double>::quiet_NaN(), "(nan Degrees)"},
        {"(%1!03.0f! Degrees)", std::numeric_limits<double>::quiet_NaN(), "(nan Degrees)"},
        {"%1!03.0f!", std::numeric_limits<double>::infinity(), "inf"},
        {"%1!03.0f!", -std::numeric_limits<double>::infinity(), "-inf"},
        {"[%1!6.2e!]", -std::numeric_limits<double>::infinity(), "[  -inf]"},
        {"[%1!-6g!]", std::numeric_limits<double>::quiet_NaN(), "[nan   ]"},
        {"[%1!+05F!]", std::numeric_limits<double>::infinity(), "[ +INF]"},
        {"[%1!+5G!]", std::numeric_limits<double>::quiet_NaN(), "[  NAN]"},
        {"%1!03.0f!", -0.0, "000"},
        {"%1!+.1f!", -0.0, "+0.0"},
        // Below zero but zero at the precision asked: zero, never "-0".
        {"(%1!03.0f! Degrees)", -0.4, "(000 Degrees)"},
        {"%1!.1f!", -0.04, "0.0"},
        {"%1!+.0f!", -0.4, "+0"},
        {"%1!.0f!", -0.6, "-1"},
        {"%1!.1e!", -0.04, "-4.0e-02"},
        {"100%% %1!g!%! done", 1.5, "100% 1.5! done"},
        {"a%0b", 0.0, "a"},
        {"no inserts", 0.0, "no inserts"},
    };
    for (const Case& c : cases) {
        // An array of exactly one double, so %1 is the only insert with a value behind it.
        const std::array args{c.value};
        const FormatResult r = format_inserts(c.format, args);
        ASSERT_TRUE(r.ok) << c.format << ": " << r.error;
        EXPECT_EQ(r.text, c.text) << c.format;
    }
}

// Each entry would make a printf call misread its arguments or is malformed: s, n and p expect
// pointers, * takes a further int, l and L are length modifiers, and %2 has no argument here.
// "%1!f%s!" hides a second conversion inside the spec.
TEST(TooltipFormat, RefusesFormatsThatCouldReadBeyondTheirArgument) {
    const char* refused[] = {
        "%1!s!",  "%1!n!",    "%1!p!",     "%1!*d!",  "%1!.*f!",      "%1!lf!",
        "%1!Lf!", "%1!100f!", "%1!.100f!", "%1!f",    "%1",           "%2!f!",
        "%1!!",   "%q",       "ends %",    "%1!f%s!", "%1!0000000f!",
    };
    const std::array args{1.0};
    for (const char* format : refused) {
        const FormatResult r = format_inserts(format, args);
        EXPECT_FALSE(r.ok) << format << " gave '" << r.text << "'";
        // A refusal has to carry a reason, since a caller such as the click reports it in place of
        // the text.
        EXPECT_FALSE(r.error.empty()) << format;
    }
}

} // namespace
