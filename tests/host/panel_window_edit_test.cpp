// Orvane host tests: panel.cfg window edits (settings, titles, windows added and removed,
// virtual cockpits), gauges moved between windows, renamed and given a parameter, and edits
// of several gauges at once, each changing exactly the bytes it names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/cli.h"
#include "host/cli/commands.h"
#include "host/cli/file_replace.h"
#include "host/cli/json_form.h"
#include "host/core/module.h"
#include "host/panel/panel_view.h"
#include "tests/host/edit_folder.h"
#include "web/wasm/page_json.h"

#include "host/core/eval.h"
#include "host/core/text.h"
#include "host/loading/loading.h"
#include "host/panel/edits.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"

namespace {

using namespace orvane::host;

// A designer's file: CRLF, Windows-1252, comments after values, other makers' lines, three
// titled windows and a virtual cockpit.
const std::string panel = "// C172 \xE9"
                          "dition\r\n"
                          "[Window Titles]\r\n"
                          "Window00=Main Panel\r\n"
                          "Window01=Radios ; the stack\r\n"
                          "Window02=GPS\r\n"
                          "\r\n"
                          "[Window00]\r\n"
                          "file=Panel.bmp\r\n"
                          "size_mm=1024,768\r\n"
                          "gauge00=Orvane!Airspeed,  100, 320 // left\r\n"
                          "gauge01=Cessna!RPM Indicator, 300, 320, 120, 120\r\n"
                          "gauge02=Cessna!Clock, 500, 10, 80, 40, 2\r\n"
                          "\r\n"
                          "[Window01]\r\n"
                          "size_mm = 200,300\r\n"
                          "gauge00=Bendix!Radio, 0, 0, 200\r\n"
                          "\r\n"
                          "[Window02]\r\n"
                          "size_mm=300\r\n"
                          "gauge00=Garmin!GPS, 0, 0, 300, 200\r\n"
                          "\r\n"
                          "[Vcockpit01]\r\n"
                          "texture=$VC01\r\n"
                          "gauge00=Orvane!Clock, 0, 0, 64\r\n";

// `text` with the first `from` replaced by `to`; a case names the bytes it expects so.
std::string with(std::string text, const std::string& from, const std::string& to) {
    // The search is for the first match alone, so a pattern that occurs in several sections must
    // carry enough of its line to pick the right one. "gauge00=" stands in four sections of the
    // fixture, and the cases therefore quote the gauge's name too.
    const std::size_t at = text.find(from);
    // A pattern that is not found means the case itself is mistyped. It is reported here by name,
    // because the unchanged text returned below would otherwise show up as a puzzling difference
    // in the edit's result.
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE lets the function run on, and replace() at npos would throw std::out_of_range, so
    // the replacement is made only when a match was found.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

using Edit = std::function<void(PanelText&)>;

// Runs one edit on the split form of a file and gives back the joined bytes. Comparing those whole
// bytes also tests that splitting and joining keep line ends, comments and spacing on the lines
// the edit does not touch.
std::string edited(const std::string& bytes, const Edit& edit) {
    PanelText text = split_panel_text(bytes);
    edit(text);
    return join_panel_text(text);
}

// Problems the reader names in `after` that it did not name in `before`.
std::vector<std::string> new_problems(const std::string& before, const std::string& after) {
    // Problems are compared by message and not by line, since an edit that inserts or removes a
    // line shifts the numbers of everything below it without making a new problem.
    std::vector<std::string> old, out;
    for (const PanelProblem& p : parse_panel_config(before, "panel.cfg").problems)
        old.push_back(p.message);
    for (const PanelProblem& p : parse_panel_config(after, "panel.cfg").problems)
        if (std::find(old.begin(), old.end(), p.message) == old.end()) out.push_back(p.message);
    return out;
}

// One accepted edit. The result is the whole file and not just the changed line, so a stray change
// anywhere else fails the case as well.
struct EditCase {
    const char* what;   // the edit, for the trace
    Edit edit;          // what it does
    std::string result; // the whole file after it
};

// Every case starts afresh from the same bytes, so cases do not build on one another and may be
// reordered or removed freely.
void expect_cases(const std::string& before, const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string after = edited(before, c.edit);
        EXPECT_EQ(after, c.result);
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print the messages that the edit brought in.
        EXPECT_EQ(new_problems(before, after), std::vector<std::string>{});
    }
}

// Each refused edit leaves the text byte for byte and says why.
struct Refusal {
    Edit edit;           // what is asked
    const char* message; // what the refusal says, in part
};

// Checks three things for each case: that the edit throws UsageError, that its message holds the
// given part, and that the text is as it was. The split text lives outside the try block so that
// it can still be examined after the throw.
void expect_refusals(const std::string& before, const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.message);
        PanelText text = split_panel_text(before);
        try {
            c.edit(text);
            // Reached only when the edit returned normally. The failure does not end the loop, so
            // the comparison below still runs and shows what an accepted edit changed.
            ADD_FAILURE() << "not refused";
        } catch (const UsageError& e) {
            // Part of the message is enough, which leaves the rest of its wording free to change.
            // The full text is printed when the part is missing.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // An edit has to check everything it was given before it touches the text, or put the text
        // back. A half-made edit followed by a throw fails here.
        EXPECT_EQ(join_panel_text(text), before);
    }
}

// Stands in for the real gauge faces, so that the expected numbers below do not depend on them.
// Airspeed is the one gauge given a size, 200 x 100, because its line in the fixture gives a place
// but no width or height.
FaceSizes clock_faces() {
    return [](std::string_view module, std::string_view gauge) -> std::optional<FaceSize> {
        if (same_text(module, "Orvane") && same_text(gauge, "Airspeed")) return FaceSize{200, 100};
        // For other gauges no face size is known. The fixture's RPM Indicator and Clock write
        // width and height on their own lines, so their boxes can be worked out without one.
        return std::nullopt;
    };
}

// ---------------------------------------------------------------------------
// Window settings
// ---------------------------------------------------------------------------

