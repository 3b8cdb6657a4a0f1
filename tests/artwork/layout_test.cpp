// Clear face round numerals and legends: the layout the painting helpers record, the
// distances measured on it, and every bitmap of the table held to 2 px of clear face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>

#include "artwork/bitmap_table.h"
#include "artwork/canvas.h"
#include "artwork/dial_paint.h"
#include "artwork/layout_check.h"
#include "artwork/layout_record.h"
#include "artwork/palette.h"
#include "artwork/render.h"
#include "gauges/flight/airspeed.h"

using namespace orvane::artwork;

namespace {

constexpr double clear_face_px = 2.0;
constexpr double path_grid_px = 1.0 / 128; // Cairo keeps paths in 1/256 px; two points round

std::string bitmap_name(const BitmapEntry& b) {
    char text[96];
    std::snprintf(text, sizeof text, "0x%04X %s", static_cast<unsigned>(b.id), b.name);
    return text;
}

// A 120 x 80 dial-black fixture, drawn by `draw` while a recorder looks on.
struct Fixture {
    Surface surface = make_surface(120, 80);
    Context cr = make_context(surface);
    Layout layout;

    template <class Draw> explicit Fixture(Draw draw) {
        paint_disc(cr.get(), {60, 40}, 200, paint::dial_black);
        LayoutRecorder recorder;
        draw(cr.get());
        layout = recorder.layout();
    }

    Picture picture() {
        cairo_surface_flush(surface.get());
        return flatten_argb(cairo_image_surface_get_data(surface.get()),
                            cairo_image_surface_get_stride(surface.get()), 120, 80, std::nullopt);
    }
};

const TextStyle numeral{Weight::bold, 19, paint::white};

// A vertical white bar 2 px wide whose left edge stands at x, reported to the recorder or not.
void bar_at(cairo_t* cr, double x, bool noted = true) {
    cairo_rectangle(cr, x, 10, 2, 60);
    if (noted) note_fill(cr, LayoutKind::fill, "bar");
    set_colour(cr, paint::white);
    cairo_fill(cr);
}

double right_of_ink(const LayoutText& t) {
    return std::max({t.ink_box[0].x, t.ink_box[1].x, t.ink_box[2].x, t.ink_box[3].x});
}

// The right edge of the ink of "140" painted at (40, 40), as the recorder measures it.
double ink_right_of_140() {
    Fixture probe([](cairo_t* cr) { paint_text(cr, {40, 40}, "140", numeral); });
    return right_of_ink(probe.layout.texts.at(0));
}

double ink_height(const char* text, TextStyle style) {
    Fixture probe([&](cairo_t* cr) { paint_text(cr, {40, 40}, text, style); });
    const LayoutText& t = probe.layout.texts.at(0);
    return t.ink_box[3].y - t.ink_box[0].y;
}

} // namespace

TEST(LayoutRecorder, RecordsOnlyWhileActiveAndTheInnerOfTwo) {
    const Surface s = make_surface(40, 40);
    const Context cr = make_context(s);
    paint_text(cr.get(), {20, 20}, "8", numeral); // no recorder: nothing to record into
    LayoutRecorder outer;
    {
        LayoutRecorder inner;
        paint_tick(cr.get(), {{20, 20}, {}}, 0, {5, 15, 2, paint::white});
        EXPECT_EQ(inner.layout().strokes.size(), 1u);
    }
    paint_text(cr.get(), {20, 20}, "8", numeral);
    EXPECT_TRUE(outer.layout().strokes.empty());
    ASSERT_EQ(outer.layout().texts.size(), 1u);
    EXPECT_EQ(outer.layout().texts[0].text, "8");
}

