// Orvane host tests: reading panel.cfg as panel designers write it, and previewing one of
// its windows with orvane-panel (--panel-cfg), faults included.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cairo.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dial/bmp.h"
#include "host/cli/cli.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_text.h"
#include "tests/host/bmp_forms.h"
#include "tests/host/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

TEST(PanelConfig, ReadsWindowsTitlesAndGaugeLinesAsDesignersWriteThem) {
    // The input mixes what hand-edited files contain: a UTF-8 byte order mark, CRLF and bare LF
    // endings, section and key names in any case, spaces around `=`, and both `;` and `//`
    // comments. The mark comes right before the first comment line, so it has to be dropped before
    // that line can be recognised as a comment.
    const PanelConfig cfg =
        parse_panel_config("\xEF\xBB\xBF// a comment line\r\n"
                           "[window titles]\r\n"
                           "Window00=Main Panel\r\n"
                           "window01 = GPS ; the second one\r\n"
                           "[WINDOW00]\r\n"
                           "FILE = Panel.bmp\r\n"
                           "size_mm=1024, 768\r\n"
                           "position=7\r\n"
                           "visible=0\r\n"
                           "ident=MAIN_PANEL\r\n"
                           "gauge00=Orvane!Airspeed, 100, 320\r\n"
                           "Gauge01 = Orvane!Attitude Indicator , 360 , 320 , 200 // smaller\r\n"
                           "gauge02=Cessna!Clock, -5, +7, 90, 60, extra\r\n"
                           "[Vcockpit01]\r\n"
                           "pixel_size=512,256\r\n"
                           "gauge00=Other!Thing, 4, 5, 60, 70, 2\r\n"
                           "[Window01]\n"
                           "gauge00=Orvane!VOR1,0,0\n",
                           "panel.cfg");
    // The streamed message is evaluated only when the expectation fails, which is exactly when the
    // list has a front element to name.
    EXPECT_TRUE(cfg.problems.empty()) << cfg.problems.front().message;
    // The text has three numbered sections, but [Vcockpit01] goes to a list of its own, so only
    // Window00 and Window01 count here.
    ASSERT_EQ(cfg.windows.size(), 2u);
    const PanelWindow& w = cfg.windows[0];
    EXPECT_EQ(w.number, 0);
    EXPECT_EQ(w.title, "Main Panel");
    EXPECT_EQ(w.file, "Panel.bmp");
    EXPECT_EQ(w.size_w, 1024);
    EXPECT_EQ(w.size_h, 768);
    EXPECT_EQ(w.position, 7);
    EXPECT_FALSE(w.visible);
    ASSERT_EQ(w.gauges.size(), 3u);
    EXPECT_EQ(w.gauges[0].line, 11);
    EXPECT_EQ(w.gauges[0].module, "Orvane");
    EXPECT_EQ(w.gauges[0].gauge, "Airspeed");
    EXPECT_EQ(w.gauges[0].x, 100);
    EXPECT_EQ(w.gauges[0].y, 320);
    // A size field that was not written stays empty instead of becoming 0. The preview needs the
    // difference: an empty width means the gauge's own size, and an empty height means one that
    // follows the width.
    EXPECT_FALSE(w.gauges[0].w);
    EXPECT_EQ(w.gauges[1].gauge, "Attitude Indicator");
    EXPECT_EQ(w.gauges[1].w, 200);
    EXPECT_FALSE(w.gauges[1].h);
    EXPECT_EQ(w.gauges[2].x, -5);
    EXPECT_EQ(w.gauges[2].y, 7);
    EXPECT_EQ(w.gauges[2].h, 60);
    // The title was written before its section and ends in a `;` comment. Both the comment and the
    // space in front of it must be gone, and the key `window01` must match the section [Window01].
    EXPECT_EQ(cfg.windows[1].title, "GPS");
    // The lookup goes by the number in the section name and returns a pointer into the config's
    // own list, or null when no such window exists. The pointer is good only while `cfg` lives and
    // its list is not changed.
    EXPECT_EQ(cfg.window(1), &cfg.windows[1]);
    EXPECT_EQ(cfg.window(2), nullptr);
    ASSERT_EQ(cfg.vcockpits.size(), 1u);
    EXPECT_EQ(cfg.vcockpit(1)->pixel_w, 512);
    // The field after x, y, width and height is kept as text, so it is compared with "2" and not
    // with a number.
    EXPECT_EQ(cfg.vcockpit(1)->gauges[0].parameter, "2");
    EXPECT_EQ(w.gauges[2].parameter, "extra");
    // A key with no field of its own is kept in `others` and is not reported: `ident` lands here
    // while `problems` stays empty.
    ASSERT_EQ(w.others.size(), 1u);
    EXPECT_EQ(w.others[0].key, "ident");
}