TEST(PanelWindowEdit, ASettingRewritesItsValueOrAddsItsLineBeforeTheGauges) {
    // Builds an edit out of its arguments. No section means the file's first window, a plain
    // number means that window, and no value means that the setting is dropped.
    const auto set = [](std::optional<SectionRef> w, const char* key,
                        std::optional<std::string_view> value) {
        // The arguments are captured by copy because the edit runs after this helper has returned.
        // The value is a view, not a string, so callers must pass text that outlives the case, as
        // the literals below do.
        return [=](PanelText& t) { set_window_key(t, w, key, value); };
    };
    // These cases fix how a value is written. Spaces inside numbers go, so " 640 , 480 " becomes
    // 640,480, while the line keeps its own key spelling and its spaces around the equals sign
    // even when the key is asked for as SIZE_MM. An added line copies the section's style:
    // position becomes "position = 2" below "size_mm = 200,300", but visible becomes "visible=0"
    // below "size_mm=1024,768". An empty value drops a setting just as no value does.
    expect_cases(
        panel,
        {
            {"size_mm both", set(0, "size_mm", " 640 , 480 "),
             with(panel, "size_mm=1024,768\r\n", "size_mm=640,480\r\n")},
            {"size_mm width alone, spaces kept", set(1, "SIZE_MM", "250"),
             with(panel, "size_mm = 200,300\r\n", "size_mm = 250\r\n")},
            {"position added after the keys, spelt as the section spells them",
             set(1, "position", "2"),
             with(panel, "size_mm = 200,300\r\n", "size_mm = 200,300\r\nposition = 2\r\n")},
            {"visible of the first window", set(std::nullopt, "visible", "0"),
             with(panel, "size_mm=1024,768\r\n", "size_mm=1024,768\r\nvisible=0\r\n")},
            {"background dropped", set(0, "file", std::nullopt),
             with(panel, "file=Panel.bmp\r\n", "")},
            {"background dropped by an empty value", set(0, "file", ""),
             with(panel, "file=Panel.bmp\r\n", "")},
            {"a setting the window lacks, dropped: nothing", set(2, "ident", std::nullopt), panel},
            {"ident", set(2, "ident", "GPS_PANEL"),
             with(panel, "size_mm=300\r\n", "size_mm=300\r\nident=GPS_PANEL\r\n")},
            {"title kept with its comment", set(1, "title", "Radio Stack"),
             with(panel, "Window01=Radios ; the stack", "Window01=Radio Stack ; the stack")},
            {"title in the file's Windows-1252", set(0, "title", "Tableau \xC3\xA9t\xC3\xA9"),
             with(panel, "Window00=Main Panel", "Window00=Tableau \xE9t\xE9")},
            {"a virtual cockpit's page size", set(SectionRef::vc(1), "pixel_size", "512,512"),
             with(panel, "texture=$VC01\r\n", "texture=$VC01\r\npixel_size=512,512\r\n")},
            {"a virtual cockpit's texture", set(SectionRef::vc(1), "texture", "$VC02"),
             with(panel, "texture=$VC01", "texture=$VC02")},
        });
}

TEST(PanelWindowEdit, TheLastOfARepeatedKeyIsTheOneRewritten) {
    const std::string twice = "[Window00]\nfile=a.bmp\nfile=b.bmp\ngauge00=Orvane!Clock,1,2\n";
    EXPECT_EQ(edited(twice, [](PanelText& t) { set_window_key(t, 0, "file", "c.bmp"); }),
              "[Window00]\nfile=a.bmp\nfile=c.bmp\ngauge00=Orvane!Clock,1,2\n");
}

// Covers the three places a title line can go: between its neighbours by number, after the last
// title, or in a titles section made for it.
TEST(PanelWindowEdit, ATitleIsAddedInNumberOrderOrInANewTitlesSection) {
    // Window 1 is the one without a title here, so its line must land between those of windows 0
    // and 2 and not at the end of the section.
    const std::string untitled = "[Window Titles]\nWindow00=Main\nWindow02=GPS\n\n"
                                 "[Window00]\n[Window01]\n[Window02]\n";
    EXPECT_EQ(edited(untitled, [](PanelText& t) { set_window_key(t, 1, "title", "Radios"); }),
              "[Window Titles]\nWindow00=Main\nWindow01=Radios\nWindow02=GPS\n\n"
              "[Window00]\n[Window01]\n[Window02]\n");
    // UTF-8 with a byte-order mark, LF, no final line end: a title in UTF-8, the end kept.
    const std::string utf8 = "\xEF\xBB\xBF[Window Titles]\nWindow00=Tableau \xC3\xA9t\xC3\xA9\n"
                             "[Window00]\ngauge00=Orvane!Clock,10,20";
    // The title goes in as UTF-8 because the file is UTF-8, where the Windows-1252 fixture gets
    // the single byte E9 for the same letter. The new section is parted from the gauge line by a
    // blank line and ends without a line end, as the file did before.
    EXPECT_EQ(edited(utf8, [](PanelText& t) { add_window(t, "Radios \xC3\xA9t\xC3\xA9", {}); }),
              "\xEF\xBB\xBF[Window Titles]\nWindow00=Tableau \xC3\xA9t\xC3\xA9\n"
              "Window01=Radios \xC3\xA9t\xC3\xA9\n[Window00]\ngauge00=Orvane!Clock,10,20\n\n"
              "[Window01]");
    // With no titles section to extend, one is made directly before the first window. The comment
    // at the top stays first, and a blank line parts the new section from [Window00].
    const std::string no_titles = "// top\n[Window00]\ngauge00=Orvane!Clock,1,2";
    EXPECT_EQ(edited(no_titles, [](PanelText& t) { set_window_key(t, 0, "title", "Main"); }),
              "// top\n[Window Titles]\nWindow00=Main\n\n[Window00]\ngauge00=Orvane!Clock,1,2");
}

