// The art checks' own failures: each names the colour it found, where, and the rule it broke,
// so a numeral painted in the wrong colour reads as that, not as no numeral at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/artwork/colour_rules.h"

namespace {

using namespace orvane::test;

constexpr Rgb face_grey{20, 20, 22};
constexpr Rgb numeral_yellow{250, 200, 30};

// A 6 x 4 dial face with a two-pixel "numeral" at (3, 1) and (3, 2), painted yellow.
DecodedBmp yellow_numeral() {
    DecodedBmp b{6, 4, 8, {}, {}, std::vector<Rgb>(24, face_grey)};
    b.pixels[1 * 6 + 3] = numeral_yellow;
    b.pixels[2 * 6 + 3] = numeral_yellow;
    return b;
}

TEST(ColourRules, FailuresSayWhatTheyFoundWhereAndWhichRule) {
    const DecodedBmp face = yellow_numeral();
    struct Case {
        const char* check;                // what was asked
        ::testing::AssertionResult found; // its outcome
        bool holds;                       // whether it should pass
        std::vector<std::string> says;    // what its message must name
    };
    const Case cases[] = {
        {"the pixel of a yellow numeral held to white",
         pixel_is(face, 3, 1, white),
         false,
         {"pixel 3,1", "250,200,30", "not white (r, g and b above 200)"}},
        {"the same pixel held to yellow",
         pixel_is(face, 3, 1, yellow),
         true,
         {"pixel 3,1", "250,200,30", "yellow ("}},
        {"a pixel off the image",
         pixel_is(face, 6, 0, dark),
         false,
         {"pixel 6,0", "outside the 6 x 4 image"}},
        {"a white mark near the numeral",
         any_near(face, 2, 1, white),
         false,
         {"within 1 of 2,1", "white (", "250,200,30 x2 from 3,1", "20,20,22 x7"}},
        {"a white numeral in its box",
         search(face, {2, 0, 5, 4}, white).found(),
         false,
         {"no pixel white (", "x 2..5, y 0..4", "250,200,30 x2 from 3,1"}},
        {"a yellow numeral in its box",
         search(face, {2, 0, 5, 4}, yellow).found(),
         true,
         {"2 pixels yellow (", "3..4 x 1..3"}},
        {"either of two pixels white",
         any_of(face, {{0, 0}, {3, 2}}, white),
         false,
         {"pixel 0,0 is 20,20,22", "pixel 3,2 is 250,200,30"}},
        {"white wanted exactly where it is not",
         as_wanted(false, pixel_is(face, 3, 1, yellow)),
         false,
         {"not wanted: pixel 3,1 is 250,200,30: yellow"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<bool>(c.found), c.holds) << c.check << ": " << c.found.message();
        for (const std::string& part : c.says) {
            EXPECT_NE(std::string(c.found.message()).find(part), std::string::npos)
                << c.check << ": \"" << c.found.message() << "\" does not name \"" << part << "\"";
        }
    }
}

// The census keeps the lightest colour among the few it prints, however rare: a numeral of a
// few pixels is not crowded out by the shades of the ground.
TEST(ColourRules, CensusKeepsTheLightestColour) {
    DecodedBmp face{8, 1, 8, {}, {}, {}};
    for (int shade : {10, 10, 20, 20, 30, 30, 40}) {
        const auto grey = static_cast<std::uint8_t>(shade);
        face.pixels.push_back({grey, grey, grey});
    }
    face.pixels.push_back({240, 240, 240});
    const std::string seen = census(face, {0, 0, 8, 1}, 3);
    EXPECT_NE(seen.find("240,240,240 x1 from 7,0"), std::string::npos) << seen;
    EXPECT_NE(seen.find("and 2 colours more"), std::string::npos) << seen;
}

} // namespace
