// Orvane host tests: other makers' gauge names as aircraft ship them, and the Orvane gauge
// each suggests; Adopt Orvane's list for a window.
#include <gtest/gtest.h>

#include <memory>

#include "host/core/module.h"
#include "host/loading/loading.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"

namespace {

using namespace orvane::host;

// Loads the linked module on the first call and keeps its gauge names in a static, so later calls
// from the tests return the same list without loading again. The names are copied into strings
// because the module is destroyed when the initialiser returns.
std::vector<std::string> module_names() {
    static const std::vector<std::string> names = [] {
        std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
        std::vector<std::string> out;
        for (const GAUGEHDR* g : module->gauges()) out.push_back(g->gauge_name);
        return out;
    }();
    return names;
}

// Each case asks for suggestions against the module's real gauge names and checks just the first
// one, since the list comes best first. Suggestions further down are not checked here.
TEST(GaugeSuggestions, OtherMakersNamesSuggestTheInstrumentTheyShow) {
    struct Case {
        const char* module;   // as the line names it
        const char* gauge;    // as the line names it
        const char* expected; // the best suggestion, or "" for none
    };
    // Besides abbreviations and run-together words, the table holds near misses. "Alternator
    // Switch" begins like Altimeter and "Heading Select" shares a word with Heading Indicator, yet
    // both must suggest nothing. "Left Fuel Flow" shares two words with Left Fuel Quantity but
    // must still give Fuel Flow.
    const Case cases[] = {
        {"Cessna172", "Airspeed", "Airspeed"},
        {"C172", "ASI", "Airspeed"},
        {"Beech", "AirSpeedIndicator", "Airspeed"},
        {"Cessna", "Attitude", "Attitude Indicator"},
        {"Piper", "Artificial_Horizon", "Attitude Indicator"},
        {"Cessna", "Altimeter", "Altimeter"},
        {"Cessna", "Alternator Switch", ""},
        {"Cessna", "Heading Indicator", "Heading Indicator"},
        {"Cessna", "DG", "Heading Indicator"},
        {"KAP140", "Heading Select", ""},
        {"Cessna", "Turn Coordinator", "Turn Coordinator"},
        {"Cessna", "turn_and_bank", "Turn Coordinator"},
        {"Cessna", "VSI", "Vertical Speed"},
        {"Cessna", "Vertical Speed Indicator", "Vertical Speed"},
        {"Cessna", "RPM Indicator", "Tachometer"},
        {"Cessna", "RPMIndicator", "Tachometer"},
        {"Cessna", "Tach", "Tachometer"},
        {"Cessna", "Suction", "Suction"},
        {"Cessna", "Vacuum Gauge", "Suction"},
        {"Cessna", "Oil Temp", "Oil Temperature"},
        {"Cessna", "OilTemperature", "Oil Temperature"},
        {"Cessna", "Oil Pressure", "Oil Pressure"},
        {"Cessna", "oil_press", "Oil Pressure"},
        {"Cessna", "CHT", "CH Temperature"},
        {"Cessna", "Cylinder Head Temp", "CH Temperature"},
        {"Cessna", "Ammeter", "Ammeter"},
        {"Cessna", "Amps", "Ammeter"},
        {"Cessna", "VOR1", "VOR1"},
        {"Cessna", "OBS 1", "VOR1"},
        {"Bendix", "Nav-Comm 1", ""},
        {"Cessna", "Magnetic Compass", "Whiskey Compass"},
        {"Cessna", "Clock", "Clock"},
        {"Cessna", "Fuel Left", "Left Fuel Quantity"},
        {"Cessna", "FuelQtyL", "Left Fuel Quantity"},
        {"Cessna", "Fuel Right", "Right Fuel Quantity"},
        {"Cessna", "Fuel Flow", "Fuel Flow"},
        {"Cessna", "Left Fuel Flow", "Fuel Flow"},
        {"SimIcons", "Kneeboard Icon", ""},
        {"Altimeter", "Gauge", "Altimeter"}, // the module's words when the gauge's say nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "!" + c.gauge);
        const std::vector<std::string> got = suggested_gauges(c.module, c.gauge, module_names());
        // An empty list becomes "", the table's mark for no suggestion, which also keeps front()
        // off an empty vector. The conditional yields a std::string, so the comparison is by text
        // and not by pointer.
        EXPECT_EQ(got.empty() ? "" : got.front(), c.expected);
    }
}

TEST(GaugeSuggestions, EveryOrvaneGaugesOwnNameSuggestsItFirst) {
    for (const std::string& name : module_names()) {
        SCOPED_TRACE(name);
        const std::vector<std::string> got = suggested_gauges("Other", name, module_names());
        // Has to be an ASSERT, because front() on an empty vector is undefined. A failure ends the
        // whole test, leaving the names after it unchecked.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), name);
    }
}

// Of the five lines, gauge00 already names an Orvane gauge and gauge02 has no match, so neither is
// listed. That leaves gauge01, gauge03 and gauge04, in file order.
TEST(GaugeSuggestions, AdoptionListsEverySwapWithItsBoxAndLeavesOrvanesOwnLines) {
    const PanelConfig cfg = parse_panel_config("[Window00]\n"
                                               "gauge00=Orvane!Airspeed, 1, 2\n"
                                               "gauge01=Cessna!RPM Indicator, 10, 20, 120, 110, 3\n"
                                               "gauge02=Bendix!Nav-Comm 1, 0, 300, 200\n"
                                               "gauge03=Orvane!Altimetr, 30, 40, 100\n"
                                               "gauge04=Garmin!Oil Temp Press, 5, 6\n",
                                               "panel.cfg");
    const std::vector<Adoption> a = adoptions(cfg.windows.front(), module_names(), "Orvane");
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].key, "gauge01");
    EXPECT_EQ(a[0].suggested, "Tachometer");
    // Lines count from 1 with the section header included: [Window00] is 1, gauge00 is 2, gauge01
    // is 3.
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(std::vector<std::optional<int>>({a[0].x, a[0].y, a[0].w, a[0].h}),
              std::vector<std::optional<int>>({10, 20, 120, 110}));
    // The fifth number after the name is no part of the box; it is kept as text.
    EXPECT_EQ(a[0].parameter, "3");
    EXPECT_FALSE(a[0].misspelt);
    EXPECT_EQ(a[1].key, "gauge03");
    EXPECT_EQ(a[1].suggested, "Altimeter");
    // The line names the Orvane module but a gauge it does not have, so it is listed as a
    // misspelling of Altimeter, unlike gauge01, which names another maker's module.
    EXPECT_TRUE(a[1].misspelt);
    EXPECT_EQ(a[2].suggested, "Oil Temperature");
    // "Oil Temp Press" fits two gauges: the best becomes the suggestion and the other stays here
    // as an alternative.
    EXPECT_EQ(a[2].others, std::vector<std::string>{"Oil Pressure"});
}

} // namespace
