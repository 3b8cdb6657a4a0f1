// Orvane host tests: gauge modules by another maker, listed, run and drawn by orvane-panel
// through the Windows host under Wine, as the records and calls of those files show them.
// The files are not part of this tree: they are read from $ORVANE_REAL_MODULES, else from
// the folder beside the source tree (../shared/realmodules); without them, or without a
// Windows build, each test says so and is skipped.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/cli/wine.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;
using nlohmann::json;

fs::path real_modules() {
    if (const char* env = std::getenv("ORVANE_REAL_MODULES"); env != nullptr && *env != '\0')
        return env;
    return ORVANE_TEST_REAL_MODULES_DIR;
}

fs::path windows_build() {
    if (const char* env = std::getenv("ORVANE_WIN32_DIR"); env != nullptr && *env != '\0')
        return env;
    return ORVANE_TEST_WIN32_DIR;
}

class RealModulesUnderWine : public ::testing::Test {
  protected:
    fs::path modules, win32, dir;

    void SetUp() override {
        modules = real_modules();
        win32 = windows_build();
        if (!fs::is_regular_file(modules / "dsd_fsx_xml_sound.gau") ||
            !fs::is_regular_file(modules / "dsd_xml_sound3.gau"))
            GTEST_SKIP() << "no real gauge modules in " << modules
                         << " (set ORVANE_REAL_MODULES to their folder)";
        if (win32.empty() || !fs::is_regular_file(win32 / "host" / windows_host_name))
            GTEST_SKIP() << "no Windows build to run them (ORVANE_WIN32_DIR)";
        dir = fs::temp_directory_path() / ("orvane-real-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // orvane-panel with `args` and --module FILE, under a limit a loaded machine keeps to.
    WineResult panel(const std::string& file, std::vector<std::string> args) {
        std::vector<std::string> argv = {ORVANE_TEST_PANEL};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--module", (modules / file).string(), "--time-limit", "120"});
        return run_program(argv, {{"ORVANE_WIN32_DIR", win32.string()}});
    }
};

// The gauge table read to its first null, with each gauge's width and elements.
TEST_F(RealModulesUnderWine, ListShowsEachGaugeOfTheTable) {
    struct Case {
        const char* file;
        std::vector<std::string> rows; // index, name, width in mm, elements
    } cases[] = {
        {"dsd_fsx_xml_sound.gau", {"0 Sound 10 1", "1 Debugger 250 4"}},
        {"dsd_xml_sound3.gau", {"0 dsd_xml_sound3 20 1"}},
    };
    for (const Case& c : cases) {
        const WineResult r = panel(c.file, {"list"});
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.errors;
        std::istringstream lines(r.output);
        std::string line;
        std::getline(lines, line); // the heading
        std::vector<std::string> rows;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string word, row;
            while (words >> word) row += (row.empty() ? "" : " ") + word;
            rows.push_back(row);
        }
        EXPECT_EQ(rows, c.rows) << c.file;
    }
}

// Every gauge runs its cycles: the lifecycle through the service table, the Sound gauge's
// key event, the services no host here offers counted, the Debugger's text read.
TEST_F(RealModulesUnderWine, EvalRunsEachGaugeWithinTheLimit) {
    struct Case {
        const char* file;
        const char* gauge;
    } cases[] = {
        {"dsd_fsx_xml_sound.gau", "Sound"},
        {"dsd_fsx_xml_sound.gau", "Debugger"},
        {"dsd_xml_sound3.gau", "dsd_xml_sound3"},
    };
    for (const Case& c : cases) {
        const WineResult r = panel(c.file, {"eval", c.gauge, "--cycles", "5"});
        ASSERT_EQ(r.status, 0) << c.gauge << ": " << r.errors;
        EXPECT_EQ(r.errors, "") << c.gauge;
        const json report = json::parse(r.output);
        EXPECT_EQ(report.at("gauge"), c.gauge);
        EXPECT_EQ(report.at("cycles"), 5) << c.gauge;
        if (std::string(c.gauge) == "Sound") {
            // Its gauge callback sends key event 0x1020E, and calls +0x140 with a routine.
            ASSERT_FALSE(report.at("key_events").empty());
            EXPECT_EQ(report.at("key_events").at(0).at("event"), 0x1020E);
            EXPECT_NE(r.output.find("{\"offset\":\"0x140\""), std::string::npos) << r.output;
        }
        if (std::string(c.gauge) == "dsd_xml_sound3") {
            // Its seven lifecycle routines call the services of their places.
            std::vector<std::string> services;
            for (const json& s : report.at("element_services")) services.push_back(s.at("service"));
            EXPECT_EQ(services, (std::vector<std::string>{"query", "install", "initialize",
                                                          "generate", "update", "draw"}));
        }
    }
    // The Debugger's face and its three text elements, each with its box and colour, and the
    // text its callback wrote into the host's buffer.
    const WineResult r = panel("dsd_fsx_xml_sound.gau", {"eval", "Debugger"});
    ASSERT_EQ(r.status, 0) << r.errors;
    const json elements = json::parse(r.output).at("elements");
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].at("bitmap"), "0x200");
    const struct {
        int x, y, w, h;
    } boxes[] = {{5, 2, 117, 10}, {30, 2, 120, 10}, {5, 12, 130, 10}};
    for (std::size_t i = 0; i < 3; ++i) {
        const json& e = elements[i + 1];
        EXPECT_EQ(e.at("kind"), "string");
        EXPECT_EQ(e.at("depth"), i + 1);
        EXPECT_EQ(e.at("position"), json::array({boxes[i].x, boxes[i].y})) << i;
        EXPECT_EQ(e.at("box"), json::array({boxes[i].w, boxes[i].h})) << i;
        EXPECT_EQ(e.at("colour"), "0xffffff") << i;
    }
    EXPECT_EQ(elements[2].at("text"), "Configuration File");
}

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    std::uint32_t argb = 0;
    std::memcpy(&argb,
                cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
    return argb;
}

