// Orvane panel host: reading panel.cfg, line by line, the way the simulator reads it.
#include "host/panel_config.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include "host/module.h"
#include "host/text.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// '\r' counts as a space here, which is how CRLF files work: parse_panel_config cuts at '\n' alone
// and leaves the '\r' on the line.
std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The line up to its comment ("//" or ';').
std::string_view without_comment(std::string_view line) {
    const std::size_t slashes = line.find("//");
    const std::size_t semicolon = line.find(';');
    // npos is the largest size_t, so the smaller position is the comment that starts first, and a
    // line with neither mark is kept whole.
    return line.substr(0, std::min(slashes, semicolon));
}

// A whole decimal integer with an optional sign, or nothing.
std::optional<int> whole_number(std::string_view s) {
    int value = 0;
    if (!parse_whole(trimmed(s), value)) return std::nullopt;
    return value;
}

// "windowNN" (any case) to NN, or nothing.
std::optional<int> window_number(std::string_view name) {
    const std::string n = lower_text(trimmed(name));
    // "window" is 6 characters, so one or two must follow: "window0" and "window00" both give 0,
    // "window100" gives nothing.
    if (!n.starts_with("window") || n.size() == 6 || n.size() > 8) return std::nullopt;
    return whole_number(std::string_view(n).substr(6));
}

// Yields one part more than there are separators, so the result is never empty and fields[0] is
// always there. "a,,b" gives "a", "" and "b". The parts are views into `s`, which must outlive
// them.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = s.find(separator, start);
        parts.push_back(trimmed(s.substr(start, at - start)));
        if (at == std::string_view::npos) return parts;
        // When the separator is the last character, start equals s.size(); the next find gives
        // npos and an empty last part is added.
        start = at + 1;
    }
}

// What section the reader is in.
enum class Section { none, titles, window, other };

// Fills cfg_ from lines handed to line() in file order, with finish() called once after the last.
// section_ carries over from line to line and decides how a key is read; number_ is the line that
// problems are reported against.
class Reader {
  public:
    explicit Reader(PanelConfig& cfg) : cfg_(cfg) {}

    void line(int number, std::string_view text) {
        number_ = number;
        text = trimmed(without_comment(text));
        if (text.empty()) return;
        if (text.front() == '[') return section(text);
        const std::size_t eq = text.find('=');
        // This stands before the '=' check, so free text in a section that is not read raises no
        // problem.
        if (section_ == Section::other) return;
        if (eq == std::string_view::npos)
            return problem("not a key=value line: '" + echoed(text) + "'");
        const std::string key = lower_text(trimmed(text.substr(0, eq)));
        // The cut is at the first '=', so a value may itself contain '='.
        const std::string_view value = trimmed(text.substr(eq + 1));
        if (section_ == Section::none) return problem("'" + key + "' stands before any section");
        if (section_ == Section::titles) return title(key, value);
        // Only Section::window is left here, and section() enters it together with a push_back, so
        // cfg_.windows.back() exists.
        window_key(key, value);
    }

    // Titles are matched after the last line because [Window Titles] may stand before or after the
    // windows it names. Windows without a title keep an empty one.
    void finish() {
        for (PanelWindow& w : cfg_.windows) {
            const auto found = titles_.find(w.number);
            if (found != titles_.end()) w.title = found->second;
        }
    }

  private:
    void problem(std::string message) { cfg_.problems.push_back({number_, message_line(message)}); }

    void section(std::string_view text) {
        if (text.back() != ']') { // skipped: the lines after it stay in the section before
            return problem("section header without its ']': '" + echoed(text) + "'");
        }
        // A lone "[" was turned away above, so text has at least 2 characters and size() - 2
        // cannot wrap. "[Window00]" has 10, and the 8 from index 1 are the name.
        const std::string_view name = trimmed(text.substr(1, text.size() - 2));
        if (lower_text(name) == "window titles") {
            section_ = Section::titles;
        } else if (const auto n = window_number(name)) {
            section_ = Section::window;
            // A repeated section number adds another window rather than merging;
            // PanelConfig::window then finds the first.
            cfg_.windows.push_back(PanelWindow{});
            cfg_.windows.back().number = *n;
            cfg_.windows.back().line = number_;
        } else {
            section_ = Section::other;
        }
    }

