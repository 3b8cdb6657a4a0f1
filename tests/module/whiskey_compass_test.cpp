// Magnetic compass: strip X from the card's own heading variable, 0 outside 0 to 360,
// and its records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/nav/whiskey_compass.h"

namespace {

using orvane::test::FakeHost;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Infinity checks that headings without a finite difference from 360 still end up as 0.
constexpr double inf = std::numeric_limits<double>::infinity();

GAUGEHDR& gauge() { return *Linkage.gauge_header_ptr[GAUGE_WHISKEY_COMPASS]; }

struct HeadingCase {
    // Written into the element before the call. Unlike the other gauges' callbacks, this one reads
    // its input from the element it is given.
    double heading; // the element's X variable, degrees
    double x;       // strip X returned
};

class CompassCardX : public ::testing::TestWithParam<HeadingCase> {};

// The strip runs against the heading: 90 gives 360 - 90 = 270. A difference outside 0 to 360 gives
// 0, so 360.5, with a difference of -0.5, does not produce a negative position. Both ends count as
// inside: 0 gives 360 and 360 gives 0.
TEST_P(CompassCardX, IsThreeSixtyMinusTheHeadingOrZero) {
    FakeHost host;
    // Working on a copy leaves the module's record unchanged for the other tests and shows that
    // the callback uses its argument.
    ELEMENT_MOVING_IMAGE card = compass_card; // the element passed in, not the record
    card.source_var_x.var_value.n = GetParam().heading;
    const double x = compass_card_x_cb(&card);
    // NaN is expected to give 0 here, so the range test has to be one that NaN fails. Rewriting it
    // as two separate clamps would let NaN through.
    EXPECT_EQ(x, GetParam().x) << "heading " << GetParam().heading;
    // EXPECT_EQ accepts -0.0 as 0.0, so this separately requires that a zero result is positive.
    EXPECT_FALSE(std::signbit(x));
    EXPECT_TRUE(host.calls().empty()) << "the card asks the host for nothing";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Headings, CompassCardX,
                         ::testing::Values(HeadingCase{0.0, 360.0},   // N, the right end
                                           HeadingCase{-0.0, 360.0},
                                           HeadingCase{360.0, 0.0},   // N, the left end
                                           HeadingCase{90.0, 270.0},  // E
                                           HeadingCase{180.0, 180.0}, // S
                                           HeadingCase{359.5, 0.5},
                                           HeadingCase{0.25, 359.75},
                                           HeadingCase{360.5, 0.0},   // t = -0.5
                                           HeadingCase{-0.5, 0.0},    // t = 360.5
                                           HeadingCase{720.0, 0.0},
                                           HeadingCase{-90.0, 0.0},
                                           HeadingCase{inf, 0.0},
                                           HeadingCase{-inf, 0.0},
                                           HeadingCase{nan, 0.0}));   // not a number
// clang-format on

TEST(CompassCard, YIsOneWhateverTheElementHolds) {
    FakeHost host;
    ELEMENT_MOVING_IMAGE card = compass_card;
    // An arbitrary value that differs from the result, so returning the element's Y would be
    // noticed.
    card.source_var_y.var_value.n = 55.0;
    EXPECT_EQ(compass_card_y_cb(&card), 1.0);
    // A null element would crash a callback that read it, so this shows that the Y result does not
    // depend on the argument.
    EXPECT_EQ(compass_card_y_cb(nullptr), 1.0);
    EXPECT_TRUE(host.calls().empty());
}

TEST(CompassRecords, HeaderChainAndMouseList) {
    EXPECT_STREQ(gauge().gauge_name, "Whiskey Compass");
    EXPECT_EQ(gauge().size_x_mm, 250u);
    EXPECT_EQ(gauge().size_y_mm, 0u);
    const ELEMENT_HEADER* face = gauge().elements_list[0];
    EXPECT_EQ(face, &compass_face.header);
    EXPECT_EQ(face->element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(face->resource_id, 0x1057u);
    EXPECT_EQ(face->failure_systems, nullptr);
    // The list pointer is checked before use. The card must be the one element after the face,
    // followed by a null.
    ASSERT_NE(face->next_element, nullptr);
    EXPECT_EQ(face->next_element[0], &compass_card.header);
    EXPECT_EQ(face->next_element[1], nullptr);
    // One parent of zero size holding a help record, then the closing records; the order matters
    // because each is checked by index.
    const MOUSERECT* m = gauge().mouse_rect;
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].relative_box.w, 0);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_USER);
    EXPECT_EQ(m[1].help_id, 0x31b8u);
    EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
    EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);
}

TEST(CompassRecords, CardIsAMovingImageOverTheWholeTurn) {
    const ELEMENT_MOVING_IMAGE& c = compass_card;
    EXPECT_EQ(c.header.element_type, ELEMENT_TYPE_MOVING_IMAGE);
    EXPECT_EQ(c.header.resource_id, 0x1058u);
    EXPECT_EQ(c.header.position.x, 43);
    EXPECT_EQ(c.header.position.y, 104);
    EXPECT_EQ(c.header.ofs.x, 0);
    EXPECT_EQ(c.header.ofs.y, 0);
    EXPECT_EQ(c.header.next_element, nullptr);
    EXPECT_EQ(c.header.gauge_header, &gauge());
    EXPECT_EQ(c.source_var_x.id, VAR_MAGNETIC_HEADING);
    // The range 0 to 360 matches what the X callback can return, so a change to the callback's
    // range has to be made here too.
    EXPECT_EQ(c.min_x, 0.0);
    EXPECT_EQ(c.max_x, 360.0);
    EXPECT_EQ(c.update_x, &compass_card_x_cb);
    // Y has no source variable; the constant from its callback takes the place of one.
    EXPECT_EQ(c.source_var_y.id, VAR_NONE);
    EXPECT_EQ(c.min_y, 0.0);
    EXPECT_EQ(c.max_y, 0.0);
    EXPECT_EQ(c.update_y, &compass_card_y_cb);
}

TEST(CompassRecords, CardFreezesOnKey12AloneNotOnThePanelFailure) {
    const FAILURE_RECORD* f = compass_card.header.failure_systems;
    ASSERT_NE(f, nullptr);
    // Key 12 with action 1 is the whole list, and the next key is already 0. The ball, aircraft
    // and needle lists in the other gauges start with key 20 and use action 2, so sharing one of
    // those here would change how the card fails.
    EXPECT_EQ(f[0].key, 12u);
    EXPECT_EQ(f[0].action, 1u);
    EXPECT_EQ(f[0].reserved, 0u);
    EXPECT_EQ(f[1].key, 0u);
}

} // namespace