// render draws each gauge from its report and the module's own bitmaps: the Debugger's dark
// green face with its text boxes outlined in white and their text in them.
TEST_F(RealModulesUnderWine, RenderDrawsTheFacesAndTheTextBoxes) {
    for (const char* gauge : {"Sound", "Debugger"}) {
        const fs::path png = dir / (std::string(gauge) + ".png");
        const WineResult r = panel("dsd_fsx_xml_sound.gau", {"render", gauge, "-o", png.string()});
        EXPECT_EQ(r.status, 0) << gauge << ": " << r.errors;
        EXPECT_TRUE(fs::is_regular_file(png)) << gauge;
    }
    const WineResult r3 =
        panel("dsd_xml_sound3.gau", {"render", "dsd_xml_sound3", "-o", (dir / "3.png").string()});
    EXPECT_EQ(r3.status, 0) << r3.errors;
    cairo_surface_t* s = cairo_image_surface_create_from_png((dir / "Debugger.png").c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 150);
    EXPECT_EQ(cairo_image_surface_get_height(s), 25);
    constexpr std::uint32_t face = 0xff003100, white = 0xffffffff;
    EXPECT_EQ(pixel(s, 2, 23), face);    // the face, outside every box
    EXPECT_EQ(pixel(s, 5, 2), white);    // a box's corner
    EXPECT_EQ(pixel(s, 134, 17), white); // the right edge of the box at (5, 12), 130 wide
    EXPECT_EQ(pixel(s, 140, 17), face);  // past it
    // "Configuration File" in the box at (30, 2): light pixels inside it (its glyphs are
    // smoothed), where the face alone has none.
    int lit = 0;
    for (int y = 3; y < 11; ++y) {
        for (int x = 32; x < 100; ++x) lit += (pixel(s, x, y) >> 16 & 0xff) >= 0x80;
    }
    EXPECT_GT(lit, 40);
    cairo_surface_destroy(s);
}

} // namespace
