// Orvane host tests: the gauge reference read from a module: elements, values read, what each
// click sends, help ids and tooltip; and the gauge table for scripts.
#include <algorithm>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>

#include "host/cli/describe.h"
#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/loading/loading.h"
#include "tests/host/fixtures.h"

namespace {

using namespace orvane::host;
using json = nlohmann::ordered_json;

// The reference as printed, read back.
json described(Module& module, std::string_view gauge) {
    // Going through the printed text tests the JSON writer along with describe(). An empty gauge
    // name asks for the whole module, and the result then holds a "gauges" array instead of one
    // gauge's fields.
    return json::parse(describe_json(describe(module, gauge)));
}

TEST(Describe, ClicksAreTriedOnceEachAndShowTheKeyEventsTheySend) {
    fixture::FixtureModule f;
    const json g = described(*f.module, "mouse fixture");
    // The gauge was asked for in lower case; the reference answers with the name as the module
    // spells it.
    EXPECT_EQ(g["gauge"], "Mouse Fixture");
    // Must stop the test on a mismatch: indexing a const JSON array past its end, as the lines
    // below would, is undefined.
    ASSERT_EQ(g["clicks"].size(), 2u);
    const json& down = g["clicks"][0];
    EXPECT_EQ(down["box"], json({20, 60, 20, 30})) << "children in face pixels";
    EXPECT_EQ(down["help"], "0x20");
    ASSERT_EQ(down["sends"].size(), 1u);
    EXPECT_EQ(down["sends"][0]["event"], 65884);
    EXPECT_EQ(down["sends"][0]["value"], 1);
    EXPECT_EQ(down["sends"][0]["name"], "KOHLSMAN_DEC") << "a known event by its name";
    EXPECT_EQ(g["clicks"][1]["box"], json({45, 60, 20, 30}));
    EXPECT_EQ(g["clicks"][1]["sends"][0]["name"], "KOHLSMAN_INC");
    EXPECT_EQ(g["help"], json({"0x10", "0x20"}));
    // The tooltip is given as the module's format text, with its placeholder not filled in.
    EXPECT_EQ(g["tooltip"], "Course %1!03.0f! Degrees");
}

TEST(Describe, TheReferenceGivesAnAreaAsItLiesOnTheFace) {
    // The heading knob's records are 86 pixels tall from y 216, on a face 250 pixels tall:
    // the reference gives the 34 rows a click can reach, and the record's box beside them.
    std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
    // The record would end at 216 + 86 = 302, but the face ends at 250, so 250 - 216 = 34 rows are
    // left to click.
    const std::string md = describe_markdown(describe(*module, "Heading Indicator"), "gallery/");
    EXPECT_NE(md.find("| 89, 216, 31, 34 on the face (its record: 89, 216, 31, 86, past the "
                      "face's edge) |"),
              std::string::npos)
        << md;
    const std::string altimeter = describe_markdown(describe(*module, "Altimeter"), "gallery/");
    EXPECT_NE(altimeter.find("| 89, 216, 31, 40 |"), std::string::npos)
        << "an area wholly on the face is given as it stands";
}

TEST(Describe, ReadsAreEveryTokenOneCycleRefreshes) {
    fixture::FixtureModule f;
    const json g = described(*f.module, "Sprite Fixture");
    std::vector<UINT32> tokens;
    // Tokens are collected in the order reported and compared as a list, so a change of order
    // fails as much as a missing or extra token.
    for (const json& r : g["reads"]) tokens.push_back(r["token"].get<UINT32>());
    EXPECT_EQ(tokens,
              (std::vector<UINT32>{VAR_PANEL_LIGHTS, VAR_PITCH, VAR_BANK, VAR_GYRO_HEADING}))
        << "the gauge callback's panel lights, then the sprite's three variables";
    EXPECT_EQ(g["reads"][1]["name"], "pitch");
    EXPECT_EQ(g["elements"][1]["mask"], "0x2031") << "a sprite's mask is the next id";
}

TEST(Describe, EveryGaugeOrOneAndUnknownNamesAreRefused) {
    fixture::FixtureModule f;
    const json all = described(*f.module, "");
    EXPECT_EQ(all["gauges"].size(), f.module->gauges().size());
    EXPECT_THROW(describe(*f.module, "No Such Gauge"), UsageError);
    // In turn: a format that does not exist, --format without its value, two gauges, and an
    // unknown option.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--format", "html"}, {"--format"}, {"A", "B"}, {"--wide"}})
        EXPECT_THROW(describe_text(*f.module, bad), UsageError) << bad.back();
    const std::string md = describe_text(*f.module, {"Mouse Fixture", "--format", "md"});
    EXPECT_NE(md.find("## Mouse Fixture"), std::string::npos);
    // The picture's name is the gauge's in lower case with a hyphen for the space, the same form
    // preview_file_name gives.
    EXPECT_NE(md.find("![Mouse Fixture](gallery/mouse-fixture.png)"), std::string::npos);
    // The row shows the area and then the point clicked in it, its middle: 20 + 20 / 2 = 30 and 60
    // + 30 / 2 = 75.
    EXPECT_NE(md.find("|  |  | 20, 60, 20, 30 | 30, 75 | -1 | KOHLSMAN_DEC (65884, value 1): "
                      "the altimeter's pressure setting 0.01 inHg lower"),
              std::string::npos)
        << md;
}

// The point clicked lies inside both the area and the gauge: the middle of their overlap.
TEST(Describe, ClickPointIsInsideTheAreaAndTheGauge) {
    // A box is x, y, width and height; `at` is empty where the box and the gauge share no pixel.
    struct Case {
        const char* name;
        PIXBOX box;
        PIXPOINT size;
        std::optional<PIXPOINT> at;
    };
    // The box is first cut to the face, then halved in whole numbers. Past the foot, rows 216 to
    // 249 remain, so y = 216 + 34 / 2 = 233, and x = 89 + 31 / 2 = 104. Past the top left, a 20 by
    // 20 corner remains, with its middle at 10,10. With one row left, 1 / 2 is 0 and y stays 249.
    // A box that starts at y 250 is already off a face 250 tall.
    const Case cases[] = {
        {"wholly on the face", {20, 60, 20, 30}, {120, 100}, PIXPOINT{30, 75}},
        {"running past the foot of the face", {89, 216, 31, 86}, {250, 250}, PIXPOINT{104, 233}},
        {"running past the top and left", {-10, -20, 30, 40}, {100, 100}, PIXPOINT{10, 10}},
        {"one row on the face", {0, 249, 10, 5}, {250, 250}, PIXPOINT{5, 249}},
        {"below the face", {0, 250, 10, 5}, {250, 250}, std::nullopt},
        {"right of the face", {300, 0, 10, 10}, {250, 250}, std::nullopt},
        {"no width", {10, 10, 0, 10}, {250, 250}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PIXPOINT> at = click_point(c.box, c.size);
        // An ASSERT, so that past this line both are set or both are empty; testing `at` alone
        // then guards the reads of both.
        ASSERT_EQ(at.has_value(), c.at.has_value()) << c.name;
        if (!at) continue;
        EXPECT_EQ(at->x, c.at->x) << c.name;
        EXPECT_EQ(at->y, c.at->y) << c.name;
    }
}

TEST(Describe, ListForScriptsNamesEachGaugeBySlot) {
    fixture::FixtureModule f;
    const json list = json::parse(gauge_list_json(*f.module));
    // Checked before the first entry is read, and it shows that no slot of the gauge table is left
    // out.
    ASSERT_EQ(list.size(), f.module->gauges().size());
    EXPECT_EQ(list[0]["name"], "Needle Fixture");
    EXPECT_EQ(list[0]["index"], 0);
    EXPECT_EQ(preview_file_name("Attitude Indicator"), "attitude-indicator.png");
}

// The heading indicator names one help id over its face and again over its knob: the reference
// lists each id once, for every gauge of the module.
TEST(Describe, EachHelpIdIsListedOnce) {
    std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
    const json all = described(*module, "");
    for (const json& g : all["gauges"]) {
        std::vector<std::string> ids;
        for (const json& id : g["help"]) ids.push_back(id.get<std::string>());
        std::vector<std::string> once = ids;
        std::ranges::sort(once);
        // std::unique drops equal neighbours, not equal items anywhere, so the copy has to be
        // sorted first. The sizes then differ exactly when an id was listed twice; ids itself
        // stays as it was read.
        once.erase(std::unique(once.begin(), once.end()), once.end());
        EXPECT_EQ(ids.size(), once.size()) << g["gauge"];
    }
    // The expected value is an array of one string: the id shared by face and knob appears once,
    // and still as a list.
    EXPECT_EQ(described(*module, "Heading Indicator")["help"], json({"0x3208"}));
}

} // namespace
