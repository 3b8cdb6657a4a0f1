// Orvane host tests: what an edit keeps of the bytes it does not write: how every other line
// decodes, a lone CR and what follows it, and the reader's bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_lines.h"

namespace {

using namespace orvane::host;
using K = PanelEdit::Kind;

// Read as Windows-1252 for its one byte that is not UTF-8 (gauge03's module), with a title
// whose bytes are UTF-8 too: "Airspeed Ã©dition" as the file reads now.
const std::string ansi_with_utf8_bytes = "[Window Titles]\r\n"
                                         "Window00=Airspeed \xC3\xA9"
                                         "dition\r\n"
                                         "Window01=Radios\r\n"
                                         "\r\n"
                                         "[Window00]\r\n"
                                         "size_mm=640,480\r\n"
                                         "gauge00=Orvane!Airspeed, 10, 10, 100, 100\r\n"
                                         "gauge01=Orvane!Clock, 200, 10, 100, 100\r\n"
                                         "gauge02=Orvane!Clock, 400, 10, 100, 100\r\n"
                                         "gauge03=Caf\xE9!Clock, 300, 200, 100, 100\r\n"
                                         "\r\n"
                                         "[Window01]\r\n"
                                         "size_mm=300,200\r\n"
                                         "gauge00=Orvane!VOR1, 0, 0\r\n";

PanelEdit edit_of(K kind) {
    PanelEdit e;
    e.kind = kind;
    e.window = 0;
    return e;
}

// The lines of `text`, each as the reader decodes it with the whole file.
std::unordered_multimap<std::string, std::string> decoded(const std::string& bytes) {
    const PanelText t = split_panel_text(bytes);
    const bool utf8 = reads_as_utf8(bytes);
    std::unordered_multimap<std::string, std::string> out;
    for (const PanelLine& l : t.lines) out.emplace(l.text, utf8 ? l.text : from_cp1252(l.text));
    return out;
}

TEST(PanelEditBytes, EveryLineAnEditDoesNotWriteReadsBackAsItDid) {
    struct Case {
        const char* name; // what it does
        PanelEdit edit;   // the edit
        bool refused;     // refused, since the file would read in the other encoding
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, K kind, auto&& fill, bool refused) {
        PanelEdit e = edit_of(kind);
        fill(e);
        cases.push_back({name, e, refused});
    };
    add(
        "place", K::place, [](PanelEdit& e) { e.key = "gauge01", e.at.x = 5, e.at.y = 6; }, false);
    add(
        "add", K::add,
        [](PanelEdit& e) { e.module = "Orvane", e.gauge = "Clock", e.at.x = 1, e.at.y = 2; },
        false);
    add(
        "remove another", K::remove, [](PanelEdit& e) { e.key = "gauge01"; }, false);
    add(
        "remove the byte", K::remove, [](PanelEdit& e) { e.key = "gauge03"; }, true);
    add(
        "window setting", K::window,
        [](PanelEdit& e) { e.setting = "size_mm", e.value = "800,600"; }, false);
    add(
        "title", K::window, [](PanelEdit& e) { e.setting = "title", e.value = "Main Panel"; },
        false);
    add(
        "title with a character", K::window,
        [](PanelEdit& e) { e.setting = "title", e.value = "Caf\xC3\xA9"; }, false);
    add(
        "add-window", K::add_window, [](PanelEdit& e) { e.value = "Engine"; }, false);
    add(
        "remove-window, the title too", K::remove_window, [](PanelEdit&) {}, false);
    add(
        "move", K::move, [](PanelEdit& e) { e.key = "gauge02", e.to = SectionRef(1); }, false);
    add(
        "move the byte", K::move, [](PanelEdit& e) { e.key = "gauge03", e.to = SectionRef(1); },
        false);
    add(
        "replace", K::replace,
        [](PanelEdit& e) { e.key = "gauge01", e.module = "Orvane", e.gauge = "VOR1"; }, false);
    add(
        "replace the byte", K::replace,
        [](PanelEdit& e) { e.key = "gauge03", e.module = "Orvane", e.gauge = "Clock"; }, true);
    add(
        "parameter", K::parameter, [](PanelEdit& e) { e.key = "gauge01", e.value = "2"; }, false);
    add(
        "shift", K::shift,
        [](PanelEdit& e) {
            e.keys = {"gauge00", "gauge03"}, e.arrange = {Arrange::Kind::shift, 3, 4};
        },
        false);
    add(
        "align", K::align,
        [](PanelEdit& e) {
            e.keys = {"gauge00", "gauge01"}, e.arrange.kind = Arrange::Kind::align_top;
        },
        false);
    add(
        "distribute", K::distribute,
        [](PanelEdit& e) {
            e.keys = {"gauge00", "gauge01", "gauge02"},
            e.arrange.kind = Arrange::Kind::distribute_across;
        },
        false);
    add(
        "duplicate", K::duplicate,
        [](PanelEdit& e) {
            e.keys = {"gauge03"}, e.arrange = {Arrange::Kind::shift, 5, 5};
        },
        false);

    const std::string& bytes = ansi_with_utf8_bytes;
    const auto before = decoded(bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelText original = split_panel_text(bytes);
        PanelText text = original;
        EditResult r;
        try {
            r = apply_edit(text, c.edit);
            check_edits_kept(original, text);
        } catch (const UsageError& e) {
            EXPECT_TRUE(c.refused) << e.what();
            EXPECT_NE(std::string(e.what()).find("'Window00=Airspeed \xC3\x83\xC2\xA9"
                                                 "dition', would read as 'Window00=Airspeed "
                                                 "\xC3\xA9"
                                                 "dition'"),
                      std::string::npos)
                << e.what();
            continue;
        }
        EXPECT_FALSE(c.refused);
        // Every line of the file before that is still there byte for byte reads as it did;
        // the lines missing are only those the edit wrote or removed.
        const std::string after_bytes = join_panel_text(text);
        const auto after = decoded(after_bytes);
        std::size_t missing = 0;
        for (const auto& [line, read] : before) {
            const auto found = after.find(line);
            if (found == after.end()) {
                ++missing;
                continue;
            }
            EXPECT_EQ(found->second, read) << line;
        }
        const std::size_t removed =
            original.lines.size() - std::min(original.lines.size(), text.lines.size());
        EXPECT_LE(missing, r.changed.size() + removed + 1) << after_bytes;
    }
}

// The file turns to UTF-8 only where nothing else would read otherwise: a file of plain
// ASCII besides the one line removed.
TEST(PanelEditBytes, AnEncodingChangeNoOtherLineSeesIsMade) {
    const std::string bytes =
        "[Window00]\r\ngauge00=Orvane!Clock, 1, 1\r\ngauge01=Caf\xE9!Clock, 2, 2\r\n";
    PanelText text = split_panel_text(bytes);
    const PanelText original = text;
    PanelEdit e = edit_of(K::remove);
    e.key = "gauge01";
    apply_edit(text, e);
    EXPECT_NO_THROW(check_edits_kept(original, text));
    EXPECT_EQ(join_panel_text(text), "[Window00]\r\ngauge00=Orvane!Clock, 1, 1\r\n");
}

// A lone CR inside a line: the simulator reads what follows it as part of the line. An edit
// that keeps it (and all after it) is made; one that would not is refused with the line.
TEST(PanelEditBytes, ALoneCrAndWhatFollowsItAreKept) {
    const std::string bytes = "[Window00]\r\n"
                              "gauge00=Orvane!Airspeed, 1, 1\r\n"
                              "gauge01=Orvane!Altimeter, 1, 1, 262\rgauge09=Orvane!Clock, 1, 1\r\n"
                              "gauge02=Orvane!Clock, 5, 5\r\n";
    struct Case {
        const char* name;
        PanelEdit edit;
        bool kept; // made, with the CR and its tail as they were
    };
    const auto make = [](K kind, const char* key, std::optional<int> x, std::optional<int> y,
                         std::optional<int> w) {
        PanelEdit e = edit_of(kind);
        e.key = key;
        e.at.x = x;
        e.at.y = y;
        if (w) e.at.w = SizeEdit::to(*w);
        return e;
    };
    PanelEdit replace = edit_of(K::replace);
    replace.key = "gauge01", replace.module = "Orvane", replace.gauge = "Airspeed";
    const Case cases[] = {
        {"place before the CR", make(K::place, "gauge01", 7, 8, std::nullopt), true},
        {"place over the CR", make(K::place, "gauge01", 1, 2, 3), false},
        {"replace the name before it", replace, true},
        {"remove the line", make(K::remove, "gauge01", std::nullopt, std::nullopt, std::nullopt),
         false},
        {"remove the line before, renumbering it",
         make(K::remove, "gauge00", std::nullopt, std::nullopt, std::nullopt), true},
        {"place another line", make(K::place, "gauge02", 9, 9, std::nullopt), true},
    };
    const std::string tail = "\rgauge09=Orvane!Clock, 1, 1\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelText original = split_panel_text(bytes);
        PanelText text = original;
        try {
            apply_edit(text, c.edit);
            check_edits_kept(original, text);
        } catch (const UsageError& e) {
            EXPECT_FALSE(c.kept) << e.what();
            EXPECT_TRUE(std::string(e.what()).starts_with("line 3 holds a CR alone")) << e.what();
            continue;
        }
        EXPECT_TRUE(c.kept);
        EXPECT_NE(join_panel_text(text).find(tail), std::string::npos) << join_panel_text(text);
    }
}

