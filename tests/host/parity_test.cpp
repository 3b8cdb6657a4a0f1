// Orvane host tests: the shipped Orvane.gau, run by orvane-panel-win.exe under Wine, gives
// the same reports and pictures as the module built from source and linked in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include <nlohmann/json.hpp>

#include "host/cli/wine.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

#ifndef ORVANE_TEST_WIN32_DIR
#define ORVANE_TEST_WIN32_DIR ""
#endif

// The Windows build folder, from the environment or the configure; empty if neither.
fs::path win32_dir() {
    // The environment wins over the configured path. A variable that is set but empty counts as
    // not set, so `ORVANE_WIN32_DIR=` falls through to the macro below.
    if (const char* env = std::getenv("ORVANE_WIN32_DIR"); env != nullptr && *env != '\0')
        return env;
    return ORVANE_TEST_WIN32_DIR;
}

// Each test builds one command script, passes it to run() twice, with the module under Wine and
// with the linked gauges, and compares the two output texts or the two files written. Once the
// texts are known to be equal, a check of a literal value against one of them holds for the other
// too, so the tests look into a single report.
class Parity : public ::testing::Test {
  protected:
    fs::path gau;

    void SetUp() override {
        const fs::path win32 = win32_dir();
        // With no folder named the test is skipped, not failed. The macro returns from SetUp, and
        // googletest then leaves out the test body, so no body runs with `gau` unset.
        if (win32.empty())
            GTEST_SKIP() << "ORVANE_WIN32_DIR is not set: no Windows build to compare with";
        gau = win32 / "Orvane.gau";
        // From here on a folder has been named, so an incomplete one is a failure and not a skip.
        // A fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(fs::is_regular_file(gau)) << gau << " is missing";
        ASSERT_TRUE(fs::is_regular_file(win32 / "host" / windows_host_name))
            << "the Windows host is missing";
        // Needed by the linked side alone: run() hands this folder to it with --bitmaps, while the
        // Windows side gets the module file instead.
        ASSERT_TRUE(fs::is_directory(ORVANE_TEST_BITMAPS_DIR))
            << ORVANE_TEST_BITMAPS_DIR << " is missing";
    }

    // orvane-panel with `args`, linked or (with the module) through Wine; its output.
    std::string run(std::vector<std::string> args, bool real) {
        // `args` is a copy, so the caller's script stays as it was and can be passed again for the
        // other side. The program's path has to come first, before the subcommand.
        args.insert(args.begin(), ORVANE_TEST_PANEL);
        if (real)
            args.insert(args.end(), {"--module", gau.string()});
        else
            args.insert(args.end(), {"--bitmaps", ORVANE_TEST_BITMAPS_DIR});
        // The folder is passed on explicitly because it may have come from the configure, in which
        // case the child would not find it in its inherited environment.
        const WineResult r = run_program(args, {{"ORVANE_WIN32_DIR", win32_dir().string()}});
        // EXPECT, because the fatal ASSERT macros need a function returning void. A failed run is
        // recorded with its error text, and the caller still goes on with whatever output there
        // was.
        EXPECT_EQ(r.status, 0) << (real ? "Orvane.gau: " : "linked: ") << r.errors;
        return r.output;
    }

