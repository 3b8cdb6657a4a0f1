// Orvane artwork tests: colour rules that carry their names, and pixel checks whose failures
// say what they measured: the colour found, where, and the rule it was held to.
//
// USAGE
//   EXPECT_TRUE(pixel_is(face, x, y, white));   // "pixel 12,34 is 46,46,50: not white
//                                               //  (r, g and b above 200)"
//   EXPECT_FALSE(pixel_is(face, x, y, white));  // "... is 250,250,250: white (...)"
//   EXPECT_TRUE(colour_is(c, dark_paint, "tail at 3,6"));  // a colour read some other way
//   EXPECT_TRUE(any_near(face, x, y, white));   // one pixel of the 3 x 3 round (x, y)
//   EXPECT_TRUE(any_of(face, {{x, y}, {x, y - 1}}, white));        // one of these pixels
//   EXPECT_TRUE(as_wanted(long_mark, any_near(face, x, y, white)));  // true exactly when wanted
//   const InkSearch ink = search(face, {x0, y0, x1, y1}, white);     // [x0, x1) x [y0, y1)
//   ASSERT_TRUE(ink.found()) << "numeral 15";   // else the colours the box holds instead
//   ink.x0, ink.y0, ink.x1, ink.y1, ink.count  // the box round the pixels that meet the rule
//   census(face, box)                           // "46,46,50 x812 from 30,20; ..."
// Images are decoded bitmaps (DecodedBmp) or drawn pictures (Picture); a picture's pixel
// that does not show reads as the transparency key, as it is stored, and says so.
#ifndef ORVANE_TESTS_ARTWORK_COLOUR_RULES_H
#define ORVANE_TESTS_ARTWORK_COLOUR_RULES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "artwork/image.h"
#include "artwork/picture.h"

namespace orvane::test {

using artwork::DecodedBmp;
using artwork::Picture;
using artwork::Rgb;

// A test of one colour, with the words a failure prints for it.
struct ColourRule {
    const char* name;     // what the rule asks for, thresholds included
    bool (*holds)(Rgb c); // whether colour c meets it
};

inline int mean_of(Rgb c) { return (c.r + c.g + c.b) / 3; }

inline constexpr ColourRule white{"white (r, g and b above 200)",
                                  [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }};
inline constexpr ColourRule dark{"dark (r, g and b below 60)",
                                 [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; }};
inline constexpr ColourRule dark_paint{
    "dark paint (r, g and b below 60, not the transparency key 0,0,0)",
    [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60 && c != artwork::transparent_key; }};
inline constexpr ColourRule green{"green (g above 120, r below 90, b below 120)",
                                  [](Rgb c) { return c.g > 120 && c.r < 90 && c.b < 120; }};
inline constexpr ColourRule red{"red (r above 180, g and b below 90)",
                                [](Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; }};
inline constexpr ColourRule yellow{"yellow (r above 180, g above 150, b below 90)",
                                   [](Rgb c) { return c.r > 180 && c.g > 150 && c.b < 90; }};
inline constexpr ColourRule light{"light (mean of r, g and b above 150)",
                                  [](Rgb c) { return mean_of(c) > 150; }};
inline constexpr ColourRule bright{"bright (mean of r, g and b above 200)",
                                   [](Rgb c) { return mean_of(c) > 200; }};
inline constexpr ColourRule dim{"dim (mean of r, g and b below 90)",
                                [](Rgb c) { return mean_of(c) < 90; }};
inline constexpr ColourRule transparent{"the transparency key 0,0,0",
                                        [](Rgb c) { return c == artwork::transparent_key; }};
inline constexpr ColourRule painted{"painted (any colour but the transparency key 0,0,0)",
                                    [](Rgb c) { return c != artwork::transparent_key; }};
inline constexpr ColourRule mask_colour{"the masks' and windows' 1,1,1 (show here)", [](Rgb c) {
                                            return c == Rgb{1, 1, 1};
                                        }};
inline constexpr ColourRule key_or_mask{
    "the transparency key 0,0,0 or the masks' 1,1,1", [](Rgb c) {
        return c == artwork::transparent_key || c == Rgb{1, 1, 1};
    }};

// "46,46,50"; the key says what it is.
inline std::string describe(Rgb c) {
    std::ostringstream s;
    s << int{c.r} << ',' << int{c.g} << ',' << int{c.b};
    if (c == artwork::transparent_key) s << " (the transparency key)";
    return s.str();
}

inline int width_of(const DecodedBmp& b) { return b.width; }
inline int height_of(const DecodedBmp& b) { return b.height; }
inline int width_of(const Picture& p) { return p.width; }
inline int height_of(const Picture& p) { return p.height; }

// The colour at (x, y), nullopt outside the image.
inline std::optional<Rgb> colour_at(const DecodedBmp& b, int x, int y) {
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return std::nullopt;
    return b.pixels[static_cast<std::size_t>(y * b.width + x)];
}
inline std::optional<Rgb> colour_at(const Picture& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return std::nullopt;
    return p.colour[static_cast<std::size_t>(y * p.width + x)];
}

inline bool hidden_at(const DecodedBmp&, int, int) { return false; }
inline bool hidden_at(const Picture& p, int x, int y) {
    return p.visible[static_cast<std::size_t>(y * p.width + x)] == 0;
}

// Whether `found` meets `rule`, with what it is in both cases.
inline ::testing::AssertionResult colour_is(Rgb found, const ColourRule& rule,
                                            const std::string& where) {
    const bool holds = rule.holds(found);
    auto result = holds ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    return result << where << " is " << describe(found) << ": " << (holds ? "" : "not ")
                  << rule.name;
}

template <typename Image>
::testing::AssertionResult pixel_is(const Image& image, int x, int y, const ColourRule& rule) {
    const std::optional<Rgb> c = colour_at(image, x, y);
    if (!c) {
        return ::testing::AssertionFailure()
               << "pixel " << x << ',' << y << " lies outside the " << width_of(image) << " x "
               << height_of(image) << " image, so it is not " << rule.name;
    }
    std::ostringstream where;
    where << "pixel " << x << ',' << y << (hidden_at(image, x, y) ? " (not shown)" : "");
    return colour_is(*c, rule, where.str());
}

// A box of pixels, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0, y0, x1, y1;
};

