// Orvane host tests: the edits that reach every line of panel.cfg: every window key, the draw
// order of gauge lines, one line written as given, the keys of [Views], [Default View] and
// [Color], and the original kept by --backup; each changing exactly the bytes it names, each
// refusal one line with the file as it was, and each command writing what the page writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/cli.h"
#include "host/cli/file_replace.h"
#include "host/core/module.h"
#include "host/core/text.h"
#include "host/loading/loading.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "tests/host/edit_folder.h"
#include "web/wasm/page_json.h"

namespace {

using namespace orvane::host;

// A designer's file: CRLF, Windows-1252, comments, a gauge line out of number order's way,
// [Views] with spaced keys and a file that ends without a line end.
const std::string panel = "// C172 \xE9"
                          "dition\r\n"
                          "[Window00]\r\n"
                          "file=Panel.bmp\r\n"
                          "size_mm=1024,768\r\n"
                          "gauge00=Cessna!Attitude, 10, 10 // first drawn\r\n"
                          "gauge01=Cessna!Clock, 20, 20\r\n"
                          "// the radios\r\n"
                          "gauge02=Bendix!Radio, 30, 30, 100, 40\r\n"
                          "gauge03=Bendix!Nav2, 40, 40\r\n"
                          "\r\n"
                          "[Views]\r\n"
                          "VIEW_FORWARD_ZOOM = 1.0 ; as it opens\r\n"
                          "VIEW_FORWARD_DIR = 5,0,0\r\n"
                          "\r\n"
                          "[Color]\r\n"
                          "Day=255,255,255";

std::string with(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

using Edit = std::function<EditResult(PanelText&)>;

struct EditCase {
    const char* what;         // the edit, for the trace
    Edit edit;                // what it does
    std::string result;       // the whole file after it
    std::vector<int> changed; // the lines it says it wrote
};

void expect_cases(const std::string& before, const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        PanelText text = split_panel_text(before);
        const EditResult r = c.edit(text);
        EXPECT_EQ(join_panel_text(text), c.result);
        EXPECT_EQ(r.changed, c.changed);
    }
}

struct Refusal {
    Edit edit;           // what is asked
    const char* message; // what the refusal says, in part
};

void expect_refusals(const std::string& before, const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        PanelText text = split_panel_text(before);
        try {
            c.edit(text);
            ADD_FAILURE() << "not refused";
        } catch (const UsageError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
        EXPECT_EQ(join_panel_text(text), before);
    }
}

Edit window_key(const char* key, std::optional<std::string_view> value) {
    return [=](PanelText& t) { return set_window_key(t, std::nullopt, key, value); };
}

TEST(PanelLineEdit, EveryWindowKeyIsWrittenWithItsOwnValueBeforeTheGauges) {
    const std::string keys = "size_mm=1024,768\r\n";
    expect_cases(
        panel,
        {{"zorder", window_key("zorder", "3"), with(panel, keys, keys + "zorder=3\r\n"), {5}},
         {"window_size",
          window_key("window_size", " 0.312, 0.358 "),
          with(panel, keys, keys + "window_size=0.312,0.358\r\n"),
          {5}},
         {"window_pos at the corner",
          window_key("window_pos", "0,1.000"),
          with(panel, keys, keys + "window_pos=0,1.000\r\n"),
          {5}},
         {"window_size_ratio",
          window_key("window_size_ratio", "1.5"),
          with(panel, keys, keys + "window_size_ratio=1.5\r\n"),
          {5}},
         {"nomenu", window_key("nomenu", "1"), with(panel, keys, keys + "nomenu=1\r\n"), {5}},
         {"background_color",
          window_key("background_color", "0, 16,255"),
          with(panel, keys, keys + "background_color=0,16,255\r\n"),
          {5}},
         {"file_1024",
          window_key("File_1024", "Panel 1024.bmp"),
          with(panel, keys, keys + "file_1024=Panel 1024.bmp\r\n"),
          {5}},
         {"file_640 dropped where there is none",
          window_key("file_640", std::nullopt),
          panel,
          {}}});
}

TEST(PanelLineEdit, AWindowKeyGivenAValueItCannotTakeIsRefused) {
    expect_refusals(panel, {{window_key("zorder", "-1"), "zorder takes a whole number 0 to 9999"},
                            {window_key("zorder", "1.5"), "zorder takes"},
                            {window_key("nomenu", "2"), "nomenu takes a whole number 0 to 1"},
                            {window_key("background_color", "0,0"), "takes 3 numbers"},
                            {window_key("background_color", "0,0,256"), "0 to 255"},
                            {window_key("window_size", "0,0.5"), "window_size takes W,H"},
                            {window_key("window_size", "0.5"), "window_size takes W,H"},
                            {window_key("window_size", "1.2,0.5"), "fractions of the screen"},
                            {window_key("window_pos", "-0.1,0"), "window_pos takes X,Y"},
                            {window_key("window_pos", "0.1.2,0"), "window_pos takes X,Y"},
                            {window_key("window_size_ratio", "0"), "a decimal number above 0"},
                            {window_key("file_1024", "a;b"), "cannot stand in panel.cfg"},
                            {window_key("file_1024_lit", "a.bmp"), "not a window setting"}});
}

Edit order(const char* key, DrawOrder o) {
    return [=](PanelText& t) { return order_gauge(t, std::nullopt, key, o); };
}

TEST(PanelLineEdit, OrderRenumbersTheGaugesBetweenAndMovesTheLineWithItsNumber) {
    const std::string a = "gauge00=Cessna!Attitude, 10, 10 // first drawn\r\n";
    const std::string c = "gauge01=Cessna!Clock, 20, 20\r\n";
    const std::string r = "gauge02=Bendix!Radio, 30, 30, 100, 40\r\n";
    const std::string n = "gauge03=Bendix!Nav2, 40, 40\r\n";
    const std::string body = a + c + "// the radios\r\n" + r + n;
    const auto renumbered = [](std::string line, char digit) {
        line[6] = digit;
        return line;
    };
    expect_cases(
        panel,
        {{"forward",
          order("gauge00", DrawOrder::forward),
          with(panel, body, renumbered(c, '0') + renumbered(a, '1') + "// the radios\r\n" + r + n),
          {5, 6}},
         {"front, past a comment",
          order("gauge00", DrawOrder::front),
          with(panel, body,
               renumbered(c, '0') + "// the radios\r\n" + renumbered(r, '1') + renumbered(n, '2') +
                   renumbered(a, '3')),
          {5, 7, 8, 9}},
         {"back",
          order("gauge02", DrawOrder::back),
          with(panel, body, a + renumbered(r, '1') + renumbered(c, '2') + "// the radios\r\n" + n),
          {6, 7}},
         {"bottom, the key as the line spells it",
          order("GAUGE3", DrawOrder::bottom),
          with(panel, body,
               renumbered(n, '0') + renumbered(a, '1') + renumbered(c, '2') + "// the radios\r\n" +
                   renumbered(r, '3')),
          {5, 6, 7, 9}}});
    // A file without a line end at its end still has none when its last line moves up.
    const std::string open = "[Window00]\ngauge00=A!B,0,0\ngauge01=A!C,1,1";
    expect_cases(open, {{"the last line moved",
                         order("gauge01", DrawOrder::back),
                         "[Window00]\ngauge00=A!C,1,1\ngauge01=A!B,0,0",
                         {2, 3}}});
    // Each key keeps its number of digits, as remove keeps them: gauge9 grows to gauge10,
    // and gauge10 becomes gauge09.
    std::string ten = "[Window00]\n";
    for (int i = 0; i < 11; ++i)
        ten += "gauge" + std::to_string(i) + "=A!G" + std::to_string(i) + ",0,0\n";
    PanelText t = split_panel_text(ten);
    order_gauge(t, std::nullopt, "gauge9", DrawOrder::forward);
    EXPECT_EQ(t.lines[10].text, "gauge09=A!G10,0,0");
    EXPECT_EQ(t.lines[11].text, "gauge10=A!G9,0,0");
}

TEST(PanelLineEdit, OrderIsRefusedAtTheEndsAndOverANumberGivenTwice) {
    const std::string twice =
        "[Window00]\r\ngauge00=A!B,0,0\r\ngauge01=A!C,0,0\r\ngauge01=A!D,0,0\r\n";
    expect_refusals(panel, {{order("gauge03", DrawOrder::front), "over every other gauge already"},
                            {order("gauge00", DrawOrder::back), "under every other gauge already"},
                            {order("gauge07", DrawOrder::back), "has no gauge07"}});
    expect_refusals(twice, {{order("gauge00", DrawOrder::front), "on lines 3 and 4"}});
    EXPECT_THROW(draw_order("up"), UsageError);
    EXPECT_EQ(draw_order("Front"), DrawOrder::front);
}

Edit line(int n, std::string_view text) {
    return [=](PanelText& t) { return set_line(t, n, text); };
}

TEST(PanelLineEdit, ALineIsWrittenAsGivenInTheFilesEncodingWithItsLineEnd) {
    expect_cases(panel, {{"a line the reader reads",
                          line(3, "file=Caf\xC3\xA9.bmp"),
                          with(panel, "file=Panel.bmp\r\n", "file=Caf\xE9.bmp\r\n"),
                          {3}},
                         {"emptied", line(7, ""), with(panel, "// the radios\r\n", "\r\n"), {7}},
                         {"the last line, without a line end",
                          line(16, "Night=10,10,10"),
                          with(panel, "Day=255,255,255", "Night=10,10,10"),
                          {16}}});
    // A UTF-8 file takes the text as it is.
    const std::string utf8 = "\xEF\xBB\xBF[Window00]\ngauge00=A!B,0,0\n";
    expect_cases(utf8, {{"UTF-8",
                         line(1, "[Window00] // \xE2\x82\xAC"),
                         "\xEF\xBB\xBF[Window00] // \xE2\x82\xAC\ngauge00=A!B,0,0\n",
                         {1}}});
}

TEST(PanelLineEdit, ALineThatWouldSplitOrNotSurviveTheEncodingIsRefused) {
    expect_refusals(panel, {{line(0, "x"), "lines 1 to 16, not line 0"},
                            {line(17, "x"), "lines 1 to 16, not line 17"},
                            {line(3, "a\nb"), "would split it in two"},
                            {line(3, "a\rb"), "would split it in two"},
                            {line(3, std::string("a\0b", 3)), "NUL byte"},
                            {line(3, "\xE9"), "not UTF-8 text"},
                            {line(3, "file=\xE2\x98\x83.bmp"), "cannot hold"}});
    // The only bytes that are not UTF-8 rewritten as UTF-8 would turn the file's other
    // lines into other text.
    const std::string ansi = "// \xE9\r\n[Window00]\r\n// ok \xC3\xA9\r\n";
    expect_refusals(ansi, {{line(1, "// plain"), "line 3"}});
}

Edit section_key(const char* section, const char* key, std::optional<std::string_view> value) {
    return [=](PanelText& t) { return set_section_key(t, section, key, value); };
}

TEST(PanelLineEdit, ASectionKeyIsSetAddedOrDroppedKeepingEveryOtherByte) {
    const std::string dir = "VIEW_FORWARD_DIR = 5,0,0\r\n";
    expect_cases(panel, {{"changed, its spacing and comment kept",
                          section_key("views", "view_forward_zoom", "0.8"),
                          with(panel, "VIEW_FORWARD_ZOOM = 1.0 ; as it opens",
                               "VIEW_FORWARD_ZOOM = 0.8 ; as it opens"),
                          {12}},
                         {"added after the last key, spaced as they are",
                          section_key("Views", "VIEW_UP", "1"),
                          with(panel, dir, dir + "VIEW_UP = 1\r\n"),
                          {14}},
                         {"dropped",
                          section_key("Views", "VIEW_FORWARD_DIR", std::nullopt),
                          with(panel, dir, ""),
                          {}},
                         {"added to the last section, which has no line end",
                          section_key("Color", "Night", "1,2,3"),
                          panel + "\r\nNight=1,2,3",
                          {17}},
                         {"a section made at the end",
                          section_key("default view", "X", "0"),
                          panel + "\r\n\r\n[Default View]\r\nX=0",
                          {18, 19}}});
    expect_cases("",
                 {{"an empty file", section_key("Views", "A", "1"), "[Views]\r\nA=1\r\n", {1, 2}}});
}

TEST(PanelLineEdit, ASectionKeyOutsideItsSectionsOrWithoutRoomIsRefused) {
    expect_refusals(panel, {{section_key("Window00", "x", "1"), "not a section section-key edits"},
                            {section_key("Views", "A B", "1"), "is not a key of [Views]"},
                            {section_key("Views", "", "1"), "is not a key of [Views]"},
                            {section_key("Views", "A=B", "1"), "is not a key of [Views]"},
                            {section_key("Views", "A", "1 ; x"), "cannot stand in panel.cfg"}});
    const std::vector<SectionKey> keys = section_keys(split_panel_text(panel), "VIEWS");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].line, 12);
    EXPECT_EQ(keys[0].key, "VIEW_FORWARD_ZOOM");
    EXPECT_EQ(keys[0].value, "1.0");
    EXPECT_EQ(keys[1].value, "5,0,0");
}

