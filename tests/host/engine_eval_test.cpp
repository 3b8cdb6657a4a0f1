// Orvane host tests: the engine instruments through orvane-panel eval on the linked module
// and the generated bitmaps: the readings a pilot sees, exact where the module's value is.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "dial/needle_angle.h"
#include "host/cli/cli.h"

namespace {

using orvane::host::run_cli;

// The needle of `gauge` after one cycle with `set`: its report.
nlohmann::json needle_after(const std::string& gauge, const std::string& set) {
    std::ostringstream out, err;
    const int status =
        run_cli({"eval", gauge, "--set", set, "--bitmaps", ORVANE_TEST_BITMAPS_DIR}, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return nlohmann::json::parse(out.str())["elements"][1];
}

TEST(EngineEval, ReadingsAndWhereTheNeedlePoints) {
    struct Case {
        const char* gauge; // gauge name
        const char* set;   // --set
        double value;      // value reported, exactly
        PIXPOINT pivot;    // needle pivot
        PIXPOINT mark;     // table point the needle points at
    };
    const Case cases[] = {
        {"Suction", "suction=12", 10, {75, 75}, {132, 75}},
        {"Oil Temperature", "oil_temperature=10240", 189.5, {75, 75}, {0, 0}},
        {"Oil Temperature", "oil_temperature=16384", 265, {75, 75}, {105, 128}},
        {"Oil Pressure", "oil_pressure=23831", 79.99908447265625, {75, 140}, {0, 0}},
        {"Oil Pressure", "oil_pressure=8192", 27.5, {75, 140}, {0, 0}},
        {"CH Temperature", "cht=200", 200, {75, 140}, {75, 60}},
        {"Ammeter", "ammeter=5", 5, {75, 140}, {39, 77}},
        {"Fuel Flow", "fuel_flow=45", 30, {125, 125}, {213, 152}}, // rests on the 30 mark
        {"Fuel Flow", "fuel_flow=160", 30, {125, 125}, {213, 152}},
        {"Fuel Flow", "fuel_flow=-3", 0, {125, 125}, {34, 153}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + " " + c.set);
        const nlohmann::json needle = needle_after(c.gauge, c.set);
        EXPECT_EQ(needle["value"].get<double>(), c.value);
        if (c.mark.x == 0) continue;
        const double want = orvane::dial::bearing_deg(c.pivot, c.mark);
        EXPECT_NEAR(orvane::dial::normalized_deg(needle["angle"].get<double>()), want, 1e-3);
    }
}

// A value the module computed exactly prints in full; one with binary noise in its last
// digits is rounded to 12 significant digits.
TEST(EngineEval, ExactValuesPrintInFull) {
    std::ostringstream out, err;
    ASSERT_EQ(run_cli({"eval", "Oil Pressure", "--set", "oil_pressure=23831", "--bitmaps",
                       ORVANE_TEST_BITMAPS_DIR},
                      out, err),
              0);
    EXPECT_NE(out.str().find("\"value\":79.99908447265625,"), std::string::npos) << out.str();
    std::ostringstream out2;
    ASSERT_EQ(
        run_cli({"eval", "Airspeed", "--set", "airspeed=100", "--bitmaps", ORVANE_TEST_BITMAPS_DIR},
                out2, err),
        0);
    EXPECT_NE(out2.str().find("\"value\":115.07,"), std::string::npos) << out2.str();
}

} // namespace
