// Orvane panel host: the words of other makers' gauge names and the Orvane gauge each means.
#include "host/panel/gauge_suggestions.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "host/core/instrument_rows.h"
#include "host/core/text.h"

namespace orvane::host {

namespace {

// Words a row leaves out, space-separated, in one to four parts: a row's own string, or one
// of the lists below, which some rows share.
struct Unless {
    std::array<std::string_view, 4> parts{};
    constexpr Unless() = default;
    constexpr Unless(const char* words) : parts{words} {}
    constexpr Unless(const std::array<std::string_view, 4>& lists) : parts(lists) {}
};

// One way of naming an instrument.
struct SuggestionRow {
    std::string_view gauge; // the module's gauge it suggests
    std::string_view words; // every one of these must stand in the name (space-separated)
    Unless unless;          // none of these may, in the gauge's name or its module's
};

// The words of the shared lists, each written once.
// The autopilot's knobs, bugs, modes and holds: "Heading Select", "KAP140", "VS Hold".
constexpr std::string_view autopilot_words =
    "bug select sel preselect autopilot ap kap hold arm mode";
// What shares the altimeter's and the climb indicator's words without being either: the
// alternator and its load ("Alt_Load"), the cabin's pressure, the alternate static source and
// air, a vertical card compass, an altitude encoder.
constexpr std::string_view altitude_words = "alternator altn load gen generator volt bus cabin "
                                            "press pressurization pressurisation diff static "
                                            "source air card encoder";
// A second receiver's indicator: Orvane's VOR1 reads the first navigation receiver only.
constexpr std::string_view second_receiver_words = "2 ii second";

// The lists rows name in frame/instruments.def.
constexpr std::array<std::string_view, 4> autopilot = {autopilot_words};
constexpr std::array<std::string_view, 4> altitude_lookalikes = {autopilot_words, altitude_words};
constexpr std::array<std::string_view, 4> receiver_lookalikes = {autopilot_words,
                                                                 second_receiver_words};

// Words for which no instrument is offered, whatever else the name says: switches, knobs and
// icons; warning lights and alerters; radios and their heads; radar; tapes and strips, which
// no round face fills.
constexpr std::array<std::string_view, 5> never = {
    "switch sw knob button btn lever handle toggle icon",
    "light lamp led annun warn caution alert alarm",
    "comm com radio gps adf dme transponder xpdr squawk audio marker mkr kx kma gns gtx gma "
    "freq mhz khz", // not "kt" or "kn": "Airspeed KT" is in knots
    "radar radalt rad",
    "tape strip ribbon",
};

// Every way of naming each instrument, as the instrument list gives them.
// ORDER: among rows that match as many words, the earlier is the better suggestion: slot
// order, then each instrument's rows as the list gives them, best first.
constexpr auto table = slot_order(std::array{
#define ORVANE_CALLED(ID, words, unless)                                                           \
    Slotted<SuggestionRow>{instrument::ID.slot, {instrument::ID.name, words, unless}},
#include "frame/instruments.def"
});
static_assert(table.front().gauge == "Airspeed"); // slot 0, its best row first

// A box this many times wider or taller than a face's own shape is not offered that face: a
// tape (43 x 172) or a radio head (271 x 44) is not a round instrument's hole, though a
// squat compass window (about 1.6 times as wide as tall) is.
constexpr double shape_tolerance = 2.0;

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

// Whether the name has any word of the space-separated list.
bool has_any(const std::vector<std::string>& words, std::string_view list) {
    const std::vector<std::string_view> each = split_words(list);
    return std::any_of(each.begin(), each.end(), [&](auto w) { return has_word(words, w); });
}

// Whether the gauge's name or its module's has a word of the lists.
template <std::size_t count>
bool left_out(const std::vector<std::string>& gauge, const std::vector<std::string>& module,
              const std::array<std::string_view, count>& lists) {
    return std::any_of(lists.begin(), lists.end(), [&](std::string_view list) {
        return has_any(gauge, list) || has_any(module, list);
    });
}

// The name of `names` that is the table's gauge `gauge`, if any.
const std::string* known_name(std::string_view gauge, const std::vector<std::string>& names) {
    const auto known = std::find_if(names.begin(), names.end(),
                                    [&](const std::string& n) { return same_text(n, gauge); });
    return known == names.end() ? nullptr : &*known;
}

// The gauges the words of `name` suggest, best first; `module` is the line's module, whose
// words may leave a row out but never suggest one.
std::vector<std::string> suggested_by_words(std::string_view name, std::string_view module,
                                            const std::vector<std::string>& names) {
    const std::vector<std::string> words = words_of(name);
    const std::vector<std::string> module_words = words_of(module);
    if (left_out(words, module_words, never)) return {};
    struct Hit {
        std::string_view gauge; // the row's gauge
        std::size_t matched;    // how many words it matched
        std::size_t row;        // its place in the table
    };
    std::vector<Hit> hits;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const SuggestionRow& row = table[r];
        const std::vector<std::string_view> need = split_words(row.words);
        if (!std::all_of(need.begin(), need.end(), [&](auto w) { return has_word(words, w); }))
            continue;
        if (left_out(words, module_words, row.unless.parts)) continue;
        hits.push_back({row.gauge, need.size(), r});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.matched != b.matched ? a.matched > b.matched : a.row < b.row;
    });
    std::vector<std::string> out;
    for (const Hit& h : hits) {
        const std::string* known = known_name(h.gauge, names);
        if (known == nullptr || std::find(out.begin(), out.end(), *known) != out.end()) continue;
        out.push_back(*known);
    }
    return out;
}