// Past the reader's bounds an edit would write what no one reads: it is refused, naming the
// bound; within them the same edit is made.
TEST(PanelEditBytes, LinesPastTheReadersBoundsAreRefused) {
    std::string many_sections;
    for (std::size_t i = 0; i < max_panel_sections; ++i)
        many_sections += "[Other" + std::to_string(i) + "]\n";
    PanelText text = split_panel_text(many_sections + "[Window00]\ngauge00=Orvane!Clock, 1, 1\n");
    EXPECT_FALSE(panel_lines::read_whole(text, 0));
    PanelEdit e = edit_of(K::place);
    e.key = "gauge00", e.at.x = 5, e.at.y = 5;
    const EditResult r = apply_edit(text, e);
    try {
        panel_lines::check_lines_read(text, r.changed);
        ADD_FAILURE() << "a line past the sections bound was taken";
    } catch (const UsageError& err) {
        EXPECT_NE(std::string(err.what()).find("past the 10000 sections"), std::string::npos)
            << err.what();
    }
    // One section fewer: read.
    const std::size_t cut = many_sections.find("[Other1]");
    PanelText fewer =
        split_panel_text(many_sections.substr(cut) + "[Window00]\ngauge00=Orvane!Clock, 1, 1\n");
    const EditResult ok = apply_edit(fewer, e);
    EXPECT_NO_THROW(panel_lines::check_lines_read(fewer, ok.changed));

    // Key lines of windows: the bound counts gauge and other key lines, not size_mm.
    std::string keys = "[Window00]\nsize_mm=100\n";
    keys.reserve(max_panel_entries * 12);
    for (std::size_t i = 0; i < max_panel_entries; ++i) keys += "k=1\n";
    PanelText full = split_panel_text(keys + "gauge00=Orvane!Clock, 1, 1\n");
    EXPECT_EQ(panel_lines::read_count(full).entries, max_panel_entries + 1);
    const EditResult past = apply_edit(full, e);
    try {
        panel_lines::check_lines_read(full, past.changed);
        ADD_FAILURE() << "a line past the key lines bound was taken";
    } catch (const UsageError& err) {
        EXPECT_NE(std::string(err.what()).find("past the 1000000 gauge and other key lines"),
                  std::string::npos)
            << err.what();
    }
}

} // namespace