TEST(LayoutRecorder, TextsAndMarksAreRecordedTurnedWithTheContext) {
    const Surface s = make_surface(100, 100);
    const Context cr = make_context(s);
    LayoutRecorder rec;
    cairo_translate(cr.get(), 50, 50);
    cairo_rotate(cr.get(), std::numbers::pi / 2); // a quarter turn clockwise on screen
    paint_text(cr.get(), {0, -30}, "140", numeral);
    paint_tick(cr.get(), {{0, 0}, {}}, 0, {10, 20, 2, paint::white}); // an empty table: up
    ASSERT_EQ(rec.layout().texts.size(), 1u);
    const LayoutText& t = rec.layout().texts[0];
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (Point p : t.ink_box)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
        y1 = std::max(y1, p.y);
    // Upright the numeral is wider than tall; turned it stands tall, right of the centre.
    EXPECT_GT(y1 - y0, x1 - x0);
    EXPECT_NEAR((x0 + x1) / 2, 80, 1e-9);
    EXPECT_NEAR((y0 + y1) / 2, 50, 1e-9);
    for (const Polygon& p : t.outline)
        for (Point q : p) EXPECT_TRUE(q.x > x0 - path_grid_px && q.x < x1 + path_grid_px) << q.x;
    // The mark pointed up from the pivot; turned, it lies right of it, 2 px tall.
    ASSERT_EQ(rec.layout().strokes.size(), 1u);
    for (Point p : rec.layout().strokes[0].outline[0]) {
        EXPECT_TRUE(p.x > 59.99 && p.x < 70.01 && p.y > 48.99 && p.y < 51.01) << p.x << "," << p.y;
    }
}

TEST(LayoutRecorder, LeavesEveryBitmapTheSameBytes) {
    for (const BitmapEntry& entry : bitmap_table()) {
        const std::vector<std::uint8_t> plain = render_bmp(entry);
        LayoutRecorder rec;
        EXPECT_EQ(render_bmp(entry), plain) << bitmap_name(entry);
    }
}

TEST(Clearance, SegmentDistances) {
    struct Case {
        const char* name; // the pair
        Point a, b, c, d; // segments a-b and c-d
        double px;        // expected distance
    };
    const Case cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 0},
        {"touching at an end", {0, 0}, {5, 0}, {5, 0}, {5, 5}, 0},
        {"parallel, 3 apart", {0, 0}, {10, 0}, {0, 3}, {10, 3}, 3},
        {"collinear, 2 apart", {0, 0}, {4, 0}, {6, 0}, {9, 0}, 2},
        {"end facing a middle", {5, 1}, {5, 8}, {0, 0}, {10, 0}, 1},
        {"ends apart diagonally", {0, 0}, {1, 1}, {4, 5}, {9, 9}, 5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(segment_segment_px(c.a, c.b, c.c, c.d), c.px, 1e-12) << c.name;
        EXPECT_NEAR(segment_segment_px(c.c, c.d, c.a, c.b), c.px, 1e-12) << c.name;
    }
}

TEST(Clearance, FromInkBoxToTheStrokesEdge) {
    struct Case {
        const char* name; // where the bar stands
        double gap;       // bar's left edge minus the text's right ink edge, px
        double px;        // expected clearance
    };
    const Case cases[] = {
        {"well clear", 5.0, 5.0}, {"just clear", 2.0, 2.0},        {"too close", 1.5, 1.5},
        {"touching", 0.0, 0.0},   {"through the text", -6.0, 0.0},
    };
    const double right = ink_right_of_140();
    for (const Case& c : cases) {
        Fixture g([&](cairo_t* cr) {
            paint_text(cr, {40, 40}, "140", numeral);
            bar_at(cr, right + c.gap);
        });
        ASSERT_EQ(g.layout.strokes.size(), 1u);
        EXPECT_NEAR(clearance_px(g.layout.texts[0], g.layout.strokes[0]), c.px, path_grid_px)
            << c.name;
        EXPECT_EQ(crowded_texts(g.layout, clear_face_px).empty(), c.px >= clear_face_px) << c.name;
    }
}