TEST(PanelConfig, AnUnreadableLineIsNamedAndSkippedAndTheRestIsRead) {
    // A case is one faulty line with part of its message. Partial matching lets the wording around
    // the part change without touching the table.
    struct Case {
        const char* line;    // the line 3 of a [Window00] section
        const char* message; // what the problem says, in part
    };
    // The numeric cases separate two kinds of failure. 2147483000 fits a 32-bit int yet is refused
    // as out of range, because a coordinate near the limit would overflow once a size is added to
    // it. 99999999999999999999 does not fit even 64 bits, so it cannot be converted at all and is
    // reported as not a whole number.
    const Case cases[] = {
        {"gauge01=Orvane!Airspeed, x, 20", "x 'x' is not a whole number"},
        {"gauge01=Orvane!Airspeed, 10", "needs a position"},
        {"gauge01=Orvane!Airspeed, 10, 20, 0", "width must be above 0"},
        {"gauge01=Orvane!Airspeed, 10, 20, 50, -1", "height must be above 0"},
        {"gauge01=Orvane!Airspeed, 10, 20.5", "y '20.5' is not a whole number"},
        {"gauge01=Orvane!Airspeed, 2147483000, 20", "x 2147483000 is out of range"},
        {"gauge01=Orvane!Airspeed, 1, 2, 99999999999999999999", "is not a whole number"},
        {"gauge01=Orvane!Airspeed, 1, 2, 2000000", "width 2000000 is out of range"},
        {"gauge01=Airspeed, 10, 20", "no 'Module!'"},
        {"gauge01=Orvane!, 10, 20", "no gauge name"},
        {"size_mm=800,600,4", "size_mm must be a width, or a width and a height"},
        {"size_mm=0,600", "size_mm width must be above 0"},
        {"size_mm=300000000", "size_mm width 300000000 is out of range"},
        {"pixel_size=512", "pixel_size must be a width and a height"},
        {"position=9", "position must be 0 to 8"},
        {"visible=yes", "visible must be 0 or 1"},
        {"just some words", "not a key=value line"},
        {"[Window01", "without its ']'"},
    };
    for (const Case& c : cases) {
        // A gauge line that cannot be read still counts in the numbering, as the simulator
        // reads the key: gauge02 follows it without a gap.
        const bool gauge_line = std::string_view(c.line).starts_with("gauge01");
        const std::string text = std::string("[Window00]\ngauge00=Orvane!Airspeed, 1, 2\n") +
                                 c.line + (gauge_line ? "\ngauge02" : "\ngauge01") +
                                 "=Orvane!VOR1, 3, 4\n";
        const PanelConfig cfg = parse_panel_config(text, "panel.cfg");
        SCOPED_TRACE(c.line);
        // Exactly one problem is expected, so a fault must not set off a second report on the good
        // line that follows it.
        ASSERT_EQ(cfg.problems.size(), 1u);
        EXPECT_EQ(cfg.problems[0].line, 3);
        EXPECT_NE(cfg.problems[0].message.find(c.message), std::string::npos)
            << cfg.problems[0].message;
        // This matters most for `[Window01`: a header without its bracket opens no section, so
        // there is still one window and the gauge line after it belongs to [Window00].
        ASSERT_EQ(cfg.windows.size(), 1u);
        // The list holds only gauges that were read, so an index is not a key number: after a
        // faulty gauge01, element 1 is gauge02.
        ASSERT_EQ(cfg.windows[0].gauges.size(), 2u);
        EXPECT_EQ(cfg.windows[0].gauges[1].gauge, "VOR1");
    }
}

