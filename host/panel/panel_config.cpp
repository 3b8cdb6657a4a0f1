// Orvane panel host: reading panel.cfg, line by line, the way the simulator reads it.
#include "host/panel/panel_config.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "host/panel/panel_text.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// An empty text is no number, so a bare "gauge" or "window" is not taken as numbered. Runs longer
// than max_key_digits are refused as well, and a gauge key with such a run ends up in other_key,
// which warns about it.
bool all_digits(std::string_view s) {
    return !s.empty() && s.size() <= max_key_digits &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<prefix>NN" (lower case already) to NN, or nothing.
std::optional<int> numbered(std::string_view name, std::string_view prefix) {
    // The conversion below is dereferenced without a test and narrowed to int, so it depends on
    // this check having let through only a short, non-empty run of digits. Leading zeros do not
    // count: "gauge7" and "gauge07" both give 7 and so are the same gauge.
    if (!name.starts_with(prefix) || !all_digits(name.substr(prefix.size()))) return std::nullopt;
    return static_cast<int>(*whole_number<long long>(name.substr(prefix.size())));
}

// Cuts s at each separator and trims the parts, which are views into s and must not outlive it.
// There is at least one part even for an empty s, so callers may use parts[0] unasked. Empty parts
// are kept: "640," gives "640" and "".
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = s.find(separator, start);
        // With no separator left, at is npos and the count is longer than what remains, so substr
        // stops at the end of s. After a trailing separator start equals s.size(), which substr
        // accepts and answers with an empty part.
        parts.push_back(trimmed_text(s.substr(start, at - start)));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Edits (insert, delete, change, swap of neighbours) between a and b; 2 stands for "more
// than one", which is all the callers ask.
int edit_distance(std::string_view a, std::string_view b) {
    // Sets the size of the table below, which has one row and column more than this for the empty
    // prefix. Longer texts must be turned away before the loops, or they would index past it.
    constexpr std::size_t longest = 31; // no key the simulator knows is longer
    // Lengths that differ by two or more need at least two inserts or deletes, so the answer is
    // known without filling the table.
    if (a.size() > b.size() + 1 || b.size() > a.size() + 1 || a.size() > longest ||
        b.size() > longest)
        return 2;
    // d[i][j] is the number of edits that turn the first i characters of a into the first j of b.
    // Row 0 and column 0 are pure inserts and deletes.
    std::array<std::array<int, longest + 1>, longest + 1> d{};
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap of neighbours counts as one edit rather than two changes. For "guage" against
            // "gauge", at i = 3 and j = 3 the pairs "ua" and "au" cross, so the cost is d[1][1] +
            // 1 = 1, and the equal "ge" adds nothing.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return std::min(d[a.size()][b.size()], 2);
}

// Keys of a window or virtual cockpit section the simulator knows; the first six are read.
constexpr std::array<std::string_view, 22> window_keys = {
    "file",
    "size_mm",
    "position",
    "visible",
    "pixel_size",
    "texture",
    "file_640",
    "file_800",
    "file_1024",
    "file_1280",
    "file_1600",
    "window_size",
    "window_pos",
    "window_size_ratio",
    "ident",
    "zorder",
    "nomenu",
    "background_color",
    "type",
    "child_3d",
    "render_3d_window",
    "no_luminous",
};
// Stops the build when a key is put in before or among the first six. Those are the keys
// Reader::window_key has a branch of its own for; the remaining ones are only known by name.
static_assert(window_keys[0] == "file" && window_keys[5] == "texture");

// What section the reader is in.
enum class Section { none, titles, window, fltsim, ignored, other };

// Writes a number as section names are usually written: 7 becomes "07", 12 stays "12".
std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Reads the file as a small state machine: a header sets section_ and current_, and the key lines
// after it are handled by that state. Call line() for each line in file order, then finish() once,
// because titles, gauge gaps and shared idents can be judged only when the whole file is known.
// The PanelConfig and the listed lines are referred to, not copied, so both must outlive the
// reader.
class Reader {
  public:
    Reader(PanelConfig& cfg, std::span<const int> listed_lines)
        : cfg_(cfg), listed_lines_(listed_lines) {}

    // Takes one line without its LF. The checks on raw line ends and byte-order marks come first,
    // then headers, then the key lines of the current section. has_bom is passed in because the
    // caller looks at the raw bytes, before any conversion.
    void line(int number, std::string_view text, bool has_bom) {
        number_ = number;
        quiet_ = false;
        // The caller splits at LF, so a CR at the very end is just the first half of a CRLF. Only
        // a CR with more text behind it, as in "a\rb", is reported.
        const std::size_t cr = text.find('\r');
        if (cr != std::string_view::npos && cr + 1 < text.size() &&
            !trimmed_text(text.substr(cr)).empty()) {
            problem(PanelProblem::error,
                    "the line ends here are CR alone, without LF; the simulator reads CRLF or "
                    "LF, so all that follows is one line with the first");
            // Set after the report, since problem() says nothing while quiet_ is on. The line is
            // still read as usual below, but its later checks add no second message about the same
            // cause.
            quiet_ = true;
        }
        // The comment is cut only after the CR check, so a lone CR inside a comment is noticed
        // too: the text behind it would otherwise vanish with the comment.
        text = trimmed_text(without_comment(text));
        if (has_bom) {
            std::string_view rest = text;
            // The mark may have stood in the comment just cut off; then it is not found here and
            // the message echoes the whole line. Otherwise the message echoes what follows the
            // mark.
            const std::size_t at = rest.find(utf8_bom);
            if (at != std::string_view::npos)
                rest = trimmed_text(rest.substr(at + utf8_bom.size()));
            problem(PanelProblem::error,
                    "a byte-order mark stands inside the file; the simulator reads it as three "
                    "characters, so '" +
                        echoed(rest) + "' is not read as it looks");
            quiet_ = true;
        }
        if (text.empty()) return;
        if (text.front() == '[') return section(text);
        // This comes before the search for '=', so free text in sections that are not read raises
        // no error. Headers were handled above, so an ignored section still ends at the next one.
        if (section_ == Section::other || section_ == Section::ignored) return;
        const std::size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            return problem(PanelProblem::error, "not a key=value line: '" + echoed(text) + "'");
        const std::string_view key = trimmed_text(text.substr(0, eq));
        const std::string_view value = trimmed_text(text.substr(eq + 1));
        if (section_ == Section::none)
            return problem(PanelProblem::error, "'" + echoed(key) + "' stands before any section");
        if (section_ == Section::titles) return title(key, value);
        if (section_ == Section::fltsim) return fltsim(key, value);
        window_key(key, value);
    }

    // Does the checks that need the whole file. [Window Titles] may stand after the windows it
    // names, and gauge lines may come in any order, so neither can be settled while reading. Each
    // problem reported from here must pass its own section and line, as number_ and current_ still
    // point at the end of the file.
    void finish() {
        for (PanelWindow& w : cfg_.windows) {
            const auto found = titles_.find(w.number);
            if (found != titles_.end()) w.title = found->second.title;
        }
        for (PanelWindow& w : cfg_.windows) gauge_gap(w);
        for (PanelWindow& w : cfg_.vcockpits) gauge_gap(w);
        // Without a [Window Titles] section the check is skipped; otherwise every window of such a
        // file would be reported as having no title.
        if (titles_seen_) window_titles();
        shared_idents();
        // The checks above add problems for earlier lines, so the list is put back in line order.
        // The sort is stable: problems of one line stay in the order they were found.
        std::stable_sort(
            cfg_.problems.begin(), cfg_.problems.end(),
            [](const PanelProblem& a, const PanelProblem& b) { return a.line < b.line; });
    }

  private:
    struct GaugeKey {
        int number;      // NN
        std::string key; // as written
        int line;        // its line
    };

    // A section's identity as a map key.
    struct IdLess {
        // Kind is compared before number, so Window03 and VCockpit03 keep separate gauge lists in
        // present_.
        bool operator()(const PanelSectionId& a, const PanelSectionId& b) const {
            return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
        }
    };

    struct Title {
        int line;          // its line
        std::string key;   // "Window00", as written
        std::string title; // the window's title
    };

    // Adds a problem to the list, or only counts it once the list is full. Left out, section and
    // line mean the section and line being read; a line of 0 stands for "not given", as lines
    // count from 1.
    void problem(PanelProblem::Severity severity, std::string message,
                 std::optional<PanelSectionId> section = std::nullopt, int line = 0) {
        if (quiet_) return;
        const int at = line != 0 ? line : number_;
        const PanelSectionId id = section.value_or(current_id());
        // Past the bound a problem is added to its section's count instead of the list, which
        // keeps a badly broken file from growing the list without end. Problems on the caller's
        // listed lines are exempt, so the list can exceed the bound by those.
        if (cfg_.problems.size() >= max_listed_problems &&
            std::find(listed_lines_.begin(), listed_lines_.end(), at) == listed_lines_.end())
            return cfg_.unlisted[id].add(severity);
        cfg_.problems.push_back({severity, cfg_.file, at, id, message_line(message)});
    }

    // Outside a window or virtual cockpit, as in [Window Titles] or [fltsim], current_ is null and
    // the problem belongs to no section.
    PanelSectionId current_id() const {
        return current_ != nullptr ? current_->id : PanelSectionId{};
    }

    void section(std::string_view text) {
        // The text begins with '[', so a lone "[" also fails here. What passes has at least two
        // characters, which the substr below needs: its count is size() - 2.
        if (text.back() != ']') { // skipped: the lines after it stay in the section before
            return problem(PanelProblem::error,
                           "section header without its ']': '" + echoed(text) + "'");
        }
        const std::string written(text);
        const std::string name = lower_text(trimmed_text(text.substr(1, text.size() - 2)));
        // Cleared before anything else is reported, so a problem with this header is not booked on
        // the window before it. It also lets go of a pointer that the push_back below could leave
        // dangling.
        current_ = nullptr;
        const auto window = numbered(name, "window");
        const auto vcockpit = numbered(name, "vcockpit");
        // One spelling for each numbered section: "[Window0]" and "[WINDOW00]" both become
        // "window0", so the second counts as a repeat of the first.
        const std::string canonical = window     ? "window" + std::to_string(*window)
                                      : vcockpit ? "vcockpit" + std::to_string(*vcockpit)
                                                 : name;
        // A section that was met before the limit still goes on to the repeat check and gets that
        // message. For new ones sections_full_ keeps the limit's message to a single one, while
        // each is still ignored.
        if (sections_.size() >= max_panel_sections && !sections_.contains(canonical)) {
            section_ = Section::ignored;
            if (!sections_full_)
                problem(PanelProblem::error, "more than " + std::to_string(max_panel_sections) +
                                                 " sections; " + echoed(written) +
                                                 " and the sections after it are not read");
            sections_full_ = true;
            return;
        }
        // emplace leaves an existing entry alone, so the map keeps the line of the first header,
        // which the message about a repeat names.
        const auto [first, fresh] = sections_.emplace(canonical, number_);
        if (!fresh) return repeated(written, name, first->second, window, vcockpit);
        if (name == "window titles") {
            section_ = Section::titles;
            titles_seen_ = true;
        } else if (name == "fltsim") {
            section_ = Section::fltsim;
        } else if (window || vcockpit) {
            // current_ points into this vector and holds only until the next push_back on it. That
            // happens only here, where current_ is set anew at once.
            std::vector<PanelWindow>& list = window ? cfg_.windows : cfg_.vcockpits;
            list.push_back(PanelWindow{});
            current_ = &list.back();
            current_->id = {window ? PanelSectionId::window : PanelSectionId::vcockpit,
                            window ? *window : *vcockpit};
            current_->number = current_->id.number;
            current_->line = number_;
            current_->section = echoed(written);
            section_ = Section::window;
            // Duplicates are judged within one section: gauge00 may stand in every window.
            // entries_ is not reset here, because its bound is for the whole file.
            gauge_lines_.clear();
            window_key_lines_.clear();
            if (window && *window > max_window_number)
                problem(PanelProblem::error, written +
                                                 ": the simulator opens at most Window00 to "
                                                 "Window" +
                                                 std::to_string(max_window_number));
        } else {
            section_ = Section::other;
        }
    }

    // A section given again: the simulator reads the first one only.
    void repeated(const std::string& written, const std::string& name, int first,
                  std::optional<int> window, std::optional<int> vcockpit) {
        // Makes line() drop the keys that follow, so they cannot add to or overwrite the first
        // section. current_ is null by now, which is why the id is built by hand: the problem
        // should show at the window of that number.
        section_ = Section::ignored;
        PanelSectionId id;
        if (window) id = {PanelSectionId::window, *window};
        if (vcockpit) id = {PanelSectionId::vcockpit, *vcockpit};
        // Repeating a section that is read loses lines and is an error; repeating any other
        // changes nothing here and is only a warning.
        const bool read = window || vcockpit || name == "window titles" || name == "fltsim";
        problem(read ? PanelProblem::error : PanelProblem::warning,
                echoed(written) + " is given again (first at line " + std::to_string(first) +
                    "); the simulator reads the first one only" +
                    (read ? ", so the lines of this one are not used" : ""),
                id);
    }

    void title(std::string_view key, std::string_view value) {
        // Compared by number, so "Window1" and "Window01" are the same title. The key is kept as
        // written for the messages.
        const auto n = numbered(lower_text(key), "window");
        if (!n) return; // other keys of the titles section are not ours
        // emplace does not replace, so the first title stays, as the message says.
        if (!titles_.emplace(*n, Title{number_, std::string(key), std::string(value)}).second)
            problem(PanelProblem::error,
                    std::string(key) + " is given twice in [Window Titles]; the first is used");
    }

    void fltsim(std::string_view key, std::string_view value) {
        if (lower_text(key) != "alias") return;
        // An empty "alias=" does not count as given: it is reported below, and a later alias line
        // can still name the panel.
        if (!cfg_.alias.empty())
            return problem(PanelProblem::error, "alias is given twice; the first is used");
        cfg_.alias = value;
        cfg_.alias_line = number_;
        if (value.empty()) problem(PanelProblem::error, "alias= names no panel");
    }

    // Handles a key line of the current window or virtual cockpit; it relies on current_ being
    // set, which holds whenever section_ is Section::window. The six keys with a branch of their
    // own are never counted in entries_. Other known keys, such as ident, are counted and go to
    // other_key.
    void window_key(std::string_view written, std::string_view value) {
        PanelWindow& w = *current_;
        const std::string key = lower_text(written);
        if (std::find(window_keys.begin(), window_keys.end(), key) != window_keys.end()) {
            const auto [first, fresh] = window_key_lines_.emplace(key, number_);
            if (!fresh)
                problem(PanelProblem::warning,
                        echoed(written) + " is given twice in " + w.section + ", at lines " +
                            std::to_string(first->second) + " and " + std::to_string(number_) +
                            "; the preview uses line " + std::to_string(number_) + ": keep one");
        }
        if (key == "file") {
            w.file = value;
            w.file_line = number_;
        } else if (key == "size_mm") {
            size(w, value);
        } else if (key == "pixel_size") {
            pixel_size(w, value);
        } else if (key == "texture") {
            w.texture = value;
        } else if (key == "position") {
            const auto p = whole_number<long long>(value);
            if (!p || *p < 0 || *p > 8)
                return problem(PanelProblem::error,
                               "position must be 0 to 8, not '" + echoed(value) + "'");
            w.position = static_cast<int>(*p);
        } else if (key == "visible") {
            const auto v = whole_number<long long>(value);
            if (!v || (*v != 0 && *v != 1))
                return problem(PanelProblem::error,
                               "visible must be 0 or 1, not '" + echoed(value) + "'");
            w.visible = *v == 1;
        } else if (++entries_ > max_panel_entries) {
            if (entries_ == max_panel_entries + 1)
                problem(PanelProblem::error, "more than " + std::to_string(max_panel_entries) +
                                                 " gauge and other key lines; this one and "
                                                 "those after it are not read");
        } else if (const auto n = numbered(key, "gauge")) {
            gauge(w, *n, key, value);
        } else {
            other_key(w, written, value);
        }
    }

    // A key the preview does not use: kept; named when it looks like a misspelt known key.
    void other_key(PanelWindow& w, std::string_view written, std::string_view value) {
        // Stored before any check, so even a line that gets a warning is kept. shared_idents later
        // finds the ident keys in this list.
        w.others.push_back({number_, std::string(written), std::string(value)});
        const std::string key = lower_text(written);
        if (std::find(window_keys.begin(), window_keys.end(), key) != window_keys.end()) return;
        if (numbered(key, "htmlgauge"))
            return problem(PanelProblem::note, "`" + echoed(written) +
                                                   "`: an HTML gauge of a later simulator; not "
                                                   "drawn");
        // Numbered gauge keys were taken by window_key already, so what arrives here has no
        // digits, too many, or other characters after "gauge".
        if (key.starts_with("gauge"))
            return problem(PanelProblem::warning,
                           "`" + echoed(written) +
                               "` is not a gauge key the simulator reads (gauge and 1 to " +
                               std::to_string(max_key_digits) +
                               " digits), so this line is not a gauge");
        // The index where the trailing digits begin. "guage05" gives 5: "guage" is one swap from
        // "gauge", and the hint reads gauge05. For a key of digits only, npos + 1 wraps to 0,
        // which the test for digits > 0 rules out.
        const std::size_t digits = key.find_last_not_of("0123456789") + 1;
        if (digits < key.size() && digits > 0 && edit_distance(key.substr(0, digits), "gauge") == 1)
            return problem(PanelProblem::warning, "`" + echoed(written) + "`: did you mean `gauge" +
                                                      key.substr(digits) + "`?");
        for (const std::string_view known : window_keys) {
            if (edit_distance(key, known) == 1)
                return problem(PanelProblem::warning, "`" + echoed(written) + "`: did you mean `" +
                                                          std::string(known) + "`?");
        }
    }

    // A whole number within the panel's bounds, else a problem naming `what`.
    std::optional<int> units(std::string_view what, std::string_view text, bool positive) {
        // Read as long long, so that a number too big for int reaches the range check below with
        // its true value and is reported as such, instead of being narrowed to something
        // plausible.
        const auto n = whole_number<long long>(text);
        if (!n) {
            problem(PanelProblem::error, std::string(what) + " '" + echoed(trimmed_text(text)) +
                                             "' is not a whole number");
            return std::nullopt;
        }
        // Sizes must be above 0; x and y are passed with positive off, so 0 and negative offsets
        // are accepted for them.
        if (positive && *n <= 0) {
            problem(PanelProblem::error,
                    std::string(what) + " must be above 0, not " + std::to_string(*n));
            return std::nullopt;
        }
        if (*n > max_panel_units || *n < -max_panel_units) {
            problem(PanelProblem::error, std::string(what) + " " + std::to_string(*n) +
                                             " is out of range (at most " +
                                             std::to_string(max_panel_units) + " either way)");
            return std::nullopt;
        }
        return static_cast<int>(*n);
    }

    // "0,0": a section of no size, which later simulators' aircraft give a page whose
    // gauges only run code and draw nothing.
    static bool no_size(const std::vector<std::string_view>& parts) {
        // An optional without a value never equals 0, so texts that are not numbers give false
        // here and are left to the checks that name them.
        return parts.size() == 2 && whole_number<long long>(parts[0]) == 0 &&
               whole_number<long long>(parts[1]) == 0;
    }

    void size(PanelWindow& w, std::string_view value) {
        const auto parts = split(value, ',');
        // Asked first, because units() would refuse a width of 0 as an error, while "0,0" is only
        // worth a note. The window's size stays unset.
        if (no_size(parts))
            return problem(PanelProblem::note, "size_mm=" + echoed(value) +
                                                   ": a section of no size, drawn nowhere; its "
                                                   "gauges only run code");
        // split gives at least one part, so parts[0] exists even for an empty value. "640," has an
        // empty second part and is refused rather than read as a width alone.
        if (parts.size() > 2 || parts[0].empty() || (parts.size() == 2 && parts[1].empty()))
            return problem(PanelProblem::error,
                           "size_mm must be a width, or a width and a height, not '" +
                               echoed(value) + "'");
        const auto width = units("size_mm width", parts[0], true);
        if (!width) return;
        const auto height =
            parts.size() == 2 ? units("size_mm height", parts[1], true) : std::optional<int>{};
        if (parts.size() == 2 && !height) return;
        // Stored only when every given part is good, so a bad height does not leave a new width
        // beside an old height.
        w.size_w = width;
        w.size_h = height;
    }

    void pixel_size(PanelWindow& w, std::string_view value) {
        const auto parts = split(value, ',');
        if (no_size(parts))
            return problem(PanelProblem::note,
                           "pixel_size=" + echoed(value) + ": a texture of no size, drawn nowhere");
        if (parts.size() != 2)
            return problem(PanelProblem::error,
                           "pixel_size must be a width and a height, not '" + echoed(value) + "'");
        const auto width = units("pixel_size width", parts[0], true);
        // The height is looked at only when the width is good, so a line with two bad numbers
        // gives one problem.
        const auto height = width ? units("pixel_size height", parts[1], true) : std::nullopt;
        if (!width || !height) return;
        w.pixel_w = width;
        w.pixel_h = height;
    }

    void gauge(PanelWindow& w, int number, const std::string& key, std::string_view value) {
        // The first line of a number wins. It goes into present_ before its value is checked, so
        // that gauge_gap counts a gauge whose line is faulty or of no size as present and reports
        // no gap there.
        const auto [first, fresh] = gauge_lines_.emplace(number, number_);
        if (fresh) present_[w.id].push_back({number, key, number_});
        if (!fresh)
            return problem(PanelProblem::error, key + " is given twice (first at line " +
                                                    std::to_string(first->second) +
                                                    "); the first one is used");
        // Splits the value in two steps: "Cessna!Clock, 10, 20" has the module "Cessna" before the
        // '!', and the fields "Clock", "10" and "20" after it. Fields 1 to 4 are x, y, width and
        // height.
        const std::size_t bang = value.find('!');
        if (bang == std::string_view::npos || trimmed_text(value.substr(0, bang)).empty())
            return problem(PanelProblem::error, key + ": no 'Module!' before the gauge name");
        const std::string_view rest = value.substr(bang + 1);
        const auto fields = split(rest, ',');
        PanelGauge g;
        g.line = number_;
        g.number = number;
        g.key = key;
        g.module = trimmed_text(value.substr(0, bang));
        g.gauge = fields[0];
        if (g.gauge.empty()) return problem(PanelProblem::error, key + ": no gauge name after '!'");
        if (fields.size() < 3)
            return problem(PanelProblem::error, key + ": needs a position: Module!Gauge, x, y");
        // Must come before coordinates(), which would report a width of 0 as an error. The gauge
        // is not added to the window, but its number is in present_.
        if (fields.size() >= 5 && no_size({fields[3], fields[4]}))
            return problem(PanelProblem::note,
                           key + ": " + echoed(g.module) + "!" + echoed(g.gauge) +
                               " has a size of 0 x 0: a gauge that only runs code, not drawn");
        if (!coordinates(g, fields)) return;
        if (fields.size() > 5) g.parameter = parameter(rest);
        w.gauges.push_back(std::move(g));
    }

    // The text after the height, its fifth comma, as written: the gauge's parameter.
    static std::string parameter(std::string_view rest) {
        // Steps past five commas, so the caller must have seen more than five fields; with fewer,
        // find would give npos and the search would start over at 0. From "Clock, 1, 2, 30, 40,
        // a,b" it returns "a,b", its own comma kept, which joining the split fields would not
        // ensure.
        std::size_t at = 0;
        for (int comma = 0; comma < 5; ++comma) at = rest.find(',', at) + 1;
        return std::string(trimmed_text(rest.substr(at)));
    }

    bool coordinates(PanelGauge& g, const std::vector<std::string_view>& fields) {
        static constexpr std::array<const char*, 4> names = {"x", "y", "width", "height"};
        std::array<std::optional<int>, 4> n{};
        // Width and height may be left out, and the loop then ends early with them unset. x and y
        // are dereferenced below without a test, which holds because gauge() has refused lines
        // with fewer than three fields.
        for (std::size_t i = 0; i < names.size() && i + 1 < fields.size(); ++i) {
            n[i] = units(g.key + ": " + names[i], fields[i + 1], i >= 2);
            if (!n[i]) return false;
        }
        g.x = *n[0];
        g.y = *n[1];
        g.w = n[2];
        g.h = n[3];
        return true;
    }

    // The simulator reads gauge00, gauge01, ... and stops at the first number missing; a
    // line it reads but cannot use still counts as present.
    void gauge_gap(PanelWindow& w) {
        std::stable_sort(
            w.gauges.begin(), w.gauges.end(),
            [](const PanelGauge& a, const PanelGauge& b) { return a.number < b.number; });
        std::vector<GaugeKey>& keys = present_[w.id];
        std::sort(keys.begin(), keys.end(),
                  [](const GaugeKey& a, const GaugeKey& b) { return a.number < b.number; });
        // The numbers are sorted and free of duplicates, so without a gap entry i has number i.
        // For 0, 1 and 3 the entry at i = 2 is 3, and the message says that gauge03 follows
        // gauge01.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].number == static_cast<int>(i)) continue;
            const GaugeKey& k = keys[i];
            const std::string why =
                i == 0 ? k.key + " comes without gauge00; the simulator starts at gauge00"
                       : k.key + " follows " + keys[i - 1].key + "; the simulator stops at the gap";
            problem(PanelProblem::error, why + ", so " + k.key + " and after will not show", w.id,
                    k.line);
            // Gauges from the gap on stay in the window but are marked as not loaded. Only the
            // first gap is reported, as nothing after it would show anyway.
            for (PanelGauge& g : w.gauges) g.loaded = g.loaded && g.number < k.number;
            return;
        }
    }

    // Two windows with one ident= : the simulator's view keys and menus find a window by its
    // ident, so one of the two cannot be reached.
    void shared_idents() {
        // Holds the first window and line for each ident. The window pointers stay good because
        // cfg_.windows no longer grows once finish() runs.
        std::map<std::string, std::pair<const PanelWindow*, int>> seen; // ident, in any case
        for (const PanelWindow& w : cfg_.windows) {
            for (const PanelKey& k : w.others) {
                if (lower_text(k.key) != "ident" || trimmed_text(k.value).empty()) continue;
                const auto [first, fresh] =
                    seen.emplace(lower_text(trimmed_text(k.value)), std::pair{&w, k.line});
                // An ident given twice in the same window is passed over here; window_key has
                // warned about it already.
                if (!fresh && first->second.first != &w)
                    problem(PanelProblem::warning,
                            "ident=" + echoed(k.value) + " is shared with " +
                                first->second.first->section + " (line " +
                                std::to_string(first->second.second) +
                                "); the simulator reaches only one of the two by it",
                            w.id, k.line);
            }
        }
    }

    // The simulator opens Window00 and up, as [Window Titles] names them, to the first gap.
    void window_titles() {
        // gap becomes the first number without a title. With titles 0, 1 and 3 it is 2, and
        // upper_bound finds Window03 as the first title behind it; with no title behind it there
        // is nothing to warn about.
        int gap = 0;
        while (titles_.contains(gap)) ++gap;
        const auto after = titles_.upper_bound(gap);
        if (after != titles_.end()) {
            const std::string before = gap == 0 ? "" : titles_.at(gap - 1).key;
            problem(PanelProblem::warning,
                    after->second.key +
                        (gap == 0 ? " comes without Window00" : " follows " + before) +
                        " in [Window Titles]; the simulator opens windows up to the gap, so " +
                        after->second.key + " and after will not open",
                    PanelSectionId{}, after->second.line);
        }
        // The two loops below check both directions: titles without a section are warnings, while
        // sections without a title, or with one behind the gap, are errors because the window will
        // not open.
        std::unordered_set<int> sections;
        for (const PanelWindow& w : cfg_.windows) sections.insert(w.number);
        for (const auto& [n, t] : titles_) {
            if (!sections.contains(n))
                problem(PanelProblem::warning,
                        t.key + " is named in [Window Titles] but there is no [Window" +
                            two_digits(n) + "] section",
                        PanelSectionId{}, t.line);
        }
        for (const PanelWindow& w : cfg_.windows) {
            if (!titles_.contains(w.number))
                problem(PanelProblem::error,
                        w.section +
                            " has no title in [Window Titles]; the simulator will not open it",
                        w.id, w.line);
            else if (w.number > gap)
                problem(PanelProblem::error,
                        w.section + " will not open: [Window Titles] stops at the gap before " +
                            titles_.at(w.number).key,
                        w.id, w.line);
        }
    }

    PanelConfig& cfg_;
    std::span<const int> listed_lines_; // lines whose problems are listed past the bound
    Section section_ = Section::none;
    PanelWindow* current_ = nullptr; // the window or virtual cockpit being read
    int number_ = 0;                 // the line being read
    bool quiet_ = false;             // this line's problem is named already
    bool titles_seen_ = false;       // the file has a [Window Titles] section
    bool sections_full_ = false;     // max_panel_sections were read
    std::size_t entries_ = 0;        // gauge and other key lines of windows read
    std::map<int, Title> titles_;
    std::unordered_map<std::string, int> sections_;         // section name to its first line
    std::unordered_map<int, int> gauge_lines_;              // this section's gauge numbers to lines
    std::unordered_map<std::string, int> window_key_lines_; // this section's known keys to
                                                            // their first line
    std::map<PanelSectionId, std::vector<GaugeKey>, IdLess> present_; // gauge keys per section
};

