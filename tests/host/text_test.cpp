// Orvane host tests: the host's one case-insensitive compare and one whole-number reader,
// and the command table both programs dispatch by.
#include <gtest/gtest.h>

#include <string>

#include "host/cli/commands.h"
#include "host/core/text.h"

namespace {

using namespace orvane::host;

TEST(Text, NamesCompareWithoutCaseAndNothingElse) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Airspeed", "AIRSPEED", true},
        {"window01", "Window01", true},
        {"Airspeed", "Airspeed ", false},
        {"Air speed", "Air-speed", false},
        {"", "", true},
        {"\xc3\x89", "\xc3\xa9", false}, // only ASCII folds
    };
    for (const auto& c : cases) EXPECT_EQ(same_text(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(lower_text("Heading Indicator"), "heading indicator");
}

TEST(Text, WholeNumbersFillTheirTextWithOnePlusAtMost) {
    const struct {
        const char* text;
        bool taken;
        int value;
    } cases[] = {
        {"12", true, 12},          {"+12", true, 12}, {"-12", true, -12}, {"0", true, 0},
        {"+-5", false, 0},         {"++5", false, 0}, {"+", false, 0},    {"", false, 0},
        {"12 ", false, 0},         {"1.5", false, 0}, {"0x10", false, 0}, {"12a", false, 0},
        {"99999999999", false, 0}, // beyond the type
    };
    for (const auto& c : cases) {
        int n = -7;
        EXPECT_EQ(parse_whole(c.text, n), c.taken) << "'" << c.text << "'";
        EXPECT_EQ(n, c.taken ? c.value : -7) << "'" << c.text << "': a refusal leaves it";
    }
    unsigned u = 0;
    EXPECT_FALSE(parse_whole("-1", u)) << "no sign for an unsigned number";
}

TEST(Commands, OneTableNamesEveryCommandOfBothPrograms) {
    EXPECT_EQ(
        command_names(Program::native),
        "list, describe, vars, eval, render, place, add, remove, window, add-window, "
        "remove-window, move, replace, parameter, shift, align, distribute, duplicate, adopt");
    EXPECT_EQ(command_names(Program::windows), "list, describe, vars, eval, bitmaps");
    const std::string usage = usage_text();
    for (const Command& c : commands()) {
        EXPECT_EQ(usage.find("\n  " + std::string(c.name) + " ") != std::string::npos, c.native)
            << c.name << ": the usage lists exactly what orvane-panel runs";
        if (c.native && !c.name.starts_with("-")) {
            EXPECT_TRUE(
                command_help(c.name).starts_with("usage: orvane-panel " + std::string(c.name)))
                << c.name;
        }
    }
    EXPECT_EQ(command_help("bitmaps"), "") << "the Windows host's own command";
    EXPECT_EQ(command_help("paint"), "");
    EXPECT_EQ(find_command("paint"), nullptr);
}

} // namespace