// The refusals cover a setting's count of numbers, their range, the characters a value may hold,
// the encoding of a title, and keys or sections that do not exist.
TEST(PanelWindowEdit, ASettingTheReaderWouldRefuseIsRefusedAndChangesNothing) {
    const auto set = [](std::optional<SectionRef> w, const char* key,
                        std::optional<std::string_view> value) -> Edit {
        return [=](PanelText& t) { set_window_key(t, w, key, value); };
    };
    // Once a file titles any window, the untitled ones are not opened. Giving window 1 the file's
    // first title would therefore shut window 0 out, and the edit is refused. The test above may
    // title a file that has none because [Window00] is its one window.
    expect_refusals("[Window00]\n[Window01]\n",
                    {{set(1, "title", "Two"), "would leave the other windows unopened"}});
    // A semicolon or a double slash starts a comment in this format, so a value holding either
    // would be cut short when read back. The two encoding refusals differ: the bytes E2 82 are a
    // character broken off and no valid UTF-8 at all, while E2 9C 88 is valid but has no place in
    // Windows-1252, the encoding of this file.
    expect_refusals(panel, {
                               {set(0, "size_mm", "0"), "size_mm takes whole numbers 1 to"},
                               {set(0, "size_mm", "1,2,3"), "size_mm takes 1 or 2 numbers"},
                               {set(0, "size_mm", "wide"), "not 'wide'"},
                               {set(0, "pixel_size", "512"), "pixel_size takes 2 numbers"},
                               {set(0, "position", "9"), "position takes a whole number 0 to 8"},
                               {set(0, "visible", "yes"), "visible takes a whole number 0 to 1"},
                               {set(0, "file", "a;b.bmp"), "cannot stand in panel.cfg"},
                               {set(0, "ident", "A//B"), "cannot stand in panel.cfg"},
                               {set(0, "title", "\xE2\x82"), "not UTF-8"},
                               {set(0, "title", "\xE2\x9C\x88 Main"), "Windows-1252"},
                               {set(0, "title", std::nullopt), "title cannot be empty"},
                               {set(SectionRef::vc(1), "title", "VC"), "has no title"},
                               {set(0, "colour", "1"), "not a window setting"},
                               {set(7, "size_mm", "100"), "no [Window07] section"},
                               {set(SectionRef::vc(2), "texture", "x"), "no [VCockpit02]"},
                           });
}

// ---------------------------------------------------------------------------
// Windows added and removed
// ---------------------------------------------------------------------------

TEST(PanelWindowEdit, AnAddedWindowTakesTheNextNumberAndItsTitle) {
    // The new title follows the last title and the new section follows the last window, ahead of
    // the virtual cockpit. The blank line that already stood before [Vcockpit01] stays there, and
    // another is written before [Window03].
    const std::string added =
        with(with(panel, "Window02=GPS\r\n", "Window02=GPS\r\nWindow03=Fuel\r\n"),
             "gauge00=Garmin!GPS, 0, 0, 300, 200\r\n",
             "gauge00=Garmin!GPS, 0, 0, 300, 200\r\n\r\n[Window03]\r\n"
             "size_mm=300,200\r\nvisible=0\r\n");
    expect_cases(panel, {
                            {"after the last window, before the virtual cockpit",
                             [](PanelText& t) {
                                 // The settings go through the same value rules as a single
                                 // setting edit, so "300, 200" is written as 300,200. They appear
                                 // in the order given.
                                 add_window(t, "Fuel", {{"size_mm", "300, 200"}, {"visible", "0"}});
                             },
                             added},
                        });
    // A file without a final line end keeps it so; one that titles no window is read
    // without titles, and so is its new window; a file without windows gets its first.
    EXPECT_EQ(edited("[Window00]\ngauge00=Orvane!Clock,1,2",
                     [](PanelText& t) { add_window(t, "Two", {}); }),
              "[Window00]\ngauge00=Orvane!Clock,1,2\n\n[Window01]");
    // An empty file has no line ends to copy, and CRLF is used. It also has no untitled windows
    // that a first title could shut out, so here the title is written together with the section.
    EXPECT_EQ(edited("", [](PanelText& t) { add_window(t, "Main", {}); }),
              "[Window Titles]\r\nWindow00=Main\r\n\r\n[Window00]");
}

// Removing window 1 touches three places: its title line goes, its section goes together with the
// blank line after it, and window 2 becomes window 1 in both its title and its section header.
TEST(PanelWindowEdit, ARemovedWindowTakesItsTitleAndTheLaterWindowsCloseUp) {
    PanelText text = split_panel_text(panel);
    // The edit is called directly and not through the helper because its returned record is under
    // test here as well as the text.
    const EditResult r = remove_window(text, 1);
    const std::string expected =
        with(with(with(panel, "Window01=Radios ; the stack\r\nWindow02=GPS", "Window01=GPS"),
                  "[Window01]\r\nsize_mm = 200,300\r\ngauge00=Bendix!Radio, 0, 0, 200\r\n\r\n", ""),
             "[Window02]", "[Window01]");
    EXPECT_EQ(join_panel_text(text), expected);
    EXPECT_EQ(new_problems(panel, expected), std::vector<std::string>{});
    // The key names the section that was removed. After the edit the same header stands on what
    // used to be window 2.
    EXPECT_EQ(r.key, "[Window01]");
    EXPECT_EQ(r.changed, (std::vector<int>{4, 13})); // the GPS title and its section, renumbered
    // The last window of a file, without a final line end: the line before it keeps its own.
    EXPECT_EQ(edited("[Window Titles]\nWindow00=A\nWindow01=B\n[Window00]\n[Window01]\nfile=x",
                     [](PanelText& t) { remove_window(t, 1); }),
              "[Window Titles]\nWindow00=A\n[Window00]\n");
}

// Closing up follows the sections and not the titles. Were the title lines renumbered on their
// own, Window17 would become Window16 although no window has moved.
TEST(PanelWindowEdit, ATitleWithoutASectionKeepsItsNumberWhenWindowsCloseUp) {
    // Window17=iconpanel names no section of its own: it is no window that closes up.
    const std::string file = "[Window Titles]\nWindow00=Main\nWindow01=Radio\nWindow02=GPS\n"
                             "Window17=iconpanel\n\n[Window00]\n[Window01]\nfile=r.bmp\n"
                             "[Window02]\nfile=g.bmp\n";
    PanelText text = split_panel_text(file);
    const EditResult r = remove_window(text, 1);
    const std::string expected = "[Window Titles]\nWindow00=Main\nWindow01=GPS\n"
                                 "Window17=iconpanel\n\n[Window00]\n[Window01]\nfile=g.bmp\n";
    EXPECT_EQ(join_panel_text(text), expected);
    EXPECT_EQ(r.changed, (std::vector<int>{3, 7}));
    // The reader's problems on the lines written: none (the gap before Window17 stays as it
    // was, on its own untouched line), so the command line ends with status 0.
    for (const PanelProblem& p : parse_panel_config(expected, "panel.cfg", r.changed).problems)
        EXPECT_TRUE(p.line != 3 && p.line != 7) << p.message;
    // A window that would close up onto such a title is refused, the file untouched.
    expect_refusals("[Window Titles]\nWindow00=A\nWindow01=B\nWindow02=stray\n[Window00]\n"
                    "[Window01]\n[Window03]\n",
                    {{[](PanelText& t) { remove_window(t, 1); },
                      "[Window03] would become [Window02], whose title"}});
}