namespace {

// A run of places and swaps made with one look at the window gives the bytes the same
// edits give one at a time: its lines found by key (gauge3 finds gauge03), its aligned
// columns kept up to date as lines change width.
TEST(PanelEditBytes, ARunOfLineEditsWritesWhatEachEditAloneWrites) {
    std::string bytes = "[Window00]\r\nsize_mm=1280,960\r\n";
    for (int i = 0; i < 40; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        const std::string x = std::to_string((i * 37) % 1000), y = std::to_string((i * 91) % 800);
        bytes += "gauge" + n + "=Cessna!Airspeed," + std::string(6 - x.size(), ' ') + x + "," +
                 std::string(6 - y.size(), ' ') + y + ", 64, 64 // " + n + "\r\n";
    }
    std::vector<PanelEdit> edits;
    for (int i = 0; i < 40; i += 2) {
        PanelEdit e = edit_of(i % 4 == 0 ? K::place : K::replace);
        e.key = "gauge" + std::to_string(i); // gauge2 finds gauge02
        e.at.x = i * 1000;
        e.at.y = 7;
        if (i % 8 == 0) e.at.w = SizeEdit::to(123456);
        e.module = "Orvane";
        e.gauge = i % 3 == 0 ? "Airspeed" : "Clock";
        edits.push_back(e);
    }
    PanelEdit again = edits.front(); // the first line edited again, after the others
    again.at.x = 3;
    edits.push_back(again);

    PanelText one_at_a_time = split_panel_text(bytes);
    std::vector<EditResult> each;
    for (const PanelEdit& e : edits) each.push_back(apply_edit(one_at_a_time, e));
    PanelText run = split_panel_text(bytes);
    const std::vector<EditResult> together = line_edits(run, edits);
    EXPECT_EQ(join_panel_text(run), join_panel_text(one_at_a_time));
    ASSERT_EQ(together.size(), each.size());
    for (std::size_t i = 0; i < each.size(); ++i) {
        EXPECT_EQ(together[i].key, each[i].key);
        EXPECT_EQ(together[i].changed, each[i].changed);
    }
    // One refused in the run: the caller drops the run.
    edits.back().key = "gauge99";
    PanelText refused = split_panel_text(bytes);
    EXPECT_THROW(line_edits(refused, edits), UsageError);
}

} // namespace

