// VOR1 indicator: the TO/FROM integer to the flag's image after the backlighting, values
// passed through unchanged, the OBS knob and its tooltip, and the records.
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/nav/vor1.h"
#include "mouse_rows.h"

namespace {

using orvane::test::FakeHost;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The number of elements from face to last needle. The loops below dereference at(d) up to this
// depth, so it must be changed together with the chain.
constexpr UINT32 chain_length = 6;

// Returns a non-const reference because the gauge callback takes a mutable header and reset()
// writes to the elements reached through it.
GAUGEHDR& gauge() { return *Linkage.gauge_header_ptr[GAUGE_VOR1]; }
// Depth 0 is the face; each further step follows the next list of the element above.
ELEMENT_HEADER* at(UINT32 depth) { return chain_element(gauge().elements_list[0], depth); }

// Every test starts from the module as loaded and leaves it so.
class Vor1 : public ::testing::Test {
  protected:
    // A member, so each test gets a new host with an empty call list.
    FakeHost host;
    // The gauge's records and statics are globals that outlive a test. The flags, the integer read
    // and the chosen image are put back here; the statics of the pass-through values are not, so a
    // test that reads those must set them first.
    static void reset() {
        for (UINT32 d = 0; d < chain_length; ++d) at(d)->image_flags = IMAGE_FLAGS_AS_LOADED;
        vor1_tofrom = 0;
        vor1_tofrom_icon = 0;
    }
    void TearDown() override { reset(); }
    // The one service these tests use to make the gauge read the lights and the TO/FROM integer;
    // the flag's image does not change until it runs.
    void pre_update() { vor1_gauge_cb(&gauge(), PANEL_SERVICE_PRE_UPDATE, 0); }
};

// The host already says TO, yet the flag's callback returns 0. It hands back the image number left
// by the last pre-update, and none has run yet.
TEST_F(Vor1, ShowsTheStripedFlagUntilTheFirstPreUpdate) {
    host.set_integer(VAR_VOR1_TOFROM, VOR1_TOFROM_TO);
    EXPECT_EQ(vor1_tofrom_flag_cb(&vor1_tofrom_flag_icon), 0.0);
    EXPECT_TRUE(host.calls().empty()) << "the flag's callback asks the host for nothing";
}

struct ToFromCase {
    UINT32 tofrom; // token 43 as the host delivers it
    UINT32 icon;   // TO/FROM image
};

// Fixture and parameter come from separate bases: Vor1 already derives from testing::Test, and
// TestWithParam would bring in that base a second time.
class Vor1ToFrom : public Vor1, public ::testing::WithParamInterface<ToFromCase> {};

// Follows the value through both steps: pre-update reads the integer and picks the image, then the
// flag's callback returns that image as a double.
TEST_P(Vor1ToFrom, IntegerPicksTheImage) {
    host.set_integer(VAR_VOR1_TOFROM, GetParam().tofrom);
    pre_update();
    // The raw integer is kept even when it is not a known indication: 43 stays 43 in the static
    // while the image falls back to 0.
    EXPECT_EQ(vor1_tofrom, GetParam().tofrom) << "the static keeps the integer read";
    EXPECT_EQ(vor1_tofrom_icon, GetParam().icon);
    EXPECT_EQ(vor1_tofrom_flag_cb(&vor1_tofrom_flag_icon), static_cast<double>(GetParam().icon));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Indications, Vor1ToFrom,
                         ::testing::Values(ToFromCase{0, 0},           // off
                                           ToFromCase{1, 1},           // TO, triangle up
                                           ToFromCase{2, 2},           // FROM, triangle down
                                           ToFromCase{3, 0},
                                           ToFromCase{43, 0},
                                           ToFromCase{0x102, 0},       // low byte 2 is not 2
                                           ToFromCase{0x80000001, 0},  // high bit set
                                           ToFromCase{0xFFFFFFFF, 0}), // all bits
                         [](const auto& test_info) {
                             // Test names may hold just letters, digits and underscores and must
                             // be unique, so the integer is printed in decimal: 0x102 appears as
                             // 258.
                             return std::to_string(test_info.param.tofrom);
                         });
// clang-format on

TEST_F(Vor1, ToFromIsReadAsAnIntegerNotAsAFloat) {
    // The bits of 2.0 are 0x4000000000000000. Reading the low 32 bits gives 0, so the image is 0
    // and not the FROM image 2.
    host.set(VAR_VOR1_TOFROM, 2.0); // a FLOAT64 2.0 has a zero low word
    pre_update();
    EXPECT_EQ(vor1_tofrom, 0u);
    EXPECT_EQ(vor1_tofrom_icon, 0u);
}

// Fixes the order inside one pre-update: the panel lights are looked up first, then the TO/FROM
// integer, with no other call.
TEST_F(Vor1, BacklightingFirstThenTheToFromIndication) {
    host.set(VAR_PANEL_LIGHTS, 1.0);
    host.set_integer(VAR_VOR1_TOFROM, VOR1_TOFROM_FROM);
    // The last argument is all ones here and 0 in pre_update(); the same result is expected, so
    // the callback must not depend on it.
    vor1_gauge_cb(&gauge(), PANEL_SERVICE_PRE_UPDATE, 0xFFFFFFFFu);
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_EQ(host.calls()[0].token, VAR_PANEL_LIGHTS);
    EXPECT_EQ(host.calls()[1].service, "lookup_var");
    EXPECT_EQ(host.calls()[1].token, VAR_VOR1_TOFROM);
    for (UINT32 d = 0; d < chain_length; ++d)
        EXPECT_EQ(at(d)->image_flags, IMAGE_FLAGS_AS_LOADED | IMAGE_BRIGHT) << "depth " << d;
    EXPECT_EQ(vor1_tofrom_icon, 2u);
    // Switching the lights off must clear the bright bit again in all six elements, which a
    // callback that could only set it would fail.
    host.set(VAR_PANEL_LIGHTS, 0.0);
    pre_update();
    for (UINT32 d = 0; d < chain_length; ++d)
        EXPECT_EQ(at(d)->image_flags, IMAGE_FLAGS_AS_LOADED) << "depth " << d;
}

TEST_F(Vor1, OtherServicesChangeNeitherFlagsNorTheImage) {
    host.set(VAR_PANEL_LIGHTS, 1.0);
    host.set_integer(VAR_VOR1_TOFROM, VOR1_TOFROM_TO);
    // From 0 to 13 the list leaves out just 6. The values -1 and 0x7FFFFFFF stand for numbers
    // outside the usual run.
    for (SINT32 service : {-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 0x7FFFFFFF})
        vor1_gauge_cb(&gauge(), service, 0);
    // An empty call list shows that the gauge returns before asking for the lights, not merely
    // that it ignores the answer.
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(vor1_tofrom_icon, 0u);
    EXPECT_EQ(vor1_tofrom, 0u);
    for (UINT32 d = 0; d < chain_length; ++d)
        EXPECT_EQ(at(d)->image_flags, IMAGE_FLAGS_AS_LOADED) << "depth " << d;
}

// One pass-through routine: its token, its private variable and its static.
struct PassThrough {
    // Printed with each failure, since all four routines share one loop and a line number would
    // not tell them apart.
    const char* name;
    UINT32 token;
    // The variable the routine refreshes from the host, checked apart from the static in the next
    // field.
    const MODULE_VAR* var;
    const FLOAT64* kept;
    // A plain function pointer. Lambdas without captures convert to it, which hides the different
    // signatures of the needle, icon and tooltip callbacks.
    FLOAT64 (*call)();
};

// The tooltip row passes -1.0, 0xDEAD and null pointers on purpose: the result must still be the
// host's value, so none of these arguments may be used or dereferenced.
const PassThrough pass_throughs[] = {
    {"course", VAR_VOR1_CDI, &vor1_course_var, &vor1_course,
     [] { return vor1_course_needle_cb(&vor1_course_needle); }},
    {"glideslope", VAR_VOR1_GSI, &vor1_glideslope_var, &vor1_glideslope,
     [] { return vor1_glideslope_needle_cb(&vor1_glideslope_needle); }},
    {"gs_flag", VAR_VOR1_GS_FLAG, &vor1_gs_flag_var, &vor1_gs_flag,
     [] { return vor1_gs_flag_cb(&vor1_gs_flag_icon); }},
    {"obs", VAR_VOR1_OBS, &vor1_obs_var, &vor1_obs,
     [] { return vor1_obs_tooltip_cb(-1.0, 0xDEAD, "not used", nullptr, nullptr); }},
};

TEST_F(Vor1, ValuesPassUnconvertedAndUnclamped) {
    for (const PassThrough& p : pass_throughs) {
        // Chosen so that any conversion would show: 300 and -1e9 lie far beyond the needle tables'
        // end values of 127 and 119 and would expose a clamp, 59.5 would expose rounding, and -0.0
        // and NaN would expose arithmetic or comparisons that alter them.
        for (double v : {0.0, -127.0, 127.0, -119.0, 59.5, 300.0, -1e9, 7.0, -0.0, nan}) {
            // Clears the record of the previous round, so that the count of one below belongs to
            // this call alone.
            host.clear_calls();
            host.set(p.token, v);
            const double got = p.call();
            ASSERT_EQ(host.calls().size(), 1u) << p.name;
            EXPECT_EQ(host.calls()[0].token, p.token) << p.name;
            // NaN fails the equality checks below, so this branch checks the result and the static
            // with isnan and then goes on to the next value.
            if (std::isnan(v)) {
                EXPECT_TRUE(std::isnan(got) && std::isnan(*p.kept)) << p.name;
                continue;
            }
            // Compares the bytes, because == treats 0.0 and -0.0 as equal.
            EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << p.name << " " << v;
            EXPECT_EQ(*p.kept, v) << p.name << ": the static keeps the value returned";
            // Only the sign of the private variable is compared. It still catches a variable that
            // is not refreshed: -0.0 follows 7.0 in the list, so an old value would have the wrong
            // sign.
            EXPECT_EQ(std::signbit(p.var->var_value.n), std::signbit(v))
                << p.name << " refreshes its own private variable";
        }
    }
}

TEST(Vor1Records, HeaderAndChain) {
    EXPECT_STREQ(gauge().gauge_name, "VOR1");
    EXPECT_EQ(gauge().size_x_mm, 250u);
    EXPECT_EQ(gauge().size_y_mm, 0u);
    EXPECT_EQ(gauge().gauge_callback, &vor1_gauge_cb);
    EXPECT_EQ(gauge().mouse_rect, vor1_mouse);
    struct Row {
        UINT32 kind, bitmap;
        PIXPOINT position, offset;
    };
    // The index of a row is the depth in the chain, so this table also fixes the order of the
    // elements from the face to the course needle.
    const Row rows[] = {
        {ELEMENT_TYPE_STATIC_IMAGE, 0x1047, {0, 0}, {0, 0}},
        {ELEMENT_TYPE_SPRITE, 0x1048, {0, 0}, {125, 125}},
        {ELEMENT_TYPE_ICON, 0x1050, {156, 112}, {0, 0}},
        {ELEMENT_TYPE_ICON, 0x1052, {114, 175}, {0, 0}},
        {ELEMENT_TYPE_NEEDLE, 0x1055, {70, 125}, {0, 2}},
        {ELEMENT_TYPE_NEEDLE, 0x1056, {125, 72}, {0, 2}},
    };
    for (UINT32 d = 0; d < chain_length; ++d) {
        const ELEMENT_HEADER* e = at(d);
        // Stops at the first gap, since a chain shorter than expected would otherwise be
        // dereferenced as null.
        ASSERT_NE(e, nullptr) << "depth " << d;
        EXPECT_EQ(e->element_type, rows[d].kind) << "depth " << d;
        EXPECT_EQ(e->resource_id, rows[d].bitmap) << "depth " << d;
        EXPECT_EQ(e->position.x, rows[d].position.x) << "depth " << d;
        EXPECT_EQ(e->position.y, rows[d].position.y) << "depth " << d;
        EXPECT_EQ(e->ofs.x, rows[d].offset.x) << "depth " << d;
        EXPECT_EQ(e->ofs.y, rows[d].offset.y) << "depth " << d;
        EXPECT_EQ(e->gauge_header, &gauge()) << "depth " << d;
        EXPECT_EQ(e->image_flags, IMAGE_FLAGS_AS_LOADED) << "depth " << d;
        // Elements at depths 0 to 4 must lead to exactly one further element; the last, at depth
        // 5, has no next list at all rather than an empty one.
        if (d + 1 < chain_length) {
            ASSERT_NE(e->next_element, nullptr);
            EXPECT_EQ(e->next_element[1], nullptr) << "one element per next list";
        } else {
            EXPECT_EQ(e->next_element, nullptr);
        }
    }
}

TEST(Vor1Records, FaceHasNoFailuresTheRestShareKeys20And14) {
    EXPECT_EQ(at(0)->failure_systems, nullptr);
    // Depth 1 supplies the list that depths 2 to 5 are compared with by address, so an edit to
    // these records affects five elements at once.
    const FAILURE_RECORD* f = at(1)->failure_systems;
    ASSERT_NE(f, nullptr);
    for (UINT32 d = 2; d < chain_length; ++d) EXPECT_EQ(at(d)->failure_systems, f) << d;
    EXPECT_EQ(f[0].key, 20u);
    EXPECT_EQ(f[0].action, 2u);
    EXPECT_EQ(f[0].reserved, 0u);
    EXPECT_EQ(f[1].key, 14u);
    EXPECT_EQ(f[1].action, 2u);
    EXPECT_EQ(f[2].key, 0u);
}

TEST(Vor1Records, CardTurnsByTheSelectedCourseOnly) {
    const ELEMENT_SPRITE& s = vor1_card;
    // The card has no callback: its rotation comes straight from the selected course with a scale
    // of 1.0. The X and Y variables are unset with zero scales, so the card turns without
    // shifting.
    EXPECT_EQ(s.source_var_0.id, VAR_VOR1_OBS);
    EXPECT_EQ(s.scale_0, 1.0);
    EXPECT_EQ(s.update_0, nullptr);
    EXPECT_EQ(s.source_var_x.id, VAR_NONE);
    EXPECT_EQ(s.scale_x, 0.0);
    EXPECT_EQ(s.update_x, nullptr);
    EXPECT_EQ(s.source_var_y.id, VAR_NONE);
    EXPECT_EQ(s.scale_y, 0.0);
    EXPECT_EQ(s.update_y, nullptr);
    EXPECT_EQ(s.texture_scale_x, 1.0f);
    EXPECT_EQ(s.texture_scale_y, 1.0f);
}

TEST(Vor1Records, FlagIcons) {
    EXPECT_EQ(vor1_gs_flag_icon.source_var.id, VAR_VOR1_GS_FLAG);
    EXPECT_EQ(vor1_gs_flag_icon.switch_type, 3u);
    // Two images here against three for the TO/FROM flag, whose callback returns 0, 1 or 2; the
    // count has to stay above the largest number returned.
    EXPECT_EQ(vor1_gs_flag_icon.switch_count, 2u);
    EXPECT_EQ(vor1_gs_flag_icon.update_cb, &vor1_gs_flag_cb);
    // No source variable, because the image is picked during pre-update and the callback just
    // returns it.
    EXPECT_EQ(vor1_tofrom_flag_icon.source_var.id, VAR_NONE);
    EXPECT_EQ(vor1_tofrom_flag_icon.switch_type, 3u);
    EXPECT_EQ(vor1_tofrom_flag_icon.switch_count, 3u);
    EXPECT_EQ(vor1_tofrom_flag_icon.update_cb, &vor1_tofrom_flag_cb);
}

TEST(Vor1Records, NeedlesAndTheirTablesInStoredOrder) {
    struct Entry {
        SINT32 x, y;
        double value;
    };
    const Entry glideslope[] = {
        {167, 82, -119}, {174, 103, -59.5}, {179, 125, 0}, {174, 146, 59.5}, {168, 166, 119}};
    // The zero point is stored first, ahead of -127 and 127. The comparison goes by index, so
    // sorting this table by value would fail the test.
    const Entry course[] = {{123, 170, 0}, {60, 162, -127}, {184, 162, 127}};
    // Puts both needles through the same checks. The record is held by reference, so the module's
    // own object is examined and not a copy.
    struct Needle {
        const ELEMENT_NEEDLE& needle;
        UINT32 token;
        NEEDLE_UPDATE_CALLBACK callback;
        const Entry* table;
        std::size_t size;
    } needles[] = {
        {vor1_glideslope_needle, VAR_VOR1_GSI, vor1_glideslope_needle_cb, glideslope,
         std::size(glideslope)},
        {vor1_course_needle, VAR_VOR1_CDI, vor1_course_needle_cb, course, std::size(course)},
    };
    for (const Needle& n : needles) {
        EXPECT_EQ(n.needle.source_var.id, n.token);
        EXPECT_EQ(n.needle.update_cb, n.callback);
        EXPECT_EQ(n.needle.needle_angle, 0.0);
        // Has to pass before the loop, which uses the expected size to index the record's table.
        ASSERT_EQ(n.needle.nonlinearity_table_size, n.size);
        for (std::size_t i = 0; i < n.size; ++i) {
            EXPECT_EQ(n.needle.nonlinearity[i].pt.x, n.table[i].x) << n.token << " " << i;
            EXPECT_EQ(n.needle.nonlinearity[i].pt.y, n.table[i].y) << n.token << " " << i;
            EXPECT_EQ(n.needle.nonlinearity[i].value, n.table[i].value) << n.token << " " << i;
            EXPECT_EQ(n.needle.nonlinearity[i].degrees, 0.0);
        }
    }
}

TEST(Vor1Records, MouseListInStoredOrder) {
    const MouseRow rows[] = {
        {MOUSE_RECT_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_PARENT, {0, 180, 60, 60}, CURSOR_NONE, 0xab73, nullptr},
        {MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0, nullptr}, // the tooltip, below
        {MOUSE_RECT_CHILD, {0, 0, 60, 30}, CURSOR_DOWNARROW, 0, vor1_obs_down},
        {MOUSE_RECT_CHILD, {0, 30, 60, 30}, CURSOR_UPARROW, 0, vor1_obs_up},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_PARENT, {0, 0, 250, 194}, CURSOR_NONE, 0xab72, nullptr},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_EOL, {0, 0, 0, 0}, 0, 0, nullptr},
    };
    // Checked at compile time, so adding a record to the module's list without a row here stops
    // the build instead of leaving that record untested.
    static_assert(std::size(rows) == VOR1_MOUSE_RECORDS);
    expect_mouse_list(vor1_mouse, rows);
}