// Adding gives the number after the highest in use, with 63 the last allowed, so a file holding
// just [Window63] is full even though the lower numbers are free.
TEST(PanelWindowEdit, WindowsThatCannotBeAddedOrRemovedAreRefused) {
    std::string full = "[Window63]\n";
    expect_refusals(full, {{[](PanelText& t) { add_window(t, "One more", {}); }, "Window63"}});
    expect_refusals(panel, {
                               {[](PanelText& t) { add_window(t, " ", {}); }, "needs a title"},
                               {[](PanelText& t) {
                                    // A title is an argument of its own. Taking one among the
                                    // settings as well would leave two answers to which title is
                                    // meant.
                                    add_window(t, "X", {{"title", "Y"}});
                                },
                                "apart from the settings"},
                               {[](PanelText& t) {
                                    // The title "X" is good and the setting is not, so this also
                                    // shows that no title line is left behind when a setting is
                                    // refused.
                                    add_window(t, "X", {{"size_mm", "-1"}});
                                },
                                "size_mm takes"},
                               {[](PanelText& t) {
                                    // A new section has no earlier line to rewrite, and a repeated
                                    // setting is refused instead of letting one of the two win.
                                    add_window(t, "X", {{"file", "a"}, {"file", "b"}});
                                },
                                "file is given twice"},
                               {[](PanelText& t) { remove_window(t, 5); }, "no [Window05]"},
                           });
}

// ---------------------------------------------------------------------------
// Gauges moved, renamed, given a parameter
// ---------------------------------------------------------------------------

TEST(PanelWindowEdit, GaugeLinesChangeOnlyWhereTheEditSays) {
    // The gauge leaves a gap at gauge01, which the clock closes by moving down from gauge02. In
    // the other window it takes the next free number, 1. Its width and height are not scaled, just
    // its place: 300 x 200 / 1024 is 58.6, written as 59, and 320 x 300 / 768 is 125.
    const std::string moved =
        with(with(with(panel, "gauge01=Cessna!RPM Indicator, 300, 320, 120, 120\r\n", ""),
                  "gauge02=Cessna!Clock", "gauge01=Cessna!Clock"),
             "gauge00=Bendix!Radio, 0, 0, 200\r\n",
             "gauge00=Bendix!Radio, 0, 0, 200\r\ngauge01=Cessna!RPM Indicator, 59, 125, 120, "
             "120\r\n");
    expect_cases(
        panel,
        {
            // From 1024 x 768 into 200 x 300: its place at 300, 320 scaled to 59, 125, so
            // that it lands in sight, not wholly outside the smaller window.
            {"moved to another window, the numbers after it closing up",
             [](PanelText& t) { move_gauge(t, 0, "gauge01", 1); }, moved},
            {"moved and kept inside: a box that would reach past the edge",
             [](PanelText& t) {
                 // The empty width and height leave 120 x 120 on the line. Scaled into 200 x 300,
                 // the place 1000, 700 would be about 195, 273, where the box would pass both
                 // edges. It is pulled back to 200 - 120 = 80 and 300 - 120 = 180.
                 place_gauge(t, 0, "gauge01", {1000, 700, {}, {}});
                 move_gauge(t, 0, "gauge01", 1);
             },
             with(with(with(panel, "gauge01=Cessna!RPM Indicator, 300, 320, 120, 120\r\n", ""),
                       "gauge02=Cessna!Clock", "gauge01=Cessna!Clock"),
                  "gauge00=Bendix!Radio, 0, 0, 200\r\n",
                  "gauge00=Bendix!Radio, 0, 0, 200\r\ngauge01=Cessna!RPM Indicator, 80, 180, "
                  "120, 120\r\n")},
            {"moved into a virtual cockpit",
             [](PanelText& t) { move_gauge(t, 2, "gauge00", SectionRef::vc(1)); },
             with(with(panel, "gauge00=Garmin!GPS, 0, 0, 300, 200\r\n", ""),
                  "gauge00=Orvane!Clock, 0, 0, 64\r\n",
                  "gauge00=Orvane!Clock, 0, 0, 64\r\ngauge01=Garmin!GPS, 0, 0, 300, 200\r\n")},
            {"replaced, box and parameter kept",
             [](PanelText& t) { replace_gauge(t, 0, "gauge02", "Orvane", "Clock"); },
             with(panel, "gauge02=Cessna!Clock, 500", "gauge02=Orvane!Clock, 500")},
            {"replaced, the comment kept",
             [](PanelText& t) { replace_gauge(t, 0, "gauge00", "Orvane", "Altimeter"); },
             with(panel, "Orvane!Airspeed,  100", "Orvane!Altimeter,  100")},
            {"a parameter changed", [](PanelText& t) { set_parameter(t, 0, "gauge02", "3"); },
             with(panel, "80, 40, 2\r\n", "80, 40, 3\r\n")},
            {"a parameter given", [](PanelText& t) { set_parameter(t, 0, "gauge01", "left"); },
             with(panel, "120, 120\r\n", "120, 120, left\r\n")},
            {"a parameter dropped",
             [](PanelText& t) { set_parameter(t, 0, "gauge02", std::nullopt); },
             with(panel, "80, 40, 2\r\n", "80, 40\r\n")},
        });
}

// The padding after the comma gives way to the longer name. Orvane!Airspeed is five characters
// longer than Cessna!ASI, so 16 spaces become 11 and 150 stays in its column. The Altimeter case
// above has just two spaces after its comma, and there both are kept.
TEST(PanelWindowEdit, AReplacedNameKeepsAlignedNumbersInTheirColumns) {
    const std::string aligned = "[Window00]\n"
                                "gauge00=Cessna!ASI,                150, 108, 160\n"
                                "gauge01=Orvane!Clock,               30, 108, 105\n";
    EXPECT_EQ(
        edited(aligned, [](PanelText& t) { replace_gauge(t, 0, "gauge00", "Orvane", "Airspeed"); }),
        "[Window00]\n"
        "gauge00=Orvane!Airspeed,           150, 108, 160\n"
        "gauge01=Orvane!Clock,               30, 108, 105\n");
}