    void title(const std::string& key, std::string_view value) {
        const auto n = window_number(key);
        if (!n) return; // other keys of the titles section are not ours
        // emplace keeps the first title when a number is titled twice.
        titles_.emplace(*n, as_utf8(value));
    }

    void window_key(const std::string& key, std::string_view value) {
        PanelWindow& w = cfg_.windows.back();
        if (key == "file") {
            w.file = as_utf8(value);
        } else if (key == "size_mm") {
            size(w, value);
        } else if (key == "position") {
            const auto p = whole_number(value);
            if (!p || *p < 0 || *p > 8)
                return problem("position must be 0 to 8, not '" + echoed(value) + "'");
            // Set only once the value has passed, so a bad line leaves what an earlier one gave.
            w.position = p;
        } else if (key == "visible") {
            const auto v = whole_number(value);
            if (!v || (*v != 0 && *v != 1))
                return problem("visible must be 0 or 1, not '" + echoed(value) + "'");
            w.visible = *v == 1;
        } else if (key.starts_with("gauge") && whole_number(std::string_view(key).substr(5))) {
            gauge(w, key, value);
        }
    }

    // Width and height are set together or not at all: "200" or "200,0" is reported and leaves the
    // size as it was.
    void size(PanelWindow& w, std::string_view value) {
        const auto parts = split(value, ',');
        const auto width = parts.size() == 2 ? whole_number(parts[0]) : std::nullopt;
        const auto height = parts.size() == 2 ? whole_number(parts[1]) : std::nullopt;
        if (!width || !height || *width <= 0 || *height <= 0)
            return problem("size_mm must be two whole numbers above 0, not '" + echoed(value) +
                           "'");
        w.size_w = width;
        w.size_h = height;
    }

    void gauge(PanelWindow& w, const std::string& key, std::string_view value) {
        // Only stored gauges are compared, so a line that was refused does not block a later one
        // with the same key.
        for (const PanelGauge& g : w.gauges) {
            if (lower_text(g.key) == key)
                return problem(key + " is given twice; the first one is used");
        }
        const std::size_t bang = value.find('!');
        if (bang == std::string_view::npos || trimmed(value.substr(0, bang)).empty())
            return problem(key + ": no 'Module!' before the gauge name");
        // "Orvane!Airspeed, 10, 20, 150" gives "Airspeed", "10", "20" and "150": the name is field
        // 0 and the numbers follow, so a gauge name cannot hold a comma.
        const auto fields = split(value.substr(bang + 1), ',');
        PanelGauge g;
        g.line = number_;
        g.key = key;
        g.module = as_utf8(trimmed(value.substr(0, bang)));
        g.gauge = as_utf8(fields[0]);
        if (g.gauge.empty()) return problem(key + ": no gauge name after '!'");
        if (fields.size() < 3) return problem(key + ": needs a position: Module!Gauge, x, y");
        if (!coordinates(g, fields)) return;
        // The gauge is stored last, once every check has passed, so the list holds no half-read
        // line.
        w.gauges.push_back(std::move(g));
    }

    bool coordinates(PanelGauge& g, const std::vector<std::string_view>& fields) {
        static constexpr std::array<const char*, 4> names = {"x", "y", "width", "height"};
        std::array<std::optional<int>, 4> n{};
        // Number i sits in field i + 1. The loop ends with the fields given, leaving n empty for
        // an absent width or height; fields past the height are ignored.
        for (std::size_t i = 0; i < names.size() && i + 1 < fields.size(); ++i) {
            n[i] = whole_number(fields[i + 1]);
            if (!n[i]) {
                problem(g.key + ": " + names[i] + " '" + echoed(fields[i + 1]) +
                        "' is not a whole number from " +
                        std::to_string(std::numeric_limits<int>::min()) + " to " +
                        std::to_string(std::numeric_limits<int>::max()));
                return false;
            }
            // Only width and height must be positive; x and y may be negative.
            if (i >= 2 && *n[i] <= 0) {
                problem(g.key + ": " + names[i] + " must be above 0, not " + std::to_string(*n[i]));
                return false;
            }
        }
        // gauge() made sure of at least three fields, so x and y were both read and can be
        // dereferenced.
        g.x = *n[0];
        g.y = *n[1];
        g.w = n[2];
        g.h = n[3];
        return true;
    }

    PanelConfig& cfg_;
    Section section_ = Section::none;
    int number_ = 0;
    std::map<int, std::string> titles_;
};

