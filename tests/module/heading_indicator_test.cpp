// Heading indicator: the card turned by its own variable, the knob, and its records.
#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/flight/heading_indicator.h"
#include "mouse_rows.h"

namespace {

using orvane::test::FakeHost;

// The chain is walked as the records link it: elements_list[0] is the face, whose next_element
// array holds the card and then a null, and the card's own next_element is null, so the gauge has
// exactly two elements.
TEST(HeadingRecords, HeaderAndChain) {
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_HEADING_INDICATOR];
    EXPECT_STREQ(gauge.gauge_name, "Heading Indicator");
    EXPECT_EQ(gauge.gauge_header_version, 800u);
    EXPECT_EQ(gauge.size_x_mm, 250u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    EXPECT_EQ(gauge.mouse_rect, heading_mouse);
    const ELEMENT_HEADER* face = gauge.elements_list[0];
    ASSERT_EQ(face, &heading_face.header);
    EXPECT_EQ(face->element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(face->resource_id, 0x1016u);
    EXPECT_EQ(face->failure_systems, nullptr);
    // next_element is an array that the next checks index, so a null here must end the test
    // instead of being read through.
    ASSERT_NE(face->next_element, nullptr);
    EXPECT_EQ(face->next_element[0], &heading_card.header);
    EXPECT_EQ(face->next_element[1], nullptr);
    EXPECT_EQ(heading_card.header.next_element, nullptr);
    for (const ELEMENT_HEADER* e :
         {face, static_cast<const ELEMENT_HEADER*>(&heading_card.header)}) {
        EXPECT_EQ(e->gauge_header, &gauge);
        // The gauge callback's pre-update switches the bright bit in these shared records, so it
        // is masked out and the result does not depend on what ran earlier.
        EXPECT_EQ(e->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u);
        EXPECT_EQ(e->position.x, 0);
        EXPECT_EQ(e->position.y, 0);
    }
}

// Only the rotation axis is live: x and y have variable id 0, scale 0.0 and no callback, while
// rotation takes its variable at scale 1.0 with no routine in between.
TEST(HeadingRecords, CardTurnsByTheGyroHeadingOnly) {
    const ELEMENT_SPRITE& card = heading_card;
    EXPECT_EQ(card.header.element_type, ELEMENT_TYPE_SPRITE);
    EXPECT_EQ(card.header.resource_id, 0x1017u); // its mask is 0x1018
    // 125 is half of the header's width of 250.
    EXPECT_EQ(card.header.ofs.x, 125);
    EXPECT_EQ(card.header.ofs.y, 125);
    EXPECT_EQ(card.source_var_x.id, 0u);
    EXPECT_EQ(card.scale_x, 0.0);
    EXPECT_EQ(card.update_x, nullptr);
    EXPECT_EQ(card.source_var_y.id, 0u);
    EXPECT_EQ(card.scale_y, 0.0);
    EXPECT_EQ(card.update_y, nullptr);
    EXPECT_EQ(card.source_var_0.id, VAR_GYRO_HEADING);
    EXPECT_EQ(card.scale_0, 1.0);
    EXPECT_EQ(card.update_0, nullptr);
    EXPECT_EQ(card.texture_scale_x, 1.0f);
    EXPECT_EQ(card.texture_scale_y, 1.0f);
    // The entries are compared by index, so their order matters, and key 0 closes the list.
    const FAILURE_RECORD* f = card.header.failure_systems;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0].key, 20u);
    EXPECT_EQ(f[0].action, 2u);
    EXPECT_EQ(f[1].key, 11u);
    EXPECT_EQ(f[1].action, 2u);
    EXPECT_EQ(f[2].key, 0u);
}

// Rectangles are x, y, width, height, and children count from their parent's corner. The knob area
// spans y 216 to 302 (216 + 86), starting just under the 215 high face area. Its halves start at 0
// and 32, each 31 wide, so column 31 belongs to neither.
TEST(HeadingRecords, MouseListReachesBelowTheFace) {
    const MouseRow rows[] = {
        {MOUSE_RECT_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_PARENT, {89, 216, 72, 86}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0x3208, nullptr},
        {MOUSE_RECT_CHILD, {0, 0, 31, 86}, CURSOR_DOWNARROW, 0, heading_knob_down},
        {MOUSE_RECT_CHILD, {32, 0, 31, 86}, CURSOR_UPARROW, 0, heading_knob_up},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_PARENT, {0, 0, 250, 215}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0x3208, nullptr},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_EOL, {0, 0, 0, 0}, 0, 0, nullptr},
    };
    expect_mouse_list(heading_mouse, rows);
}

} // namespace