// The exclamation mark parts module from gauge and the semicolon starts a comment, so neither may
// stand inside a name. A parameter is the fifth value on a line, after x, y, width and height, and
// gauge00 gives only the first two, so there is no position to write it in.
TEST(PanelWindowEdit, GaugeEditsThatCannotBeMadeAreRefusedAndChangeNothing) {
    expect_refusals(
        panel,
        {
            {[](PanelText& t) { move_gauge(t, 0, "gauge01", 0); }, "is in [Window00] already"},
            {[](PanelText& t) { move_gauge(t, 0, "gauge01", 9); }, "no [Window09]"},
            {[](PanelText& t) { move_gauge(t, 0, "gauge09", 1); }, "has no gauge09"},
            {[](PanelText& t) { replace_gauge(t, 0, "gauge00", "Orvane", "Air;speed"); },
             "cannot stand on a gauge line"},
            {[](PanelText& t) { replace_gauge(t, 0, "gauge00", "Or!vane", "Clock"); },
             "cannot stand on a gauge line"},
            {[](PanelText& t) { set_parameter(t, 0, "gauge00", "2"); },
             "gives no width and height"},
            {[](PanelText& t) { set_parameter(t, 0, "gauge02", "a;b"); }, "cannot stand"},
        });
}

// ---------------------------------------------------------------------------
// Several gauges at once
// ---------------------------------------------------------------------------

TEST(PanelWindowEdit, SeveralGaugesMoveAsOneEditKeepingEachLinesShape) {
    // Boxes: gauge00 at 100,320 is 200 x 100 by its face; gauge01 300,320 120 x 120;
    // gauge02 500,10 80 x 40.
    const std::vector<std::string> all = {"gauge00", "gauge01", "gauge02"};
    // The keys and the arrangement are copied into the edit, since both are parameters of this
    // helper and are gone by the time the edit runs.
    const auto arrange = [&](std::vector<std::string> keys, Arrange how) -> Edit {
        return [=](PanelText& t) { arrange_gauges(t, 0, keys, how, clock_faces()); };
    };
    using K = Arrange::Kind;
    // Each case gives just the new place of the three gauges, and the rest of every line has to
    // match the fixture. The aligning cases work from the box around the whole selection, x 100 to
    // 580 and y 10 to 440. Right puts gauge00 at 580 - 200 = 380, and bottom puts it at 440 - 100
    // = 340. Centres use the middle, 340, so gauge00 goes to 340 - 100 = 240. Middles use 225,
    // giving 225 - 50 = 175.
    const auto lines = [&](const char* a, const char* b, const char* c) {
        return with(with(with(panel, "Airspeed,  100, 320", a), "Indicator, 300, 320", b),
                    "Clock, 500, 10", c);
    };
    // Distributing shares out the space that the boxes leave. Across, the span is 480 and the
    // widths add up to 400, so two gaps of 40 put gauge01 at 300 + 40 = 340. Down, the order is
    // gauge02, gauge00, gauge01, as the last two share the top edge 320. The span is 430, the
    // heights add up to 260 and the gaps are 85, so gauge00 goes to 50 + 85 = 135 while the outer
    // two stay.
    expect_cases(
        panel,
        {
            {"shift", arrange({"gauge00", "gauge02"}, {K::shift, -10, 5}),
             lines("Airspeed,  90, 325", "Indicator, 300, 320", "Clock, 490, 15")},
            {"left", arrange(all, {K::align_left, 0, 0}),
             lines("Airspeed,  100, 320", "Indicator, 100, 320", "Clock, 100, 10")},
            {"right", arrange(all, {K::align_right, 0, 0}),
             lines("Airspeed,  380, 320", "Indicator, 460, 320", "Clock, 500, 10")},
            {"top", arrange(all, {K::align_top, 0, 0}),
             lines("Airspeed,  100, 10", "Indicator, 300, 10", "Clock, 500, 10")},
            {"bottom", arrange(all, {K::align_bottom, 0, 0}),
             lines("Airspeed,  100, 340", "Indicator, 300, 320", "Clock, 500, 400")},
            {"centres", arrange(all, {K::align_centre, 0, 0}),
             lines("Airspeed,  240, 320", "Indicator, 280, 320", "Clock, 300, 10")},
            {"middles", arrange(all, {K::align_middle, 0, 0}),
             lines("Airspeed,  100, 175", "Indicator, 300, 165", "Clock, 500, 205")},
            {"across: equal gaps, the outermost staying",
             arrange(all, {K::distribute_across, 0, 0}),
             lines("Airspeed,  100, 320", "Indicator, 340, 320", "Clock, 500, 10")},
            {"down: in order of top edges, ties as named", arrange(all, {K::distribute_down, 0, 0}),
             lines("Airspeed,  100, 135", "Indicator, 300, 320", "Clock, 500, 10")},
        });
}

TEST(PanelWindowEdit, DuplicatesTakeTheNextNumbersOffsetByTheGivenAmount) {
    expect_cases(panel, {
                            {"two copies, each line as it was but its key and place",
                             [](PanelText& t) {
                                 // The copies follow the window's last gauge in the order named,
                                 // so gauge00 becomes gauge03 and gauge02 becomes gauge04. The
                                 // comment, the double space and the parameter are copied along
                                 // with the line.
                                 duplicate_gauges(t, 0, {"gauge00", "gauge02"}, 20, 20);
                             },
                             with(panel, "gauge02=Cessna!Clock, 500, 10, 80, 40, 2\r\n",
                                  "gauge02=Cessna!Clock, 500, 10, 80, 40, 2\r\n"
                                  "gauge03=Orvane!Airspeed,  120, 340 // left\r\n"
                                  "gauge04=Cessna!Clock, 520, 30, 80, 40, 2\r\n")},
                        });
}

