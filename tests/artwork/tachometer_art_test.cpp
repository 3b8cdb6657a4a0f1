// Tachometer bitmaps: marks, arcs and numerals where the needle points through its own
// table, texts clear of every stroke, the needle, and the hour meter's drums laid out by
// the host's moving-image rule so that a whole digit stands centred in its window.
#include <gtest/gtest.h>

#include <cstring>

#include "artwork/engine/tachometer.h"
#include "dial/strip_offset.h"
#include "face_probe.h"
#include "gauges/engine/tachometer.h"

namespace {

using namespace orvane::test;
namespace f = orvane::artwork::tach_face_geometry;

// Built from the needle's own position and table, so the tests compare the artwork with where the
// needle will point, not with a second copy of the angles.
DialScale tach_scale() { return {tach_needle.header.position, tach_needle_table}; }

TEST(TachFace, MarksEveryHundredRpmWhereTheNeedlePoints) {
    const DecodedBmp face = decoded(TACH_FACE_BITMAP);
    const DialScale s = tach_scale();
    const double r = (f::minor_in + f::tick_out) / 2;      // every mark crosses it
    const double r_long = (f::major_in + f::minor_in) / 2; // long marks only
    for (int rpm = 0; rpm <= 3500; rpm += 100) {
        if (rpm == 2700) continue;                      // the red mark stands over it
        const bool on_arc = rpm >= 2200 && rpm <= 2500; // marks cross the green arc there
        EXPECT_TRUE(near_is(face, s, rpm, on_arc ? r_long + 6 : r, white)) << rpm << " RPM";
        // Just inside r_long only long marks are white, and the check works both ways: 1000 must
        // show one and 1100 must not.
        EXPECT_TRUE(as_wanted(rpm % 500 == 0, near_is(face, s, rpm, r_long - 1, white)))
            << rpm << " RPM: a long mark every 500";
        // Looks halfway to the next mark, at 50 after 0 for example, to prove the marks are
        // separate. 3500 is left out because the scale ends there, and the arc because it is
        // painted between its marks.
        if (rpm < 3500 && !on_arc) {
            EXPECT_FALSE(face_is(face, s, rpm + 50, r, white)) << rpm + 50 << " RPM";
        }
    }
    // The 100 RPM steps from 2000 to 2500 are the table's own points, not even angles.
    for (const NONLINEARITY& n : tach_needle_table) {
        // Asking the scale for a table value at that point's own distance from the pivot must
        // return the point itself. This catches a scale that spreads its angles evenly between the
        // ends.
        const Point at = s.at(n.value, std::hypot(n.pt.x - 125.0, n.pt.y - 125.0));
        EXPECT_NEAR(at.x, n.pt.x, 1e-6) << n.value;
        EXPECT_NEAR(at.y, n.pt.y, 1e-6) << n.value;
    }
}

TEST(TachFace, GreenArcFrom2200To2500RedMarkAt2700) {
    const DecodedBmp face = decoded(TACH_FACE_BITMAP);
    const DialScale s = tach_scale();
    const double r = (f::green_in + f::tick_out) / 2;
    // The probes stand 10 RPM either side of each end of the arc: 2210 must be green and 2190 not,
    // 2490 green and 2510 not.
    for (double rpm : {2210.0, 2250.0, 2350.0, 2450.0, 2490.0})
        EXPECT_TRUE(face_is(face, s, rpm, r, green)) << rpm;
    for (double rpm : {2150.0, 2190.0, 2510.0, 2550.0})
        EXPECT_FALSE(face_is(face, s, rpm, r, green)) << rpm;
    EXPECT_TRUE(face_is(face, s, 2700, r, red));
    // The second probe, 1.5 px inside dial_edge, shows that the red mark runs out to the rim and
    // not merely across the arc's band.
    EXPECT_TRUE(face_is(face, s, 2700, f::dial_edge - 1.5, red));
    for (double rpm : {2650.0, 2750.0}) EXPECT_FALSE(face_is(face, s, rpm, r, red)) << rpm;
}

TEST(TachFace, NumeralsFiveToThirtyWhereTheNeedlePoints) {
    const DecodedBmp face = decoded(TACH_FACE_BITMAP);
    const DialScale s = tach_scale();
    const std::vector<FaceText> texts = tach_face_texts();
    // The first six texts must be the numerals in rising order, while others may follow. The
    // assertion also guards the indexing below.
    ASSERT_GE(texts.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Numerals read in hundreds of RPM: i = 0 is \"5\" at 500 and i = 5 is \"30\" at 3000.
        const double rpm = 500.0 * (i + 1);
        EXPECT_EQ(texts[static_cast<std::size_t>(i)].text, std::to_string(5 * (i + 1)));
        const Point want = s.at(rpm, f::numeral_r);
        EXPECT_NEAR(texts[static_cast<std::size_t>(i)].centre.x, want.x, 1e-9) << rpm;
        EXPECT_NEAR(texts[static_cast<std::size_t>(i)].centre.y, want.y, 1e-9) << rpm;
    }
    // The loop above checks only the listed positions; this one holds the painted pixels to them,
    // for every text in the list.
    for (const FaceText& t : texts) expect_text_centred(face, t);
}

TEST(TachFace, TextsKeepTwoPixelsClearOfEveryStroke) {
    expect_texts_clear(draw_tachometer_face_strokes, tach_face_texts(), TACH_FACE_WIDTH_PX);
}

constexpr ColourRule frame_grey{"frame grey (r from 91 to 159)",
                                [](Rgb c) { return c.r > 90 && c.r < 160; }};

TEST(TachFace, FrameAroundTheFiveWindows) {
    const DecodedBmp face = decoded(TACH_FACE_BITMAP);
    const InkBox frame = tach_drum_frame();
    for (const ELEMENT_MOVING_IMAGE* drum : tach_drums) {
        const PIXPOINT w = drum->header.position;
        // Each window must leave at least 2 px of frame at its left and right, so a drum that is
        // moved or widened needs the frame to follow.
        EXPECT_GE(w.x, frame.x0 + 2);
        EXPECT_LE(w.x + TACH_WINDOW_WIDTH_PX, frame.x1 - 2);
        EXPECT_TRUE(pixel_is(face, w.x + 8, static_cast<int>(frame.y0) + 1, frame_grey))
            << "the frame above window " << w.x;
    }
}

// The ink of one digit shown through a window: the strip rows the host shows for
// `value`, and the pixels that differ from the strip's background.
struct WindowInk {
    std::vector<std::uint8_t> ink; // window_w x window_h, 1 where a digit's ink is
    double cx = 0, cy = 0;         // centre of the ink box
    bool touches_edge = false;     // ink in the window's top or bottom row
};

// Finds the strip rows shown for the value, marks the pixels that stand out from the background,
// and boxes them. The window bitmap supplies only its size; its pixels are not consulted here.
WindowInk window_ink(const DecodedBmp& strip, const DecodedBmp& window,
                     const ELEMENT_MOVING_IMAGE& drum, double value) {
    const double offset =
        orvane::dial::strip_offset(strip.height, window.height, value, drum.min_y, drum.max_y);
    // The offset says how far the strip is shifted, so its negative is the strip row at the
    // window's top: -48 gives row 48. It is rounded once, before the loops, so all rows move
    // together.
    const int top = static_cast<int>(std::lround(-offset));
    // The strip's first pixel stands for the background, so no digit may reach that corner.
    const Rgb background = pixel(strip, 0, 0);
    WindowInk w;
    w.ink.assign(static_cast<std::size_t>(window.width * window.height), 0);
    // The box starts inside out so that the first ink pixel sets all four sides. Right and bottom
    // are one past the ink: columns 4 to 11 give 4 and 12, centre 8, which compares directly with
    // half the window's width.
    int x0 = window.width, x1 = -1, y0 = window.height, y1 = -1;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const Rgb c = pixel(strip, x, top + y);
            // The absolute difference serves both light digits on a dark strip and dark digits on
            // a white one; faint smoothed edges fall below 100 and are left out.
            if (std::abs(c.r - background.r) < 100) continue;
            w.ink[static_cast<std::size_t>(y * window.width + x)] = 1;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y),
            y1 = std::max(y1, y + 1);
            w.touches_edge = w.touches_edge || y == 0 || y == window.height - 1;
        }
    }
    w.cx = (x0 + x1) / 2.0, w.cy = (y0 + y1) / 2.0;
    return w;
}

