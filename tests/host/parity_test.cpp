// Orvane host tests: the shipped Orvane.gau, run by orvane-panel-win.exe under Wine, gives
// the same reports and pictures as the module built from source and linked in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "host/wine.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

#ifndef ORVANE_TEST_WIN32_DIR
#define ORVANE_TEST_WIN32_DIR ""
#endif

// The Windows build folder, from the environment or the configure; empty if neither.
fs::path win32_dir() {
    if (const char* env = std::getenv("ORVANE_WIN32_DIR"); env != nullptr && *env != '\0')
        return env;
    return ORVANE_TEST_WIN32_DIR;
}

class Parity : public ::testing::Test {
  protected:
    fs::path gau;

    void SetUp() override {
        const fs::path win32 = win32_dir();
        if (win32.empty())
            GTEST_SKIP() << "ORVANE_WIN32_DIR is not set: no Windows build to compare with";
        gau = win32 / "Orvane.gau";
        ASSERT_TRUE(fs::is_regular_file(gau)) << gau << " is missing";
        ASSERT_TRUE(fs::is_regular_file(win32 / "host" / windows_host_name))
            << "the Windows host is missing";
        ASSERT_TRUE(fs::is_directory(ORVANE_TEST_BITMAPS_DIR))
            << ORVANE_TEST_BITMAPS_DIR << " is missing";
    }

    // orvane-panel with `args`, linked or (with the module) through Wine; its output.
    std::string run(std::vector<std::string> args, bool real) {
        args.insert(args.begin(), ORVANE_TEST_PANEL);
        if (real)
            args.insert(args.end(), {"--module", gau.string()});
        else
            args.insert(args.end(), {"--bitmaps", ORVANE_TEST_BITMAPS_DIR});
        const WineResult r = run_program(args, {{"ORVANE_WIN32_DIR", win32_dir().string()}});
        EXPECT_EQ(r.status, 0) << (real ? "Orvane.gau: " : "linked: ") << r.errors;
        return r.output;
    }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(Parity, GaugeTablesAgree) { EXPECT_EQ(run({"list"}, true), run({"list"}, false)); }

TEST_F(Parity, EveryGaugeReportsTheSameUnderOneScript) {
    const std::string table = run({"list"}, false);
    std::vector<std::string> names;
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line); // header
    while (std::getline(lines, line)) names.push_back(line.substr(7, 22));
    ASSERT_FALSE(names.empty());
    for (std::string name : names) {
        name.erase(name.find_last_not_of(' ') + 1);
        const std::vector<std::string> script = {"eval",     name,
                                                 "--set",    "airspeed=100",
                                                 "--set",    "altitude=12345",
                                                 "--set",    "pitch=12.5",
                                                 "--set",    "bank=-30",
                                                 "--set",    "gyro_heading=87",
                                                 "--set",    "vor1_obs=7",
                                                 "--set",    "vor1_tofrom=1",
                                                 "--set",    "engine_rpm=2400",
                                                 "--set",    "engine_time=4000000",
                                                 "--lights", "on",
                                                 "--click",  "5,5",
                                                 "--click",  "100,120",
                                                 "--click",  "30,200",
                                                 "--click",  "30,215",
                                                 "--click",  "125,140",
                                                 "--click",  "140,140",
                                                 "--lights", "off",
                                                 "--lights", "on",
                                                 "--cycles", "3"};
        std::vector<std::string> safe = script;
        if (name.find("Airspeed") == std::string::npos) {
            // Clicks are per gauge: keep only points inside the smallest faces (150 wide).
            safe = {script.begin(), script.begin() + 22};
            safe.insert(safe.end(), {"--click", "5,5", "--click", "100,120", "--click", "30,140",
                                     "--lights", "off", "--lights", "on", "--cycles", "3"});
        }
        EXPECT_EQ(run(safe, true), run(safe, false)) << name;
    }
}