// ---------------------------------------------------------------------------
// orvane-panel: the same bytes as the page, and --backup
// ---------------------------------------------------------------------------

namespace fs = std::filesystem;

class LineEditFolder : public test::EditFolder {};

TEST_F(LineEditFolder, EachCommandWritesWhatThePageWrites) {
    struct Case {
        std::vector<std::string> args; // the command, without --panel-cfg
        std::string edits;             // the page's edits for the same
        std::string printed;           // what the command prints, after the file's name
    };
    const std::vector<Case> cases = {
        {{"window", "zorder=2", "background_color=0,0,0", "nomenu=1"},
         R"([{"op": "window", "setting": "zorder", "value": "2"},
             {"op": "window", "setting": "background_color", "value": "0,0,0"},
             {"op": "window", "setting": "nomenu", "value": "1"}])",
         ":5: zorder=2\n:6: background_color=0,0,0\n:7: nomenu=1\n"},
        {{"order", "gauge01", "back"},
         R"([{"op": "order", "key": "gauge01", "order": "back"}])",
         ":5: gauge00=Cessna!Clock, 20, 20\n:6: gauge01=Cessna!Attitude, 10, 10 // first drawn\n"},
        {{"set-line", "7", ""}, R"([{"op": "set-line", "line": 7, "text": null}])", ":7: \n"},
        {{"set-line", "1",
          "// C172 \xC3\xA9"
          "dition 2"},
         R"([{"op": "set-line", "line": 1, "text": "// C172 \u00e9dition 2"}])",
         ":1: // C172 \xC3\xA9"
         "dition 2\n"},
        {{"section-key", "--section", "Views", "VIEW_FORWARD_DIR=", "A=1"},
         R"([{"op": "section-key", "section": "Views", "setting": "VIEW_FORWARD_DIR", "value": null},
             {"op": "section-key", "section": "Views", "setting": "A", "value": "1"}])",
         ":13: removed VIEW_FORWARD_DIR\n:13: A = 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        write(panel);
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string written = read_file_bytes(cfg);
        EXPECT_EQ(written, page_edit(panel, c.edits));
        EXPECT_NE(written, panel);
        std::string printed;
        std::istringstream lines(c.printed);
        for (std::string l; std::getline(lines, l);) printed += cfg.string() + l + "\n";
        EXPECT_EQ(r.out, printed);
        EXPECT_FALSE(fs::exists(dir / "panel.cfg.orig"));
    }
}

