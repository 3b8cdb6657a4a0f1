// Orvane artwork: the least width at which every numeral of a gauge's face reads.
#include "artwork/readable_width.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "artwork/layout_record.h"

namespace orvane::artwork {

std::vector<const BitmapEntry*> bitmaps_of(const std::string& gauge) {
    std::vector<const BitmapEntry*> found;
    for (const BitmapEntry& b : bitmap_table()) {
        // A name without a colon is taken whole, since find then returns npos.
        const std::string owner = std::string(b.name).substr(0, std::string(b.name).find(':'));
        // Accepts a gauge whose last words are the owner: "Left Fuel Quantity" ends with "Fuel
        // Quantity" after a space. The size test comes first because the subtractions are unsigned
        // and would wrap for a longer owner.
        const bool ends_with =
            gauge.size() > owner.size() &&
            gauge.compare(gauge.size() - owner.size(), owner.size(), owner) == 0 &&
            gauge[gauge.size() - owner.size() - 1] == ' ';
        if (gauge == owner || ends_with) found.push_back(&b);
    }
    return found;
}

// Punctuation alone or an empty text is no numeral: "1/2" passes, "-" and "N" do not.
bool is_numeral(const std::string& text) {
    bool digit = false;
    for (const char c : text) {
        // The cast matters because isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (std::string_view(".,+-/ ").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return digit;
}

std::optional<SmallestNumeral> smallest_numeral(const std::string& gauge) {
    std::optional<SmallestNumeral> smallest;
    for (const BitmapEntry* b : bitmaps_of(gauge)) {
        for (const LayoutText& t : lay_out(*b).texts) {
            if (!is_numeral(t.text)) continue;
            // Measures the distance between two ink corners, so rotated text keeps its height: an
            // offset of (9, 0) counts as 9, like (0, 9).
            const double h =
                std::hypot(t.ink_box[3].x - t.ink_box[0].x, t.ink_box[3].y - t.ink_box[0].y);
            // Strictly smaller, so the first numeral found wins a tie.
            if (!smallest || h < smallest->height_px)
                smallest = SmallestNumeral{h, t.text, b->name};
        }
    }
    return smallest;
}

std::optional<int> readable_width(const std::string& gauge, double own_width) {
    const std::optional<SmallestNumeral> n = smallest_numeral(gauge);
    if (!n) return std::nullopt;
    // Numeral height scales with gauge width: 6.5 px at own width 100 needs 123.08, rounded up to
    // 124 so the numeral never falls short. Numerals taller than the minimum give a width below
    // own_width.
    return static_cast<int>(std::ceil(smallest_numeral_px / n->height_px * own_width));
}

} // namespace orvane::artwork
