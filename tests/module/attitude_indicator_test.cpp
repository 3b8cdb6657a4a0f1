// Attitude indicator: pitch and bank held to the card's and the ring's travel, the bar's
// step counter and its knob, and the records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/flight/attitude_indicator.h"
#include "mouse_rows.h"

namespace {

using orvane::test::FakeHost;

// The attitude indicator's callbacks limit pitch to 40 degrees and bank to 90 either way, and a
// knob raises or lowers the aircraft bar through a step counter. Pitch and bank tests write
// straight into an element's variable and call its callback, so no host value takes part. The
// module's records and counter are shared by all tests here: the clamp tests set their input
// first, and the knob fixture resets the counter around each test. The record tests check the
// chain, scales and mouse list that turn those results into movement.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Used for both pitch and bank; the limits are not stored here but show in the rows of each suite.
struct ClampCase {
    double in;  // the element's own variable
    double out; // the callback's result
};

// Plain == would reject two NaNs and accept -0.0 for 0.0. This treats two NaNs as equal and also
// compares the sign bit, so a clamp that turned -0.0 into 0.0 would be noticed.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

class AttitudePitch : public ::testing::TestWithParam<ClampCase> {};

TEST_P(AttitudePitch, HeldToTheCardsTravel) {
    FakeHost host;
    // Stands in for the refresh the host would do before an update; the callback finds the value
    // in the record it is given.
    attitude_card.source_var_y.var_value.n = GetParam().in;
    const double out = attitude_card_y_cb(&attitude_card);
    EXPECT_TRUE(same(out, GetParam().out)) << GetParam().in << " gave " << out;
    // The FakeHost is new in each test, so an empty log means that the callback made no call.
    EXPECT_TRUE(host.calls().empty()) << "reads its own element's variable only";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Card, AttitudePitch,
                         ::testing::Values(ClampCase{55.0, 40.0},
                                           ClampCase{-55.0, -40.0},
                                           ClampCase{40.0, 40.0},   // bounds pass unchanged
                                           ClampCase{-40.0, -40.0},
                                           ClampCase{12.5, 12.5},
                                           ClampCase{-0.0, -0.0},
                                           ClampCase{nan, nan}));   // passes both tests
// clang-format on

class AttitudeBank : public ::testing::TestWithParam<ClampCase> {};

TEST_P(AttitudeBank, HeldToTheRingsTravel) {
    FakeHost host;
    // source_var_0 is the variable behind the rotation, apart from those for x and y.
    attitude_ring.source_var_0.var_value.n = GetParam().in;
    const double out = attitude_ring_rotation_cb(&attitude_ring);
    EXPECT_TRUE(same(out, GetParam().out)) << GetParam().in << " gave " << out;
    EXPECT_TRUE(host.calls().empty()) << "reads its own element's variable only";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ring, AttitudeBank,
                         ::testing::Values(ClampCase{120.0, 90.0},
                                           ClampCase{-135.0, -90.0},
                                           ClampCase{-90.0, -90.0},  // bounds pass unchanged
                                           ClampCase{90.0, 90.0},
                                           ClampCase{-30.0, -30.0},
                                           ClampCase{nan, nan}));
// clang-format on

TEST(Attitude, CallbacksReadTheElementTheyAreGiven) {
    // Another copy of the card or ring record: its own variable counts, not the module's.
    ELEMENT_SPRITE copy = attitude_card;
    copy.source_var_y.var_value.n = -12.0;
    copy.source_var_0.var_value.n = 100.0;
    // A decoy: a callback that read the module's card instead of its argument would return 30.0,
    // not -12.0.
    attitude_card.source_var_y.var_value.n = 30.0;
    EXPECT_EQ(attitude_card_y_cb(&copy), -12.0);
    // The ring's callback accepts a copy of the card because both are ELEMENT_SPRITE records. Its
    // bank of 100 is held to 90.
    EXPECT_EQ(attitude_ring_rotation_cb(&copy), 90.0);
}

// The bar's counter is the module's: each test starts it where it needs it.
class AttitudeKnob : public ::testing::Test {
  protected:
    // The counter is a module variable that outlives a test, so without this reset the starting
    // step would depend on the test order.
    void SetUp() override { attitude_bar_position = 0; }
    void TearDown() override { attitude_bar_position = 0; }
    // The callbacks are called without a mouse position, so they must not dereference the first
    // argument. The 0 they return is checked by the tests.
    static UINT32 up() { return attitude_knob_up(nullptr, MOUSE_LEFTSINGLE); }
    static UINT32 down() { return attitude_knob_down(nullptr, MOUSE_LEFTSINGLE); }
};

TEST_F(AttitudeKnob, RaisesOneStepAClickAndStopsAtFive) {
    FakeHost host;
    for (UINT32 click = 1; click <= 6; ++click) {
        EXPECT_EQ(up(), 0u);
        // Clicks 1 to 5 give steps 1 to 5; the sixth click leaves the counter at 5.
        EXPECT_EQ(attitude_bar_position, click < 5 ? click : 5u) << "click " << click;
        // The bar has no value of its own: its y callback returns the counter as a double, so a
        // click shows at the next update.
        EXPECT_EQ(attitude_bar_y_cb(&attitude_bar), static_cast<double>(attitude_bar_position));
    }
    EXPECT_TRUE(host.calls().empty()) << "the knob makes no host call";
}

TEST_F(AttitudeKnob, LowersOneStepAClickAndStopsAtZero) {
    FakeHost host;
    EXPECT_EQ(down(), 0u);
    // The counter is unsigned, so subtracting 1 from 0 would wrap to 4294967295. The callback has
    // to stop at 0 before it subtracts.
    EXPECT_EQ(attitude_bar_position, 0u) << "lowering at 0 changes nothing";
    attitude_bar_position = 5;
    for (UINT32 click = 1; click <= 5; ++click) {
        EXPECT_EQ(down(), 0u);
        EXPECT_EQ(attitude_bar_position, 5u - click);
    }
    EXPECT_EQ(down(), 0u);
    EXPECT_EQ(attitude_bar_position, 0u);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(AttitudeKnob, BarNeverMovesSideways) {
    for (UINT32 step = 0; step <= 5; ++step) {
        attitude_bar_position = step;
        EXPECT_EQ(attitude_bar_x_cb(&attitude_bar), 1.0);
        EXPECT_EQ(attitude_bar_y_cb(&attitude_bar), static_cast<double>(step));
    }
    // The x callback's constant 1.0 is multiplied by a zero scale and so moves nothing.
    // Vertically, step 5 gives 5 * -4 = -20, which is 20 pixels up.
    EXPECT_EQ(attitude_bar.scale_x, 0.0);
    EXPECT_EQ(attitude_bar.scale_y, -4.0) << "4 pixels higher a step";
}

TEST(AttitudeRecords, HeaderAndChain) {
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_ATTITUDE_INDICATOR];
    // The table slot and the module's own name refer to the same header object, not to two equal
    // copies.
    EXPECT_EQ(&gauge, &attitude_gauge);
    EXPECT_STREQ(gauge.gauge_name, "Attitude Indicator");
    EXPECT_EQ(gauge.gauge_header_version, 800u);
    EXPECT_EQ(gauge.size_x_mm, 250u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    EXPECT_EQ(gauge.mouse_rect, attitude_mouse);
    struct Link {
        UINT32 kind, bitmap;
        SINT32 x, y, ofs_x, ofs_y;
    };
    const Link chain[] = {
        {ELEMENT_TYPE_STATIC_IMAGE, 0x1002, 0, 0, 0, 0},   // case
        {ELEMENT_TYPE_SPRITE, 0x1003, 0, 0, 125, 125},     // bank ring
        {ELEMENT_TYPE_SPRITE, 0x1005, 0, 0, 125, 125},     // horizon card
        {ELEMENT_TYPE_SLIDER, 0x1007, 54, 124, 0, 0},      // miniature aircraft bar
        {ELEMENT_TYPE_STATIC_IMAGE, 0x1008, 0, 0, 0, 0},   // pedestal
        {ELEMENT_TYPE_STATIC_IMAGE, 0x1009, 120, 26, 0, 0} // bank pointer
    };
    ELEMENT_HEADER* top = gauge.elements_list[0];
    // The list of the top element serves as the reference: the loop compares the others with it by
    // address, so one shared array is required.
    const FAILURE_RECORD* failures = top->failure_systems;
    ASSERT_NE(failures, nullptr);
    EXPECT_EQ(failures[0].key, 20u);
    EXPECT_EQ(failures[0].action, 2u);
    EXPECT_EQ(failures[1].key, 8u);
    EXPECT_EQ(failures[1].action, 2u);
    EXPECT_EQ(failures[2].key, 0u);
    for (UINT32 depth = 0; depth < std::size(chain); ++depth) {
        const ELEMENT_HEADER* e = chain_element(top, depth);
        ASSERT_NE(e, nullptr) << depth;
        EXPECT_EQ(e->element_type, chain[depth].kind) << depth;
        EXPECT_EQ(e->resource_id, chain[depth].bitmap) << depth;
        EXPECT_EQ(e->position.x, chain[depth].x) << depth;
        EXPECT_EQ(e->position.y, chain[depth].y) << depth;
        EXPECT_EQ(e->ofs.x, chain[depth].ofs_x) << depth;
        EXPECT_EQ(e->ofs.y, chain[depth].ofs_y) << depth;
        EXPECT_EQ(e->gauge_header, &gauge) << depth;
        EXPECT_EQ(e->failure_systems, failures) << "one list on all six, depth " << depth;
        EXPECT_EQ(e->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u) << depth;
        if (e->next_element != nullptr) {
            // The first entry is the next element and the second is the terminator; the last
            // element has no list and skips this check.
            EXPECT_EQ(e->next_element[1], nullptr) << depth;
        }
    }
    // Depths 0 to 5 are the six elements, so depth 6 has to be past the end.
    EXPECT_EQ(chain_element(top, 6), nullptr) << "six elements, all lit";
}

TEST(AttitudeRecords, RingAndCard) {
    const ELEMENT_SPRITE& ring = attitude_ring;
    EXPECT_EQ(ring.source_var_x.id, 0u);
    EXPECT_EQ(ring.scale_x, 0.0);
    EXPECT_EQ(ring.update_x, nullptr);
    EXPECT_EQ(ring.source_var_y.id, 0u);
    EXPECT_EQ(ring.scale_y, 0.0);
    EXPECT_EQ(ring.update_y, nullptr);
    EXPECT_EQ(ring.source_var_0.id, VAR_BANK);
    // A negative scale turns the picture against the bank, so a bank of 30 turns it by -30.
    EXPECT_EQ(ring.scale_0, -1.0);
    EXPECT_EQ(ring.update_0, &attitude_ring_rotation_cb);
    EXPECT_EQ(ring.texture_scale_x, 1.0f);
    EXPECT_EQ(ring.texture_scale_y, 1.0f);

    const ELEMENT_SPRITE& card = attitude_card;
    EXPECT_EQ(card.source_var_x.id, 0u);
    EXPECT_EQ(card.scale_x, 0.0);
    EXPECT_EQ(card.update_x, nullptr);
    EXPECT_EQ(card.source_var_y.id, VAR_PITCH);
    // Pitch is held to 40 before this scale applies, so the card travels at most 40 * 2.5 = 100
    // either way.
    EXPECT_EQ(card.scale_y, 2.5);
    EXPECT_EQ(card.update_y, &attitude_card_y_cb);
    EXPECT_EQ(card.source_var_0.id, VAR_BANK);
    EXPECT_EQ(card.scale_0, -1.0);
    // Without a callback the bank is not limited: at 120 the card turns by -120, while the ring,
    // held to 90, turns by -90.
    EXPECT_EQ(card.update_0, nullptr) << "the card turns with bank as it comes";
    EXPECT_EQ(card.texture_scale_x, 1.0f);
    EXPECT_EQ(card.texture_scale_y, 1.0f);

    EXPECT_EQ(attitude_bar.source_var_x.id, 0u);
    EXPECT_EQ(attitude_bar.update_x, &attitude_bar_x_cb);
    // The bar is driven by the knob's counter, so both of its variables are empty and its
    // callbacks supply the values.
    EXPECT_EQ(attitude_bar.source_var_y.id, 0u);
    EXPECT_EQ(attitude_bar.update_y, &attitude_bar_y_cb);
}

// Help and both halves of the knob sit in one parent. The left half lowers the bar and the right
// half raises it, so exchanging the callbacks would reverse the knob.
TEST(AttitudeRecords, MouseListIsTheKnob) {
    const MouseRow rows[] = {
        {MOUSE_RECT_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0x3092, nullptr},
        {MOUSE_RECT_CHILD, {89, 163, 36, 87}, CURSOR_DOWNARROW, 0, attitude_knob_down},
        {MOUSE_RECT_CHILD, {126, 163, 36, 87}, CURSOR_UPARROW, 0, attitude_knob_up},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_EOL, {0, 0, 0, 0}, 0, 0, nullptr},
    };
    expect_mouse_list(attitude_mouse, rows);
    // Column 125 belongs to neither half.
    EXPECT_EQ(rows[2].box.x + rows[2].box.w, 125);
    // The left half starts at 89 and is 36 wide, so its last column is 124; the right half starts
    // two columns later.
    EXPECT_EQ(rows[3].box.x, 126);
}

} // namespace
