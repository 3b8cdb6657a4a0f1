// Orvane host tests: orvane-panel previewing real aircraft panel folders, and naming every
// line the simulator would read differently from what it seems to say.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/cli/cli.h"
#include "host/drawing/render.h"
#include "host/panel/panel_config.h"
#include "tests/host/bmp_forms.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;
using namespace orvane::host::test;

// Gives each test its own aircraft tree in the temporary folder and runs the command line inside
// the test process through run_cli. A test writes panel.cfg and its bitmaps, calls eval or run,
// then checks the exit status, the JSON on the output stream and the messages on the error stream.
// The tests share nothing on disk, because the tree is made in SetUp and removed in TearDown.
class Preview : public ::testing::Test {
  protected:
    // `aircraft` lies one level below `dir`, so a file put straight into `dir` is outside the
    // aircraft folder. The alias test relies on that.
    fs::path dir, aircraft, panel, cfg;

    void SetUp() override {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's folders.
        dir = fs::temp_directory_path() /
              ("orvane-preview-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        aircraft = dir / "Aircraft";
        panel = aircraft / "Plane" / "panel";
        cfg = panel / "panel.cfg";
        // Only the folder is made here. `cfg` is just a path until a test writes the file.
        fs::create_directories(panel);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps \r\n and \n on disk exactly as the test spells them. The temporary stream
    // closes at the end of the statement, so the file is complete before the next command reads
    // it, and a second call on the same path replaces the old text.
    static void text_file(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    struct Run {
        int status;
        std::string out, err;
    };
    // Takes the arguments by value because it appends to them. Every command gets the test bitmaps
    // folder, so callers leave that option out.
    static Run run(std::vector<std::string> args) {
        args.insert(args.end(), {"--bitmaps", ORVANE_TEST_BITMAPS_DIR});
        std::ostringstream out, err;
        const int status = run_cli(args, out, err);
        return {status, out.str(), err.str()};
    }
    // An empty `window` leaves the --window option out altogether, and the command then chooses
    // the window itself. eval(cfg, "0") passes `--window 0`.
    Run eval(const fs::path& file, const std::string& window = "") const {
        std::vector<std::string> args = {"eval", "--panel-cfg", file.string()};
        if (!window.empty()) args.insert(args.end(), {"--window", window});
        return run(args);
    }
};

// ---------------------------------------------------------------------------
// A real panel folder
// ---------------------------------------------------------------------------

// A panel as aircraft ship it: the width alone, keys the preview does not use, a virtual
// cockpit, views and colours, a background shared with another aircraft, and one window a
// BMP form.
std::string real_panel() {
    std::string titles = "[Window Titles]\r\nWindow00=Main Panel\r\nWindow01=Radio Stack\r\n";
    std::string forms;
    // Windows 00 and 01 are written by hand below, so the bitmap forms start at 02: i = 0 gives
    // [Window02], Form_2.BMP and ident 10050.
    for (std::size_t i = 0; i < all_bmp_forms.size(); ++i) {
        const std::string n = std::to_string(i + 2);
        // Section and title numbers are padded to two digits, file names are not. i = 0 gives
        // "02", while i = 8 gives "10" with no zero added.
        const std::string nn = (i + 2 < 10 ? "0" : "") + n;
        titles += "Window" + nn + "=" + std::string(bmp_form_name(all_bmp_forms[i])) + "\r\n";
        // The size is a width alone, so the height has to come from the bitmap. The name is spelt
        // Form_N.BMP here and form_N.bmp on disk, so the background is found only if case is
        // ignored.
        forms += "\r\n[Window" + nn + "]\r\nfile=Form_" + n +
                 ".BMP\r\nsize_mm=60\r\nident=" + std::to_string(10050 + i) +
                 "\r\ntype=SPECIAL\r\nBackground_color=0,0,0\r\n" +
                 "gauge00=Orvane!Clock, 5, 5, 20\r\n";
    }
    // [Window00] is the first window section, which makes it the one drawn when no --window is
    // given. Panel_1024.bmp is named but not written by the fixture, and the preview is still
    // expected to raise no complaint about it.
    return titles +
           "\r\n[VIEWS]\r\nVIEW_FORWARD_WINDOWS=MAIN_PANEL,RADIO_STACK_PANEL\r\n"
           "\r\n[Window00]\r\n"
           "file=Panel.bmp\r\n"
           "file_1024=Panel_1024.bmp\r\n"
           "size_mm=640\r\n"
           "window_size_ratio=1.000\r\n"
           "position=7\r\n"
           "visible=1\r\n"
           "ident=MAIN_PANEL\r\n"
           "window_size= 1.000, 0.500\r\n"
           "window_pos= 0.000, 0.500\r\n"
           "gauge00=Orvane!Airspeed, 10, 10, 150\r\n"
           "gauge01=Orvane!Altimeter, 200, 10, 150\r\n"
           "gauge02=Cessna!Clock, 400, 10, 80, 80, 1\r\n"
           "gauge03=fs9gps!gps_500, 500, 10, 100, 60,\r\n"
           "\r\n[Window01]\r\n"
           "file=..\\..\\Shared\\panel\\radio.bmp\r\n"
           "size_mm=300,150\r\n"
           "ident=RADIO_STACK_PANEL\r\n"
           "nomenu=1\r\n"
           "zorder=3\r\n"
           "gauge00=Orvane!VOR1, 0, 0, 150\r\n" +
           forms +
           "\r\n[Vcockpit01]\r\n"
           "Background_color=0,0,0\r\n"
           "size_mm=512,512\r\n"
           "visible=0\r\n"
           "pixel_size=512,512\r\n"
           "texture=$VC01\r\n"
           "gauge00=Orvane!Clock, 0, 0, 150\r\n"
           "gauge01=Orvane!Suction, 200, 0, 150\r\n"
           "\r\n[Default View]\r\nX=0\r\nY=0\r\nSIZE_X=8192\r\nSIZE_Y=2600\r\n"
           "\r\n[Color]\r\nDay=255,255,255\r\nNight=223,0,0\r\nLuminous=221,79,62\r\n";
}

// Puts real_panel() on disk with the backgrounds it names, spelling several names in a different
// case from the configuration.
class RealPanel : public Preview {
  protected:
    // The base SetUp must run first: it sets the paths and makes the panel folder that the writes
    // below need.
    void SetUp() override {
        Preview::SetUp();
        text_file(cfg, real_panel());
        write_file(panel / "panel.bmp",
                   encode_bmp_form(BmpForm::rgb24, bmp_form_picture(BmpForm::rgb24)));
        // The configuration says ..\..\Shared\panel\radio.bmp. Two steps up from Plane/panel is
        // the Aircraft folder, so the path ends here once backslashes are read as separators and
        // case is ignored.
        fs::create_directories(aircraft / "Shared" / "Panel");
        write_file(aircraft / "Shared" / "Panel" / "Radio.bmp",
                   encode_bmp_form(BmpForm::rle8, bmp_form_picture(BmpForm::rle8)));
        for (std::size_t i = 0; i < all_bmp_forms.size(); ++i) {
            const BmpForm f = all_bmp_forms[i];
            // The number must stay i + 2, in step with the file= lines real_panel() writes, or the
            // windows would name bitmaps that do not exist.
            write_file(panel / ("form_" + std::to_string(i + 2) + ".bmp"),
                       encode_bmp_form(f, bmp_form_picture(f)));
        }
    }
};

TEST_F(RealPanel, EveryWindowPreviewsWithoutAProblem) {
    // The 2 covers Window00 and Window01, which come before the one window for each bitmap form.
    // The number is passed without padding, so "2" has to select [Window02].
    for (std::size_t n = 0; n < all_bmp_forms.size() + 2; ++n) {
        SCOPED_TRACE(n);
        const Run r = eval(cfg, std::to_string(n));
        // Stops the test here on failure, since the output is parsed as JSON just below.
        ASSERT_EQ(r.status, 0) << r.err;
        // Checked apart from the status, because warnings and notes also leave the status at 0.
        EXPECT_EQ(r.err, "");
        const auto doc = nlohmann::json::parse(r.out);
        EXPECT_TRUE(doc["window"]["background"].is_string()) << "every background is read";
        if (n >= 2) {
            // Only the width of 60 is given, so the height is 60 x 3 / 6 = 30.
            EXPECT_EQ(doc["window"]["size"], nlohmann::json({60, 30})) << "6 x 3 bitmap";
        }
    }
    const auto main = nlohmann::json::parse(eval(cfg).out);
    // The same rule applied to size_mm=640: the picture is twice as wide as high, which gives 640
    // / 2 = 320.
    EXPECT_EQ(main["window"]["size"], nlohmann::json({640, 320}))
        << "the height follows the background's aspect";
    EXPECT_EQ(main["gauges"][2]["parameter"], "1") << "another module's parameter is kept";
    EXPECT_EQ(main["gauges"][3]["parameter"], "") << "a trailing comma gives an empty one";
    // gauge00 ends after its size with no further comma, so its parameter is null. That keeps it
    // distinct from the empty string a trailing comma gives.
    EXPECT_EQ(main["gauges"][0]["parameter"], nullptr);
    // Virtual cockpits are listed in the document even when the window drawn is an ordinary one.
    ASSERT_EQ(main["vcockpits"].size(), 1u);
    EXPECT_EQ(main["vcockpits"][0]["pixel_size"], nlohmann::json({512, 512}));
    EXPECT_EQ(main["vcockpits"][0]["gauges"][1]["gauge"], "Suction");
}

TEST_F(RealPanel, AVirtualCockpitDrawsItsTexturePageUnderAnyUsualSpelling) {
    // The short and the long prefix, in either case and with or without the leading zero, must all
    // lead to [Vcockpit01].
    for (const char* spelling : {"vc01", "VC1", "vcockpit01", "VCockpit1"}) {
        const Run r = eval(cfg, spelling);
        ASSERT_EQ(r.status, 0) << spelling << ": " << r.err;
        const auto doc = nlohmann::json::parse(r.out);
        EXPECT_EQ(doc["window"]["kind"], "vcockpit");
        EXPECT_EQ(doc["window"]["size"], nlohmann::json({512, 512}));
        EXPECT_EQ(doc["gauges"].size(), 2u);
    }
    const fs::path png = dir / "vc.png";
    const Run r =
        run({"render", "--panel-cfg", cfg.string(), "--window", "vc01", "-o", png.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(png));
    // In turn: no number, three digits, an unknown prefix, a negative number and a bare word. Each
    // is refused with status 2, the status for a request that cannot be carried out, where status
    // 1 means errors were found in a panel that is still previewed.
    for (const char* wrong : {"vc", "vc100", "x1", "-1", "window"}) {
        const Run bad = eval(cfg, wrong);
        EXPECT_EQ(bad.status, 2) << wrong;
    }
    // This name is well formed, so it is refused for want of a section and not for its spelling.
    EXPECT_EQ(eval(cfg, "vc02").status, 2) << "no such section";
}

TEST_F(RealPanel, AnAircraftWhosePanelIsAnAliasPreviewsTheSamePanel) {
    // An alias counts from the folder that holds the aircraft: plane\PANEL written in Alias means
    // Aircraft/Plane/panel, with case ignored.
    text_file(aircraft / "Alias" / "panel" / "panel.cfg", "[fltsim]\r\nalias=plane\\PANEL\r\n");
    // Makes a chain of two steps, Twice to Alias to Plane. It also varies the section's case, puts
    // spaces around the equals sign, adds a trailing // remark and uses plain \n line ends, none
    // of which may change the target.
    text_file(aircraft / "Twice" / "Panel" / "Panel.cfg",
              "[FLTSIM]\nalias = Alias\\panel // again\n");
    const auto own = nlohmann::json::parse(eval(cfg).out);
    for (const fs::path& alias :
         {aircraft / "Alias" / "panel" / "panel.cfg", aircraft / "Twice" / "Panel" / "Panel.cfg"}) {
        const Run r = eval(alias);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const auto doc = nlohmann::json::parse(r.out);
        // The window object carries its background too, so the comparison also covers finding the
        // bitmap through the alias.
        EXPECT_EQ(doc["window"], own["window"]);
        EXPECT_EQ(doc["gauges"], own["gauges"]);
    }
}

TEST_F(Preview, AnAliasThatLeadsNowhereIsNamedAndNothingIsDrawn) {
    struct Case {
        std::string alias;   // the alias= value of Plane's panel.cfg
        const char* message; // what the error says, in part
    };
    // Closes a circle with the first case below: Plane points to Loop and Loop points back to
    // Plane.
    text_file(aircraft / "Loop" / "panel" / "panel.cfg", "[fltsim]\nalias=Plane\\panel\n");
    // Each folder aliases the next, C0 to C1 and so on up to C5. With Plane's own file in front
    // that makes seven files, past the limit of four.
    const std::array<const char*, 6> chain = {"C0", "C1", "C2", "C3", "C4", "C5"};
    // Stops one short of the end, so C0 to C4 get an alias and C5 is left for the real panel.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        std::string text = "[fltsim]\nalias=";
        text += chain[i + 1];
        text += "\\panel\n";
        text_file(aircraft / chain[i] / "panel" / "panel.cfg", text);
    }
    // The chain ends in a usable panel, so the refusal can come only from its length and not from
    // a missing target.
    text_file(aircraft / "C5" / "panel" / "panel.cfg", "[Window00]\n");
    // The folder exists but holds no panel.cfg, which has a message of its own, apart from the one
    // for a folder that is missing.
    fs::create_directories(aircraft / "Empty" / "panel");
    text_file(dir / "outside" / "panel.cfg", "[Window00]\n");
    fs::create_directories(aircraft / "Linked" / "panel");
    // The link's own path is inside Aircraft but its target is in `dir`, beside it. The target
    // exists, so the refusal depends on checking where the link leads and not just how the path is
    // spelt.
    fs::create_symlink(dir / "outside" / "panel.cfg", aircraft / "Linked" / "panel" / "panel.cfg");
    // Elsewhere is not created, yet the expected message is about leaving the aircraft folder, so
    // that rule takes precedence over a missing file.
    const Case cases[] = {
        {"Loop\\panel", "leads round in a loop"},
        {"C0\\panel", "the alias chain is longer than 4 files"},
        {"Missing\\panel", "is not found"},
        {"Empty\\panel", "has no panel.cfg"},
        {"Linked\\panel", "leads outside the aircraft folder"},
        {"..\\Elsewhere\\panel", "leads outside the aircraft folder"},
        {"C:\\Aircraft\\Plane\\panel", "names a drive"},
    };
    for (const Case& c : cases) {
        text_file(cfg, "[fltsim]\nalias=" + c.alias + "\n");
        const Run r = eval(cfg);
        EXPECT_EQ(r.status, 2) << c.alias;
        EXPECT_NE(r.err.find("panel.cfg:2: "), std::string::npos) << "the alias line: " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// ---------------------------------------------------------------------------
// Every line the simulator reads differently, named
// ---------------------------------------------------------------------------

TEST_F(Preview, EachProblemIsOneLineNamingItsLineAndTheStatusFollowsTheWindowDrawn) {
    write_file(panel / "back.bmp",
               encode_bmp_form(BmpForm::rgb24, bmp_form_picture(BmpForm::rgb24)));
    // Begins with BM, the signature of a BMP file, so a reader that looked at those two letters
    // alone would accept it.
    text_file(panel / "bad.bmp",
              "BMnot really a bitmap at all, just some text.........................");
    // One panel.cfg with everything the command should say about it. The expected lines are
    // complete in number and order, but each may stop before the end of its message.
    struct Case {
        const char* what;               // the rule or fault
        std::string text;               // panel.cfg
        std::string window;             // --window, or the first
        std::vector<std::string> lines; // "LINE: severity: message" (in part), in order
        int status;                     // exit status
    };
    const std::string w0 = "[Window00]\nsize_mm=800,600\n";
    // Status is 1 when an error is listed and 0 when there are only warnings, notes or nothing.
    // The window drawn matters: the same gap in the titles is a lone warning when drawing window
    // 0, but adds an error when drawing window 2, which lies after it. Touching an edge counts as
    // outside: in a window 800 wide a gauge at x = 800 shows nothing, nor does one at -150 with
    // size 150, since it ends at 0.
    const std::vector<Case> cases = {
        {"a gap in the gauge numbers",
         w0 + "gauge00=Orvane!Airspeed,0,0\ngauge01=Orvane!Clock,300,0\n"
              "gauge03=Orvane!VOR1,0,300\ngauge04=Orvane!Suction,300,300\n",
         "",
         {"5: error: gauge03 follows gauge01; the simulator stops at the gap, so gauge03 and "
          "after will not show"},
         1},
        {"no gauge00",
         w0 + "gauge01=Orvane!Airspeed,0,0\n",
         "",
         {"3: error: gauge01 comes without gauge00"},
         1},
        {"a parameter to an Orvane gauge",
         w0 + "gauge00=Orvane!Airspeed,0,0,250,250,1\n",
         "",
         {"3: warning: gauge00: Orvane gauges take no parameter; '1' is ignored"},
         0},
        {"other modules' parameters and an empty one",
         w0 + "gauge00=Orvane!Airspeed,0,0,250,250,\ngauge01=Cessna!Fuel, 300, 0, 60, 60, "
              "engine, C:\\data\\file.txt\n",
         "",
         {},
         0},
        {"misspelt keys",
         w0 + "fiel=back.bmp\nsize-mm=800,600\nguage00=Orvane!Airspeed,0,0\nident=MAIN_PANEL\n"
              "window_size_ratio=1.0\nBackground_color=0,0,0\n",
         "",
         {"3: warning: `fiel`: did you mean `file`?",
          "4: warning: `size-mm`: did you mean `size_mm`?",
          "5: warning: `guage00`: did you mean `gauge00`?"},
         0},
        {"an unknown Orvane gauge",
         w0 + "gauge00=Orvane!Altimetre,0,0\n",
         "",
         {"3: error: gauge00: Orvane has no gauge 'Altimetre'; did you mean 'Altimeter'?"},
         1},
        {"a repeated section",
         w0 + "gauge00=Orvane!Airspeed,0,0\n[WINDOW00]\ngauge01=Orvane!Clock,300,0\n",
         "",
         {"4: error: [WINDOW00] is given again (first at line 1); the simulator reads the first "
          "one only, so the lines of this one are not used"},
         1},
        {"repeated titles and views",
         "[Window Titles]\nWindow00=Main\n[Views]\n[window titles]\nWindow01=GPS\n[VIEWS]\n" + w0,
         "",
         {"4: error: [window titles] is given again (first at line 1); the simulator reads the "
          "first one only, so the lines of this one are not used",
          "6: warning: [VIEWS] is given again (first at line 3); the simulator reads the first "
          "one only"},
         1},
        {"a repeated gauge number",
         w0 + "gauge00=Orvane!Airspeed,0,0\ngauge00=Orvane!Clock,300,0\n",
         "",
         {"4: error: gauge00 is given twice (first at line 3); the first one is used"},
         1},
        {"a gap in the window titles, drawing a window before it",
         "[Window Titles]\nWindow00=Main\nWindow02=GPS\n" + w0 + "[Window02]\nsize_mm=50,50\n",
         "0",
         {"3: warning: Window02 follows Window00 in [Window Titles]; the simulator opens windows "
          "up to the gap, so Window02 and after will not open"},
         0},
        {"a gap in the window titles, drawing the window after it",
         "[Window Titles]\nWindow00=Main\nWindow02=GPS\n" + w0 + "[Window02]\nsize_mm=50,50\n",
         "2",
         {"3: warning: Window02 follows Window00", "6: error: [Window02] will not open"},
         1},
        {"a title without its section",
         "[Window Titles]\nWindow00=Main\nWindow01=GPS\n" + w0,
         "",
         {"3: warning: Window01 is named in [Window Titles] but there is no [Window01] section"},
         0},
        {"a section without its title",
         "[Window Titles]\nWindow00=Main\n" + w0 + "[Window01]\nsize_mm=50,50\n",
         "1",
         {"5: error: [Window01] has no title in [Window Titles]; the simulator will not open it"},
         1},
        {"another window's problems are not this one's",
         w0 + "gauge00=Orvane!Airspeed,0,0\n[Window01]\ngauge00=Orvane!Airspeed,x,0\n",
         "0",
         {},
         0},
        {"a window past Window63",
         w0 + "[Window64]\nsize_mm=50,50\n",
         "64",
         {"3: error: [Window64]: the simulator opens at most Window00 to Window63"},
         1},
        {"gauges reaching past their window's edge: notes",
         w0 + "gauge00=Orvane!Airspeed,-20,0\ngauge01=Orvane!Clock,700,500\n",
         "",
         {"3: note: gauge00 reaches past the edge of [Window00] (800 x 600); it is drawn "
          "clipped",
          "4: note: gauge01 reaches past the edge of [Window00]"},
         0},
        {"gauges wholly outside their window, no part seen: warnings",
         w0 + "gauge00=Orvane!Airspeed,800,0\ngauge01=Orvane!Clock,-150,-150,150\n" +
             "gauge02=Orvane!Clock,10,600\n",
         "",
         {"3: warning: gauge00 stands wholly outside [Window00] (800 x 600); no part of it is "
          "seen",
          "4: warning: gauge01 stands wholly outside", "5: warning: gauge02 stands wholly outside"},
         0},
        {"a byte-order mark inside the file",
         w0 + "gauge00=Orvane!Airspeed,0,0\n\xEF\xBB\xBF[Window01]\ngauge01=Orvane!Clock,300,0\n",
         "",
         {"4: error: a byte-order mark stands inside the file; the simulator reads it as three "
          "characters, so '[Window01]' is not read as it looks"},
         1},
        {"an ANSI byte in a bad line",
         w0 + "Ga\xE9uge words\n",
         "",
         {"3: error: not a key=value line: 'Ga\xC3\xA9uge words'"},
         1},
        {"a long line is cut",
         w0 + std::string(300, 'x') + "\n",
         "",
         {"3: error: not a key=value line: '" + std::string(120, 'x') + "... (300 characters)'"},
         1},
        {"a background that is not a BMP",
         "[Window00]\nsize_mm=80\nfile=BAD.bmp\n",
         "",
         {"3: error: [Window00]: file 'BAD.bmp': not a BMP file"},
         1},
        {"a background outside the aircraft folder",
         "[Window00]\nfile=..\\..\\..\\back.bmp\n",
         "",
         {"2: error: [Window00]: file '..\\..\\..\\back.bmp' leads outside the aircraft folder"},
         1},
        {"a background on a drive",
         "[Window00]\nfile=C:\\panel\\back.bmp\n",
         "",
         {"2: error: [Window00]: file 'C:\\panel\\back.bmp' names a drive"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text_file(cfg, c.text);
        const Run r = eval(cfg, c.window);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Messages quote the file's own text, so a Windows-1252 byte such as \xE9 must be
        // converted before it is printed.
        EXPECT_TRUE(valid_utf8(r.err)) << r.err;
        std::vector<std::string> got;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);) got.push_back(line);
        // The counts must agree before the loop uses one index for both lists. This also catches
        // any extra message the case does not expect.
        ASSERT_EQ(got.size(), c.lines.size()) << r.err;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The path and a colon come first, then the expected text from its line number on, as
            // in `.../panel.cfg:3: warning: ...`. Only the start is compared, which is why the
            // table can give messages in part.
            EXPECT_TRUE(got[i].starts_with(cfg.string() + ":" + c.lines[i])) << got[i];
            // Cut to a readable length; a message may name the aircraft folder once.
            EXPECT_LT(got[i].size(), 2 * cfg.string().size() + 120) << "cut to a readable length";
        }
    }
}

TEST_F(Preview, GaugesAfterAGapAreDrawnAsNotLoadedAndOneLineNamesEachFault) {
    text_file(cfg, "[Window00]\n"
                   "size_mm=600,300\n"
                   "fiel=panel.bmp\n"
                   "gauge00=Orvane!Airspeed, 0, 0, 100\n"
                   "gauge01=Orvane!Clock, 100, 0, 100, 100, 2\n"
                   "gauge02=Orvane!Altimetre, 200, 0, 100\n"
                   "gauge04=Orvane!Suction, 300, 0, 100\n"
                   "gauge05=Other!Radio, 400, 0, 100, 100, 1\n");
    const Run r = eval(cfg);
    EXPECT_EQ(r.status, 1);
    const std::string f = cfg.string() + ":";
    // The whole text is compared, so nothing more may be said: gauge05 also comes after the gap
    // but gets no line of its own. gauge02 is unknown yet still counts in the numbering, so the
    // gap is reported as following gauge02 and not gauge01.
    EXPECT_EQ(r.err, f + "3: warning: `fiel`: did you mean `file`?\n" + f +
                         "5: warning: gauge01: Orvane gauges take no parameter; '2' is ignored\n" +
                         f +
                         "6: error: gauge02: Orvane has no gauge 'Altimetre'; did you mean "
                         "'Altimeter'?\n" +
                         f +
                         "7: error: gauge04 follows gauge02; the simulator stops at the gap, "
                         "so gauge04 and after will not show\n");
    const auto doc = nlohmann::json::parse(r.out);
    // One entry for each gauge line in file order, so positions 3 and 4 are gauge04 and gauge05.
    // An ignored parameter leaves gauge01 drawn as usual, and gauge05 is "not loaded" because of
    // the gap, although it belongs to another module.
    const std::vector<std::string> drawn = {"gauge", "gauge", "unknown", "not loaded",
                                            "not loaded"};
    ASSERT_EQ(doc["gauges"].size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(doc["gauges"][i]["drawn"], drawn[i]) << i;
    const fs::path png = dir / "gap.png";
    // The errors still show in the status of render, but they do not stop the picture.
    EXPECT_EQ(run({"render", "--panel-cfg", cfg.string(), "-o", png.string()}).status, 1);
    EXPECT_TRUE(fs::is_regular_file(png)) << "the picture is drawn all the same";
}

// background_color=R,G,B fills a window that has no background bitmap instead of the sky
// (at night as an unlit background darkens); with a bitmap it changes nothing; a value that
// is not R,G,B of 0 to 255 is a warning naming its line, and the window shows the sky.
TEST_F(Preview, BackgroundColorFillsAWindowWithNoBackground) {
    // Reads one pixel of a PNG as red, green and blue, leaving out alpha.
    const auto pixel = [](const fs::path& png, int x, int y) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
        // An EXPECT is used because the ASSERT macros need a function that returns void, and this
        // one returns the colour.
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << png;
        cairo_surface_flush(s);
        // Rows are a stride apart, which may be more than four bytes times the width. The casts do
        // the offset arithmetic in a wider type than int.
        const auto* row = cairo_image_surface_get_data(s) +
                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
        std::uint32_t argb = 0;
        // Cairo keeps each pixel as a 32-bit number in the machine's own byte order, so copying it
        // whole and shifting works on any machine. 0xFFC86503 gives 200, 101, 3. The copy must
        // come before the surface is destroyed, since the surface owns the data.
        std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        cairo_surface_destroy(s);
        return std::array<int, 3>{static_cast<int>((argb >> 16) & 0xFF),
                                  static_cast<int>((argb >> 8) & 0xFF),
                                  static_cast<int>(argb & 0xFF)};
    };
    const auto read_file = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path png = dir / "colour.png";
    const fs::path sky_png = dir / "sky.png";
    // The reference picture has the size of the cases below but neither background nor colour, so
    // pixels at the same place can be compared.
    text_file(panel / "sky.cfg", "[Window00]\nsize_mm=300,200\n");
    ASSERT_EQ(
        run({"render", "--panel-cfg", (panel / "sky.cfg").string(), "-o", sky_png.string()}).status,
        0);
    // Spaces and tabs around the numbers are accepted. The refused values are one above 255, too
    // few and too many numbers, a word and a negative number.
    struct Case {
        const char* value;
        std::optional<std::array<int, 3>> rgb; // nullopt: refused, the sky shows
    } cases[] = {
        {"200,101,3", std::array{200, 101, 3}},
        {" 0 , 255,\t7 ", std::array{0, 255, 7}},
        {"300,0,0", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"red", std::nullopt},
        {"-1,0,0", std::nullopt},
    };
    for (const Case& c : cases) {
        text_file(cfg, std::string("[Window00]\nsize_mm=300,200\nbackground_color=") + c.value +
                           "\ngauge00=Orvane!Clock, 10, 10, 100\n");
        const Run r = eval(cfg);
        const auto doc = nlohmann::json::parse(r.out);
        if (c.rgb) {
            EXPECT_EQ(r.err, "") << c.value;
            EXPECT_EQ(doc["window"]["background_color"], nlohmann::json(*c.rgb)) << c.value;
            for (const bool night : {false, true}) {
                std::vector<std::string> args = {"render", "--panel-cfg", cfg.string(), "-o",
                                                 png.string()};
                if (night) args.push_back("--night");
                ASSERT_EQ(run(args).status, 0) << c.value;
                std::array<int, 3> want = *c.rgb;
                // Works on a copy of the expected colour, so the day value stays as it was. Each
                // channel is scaled and rounded to the nearest whole number on its own.
                if (night)
                    for (int& v : want) v = static_cast<int>(std::lround(v * night_factor));
                EXPECT_EQ(pixel(png, 250, 150), want) << c.value << (night ? " at night" : "");
                // The bottom left corner of the 300 x 200 picture, which shows that the fill
                // reaches the edges.
                EXPECT_EQ(pixel(png, 0, 199), want) << c.value;
            }
        } else {
            // A refused value is reported as null and not as a corrected colour: 300,0,0 is not
            // cut down to 255,0,0.
            EXPECT_TRUE(doc["window"]["background_color"].is_null()) << c.value;
            EXPECT_EQ(r.err, cfg.string() +
                                 ":3: warning: [Window00]: background_color takes R,G,B, each 0 "
                                 "to 255, not '" +
                                 c.value + "'; the window is drawn without it\n");
            // A bad colour is only a warning, so drawing still succeeds.
            ASSERT_EQ(run({"render", "--panel-cfg", cfg.string(), "-o", png.string()}).status, 0);
            EXPECT_EQ(pixel(png, 250, 150), pixel(sky_png, 250, 150)) << c.value;
        }
    }
    // With a background the colour is not drawn: the picture is the one without the key.
    write_file(panel / "panel.bmp",
               encode_bmp_form(BmpForm::rgb24, bmp_form_picture(BmpForm::rgb24)));
    const std::string with_file = "[Window00]\nfile=panel.bmp\nsize_mm=300,200\n";
    text_file(panel / "plain.cfg", with_file);
    text_file(cfg, with_file + "background_color=200,101,3\n");
    const fs::path plain_png = dir / "plain.png";
    ASSERT_EQ(
        run({"render", "--panel-cfg", (panel / "plain.cfg").string(), "-o", plain_png.string()})
            .status,
        0);
    ASSERT_EQ(run({"render", "--panel-cfg", cfg.string(), "-o", png.string()}).status, 0);
    // Compares the files byte for byte, which also requires the renderer to write identical PNG
    // data for identical pictures.
    EXPECT_EQ(read_file(png), read_file(plain_png));
}

// ---------------------------------------------------------------------------
// The reader holds up
// ---------------------------------------------------------------------------

TEST_F(Preview, WhatIsNoConfigurationOrTooLargeAPictureIsRefusedAtOnce) {
    const fs::path fifo = dir / "panel.fifo";
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does. The command must therefore check the kind of file first, or the test would hang.
    // /dev/zero is the similar case of input with no end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args; // the command
        const char* message;           // what the error says, in part
    };
    // One million each way is 10^12 pixels, far above the limit of 100000000.
    text_file(panel / "huge.cfg", "[Window00]\nsize_mm=1000000,1000000\n");
    // Only 100000 x 10 = 1000000 pixels, well within the limit on the total, so it is the limit on
    // a single side that refuses it.
    text_file(panel / "wide.cfg", "[Window00]\nsize_mm=100000,10\n");
    // Fits at its own size. With --scale 8 the width becomes 4096 x 8 = 32768, one more than a
    // side may have, so the check has to use the scaled size.
    text_file(panel / "large.cfg", "[Window00]\nsize_mm=4096,3072\n");
    const std::string png = (dir / "out.png").string();
    const std::vector<Case> cases = {
        {{"eval", "--panel-cfg", "/dev/zero"}, "is not a regular file"},
        {{"eval", "--panel-cfg", fifo.string()}, "is not a regular file"},
        {{"eval", "--panel-cfg", dir.string()}, "is a folder"},
        {{"render", "--panel-cfg", (panel / "huge.cfg").string(), "-o", png},
         "picture would be 1000000 x 1000000 pixels, more than the 100000000"},
        {{"render", "--panel-cfg", (panel / "wide.cfg").string(), "-o", png},
         "picture would be 100000 x 10 pixels, more than the 32767 pixels a picture's side"},
        {{"render", "--panel-cfg", (panel / "large.cfg").string(), "-o", png, "--scale", "8"},
         "picture would be 32768 x 24576 pixels"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args[2];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One line break means one message, with no second complaint from a later step.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The render cases share this output path, so one check shows that no refused picture left a
    // file behind.
    EXPECT_FALSE(fs::exists(png));
}

// Checks the test that decides a file's encoding. Overlong forms, surrogates, values past U+10FFFF
// and sequences cut short must fail it, since text that fails is read as Windows-1252.
TEST(PanelText, Utf8IsCheckedStrictlyAndAnythingElseIsWindows1252) {
    struct Case {
        const char* bytes; // the text
        bool utf8;         // whether it is strict UTF-8
    };
    const Case cases[] = {
        {"plain", true},
        {"d\xC3\xA9j\xC3\xA0", true},
        {"\xE2\x82\xAC", true},      // the euro sign
        {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC0\x80", false},         // overlong NUL
        {"\xC1\xBF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong '/'
        {"\xF0\x80\x80\xAF", false}, // overlong '/'
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},  // cut short
        {"\xE9t\xE9", false}, // Windows-1252
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valid_utf8(c.bytes), c.utf8) << c.bytes;
        // Whatever the input, the converted text must itself pass the strict check.
        EXPECT_TRUE(valid_utf8(as_utf8(c.bytes))) << c.bytes;
    }
    // Text that fails is converted byte by byte: ED becomes U+00ED, A0 becomes U+00A0 and 80
    // becomes the euro sign U+20AC. The last one tells Windows-1252 from Latin-1, where 80 would
    // be a control character.
    EXPECT_EQ(as_utf8("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xE2\x82\xAC");
}

TEST(PanelText, ALineAfterAByteOrderMarkInsideTheFileIsReadAsTheSimulatorReadsIt) {
    // The mark hides the section header from the simulator: the gauge after it stays in
    // [Window00], where it is read, not dropped.
    const PanelConfig cfg =
        parse_panel_config("[Window00]\ngauge00=Orvane!Airspeed,0,0\n\xEF\xBB\xBF[Window01]"
                           "\ngauge01=Orvane!Clock,1,2\n",
                           "p.cfg");
    // [Window01] is not taken as a header, so no second window appears.
    ASSERT_EQ(cfg.windows.size(), 1u);
    ASSERT_EQ(cfg.windows[0].gauges.size(), 2u);
    EXPECT_EQ(cfg.windows[0].gauges[1].gauge, "Clock");
    ASSERT_EQ(cfg.problems.size(), 1u);
    EXPECT_EQ(cfg.problems[0].line, 3);
}

TEST(PanelText, AFileIsReadInOneEncodingThroughout) {
    // One Windows-1252 byte anywhere makes the whole file Windows-1252, as the simulator reads it.
    const PanelConfig cfg = parse_panel_config(
        "[Window Titles]\nWindow00=Caf\xC3\xA9\n[Window00]\nfile=\xE9t\xE9.bmp\n", "p.cfg");
    ASSERT_EQ(cfg.windows.size(), 1u);
    // C3 A9 would be one accented letter in UTF-8, but the \xE9 in the file= line settles the
    // encoding for the title above it as well. Each byte is converted by itself: C3 becomes C3 83
    // and A9 becomes C2 A9.
    EXPECT_EQ(cfg.windows[0].title, "Caf\xC3\x83\xC2\xA9");
    // The single byte E9 is the accented e in Windows-1252 and becomes C3 A9.
    EXPECT_EQ(cfg.windows[0].file, "\xC3\xA9t\xC3\xA9.bmp");
}

} // namespace
