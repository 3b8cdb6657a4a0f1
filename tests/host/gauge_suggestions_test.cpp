// Orvane host tests: other makers' gauge names as aircraft ship them, and the Orvane gauge
// each suggests; Adopt Orvane's list for a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "host/core/module.h"
#include "host/loading/loading.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_view.h"

namespace {

using namespace orvane::host;

Module& linked_module() {
    static const std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
    return *module;
}

std::vector<std::string> module_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const GAUGEHDR* g : linked_module().gauges()) out.push_back(g->gauge_name);
        return out;
    }();
    return names;
}

const FaceSizes& module_faces() {
    static const FaceSizes faces = face_sizes(linked_module(), "Orvane");
    return faces;
}

// The swaps Adopt Orvane offers in the first window of `text`, the module's faces known.
std::vector<Adoption> adopted(const std::string& text) {
    const PanelConfig cfg = parse_panel_config(text, "panel.cfg");
    return adoptions(cfg.windows.front(), module_names(), "Orvane", module_faces());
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

// Gauge lines as real aircraft write them, each alone in its window, and the one swap Adopt
// Orvane may offer: the instrument the gauge shows, or none where no Orvane face is that
// instrument (a radio head, a second receiver, a tape, an alternator, an alert, a switch).
TEST(GaugeSuggestions, AdoptOffersTheRightSwapOrNoneForRealPanelLines) {
    struct Case {
        const char* line;     // the gauge line after "gauge00="
        const char* expected; // the swap offered, or "" for none
    };
    const Case cases[] = {
        // NAV1 and NAV2 indicators and radio heads
        {"172Things4!vor1, 420, 160, 95, 95", "VOR1"},
        {"172Things4!vor2, 420, 260, 95, 95", ""},
        {"Cessna172!VOR2, 420, 260", ""},
        {"Baron!NAV 1 CDI, 500, 150, 90, 90", "VOR1"},
        {"Baron!NAV 2 CDI, 500, 250, 90, 90", ""},
        {"PA28!OBS_2, 300, 200", ""},
        {"PA28!ILS1, 300, 100, 90, 90", "VOR1"},
        {"B737!Nav II, 300, 100", ""},
        {"KingAir_Radio!Nav1, 0, 0, 271, 44", ""},
        {"KingAir_Radio!Nav2, 0, 44, 271, 44", ""},
        {"757!Nav2, 10, 400, 271, 44", ""},
        {"757!Nav1VC, 10, 300, 271, 44", ""},
        {"757!Nav2VC, 10, 344, 271, 44", ""},
        {"Bendix!KX155 Nav, 0, 0, 160, 50", ""},
        {"Bendix!Nav-Comm 1, 0, 50", ""},
        {"GNS430!GPS, 0, 100", ""},
        {"Cessna!Nav Lights Switch, 20, 400, 30, 40", ""},
        {"KAP140!NAV Mode, 0, 200", ""},
        // altimeters and what only shares their words
        {"Cessna172!Altimeter, 300, 10, 100, 100", "Altimeter"},
        {"C182!Alt, 300, 10, 72, 72", "Altimeter"},
        {"Beech!Altimeter2, 600, 10", "Altimeter"},
        {"BA36!Alt_Load, 40, 300, 60, 60", "Ammeter"},
        {"BA36!Alternator Switch, 40, 400", ""},
        {"Cessna!AltAlert, 300, 120, 60, 20", ""},
        {"KingAir!Altitude Alerter, 300, 120", ""},
        {"Bonanza!RadarAltimeter, 700, 10, 43, 172", ""},
        {"KingAir!Radio Altimeter, 700, 10, 80, 80", ""},
        {"KingAir!RadAlt, 700, 10", ""},
        {"KingAir!Cabin Alt, 700, 100, 80, 80", ""},
        {"PA28!Alt Static Source, 10, 500", ""},
        {"KAP140!Alt Sel, 0, 250", ""},
        // climb indicators and tapes
        {"Cessna!VSI, 400, 110, 80, 80", "Vertical Speed"},
        {"757!757VS, 500, 100, 65, 187", ""},
        {"KAP140!VS Hold, 0, 250", ""},
        {"KingAir!Cabin VSI, 700, 200, 80, 80", ""},
        {"Learjet!IAS Tape, 100, 100, 60, 240", ""},
        {"Learjet!Airspeed, 100, 100, 60, 240", ""}, // a tape's box
        {"PA28!Vertical Card Compass, 300, 0, 100, 70", "Whiskey Compass"},
        // ammeters
        {"172Things3!amper2, 40, 300, 70, 65", "Ammeter"},
        {"Cessna!Amps, 40, 300", "Ammeter"},
        {"Beech!AmpMeter, 40, 300", "Ammeter"},
        {"PA28!Ammeter_L, 40, 300", "Ammeter"},
        {"Cessna!Amp Warning Light, 40, 300, 20, 20", ""},
        // the rest of a light single's panel
        {"Cessna172!Compass, 300, 0, 100, 64", "Whiskey Compass"},
        {"Cessna172!Airspeed, 100, 10, 90, 90", "Airspeed"},
        {"Baron!Airspeed KT, 100, 10", "Airspeed"},
        {"Cessna172!Attitude, 200, 10, 90, 90", "Attitude Indicator"},
        {"Cessna172!Heading Indicator, 200, 110, 90, 90", "Heading Indicator"},
        {"Cessna!Heading Bug, 200, 110", ""},
        {"KAP140!Heading, 0, 250", ""},
        {"Cessna172!Turn Coordinator, 100, 110, 90, 90", "Turn Coordinator"},
        {"Cessna172!Tachometer, 300, 220, 80, 80", "Tachometer"},
        {"Cessna172!Oil Press Light, 40, 200, 20, 20", ""},
        {"Cessna172!Oil_Temp, 40, 200", "Oil Temperature"},
        {"PA28!Fuel Flow, 40, 250", "Fuel Flow"},
        {"PA28!Suction Warning, 40, 250", ""},
        {"Cessna!Transponder, 0, 300, 271, 44", ""},
        {"Cessna!ADF, 400, 300", ""},
        {"SimIcons!GPS Icon, 0, 0", ""},
        {"Cessna172!Clock, 10, 10, 60, 60", "Clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Adoption> a =
            adopted(std::string("[Window00]\ngauge00=") + c.line + "\n");
        EXPECT_EQ(a.empty() ? "" : a.front().suggested, c.expected);
        if (std::string(c.expected) == "VOR1") continue;
        for (const Adoption& o : a)
            EXPECT_EQ(std::count(o.others.begin(), o.others.end(), "VOR1"), 0);
    }
}

// VOR1 reads the first navigation receiver: of two VORs in a window whose names give no
// number, the first line's is the first receiver's; a line numbered 1, or Orvane's own VOR1
// line, takes it from every line without a number.
TEST(GaugeSuggestions, OnlyTheFirstReceiversIndicatorOfAWindowIsOfferedVor1) {
    struct Case {
        const char* lines;                 // the window's gauge lines
        std::vector<std::string> expected; // "key=swap" for every swap offered
    };
    const Case cases[] = {
        {"gauge00=C172!vor, 400, 100\ngauge01=C172!vor, 400, 200\n", {"gauge00=VOR1"}},
        {"gauge00=C172!CDI, 400, 100\ngauge01=C172!CDI 1, 400, 200\n", {"gauge01=VOR1"}},
        {"gauge00=Orvane!VOR1, 400, 100\ngauge01=C172!OBS, 400, 200\n", {}},
        {"gauge00=C172!vor1, 400, 100\ngauge01=C172!vor1, 500, 100\n",
         {"gauge00=VOR1", "gauge01=VOR1"}}, // a repeater of the first receiver
        {"gauge00=C172!nav, 0, 0, 271, 44\ngauge01=C172!nav, 400, 200, 90, 90\n",
         {"gauge01=VOR1"}}, // the radio head is no indicator, so the dial is the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::vector<std::string> got;
        for (const Adoption& a : adopted(std::string("[Window00]\n") + c.lines))
            got.push_back(a.key + "=" + a.suggested);
        EXPECT_EQ(got, c.expected);
    }
}

// "Keep the face's shape": the largest box of the face's aspect, centred in the line's box,
// offered only when the line gives both sides and they are not the face's shape already.
TEST(GaugeSuggestions, AdoptOffersTheBoxThatKeepsTheFacesShape) {
    struct Case {
        const char* line;                         // after "gauge00="
        std::optional<std::array<int, 4>> shaped; // x, y, w, h
    };
    const Case cases[] = {
        {"C172!Altimeter, 300, 10, 100, 100", std::array{303, 10, 93, 100}}, // face 250 x 270
        {"C172!Altimeter, 300, 10, 100, 108", std::nullopt},                 // its shape
        {"C172!Compass, 300, 0, 100, 64", std::array{318, 0, 64, 64}},
        {"C172!Clock, 10, 10, 60, 75", std::array{10, 17, 60, 60}},
        {"C172!Clock, 10, 10, 61, 60", std::array{10, 10, 60, 60}}, // the spare unit right
        {"C172!Clock, 10, 10, 60", std::nullopt},                   // its height follows
        {"C172!Clock, 10, 10", std::nullopt},
        {"Orvane!Altimetr, 0, 0, 100, 100", std::array{3, 0, 93, 100}}, // misspelt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<Adoption> a =
            adopted(std::string("[Window00]\ngauge00=") + c.line + "\n");
        ASSERT_EQ(a.size(), 1u);
        std::optional<std::array<int, 4>> got;
        if (a[0].shaped)
            got = std::array{a[0].shaped->x, a[0].shaped->y, a[0].shaped->w, a[0].shaped->h};
        EXPECT_EQ(got, c.shaped);
    }
    // Without the faces the words alone decide, and no box is offered.
    const PanelConfig cfg =
        parse_panel_config("[Window00]\ngauge00=757!757VS, 500, 100, 65, 187\n", "panel.cfg");
    const std::vector<Adoption> words_only =
        adoptions(cfg.windows.front(), module_names(), "Orvane");
    ASSERT_EQ(words_only.size(), 1u);
    EXPECT_EQ(words_only[0].suggested, "Vertical Speed");
    EXPECT_FALSE(words_only[0].shaped);
}

} // namespace