TEST(PanelWindowEdit, SeveralGaugeEditsThatCannotBeMadeChangeNone) {
    using K = Arrange::Kind;
    // The edits below capture this by reference, which holds because they run inside this test,
    // before it goes out of scope.
    const FaceSizes faces = clock_faces();
    expect_refusals(
        panel,
        {
            {[&](PanelText& t) {
                 arrange_gauges(t, 0, {}, {K::shift, 1, 1}, faces);
             },
             "name the gauges"},
            {[&](PanelText& t) {
                 // Aligning one gauge with itself would change nothing, so it is refused instead
                 // of passing as an edit that did its work.
                 arrange_gauges(t, 0, {"gauge00"}, {K::align_left, 0, 0}, faces);
             },
             "two gauges or more"},
            {[&](PanelText& t) {
                 // With two gauges both are outermost and stay where they are, which leaves
                 // nothing to distribute.
                 arrange_gauges(t, 0, {"gauge00", "gauge01"}, {K::distribute_across, 0, 0}, faces);
             },
             "three gauges or more"},
            {[&](PanelText& t) {
                 // Keys are compared by number and not by spelling: gauge0 and gauge00 are the
                 // same gauge.
                 arrange_gauges(t, 0, {"gauge00", "gauge0"}, {K::align_top, 0, 0}, faces);
             },
             "named twice"},
            {[&](PanelText& t) {
                 // Only one of the two goes past the limit. gauge02 would reach 10 + 999900 =
                 // 999910, but gauge01 would reach 320 + 999900 = 1000220, and so neither is
                 // moved.
                 arrange_gauges(t, 0, {"gauge01", "gauge02"}, {K::shift, 0, 999900}, faces);
             },
             "past 1000000"},
            {[&](PanelText& t) {
                 // gauge00 exists and could be copied, yet the missing gauge07 stops the whole
                 // edit before a line is added.
                 duplicate_gauges(t, 0, {"gauge00", "gauge07"}, 1, 1);
             },
             "has no gauge07"},
        });
    // The x of gauge01 is not a number, so it has no box to align with. The fault lies in the file
    // and not in the request, which is why the message asks for the line to be mended.
    const std::string unreadable = "[Window00]\ngauge00=A!B, 1, 2\ngauge01=A!C, x, 2\n";
    expect_refusals(
        unreadable,
        {{[&](PanelText& t) {
              arrange_gauges(t, 0, {"gauge00", "gauge01"}, {K::align_left, 0, 0}, faces);
          },
          "cannot be read; mend it first"}});
}

// A bare number means a window, as does one after "Window", while "vc" and "vcockpit" name a
// virtual cockpit. Case and a leading zero make no difference.
TEST(PanelWindowEdit, ASectionIsNamedAsDesignersTypeIt) {
    struct Named {
        const char* typed;  // as typed
        SectionRef section; // what it names
    };
    // The plain integers in the expected column convert to a window's section. A virtual cockpit
    // has to be named through vc(), so window 1 and cockpit 1 cannot be mixed up.
    for (const Named& c :
         {Named{"1", 1}, Named{"01", 1}, Named{"Window02", 2}, Named{"vc01", SectionRef::vc(1)},
          Named{"VC1", SectionRef::vc(1)}, Named{"vcockpit12", SectionRef::vc(12)}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(section_ref(c.typed), c.section);
    }
    // The number must be there, have no sign, have no more than two digits and end the text. The
    // last entry, vc1x, would pass if the parser stopped at the first character it could not use.
    for (const char* bad : {"", "-1", "100", "vc", "w1", "window+1", "vc1x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(section_ref(bad), UsageError);
    }
}

// With no section named, the first window is meant. This file has none, so its first virtual
// cockpit takes that part.
TEST(PanelWindowEdit, AFileOfVirtualCockpitsAloneIsEditedInItsFirst) {
    const std::string vc_only = "[VCockpit01]\npixel_size=512,512\ngauge00=Orvane!Clock,0,0\n";
    EXPECT_EQ(edited(vc_only,
                     [](PanelText& t) {
                         // Width and height are left unset, and the written line ends after x and
                         // y. It has no spaces after its commas, like the gauge line above it.
                         GaugePlacement at;
                         at.x = 10;
                         at.y = 20;
                         add_gauge(t, std::nullopt, "Orvane", "Airspeed", at);
                     }),
              vc_only + "gauge01=Orvane!Airspeed,10,20\n");
}

// ---------------------------------------------------------------------------
// orvane-panel, and the page's requests: the same bytes
// ---------------------------------------------------------------------------

namespace fs = std::filesystem;

// The empty class gives these tests a suite name of their own while the working folder is set up
// by the shared base.
class WindowEditFolder : public test::EditFolder {};

// Each case makes the same change twice from the same starting bytes, once through the command
// line and once through the page's JSON request, and the two files must agree byte for byte. A
// rule changed on one side alone shows up here.
TEST_F(WindowEditFolder, EachCommandWritesWhatThePagesEditWrites) {
    struct Case {
        std::vector<std::string> args; // the command, without --panel-cfg
        std::string edits;             // the page's edits for the same
        // Each line starts with a line number. Written lines are numbered as they stand after the
        // edit, and a removed one by where it stood before. Removing window 1 thus prints 14 for
        // the old header and then 4 and 13 for the renumbered lines.
        std::string printed;           // what the command prints, after the file's name
    };
    // Without --window the command works on the first window, just as a request without "window"
    // does. In the last case --keep-shape turns the clock's 80 x 40 box into a square of 40
    // centred in it, at 500 + (80 - 40) / 2 = 520. The RPM Indicator's box is square already, so
    // its swap needs no new place.
    const std::vector<Case> cases = {
        {{"window", "--window", "1", "size_mm=250", "position=2"},
         R"([{"op": "window", "window": 1, "setting": "size_mm", "value": "250"},
             {"op": "window", "window": 1, "setting": "position", "value": "2"}])",
         ":15: size_mm = 250\n:16: position = 2\n"},
        {{"window", "file=", "title=Main"},
         R"([{"op": "window", "setting": "file", "value": null},
             {"op": "window", "window": 0, "setting": "title", "value": "Main"}])",
         ":8: removed file\n:3: Window00=Main\n"},
        {{"window", "--window", "vc01", "pixel_size=512,512"},
         R"([{"op": "window", "window": "vc01", "setting": "pixel_size", "value": "512,512"}])",
         ":24: pixel_size=512,512\n"},
        {{"add-window", "Fuel", "size_mm=300"},
         R"([{"op": "add-window", "title": "Fuel", "settings": [{"key": "size_mm",
              "value": "300"}]}])",
         ":6: Window03=Fuel\n:23: [Window03]\n:24: size_mm=300\n"},
        {{"remove-window", "--window", "1"},
         R"([{"op": "remove-window", "window": 1}])",
         ":14: removed [Window01]\n:4: Window01=GPS\n:13: [Window01]\n"},
        {{"move", "gauge01", "--to", "2"},
         R"([{"op": "move", "window": 0, "key": "gauge01", "to": 2}])",
         ":11: gauge01=Cessna!Clock, 500, 10, 80, 40, 2\n"
         ":20: gauge01=Cessna!RPM Indicator, 88, 94, 120, 120\n"},
        {{"replace", "gauge01", "Tachometer"},
         R"([{"op": "replace", "key": "gauge01", "module": "Orvane", "gauge": "Tachometer"}])",
         ":11: gauge01=Orvane!Tachometer, 300, 320, 120, 120\n"},
        {{"parameter", "gauge02", ""},
         R"([{"op": "parameter", "key": "gauge02", "text": null}])",
         ":12: gauge02=Cessna!Clock, 500, 10, 80, 40\n"},
        {{"shift", "-10,5", "gauge00", "gauge02"},
         R"([{"op": "shift", "keys": ["gauge00", "gauge02"], "dx": -10, "dy": 5}])",
         ":10: gauge00=Orvane!Airspeed,  90, 325 // left\n"
         ":12: gauge02=Cessna!Clock, 490, 15, 80, 40, 2\n"},
        {{"align", "right", "gauge00", "gauge01"},
         R"([{"op": "align", "keys": ["gauge00", "gauge01"], "to": "right"}])",
         ""},
        {{"distribute", "across", "gauge00", "gauge01", "gauge02"},
         R"([{"op": "distribute", "keys": ["gauge00", "gauge01", "gauge02"],
              "axis": "across"}])",
         ""},
        {{"duplicate", "20,20", "gauge01"},
         R"([{"op": "duplicate", "keys": ["gauge01"], "dx": 20, "dy": 20}])",
         ":13: gauge03=Cessna!RPM Indicator, 320, 340, 120, 120\n"},
        {{"adopt", "all"},
         R"([{"op": "replace", "key": "gauge01", "module": "Orvane", "gauge": "Tachometer"},
             {"op": "replace", "key": "gauge02", "module": "Orvane", "gauge": "Clock"}])",
         ":11: gauge01=Orvane!Tachometer, 300, 320, 120, 120\n"
         ":12: gauge02=Orvane!Clock, 500, 10, 80, 40, 2\n"},
        {{"adopt", "--keep-shape", "all"},
         R"([{"op": "replace", "key": "gauge01", "module": "Orvane", "gauge": "Tachometer"},
             {"op": "replace", "key": "gauge02", "module": "Orvane", "gauge": "Clock"},
             {"op": "place", "key": "gauge02", "x": 520, "y": 10, "w": 40, "h": 40}])",
         ":11: gauge01=Orvane!Tachometer, 300, 320, 120, 120\n"
         ":12: gauge02=Orvane!Clock, 520, 10, 40, 40, 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        // The file is written anew for every case, since the command before has changed it.
        write(panel);
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string written = read_file_bytes(cfg);
        EXPECT_EQ(written, page_edit(panel, c.edits));
        // Without this check a command and a request that both did nothing would agree with each
        // other and pass.
        EXPECT_NE(written, panel);
        if (c.printed.empty()) continue; // the arranged numbers are the faces' (tested above)
        std::string printed;
        std::istringstream lines(c.printed);
        // The expected text holds no path, because the folder is known only when the test runs.
        // The path is put before each line here.
        for (std::string line; std::getline(lines, line);) printed += cfg.string() + line + "\n";
        EXPECT_EQ(r.out, printed);
    }
}

