// Orvane host tests: panel.cfg edited byte for byte: round trips of real-style files, each
// edit changing exactly its lines, the file's own style and encoding on added lines, safe
// replacement of the file, and orvane-panel place, add and remove.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/cli/cli.h"
#include "host/cli/file_replace.h"
#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "web/wasm/page_json.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

// A panel as designers' files look: CRLF, Windows-1252 text, comments after values, tabs,
// other modules' lines, a virtual cockpit section, keys in other cases.
const std::string ansi_panel = "// Cessna 172 panel, \xE9"
                               "dition \x80 2004\r\n"
                               "\r\n"
                               "[Window Titles]\r\n"
                               "Window00=Main Panel\r\n"
                               "Window01=Radio Stack ; the radios\r\n"
                               "\r\n"
                               "[Window00]\r\n"
                               "file=Panel.bmp\r\n"
                               "size_mm=1024,768\r\n"
                               "gauge00=Orvane!Airspeed,  100, 320 // left\r\n"
                               "Gauge01 = Orvane!Attitude Indicator , 360 , 320 , 200\r\n"
                               "gauge02=Cessna!Clock,\t-5,\t+7,\t90,\t60\r\n"
                               "gauge03=SimIcons!Kneeboard Icon, 10, 700 ; icon\r\n"
                               "// the end of the main panel\r\n"
                               "\r\n"
                               "[Window01]\r\n"
                               "size_mm=200,300\r\n"
                               "gauge00=Bendix!Radio, 0, 0, 200\r\n"
                               "gauge01=Bendix!Transponder, 0, 150\r\n"
                               "\r\n"
                               "[Vcockpit01]\r\n"
                               "gauge00=Orvane!Clock, 0, 0, 64\r\n";

// The same kind of file in UTF-8 with a byte-order mark, LF line ends, no final line end.
const std::string utf8_panel = "\xEF\xBB\xBF[Window Titles]\n"
                               "Window00=Tableau de bord \xC3\xA9t\xC3\xA9\n"
                               "[WINDOW00]\n"
                               "gauge00=Orvane!Clock,10,20\n"
                               "gauge01=Orvane!VOR1,30,40";

// The lines of a text, each with its line end, for comparisons that name the line.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> out;
    // The line end is joined to the text, so an edit that turned one CRLF into LF would count as a
    // changed line in the comparisons below.
    for (const PanelLine& l : split_panel_text(bytes).lines) out.push_back(l.text + l.end);
    return out;
}

// Splits the bytes, lets the edit change the PanelText in place and joins it again. An exception
// from the edit passes straight through and the text is lost with it, so the tests of refusals
// split the text themselves and can still look at it after the throw.
std::string edited(const std::string& bytes, const auto& edit) {
    PanelText text = split_panel_text(bytes);
    edit(text);
    return join_panel_text(text);
}

// The lines that differ between two texts of the same number of lines, as "N: after".
std::vector<std::string> changed_lines(const std::string& before, const std::string& after) {
    // Lines are paired by their index, so this suits edits that keep the number of lines, such as
    // place_gauge. One added or removed line would make every pair after it differ; the add and
    // remove tests build the whole expected list of lines instead.
    const auto a = lines_of(before), b = lines_of(after);
    EXPECT_EQ(a.size(), b.size());
    std::vector<std::string> out;
    // The count check above does not stop the function, so the shorter list bounds the loop.
    // Numbers are given from 1, as an editor and EditResult::line count them: index 9 is written
    // as "10: ".
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) out.push_back(std::to_string(i + 1) + ": " + b[i]);
    return out;
}

// Sets the position and leaves w and h at their default, which keeps whatever size the line has:
// Gauge01 of ansi_panel moved to 12,34 still ends in its 200.
GaugePlacement at_xy(int x, int y) {
    GaugePlacement p;
    p.x = x;
    p.y = y;
    return p;
}

// ---------------------------------------------------------------------------
// Round trip
// ---------------------------------------------------------------------------

TEST(PanelConfigEdit, AFileReadAndWrittenWithoutAnEditIsTheSameBytes) {
    // Whatever the split dropped, the join could not put back, so each case holds something easy
    // to lose: a byte-order mark, blanks at the end of a line, a last line without its end, two
    // kinds of line end in one file.
    const std::string cases[] = {
        ansi_panel,
        utf8_panel,
        "",
        "\r\n",
        "\n\n\n",
        "[Window00]\r\ngauge00=Orvane!Clock,1,2\n", // mixed line ends
        "[Window00]\rgauge00=Orvane!Clock,1,2\r",   // a lone CR stays inside the line
        "\xEF\xBB\xBF",
        "gauge00=Orvane!Clock, 1, 2   \t  \r\n  \t\r\n", // spaces at the ends of lines
    };
    for (const std::string& bytes : cases) {
        EXPECT_EQ(join_panel_text(split_panel_text(bytes)), bytes);
    }
}

TEST(PanelConfigEdit, AFileWithZeroBytesIsRefused) {
    // The length has to be given: built from the literal alone, the string would end before the
    // first zero and hold just FF FE and '[', with no zero byte to refuse. These six bytes are how
    // a UTF-16 little-endian file begins.
    EXPECT_THROW(split_panel_text(std::string("\xFF\xFE[\0W\0", 6)), UsageError);
}

TEST(PanelConfigEdit, AnEditThatGivesTheSameNumbersLeavesTheFileAsItWas) {
    // The file writes this y as "+7". The numbers are compared by value, so an edit to 7 leaves
    // the plus sign and the tabs alone; the height of 60, which the edit does not mention, stays
    // too.
    GaugePlacement same = at_xy(-5, 7);
    same.w = SizeEdit::to(90);
    const std::string after = edited(ansi_panel, [&](PanelText& t) {
        place_gauge(t, 0, "gauge02", same);
        place_gauge(t, 0, "gauge00", at_xy(100, 320));
    });
    EXPECT_EQ(after, ansi_panel);
}

