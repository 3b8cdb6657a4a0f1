// Clock: three hands from the host's hour, minute and second as they come, and its records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/gauge_table.h"
#include "gauges/cabin/clock.h"

namespace {

using orvane::test::FakeHost;

// Runs the three clock hand callbacks against a fake host, then compares the linked gauge records
// with literal values. The callback tests walk one table of hands: they store a value under a
// hand's token, call its callback, and look at the result, the static behind it and the host's
// call log. The record tests build no host, since they only read tables. The statics outlive a
// single test, so a check on one must follow the call that writes it.
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

// One hand: its callback, the token it reads and the static it keeps.
struct Hand {
    const char* name;
    ELEMENT_NEEDLE* needle;
    NEEDLE_UPDATE_CALLBACK callback;
    UINT32 token;
    // Points at the gauge's own static, so reading it after a callback shows what that call
    // stored.
    FLOAT64* kept;
};

const Hand hands[] = {
    {"hour", &clock_hour_hand, clock_hour_hand_cb, VAR_CLOCK_HOUR, &clock_hour},
    {"minute", &clock_minute_hand, clock_minute_hand_cb, VAR_CLOCK_MINUTE, &clock_minute},
    {"second", &clock_second_hand, clock_second_hand_cb, VAR_CLOCK_SECOND, &clock_second},
};

// All hands get the same values, so a wrap added to one hand alone fails here: 15 must come back
// as 15, not 3, and 61 as 61, not 1.
TEST(Clock, EachHandPassesItsValueOnUnchanged) {
    // No clamp, no reduction modulo 12 or 60, no unit change; NaN and -0 pass too.
    const double values[] = {0.0, -0.0, 3.0, 12.0, 15.0, 23.0, 59.5, 60.0, 61.0, -1.0, 1e9};
    for (const Hand& h : hands) {
        for (double v : values) {
            // The host lives for one value and is gone before the next is built, because its
            // constructor asserts that none is installed.
            FakeHost host;
            host.set(h.token, v);
            const double got = h.callback(h.needle);
            EXPECT_EQ(got, v) << h.name << " " << v;
            // 0.0 == -0.0 holds, so the comparison above can't tell the two apart; the sign bit
            // can.
            EXPECT_EQ(std::signbit(got), std::signbit(v)) << h.name << " " << v;
            EXPECT_EQ(*h.kept, got) << h.name << ": the static keeps the value returned";
        }
        FakeHost host;
        host.set(h.token, nan_value);
        // NaN compares unequal even to itself, so it is kept out of the list above and tested with
        // isnan.
        EXPECT_TRUE(std::isnan(h.callback(h.needle))) << h.name;
    }
}

TEST(Clock, EachHandReadsItsOwnPrivateVariableOnly) {
    for (const Hand& h : hands) {
        FakeHost host;
        // All three tokens are filled whichever hand is under test; the call log, not the returned
        // value, shows which one was read.
        host.set(VAR_CLOCK_HOUR, 1.0);
        host.set(VAR_CLOCK_MINUTE, 2.0);
        host.set(VAR_CLOCK_SECOND, 3.0);
        h.callback(h.needle);
        ASSERT_EQ(host.calls().size(), 1u) << h.name;
        EXPECT_EQ(host.calls()[0].service, "lookup_var");
        EXPECT_EQ(host.calls()[0].token, h.token) << h.name;
    }
}

TEST(ClockRecords, HeaderMouseAndChain) {
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_CLOCK];
    EXPECT_EQ(&gauge, &clock_gauge);
    EXPECT_STREQ(gauge.gauge_name, "Clock");
    EXPECT_EQ(gauge.size_x_mm, 150u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    const MOUSERECT* m = gauge.mouse_rect;
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].relative_box.w, 0);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_USER);
    EXPECT_EQ(m[1].help_id, 0x3018u);
    EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
    EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);

    const ELEMENT_HEADER* face = gauge.elements_list[0];
    EXPECT_EQ(face, &clock_face.header);
    EXPECT_EQ(face->element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(face->resource_id, 0x1060u);
    EXPECT_EQ(face->position.x, 0);
    EXPECT_EQ(face->position.y, 0);
    EXPECT_EQ(face->failure_systems, nullptr);
    // ORDER: drawing order, face, hour, minute, second; each next list one entry and null.
    const ELEMENT_HEADER* chain[] = {face, &clock_hour_hand.header, &clock_minute_hand.header,
                                     &clock_second_hand.header};
    for (std::size_t d = 0; d < std::size(chain); ++d) {
        EXPECT_EQ(chain[d]->gauge_header, &gauge) << d;
        // IMAGE_BRIGHT is masked out so that the check holds whether the element is lit or dark.
        EXPECT_EQ(chain[d]->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u) << d;
        if (d + 1 < std::size(chain)) {
            ASSERT_NE(chain[d]->next_element, nullptr) << d;
            EXPECT_EQ(chain[d]->next_element[0], chain[d + 1]) << d;
            EXPECT_EQ(chain[d]->next_element[1], nullptr) << d;
        } else {
            // The last element has a null list pointer, not a list that holds just null.
            EXPECT_EQ(chain[d]->next_element, nullptr);
        }
    }
}

