// Heading indicator artwork: the card's graduations and labels at their headings, clear
// of each other, the face's fixed index, and the mask over the card's disc.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "artwork/flight/heading_indicator.h"
#include "gauges/flight/heading_indicator.h"
#include "tests/artwork/art_probe.h"

namespace {

using namespace orvane::artwork;
using orvane::test::any_near;
using orvane::test::as_wanted;
using orvane::test::pixel_is;
using probe::pixel;

// The label test hands this colour to the probe helpers as the card's background, so it has to
// follow the card's paint; otherwise plain ground would be taken for the ink of a label.
constexpr Rgb card_ground{50, 50, 55};

// Where a heading stands on the unturned card: clockwise from north at the top.
std::pair<double, double> card_point(double deg, double radius) {
    // Screen y grows downwards, so the cosine is subtracted: 0 degrees gives (125, 125 - radius)
    // and 90 degrees gives (125 + radius, 125).
    const double a = deg * std::numbers::pi / 180.0;
    return {125 + radius * std::sin(a), 125 - radius * std::cos(a)};
}

// The half pixel measures from the pixel's centre. The card's centre, 125, lies on the border
// between pixels 124 and 125, so both are 0.5 away and opposite sides are judged alike.
double radius_of(int x, int y) { return std::hypot(x + 0.5 - 125, y + 0.5 - 125); }

TEST(HeadingCard, GraduationsEveryFiveDegreesLongerEveryTen) {
    const DecodedBmp card = probe::decoded(HEADING_CARD_BITMAP);
    namespace f = heading_face;
    // The casts drop the fraction, which selects the pixel containing the computed point.
    auto white_near = [&](double deg, double r) {
        const auto [x, y] = card_point(deg, r);
        return any_near(card, static_cast<int>(x), static_cast<int>(y), orvane::test::bright);
    };
    for (int deg = 0; deg < 360; deg += 5) {
        // Midway between short_in and tick_out both lengths of graduation pass, so white is
        // expected at each step of 5.
        EXPECT_TRUE(white_near(deg, (f::short_in + f::tick_out) / 2)) << deg;
        // This radius lies inward of short_in, where only a long graduation reaches. The check
        // works both ways: 10 must show white here and 5 must not.
        EXPECT_TRUE(as_wanted(deg % 10 == 0, white_near(deg, (f::long_in + f::short_in) / 2)))
            << deg << ": a long graduation every 10";
        // The dim pixel at 2.5, 7.5 and so on proves the graduations are separate; a solid white
        // ring would pass the two checks above.
        const auto [gx, gy] = card_point(deg + 2.5, (f::short_in + f::tick_out) / 2);
        EXPECT_TRUE(pixel_is(card, static_cast<int>(gx), static_cast<int>(gy), orvane::test::dim))
            << "between graduations at " << deg + 2.5;
    }
}

TEST(HeadingCard, LabelsAtTheirHeadingsWithClearCardAround) {
    const DecodedBmp card = probe::decoded(HEADING_CARD_BITMAP);
    namespace f = heading_face;
    for (int deg = 0; deg < 360; deg += 30) {
        ASSERT_FALSE(heading_card_label(deg).empty()) << deg;
        const auto [cx, cy] = card_point(deg, f::label_r);
        // Limits the search to 14 px round the label's expected centre and keeps it 3 px short of
        // the long graduations, so that their white is not counted as part of the label.
        const auto keep = [&](int x, int y) {
            return std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 14 && radius_of(x, y) < f::long_in - 3;
        };
        const probe::Ink ink = probe::ink_in(card, card_ground, keep);
        // Asserted rather than expected, because the centroid below divides by the number of ink
        // pixels.
        ASSERT_TRUE(probe::enough_ink(card, card_ground, keep, ink, 20)) << "the label at " << deg;
        double sx = 0, sy = 0;
        for (const auto& [x, y] : ink) sx += x + 0.5, sy += y + 0.5;
        const double n = static_cast<double>(ink.size());
        // The ink's centroid lies on the label's radius, in the label's direction.
        const double bearing = std::atan2(sx / n - 125, 125 - sy / n) * 180.0 / std::numbers::pi;
        // The remainder folds the difference into -180 to 180. For the label at 270, atan2 gives
        // about -90; the difference of -360 becomes 0 instead of failing.
        EXPECT_NEAR(std::remainder(bearing - deg, 360.0), 0.0, 1.5) << heading_card_label(deg);
        EXPECT_TRUE(probe::clear_round(card, card_ground, ink, 2)) << heading_card_label(deg);
    }
    EXPECT_EQ(heading_card_label(90), "E");
    EXPECT_EQ(heading_card_label(270), "W");
    EXPECT_EQ(heading_card_label(45), "");
}

TEST(HeadingCard, RingOnlySoTheFaceShowsInsideAndAtTheCorners) {
    const DecodedBmp card = probe::decoded(HEADING_CARD_BITMAP);
    for (int y = 0; y < card.height; ++y) {
        for (int x = 0; x < card.width; ++x) {
            const double r = radius_of(x, y);
            // Pixels within 1 px of either edge of the ring meet neither condition, since
            // smoothing there may leave them painted or transparent.
            if (r < heading_face::card_in - 1 || r > heading_face::dial_edge + 1) {
                ASSERT_TRUE(pixel_is(card, x, y, orvane::test::transparent)) << "off the ring";
            }
            if (r > heading_face::card_in + 1 && r < heading_face::dial_edge - 1) {
                ASSERT_TRUE(pixel_is(card, x, y, orvane::test::painted)) << "on the ring";
            }
        }
    }
}

TEST(HeadingMask, DiscOfTheCardInOneOneOne) {
    const DecodedBmp mask = probe::decoded(HEADING_MASK_BITMAP);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const double r = radius_of(x, y);
            // Inside and outside are strict, while the 2 px band astride dial_edge may hold either
            // the key or the mask colour, but no blend of them.
            const auto& rule = r < heading_face::dial_edge - 1   ? orvane::test::mask_colour
                               : r > heading_face::dial_edge + 1 ? orvane::test::transparent
                                                                 : orvane::test::key_or_mask;
            ASSERT_TRUE(pixel_is(mask, x, y, rule)) << r << " px from the centre";
        }
    }
}

TEST(HeadingFace, TopIndexPointsUpJustInsideTheCard) {
    const DecodedBmp face = probe::decoded(HEADING_FACE_BITMAP);
    namespace f = heading_face;
    // Its tip on the centre line, just short of the card's inner edge.
    const int from = 125 - static_cast<int>(f::card_in);
    const orvane::test::InkSearch index =
        orvane::test::search(face, {124, from, 126, 125}, orvane::test::light);
    ASSERT_TRUE(index.found()) << "the index on the centre line";
    // Rows count downwards, so 125 - y0 turns the topmost row found into a distance above the
    // centre, comparable with index_tip.
    EXPECT_NEAR(125 - index.y0, f::index_tip, 1.5) << index.found().message();
    // Symmetric about the centre line: left and right halves mirror each other.
    for (int y = 40; y < 125; ++y)
        for (int x = 95; x < 125; ++x)
            EXPECT_NEAR(probe::brightness(pixel(face, x, y)),
                        probe::brightness(pixel(face, 249 - x, y)), 24)
                << "mean brightness of pixel " << x << "," << y << " ("
                << orvane::test::describe(pixel(face, x, y)) << ") against its mirror " << 249 - x
                << "," << y << " (" << orvane::test::describe(pixel(face, 249 - x, y)) << ")";
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}})
        EXPECT_TRUE(pixel_is(face, x, y, orvane::test::transparent)) << "a corner";
}

} // namespace