// ---------------------------------------------------------------------------
// Place
// ---------------------------------------------------------------------------

TEST(PanelConfigEdit, PlacingRewritesOnlyTheNumbersOfItsLine) {
    struct Case {
        const char* key;      // the gauge of [Window00] (of ansi_panel) placed
        GaugePlacement at;    // the edit
        const char* expected; // the changed line, as "N: text"
    };
    // Each edit sets just the fields it is about, and the expected lines show what becomes of the
    // rest: an unset x, y, w or h leaves the text of that number as it stands.
    GaugePlacement moved = at_xy(12, 34);
    GaugePlacement widened = at_xy(100, 320);
    widened.w = SizeEdit::to(160);
    // No position is set, so 360 and 320 stay. The line has a width but no height: 200 is replaced
    // by 150, and 75 is appended with the " , " that the line puts between its other numbers.
    GaugePlacement squeezed;
    squeezed.w = SizeEdit::to(150);
    squeezed.h = SizeEdit::to(75);
    GaugePlacement no_height;
    no_height.h = SizeEdit::dropped();
    // Dropping both sizes takes their commas and tabs away as well. The position given is the one
    // the line has, so "+7" is not rewritten.
    GaugePlacement no_size = at_xy(-5, 7);
    no_size.w = SizeEdit::dropped();
    no_size.h = SizeEdit::dropped();
    // With x unset, -5 stays. Here y does change, so "+7" is replaced whole and becomes "8"
    // without a sign.
    GaugePlacement y_only;
    y_only.y = 8;
    const Case cases[] = {
        {"gauge00", moved, "10: gauge00=Orvane!Airspeed,  12, 34 // left\r\n"},
        {"gauge00", widened, "10: gauge00=Orvane!Airspeed,  100, 320, 160 // left\r\n"},
        {"gauge01", squeezed, "11: Gauge01 = Orvane!Attitude Indicator , 360 , 320 , 150 , 75\r\n"},
        {"GAUGE01", moved, "11: Gauge01 = Orvane!Attitude Indicator , 12 , 34 , 200\r\n"},
        {"gauge02", no_height, "12: gauge02=Cessna!Clock,\t-5,\t+7,\t90\r\n"},
        {"gauge02", no_size, "12: gauge02=Cessna!Clock,\t-5,\t+7\r\n"},
        {"gauge02", y_only, "12: gauge02=Cessna!Clock,\t-5,\t8,\t90,\t60\r\n"},
        {"gauge3", moved, "13: gauge03=SimIcons!Kneeboard Icon, 12, 34 ; icon\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EditResult r;
        // No window is given, and the edit lands in [Window00] although [Window01] and
        // [Vcockpit01] have a gauge00 too. Keys match by number and without regard to case:
        // "GAUGE01" finds "Gauge01" and "gauge3" finds "gauge03", and the line keeps its own
        // spelling.
        const std::string after = edited(
            ansi_panel, [&](PanelText& t) { r = place_gauge(t, std::nullopt, c.key, c.at); });
        EXPECT_EQ(changed_lines(ansi_panel, after), std::vector<std::string>{c.expected});
        // std::stoi stops at the colon, so the expected text supplies the line number as well:
        // "10: gauge00=..." gives 10.
        EXPECT_EQ(r.line, std::stoi(c.expected));
        EXPECT_EQ(r.changed, std::vector<int>{r.line});
    }
}

TEST(PanelConfigEdit, PlacingInAnotherWindowTouchesOnlyThatWindow) {
    const std::string after =
        edited(ansi_panel, [](PanelText& t) { place_gauge(t, 1, "gauge01", at_xy(0, 160)); });
    EXPECT_EQ(changed_lines(ansi_panel, after),
              std::vector<std::string>{"19: gauge01=Bendix!Transponder, 0, 160\r\n"});
}

// Numbers lined up on their right edge keep that edge when the blanks before them allow it: 150
// after 12 blanks becomes 5 after 14, and 30 after 16 becomes 1030 after 14. Where a single blank
// is left it is kept and the number grows to the right, as 160 to 1000 and 108 to 1108 do.
TEST(PanelConfigEdit, NumbersPaddedToAColumnStayInTheirColumn) {
    const std::string aligned = "[Window00]\n"
                                "gauge00=Orvane!Whiskey Compass,     335,   2, 100\n"
                                "gauge01=Orvane!Airspeed,            150, 108, 160\n"
                                "gauge02=Orvane!Clock,                30, 108, 105\n";
    GaugePlacement p = at_xy(5, 7);
    p.w = SizeEdit::to(1000);
    const std::string after = edited(aligned, [&](PanelText& t) {
        place_gauge(t, 0, "gauge01", p);
        place_gauge(t, 0, "gauge02", at_xy(1030, 1108));
    });
    EXPECT_EQ(
        changed_lines(aligned, after),
        (std::vector<std::string>{"3: gauge01=Orvane!Airspeed,              5,   7, 1000\n",
                                  "4: gauge02=Orvane!Clock,              1030, 1108, 105\n"}));
}

TEST(PanelConfigEdit, AnEditThatCannotBeMadeIsRefusedAndChangesNothing) {
    struct Case {
        std::optional<int> window; // the window edited
        const char* key;           // its gauge
        GaugePlacement at;         // the edit
        const char* message;       // what the refusal says, in part
    };
    // A width of 0 is refused as a value; leaving the width out is said with SizeEdit::dropped(),
    // not with 0.
    GaugePlacement zero_width = at_xy(1, 2);
    zero_width.w = SizeEdit::to(0);
    // gauge00 has no width on its line, so a height would land in the width's place. The same edit
    // would pass on a line that has a width.
    GaugePlacement height_alone = at_xy(1, 2);
    height_alone.h = SizeEdit::to(50);
    // This edit names no height, yet it is refused on gauge02, whose line keeps a height of 60.
    // The rule is held against the line as it would become, not against the edit alone.
    GaugePlacement lose_width = at_xy(1, 2);
    lose_width.w = SizeEdit::dropped();
    GaugePlacement too_wide = at_xy(1, 2);
    too_wide.w = SizeEdit::to(max_panel_units + 1);
    // The messages spell the bound out as 1000001, so a change of max_panel_units needs these
    // texts changed with it. "gauge0000000001" is refused as a key although its digits come to 1,
    // whereas "gauge09" is a proper key that the window does not have.
    const Case cases[] = {
        // What the reader would refuse is not written.
        {0, "gauge00", at_xy(max_panel_units + 1, 2), "x 1000001 is out of range"},
        {0, "gauge00", at_xy(1, -max_panel_units - 1), "y -1000001 is out of range"},
        {0, "gauge00", too_wide, "width 1000001 is out of range"},
        {0, "gauge0000000001", at_xy(1, 2), "not a gauge key"},
        {0, "gauge09", at_xy(1, 2), "[Window00] has no gauge09"},
        {7, "gauge00", at_xy(1, 2), "no [Window07] section"},
        {0, "ident", at_xy(1, 2), "not a gauge key"},
        {0, "gauge00", zero_width, "width must be above 0"},
        {0, "gauge00", height_alone, "a height needs a width"},
        {0, "gauge02", lose_width, "a height needs a width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Split here rather than through edited(), so that the text can be joined after the throw.
        PanelText text = split_panel_text(ansi_panel);
        try {
            place_gauge(text, c.window, c.key, c.at);
            ADD_FAILURE() << "not refused";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Compares the text that was edited, not a fresh copy: an edit that wrote x and then
        // refused y would show here.
        EXPECT_EQ(join_panel_text(text), ansi_panel);
    }
}

TEST(PanelConfigEdit, ALineWithoutItsPositionGetsOneOnlyWhenBothNumbersAreGiven) {
    const std::string bytes = "[Window00]\ngauge00=Orvane!VOR1 // to place\ngauge01=Clock, 1, 2\n";
    // With x alone there is no y on the line to keep, so nothing complete could be written.
    GaugePlacement x_only;
    x_only.x = 5;
    PanelText text = split_panel_text(bytes);
    EXPECT_THROW(place_gauge(text, 0, "gauge00", x_only), UsageError);
    EXPECT_THROW(place_gauge(text, 0, "gauge01", at_xy(1, 2)), UsageError) << "no Module!";
    // Uses the same text as the two refusals before it, so the exact result below also shows that
    // they left no trace. The new numbers go in front of the line's comment.
    place_gauge(text, 0, "gauge00", at_xy(10, 20));
    EXPECT_EQ(join_panel_text(text),
              "[Window00]\ngauge00=Orvane!VOR1, 10, 20 // to place\ngauge01=Clock, 1, 2\n");
}

// ---------------------------------------------------------------------------
// Add
// ---------------------------------------------------------------------------

TEST(PanelConfigEdit, AnAddedGaugeTakesTheLowestFreeNumberAfterTheWindowsLastGauge) {
    GaugePlacement p = at_xy(40, 50);
    p.w = SizeEdit::to(120);
    EditResult r;
    const std::string after =
        edited(ansi_panel, [&](PanelText& t) { r = add_gauge(t, 1, "Orvane", "Clock", p); });
    EXPECT_EQ(r.key, "gauge02");
    EXPECT_EQ(r.line, 20);
    auto before = lines_of(ansi_panel);
    before.insert(before.begin() + 19, "gauge02=Orvane!Clock, 40, 50, 120\r\n");
    EXPECT_EQ(lines_of(after), before);

    // A gap is filled: the simulator would stop reading there.
    const std::string gap = "[Window00]\ngauge00=A!B, 1, 2\ngauge02=A!C, 3, 4\n";
    // The number comes from the gap but the place from the window's last gauge line, so gauge01
    // stands after gauge02 and no present line is moved or renumbered.
    EXPECT_EQ(edited(gap, [&](PanelText& t) { add_gauge(t, 0, "A", "D", at_xy(5, 6)); }),
              "[Window00]\ngauge00=A!B, 1, 2\ngauge02=A!C, 3, 4\ngauge01=A!D, 5, 6\n");
}

TEST(PanelConfigEdit, AnAddedLineIsWrittenInTheFilesOwnStyle) {
    struct Case {
        const char* file;     // the panel.cfg
        const char* expected; // after adding Orvane!Clock at 1,2 to its first window
    };
    // In the first case the digits are copied along with the case of the key, so GAUGE000 is
    // followed by GAUGE001. In the second the comment "// later" does not count as a line that
    // says something. In the last the file has no line end to copy, and CRLF is used to part the
    // two lines.
    const Case cases[] = {
        // Key case and digits, spacing round '=' and the commas, the indent and line end.
        {"[Window00]\r\n  GAUGE000 = X!Y ,\t10 ,\t20\r\n",
         "[Window00]\r\n  GAUGE000 = X!Y ,\t10 ,\t20\r\n  GAUGE001 = Orvane!Clock ,\t1 ,\t2\r\n"},
        // No gauge in the window: after its last line that says something, in the style of
        // another window's gauges.
        {"[Window00]\nfile=a.bmp\n// later\n\n[Window01]\ngauge00=X!Y,7,8\n",
         "[Window00]\nfile=a.bmp\ngauge00=Orvane!Clock,1,2\n// later\n\n[Window01]\n"
         "gauge00=X!Y,7,8\n"},
        // No gauge anywhere: the usual spelling; the file's own line ends.
        {"[Window00]\r\nfile=a.bmp\r\n",
         "[Window00]\r\nfile=a.bmp\r\ngauge00=Orvane!Clock, 1, 2\r\n"},
        // The last line had no line end: it gets one, and the file still ends without.
        {"[Window00]\ngauge00=X!Y, 7, 8",
         "[Window00]\ngauge00=X!Y, 7, 8\ngauge01=Orvane!Clock, 1, 2"},
        {"[Window00]", "[Window00]\r\ngauge00=Orvane!Clock, 1, 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(
            edited(c.file, [](PanelText& t) { add_gauge(t, 0, "Orvane", "Clock", at_xy(1, 2)); }),
            c.expected);
    }
}

TEST(PanelConfigEdit, AddedNamesAreWrittenInTheFilesEncoding) {
    // The caller gives names in UTF-8. In Windows-1252 each accented letter shrinks from C3 A9 to
    // E9 and the euro sign from E2 82 AC to 80; these are the bytes looked for in the ANSI file.
    const std::string name = "Horloge \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"; // UTF-8
    const std::string ansi =
        edited(ansi_panel, [&](PanelText& t) { add_gauge(t, 0, "Autre", name, at_xy(1, 2)); });
    EXPECT_NE(ansi.find("gauge04=Autre!Horloge \xE9t\xE9 \x80, 1, 2\r\n"), std::string::npos);
    const std::string utf8 =
        edited(utf8_panel, [&](PanelText& t) { add_gauge(t, 0, "Autre", name, at_xy(1, 2)); });
    // utf8_panel has no line end after its last line, so one is put in front of the new line and
    // none after it. The commas stand without blanks, as in that file's own gauges.
    EXPECT_EQ(utf8, utf8_panel + "\ngauge02=Autre!" + name + ",1,2");
    // Plain ASCII text is ANSI text to the simulator.
    EXPECT_EQ(
        edited("[Window00]\n", [&](PanelText& t) { add_gauge(t, 0, "A", name, at_xy(1, 2)); }),
        "[Window00]\ngauge00=A!Horloge \xE9t\xE9 \x80, 1, 2\n");

    PanelText text = split_panel_text(ansi_panel);
    // The character is good UTF-8 but has no Windows-1252 byte. It is refused rather than replaced
    // by a question mark or the like, which would name another gauge.
    EXPECT_THROW(add_gauge(text, 0, "A", "\xE2\x9C\x88", at_xy(1, 2)), UsageError)
        << "no such ANSI";
    EXPECT_EQ(join_panel_text(text), ansi_panel);
}

// Whatever bytes a file holds, the reader reads an added name back as it was given, or the
// edit is refused with why and the file stays as it was.
TEST(PanelConfigEdit, AnAddedNameReadsBackAsGivenOrIsRefused) {
    // The lone E9 before the line end is not valid UTF-8, so the file counts as ANSI in spite of
    // its mark. With the mark and plain ASCII alone, as in bom_ascii, it counts as UTF-8 and can
    // take any of these names.
    const std::string bom_ansi = "\xEF\xBB\xBF// caf\xE9\r\n[Window00]\r\n"; // mark, then ANSI
    const std::string ansi = "// caf\xE9\n[Window00]\n";
    const std::string bom_ascii = "\xEF\xBB\xBF[Window00]\n";
    const std::string utf8 = "// caf\xC3\xA9\n[Window00]\n";
    const std::string ascii = "[Window00]\n";
    // The second name is two characters, C3 83 and C2 BC in UTF-8, whose Windows-1252 bytes are C3
    // BC. Those two bytes are also UTF-8 for a single u with umlaut. In an ASCII file they would
    // make the whole text valid UTF-8 and the name would read back as that one letter; in bom_ansi
    // the lone E9 keeps the file ANSI, so the same name passes.
    const std::string modul = "Mod\xC3\xBCl", mojibake = "\xC3\x83\xC2\xBC", plane = "\xE2\x9C\x88";
    struct Case {
        // References, so the texts have to be named variables that outlive the table; a temporary
        // put in a case would need a second look at its lifetime.
        const std::string& file;
        const std::string& module;
        const char* refusal; // nullptr: written, and read back as given
    } cases[] = {
        {bom_ansi, modul, nullptr},
        {bom_ansi, mojibake, nullptr},
        {bom_ansi, plane, "Windows-1252 text cannot hold"},
        {ansi, modul, nullptr},
        {bom_ascii, modul, nullptr},
        {bom_ascii, plane, nullptr},
        {utf8, modul, nullptr},
        {utf8, mojibake, nullptr},
        {ascii, modul, nullptr},
        // Its Windows-1252 bytes are UTF-8 for "\xC3\xBC" and would make the file UTF-8.
        {ascii, mojibake, "would read back as '\xC3\xBC'"},
        {ascii, plane, "Windows-1252 text cannot hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " + " + c.module);
        PanelText text = split_panel_text(c.file);
        try {
            add_gauge(text, 0, c.module, "Box", at_xy(1, 2));
        } catch (const UsageError& e) {
            // A refusal in a case that expects none must fail the test: no message contains "(not
            // refused)", so the search below fails and prints what the edit said.
            const std::string want = c.refusal != nullptr ? c.refusal : "(not refused)";
            EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what();
            EXPECT_EQ(join_panel_text(text), c.file);
            // Nothing was written, so there is no name to read back.
            continue;
        }
        // Reached when the edit went through; a case that expected a refusal fails here.
        EXPECT_EQ(c.refusal, nullptr);
        // The name is judged by what the reader makes of the written bytes, not by the bytes
        // themselves, so the writer's choice of encoding and the reader's have to agree.
        const PanelConfig cfg = parse_panel_config(join_panel_text(text), "panel.cfg");
        ASSERT_NE(cfg.window(0), nullptr);
        ASSERT_EQ(cfg.window(0)->gauges.size(), 1u);
        EXPECT_EQ(cfg.window(0)->gauges[0].module, c.module);
        EXPECT_EQ(cfg.window(0)->gauges[0].gauge, "Box");
    }
    // A byte-order mark before ANSI text does not make the file UTF-8: the name goes in as ANSI.
    EXPECT_EQ(edited(bom_ansi, [&](PanelText& t) { add_gauge(t, 0, modul, "Box", at_xy(1, 2)); }),
              bom_ansi + "gauge00=Mod\xFCl!Box, 1, 2\r\n");
}

TEST(PanelConfigEdit, NamesThatWouldChangeWhatTheLineSaysAreRefused) {
    // Each name would be read as something else: a comma starts the next field, ';' and "//" start
    // a comment, a line end starts a second gauge line, and '!' in the module moves the border
    // between module and gauge. A name that is empty or blank says nothing, and a lone C3 is a
    // UTF-8 character cut short.
    const std::pair<const char*, const char*> names[] = {
        {"Orvane", "Clock, 5"},   {"Orvane", "Clock ; x"},
        {"Orvane", "Clock // x"}, {"Orvane", "Clock\r\ngauge09=X!Y"},
        {"Or!vane", "Clock"},     {"", "Clock"},
        {"Orvane", "  "},         {"Orvane", "\xC3"},
    };
    for (const auto& [module, gauge] : names) {
        SCOPED_TRACE(gauge);
        PanelText text = split_panel_text(ansi_panel);
        EXPECT_THROW(add_gauge(text, 0, module, gauge, at_xy(1, 2)), UsageError);
        EXPECT_EQ(join_panel_text(text), ansi_panel);
    }
    PanelText text = split_panel_text(ansi_panel);
    // Unlike place_gauge, add_gauge has no line to take a missing position from, so x and y are
    // required.
    EXPECT_THROW(add_gauge(text, 0, "Orvane", "Clock", GaugePlacement{}), UsageError);
}

// ---------------------------------------------------------------------------
// Remove
// ---------------------------------------------------------------------------

TEST(PanelConfigEdit, RemovingAGaugeClosesUpTheNumbersAfterItInItsWindowOnly) {
    EditResult r;
    const std::string after =
        edited(ansi_panel, [&](PanelText& t) { r = remove_gauge(t, 0, "gauge01"); });
    EXPECT_EQ(r.key, "Gauge01");
    EXPECT_EQ(r.line, 11);
    EXPECT_EQ(r.changed, (std::vector<int>{11, 12}));
    auto expected = lines_of(ansi_panel);
    expected.erase(expected.begin() + 10);
    expected[10] = "gauge01=Cessna!Clock,\t-5,\t+7,\t90,\t60\r\n";
    expected[11] = "gauge02=SimIcons!Kneeboard Icon, 10, 700 ; icon\r\n";
    EXPECT_EQ(lines_of(after), expected);

    // The numbers keep their digits; the reader then finds no gap.
    const std::string wide = "[Window00]\ngauge000=A!B,1,2\ngauge001=A!C,1,2\ngauge010=A!D,1,2";
    // Each later number goes down by one, whatever the distance before it: 010 becomes 009, not
    // 001, and keeps its three digits.
    const std::string closed = edited(wide, [](PanelText& t) { remove_gauge(t, 0, "gauge001"); });
    EXPECT_EQ(closed, "[Window00]\ngauge000=A!B,1,2\ngauge009=A!D,1,2");
    // The last line goes; the line before it keeps its own line end.
    const std::string last = edited(wide, [](PanelText& t) { remove_gauge(t, 0, "gauge010"); });
    // The removed last line had no line end. The line before it is not touched to match, so the
    // text now ends with one.
    EXPECT_EQ(last, "[Window00]\ngauge000=A!B,1,2\ngauge001=A!C,1,2\n");
}

TEST(PanelConfigEdit, RemovingANumberGivenTwiceIsRefusedWithItsLines) {
    const std::string twice = "[Window00]\r\ngauge00=A!B,1,2\r\ngauge01=A!C,1,2\r\n"
                              "gauge1=A!D,1,2\r\ngauge02=A!E,1,2\r\n";
    for (const char* key : {"gauge01", "gauge1"}) {
        PanelText text = split_panel_text(twice);
        try {
            remove_gauge(text, 0, key);
            ADD_FAILURE() << key << " removed";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find("gauge number 1 on lines 3 and 4"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(join_panel_text(text), twice);
    }
    // A number given twice elsewhere in the window does not stand in the way.
    const std::string other = edited(twice, [](PanelText& t) { remove_gauge(t, 0, "gauge02"); });
    EXPECT_EQ(other, "[Window00]\r\ngauge00=A!B,1,2\r\ngauge01=A!C,1,2\r\ngauge1=A!D,1,2\r\n");
}

TEST(PanelConfigEdit, AnAddedGaugeOutsideTheReadersBoundsIsRefused) {
    GaugePlacement tall = at_xy(1, 2);
    // The width is a good one, so that the height is refused for its size and not for the lack of
    // a width.
    tall.w = SizeEdit::to(10);
    tall.h = SizeEdit::to(max_panel_units + 1);
    for (const GaugePlacement& at : {at_xy(max_panel_units + 1, 0), tall}) {
        PanelText text = split_panel_text(ansi_panel);
        EXPECT_THROW(add_gauge(text, 0, "Orvane", "Airspeed", at), UsageError);
        EXPECT_EQ(join_panel_text(text), ansi_panel);
    }
    PanelText text = split_panel_text(ansi_panel);
    // The bounds belong to the range: 1000000 and -1000000 are written, and the reader reports no
    // problem with them.
    add_gauge(text, 0, "Orvane", "Airspeed", at_xy(max_panel_units, -max_panel_units));
    EXPECT_TRUE(parse_panel_config(join_panel_text(text), "panel.cfg").problems.empty());
}

TEST(PanelConfigEdit, TheReaderSeesWhatTheEditsMade) {
    GaugePlacement p = at_xy(900, 10);
    p.w = SizeEdit::to(80);
    // Each edit works on the result of the one before. Once Airspeed is removed, gauge00 is the
    // Attitude Indicator, so that is what is placed at 1,2 with its width of 200 kept. Three
    // gauges are left, 00 to 02, so the added one becomes gauge03.
    const std::string after = edited(ansi_panel, [&](PanelText& t) {
        remove_gauge(t, 0, "gauge00");
        place_gauge(t, 0, "gauge00", at_xy(1, 2));
        add_gauge(t, 0, "Orvane", "Airspeed", p);
    });
    const PanelConfig cfg = parse_panel_config(after, "panel.cfg");
    EXPECT_TRUE(cfg.problems.empty());
    const PanelWindow* w = cfg.window(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->gauges.size(), 4u);
    const std::string keys[] = {"gauge00", "gauge01", "gauge02", "gauge03"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(w->gauges[i].key, keys[i]);
    EXPECT_EQ(w->gauges[0].gauge, "Attitude Indicator");
    EXPECT_EQ(w->gauges[0].x, 1);
    EXPECT_EQ(w->gauges[0].w, 200);
    EXPECT_EQ(w->gauges[3].gauge, "Airspeed");
    EXPECT_EQ(w->gauges[3].x, 900);
    EXPECT_EQ(w->gauges[3].w, 80);
    EXPECT_EQ(cfg.window(1)->gauges.size(), 2u);
}

// ---------------------------------------------------------------------------
// The page's requests
// ---------------------------------------------------------------------------

TEST(PanelConfigEdit, BytesCrossToThePageAsBase64AndBack) {
    // Lengths of 0 to 4 go through each form of the last group: one byte left over gives two '=',
    // two give one, none gives no padding. The last case needs its length given because it begins
    // with a zero byte.
    const std::string cases[] = {"", "a", "ab", "abc", "abcd", std::string("\0\xFF\r\n\xE9", 5)};
    for (const std::string& bytes : cases) EXPECT_EQ(from_base64(to_base64(bytes)), bytes);
    EXPECT_EQ(to_base64("panel"), "cGFuZWw=");
    for (const char* bad : {"abc", "ab!d", "a===", "====", "cGFu ZWw="})
        EXPECT_THROW(from_base64(bad), UsageError) << bad;
}

TEST(PanelConfigEdit, ThePagesRequestIsTheEditsItNames) {
    // A field that is null and a field that is absent differ for sizes: the null h asks for the
    // height to be dropped, while the w absent from the second edit means keep. For the window,
    // null gives no number, and an absent y leaves the position's y unset.
    const PanelEditRequest r = panel_edit_request_from_json(
        R"({"file": "cGFuZWw=", "edits": [
              {"op": "place", "window": null, "key": "gauge03", "x": 5, "w": 160, "h": null},
              {"op": "add", "window": 1, "module": "Orvane", "gauge": "Clock", "x": 1, "y": 2},
              {"op": "remove", "key": "gauge00"}]})");
    EXPECT_EQ(r.file, "panel");
    ASSERT_EQ(r.edits.size(), 3u);
    EXPECT_EQ(r.edits[0].kind, PanelEdit::Kind::place);
    EXPECT_EQ(r.edits[0].window, std::nullopt);
    EXPECT_EQ(r.edits[0].key, "gauge03");
    EXPECT_EQ(r.edits[0].at.x, 5);
    EXPECT_EQ(r.edits[0].at.y, std::nullopt);
    EXPECT_EQ(r.edits[0].at.w.kind, SizeEdit::Kind::set);
    EXPECT_EQ(r.edits[0].at.w.value, 160);
    EXPECT_EQ(r.edits[0].at.h.kind, SizeEdit::Kind::drop);
    EXPECT_EQ(r.edits[1].kind, PanelEdit::Kind::add);
    EXPECT_EQ(r.edits[1].window, 1);
    EXPECT_EQ(r.edits[1].gauge, "Clock");
    EXPECT_EQ(r.edits[1].at.w.kind, SizeEdit::Kind::keep);
    EXPECT_EQ(r.edits[2].kind, PanelEdit::Kind::remove);

    // The edit read from the request is applied to one copy and the direct call made on another.
    // Equal bytes show that apply_edit adds nothing of its own to add_gauge.
    PanelText by_request = split_panel_text(ansi_panel);
    PanelText by_call = split_panel_text(ansi_panel);
    apply_edit(by_request, r.edits[1]);
    add_gauge(by_call, 1, "Orvane", "Clock", at_xy(1, 2));
    EXPECT_EQ(join_panel_text(by_request), join_panel_text(by_call));
}

TEST(PanelConfigEdit, ARequestThatCannotBeReadNamesItsEdit) {
    struct Case {
        const char* request;             // the page's request
        std::optional<std::size_t> edit; // the edit named, if one is
        const char* message;             // what the refusal says, in part
    };
    // Edits are counted from 0, so the unknown "rotate" after a readable "remove" is edit 1.
    // Faults outside the entries of the list name no edit. The w of 4294967296 is 2 to the power
    // 32, which cut to 32 bits would turn into 0; it is refused as a number instead.
    const Case cases[] = {
        {"not json", std::nullopt, "bad request"},
        {R"({"edits": []})", std::nullopt, "bad request"},
        {R"({"file": "", "edits": {}})", std::nullopt, "must be a list"},
        {R"({"file": "abc", "edits": []})", std::nullopt, "not base64"},
        {R"({"file": "", "edits": [{"op": "remove", "key": "gauge00"}, {"op": "rotate"}]})", 1,
         "no edit 'rotate'"},
        {R"({"file": "", "edits": [{"op": "move", "key": "gauge00"}]})", 0, "bad edit"},
        {R"({"file": "", "edits": [{"op": "align", "keys": ["gauge00"], "to": "up"}]})", 0,
         "align to left"},
        {R"({"file": "", "edits": [{"op": "place", "window": "vc1x", "key": "gauge00"}]})", 0,
         "is no window"},
        {R"({"file": "", "edits": [{"op": "place", "key": "gauge00", "x": 1.5}]})", 0,
         "x must be a whole number"},
        {R"({"file": "", "edits": [{"op": "place", "key": "gauge00", "w": 4294967296}]})", 0,
         "w must be a whole number"},
        {R"({"file": "", "edits": [{"op": "add", "module": "Orvane", "x": 1, "y": 2}]})", 0,
         "bad edit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        try {
            panel_edit_request_from_json(c.request);
            ADD_FAILURE() << "not refused";
        } catch (const PanelEditError& e) {
            // An error that carries an edit's index has to name the expected one. The handler
            // below takes a plain UsageError, which concerns the request as a whole, so there the
            // case must expect no edit.
            EXPECT_EQ(std::optional<std::size_t>(e.edit), c.edit);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        } catch (const UsageError& e) {
            EXPECT_EQ(c.edit, std::nullopt);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// ---------------------------------------------------------------------------
// The file, and orvane-panel
// ---------------------------------------------------------------------------

class PanelEditFolder : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("orvane-panel-edit-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process number may have left, since
        // entries() is compared with an exact list.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void write(const fs::path& p, const std::string& bytes) {
        // Binary mode writes the bytes as given, line ends included. The stream is a temporary
        // that closes at the end of the statement, so the file is complete before the code under
        // test opens it.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The names in the folder, sorted because a directory_iterator gives them in no set order.
    // Compared with the expected list, they show a temporary file left behind.
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    struct Run {
        int status;      // exit status
        std::string out; // what it printed
        std::string err; // its messages
    };
    // Runs the command inside the test process with its two streams caught apart, so a test can
    // tell results from messages.
    Run run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = run_cli(args, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(PanelEditFolder, AFileIsReplacedWholeWithItsPermissionsAndNothingLeftBeside) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, "old");
    ::chmod(cfg.c_str(), 0640);
    write_file_replacing(cfg, "new bytes\r\n");
    EXPECT_EQ(read_file_bytes(cfg), "new bytes\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(cfg.c_str(), &st), 0);
    // The mask takes the file type out of st_mode and leaves the permission bits. 0640 is not what
    // a new file gets under the common umask of 022, which gives 0644, so a replacement that did
    // not carry the mode over would show.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), std::vector<std::string>{"panel.cfg"});

    // Through a link: the file it points to is replaced, the link stays.
    fs::create_directories(dir / "real");
    write(dir / "real" / "panel.cfg", "linked");
    // The target is relative and is resolved from the link's own folder, which leads to
    // dir/real/panel.cfg.
    fs::create_symlink("real/panel.cfg", dir / "link.cfg");
    write_file_replacing(dir / "link.cfg", "through the link");
    EXPECT_TRUE(fs::is_symlink(dir / "link.cfg"));
    EXPECT_EQ(read_file_bytes(dir / "real" / "panel.cfg"), "through the link");

    // A read-only file is left as it was.
    write(dir / "locked.cfg", "locked");
    ::chmod((dir / "locked.cfg").c_str(), 0444);
    // Renaming a new file over this one would need permission on the folder alone, so the refusal
    // has to come from the file's own mode.
    EXPECT_THROW(write_file_replacing(dir / "locked.cfg", "x"), HostError);
    EXPECT_EQ(read_file_bytes(dir / "locked.cfg"), "locked");

    // A folder that does not exist is not created, and a target that is itself a folder is
    // refused; both end in HostError, as does reading a file that is not there.
    EXPECT_THROW(write_file_replacing(dir / "missing" / "panel.cfg", "x"), HostError);
    EXPECT_THROW(write_file_replacing(dir / "real", "x"), HostError);
    EXPECT_THROW(read_file_bytes(dir / "none.cfg"), HostError);
}

TEST_F(PanelEditFolder, OrvanePanelPlacesAddsAndRemovesGaugesInTheFile) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, ansi_panel);
    const std::string path = cfg.string();

    // The position begins with a minus sign and still has to be taken as X,Y,W, not as an option.
    Run r = run({"place", "--panel-cfg", path, "gauge00", "-20,30,150"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The output gives path, line number and the line as it now reads, closed with a plain newline
    // although the file itself uses CRLF.
    EXPECT_EQ(r.out, path + ":10: gauge00=Orvane!Airspeed,  -20, 30, 150 // left\n");
    // A gauge given without a module is taken as one of Orvane's, so "Clock" is written as
    // Orvane!Clock.
    r = run({"add", "--panel-cfg", path, "--window", "1", "Clock", "5,6"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, path + ":20: gauge02=Orvane!Clock, 5, 6\n");
    r = run({"remove", "--panel-cfg", path, "--window", "1", "gauge00"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The removed line is reported first, at its old place, then each renumbered line at its new
    // one: the Transponder moved from 19 to 18 and the added Clock from 20 to 19.
    EXPECT_EQ(r.out, path + ":18: removed gauge00\n" + path +
                         ":18: gauge00=Bendix!Transponder, 0, 150\n" + path +
                         ":19: gauge01=Orvane!Clock, 5, 6\n");

    auto expected = lines_of(ansi_panel);
    expected[9] = "gauge00=Orvane!Airspeed,  -20, 30, 150 // left\r\n";
    expected[17] = "gauge00=Bendix!Transponder, 0, 150\r\n";
    expected[18] = "gauge01=Orvane!Clock, 5, 6\r\n";
    EXPECT_EQ(lines_of(read_file_bytes(cfg)), expected);
    EXPECT_EQ(entries(), std::vector<std::string>{"panel.cfg"});
}

// A byte-order mark and a Windows-1252 comment: the name added is the name read.
TEST_F(PanelEditFolder, OrvanePanelAddsANameTheReaderReadsBackExactly) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, "\xEF\xBB\xBF// caf\xE9\r\n[Window00]\r\ngauge00=Orvane!Airspeed, 0, 0\r\n");
    const Run r = run({"add", "--panel-cfg", cfg.string(), "Mod\xC3\xBCl!Box", "10,10"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, cfg.string() + ":4: gauge01=Mod\xC3\xBCl!Box, 10, 10\n");
    const PanelConfig back = read_panel_config(cfg);
    ASSERT_NE(back.window(0), nullptr);
    ASSERT_EQ(back.window(0)->gauges.size(), 2u);
    EXPECT_EQ(back.window(0)->gauges[1].module, "Mod\xC3\xBCl");
}

TEST_F(PanelEditFolder, OrvanePanelWritesElsewhereWhenAsked) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, utf8_panel);
    const Run r = run(
        {"place", "--panel-cfg", cfg.string(), "-o", (dir / "new.cfg").string(), "gauge01", "1,2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file_bytes(cfg), utf8_panel);
    // The last five bytes of utf8_panel are "30,40", the position of gauge01. The rest, mark
    // included, is copied unchanged and no line end is added.
    EXPECT_EQ(read_file_bytes(dir / "new.cfg"),
              utf8_panel.substr(0, utf8_panel.size() - 5) + "1,2");
}

TEST_F(PanelEditFolder, WhatTheReaderStillCannotReadOnAWrittenLineIsNamed) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, "[Window00]\ngauge00=Orvane!Clock, 1, 2, wide\ngauge01=Orvane!VOR1, 1, x\n");
    // The edit gives no width, so "wide" stays on the line. The file is written all the same and
    // the status is 1, whereas a refused command ends with 2 and leaves the file alone.
    const Run r = run({"place", "--panel-cfg", cfg.string(), "gauge00", "5,6"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("orvane-panel: " + cfg.string() + ":2: gauge00: width 'wide'"))
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "the other line is not named";
    EXPECT_EQ(read_file_bytes(cfg),
              "[Window00]\ngauge00=Orvane!Clock, 5, 6, wide\ngauge01=Orvane!VOR1, 1, x\n");
    // A width of 90 takes the place of "wide", and the edited line then reads without a problem.
    const Run fixed = run({"place", "--panel-cfg", cfg.string(), "gauge00", "5,6,90"});
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_EQ(fixed.err, "") << "the other line's fault is not this edit's";
    // However many lines before it the reader cannot read, the written line's is named.
    std::string noisy = "[Window00]\n";
    for (std::size_t i = 0; i <= max_listed_problems; ++i) noisy += "?\n";
    write(cfg, noisy + "gauge00=Orvane!Clock, 1, 2, wide\n");
    const Run late = run({"place", "--panel-cfg", cfg.string(), "gauge00", "5,6"});
    EXPECT_EQ(late.status, 1);
    EXPECT_NE(late.err.find(":" + std::to_string(max_listed_problems + 3) + ": gauge00: width"),
              std::string::npos)
        << late.err;
}

TEST_F(PanelEditFolder, BadInputIsNamedAndTheFileStaysAsItWas) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, ansi_panel);
    const std::string path = cfg.string();
    struct Case {
        std::vector<std::string> args; // the command
        const char* message;           // what it says, in part
    };
    // These range from faults in the arguments, such as a missing option or a bad number, to ones
    // that show once the file is read, such as a window it does not have. All of them end with
    // status 2.
    const Case cases[] = {
        {{"place", "gauge00", "1,2"}, "needs --panel-cfg"},
        {{"place", "--panel-cfg", path, "gauge00"}, "takes a gauge and X,Y"},
        {{"place", "--panel-cfg", path, "gauge00", "1"}, "X,Y or X,Y,W"},
        {{"place", "--panel-cfg", path, "gauge00", "1,2,3,4,5"}, "X,Y or X,Y,W"},
        {{"place", "--panel-cfg", path, "gauge00", "1,a"}, "the y 'a' is not a whole number"},
        {{"place", "--panel-cfg", path, "gauge00", "1,2,0"}, "width must be above 0"},
        {{"place", "--panel-cfg", path, "--window", "x", "gauge00", "1,2"}, "window number"},
        {{"place", "--panel-cfg", path, "--scale", "2", "gauge00", "1,2"}, "no option --scale"},
        {{"place", "--panel-cfg", path, "--window", "5", "gauge00", "1,2"}, "no [Window05]"},
        {{"add", "--panel-cfg", path, "Clok", "1,2"}, "Orvane has no gauge 'Clok'"},
        {{"remove", "--panel-cfg", path}, "takes one gauge key"},
        {{"remove", "--panel-cfg", (dir / "none.cfg").string(), "gauge00"}, "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(read_file_bytes(cfg), ansi_panel);
    }
    // Checked after all the cases, so no refused command left a temporary file, and the attempt on
    // none.cfg did not create it.
    EXPECT_EQ(entries(), std::vector<std::string>{"panel.cfg"});
}

TEST_F(PanelEditFolder, EachEditCommandHasItsHelp) {
    for (const char* name : {"place", "add", "remove"}) {
        const Run r = run({name, "--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.starts_with(std::string("usage: orvane-panel ") + name)) << r.out;
    }
    // The general help has to show the command with its arguments, not just its name.
    EXPECT_NE(run({"--help"}).out.find("place --panel-cfg PATH"), std::string::npos);
}

} // namespace