TEST(ClockRecords, Hands) {
    struct Want {
        const ELEMENT_NEEDLE* needle;
        UINT32 bitmap;
        PIXPOINT offset;
        NEEDLE_UPDATE_CALLBACK callback;
    };
    const Want want[] = {
        {&clock_hour_hand, 0x1061, {4, 4}, clock_hour_hand_cb},
        {&clock_minute_hand, 0x1062, {4, 4}, clock_minute_hand_cb},
        {&clock_second_hand, 0x1063, {16, 3}, clock_second_hand_cb},
    };
    for (const Want& w : want) {
        const ELEMENT_NEEDLE& n = *w.needle;
        // The trace prints the bitmap in decimal, so 0x1061 shows up as 4193.
        SCOPED_TRACE(std::to_string(w.bitmap));
        EXPECT_EQ(n.header.element_type, ELEMENT_TYPE_NEEDLE);
        EXPECT_EQ(n.header.resource_id, w.bitmap);
        EXPECT_EQ(n.header.position.x, 75);
        EXPECT_EQ(n.header.position.y, 75);
        EXPECT_EQ(n.header.ofs.x, w.offset.x);
        EXPECT_EQ(n.header.ofs.y, w.offset.y);
        EXPECT_EQ(n.source_var.id, 0u) << "the hands have no variable of their own";
        EXPECT_EQ(n.update_cb, w.callback);
        EXPECT_EQ(n.nonlinearity_table_size, 5u);
        const FAILURE_RECORD* f = n.header.failure_systems;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f[0].key, 20u);
        EXPECT_EQ(f[0].action, 2u);
        EXPECT_EQ(f[0].reserved, 0u);
        EXPECT_EQ(f[1].key, 0u);
    }
    // Compares addresses, not contents: a second list with equal records would fail.
    EXPECT_EQ(clock_hour_hand.header.failure_systems, clock_minute_hand.header.failure_systems)
        << "every element with a failure list names the same list";
    EXPECT_EQ(clock_hour_hand.header.failure_systems, clock_second_hand.header.failure_systems);
}

TEST(ClockRecords, TablesMakeOneFullTurnFromTheTop) {
    struct Entry {
        SINT32 x, y;
        double value;
    };
    // The points lie around the pivot at (75, 75), and the last repeats the first so that the turn
    // closes. Hour 3 and minute 15 share (127, 74), since 3/12 and 15/60 are both a quarter turn.
    const Entry hours[] = {{75, 22, 0}, {127, 74, 3}, {75, 127, 6}, {22, 74, 9}, {75, 22, 12}};
    const Entry minutes[] = {{75, 22, 0}, {127, 74, 15}, {75, 127, 30}, {22, 74, 45}, {75, 22, 60}};
    struct Case {
        const ELEMENT_NEEDLE* needle;
        const Entry* entries;
    };
    for (const Case& c : {Case{&clock_hour_hand, hours}, Case{&clock_minute_hand, minutes},
                          Case{&clock_second_hand, minutes}}) {
        for (std::size_t i = 0; i < 5; ++i) {
            const NONLINEARITY& n = c.needle->nonlinearity[i];
            EXPECT_EQ(n.pt.x, c.entries[i].x) << c.needle->header.resource_id << " " << i;
            EXPECT_EQ(n.pt.y, c.entries[i].y) << c.needle->header.resource_id << " " << i;
            EXPECT_EQ(n.value, c.entries[i].value) << c.needle->header.resource_id << " " << i;
            EXPECT_EQ(n.degrees, 0.0);
        }
    }
    EXPECT_NE(clock_minute_hand.nonlinearity, clock_second_hand.nonlinearity)
        << "two equal tables, one for each hand";
}

} // namespace