// Whether a gauge line named so is barred from the module's gauge `gauge` by the words every
// row of it leaves out, or by the words no gauge is offered for: a misspelt "Orvane!VOR2" is
// a second receiver's, and not VOR1 misspelt.
bool barred(std::string_view name, std::string_view module, std::string_view gauge) {
    const std::vector<std::string> words = words_of(name);
    const std::vector<std::string> module_words = words_of(module);
    if (left_out(words, module_words, never)) return true;
    bool any = false;
    for (const SuggestionRow& row : table) {
        if (!same_text(row.gauge, gauge)) continue;
        any = true;
        if (!left_out(words, module_words, row.unless.parts)) return false;
    }
    return any;
}

// The receiver a VOR's name numbers: 1, 2 (any second-receiver word), or 0 for none.
int receiver_number(std::string_view name) {
    const std::vector<std::string> words = words_of(name);
    if (has_any(words, second_receiver_words)) return 2;
    return has_word(words, "1") ? 1 : 0;
}

// Whether a box of w x h is far from the face's own shape.
bool far_from_shape(int w, int h, const FaceSize& face) {
    if (w <= 0 || h <= 0 || face.w <= 0 || face.h <= 0) return false;
    const double ratio = (static_cast<double>(w) * face.h) / (static_cast<double>(h) * face.w);
    return ratio > shape_tolerance || ratio < 1.0 / shape_tolerance;
}

// The largest box of the face's shape centred in x, y, w, h; rounded to whole units, the
// spare unit of an odd margin going right or down.
GaugeBox shaped_box(int x, int y, int w, int h, const FaceSize& face) {
    const auto scaled = [](long long v, long long num, long long den) {
        return static_cast<int>((2 * v * num + den) / (2 * den)); // v * num / den, rounded
    };
    if (static_cast<long long>(w) * face.h > static_cast<long long>(h) * face.w) {
        const int fitted = std::max(1, scaled(h, face.w, face.h));
        return {x + (w - fitted) / 2, y, fitted, h};
    }
    const int fitted = std::max(1, scaled(w, face.h, face.w));
    return {x, y + (h - fitted) / 2, w, fitted};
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
    std::vector<std::string> out = suggested_by_words(gauge, module, names);
    return out.empty() ? suggested_by_words(module, module, names) : out;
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
                                std::string_view module_name, const FaceSizes& faces) {
    const std::string* vor1 = known_name(instrument::VOR1.name, names);
    // A line's offers: the module's gauges, best first.
    struct Offer {
        const PanelGauge* line;
        std::vector<std::string> gauges;
        bool misspelt;
    };
    std::vector<Offer> offers;
    // The first receiver's indicator is taken by a line of the module's own VOR1, or by a
    // line whose name says it is the first.
    bool first_taken = false;
    for (const PanelGauge& g : window.gauges) {
        std::vector<std::string> offered;
        bool misspelt = false;
        if (same_text(g.module, module_name)) {
            const bool known = known_name(g.gauge, names) != nullptr;
            if (known) {
                if (vor1 != nullptr && same_text(g.gauge, *vor1)) first_taken = true;
                continue;
            }
            const auto meant = nearest_name(g.gauge, names);
            if (meant && !barred(g.gauge, "", *meant)) offered = {*meant};
            misspelt = true;
        } else {
            offered = suggested_gauges(g.module, g.gauge, names);
        }
        // A box far from a face's shape is not offered it.
        if (faces && g.w && g.h) {
            std::erase_if(offered, [&](const std::string& name) {
                const std::optional<FaceSize> face = faces(module_name, name);
                return face && far_from_shape(*g.w, *g.h, *face);
            });
        }
        const bool offers_vor1 =
            vor1 != nullptr && std::find(offered.begin(), offered.end(), *vor1) != offered.end();
        if (offers_vor1 && receiver_number(g.gauge) == 1) first_taken = true;
        offers.push_back({&g, std::move(offered), misspelt});
    }
    // A second VOR in the window, its name giving no number, is a second receiver's: the
    // first such line in the file is the first receiver's unless another line is.
    const auto offers_first = [&](const Offer& o) {
        return vor1 != nullptr && !o.gauges.empty() && o.gauges.front() == *vor1 &&
               receiver_number(o.line->gauge) == 0;
    };
    const Offer* first = nullptr;
    if (!first_taken) {
        const auto at = std::find_if(offers.begin(), offers.end(), offers_first);
        if (at != offers.end()) first = &*at;
    }
    for (Offer& o : offers) {
        if (vor1 == nullptr || &o == first || receiver_number(o.line->gauge) == 1) continue;
        std::erase(o.gauges, *vor1);
    }
    std::vector<Adoption> out;
    for (Offer& o : offers) {
        if (o.gauges.empty()) continue;
        const PanelGauge& g = *o.line;
        Adoption a;
        a.line = g.line;
        a.key = g.key;
        a.module = g.module;
        a.gauge = g.gauge;
        a.suggested = o.gauges.front();
        a.others.assign(o.gauges.begin() + 1, o.gauges.end());
        a.misspelt = o.misspelt;
        a.x = g.x;
        a.y = g.y;
        a.w = g.w;
        a.h = g.h;
        a.parameter = g.parameter;
        if (faces && g.w && g.h && *g.w > 0 && *g.h > 0) {
            if (const std::optional<FaceSize> face = faces(module_name, a.suggested);
                face && face->w > 0 && face->h > 0) {
                const GaugeBox b = shaped_box(g.x, g.y, *g.w, *g.h, *face);
                if (b.w != *g.w || b.h != *g.h) a.shaped = b;
            }
        }
        out.push_back(std::move(a));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Adoption& a, const Adoption& b) { return a.line < b.line; });
    return out;
}

} // namespace orvane::host