TEST_F(Parity, RenderedPanelsAreTheSamePicture) {
    const fs::path out =
        fs::temp_directory_path() / ("orvane-parity-" + std::to_string(::getpid()));
    fs::create_directories(out);
    run({"render", "--panel", "--set", "airspeed=90", "--lights", "on", "-o",
         (out / "real.png").string()},
        true);
    run({"render", "--panel", "--set", "airspeed=90", "--lights", "on", "-o",
         (out / "linked.png").string()},
        false);
    const std::string real = slurp(out / "real.png");
    EXPECT_FALSE(real.empty());
    EXPECT_TRUE(real == slurp(out / "linked.png"));
    fs::remove_all(out);
}

TEST_F(Parity, Vor1FlagsKnobAndTooltipUnderWine) {
    struct Case {
        std::vector<std::string> script; // eval arguments
        unsigned tofrom_image;           // image of the TO/FROM icon after one cycle
    } cases[] = {
        {{"eval", "VOR1", "--set", "vor1_tofrom=2"}, 2},
        {{"eval", "VOR1", "--set", "vor1_tofrom=43"}, 0},
        {{"eval", "VOR1", "--set", "vor1_tofrom=0"}, 0},
        {{"eval", "VOR1", "--set", "vor1_tofrom=4294967295", "--lights", "on"}, 0},
        {{"eval", "VOR1", "--set", "vor1_obs=7", "--set", "vor1_tofrom=1", "--click", "30,190",
          "--click", "30,220"},
         1},
    };
    for (const Case& c : cases) {
        const std::string real = run(c.script, true);
        EXPECT_EQ(real, run(c.script, false)) << c.script[3];
        const auto doc = nlohmann::json::parse(real);
        EXPECT_EQ(doc["elements"][3]["image"], c.tofrom_image) << c.script[3];
    }
    const auto doc = nlohmann::json::parse(run(cases[4].script, true));
    EXPECT_EQ(doc["clicks"][0]["tooltip"], "Omni Bearing Selector Knob (Nav1) (007 Degrees)");
    ASSERT_EQ(doc["key_events"].size(), 2u);
    EXPECT_EQ(doc["key_events"][0]["event"], 65662);
    EXPECT_EQ(doc["key_events"][0]["value"], 0);
    EXPECT_EQ(doc["key_events"][1]["event"], 65663);
    EXPECT_EQ(doc["key_events"][1]["value"], 0);
}

TEST_F(Parity, CompassCardUnderWine) {
    struct Case {
        const char* heading; // magnetic heading set
        double x;            // the card's X after one cycle
    } cases[] = {{"90", 270}, {"360.5", 0}, {"-0.5", 0}, {"181.25", 178.75}};
    for (const Case& c : cases) {
        const std::vector<std::string> script = {"eval", "Whiskey Compass", "--set",
                                                 std::string("magnetic_heading=") + c.heading};
        const std::string real = run(script, true);
        EXPECT_EQ(real, run(script, false)) << c.heading;
        const auto doc = nlohmann::json::parse(real);
        EXPECT_EQ(doc["elements"][1]["values"][0].get<double>(), c.x) << c.heading;
    }
}

TEST_F(Parity, Vor1WithTheGsLettersIsTheSamePictureFromTheLibrarysResources) {
    const fs::path out =
        fs::temp_directory_path() / ("orvane-parity-vor1-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::vector<std::string> state = {
        "render",        "VOR1",  "--set",          "vor1_gs_flag=1", "--set",
        "vor1_tofrom=2", "--set", "vor1_obs=123.5", "--scale",        "2"};
    std::vector<std::string> real = state, linked = state;
    real.insert(real.end(), {"-o", (out / "real.png").string()});
    linked.insert(linked.end(), {"-o", (out / "linked.png").string()});
    run(real, true);
    run(linked, false);
    const std::string picture = slurp(out / "real.png");
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(picture == slurp(out / "linked.png"));
    fs::remove_all(out);
}

} // namespace