// Whether `path` is `root` or inside it; both have their symlinks resolved.
bool inside(const fs::path& path, const fs::path& root) {
    // Compares whole path components, not characters, so "/a/bc" is not taken to be inside "/a/b".
    // A path that ends before root does is outside.
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root.end()) return true; // root ends with '/'
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

std::string read_text_file(const PanelFiles& files, const fs::path& path) {
    const std::string what = "panel configuration";
    const OpenedFile file = files.open(path);
    if (file.kind == OpenedFile::cannot_open)
        throw HostError("cannot read " + what + " " + path.string());
    if (file.kind != OpenedFile::opened)
        throw HostError(
            path.string() +
            (file.kind == OpenedFile::folder ? " is a folder" : " is not a regular file") +
            ", not a " + what);
    // Checked before the buffer is made, so an oversized file costs no memory.
    if (file.size > max_config_bytes)
        throw HostError(path.string() + " is " + std::to_string(file.size) +
                        " bytes; a panel configuration is read up to " +
                        std::to_string(max_config_bytes) + " bytes");
    std::string text(static_cast<std::size_t>(file.size), '\0');
    std::size_t got = 0;
    // A read may bring fewer bytes than asked for, so it goes on until the buffer is full or the
    // file ends. If the file turns out shorter than its stated size, the resize below cuts off the
    // unused zero bytes.
    while (got < text.size()) {
        const std::ptrdiff_t n = file.reader->read(text.data() + got, text.size() - got);
        if (n < 0) throw HostError("cannot read panel configuration " + path.string());
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

// Reads one file without following its alias. root is handed in rather than worked out from path,
// so each file of an alias chain is held to the same folder. The result keeps a pointer to files,
// which must outlive it.
PanelConfig read_one(const PanelFiles& files, const fs::path& path, const fs::path& root) {
    const std::string text = read_text_file(files, path);
    if (const std::string problem = zero_byte_problem(text); !problem.empty())
        throw HostError(path.string() + ": " + problem);
    PanelConfig cfg = parse_panel_config(text, path.filename().string());
    // Parsing knew only the file's name; the problems get the full path here, which tells apart
    // the files of an alias chain that are all called panel.cfg.
    for (PanelProblem& p : cfg.problems) p.file = path.string();
    cfg.name = path.filename().string();
    cfg.file = path.string();
    cfg.folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    cfg.root = root;
    cfg.files = &files;
    return cfg;
}

} // namespace

// The pointer leads into windows and is good only until that vector changes; null when no window
// has the number.
const PanelWindow* PanelConfig::window(int number) const {
    for (const PanelWindow& w : windows) {
        if (w.number == number) return &w;
    }
    return nullptr;
}

const PanelWindow* PanelConfig::vcockpit(int number) const {
    for (const PanelWindow& w : vcockpits) {
        if (w.number == number) return &w;
    }
    return nullptr;
}

// The key must be in lower case already, as the table is and the comparison is exact.
bool known_window_key(std::string_view key) {
    return std::find(window_keys.begin(), window_keys.end(), key) != window_keys.end();
}

std::string problem_line(const PanelProblem& p) {
    return p.file + ":" + std::to_string(p.line) + ": " + severity_name(p.severity) + ": " +
           p.message;
}

// Problems of no section concern the whole file, so they count for every window beside its own;
// those of other sections are left out.
PanelProblemCount PanelConfig::unlisted_for(const PanelWindow& w) const {
    PanelProblemCount count;
    for (const auto& [section, n] : unlisted) {
        if (section.kind == PanelSectionId::none || section == w.id) count.add(n);
    }
    return count;
}

std::string unlisted_line(std::string_view file, const PanelProblemCount& count) {
    // Writes a count with its noun. Two errors, one warning and no notes, with a total of 3, give
    // "3 more problems not listed (2 errors, 1 warning)".
    const auto several = [](std::size_t n, std::string_view one) {
        return std::to_string(n) + " " + std::string(one) + (n == 1 ? "" : "s");
    };
    return std::string(file) + ": " + std::to_string(count.total()) + " more problem" +
           (count.total() == 1 ? "" : "s") + " not listed (" + several(count.errors, "error") +
           ", " + several(count.warnings, "warning") +
           (count.notes == 0 ? "" : ", " + several(count.notes, "note")) + ")";
}

PanelConfig parse_panel_config(std::string_view text, std::string name,
                               std::span<const int> listed_lines) {
    PanelConfig cfg;
    // Copied before the next statement moves name away; the other way round, file would get a
    // moved-from string.
    cfg.file = name;
    cfg.name = std::move(name);
    // Decided once from the whole text, and before the leading mark is taken off, so that the mark
    // can count and all lines are read in the same encoding.
    const bool utf8 = reads_as_utf8(text);
    if (text.starts_with(utf8_bom)) text.remove_prefix(utf8_bom.size());
    Reader reader(cfg, listed_lines);
    int number = 1;
    for (std::size_t start = 0; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view raw = text.substr(start, end - start);
        // Looked for in the raw bytes, because conversion from Windows-1252 turns the mark's three
        // bytes into three separate characters. The mark at the start of the file is gone by now,
        // so a hit is a stray one.
        const bool has_bom = raw.find(utf8_bom) != std::string_view::npos;
        if (utf8)
            reader.line(number, raw, has_bom);
        else
            reader.line(number, from_cp1252(raw), has_bom);
        // A converted line above is a temporary that ends with its call, so Reader may keep copies
        // of the text but no views into it.
        start = end + 1;
    }
    reader.finish();
    return cfg;
}

// The root lies two levels above the panel's folder: /a/b/c gives /a. Symlinks are resolved first,
// since the parent of a link may differ from the parent of the folder it leads to.
fs::path aircraft_root(const fs::path& folder, const PanelFiles& files) {
    const auto real = files.real(folder.empty() ? fs::path(".") : folder);
    if (!real) return files.nearest(folder).parent_path().parent_path();
    return real->parent_path().parent_path();
}

// Walks name from folder one step at a time, resolving links and checking against root after each.
// It returns either the path, or no path and a reason worded to follow the quoted name in a
// message.
Resolved resolve_in_aircraft(const fs::path& folder, const fs::path& root, std::string_view name,
                             bool want_folder, const PanelFiles& files) {
    name = trimmed_text(name);
    if (name.empty()) return {std::nullopt, "names no file"};
    if (name.size() >= 2 && name[1] == ':')
        return {std::nullopt, "names a drive; only files inside the aircraft folder are read"};
    if (name.front() == '/' || name.front() == '\\')
        return {std::nullopt,
                "is an absolute path; only files inside the aircraft folder are read"};
    const auto real_folder = files.real(folder);
    if (!real_folder) return {std::nullopt, "is not found: the panel folder cannot be read"};
    fs::path at = *real_folder;
    std::string steps(name);
    std::replace(steps.begin(), steps.end(), '\\', '/');
    for (const std::string_view step : split(steps, '/')) {
        // Doubled and trailing separators leave empty steps, which mean the same folder, as "."
        // does.
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            // at has its links resolved already, so its parent is the folder that really holds it.
            at = at.parent_path();
        } else {
            const auto match = entry_named(files, at, step);
            if (!match) return {std::nullopt, "is not found"};
            const auto real = files.real(*match);
            if (!real) return {std::nullopt, "is not found"};
            at = *real;
        }
        // Checked at every step and not just at the end, so a name that leaves the root and comes
        // back is refused. With root /a and folder /a/b/c, "../../../a/b" stops at the third step,
        // where at is "/".
        if (!inside(at, root))
            return {std::nullopt, "leads outside the aircraft folder " + root.string()};
    }
    if (files.kind(at) != (want_folder ? EntryKind::folder : EntryKind::file))
        return {std::nullopt, want_folder ? "is not a folder" : "is not a regular file"};
    return {at, ""};
}