TEST(Vor1Records, TooltipHasOneArgumentAndNoClosingEntry) {
    // Record 2 is the user record inside the knob's parent; the table in the previous test gives
    // it a null routine, and its text is checked here.
    const MOUSERECT& tip = vor1_mouse[2];
    // The format pads with zeros to three digits and drops decimals, so a course of 45 reads 045.
    EXPECT_STREQ(tip.routine.tooltip, "Omni Bearing Selector Knob (Nav1) (%1!03.0f! Degrees)");
    EXPECT_EQ(tip.event_id, 1u) << "the argument count";
    ASSERT_EQ(tip.data.arguments, vor1_obs_tooltip_args);
    // With no closing entry, the count of 1 held in event_id is what tells how long the array is.
    // The two must be changed together.
    static_assert(sizeof(vor1_obs_tooltip_args) == 1 * sizeof(MOUSE_ARG), "no closing entry");
    const MOUSE_ARG& arg = vor1_obs_tooltip_args[0];
    EXPECT_EQ(arg.source_var.id, VAR_VOR1_OBS);
    // With no pointer, a scale of 1.0 and no table, the argument adds no conversion of its own;
    // the callback below supplies the course unchanged.
    EXPECT_EQ(arg.source_var.var_ptr, nullptr);
    EXPECT_EQ(arg.scale, 1.0);
    EXPECT_EQ(arg.nonlinearity, nullptr);
    EXPECT_EQ(arg.nonlinearity_table_size, 0u);
    EXPECT_EQ(arg.callback, &vor1_obs_tooltip_cb);
}

} // namespace