// The colours in `box` (clipped to the image; only where `keep(x, y)` holds, when given), most
// frequent first, each with its count and the first pixel that has it; at most `most` of
// them, the lightest always among them.
template <typename Image>
std::string census(const Image& image, PixelBox box, std::size_t most = 4,
                   const std::function<bool(int, int)>& keep = {}) {
    struct Seen {
        int count = 0;
        int x = 0, y = 0;
    };
    std::map<Rgb, Seen> seen;
    for (int y = std::max(0, box.y0); y < std::min(height_of(image), box.y1); ++y) {
        for (int x = std::max(0, box.x0); x < std::min(width_of(image), box.x1); ++x) {
            if (keep && !keep(x, y)) continue;
            Seen& s = seen[*colour_at(image, x, y)];
            if (s.count++ == 0) s.x = x, s.y = y;
        }
    }
    if (seen.empty()) return "no pixel of the image";
    std::vector<std::pair<Rgb, Seen>> list(seen.begin(), seen.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    const auto lightest =
        std::max_element(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return mean_of(a.first) < mean_of(b.first);
        });
    if (static_cast<std::size_t>(lightest - list.begin()) >= most) {
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(most) - 1, lightest, lightest + 1);
    }
    std::ostringstream s;
    for (std::size_t i = 0; i < std::min(most, list.size()); ++i) {
        s << (i ? "; " : "") << describe(list[i].first) << " x" << list[i].second.count << " from "
          << list[i].second.x << ',' << list[i].second.y;
    }
    if (list.size() > most) s << "; and " << list.size() - most << " colours more";
    return s.str();
}

// Whether any pixel within `reach` of (x, y) meets `rule`: a thin mark may fall between two.
template <typename Image>
::testing::AssertionResult any_near(const Image& image, int x, int y, const ColourRule& rule,
                                    int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const std::optional<Rgb> c = colour_at(image, x + dx, y + dy);
            if (c && rule.holds(*c)) {
                return ::testing::AssertionSuccess()
                       << "pixel " << x + dx << ',' << y + dy << " near " << x << ',' << y << " is "
                       << describe(*c) << ": " << rule.name;
            }
        }
    }
    return ::testing::AssertionFailure()
           << "no pixel within " << reach << " of " << x << ',' << y << " is " << rule.name
           << "; found " << census(image, {x - reach, y - reach, x + reach + 1, y + reach + 1});
}

// Whether at least one of the pixels `at` meets `rule`: a stroke that may fall on either of
// two rows, say.
template <typename Image>
::testing::AssertionResult any_of(const Image& image, std::initializer_list<std::pair<int, int>> at,
                                  const ColourRule& rule) {
    std::ostringstream seen;
    for (const auto& [x, y] : at) {
        const ::testing::AssertionResult one = pixel_is(image, x, y, rule);
        if (one) return one;
        seen << (seen.tellp() > 0 ? "; " : "") << one.message();
    }
    return ::testing::AssertionFailure() << "none of them: " << seen.str();
}

// Succeeds when `found` succeeded exactly as `want` says, keeping what it found.
inline ::testing::AssertionResult as_wanted(bool want, const ::testing::AssertionResult& found) {
    auto result = static_cast<bool>(found) == want ? ::testing::AssertionSuccess()
                                                   : ::testing::AssertionFailure();
    return result << (want ? "wanted: " : "not wanted: ") << found.message();
}

// The pixels of a box that meet a rule: a numeral's or a legend's ink.
struct InkSearch {
    PixelBox box;           // where it looked
    const ColourRule* rule; // what it looked for
    std::string holds;      // the box's census, for a failure
    int count = 0;          // pixels that meet the rule
    int x0 = 0, y0 = 0;     // their box, from here
    int x1 = -1, y1 = -1;   // to here (exclusive)

    ::testing::AssertionResult found() const {
        if (count > 0) {
            return ::testing::AssertionSuccess() << count << " pixels " << rule->name << " in "
                                                 << x0 << ".." << x1 << " x " << y0 << ".." << y1;
        }
        return ::testing::AssertionFailure()
               << "no pixel " << rule->name << " in x " << box.x0 << ".." << box.x1 << ", y "
               << box.y0 << ".." << box.y1 << "; it holds " << holds;
    }
    double centre_x() const { return (x0 + x1) / 2.0; }
    double centre_y() const { return (y0 + y1) / 2.0; }
};

// The pixels of `box` that meet `rule`, those for which `keep(x, y)` holds alone when given.
template <typename Image>
InkSearch search(const Image& image, PixelBox box, const ColourRule& rule,
                 const std::function<bool(int, int)>& keep = {}) {
    InkSearch ink{box, &rule, {}};
    ink.x0 = box.x1, ink.y0 = box.y1;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (keep && !keep(x, y)) continue;
            const std::optional<Rgb> c = colour_at(image, x, y);
            if (!c || !rule.holds(*c)) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x + 1);
            ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y + 1);
        }
    }
    if (ink.count == 0) ink.holds = census(image, box, 4, keep);
    return ink;
}

} // namespace orvane::test

#endif // ORVANE_TESTS_ARTWORK_COLOUR_RULES_H