namespace {

// Many gauges duplicated at once give the bytes of the same copies made a few at a time:
// each copy after the one before, under the lowest free number, aligned as the window
// stands then.
TEST(PanelEditBytes, ManyDuplicatesWriteWhatAFewAtATimeWrite) {
    std::string bytes = "[Window00]\r\nsize_mm=1280,960\r\n";
    for (int i = 0; i < 40; ++i) {
        if (i == 7 || i == 20) continue; // numbers left free
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        const std::string x = std::to_string((i * 37) % 1000);
        bytes += "gauge" + n + "=Cessna!Airspeed," + std::string(6 - x.size(), ' ') + x +
                 ",   10, 64, 64\r\n";
    }
    bytes += "\r\n[Window01]\r\ngauge00=Orvane!Clock, 0, 0\r\n";
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i)
        if (i != 7 && i != 20) keys.push_back("gauge" + std::to_string(i));
    PanelEdit all = edit_of(K::duplicate);
    all.keys = keys;
    all.arrange = {Arrange::Kind::shift, 1000, 5};
    PanelText at_once = split_panel_text(bytes);
    const EditResult together = apply_edit(at_once, all);

    PanelText a_few = split_panel_text(bytes);
    std::vector<int> changed;
    for (std::size_t first = 0; first < keys.size(); first += 10) {
        PanelEdit some = all;
        some.keys.assign(keys.begin() + static_cast<std::ptrdiff_t>(first),
                         keys.begin() +
                             static_cast<std::ptrdiff_t>(std::min(first + 10, keys.size())));
        const EditResult r = apply_edit(a_few, some);
        changed.insert(changed.end(), r.changed.begin(), r.changed.end());
    }
    EXPECT_EQ(join_panel_text(at_once), join_panel_text(a_few));
    EXPECT_EQ(together.changed, changed);
    EXPECT_EQ(together.key, "gauge07");
}

} // namespace
