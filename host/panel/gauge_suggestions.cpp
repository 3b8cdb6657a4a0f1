// Orvane panel host: the words of other makers' gauge names and the Orvane gauge each means.
#include "host/panel/gauge_suggestions.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "host/core/instrument_rows.h"
#include "host/core/text.h"

namespace orvane::host {

namespace {

// One way of naming an instrument.
struct SuggestionRow {
    std::string_view gauge;  // the module's gauge it suggests
    std::string_view words;  // every one of these must stand in the name (space-separated)
    std::string_view unless; // none of these may (space-separated)
};

constexpr std::string_view radios = "comm com radio gps adf dme transponder xpdr audio";
constexpr std::string_view autopilot = "bug select autopilot ap";

// Every way of naming each instrument, as the instrument list gives them.
// ORDER: among rows that match as many words, the earlier is the better suggestion: slot
// order, then each instrument's rows as the list gives them, best first.
constexpr auto table = slot_order(std::array{
#define ORVANE_CALLED(ID, words, unless)                                                           \
    Slotted<SuggestionRow>{instrument::ID.slot, {instrument::ID.name, words, unless}},
#include "frame/instruments.def"
});
static_assert(table.front().gauge == "Airspeed"); // slot 0, its best row first

// A name's words, in lower case.
std::vector<std::string> words_of(std::string_view name) {
    std::vector<std::string> out;
    std::string word;
    const auto kind = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isdigit(u) ? 1 : std::islower(u) ? 2 : std::isupper(u) ? 3 : 0;
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const int k = kind(name[i]);
        const int before = i > 0 ? kind(name[i - 1]) : 0;
        const bool split = k == 0 || (k == 1) != (before == 1) || (before == 2 && k == 3) ||
                           (before == 3 && k == 3 && i + 1 < name.size() &&
                            kind(name[i + 1]) == 2); // "RPMIndicator": rpm, indicator
        if (split && !word.empty()) {
            out.push_back(word);
            word.clear();
        }
        if (k != 0) word += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

std::vector<std::string_view> split_words(std::string_view list) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t space = std::min(list.find(' ', start), list.size());
        if (space > start) out.push_back(list.substr(start, space - start));
        start = space + 1;
    }
    return out;
}

// Whether the name has the word: the same, or a word of four letters or more starting one.
bool has_word(const std::vector<std::string>& words, std::string_view w) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& n) {
        return n == w || (w.size() >= 4 && n.starts_with(w));
    });
}

std::vector<std::string> suggested_by_words(std::string_view name,
                                            const std::vector<std::string>& names) {
    const std::vector<std::string> words = words_of(name);
    struct Hit {
        std::string_view gauge; // the row's gauge
        std::size_t matched;    // how many words it matched
        std::size_t row;        // its place in the table
    };
    std::vector<Hit> hits;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const SuggestionRow& row = table[r];
        const std::vector<std::string_view> need = split_words(row.words);
        const std::vector<std::string_view> unless = split_words(row.unless);
        if (!std::all_of(need.begin(), need.end(), [&](auto w) { return has_word(words, w); }))
            continue;
        if (std::any_of(unless.begin(), unless.end(), [&](auto w) { return has_word(words, w); }))
            continue;
        hits.push_back({row.gauge, need.size(), r});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.matched != b.matched ? a.matched > b.matched : a.row < b.row;
    });
    std::vector<std::string> out;
    for (const Hit& h : hits) {
        const auto known = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
            return same_text(n, h.gauge);
        });
        if (known == names.end() || std::find(out.begin(), out.end(), *known) != out.end())
            continue;
        out.push_back(*known);
    }
    return out;
}

// Case-insensitive edits between a and b, stopping above 3.
int name_distance(std::string_view a, std::string_view b) {
    if (a.size() > b.size() + 3 || b.size() > a.size() + 3) return 4;
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            const bool same = same_text(a.substr(i - 1, 1), b.substr(j - 1, 1));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

} // namespace

std::vector<std::string> suggested_gauges(std::string_view module, std::string_view gauge,
                                          const std::vector<std::string>& names) {
    std::vector<std::string> out = suggested_by_words(gauge, names);
    return out.empty() ? suggested_by_words(module, names) : out;
}

std::optional<std::string> nearest_name(std::string_view gauge,
                                        const std::vector<std::string>& names) {
    std::optional<std::string> best;
    int best_distance = static_cast<int>(std::max<std::size_t>(2, gauge.size() / 3)) + 1;
    for (const std::string& n : names) {
        const int d = name_distance(gauge, n);
        if (d < best_distance) {
            best = n;
            best_distance = d;
        }
    }
    return best;
}

std::vector<Adoption> adoptions(const PanelWindow& window, const std::vector<std::string>& names,
                                std::string_view module_name) {
    std::vector<Adoption> out;
    for (const PanelGauge& g : window.gauges) {
        std::vector<std::string> offered;
        bool misspelt = false;
        if (same_text(g.module, module_name)) {
            const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return same_text(n, g.gauge);
            });
            if (known) continue;
            if (const auto meant = nearest_name(g.gauge, names)) offered = {*meant};
            misspelt = true;
        } else {
            offered = suggested_gauges(g.module, g.gauge, names);
        }
        if (offered.empty()) continue;
        Adoption a;
        a.line = g.line;
        a.key = g.key;
        a.module = g.module;
        a.gauge = g.gauge;
        a.suggested = offered.front();
        a.others.assign(offered.begin() + 1, offered.end());
        a.misspelt = misspelt;
        a.x = g.x;
        a.y = g.y;
        a.w = g.w;
        a.h = g.h;
        a.parameter = g.parameter;
        out.push_back(std::move(a));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Adoption& a, const Adoption& b) { return a.line < b.line; });
    return out;
}

} // namespace orvane::host