// Digit k drawn alone, centred in a window of that size: the reference to compare with.
std::vector<std::uint8_t> reference_digit(int k, int width, int height) {
    const Surface s = make_surface(width, height);
    {
        // The inner block releases the drawing context before the surface is flushed and its
        // pixels are read.
        const Context cr = make_context(s);
        paint_text(cr.get(), {width / 2.0, height / 2.0}, std::to_string(k),
                   {Weight::bold, tach_digit_size, paint::white});
    }
    // Cairo asks for a flush before its pixel memory is read directly, as drawing may still be
    // pending.
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb;
            // Rows are stepped by the stride, which may exceed width * 4. Copying into a word
            // reads the pixel in native order, with alpha in the top byte.
            std::memcpy(&argb, data + y * stride + x * 4, sizeof argb);
            // Nothing but the digit is painted on this surface, so alpha alone tells ink from
            // ground; half coverage or more counts.
            ink[static_cast<std::size_t>(y * width + x)] = (argb >> 24) >= 128;
        }
    }
    return ink;
}

// Shared ink divided by the ink in either mask: 30 pixels in common out of 40 gives 0.75. Extra
// ink lowers the score as missing ink does, and two empty masks give 0 rather than a division by
// zero. Both masks must have the same size.
double overlap(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) both += a[i] && b[i], either += a[i] || b[i];
    return either == 0 ? 0.0 : static_cast<double>(both) / either;
}

