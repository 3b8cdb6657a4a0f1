// Orvane host tests: the host's one case-insensitive compare and one whole-number reader,
// text echoed in messages, and the command table both programs dispatch by.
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

TEST(Text, EchoedTextIsOneLineOfUtf8WithStrayBytesShown) {
    const struct {
        const char* text;  // as it came: an argument, a path, a line of a file
        const char* shown; // as a message echoes it
    } cases[] = {
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},                  // UTF-8 stays as it is
        {"Caf\xe9", "Caf\\xE9"},                         // a Windows-1252 name
        {"\xff\xfe", "\\xFF\\xFE"},                      // a byte-order mark of UTF-16
        {"\xc0\xaf", "\\xC0\\xAF"},                      // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},             // a surrogate
        {"\xe2\x82", "\\xE2\\x82"},                      // a character cut short
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},        // past the basic plane
        {"two\nlines\r", "two\\x0Alines\\x0D"},          // control characters, as their bytes
        {"\x1b[31mred\x07\b", "\\x1B[31mred\\x07\\x08"}, // a terminal's escapes
        {"del\x7f", "del\\x7F"},                         // DEL
        {"csi\xc2\x9b"
         "2J",
         "csi\\xC2\\x9B"
         "2J"},                   // C1's CSI, as UTF-8
        {"\xc2\xa0", "\xc2\xa0"}, // a no-break space stays
    };
    for (const auto& c : cases) EXPECT_EQ(echoed(c.text), c.shown) << c.shown;
    EXPECT_EQ(message_line("bad \xe9 byte"), "bad \\xE9 byte");
}

TEST(Text, BoundsAreWrittenAsPeopleWriteThem) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.01, "0.01"}, {8.0, "8"}, {100000000.0, "100000000"}, {0.5, "0.5"}};
    for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.text;
}

TEST(Commands, OneTableNamesEveryCommandOfBothPrograms) {
    // The edits stand between render and adopt, as host/panel/edits.def lists them, a new
    // one last.
    std::string edits;
    for (const EditRow& row : edit_rows) edits += std::string(row.word) + ", ";
    EXPECT_TRUE(edits.starts_with("place, add, remove, window, add-window, remove-window, move, "
                                  "replace, parameter, shift, align, distribute, duplicate, "))
        << edits;
    EXPECT_EQ(command_names(Program::native),
              "list, describe, records, vars, eval, render, " + edits + "adopt");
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