// Every row of host/panel/edits.def: a command of orvane-panel with its help, and its example
// written the same, byte for byte, by the command and by the page's request.
TEST_F(WindowEditFolder, EveryEditOfTheListWritesTheSameBytesByCommandAndByThePage) {
    const std::string usage = run({"--help"}).out;
    // The loop runs over the list itself, so a new row is tested without a change here. Its
    // example has to suit the fixture file: it must succeed on it and change it.
    for (const EditRow& row : edit_rows) {
        const std::string word(row.word);
        SCOPED_TRACE(word + " " + std::string(row.example));
        const Command* c = find_command(row.word);
        // An ASSERT and not an EXPECT, as the pointer is used on the next line.
        ASSERT_NE(c, nullptr);
        // The addresses are compared, so the command has to point at this very row. A copy with
        // the same words would not do.
        EXPECT_EQ(c->edit, &row);
        EXPECT_NE(usage.find(row.overview), std::string::npos);
        const Run help = run({word, "--help"});
        EXPECT_TRUE(help.out.starts_with("usage: orvane-panel " + word + " ")) << help.out;

        std::vector<std::string> args = {word};
        std::istringstream words{std::string(row.example)};
        // The example is split at white space with no regard for quotes, so no single argument in
        // a row's example can contain a space.
        for (std::string w; words >> w;) args.push_back(w);
        write(panel);
        const Run r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string written = read_file_bytes(cfg);
        EXPECT_NE(written, panel);
        // A row's page text is the inside of a JSON object without its braces or its "op". The
        // row's word serves as both the command and the op, so the two cannot be named
        // differently.
        EXPECT_EQ(written,
                  page_edit(panel, "[{\"op\": \"" + word + "\", " + std::string(row.page) + "}]"));
    }
}

