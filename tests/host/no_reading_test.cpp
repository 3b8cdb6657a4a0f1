// Orvane host tests: a needle with no reading. Every needle of every instrument, its value
// not a number, points at the lowest value its dial shows: E on the fuel gauges, the stop
// of the scale on the others, never F or mid-scale.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "dial/needle_angle.h"
#include "host/cli/cli.h"

namespace {

struct Case {
    const char* gauge;    // gauge name
    const char* variable; // the variable set to NaN
    unsigned depth;       // the needle's depth in the chain
    PIXPOINT lowest;      // the table point of the dial's lowest value
    const char* reads;    // what that point is on the face
};

// ORDER: gauge table.
const Case cases[] = {
    {"Airspeed", "airspeed", 1, {125, 29}, "0 mph, straight up"},
    {"Altimeter", "altitude", 2, {125, 2}, "0, the ten-thousands hand"},
    {"Altimeter", "altitude", 3, {125, 2}, "0, the thousands hand"},
    {"Altimeter", "altitude", 4, {125, 2}, "0, the hundreds hand"},
    {"Vertical Speed", "vertical_speed", 1, {212, 135}, "2000 ft/min down"},
    {"Tachometer", "engine_rpm", 6, {45, 177}, "0 RPM"},
    {"Suction", "suction", 1, {17, 75}, "0 inHg"},
    {"Oil Temperature", "oil_temperature", 1, {45, 128}, "100 F"},
    {"Oil Pressure", "oil_pressure", 1, {23, 66}, "0 psi"},
    {"CH Temperature", "cht", 1, {27, 73}, "0 F"},
    {"Ammeter", "ammeter", 1, {27, 81}, "0 A"},
    {"VOR1", "vor1_glideslope_deviation", 4, {167, 82}, "full up"},
    {"VOR1", "vor1_course_deviation", 5, {60, 162}, "full left"},
    {"Clock", "clock_hour", 1, {75, 22}, "12 o'clock"},
    {"Clock", "clock_minute", 2, {75, 22}, "on the hour"},
    {"Clock", "clock_second", 3, {75, 22}, "0 s"},
    {"Left Fuel Quantity", "left_tank_level", 1, {88, 130}, "E"},
    {"Right Fuel Quantity", "right_tank_level", 1, {88, 130}, "E"},
    {"Fuel Flow", "fuel_flow", 1, {34, 153}, "0 gph"},
};

nlohmann::json needle_with_no_reading(const Case& c) {
    std::ostringstream out, err;
    const std::vector<std::string> args = {"eval",      c.gauge,
                                           "--set",     std::string(c.variable) + "=nan",
                                           "--set",     "left_tank_capacity=26",
                                           "--set",     "right_tank_capacity=26",
                                           "--bitmaps", ORVANE_TEST_BITMAPS_DIR};
    const int status = orvane::host::run_cli(args, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return nlohmann::json::parse(out.str()).at("elements").at(c.depth);
}

TEST(NoReading, EveryNeedlePointsAtItsDialsLowestValue) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gauge) + ", " + c.variable + " not a number");
        const nlohmann::json needle = needle_with_no_reading(c);
        ASSERT_EQ(needle.at("kind"), "needle");
        EXPECT_TRUE(needle.at("value").is_null()) << "the module passes the NaN on";
        const PIXPOINT pivot = {needle.at("position")[0].get<SINT32>(),
                                needle.at("position")[1].get<SINT32>()};
        const double want = orvane::dial::bearing_deg(pivot, c.lowest);
        EXPECT_NEAR(orvane::dial::normalized_deg(needle.at("angle").get<double>()), want, 1e-3)
            << "points at " << c.reads << " (" << c.lowest.x << ", " << c.lowest.y << ")";
    }
}

} // namespace