TEST(TachDrums, EveryDigitOfEveryDrumStandsCentredInItsWindow) {
    for (const ELEMENT_MOVING_IMAGE* drum : tach_drums) {
        const DecodedBmp strip = decoded(drum->header.resource_id);
        // Each drum's window bitmap has the id right after its strip's, so the two must stay
        // paired when ids are assigned.
        const DecodedBmp window = decoded(drum->header.resource_id + 1);
        std::vector<std::vector<std::uint8_t>> refs;
        for (int k = 0; k <= 9; ++k)
            refs.push_back(reference_digit(k, window.width, window.height));
        for (int k = 0; k <= 10; ++k) { // 10: the second 0 at the foot of the strip
            SCOPED_TRACE(::testing::Message() << "strip 0x" << std::hex << drum->header.resource_id
                                              << std::dec << ", value " << k);
            const WindowInk w = window_ink(strip, window, *drum, k);
            EXPECT_NEAR(w.cx, window.width / 2.0, 1.0);
            EXPECT_NEAR(w.cy, window.height / 2.0, 1.0);
            EXPECT_FALSE(w.touches_edge) << "one whole digit, no neighbour";
            // Picks the reference digit with the greatest overlap, the lower digit winning a tie.
            // Choosing the nearest instead of asking for equality tolerates small differences in
            // edge pixels.
            std::size_t best = 0;
            for (std::size_t r = 1; r < refs.size(); ++r)
                if (overlap(w.ink, refs[r]) > overlap(w.ink, refs[best])) best = r;
            // Value 10 must read as 0, so the drum can roll on from 9 and start again without a
            // visible jump.
            EXPECT_EQ(best, static_cast<std::size_t>(k % 10)) << "reads " << best;
        }
    }
}

TEST(TachDrums, BetweenTwoDigitsTheWindowShowsTheStripBetweenThem) {
    const DecodedBmp strip = decoded(TACH_HOURS_STRIP_BITMAP);
    const DecodedBmp window = decoded(TACH_HOURS_WINDOW_BITMAP);
    // At 1.5 the window stands midway between two digits, so ink must reach its top or bottom row.
    // This is the counterpart of the whole values above, where touching an edge is a failure.
    const WindowInk half = window_ink(strip, window, tach_hours_drum, 1.5);
    EXPECT_TRUE(half.touches_edge) << "halves of 1 and 2";
}

TEST(TachDrums, TenthsWhiteWithDarkDigitsOthersDarkWithLight) {
    const DecodedBmp tenths = decoded(TACH_TENTHS_STRIP_BITMAP);
    EXPECT_TRUE(pixel_is(tenths, 0, 0, white));
    EXPECT_TRUE(pixel_is(tenths, 15, 263, white));
    for (std::uint32_t id : {TACH_HOURS_STRIP_BITMAP, TACH_TENS_STRIP_BITMAP,
                             TACH_HUNDREDS_STRIP_BITMAP, TACH_THOUSANDS_STRIP_BITMAP}) {
        const DecodedBmp s = decoded(id);
        EXPECT_TRUE(pixel_is(s, 0, 0, dark_paint)) << std::hex << id;
        // Comparing every pixel with the hours strip keeps the four dark drums identical, so a
        // change to one has to be made to all.
        EXPECT_EQ(s.pixels, decoded(TACH_HOURS_STRIP_BITMAP).pixels) << "one and the same picture";
    }
}

// window_ink treats the window as a full rectangle; this test backs that up, since a pixel of any
// other colour would fail here.
TEST(TachDrums, WindowsShowTheWholeStrip) {
    for (const ELEMENT_MOVING_IMAGE* drum : tach_drums) {
        const DecodedBmp w = decoded(drum->header.resource_id + 1);
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x)
                ASSERT_TRUE(pixel_is(w, x, y, mask_colour))
                    << "window 0x" << std::hex << drum->header.resource_id + 1;
    }
}

TEST(TachNeedle, WhitePointerRightOfThePivotDarkTail) {
    const DecodedBmp n = decoded(TACH_NEEDLE_BITMAP);
    const PIXPOINT pivot = tach_needle.header.ofs;
    for (auto [x, y] : {std::pair{0, 0}, {120, 0}, {0, 18}, {120, 18}, {80, 2}, {80, 16}})
        EXPECT_TRUE(pixel_is(n, x, y, transparent)) << "round the needle";
    // Starts 9 px right of the pivot, clear of the middle, and stops before the last column, where
    // the tip is only required to be painted because smoothing may dull its white.
    for (int x = pivot.x + 9; x < n.width - 1; ++x)
        EXPECT_TRUE(pixel_is(n, x, pivot.y, white)) << "the pointer";
    for (int x = 1; x < pivot.x - 7; ++x)
        EXPECT_TRUE(pixel_is(n, x, pivot.y, dark_paint)) << "the tail";
    EXPECT_TRUE(pixel_is(n, n.width - 1, pivot.y, painted)) << "tip at the end";
}

} // namespace