// Without gauge names or "all", adopt lists the swaps it would make and leaves the file alone,
// which the last check confirms. The clock's line also tells the place that --keep-shape would
// give it, because its 80 x 40 box is not square.
TEST_F(WindowEditFolder, AdoptListsItsSwapsForPeopleAndForThePage) {
    write(panel);
    Run r = run({"adopt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, cfg.string() +
                         ":11: gauge01 Cessna!RPM Indicator -> Orvane!Tachometer at "
                         "300,320,120,120\n" +
                         cfg.string() +
                         ":12: gauge02 Cessna!Clock -> Orvane!Clock at 500,10,80,40; its shape "
                         "kept at 520,10,40,40 (--keep-shape)\n");
    // Window 1 holds only Bendix!Radio, which has no swap. The answer is still a full object with
    // an empty list and status text is not mixed into it, so the page can parse it as it would any
    // other.
    r = run({"adopt", "--window", "1", "--json"});
    EXPECT_EQ(r.out, "{\"section\":\"[Window01]\",\"adoptions\":[]}\n");
    EXPECT_EQ(read_file_bytes(cfg), panel);
}

// The refusals come from different layers: a missing or malformed argument, an unknown gauge, and
// an edit that the panel rules reject. The caller sees the same thing for all of them: status 2, a
// message on the error stream and an untouched file.
TEST_F(WindowEditFolder, ARefusedCommandWritesNothing) {
    struct Case {
        std::vector<std::string> args; // the command, without --panel-cfg
        const char* message;           // what it says, in part
    };
    // The second case pairs a good setting with a bad one, so size_mm=640 must not reach the file
    // before colour is refused. The vc01 case of remove-window shows that only numbered windows
    // can be removed.
    const std::vector<Case> cases = {
        {{"window", "size_mm=0"}, "size_mm takes whole numbers 1 to"},
        {{"window", "size_mm=640", "colour=red"}, "not a window setting"},
        {{"window", "size_mm"}, "a setting is KEY=VALUE"},
        {{"window", "--window", "vc09", "texture=$A"}, "no [VCockpit09]"},
        {{"window", "--window", "vcx", "texture=$A"}, "--window takes a window number"},
        {{"add-window"}, "add-window takes a title"},
        {{"remove-window"}, "remove-window needs --window N"},
        {{"remove-window", "--window", "vc01"}, "remove-window needs --window N"},
        {{"move", "gauge01"}, "move needs --to N"},
        {{"move", "gauge01", "--to", "0"}, "already"},
        {{"replace", "gauge01", "Tacho"}, "Orvane has no gauge 'Tacho'"},
        {{"parameter", "gauge00", "2"}, "gives no width and height"},
        {{"shift", "1", "gauge00"}, "the offset is DX,DY"},
        {{"align", "up", "gauge00", "gauge01"}, "align to left"},
        {{"align", "left", "gauge00"}, "align takes"},
        {{"distribute", "across", "gauge00", "gauge01"}, "distribute takes"},
        {{"duplicate", "1,1", "gauge00", "gauge09"}, "has no gauge09"},
        {{"adopt", "gauge00"}, "offers no swap for 'gauge00'"},
        {{"adopt", "--keep-shape"}, "--keep-shape is for the swaps made"},
        {{"adopt", "--to", "1"}, "takes no option --to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        write(panel);
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(read_file_bytes(cfg), panel);
    }
    // The panel must be the one file in the folder after all these refusals. A temporary or backup
    // file left by a command that gave up would appear in this list.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"panel.cfg"});
}

TEST_F(WindowEditFolder, EachNewCommandHasItsHelp) {
    // These names are written out by hand, unlike the loop over the edit list above, so a command
    // that disappears from that list is still missed here.
    for (const char* name : {"window", "add-window", "remove-window", "move", "replace",
                             "parameter", "shift", "align", "distribute", "duplicate", "adopt"}) {
        std::ostringstream out, err;
        // Help is asked for without any other argument, so it must be answered before a command
        // checks for the title, gauge or --to that it otherwise needs.
        EXPECT_EQ(run_cli({name, "--help"}, out, err), 0);
        EXPECT_TRUE(out.str().starts_with(std::string("usage: orvane-panel ") + name)) << name;
    }
}

// Tells apart three outcomes: a panel with nothing to report, gauges partly past the edge, which
// are notes, and a gauge wholly outside, which is a warning. None of them makes eval fail.
TEST_F(WindowEditFolder, EvalReadsAVirtualCockpitPanelAndNotesGaugesPastTheEdge) {
    struct Case {
        const char* what;                  // the folder's panel
        std::string bytes;                 // its panel.cfg
        int status;                        // eval's exit status
        std::vector<std::string> problems; // the lines eval names, after "panel.cfg:"
    };
    // The window in the second and third case is 500 x 520. Airspeed at 420 with width 100 reaches
    // 520, and the clock starts at -8 and reaches 470 + 60 = 530, so both are still partly in
    // view. Airspeed at 600 starts beyond the right edge, and no part of it can be seen.
    const std::vector<Case> cases = {
        {"virtual cockpit pages alone",
         "[VCockpit01]\r\npixel_size=512,512\r\ntexture=$VC01\r\ngauge00=Orvane!Clock, 10, 10\r\n"
         "[VCockpit02]\r\npixel_size=256,256\r\ngauge00=Orvane!Suction, 0, 0, 100\r\n",
         0,
         {}},
        {"a shipping panel's gauges reaching a little past its edge: notes, status 0",
         "[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\nsize_mm=500,520\r\n"
         "gauge00=Orvane!Airspeed, 420, 10, 100\r\ngauge01=Orvane!Clock, -8, 470, 60\r\n",
         0,
         {"5: note: gauge00 reaches past the edge of [Window00] (500 x 520); it is drawn clipped, "
          "as the simulator draws it",
          "6: note: gauge01 reaches past the edge of [Window00] (500 x 520); it is drawn clipped, "
          "as the simulator draws it"}},
        {"a gauge no one can see: a warning, status 0",
         "[Window Titles]\r\nWindow00=Main\r\n[Window00]\r\nsize_mm=500,520\r\n"
         "gauge00=Orvane!Airspeed, 600, 10, 100\r\n",
         0,
         {"5: warning: gauge00 stands wholly outside [Window00] (500 x 520); no part of it is "
          "seen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.bytes);
        std::ostringstream out, err;
        const int status = run_cli(
            {"eval", "--panel-cfg", cfg.string(), "--bitmaps", ORVANE_TEST_BITMAPS_DIR}, out, err);
        EXPECT_EQ(status, c.status) << err.str();
        std::string expected;
        for (const std::string& p : c.problems) expected += cfg.string() + ":" + p + "\n";
        // The whole error stream is compared, so an extra message fails the case just as a missing
        // one does. For the virtual cockpit pages the stream has to be empty.
        EXPECT_EQ(err.str(), expected);
        // The evaluation is still written to the output stream when there are notes or warnings,
        // and these stay on the error stream, apart from the JSON.
        EXPECT_NE(out.str().find("\"gauges\""), std::string::npos);
    }
}

} // namespace
