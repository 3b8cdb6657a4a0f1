// Orvane host tests: the JSON form read back gives the report it was printed from, a text
// that is no report is refused by name, and the page's requests are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "tests/host/fixtures.h"
#include "web/wasm/page_json.h"

namespace {

using namespace orvane::host;

// NaN compares unequal to everything, itself included, so a plain == on two readings of it would
// fail; same() below accepts the pair.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The same number, a value that is not a number standing for itself.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A panel report of every fixture gauge: values that print exactly and ones that do not,
// one that is not a number, and the mouse gauge's clicks with their tooltip.
EvalReport fixture_report(bool panel) {
    // Must stay alive until run_eval returns, since the run works on the module this fixture
    // holds.
    fixture::FixtureModule f;
    EvalRequest r;
    r.panel = panel;
    r.gauge = panel ? "" : "Mouse Fixture";
    // 1/3 has no finite decimal form and loses digits in print, 37.5 prints exactly, and NaN has
    // no JSON number and is printed as null.
    r.steps = {{ScriptStep::set, VAR_AIRSPEED, 1.0 / 3.0, {}},
               {ScriptStep::set, VAR_ALTITUDE, 37.5, {}},
               {ScriptStep::set, VAR_PITCH, nan, {}},
               {ScriptStep::set, VAR_VOR1_OBS, 7.0, {}}};
    // The point lies in the mouse gauge's own picture, so the click goes only into the one-gauge
    // report; the click test below depends on it.
    if (!panel) r.steps.push_back({ScriptStep::click, 0, 0.0, {30, 70}});
    return run_eval(*f.module, r);
}

TEST(JsonForm, APrintedReportReadsBackToTheSameText) {
    // Texts are compared, not reports, because the first printing may round: 1/3 becomes
    // 0.333333333333, which must then read back and print as the same digits.
    for (const bool panel : {true, false}) {
        const std::string text = report_text(fixture_report(panel));
        const EvalReport back = report_from_text(text);
        EXPECT_EQ(back.panel, panel);
        EXPECT_EQ(report_text(back), text) << (panel ? "panel" : "one gauge");
        EXPECT_EQ(report_text(report_from_text(report_line(back))), text)
            << "the one-line form holds the same document";
    }
}

TEST(JsonForm, ReadBackKeepsEveryKindsShiftAndValues) {
    const EvalReport printed = fixture_report(true);
    const EvalReport back = report_from_text(report_text(printed));
    // Stops the test on a count mismatch, as the loop indexes both lists with the same g; the
    // element count is guarded likewise.
    ASSERT_EQ(back.gauges.size(), printed.gauges.size());
    for (std::size_t g = 0; g < printed.gauges.size(); ++g) {
        const auto& want = printed.gauges[g].elements;
        const auto& got = back.gauges[g].elements;
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            const std::string where = printed.gauges[g].gauge + " " + kind_name(want[i].kind);
            EXPECT_EQ(got[i].kind, want[i].kind) << where;
            // Equality is exact apart from the NaN pair, so a fixture shift that lost digits in
            // print would fail here.
            EXPECT_TRUE(same(got[i].shift.x, want[i].shift.x)) << where;
            EXPECT_TRUE(same(got[i].shift.y, want[i].shift.y)) << where;
            EXPECT_EQ(got[i].companion, want[i].companion) << where;
            EXPECT_EQ(got[i].image_index, want[i].image_index) << where;
        }
    }
    // Gauges are found by their place in the panel report, so reordering the fixture module's
    // gauges breaks these indexes; the name check catches that for this one.
    const GaugeReport& sprite = back.gauges[3];
    ASSERT_EQ(sprite.gauge, "Sprite Fixture");
    EXPECT_TRUE(std::isnan(sprite.elements[1].values.x)) << "null reads back as not a number";
    EXPECT_EQ(printed.gauges[1].elements[1].values.x, 1.0 / 3.0)
        << "the typed report keeps the module's value as it came";
    const GaugeReport& slider = back.gauges[1];
    EXPECT_EQ(slider.elements[1].values.x, 0.333333333333) << "printed to 12 digits";
    EXPECT_EQ(slider.elements[1].values.y, 3.0);
}

TEST(JsonForm, ClicksAndTheirTooltipReadBack) {
    // Asks for the one-gauge report because the panel run has no click step.
    const EvalReport back = report_from_text(report_text(fixture_report(false)));
    ASSERT_EQ(back.gauges.front().clicks.size(), 1u);
    const ClickResult& c = back.gauges.front().clicks.front();
    EXPECT_TRUE(c.hit_child);
    EXPECT_EQ(c.child_record, 3u);
    EXPECT_TRUE(c.routine_called);
    EXPECT_EQ(c.help_id, 0x20u);
    EXPECT_FALSE(back.gauges.front().key_events.empty());
}

TEST(JsonForm, TextsThatAreNoReportAreRefused) {
    const std::string good = report_text(fixture_report(false));
    // Swaps the first match only. If the wanted text is missing, find gives npos and replace
    // throws std::out_of_range, so a change in the printed form fails the test instead of leaving
    // a good report in the list.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The first two texts fail as JSON; the replaced ones are still well-formed JSON, so only the
    // reader's own checks of names and types can refuse them.
    const struct {
        const char* name; // what is wrong
        std::string text; // the report
    } cases[] = {
        {"not JSON", "orvane-panel: something went wrong\n"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"no elements", replaced("\"elements\"", "\"elephants\"")},
        {"unknown kind", replaced("\"static image\"", "\"hologram\"")},
        {"bitmap id not hex", replaced("\"0x2000\"", "\"0xzz\"")},
        {"cycles not a number", replaced("\"cycles\": 1", "\"cycles\": \"one\"")},
    };
    // The type matters too: another exception, such as the JSON parser's own, fails the case.
    for (const auto& c : cases) EXPECT_THROW(report_from_text(c.text), ReportError) << c.name;
}

TEST(JsonForm, PageRequestsMustBeListsOfWords) {
    EXPECT_EQ(words_from_json(R"(["Airspeed","--set","61=100"])"),
              (std::vector<std::string>{"Airspeed", "--set", "61=100"}));
    // Only the start is compared, which leaves room for further detail after "bad request: ".
    const struct {
        const char* text;    // the request
        const char* message; // the start of the refusal
    } cases[] = {
        {"[\"Airspeed\"", "bad request: "},
        {R"({"gauge":"Airspeed"})", "the arguments must be a list of words"},
        {R"(["Airspeed",61])", "every argument must be a text"},
    };
    for (const auto& c : cases) {
        // Written out instead of EXPECT_THROW because the message is checked as well; without the
        // ADD_FAILURE, a request that was accepted would pass unnoticed.
        try {
            words_from_json(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const UsageError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
        }
    }
    EXPECT_THROW(hover_request_from_json(R"({"args":["Mouse Fixture"]})"), UsageError)
        << "a hover names its point";
    const HoverRequest h = hover_request_from_json(R"({"args":["Mouse Fixture"],"point":[3,4]})");
    EXPECT_EQ(h.point.x, 3);
    EXPECT_EQ(h.point.y, 4);
    // The quotes inside the message must come out escaped, or the page would get broken JSON.
    EXPECT_EQ(error_json("no \"gauge\""), R"({"error":"no \"gauge\""})");
}

} // namespace
