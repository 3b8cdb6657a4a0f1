// Orvane host tests: the shipped Orvane.gau, run by orvane-panel-win.exe under Wine, gives
// the same reports and pictures as the module built from source and linked in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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

TEST_F(Parity, AttitudeBarKnobClicks) {
    // Six up (the sixth stops at 5), two down, one on the column between the halves.
    std::vector<std::string> script = {"eval", "Attitude Indicator"};
    for (int i = 0; i < 6; ++i) script.insert(script.end(), {"--click", "140,200"});
    script.insert(script.end(), {"--click", "100,230", "--click", "100,230", "--click", "125,200"});
    EXPECT_EQ(run(script, true), run(script, false));
}

TEST_F(Parity, BankedPitchedAttitudeAndTurn) {
    for (const std::vector<std::string>& state :
         {std::vector<std::string>{"--set", "pitch=55", "--set", "bank=120"},
          {"--set", "pitch=-12.5", "--set", "bank=-30", "--lights", "on"},
          {"--set", "pitch=nan", "--set", "bank=-135"}}) {
        std::vector<std::string> script = {"eval", "Attitude Indicator"};
        script.insert(script.end(), state.begin(), state.end());
        EXPECT_EQ(run(script, true), run(script, false)) << state[1];
    }
    for (const char* rate : {"turn_rate=1200", "turn_rate=-600", "turn_rate=-450"}) {
        const std::vector<std::string> script = {"eval",  "Turn Coordinator", "--set", rate,
                                                 "--set", "turn_ball=-127"};
        EXPECT_EQ(run(script, true), run(script, false)) << rate;
    }
}

} // namespace