TEST(PanelConfig, ProblemsPastTheListingBoundAreCountedBySectionAndSeverity) {
    // A file of nothing but bad lines: the first ones listed, the rest counted where they
    // belong, and a line asked for (the line an edit wrote) listed however late it comes.
    std::string text = "[Window00]\n";
    // The count is derived from the bound, so the expected remainder stays 7 if the bound is
    // changed.
    const std::size_t bad = max_listed_problems + 7;
    for (std::size_t i = 0; i < bad; ++i) text += "no value here\n";
    text += "[Window01]\nfiel=x.bmp\nvisible=2\n";
    const int last = static_cast<int>(bad) + 4;
    // The cases hold a span over this array and do not copy it, so it must outlive the loop below.
    const int asked[] = {last};
    struct Case {
        std::span<const int> listed_lines; // lines whose problems are always listed
        std::size_t listed;                // problems listed
        PanelProblemCount window00;        // not listed, that concern [Window00]
        PanelProblemCount window01;        // and [Window01]
    };
    // The counts are errors first, then warnings. With nothing asked for, the bound is used up
    // inside [Window00], leaving 7 errors there and, in [Window01], the error of `visible=2` and
    // the warning of `fiel`. Asking for the last line lists its error on top of the bound, pushing
    // nothing else out, so [Window01] keeps only the warning.
    const Case cases[] = {
        {{}, max_listed_problems, {7, 0}, {1, 1}},
        {asked, max_listed_problems + 1, {7, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        const PanelConfig cfg = parse_panel_config(text, "panel.cfg", c.listed_lines);
        ASSERT_EQ(cfg.problems.size(), c.listed);
        EXPECT_EQ(cfg.problems.front().line, 2);
        ASSERT_EQ(cfg.windows.size(), 2u);
        const PanelProblemCount w0 = cfg.unlisted_for(cfg.windows[0]);
        const PanelProblemCount w1 = cfg.unlisted_for(cfg.windows[1]);
        EXPECT_EQ(w0.errors, c.window00.errors);
        EXPECT_EQ(w0.warnings, c.window00.warnings);
        EXPECT_EQ(w1.errors, c.window01.errors);
        EXPECT_EQ(w1.warnings, c.window01.warnings);
        if (!c.listed_lines.empty()) {
            // The problem asked for comes last in the list, so the list remains in line order.
            EXPECT_EQ(cfg.problems.back().line, last);
        }
    }
    // The total is the sum of the two counts, 7 + 1 = 8, and a count of one takes the singular
    // "warning".
    EXPECT_EQ(unlisted_line("p.cfg", {7, 1}),
              "p.cfg: 8 more problems not listed (7 errors, 1 warning)");
}

TEST(PanelConfig, GaugeKeysTheSimulatorDoesNotReadAreWarned) {
    struct Case {
        const char* key;    // the key of line 3, after gauge00
        bool warned;        // a warning that it is not read as a gauge
        std::size_t gauges; // gauge lines read
    };
    // Leading zeros are accepted up to a point: six digits in gauge000001 are read as a gauge, ten
    // in gauge0000000001 are not. 4294967297 is 2^32 + 1, which would turn into 1 if it were cut
    // to 32 bits, so it must be refused and not taken for gauge01.
    const Case cases[] = {
        {"gauge01x", true, 1},        {"gauge1.0", true, 1}, {"gauge0000000001", true, 1},
        {"gauge4294967297", true, 1}, {"gauge", true, 1},    {"gauge01", false, 2},
        {"gauge000001", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const PanelConfig cfg =
            parse_panel_config(std::string("[Window00]\ngauge00=Orvane!Airspeed, 1, 2\n") + c.key +
                                   "=Orvane!VOR1, 3, 4\n",
                               "panel.cfg");
        ASSERT_EQ(cfg.windows.size(), 1u);
        EXPECT_EQ(cfg.windows[0].gauges.size(), c.gauges);
        // An accepted key must also leave no problem behind, so gauge01 and gauge000001 are
        // checked for silence as well as for being read.
        ASSERT_EQ(cfg.problems.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(cfg.problems[0].severity, PanelProblem::warning);
            EXPECT_EQ(cfg.problems[0].line, 3);
            EXPECT_NE(cfg.problems[0].message.find("is not a gauge key"), std::string::npos)
                << cfg.problems[0].message;
        }
    }
}

// Severity is as much under test as wording here: a note marks something legitimate that the
// preview does not draw, a warning something that works but is probably unintended, and an error a
// value that cannot be used.
TEST(PanelConfig, LinesAircraftShipThatAreNoFaultAreNotesOrWarningsThatSayWhy) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<PanelProblem::Severity, std::string>> problems; // line order
        std::size_t gauges;                                                   // of the section
    };
    // Zero sizes need care: `0,0` together means a section or gauge that only runs code and gives
    // a note, while `0,50` has one side missing and stays an error. The 0 x 0 gauge is reported
    // but not kept, which is why that case expects no gauges. Idents are compared without regard
    // to case, so `main_panel` collides with `MAIN_PANEL`.
    const Case cases[] = {
        {"a window key given twice names both lines",
         "[Window00]\nsize_mm=100,50\nfile=a.bmp\nsize_mm=200,80\n",
         {{PanelProblem::warning,
           "size_mm is given twice in [Window00], at lines 2 and 4; the preview uses line 4: "
           "keep one"}},
         0},
        {"a key of another window is no repeat",
         "[Window00]\nfile=a.bmp\n[Window01]\nfile=b.bmp\n",
         {},
         0},
        {"an HTML gauge of a later simulator",
         "[VCockpit01]\nsize_mm=64,64\nhtmlgauge00=Gps/gps.html, 0, 0, 64, 64\n",
         {{PanelProblem::note, "`htmlgauge00`: an HTML gauge of a later simulator; not drawn"}},
         0},
        {"a page of no size whose gauge only runs code",
         "[VCockpit01]\nsize_mm=0,0\npixel_size=0,0\ntexture=NO_TEXTURE\n"
         "gauge00=code!initandlogic,0,0,0,0\n",
         {{PanelProblem::note, "size_mm=0,0: a section of no size, drawn nowhere; its gauges "
                               "only run code"},
          {PanelProblem::note, "pixel_size=0,0: a texture of no size, drawn nowhere"},
          {PanelProblem::note, "gauge00: code!initandlogic has a size of 0 x 0: a gauge that "
                               "only runs code, not drawn"}},
         0},
        {"a width of 0 alone is still an error",
         "[Window00]\nsize_mm=0,50\n",
         {{PanelProblem::error, "size_mm width must be above 0, not 0"}},
         0},
        {"two windows sharing an ident",
         "[Window Titles]\nWindow00=Main\nWindow01=Radio\n[Window00]\nsize_mm=10,10\n"
         "ident=MAIN_PANEL\n[Window01]\nsize_mm=10,10\nident=main_panel\n",
         {{PanelProblem::warning, "ident=main_panel is shared with [Window00] (line 6); the "
                                  "simulator reaches only one of the two by it"}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PanelConfig cfg = parse_panel_config(c.text, "panel.cfg");
        std::vector<std::pair<PanelProblem::Severity, std::string>> got;
        for (const PanelProblem& p : cfg.problems) got.emplace_back(p.severity, p.message);
        // Whole vectors are compared, so a missing, extra or reordered problem fails the case, as
        // does any change in the message text.
        EXPECT_EQ(got, c.problems);
        // The cases use either window or cockpit sections, so the first window is taken if there
        // is one and otherwise the first cockpit page. `at` throws if neither was read, which
        // fails the test without reading past the end.
        const PanelWindow& w = cfg.windows.empty() ? cfg.vcockpits.at(0) : cfg.windows[0];
        EXPECT_EQ(w.gauges.size(), c.gauges);
    }
}

// These bytes go to the check directly and not through the parser. An empty result means that no
// zero byte was found, which is what the last case expects.
TEST(PanelConfig, AFileWithZeroBytesIsNamedForWhatItIs) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    };
    // The lengths are given because a std::string built from a bare literal would stop at its
    // first NUL: the first case would shrink from 10 bytes to 3. UTF-16 without a mark has to be
    // told from a single stray NUL by its content, since only the latter is reported with a line
    // number.
    const Case cases[] = {
        {"Notepad's Unicode, with its mark", std::string("\xFF\xFE[\0W\0i\0n\0", 10),
         "UTF-16 (Unicode) file: save it as ANSI or UTF-8"},
        {"big-endian with its mark", std::string("\xFE\xFF\0[\0W\0i\0n", 10),
         "UTF-16 (Unicode) file: save it as ANSI or UTF-8"},
        {"without a mark", std::string("[\0W\0i\0n\0d\0o\0w\0", 14),
         "UTF-16 (Unicode) file: save it as ANSI or UTF-8"},
        {"one stray NUL", std::string("[Window00]\r\nfile=a\0.bmp\r\n", 25),
         "NUL byte at line 2: not panel.cfg text"},
        {"text", "[Window00]\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zero_byte_problem(c.bytes), c.problem);
    }
}

TEST(PanelConfig, KeysBeforeAnySectionAreProblems) {
    // The line itself is well formed; its only fault is that no section is open. It must not
    // create a window to hold the gauge.
    const PanelConfig cfg = parse_panel_config("gauge00=Orvane!Airspeed, 1, 2\n", "p.cfg");
    ASSERT_EQ(cfg.problems.size(), 1u);
    EXPECT_EQ(cfg.problems[0].line, 1);
    EXPECT_TRUE(cfg.windows.empty());
}

TEST(PanelConfig, AnsiTextIsReadAsWindows1252) {
    // Byte 0xE9 is é in both Latin-1 and Windows-1252, but 0x80 is the euro sign only in the
    // latter. The expected bytes E2 82 AC therefore show which of the two tables is used.
    const PanelConfig cfg = parse_panel_config(
        "[Window Titles]\nWindow00=Tableau de bord \xE9t\xE9 \x80\n[Window00]\n", "p.cfg");
    ASSERT_EQ(cfg.windows.size(), 1u);
    EXPECT_EQ(cfg.windows[0].title, "Tableau de bord \xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(as_utf8("d\xC3\xA9j\xC3\xA0"), "d\xC3\xA9j\xC3\xA0"); // UTF-8 stays as it is
}

// ---------------------------------------------------------------------------
// Finding the background
// ---------------------------------------------------------------------------

// An aircraft folder: Aircraft/Plane/panel beside Aircraft/Shared/panel, with a folder
// outside it and links that lead out.
class PanelFolder : public ::testing::Test {
  protected:
    fs::path dir, panel;

    void SetUp() override {
        // The process id and the test name keep folders apart when tests run in parallel
        // processes, where a shared name would let one test's TearDown delete another's files.
        dir = fs::temp_directory_path() /
              ("orvane-panel-cfg-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        panel = dir / "Aircraft" / "Plane" / "panel";
        fs::create_directories(panel / "Art");
        // The folder is created as `Panel` and later asked for as `panel`, so folder names, and
        // not just the file name, must be matched without regard to case.
        fs::create_directories(dir / "Aircraft" / "Shared" / "Panel");
        fs::create_directories(dir / "outside");
        std::ofstream(panel / "Art" / "Night.BMP") << "x";
        std::ofstream(panel / "Panel.bmp") << "x";
        std::ofstream(dir / "Aircraft" / "Shared" / "Panel" / "Radio.bmp") << "x";
        std::ofstream(dir / "outside" / "secret.bmp") << "x";
        // Two ways out of the aircraft folder whose names look local: a link to a file, and a link
        // to a whole folder. `Inside.bmp` is the counterpart, a link whose target stays within it.
        fs::create_symlink(dir / "outside" / "secret.bmp", panel / "Link.bmp");
        fs::create_directory_symlink(dir / "outside", panel / "Out");
        fs::create_symlink(panel / "Panel.bmp", panel / "Inside.bmp");
        ::mkfifo((panel / "pipe.bmp").c_str(), 0600);
    }
    // remove_all deletes symbolic links themselves and does not follow them, so the links cause
    // nothing beyond this folder to be touched.
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PanelFolder, BackgroundsAreFoundInAnyCaseAndSharedInsideTheAircraftFolder) {
    // Expected paths are made canonical because the results are: the temporary folder may itself
    // be reached through a link, and the plain path would then differ from the resolved one.
    const fs::path shared = fs::canonical(dir / "Aircraft" / "Shared" / "Panel" / "Radio.bmp");
    const fs::path own = fs::canonical(panel / "Panel.bmp");
    EXPECT_EQ(find_beside(panel, "PANEL.BMP"), own);
    EXPECT_EQ(find_beside(panel, "art\\night.bmp"), fs::canonical(panel / "Art" / "Night.BMP"));
    EXPECT_EQ(find_beside(panel, "Art/Night.bmp"), fs::canonical(panel / "Art" / "Night.BMP"));
    // From Plane/panel, two steps up reach Aircraft, then Shared/Panel/Radio.bmp. Backslashes must
    // be treated as separators, although on a POSIX system they are ordinary characters in a file
    // name.
    EXPECT_EQ(find_beside(panel, "..\\..\\Shared\\panel\\radio.bmp"), shared);
    EXPECT_EQ(find_beside(panel, "Art\\..\\Panel.bmp"), own);
    EXPECT_EQ(find_beside(panel, "inside.bmp"), own) << "a link that stays inside is followed";
}

TEST_F(PanelFolder, NamesThatLeaveTheAircraftFolderOrAreNoFileAreRefusedWithTheReason) {
    // The boundary is the folder that holds the aircraft, two levels above the panel folder, and
    // not the aircraft's own folder. That is what allows one aircraft to use another's art.
    const fs::path root = aircraft_root(panel);
    EXPECT_EQ(root, fs::canonical(dir / "Aircraft"));
    struct Case {
        std::string name; // the file= value
        const char* why;  // the reason given, in part
    };
    // The reasons differ by what is wrong. Three steps up from the panel folder reach `dir`, past
    // the root; `Art/..` cancels out, so that case needs four. The links are refused for where
    // they lead, not for how they are spelled. A leading backslash counts as absolute though POSIX
    // would not see it so. A FIFO must be refused by its type, since opening one for reading can
    // block until a writer appears.
    const Case cases[] = {
        {"..\\..\\..\\outside\\secret.bmp", "leads outside the aircraft folder"},
        {"../../../outside/secret.bmp", "leads outside the aircraft folder"},
        {"Art/../../../../outside/secret.bmp", "leads outside the aircraft folder"},
        {"Link.bmp", "leads outside the aircraft folder"},
        {"Out\\secret.bmp", "leads outside the aircraft folder"},
        {(dir / "outside" / "secret.bmp").string(), "is an absolute path"},
        {"\\outside\\secret.bmp", "is an absolute path"},
        {"C:\\outside\\secret.bmp", "names a drive"},
        {"", "names no file"},
        {"missing.bmp", "is not found"},
        {"Art", "is not a regular file"},
        {"pipe.bmp", "is not a regular file"},
    };
    for (const Case& c : cases) {
        const Resolved r = resolve_in_aircraft(panel, root, c.name);
        EXPECT_EQ(r.path, std::nullopt) << c.name;
        EXPECT_NE(r.why.find(c.why), std::string::npos) << c.name << ": " << r.why;
    }
}

// ---------------------------------------------------------------------------
// Previewing with orvane-panel
// ---------------------------------------------------------------------------

class PanelPreview : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("orvane-panel-preview-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // A lopsided background: red left half, blue right half, a black (see-through) corner.
        Bitmap bg{40, 30, std::vector<std::uint32_t>(40 * 30)};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                bg.rgb[static_cast<std::size_t>(y * 40 + x)] =
                    (x < 10 && y < 10) ? 0x000000 : (x < 20 ? 0xc00000 : 0x0000c0);
        const auto bytes = encode_bmp24(bg);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a run can read it. The name `Back.BMP` matches none of the spellings
        // used in the configs, so finding it depends on the lookup ignoring case.
        std::ofstream(dir / "Back.BMP", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writing replaces the earlier file, so a test can call this again to run against a second
    // config in the same folder.
    void config(const std::string& text) {
        std::ofstream(dir / "panel.cfg", std::ios::binary) << text;
    }

    struct Run {
        int status;
        std::string out, err;
    };
    // The command line runs inside the test process with string streams in place of the console,
    // which lets status, output and messages be checked apart. `args` is taken by value because
    // the bitmap folder is appended to it.
    Run run(std::vector<std::string> args) {
        args.insert(args.end(), {"--bitmaps", ORVANE_TEST_BITMAPS_DIR});
        std::ostringstream out, err;
        const int status = run_cli(args, out, err);
        return {status, out.str(), err.str()};
    }
};

// The four gauge lines cover the ways a rectangle is settled: no size, width only, both sides, and
// a gauge of another module. gauge01 spells the name in lower case to show that the lookup ignores
// case.
const char* const good_panel = "[Window Titles]\r\nWindow00=Main\r\n"
                               "[Window00]\r\nfile=back.bmp\r\nsize_mm=800,600\r\n"
                               "gauge00=Orvane!Airspeed, 100, 50\r\n"
                               "gauge01=Orvane!airspeed, 400, 50, 125\r\n"
                               "gauge02=Orvane!Airspeed, 600, 300, 100, 150\r\n"
                               "gauge03=Other!Clock, 20, 400, 90, 80\r\n";

TEST_F(PanelPreview, EvalGivesEachGaugeItsRectangleScaledToTheWidthGiven) {
    config(good_panel);
    const Run r =
        run({"eval", "--panel-cfg", (dir / "panel.cfg").string(), "--set", "airspeed=100"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The silence matters because of Other!Clock: a gauge of another module is drawn as an outline
    // and is not reported as a fault.
    EXPECT_EQ(r.err, "");
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["window"]["title"], "Main");
    EXPECT_EQ(doc["window"]["size"], nlohmann::json({800, 600}));
    EXPECT_TRUE(doc["window"]["background"].is_string());
    const auto& g = doc["gauges"];
    ASSERT_EQ(g.size(), 4u);
    // The gauge is 250 x 250 by itself. In the next line the width 125 is half of that, so the
    // height becomes 125 as well; gauge02 gives both sides and may be distorted to 100 x 150.
    EXPECT_EQ(g[0]["rect"], nlohmann::json({100, 50, 250, 250})) << "the gauge's own size";
    EXPECT_EQ(g[1]["rect"], nlohmann::json({400, 50, 125, 125})) << "height follows the width";
    EXPECT_EQ(g[2]["rect"], nlohmann::json({600, 300, 100, 150}));
    EXPECT_EQ(g[3]["drawn"], "outline");
    EXPECT_EQ(g[0]["drawn"], "gauge");
    EXPECT_NEAR(g[1]["elements"][1]["value"].get<double>(), 115.07, 1e-9);
    EXPECT_EQ(doc["window"]["lights"], false);
    const Run lit = run({"eval", "--panel-cfg", (dir / "panel.cfg").string(), "--lights", "on"});
    ASSERT_EQ(lit.status, 0) << lit.err;
    EXPECT_EQ(nlohmann::json::parse(lit.out)["window"]["lights"], true)
        << "the panel lights light the background too";
}

TEST_F(PanelPreview, ABrokenLineIsNamedSkippedAndTheRestStillDraws) {
    config("[Window00]\nsize_mm=400,300\n"
           "gauge00=Orvane!Airspeed, 10, 10, 100\n"
           "gauge01=Orvane!Airspeed, ten, 10\n"
           "gauge02=Orvane!No Such Gauge, 200, 10, 50\n");
    const fs::path png = dir / "out.png";
    const Run r = run({"render", "--panel-cfg", (dir / "panel.cfg").string(), "-o", png.string()});
    // Status 1 means that errors were reported but the output was still made, in contrast to 2,
    // where nothing could run.
    EXPECT_EQ(r.status, 1);
    const std::string cfg = (dir / "panel.cfg").string();
    EXPECT_NE(r.err.find(cfg + ":4: error: gauge01: x 'ten'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(cfg + ":5: error: gauge02: Orvane has no gauge 'No Such Gauge'"),
              std::string::npos)
        << r.err;
    // The assertion stops the test here if there is no picture, since cairo would hand back an
    // error surface whose size says nothing about the preview.
    ASSERT_TRUE(fs::is_regular_file(png));
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(s), 400);
    EXPECT_EQ(cairo_image_surface_get_height(s), 300);
    cairo_surface_destroy(s);
}

TEST_F(PanelPreview, TheBackgroundIsStretchedToTheWindowAndItsBlackIsSeeThrough) {
    // The window is twice the bitmap's size and `--scale 2` doubles it again, so one bitmap pixel
    // covers 4 x 4 output pixels. The gauge's outline occupies 120 to 140 across and 80 to 100
    // down in the output, away from the sampled points.
    config("[Window00]\nfile=BACK.bmp\nsize_mm=80,60\ngauge00=Other!Box, 60, 40, 10, 10\n");
    const fs::path png = dir / "out.png";
    const Run r = run({"render", "--panel-cfg", (dir / "panel.cfg").string(), "-o", png.string(),
                       "--scale", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_image_surface_get_width(s), 160);
    // The stride is in bytes, so the row is found through the byte pointer before it is read as
    // 32-bit pixels. The mask drops the top byte, which holds alpha or is unused, and leaves only
    // the colour.
    const auto pixel = [s](int x, int y) {
        const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffffu;
    };
    // Dividing by 4, output point (60, 100) comes from bitmap pixel (15, 25), left of the border
    // at 20; (100, 100) comes from (25, 25), right of it; and (10, 10) lies inside the 10 x 10
    // black corner.
    EXPECT_EQ(pixel(60, 100), 0xc00000u) << "left half red, at twice the bitmap's scale";
    EXPECT_EQ(pixel(100, 100), 0x0000c0u) << "right half blue";
    EXPECT_NE(pixel(10, 10), 0u) << "the black corner shows what lies behind the panel";
    EXPECT_NE(pixel(10, 10), 0xc00000u);
    cairo_surface_destroy(s);
}

TEST_F(PanelPreview, WhatCannotRunAtAllIsStatusTwo) {
    config("[Window00]\ngauge00=Orvane!Airspeed, 1, 1\n");
    const std::string cfg = (dir / "panel.cfg").string();
    // In turn: a file that does not exist, a folder in place of a file, a window the config lacks,
    // a window that is no number, and a gauge name given along with a panel config.
    const std::vector<std::vector<std::string>> cases = {
        {"eval", "--panel-cfg", (dir / "missing.cfg").string()},
        {"eval", "--panel-cfg", dir.string()},
        {"eval", "--panel-cfg", cfg, "--window", "3"},
        {"eval", "--panel-cfg", cfg, "--window", "x"},
        {"eval", "--panel-cfg", cfg, "Airspeed"},
    };
    for (const auto& args : cases) {
        const Run r = run(args);
        EXPECT_EQ(r.status, 2) << args.back();
        // One newline means one message: a failure to start gives a single line, not a list of
        // problems.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A config without any section has no window to preview, so it counts as unable to run and not
    // as an empty success.
    config("; only comments\n");
    EXPECT_EQ(run({"eval", "--panel-cfg", cfg}).status, 2);
}

TEST_F(PanelPreview, ProblemsPastTheBoundAreCountedOnTheLastLineAndInTheReport) {
    std::string text = "[Window00]\ngauge00=Orvane!Airspeed, 1, 1\n";
    // Each `?` line gives one error, two more than can be listed. The good gauge above them keeps
    // the window drawable, so the run ends with status 1 and not 2.
    for (std::size_t i = 0; i < max_listed_problems + 2; ++i) text += "?\n";
    config(text);
    const std::string cfg = (dir / "panel.cfg").string();
    const Run r = run({"eval", "--panel-cfg", cfg});
    EXPECT_EQ(r.status, 1);
    // One line for each listed problem plus the closing summary; the two left over add no lines of
    // their own.
    EXPECT_EQ(static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')),
              max_listed_problems + 1);
    EXPECT_TRUE(
        r.err.ends_with("\n" + cfg + ": 2 more problems not listed (2 errors, 0 warnings)\n"))
        << r.err.substr(r.err.size() - 200);
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["problems"].size(), max_listed_problems);
    EXPECT_EQ(doc["unlisted_problems"],
              nlohmann::json({{"errors", 2}, {"warnings", 0}, {"notes", 0}}));
}

TEST_F(PanelPreview, AFolderNamedInWindows1252IsShownEscapedInMessagesAndTheReport) {
    // On its own, byte 0xE9 is not valid UTF-8, so the path cannot be put into the JSON report as
    // it stands.
    const fs::path folder = dir / "Caf\xE9" / "panel";
    fs::create_directories(folder);
    std::ofstream(folder / "panel.cfg")
        << "[Window00]\nfile=nowhere.bmp\ngauge00=Orvane!Airspeed, 0, 0\n";
    const Run r = run({"eval", "--panel-cfg", (folder / "panel.cfg").string()});
    EXPECT_EQ(r.status, 1) << r.err;
    // The doubled backslash makes this the four visible characters \xE9 in place of the single
    // byte. Messages and the report must show the same form.
    const std::string shown = (dir / "Caf\\xE9" / "panel" / "panel.cfg").string();
    EXPECT_TRUE(r.err.starts_with(shown + ":2: error: ")) << r.err;
    const auto doc = nlohmann::json::parse(r.out); // UTF-8 throughout, or this throws
    ASSERT_EQ(doc["problems"].size(), 1u);
    EXPECT_EQ(doc["problems"][0]["file"], shown);
}

TEST_F(PanelPreview, AMissingBackgroundIsAProblemButTheGaugesStillShow) {
    // Without size_mm the window must get its size elsewhere. The one gauge sits at 0, 0 with its
    // own 250 x 250, so the extent of the gauges, and hence the window, is 250 x 250; the
    // background that was not found has no part in it.
    config("[Window00]\nfile=nowhere.bmp\ngauge00=Orvane!Airspeed, 0, 0\n");
    const Run r = run({"eval", "--panel-cfg", (dir / "panel.cfg").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(":2: error: [Window00]: file 'nowhere.bmp' is not found from panel.cfg"),
              std::string::npos)
        << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["window"]["size"], nlohmann::json({250, 250})) << "the gauges' extent";
}

} // namespace
