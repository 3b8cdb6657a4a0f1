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
using probe::pixel;

constexpr Rgb card_ground{50, 50, 55};

// Where a heading stands on the unturned card: clockwise from north at the top.
std::pair<double, double> card_point(double deg, double radius) {
    const double a = deg * std::numbers::pi / 180.0;
    return {125 + radius * std::sin(a), 125 - radius * std::cos(a)};
}

double radius_of(int x, int y) { return std::hypot(x + 0.5 - 125, y + 0.5 - 125); }

TEST(HeadingCard, GraduationsEveryFiveDegreesLongerEveryTen) {
    const DecodedBmp card = probe::decoded(HEADING_CARD_BITMAP);
    namespace f = heading_face;
    auto white_near = [&](double deg, double r) {
        const auto [x, y] = card_point(deg, r);
        bool white = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                white |= probe::brightness(
                             pixel(card, static_cast<int>(x) + dx, static_cast<int>(y) + dy)) > 200;
        return white;
    };
    for (int deg = 0; deg < 360; deg += 5) {
        EXPECT_TRUE(white_near(deg, (f::short_in + f::tick_out) / 2)) << deg;
        EXPECT_EQ(white_near(deg, (f::long_in + f::short_in) / 2), deg % 10 == 0) << deg;
        const auto [gx, gy] = card_point(deg + 2.5, (f::short_in + f::tick_out) / 2);
        EXPECT_LT(probe::brightness(pixel(card, static_cast<int>(gx), static_cast<int>(gy))), 90)
            << "between graduations at " << deg + 2.5;
    }
}

TEST(HeadingCard, LabelsAtTheirHeadingsWithClearCardAround) {
    const DecodedBmp card = probe::decoded(HEADING_CARD_BITMAP);
    namespace f = heading_face;
    for (int deg = 0; deg < 360; deg += 30) {
        ASSERT_FALSE(heading_card_label(deg).empty()) << deg;
        const auto [cx, cy] = card_point(deg, f::label_r);
        const probe::Ink ink = probe::ink_in(card, card_ground, [&](int x, int y) {
            return std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 14 && radius_of(x, y) < f::long_in - 3;
        });
        ASSERT_GT(ink.size(), 20u) << deg;
        double sx = 0, sy = 0;
        for (const auto& [x, y] : ink) sx += x + 0.5, sy += y + 0.5;
        const double n = static_cast<double>(ink.size());
        // The ink's centroid lies on the label's radius, in the label's direction.
        const double bearing = std::atan2(sx / n - 125, 125 - sy / n) * 180.0 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(bearing - deg, 360.0), 0.0, 1.5) << heading_card_label(deg);
        const auto [tx, ty] = probe::touching(card, card_ground, ink, 2);
        EXPECT_EQ(tx, -1) << heading_card_label(deg) << ": paint at " << tx << "," << ty;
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
            if (r < heading_face::card_in - 1 || r > heading_face::dial_edge + 1) {
                ASSERT_EQ(pixel(card, x, y), transparent_key) << x << "," << y;
            }
            if (r > heading_face::card_in + 1 && r < heading_face::dial_edge - 1) {
                ASSERT_NE(pixel(card, x, y), transparent_key) << x << "," << y;
            }
        }
    }
}

TEST(HeadingMask, DiscOfTheCardInOneOneOne) {
    const DecodedBmp mask = probe::decoded(HEADING_MASK_BITMAP);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            const Rgb c = pixel(mask, x, y);
            ASSERT_TRUE(c == transparent_key || c == (Rgb{1, 1, 1})) << x << "," << y;
            const double r = radius_of(x, y);
            if (r < heading_face::dial_edge - 1) {
                ASSERT_EQ(c, (Rgb{1, 1, 1})) << x << "," << y;
            }
            if (r > heading_face::dial_edge + 1) {
                ASSERT_EQ(c, transparent_key) << x << "," << y;
            }
        }
    }
}

TEST(HeadingFace, TopIndexPointsUpJustInsideTheCard) {
    const DecodedBmp face = probe::decoded(HEADING_FACE_BITMAP);
    namespace f = heading_face;
    // Its tip on the centre line, just short of the card's inner edge.
    int top = -1;
    for (int y = 125 - static_cast<int>(f::card_in); y < 125; ++y) {
        if (probe::brightness(pixel(face, 124, y)) > 150 ||
            probe::brightness(pixel(face, 125, y)) > 150) {
            top = y;
            break;
        }
    }
    EXPECT_NEAR(125 - top, f::index_tip, 1.5);
    // Symmetric about the centre line: left and right halves mirror each other.
    for (int y = 40; y < 125; ++y)
        for (int x = 95; x < 125; ++x)
            EXPECT_NEAR(probe::brightness(pixel(face, x, y)),
                        probe::brightness(pixel(face, 249 - x, y)), 24)
                << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}})
        EXPECT_EQ(pixel(face, x, y), transparent_key);
}

} // namespace