    static std::string slurp(const fs::path& p) {
        // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an
        // empty string and no error, so callers check that one picture isn't empty before
        // comparing: two absent files would otherwise compare equal.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Compares the plain text listing, so the order and the layout of the table count as well as the
// names.
TEST_F(Parity, GaugeTablesAgree) { EXPECT_EQ(run({"list"}, true), run({"list"}, false)); }

TEST_F(Parity, EveryGaugeReportsTheSameUnderOneScript) {
    // The names as the table gives them, whatever their length.
    std::vector<std::string> names;
    // The names come from the linked run. That the module lists the same gauges is checked by the
    // test above, not here.
    for (const auto& g : nlohmann::json::parse(run({"list", "--json"}, false)))
        names.push_back(g["name"].get<std::string>());
    // An empty table would let the loop below pass without having compared anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // The order matters: values are set first, then the lights and the clicks follow, and the
        // lights go off and on again before the three cycles.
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
        // The cut at 22 below counts words of `script`: 2 for the subcommand and the name, 18 for
        // nine --set pairs and 2 for the first --lights. A --set added to or taken from the list
        // must move that number by two, or the cut falls in the wrong place.
        if (name.find("Airspeed") == std::string::npos) {
            // Clicks are per gauge: keep only points inside the smallest faces (150 wide).
            safe = {script.begin(), script.begin() + 22};
            // Puts back the tail that was cut off, with three clicks in place of six. The lights
            // and the cycles are the same as in the full script.
            safe.insert(safe.end(), {"--click", "5,5", "--click", "100,120", "--click", "30,140",
                                     "--lights", "off", "--lights", "on", "--cycles", "3"});
        }
        EXPECT_EQ(run(safe, true), run(safe, false)) << name;
    }
}

TEST_F(Parity, RenderedPanelsAreTheSamePicture) {
    // The process id in the name keeps two test processes running at once from writing into each
    // other's folder.
    const fs::path out =
        fs::temp_directory_path() / ("orvane-parity-" + std::to_string(::getpid()));
    fs::create_directories(out);
    // The picture goes to the file named by -o, so the returned text is dropped. run() still
    // records a failure if the program's exit status isn't 0.
    run({"render", "--panel", "--set", "airspeed=90", "--lights", "on", "-o",
         (out / "real.png").string()},
        true);
    run({"render", "--panel", "--set", "airspeed=90", "--lights", "on", "-o",
         (out / "linked.png").string()},
        false);
    const std::string real = slurp(out / "real.png");
    EXPECT_FALSE(real.empty());
    // The same picture here means the same PNG bytes, not merely equal pixels. Comparing inside
    // EXPECT_TRUE keeps a mismatch from printing both binary files into the log.
    EXPECT_TRUE(real == slurp(out / "linked.png"));
    // The checks above are not fatal, so the folder is removed even after a mismatch.
    fs::remove_all(out);
}

// The report line of the element at `depth`, or empty.
std::string element_line(const std::string& report, int depth) {
    // The closing comma makes the number match whole: a search for depth 1 doesn't stop at depth
    // 10. The key works only while "depth" is the first member of its object and is printed
    // without spaces.
    const std::string key = "{\"depth\":" + std::to_string(depth) + ",";
    const std::size_t at = report.find(key);
    // An empty line makes the caller's search for a value fail, so an absent element shows up as a
    // failed expectation.
    if (at == std::string::npos) return {};
    // Relies on the report giving each element a line of its own. On a last line with no newline,
    // find gives npos, the length becomes larger than what is left, and substr stops at the end of
    // the text.
    return report.substr(at, report.find('\n', at) - at);
}

TEST_F(Parity, LeftFuelHalfOfTwentySixGallonsReadsThirteenAtTheHalfMark) {
    // A level of 8388608 is a full tank, so 4194304 is half, and half of 26 gallons is 13. The
    // angle runs clockwise from straight up: the mark lies 68 right of the pivot and 1 below it,
    // which is 90 degrees plus atan(1/68), or 0.8425.
    const std::vector<std::string> script = {"eval",  "Left Fuel Quantity",
                                             "--set", "left_tank_level=4194304",
                                             "--set", "left_tank_capacity=26"};
    const std::string real = run(script, true);
    EXPECT_EQ(real, run(script, false));
    // 90.8425 degrees is the bearing of the 1/2 mark (88, 87) from the pivot (20, 86).
    EXPECT_NE(element_line(real, 1).find("\"value\":13.0,\"angle\":90.8425,"), std::string::npos)
        << real;
}

TEST_F(Parity, RightFuelReadsItsOwnTankOnly) {
    // The left tank full of 26 gallons, the right a quarter full of 26: the right gauge
    // shows 6.5 and the left tank's tokens change nothing.
    const std::vector<std::string> both = {
        "eval",  "Right Fuel Quantity",   "--set", "left_tank_level=8388608",
        "--set", "left_tank_capacity=26", "--set", "right_tank_level=2097152",
        "--set", "right_tank_capacity=26"};
    // 2097152 / 8388608 is a quarter, and a quarter of 26 is 6.5. The left tank is full, so a
    // gauge that took its level from the wrong side would read 26.
    const std::string real = run(both, true);
    EXPECT_EQ(real, run(both, false));
    EXPECT_NE(element_line(real, 1).find("\"value\":6.5,"), std::string::npos) << real;
    // With only the left tank's values set, the right gauge has to read 0.0. This catches a mix-up
    // of the sides that the first script might hide.
    const std::vector<std::string> left_only = {"eval",  "Right Fuel Quantity",
                                                "--set", "left_tank_level=8388608",
                                                "--set", "left_tank_capacity=26"};
    const std::string empty = run(left_only, true);
    EXPECT_EQ(empty, run(left_only, false));
    EXPECT_NE(element_line(empty, 1).find("\"value\":0.0,"), std::string::npos) << empty;
}

TEST_F(Parity, FuelCoverPlateStaysUnlitWithTheLightsOn) {
    for (const char* gauge : {"Left Fuel Quantity", "Right Fuel Quantity"}) {
        const std::vector<std::string> script = {"eval", gauge, "--lights", "on"};
        const std::string real = run(script, true);
        EXPECT_EQ(real, run(script, false)) << gauge;
        // Each search stays within one element's line, so a bright element at another depth can't
        // satisfy it. Depths 0 and 1 light up, and depth 2 must stay dark in the same report.
        EXPECT_NE(element_line(real, 0).find("\"bright\":true"), std::string::npos) << gauge;
        EXPECT_NE(element_line(real, 1).find("\"bright\":true"), std::string::npos) << gauge;
        EXPECT_NE(element_line(real, 2).find("\"bright\":false"), std::string::npos) << gauge;
    }
}

TEST_F(Parity, ClockHandsTakeTheHostsTimeAsItComes) {
    // 15 h passes on unchanged and the hour hand comes round past the top to 3 o'clock.
    const std::vector<std::string> script = {"eval",     "Clock",
                                             "--set",    "clock_hour=15",
                                             "--set",    "clock_minute=45",
                                             "--set",    "clock_second=12",
                                             "--lights", "on"};
    const std::string real = run(script, true);
    EXPECT_EQ(real, run(script, false));
    // The angle isn't brought back below 360: 448.9191 is one full turn plus 88.9191, close to the
    // 3 o'clock direction. Wrapping it would break this check even though the hand would look the
    // same.
    EXPECT_NE(element_line(real, 1).find("\"value\":15.0,\"angle\":448.9191,"), std::string::npos)
        << real;
    EXPECT_NE(element_line(real, 2).find("\"value\":45.0,"), std::string::npos) << real;
    EXPECT_NE(element_line(real, 3).find("\"value\":12.0,"), std::string::npos) << real;
    // Unlike on the fuel gauges, all four elements, depths 0 to 3, are lit.
    for (int depth = 0; depth < 4; ++depth) {
        EXPECT_NE(element_line(real, depth).find("\"bright\":true"), std::string::npos) << depth;
    }
}

TEST_F(Parity, AltimeterKnobAndHandsAgree) {
    const std::vector<std::string> script = {"eval",    "Altimeter", "--set",    "altitude=12345",
                                             "--click", "135,230",   "--click",  "120,230",
                                             "--click", "100,240",   "--click",  "135,230",
                                             "--click", "140,250",   "--cycles", "2"};
    const std::string real = run(script, true);
    // Asks only that this event appears at least once, with this value and applied. The number and
    // order of the events from all five clicks are covered by comparing the whole reports below.
    EXPECT_NE(real.find("{\"event\":65883,\"value\":1,\"applied\":true}"), std::string::npos)
        << real;
    EXPECT_EQ(real, run(script, false));
}

TEST_F(Parity, HeadingKnobAgrees) {
    // The heading starts one degree short of a full turn, so the clicks work next to the wrap from
    // 359 to 0.
    const std::vector<std::string> script = {"eval",     "Heading Indicator",
                                             "--set",    "gyro_heading=359",
                                             "--click",  "135,230",
                                             "--click",  "120,230",
                                             "--click",  "100,249",
                                             "--click",  "100,249",
                                             "--cycles", "2"};
    const std::string real = run(script, true);
    // One exact event line is required in the report. The rest of what the clicks do is held only
    // to being the same on both sides.
    EXPECT_NE(real.find("{\"event\":65877,\"value\":0,\"applied\":true}"), std::string::npos)
        << real;
    EXPECT_EQ(real, run(script, false));
}

// The vertical speed indicator and the tachometer, linked and under Wine.

// The placements of one eval document by depth, from the linked run.
std::vector<nlohmann::json> elements_of(const std::string& report) {
    // at() throws if the report has no "elements", and googletest turns that into a test failure.
    // The elements are copied out, so they outlive the parsed document.
    const nlohmann::json doc = nlohmann::json::parse(report);
    return {doc.at("elements").begin(), doc.at("elements").end()};
}

TEST_F(Parity, VerticalSpeedClimbOfAThousandFeetPerMinute) {
    // 1000 feet per minute is 5.08 metres per second, and 5.08 times 256 is 1300.48, the number
    // set here.
    const std::vector<std::string> script = {"eval", "Vertical Speed", "--set",
                                             "vertical_speed=1300.48"};
    const std::string linked = run(script, false);
    EXPECT_EQ(run(script, true), linked);
    const std::vector<nlohmann::json> e = elements_of(linked);
    ASSERT_EQ(e.size(), 2u);
    // A small tolerance is needed because 1300.48 has no exact binary form.
    EXPECT_NEAR(e[1].at("value").get<double>(), 1000.0, 1e-9);
    // The table's 1000 point is (110, 38): the needle points along the line to it.
    const double to_point =
        std::atan2(110.0 - 125.0, -(38.0 - 125.0)) * 180.0 / std::numbers::pi + 360.0;
    // The needle's pivot is (125, 125). Y grows downwards in the picture, hence the minus sign in
    // atan2, which makes 0 point up and angles grow clockwise. The point is 15 left and 87 up,
    // which gives -9.78, and adding 360 turns that into the reported range: 350.22.
    EXPECT_NEAR(e[1].at("angle").get<double>(), to_point, 1e-3);
}

TEST_F(Parity, TachometerNeedleAndHourMeterDrums) {
    // A drum turns along with the one below it while that one goes from 9 to 0. 35820 seconds are
    // 9.95 hours: the tenths stand at 9.5, half way to 0, so the hours stand at 9.5 and the tens
    // at 0.5. At 5400 seconds, 1.5 hours, no drum is between digits.
    struct Case {
        const char* engine_time; // seconds
        double drums[5];         // tenths to thousands, depths 1 to 5
    } cases[] = {
        {"engine_time=5400", {5, 1, 0, 0, 0}},        // 0001.5
        {"engine_time=35820", {9.5, 9.5, 0.5, 0, 0}}, // 9.95 hours: the hours and tens turning
    };
    for (const Case& c : cases) {
        const std::vector<std::string> script = {"eval",  "Tachometer", "--set", "engine_rpm=4000",
                                                 "--set", c.engine_time};
        const std::string linked = run(script, false);
        EXPECT_EQ(run(script, true), linked) << c.engine_time;
        const std::vector<nlohmann::json> e = elements_of(linked);
        // Fixes the layout that the indexes below rely on: the drums at depths 1 to 5 and the
        // needle at depth 6. Being fatal, it stops the test before an index could run past the
        // end.
        ASSERT_EQ(e.size(), 7u);
        // An engine speed of 4000 is set, yet the needle's value has to come out as 3500.
        EXPECT_EQ(e[6].at("value").get<double>(), 3500.0);
        for (std::size_t i = 0; i < std::size(c.drums); ++i) {
            EXPECT_EQ(e[i + 1].at("values").at(0).get<double>(), 1.0) << "drum " << i;
            // The second value is the drum's position; the first is 1 for all five drums. Halves
            // are exact in binary, so plain equality works.
            EXPECT_EQ(e[i + 1].at("values").at(1).get<double>(), c.drums[i])
                << c.engine_time << " drum " << i;
        }
    }
}

TEST_F(Parity, HourMeterAtOneThousandAndTenThousandHours) {
    // 3600000 seconds are 1000 hours and 36000000 are 10000. Five drums with one for tenths show
    // four digits of hours, so the second case rolls over to all zeros.
    for (const char* seconds : {"engine_time=3600000", "engine_time=36000000"}) {
        const std::vector<std::string> script = {"eval", "Tachometer", "--set", seconds};
        const std::string linked = run(script, false);
        EXPECT_EQ(run(script, true), linked) << seconds;
        const std::vector<nlohmann::json> e = elements_of(linked);
        ASSERT_EQ(e.size(), 7u);
        const bool thousand = std::string(seconds) == "engine_time=3600000";
        for (std::size_t depth = 1; depth <= 5; ++depth) {
            const double want = thousand && depth == 5 ? 1.0 : 0.0; // 1000.0, then 0000.0
            EXPECT_EQ(e[depth].at("values").at(1).get<double>(), want) << seconds << " " << depth;
        }
    }
}

// A needle with no reading under Wine, placed by the Windows host's own build of the rule:
// at its table's lowest value, E on a fuel gauge and full left on the course needle.
TEST_F(Parity, NeedlesWithNoReadingPointAtTheirLowestValueUnderWine) {
    // The angles are worked out from pivot and mark, clockwise from up. For the fuel gauge the
    // mark is 68 right and 44 down, about 122.9 degrees. For the course needle it is 65 left and
    // 90 down: atan2 gives about -144.16, and adding 360 makes it 215.84.
    struct Case {
        std::vector<std::string> script; // eval arguments
        std::size_t depth;               // the needle
        double angle;                    // where it points, degrees (at E, at full left)
    } cases[] = {
        {{"eval", "Left Fuel Quantity", "--set", "left_tank_level=nan", "--set",
          "left_tank_capacity=26"},
         1,
         std::atan2(88.0 - 20.0, -(130.0 - 86.0)) * 180.0 / std::numbers::pi},
        {{"eval", "VOR1", "--set", "vor1_course_deviation=nan"},
         5,
         std::atan2(60.0 - 125.0, -(162.0 - 72.0)) * 180.0 / std::numbers::pi + 360.0},
    };
    for (const Case& c : cases) {
        const std::string real = run(c.script, true);
        EXPECT_EQ(real, run(c.script, false)) << c.script[1];
        const std::vector<nlohmann::json> e = elements_of(real);
        // Checked before the element is used, since a vector's operator[] does no range check of
        // its own.
        ASSERT_GT(e.size(), c.depth) << c.script[1];
        // JSON has no NaN, so a needle without a reading reports null for its value but still
        // gives an angle.
        EXPECT_TRUE(e[c.depth].at("value").is_null()) << c.script[1];
        EXPECT_NEAR(e[c.depth].at("angle").get<double>(), c.angle, 1e-3) << c.script[1];
    }
}

TEST_F(Parity, Vor1FlagsKnobAndTooltipUnderWine) {
    // Images 0, 1 and 2 follow the value set. 43 and 4294967295, the largest 32-bit unsigned
    // number, are out of that range and must show image 0.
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
        // Index 3 of a script is its first --set text. It labels the case in a failure message, so
        // new cases should keep a --set in that place.
        EXPECT_EQ(real, run(c.script, false)) << c.script[3];
        const auto doc = nlohmann::json::parse(real);
        EXPECT_EQ(doc["elements"][3]["image"], c.tofrom_image) << c.script[3];
    }
    // Runs the last case again for its clicks and events. The index 4 is tied to the order of the
    // table, so a case put in before it must move the index along.
    const auto doc = nlohmann::json::parse(run(cases[4].script, true));
    // The course of 7 is padded to three digits in the tooltip.
    EXPECT_EQ(doc["clicks"][0]["tooltip"], "Omni Bearing Selector Knob (Nav1) (007 Degrees)");
    // Both clicks must have sent an event. The check is fatal because the lines below index the
    // two entries.
    ASSERT_EQ(doc["key_events"].size(), 2u);
    EXPECT_EQ(doc["key_events"][0]["event"], 65662);
    EXPECT_EQ(doc["key_events"][0]["value"], 0);
    EXPECT_EQ(doc["key_events"][1]["event"], 65663);
    EXPECT_EQ(doc["key_events"][1]["value"], 0);
}