// The Windows-1252 characters 0x80 to 0x9F, as Unicode; 0 where the code page has none.
constexpr std::array<char16_t, 32> cp1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The lead byte's top bits give the sequence length n, and 0 marks a byte that cannot lead. C3 A9
// passes as a two-byte sequence; a lone E9, the Windows-1252 e-acute, asks for three bytes and
// fails.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // The length check comes before the loop reads s[i + k]. C0 and C1 are refused because
        // they could only encode values below 0x80, which take one byte.
        if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        }
        i += n;
    }
    return true;
}

// Writes at most three bytes, enough below 0x10000; as_utf8 passes nothing higher. 0x20AC becomes
// E2 82 AC: its top 4 bits, then two groups of 6.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// The pointer reaches into `windows`, so it lasts only while the configuration lives and that
// vector is unchanged.
const PanelWindow* PanelConfig::window(int number) const {
    for (const PanelWindow& w : windows) {
        if (w.number == number) return &w;
    }
    return nullptr;
}

// Decided for each value passed in, not for the file, so one file may mix both encodings.
std::string as_utf8(std::string_view text) {
    if (valid_utf8(text)) return std::string(text);
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Outside 0x80 to 0x9F a Windows-1252 byte equals its Unicode number, so only that range
        // needs the table. The unsigned cast matters because char may be signed.
        const char32_t u = (c >= 0x80 && c < 0xA0) ? cp1252_high[c - 0x80] : c;
        append_utf8(out, u == 0 ? U'\uFFFD' : u);
    }
    return out;
}

PanelConfig parse_panel_config(std::string_view text, std::string name) {
    PanelConfig cfg;
    cfg.name = std::move(name);
    // Left in place, the mark would hide the '[' of a header on the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Reader reader(cfg);
    int number = 1;
    // With `<=`, text ending in '\n' gives one more, empty line, which the reader skips. The last
    // line's end is text.size(), so start moves past it and the loop stops.
    for (std::size_t start = 0; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        reader.line(number, text.substr(start, end - start));
        start = end + 1;
    }
    reader.finish();
    return cfg;
}

PanelConfig read_panel_config(const fs::path& path) {
    std::error_code ec;
    // Asked first because on some platforms a folder opens as a stream without error. With `ec`
    // the query does not throw; a missing path falls through to the open below.
    if (fs::is_directory(path, ec))
        throw HostError(path.string() + " is a folder, not a panel configuration");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read panel configuration " + path.string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // This also turns away UTF-16 files, whose ASCII characters each carry a zero byte.
    if (text.find('\0') != std::string::npos)
        throw HostError(path.string() + " is not a text file");
    PanelConfig cfg = parse_panel_config(text, path.filename().string());
    // A bare "panel.cfg" has no parent path; "." gives find_beside a folder it can list.
    cfg.folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return cfg;
}

// Walks down from `folder` one step at a time, taking each name as spelled on disk, so
// "Texture\Back.bmp" can find "texture/back.bmp" on a case-sensitive file system.
std::optional<fs::path> find_beside(const fs::path& folder, std::string_view name) {
    name = trimmed(name);
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find(':') != std::string_view::npos)
        return std::nullopt;
    fs::path at = folder;
    // A copy that can be changed, and that must outlive the loop because split returns views into
    // it.
    std::string steps(name);
    std::replace(steps.begin(), steps.end(), '\\', '/');
    for (const std::string_view step : split(steps, '/')) {
        if (step.empty() || step == ".") continue;
        if (step == "..") return std::nullopt;
        std::error_code ec;
        std::optional<fs::path> match;
        if (fs::exists(at / step, ec)) match = at / step; // the exact name first
        for (const auto& entry : fs::directory_iterator(at, ec)) {
            if (match) break;
            if (same_text(entry.path().filename().string(), step)) {
                match = entry.path();
                break;
            }
        }
        // `ec` is set when `at` cannot be listed, for example when an earlier step matched a file
        // instead of a folder.
        if (ec || !match) return std::nullopt;
        at = *match;
    }
    std::error_code ec;
    // A name such as "." or one that ends at a folder gets this far, but only a regular file is
    // returned.
    if (!fs::is_regular_file(at, ec)) return std::nullopt;
    return at;
}

} // namespace orvane::host