TEST(Clearance, RegionsAroundAndInsideTheText) {
    Fixture f([](cairo_t* cr) {
        paint_disc(cr, {60, 40}, 35, paint::dial_black); // the dial the text stands on
        paint_text(cr, {60, 40}, "88", numeral);
        paint_disc(cr, {60, 40}, 1, paint::red);        // a dot hidden in the text's box
        paint_ring(cr, {60, 40}, 18, 20, paint::green); // a ring the text's corners reach
    });
    const LayoutText& t = f.layout.texts.at(0);
    ASSERT_EQ(f.layout.strokes.size(), 3u);
    EXPECT_GT(clearance_px(t, f.layout.strokes[0]), 20.0); // wholly inside, far from the edge
    EXPECT_EQ(clearance_px(t, f.layout.strokes[1]), 0.0);
    const auto& box = t.ink_box;
    const double corner = std::hypot(box[0].x - 60, box[0].y - 40);
    // The circle is flattened to chords within 0.01 px, on the path grid.
    EXPECT_NEAR(clearance_px(t, f.layout.strokes[2]), std::max(0.0, 18 - corner), 0.03);
}

TEST(Clearance, BetweenTexts) {
    const TextStyle legend{Weight::bold, 12, paint::white};
    struct Case {
        double gap; // between the two ink boxes, one above the other, px
        double px;  // expected clearance
    };
    for (const Case c : {Case{6, 6}, Case{2, 2}, Case{1, 1}, Case{-3, 0}}) {
        const double below = (ink_height("AIRSPEED", legend) + ink_height("MPH", legend)) / 2;
        Fixture f([&](cairo_t* cr) {
            paint_text(cr, {60, 20}, "AIRSPEED", legend);
            paint_text(cr, {60, 20 + below + c.gap}, "MPH", legend);
        });
        ASSERT_EQ(f.layout.texts.size(), 2u);
        EXPECT_NEAR(clearance_px(f.layout.texts[0], f.layout.texts[1]), c.px, 1e-9) << c.gap;
        EXPECT_NEAR(clearance_px(f.layout.texts[1], f.layout.texts[0]), c.px, 1e-9) << c.gap;
        EXPECT_EQ(crowded_texts(f.layout, clear_face_px).empty(), c.px >= clear_face_px) << c.gap;
    }
}

// The pixels see a bar whether or not it was reported.
TEST(Clearance, PixelsRoundTheInkShowTheFace) {
    struct Case {
        double gap;   // bar's left edge minus the text's right ink edge, px
        bool crowded; // expected from the pixels
    };
    const double right = ink_right_of_140();
    for (const Case c : {Case{4.0, false}, Case{2.0, false}, Case{0.5, true}, Case{-3.0, true}}) {
        for (bool noted : {true, false}) {
            Fixture f([&](cairo_t* cr) {
                paint_text(cr, {40, 40}, "140", numeral);
                bar_at(cr, right + c.gap, noted);
            });
            const auto crowded = crowded_ink(f.layout, f.picture());
            EXPECT_EQ(!crowded.empty(), c.crowded) << c.gap << (noted ? "" : ", not reported");
        }
    }
}

TEST(NumeralsWithin, FarthestCornerOnTheLimitWhereverTheRayPoints) {
    struct Case {
        double angle_deg; // the ray
        double width;     // box
        double height;    // box
    };
    const Case cases[] = {
        {0, 34, 14}, {90, 34, 14}, {180, 22, 14}, {270, 34, 14}, {300, 34, 14}, {33, 22, 15},
    };
    for (const Case& c : cases) {
        const double r = radius_within(c.angle_deg, c.width, c.height, 94);
        const Point centre = polar({0, 0}, c.angle_deg, r);
        double far = 0;
        for (double sx : {-0.5, 0.5})
            for (double sy : {-0.5, 0.5})
                far = std::max(far, std::hypot(centre.x + sx * c.width, centre.y + sy * c.height));
        EXPECT_NEAR(far, 94, 1e-9) << c.angle_deg;
    }
    // Straight up, a box reaches out by half its height.
    EXPECT_NEAR(radius_within(0, 30, 10, 94), std::sqrt(94.0 * 94 - 15 * 15) - 5, 1e-9);
    EXPECT_THROW(radius_within(0, 200, 10, 94), std::invalid_argument);
    EXPECT_THROW(radius_within(0, 20, 10, 5), std::invalid_argument);
}