TEST_F(Parity, Vor1TooltipSpellsNotFiniteCoursesAlike) {
    // C libraries differ in how they print a NaN and its sign, so both sides must give the same
    // plain "nan". The sign is dropped for NaN but kept for infinity, and a negative zero reads
    // "000" without a minus.
    struct Case {
        const char* course; // vor1_obs set
        const char* shown;  // what the tooltip's insert reads
    } cases[] = {{"-nan", "nan"}, {"nan", "nan"}, {"inf", "inf"}, {"-inf", "-inf"}, {"-0", "000"}};
    for (const Case& c : cases) {
        const std::vector<std::string> script = {
            "eval", "VOR1", "--set", std::string("vor1_obs=") + c.course, "--click", "30,190"};
        const std::string real = run(script, true);
        EXPECT_EQ(real, run(script, false)) << c.course;
        const auto doc = nlohmann::json::parse(real);
        EXPECT_EQ(doc["clicks"][0]["tooltip"],
                  std::string("Omni Bearing Selector Knob (Nav1) (") + c.shown + " Degrees)")
            << c.course;
    }
}

TEST_F(Parity, CompassCardUnderWine) {
    // Within the circle the card's X is 360 minus the heading: 90 gives 270 and 181.25 gives
    // 178.75. Headings half a degree beyond either end, 360.5 and -0.5, must both give 0. All the
    // numbers are exact in binary, so they are compared without a tolerance.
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
    // The folder name differs from that of the other picture test, so the two don't collide when
    // they run in one process.
    const fs::path out =
        fs::temp_directory_path() / ("orvane-parity-vor1-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::vector<std::string> state = {
        "render",        "VOR1",  "--set",          "vor1_gs_flag=1", "--set",
        "vor1_tofrom=2", "--set", "vor1_obs=123.5", "--scale",        "2"};
    // The two scripts differ only in the output file. run() names a bitmap folder for the linked
    // side alone, so the other side has to draw without being given one.
    std::vector<std::string> real = state, linked = state;
    real.insert(real.end(), {"-o", (out / "real.png").string()});
    linked.insert(linked.end(), {"-o", (out / "linked.png").string()});
    run(real, true);
    run(linked, false);
    const std::string picture = slurp(out / "real.png");
    // Guards the comparison below, which two empty reads would pass.
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(picture == slurp(out / "linked.png"));
    fs::remove_all(out);
}