TEST_F(LineEditFolder, ARefusedCommandSaysSoInOneLineAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"window", "zorder=1", "window_size=2,2"}, "window_size takes W,H"},
        {{"order", "gauge01", "up"}, "order a gauge forward, back, front or bottom"},
        {{"order", "gauge01"}, "order takes a gauge key and forward|back|front|bottom"},
        {{"set-line", "x", "text"}, "the line is a line number from 1, not 'x'"},
        {{"set-line", "99", "text"}, "not line 99"},
        {{"section-key", "A=1"}, "section-key needs --section NAME"},
        {{"section-key", "--section", "Window01", "A=1"}, "not a section section-key edits"},
        {{"place", "--backup", "-o", "other.cfg", "gauge00", "1,1"}, "--backup keeps the file"},
        {{"place", "--backup", "--backup", "gauge00", "1,1"}, "--backup is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        write(panel);
        const Run r = run(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(read_file_bytes(cfg), panel);
        EXPECT_FALSE(fs::exists(dir / "panel.cfg.orig"));
    }
}

TEST_F(LineEditFolder, BackupKeepsTheFirstOriginalAndNeverOverwritesIt) {
    write(panel);
    fs::permissions(cfg, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Run r = run({"place", "--backup", "gauge00", "1,1"});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path orig = dir / "panel.cfg.orig";
    EXPECT_EQ(read_file_bytes(orig), panel);
    EXPECT_EQ(fs::status(orig).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string first = read_file_bytes(cfg);
    EXPECT_NE(first, panel);
    // A second edit keeps the first original; so does one that changes nothing.
    r = run({"set-line", "--backup", "7", ""});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file_bytes(orig), panel);
    EXPECT_NE(read_file_bytes(cfg), first);
    // Every edit command takes it, adopt included, and says so in its help.
    for (const char* command : {"window", "order", "set-line", "section-key", "adopt", "remove"})
        EXPECT_NE(run({command, "--help"}).out.find("--backup"), std::string::npos) << command;
}

} // namespace