TEST(NumeralsWithin, PaintedOnTheirRaysInsideTheLimit) {
    const NONLINEARITY table[] = {{{60, 0}, 0, 0}, {{120, 40}, 50, 0}, {{60, 80}, 100, 0}};
    const DialScale scale{{60, 40}, table};
    Fixture f([&](cairo_t* cr) {
        paint_numerals_within(cr, scale, {0, 100, 25}, 38, {Weight::bold, 12, paint::white});
    });
    ASSERT_EQ(f.layout.texts.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const LayoutText& t = f.layout.texts[i];
        EXPECT_EQ(t.text, std::to_string(25 * i));
        double cx = 0, cy = 0, far = 0;
        for (Point p : t.ink_box) {
            cx += p.x / 4, cy += p.y / 4, far = std::max(far, std::hypot(p.x - 60, p.y - 40));
        }
        const Point on_ray = scale.at(25.0 * static_cast<double>(i), std::hypot(cx - 60, cy - 40));
        EXPECT_NEAR(cx, on_ray.x, 1e-9) << t.text;
        EXPECT_NEAR(cy, on_ray.y, 1e-9) << t.text;
        EXPECT_NEAR(far, 38, 1e-9) << t.text;
    }
}

// Every face of the table: each text clear of every stroke's edge and every other text by
// 2 px, measured on the layout the generator draws it from.
TEST(FaceClearance, EveryTextKeepsTwoPixelsOfClearFace) {
    for (const BitmapEntry& entry : bitmap_table()) {
        const Layout layout = lay_out(entry);
        for (const Crowding& c : crowded_texts(layout, clear_face_px)) {
            ADD_FAILURE() << bitmap_name(entry) << ": text \"" << layout.texts[c.text].text
                          << "\" is " << c.px << " px from " << c.other << " (needs "
                          << clear_face_px << ")";
        }
    }
}

// The same faces looked at in their finished pixels.
TEST(FaceClearance, EveryTextsNeighbouringPixelsShowPlainFace) {
    for (const BitmapEntry& entry : bitmap_table()) {
        const Layout layout = lay_out(entry);
        for (const CrowdedInk& c : crowded_ink(layout, render_picture(entry))) {
            ADD_FAILURE() << bitmap_name(entry) << ": text \"" << layout.texts[c.text].text
                          << "\" has " << c.count << " pixels beside its ink that are not face, "
                          << "first at " << c.x << "," << c.y << " colour " << int{c.colour.r}
                          << "," << int{c.colour.g} << "," << int{c.colour.b} << " (face "
                          << int{c.face.r} << "," << int{c.face.g} << "," << int{c.face.b} << ")";
        }
    }
}

TEST(AirspeedFace, LayoutHoldsEveryNumeralLegendMarkAndArc) {
    const Layout layout = lay_out(*find_bitmap(AIRSPEED_FACE_BITMAP));
    std::string texts;
    for (const LayoutText& t : layout.texts) texts += t.text + " ";
    EXPECT_EQ(texts, "40 60 80 100 120 140 160 AIRSPEED MPH ");
    int ticks = 0, arcs = 0;
    for (const LayoutStroke& s : layout.strokes) {
        ticks += s.kind == LayoutKind::tick;
        arcs += s.kind == LayoutKind::arc;
    }
    EXPECT_EQ(ticks, 25 + 13 + 1); // every 5 mph, every 10 mph, the red line
    EXPECT_EQ(arcs, 3);
    const Crowding least = least_clearance(layout);
    EXPECT_GE(least.px, clear_face_px)
        << "\"" << layout.texts[least.text].text << "\" from " << least.other;
}