// For callers that need only the path: the reason for a failure is dropped.
std::optional<fs::path> find_beside(const fs::path& folder, std::string_view name) {
    return resolve_in_aircraft(folder, aircraft_root(folder), name).path;
}

// Follows alias= from file to file until one has none, and returns that last file's configuration
// with the problems of the files before it put in front. The root is fixed by the first file. A
// broken alias, a loop or too long a chain throws HostError naming the file and line of the alias.
PanelConfig read_panel_config(const fs::path& path, const PanelFiles& files) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const fs::path root = aircraft_root(folder, files);
    PanelConfig cfg = read_one(files, path, root);
    std::vector<PanelProblem> chain;  // the problems of the files that alias the panel
    PanelProblemCount chain_unlisted; // and those past the bound
    // Holds resolved paths, so a file reached again by another spelling or through a link is still
    // recognised as a loop.
    std::vector<fs::path> seen = {files.real(path).value_or(fs::path())};
    fs::path current = path;
    while (!cfg.alias.empty()) {
        const std::string where = current.string() + ":" + std::to_string(cfg.alias_line) + ": ";
        if (static_cast<int>(seen.size()) > max_alias_steps)
            throw HostError(where + "the alias chain is longer than " +
                            std::to_string(max_alias_steps) + " files");
        // An alias is resolved from the root, not from the panel's own folder: with root /a,
        // "Cessna\panel" leads to /a/Cessna/panel, and panel.cfg is then looked up in there.
        const Resolved target = resolve_in_aircraft(root, root, cfg.alias, true, files);
        if (!target.path)
            throw HostError(where + "alias '" + echoed(cfg.alias) + "' " + target.why);
        const auto file = entry_named(files, *target.path, "panel.cfg");
        if (!file) throw HostError(where + "alias '" + echoed(cfg.alias) + "' has no panel.cfg");
        const auto found = files.real(*file);
        const fs::path real = found.value_or(fs::path());
        // The folder was checked above, but its panel.cfg may itself be a link to somewhere else,
        // so the file is checked as well.
        if (!found || !inside(real, root))
            throw HostError(where + "alias '" + echoed(cfg.alias) +
                            "' leads outside the aircraft folder " + root.string());
        if (std::find(seen.begin(), seen.end(), real) != seen.end())
            throw HostError(where + "alias '" + echoed(cfg.alias) + "' leads round in a loop to " +
                            real.string());
        seen.push_back(real);
        // Without this, a problem of this file's Window00 would show at the Window00 of the
        // aliased panel. The problems and counts must be saved before cfg is replaced below.
        for (PanelProblem& p : cfg.problems) p.section = {}; // its windows are not used
        chain.insert(chain.end(), cfg.problems.begin(), cfg.problems.end());
        for (const auto& [section, n] : cfg.unlisted) chain_unlisted.add(n);
        cfg = read_one(files, real, root);
        current = real;
    }
    // The files that alias the panel come first; their problems count against the bound.
    cfg.problems.insert(cfg.problems.begin(), chain.begin(), chain.end());
    // Each file kept to the bound alone, but the joined list may exceed it. It is cut from the
    // end, so the last file's later problems go first, and each one is counted under its section
    // before it is removed.
    while (cfg.problems.size() > max_listed_problems) {
        const PanelProblem& last = cfg.problems.back();
        cfg.unlisted[last.section].add(last.severity);
        cfg.problems.pop_back();
    }
    // The counts from the aliasing files go under no section, like their listed problems. The test
    // avoids creating an entry with nothing in it.
    if (chain_unlisted.total() != 0) cfg.unlisted[PanelSectionId{}].add(chain_unlisted);
    return cfg;
}

} // namespace orvane::host
