// Orvane placement: what each kind asks of its bitmaps' sizes, and the slider and sprite
// maps against their inverses.
#include <gtest/gtest.h>

#include <vector>

#include "dial/placement.h"

namespace {

using namespace orvane::dial;

// Sizes by id, recording every id asked for.
struct SizeTable {
    std::vector<UINT32> asked; // ids, in the order asked
    ImageSizes sizes() {
        // The function keeps a pointer to this table, so the SizeTable must outlive the ImageSizes
        // it returns.
        return [this](UINT32 id) {
            asked.push_back(id);
            // Only the needle (0x2000) and the strip (0x2001) have sizes of their own; the window,
            // 0x2002, gets the 10 x 10 given for other ids.
            return id == 0x2000   ? ImageSize{40, 5}
                   : id == 0x2001 ? ImageSize{10, 50}
                                  : ImageSize{10, 10};
        };
    }
};

TEST(Placement, OnlyNeedlesAndMovingImagesAskForBitmapSizes) {
    // With the pivot at (60, 50), the first entry's point lies 30 px straight up, so value 0
    // points the needle up. The record also carries the entry count, which must be kept at 2 with
    // this table.
    static NONLINEARITY table[] = {{{60, 20}, 0.0, 0}, {{100, 50}, 10.0, 0}};
    const auto header = [](ELEMENT_HEADER& h, UINT32 kind, UINT32 id) {
        h.element_type = kind;
        h.resource_id = id;
    };
    ELEMENT_NEEDLE needle{};
    header(needle.header, ELEMENT_TYPE_NEEDLE, 0x2000);
    needle.header.position = {60, 50};
    needle.header.ofs = {10, 2};
    needle.nonlinearity = table;
    needle.nonlinearity_table_size = 2;
    ELEMENT_MOVING_IMAGE moving{};
    // Only the strip's id is stored in the record; the window is expected under the next id,
    // 0x2002.
    header(moving.header, ELEMENT_TYPE_MOVING_IMAGE, 0x2001);
    // The lower limit stays 0 from the empty initializer, so the value 50 used below is half the
    // range.
    moving.max_y = 100.0;
    ELEMENT_SLIDER slider{};
    header(slider.header, ELEMENT_TYPE_SLIDER, 0x2003);
    ELEMENT_SPRITE sprite{};
    header(sprite.header, ELEMENT_TYPE_SPRITE, 0x2004);
    struct Case {
        const char* name;              // element kind
        const ELEMENT_HEADER* element; // the record
        std::vector<UINT32> asked;     // ids whose sizes it needs
    };
    const Case cases[] = {
        {"needle: its own bitmap, for its length", &needle.header, {0x2000}},
        {"moving image: strip and window", &moving.header, {0x2001, 0x2002}},
        {"slider", &slider.header, {}},
        {"sprite", &sprite.header, {}},
    };
    for (const Case& c : cases) {
        // A new table for each case, since `asked` keeps growing and would otherwise carry over
        // the ids of earlier cases.
        SizeTable t;
        // The third value is the Y value, the one that moves the strip.
        place_element(*c.element, 0, {0.0, 0.0, 50.0, 0.0}, t.sizes());
        EXPECT_EQ(t.asked, c.asked) << c.name;
    }
    SizeTable t;
    const Placement strip = place_element(moving.header, 0, {0.0, 0.0, 50.0, 0.0}, t.sizes());
    EXPECT_DOUBLE_EQ(strip.shift.y, -20.0) << "half the range: half of 50 - 10 above the window";
    const Placement n = place_element(needle.header, 0, {0.0, 0.0, 0.0, 0.0}, t.sizes());
    EXPECT_DOUBLE_EQ(n.tip.x, 60.0) << "30 px up from the pivot: 40 wide, pivot 10 in";
    EXPECT_DOUBLE_EQ(n.tip.y, 20.0);
}

TEST(Placement, SliderValuesAreTheInverseOfItsShift) {
    struct Case {
        double scale_x, scale_y; // the record's scales
        Point values;            // X and Y values
        Point shift;             // the shift they give
        // Differs from `values` only where a scale is 0: such an axis loses its value in the
        // shift, and 0 is read back instead of a division by zero.
        Point back;              // the values read back from that shift
    };
    const Case cases[] = {
        {2.0, -2.0, {10.0, 3.0}, {20.0, -6.0}, {10.0, 3.0}},
        {0.5, 1.0, {-4.0, 0.25}, {-2.0, 0.25}, {-4.0, 0.25}},
        {0.0, 3.0, {7.0, 1.0}, {0.0, 3.0}, {0.0, 1.0}}, // a scale of 0 holds its axis still
    };
    for (const Case& c : cases) {
        ELEMENT_SLIDER slider{};
        slider.scale_x = c.scale_x;
        slider.scale_y = c.scale_y;
        const Point s = slider_shift(slider, c.values.x, c.values.y);
        EXPECT_DOUBLE_EQ(s.x, c.shift.x) << c.scale_x;
        EXPECT_DOUBLE_EQ(s.y, c.shift.y) << c.scale_y;
        // Feeds the computed shift back in, so both directions are checked together: 3.0 at scale
        // -2.0 gives -6.0, which must read back as 3.0.
        const Point v = slider_values(slider, s);
        EXPECT_DOUBLE_EQ(v.x, c.back.x) << c.scale_x;
        EXPECT_DOUBLE_EQ(v.y, c.back.y) << c.scale_y;
    }
}

TEST(Placement, SpriteTextureAndFacePointsMapBothWays) {
    // Position plus offset is (60, 50). The shift (4, -6) is turned 30 degrees counter-clockwise
    // on a face whose y runs down, which puts the texture's centre near (60.464, 42.804).
    Placement sprite;
    sprite.kind = ELEMENT_TYPE_SPRITE;
    sprite.position = {30, 20};
    sprite.offset = {30, 30};
    sprite.rotation_deg = 30.0;
    sprite.shift = {4.0, -6.0};
    sprite.texture_scale_x = 0.5;
    sprite.texture_scale_y = 2.0;
    const SpriteMap m = sprite_map(sprite, 40, 20);
    // (20, 10) is the middle of the 40 x 20 texture; neither texture scale enters its expected
    // place.
    const Point centre = sprite_to_face(m, {20.0, 10.0});
    // The texture's centre lands on position + ofs + R(30 ccw) * shift.
    EXPECT_NEAR(centre.x, 60.0 + 4.0 * 0.8660254037844387 - 6.0 * 0.5, 1e-9);
    EXPECT_NEAR(centre.y, 50.0 - 4.0 * 0.5 - 6.0 * 0.8660254037844387, 1e-9);
    // The two maps must undo each other outside the texture too: (-5, 13.5) lies left of it and
    // must not be held to its edge.
    for (const Point t : {Point{0, 0}, Point{40, 20}, Point{-5, 13.5}}) {
        const Point back = sprite_to_texture(m, sprite_to_face(m, t));
        EXPECT_NEAR(back.x, t.x, 1e-9);
        EXPECT_NEAR(back.y, t.y, 1e-9);
    }
}

} // namespace