// The engine instruments' readings: Orvane.gau under Wine gives the linked module's
// document, and the values a pilot must read, to the bit.
TEST_F(Parity, EngineReadingsAgree) {
    // The value is kept as printed text, so the check covers how the number is written too. Its
    // closing comma makes the match whole: "30.0," doesn't match 30.05.
    struct Case {
        const char* gauge; // gauge name
        const char* set;   // --set
        const char* value; // the needle's value as the report prints it
    };
    const Case cases[] = {
        {"Oil Temperature", "oil_temperature=10240", "\"value\":189.5,"},
        {"Oil Pressure", "oil_pressure=23831", "\"value\":79.99908447265625,"},
        {"Fuel Flow", "fuel_flow=45", "\"value\":30.0,"},
        {"Suction", "suction=12", "\"value\":10.0,"},
        {"CH Temperature", "cht=325.5", "\"value\":325.5,"},
        {"Ammeter", "ammeter=-8", "\"value\":0.0,"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> script = {"eval", c.gauge, "--set", c.set, "--lights", "on"};
        const std::string real = run(script, true);
        EXPECT_EQ(real, run(script, false)) << c.gauge;
        // Searches the whole report, not one depth, so the cases needn't say which element is the
        // needle.
        EXPECT_NE(real.find(c.value), std::string::npos) << c.gauge << ": " << real;
    }
}

TEST_F(Parity, AttitudeBarKnobClicks) {
    // Six up (the sixth stops at 5), two down, one on the column between the halves.
    std::vector<std::string> script = {"eval", "Attitude Indicator"};
    // Clicks at X 140 move the bar up and clicks at X 100 move it down, on either side of the
    // column at 125. The sixth click up tests the stop, and the clicks down then start from the
    // limit.
    for (int i = 0; i < 6; ++i) script.insert(script.end(), {"--click", "140,200"});
    script.insert(script.end(), {"--click", "100,230", "--click", "100,230", "--click", "125,200"});
    // No literal value is expected here: the test holds the two sides only to agreeing with each
    // other.
    EXPECT_EQ(run(script, true), run(script, false));
}

TEST_F(Parity, BankedPitchedAttitudeAndTurn) {
    // The first entry has to spell out its type, because the compiler can't work out the element
    // type of the list from nested braces alone. The states cover a bank beyond 90 degrees,
    // negative angles with the lights on, and a pitch with no reading.
    for (const std::vector<std::string>& state :
         {std::vector<std::string>{"--set", "pitch=55", "--set", "bank=120"},
          {"--set", "pitch=-12.5", "--set", "bank=-30", "--lights", "on"},
          {"--set", "pitch=nan", "--set", "bank=-135"}}) {
        std::vector<std::string> script = {"eval", "Attitude Indicator"};
        script.insert(script.end(), state.begin(), state.end());
        EXPECT_EQ(run(script, true), run(script, false)) << state[1];
    }
    // The rates cover both directions of turn, each with the ball set to the same negative value.
    for (const char* rate : {"turn_rate=1200", "turn_rate=-600", "turn_rate=-450"}) {
        const std::vector<std::string> script = {"eval",  "Turn Coordinator", "--set", rate,
                                                 "--set", "turn_ball=-127"};
        EXPECT_EQ(run(script, true), run(script, false)) << rate;
    }
}

} // namespace
