// Orvane host tests: the orvane-panel command line on the linked module: reports, and one
// line with status 2 and no output file for bad input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dial/bmp.h"
#include "host/cli/cli.h"
#include "host/core/eval.h"
#include "tests/host/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

// A scratch folder with stand-in airspeed bitmaps, removed afterwards.
class CliTest : public ::testing::Test {
  protected:
    // Made by SetUp before each test and removed by TearDown. Render tests put their output here
    // too, so that counting the entries shows what a run left behind.
    fs::path dir;

    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests in one process
        // share the name in turn, so each one relies on TearDown having removed the folder of the
        // test before.
        dir = fs::temp_directory_path() / ("orvane-cli-test-" + std::to_string(::getpid()));
        fs::create_directories(dir / "bitmaps");
        // A file is named by its bitmap's id in hexadecimal: 1000.bmp holds bitmap 0x1000. These
        // two ids are all that the Airspeed tests need; a test that opens the whole panel has to
        // use ORVANE_TEST_BITMAPS_DIR instead.
        write(dir / "bitmaps" / "1000.bmp", fixture::solid(250, 250, 0x101010));
        write(dir / "bitmaps" / "1001.bmp", fixture::solid(136, 12, 0xffffff));
    }
    void TearDown() override { fs::remove_all(dir); }

    static void write(const fs::path& p, const Bitmap& b) {
        const auto bytes = encode_bmp24(b);
        // The stream is a temporary, so it is flushed and closed at the end of this statement, and
        // the bitmap is whole on disk before a test calls run_cli.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    struct Run {
        int status;
        std::string out, err;
    };
    // Calls run_cli in this process, with the two output streams kept apart. The scratch bitmaps
    // option goes after the caller's words, so a test about option order, another bitmaps folder
    // or an empty command line must call run_cli itself.
    Run run(std::vector<std::string> args) {
        args.push_back("--bitmaps");
        args.push_back((dir / "bitmaps").string());
        std::ostringstream out, err;
        const int status = run_cli(args, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(CliTest, EvalReportsTheAirspeedNeedle) {
    const Run r = run({"eval", "Airspeed", "--set", "airspeed=100", "--lights", "on"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["gauge"], "Airspeed");
    EXPECT_EQ(doc["elements"][1]["kind"], "needle");
    // The needle reads 1.1507 times the variable: 100 gives 115.07 here, and 50 gives 57.535 in
    // the tests below.
    EXPECT_NEAR(doc["elements"][1]["value"].get<double>(), 115.07, 1e-9);
    EXPECT_EQ(doc["elements"][1]["bright"], true);
    // Fixes the place of airspeed in the report's variable list as well as its name; a variable
    // put in before it would move the index.
    EXPECT_EQ(doc["variables"][9]["name"], "airspeed");
}

TEST_F(CliTest, TokensByNumberAndGaugeNamesInAnyCase) {
    // Token 61 is the airspeed variable, so setting it by number must move the same needle as
    // setting it by name: 50 x 1.1507 = 57.535.
    const Run r = run({"eval", "AIRSPEED", "--set", "61=50", "--click", "10,10"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_NEAR(doc["elements"][1]["value"].get<double>(), 57.535, 1e-9);
    EXPECT_EQ(doc["clicks"][0]["help_id"], "0x333a");
}

TEST_F(CliTest, ModuleOptionsMayComeBeforeTheCommand) {
    std::ostringstream out, err;
    // run() would add --bitmaps after the command, so the call is made directly to get the option
    // in front of it.
    const int status = run_cli(
        {"--bitmaps", (dir / "bitmaps").string(), "eval", "Airspeed", "--set", "airspeed=100"}, out,
        err);
    ASSERT_EQ(status, 0) << err.str();
    // Exact comparison works here because the report prints the value as 115.07, without the
    // binary noise of the multiplication, and that text parses to the same double as the literal.
    EXPECT_EQ(nlohmann::json::parse(out.str())["elements"][1]["value"], 115.07);
}

TEST_F(CliTest, ListShowsTheGaugeTable) {
    const Run r = run({"list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Airspeed"), std::string::npos);
    EXPECT_NE(r.out.find("250"), std::string::npos);
}

TEST_F(CliTest, BadInputGivesOneLineAndStatusTwo) {
    // Each case breaks one thing: a missing or unknown command, gauge, variable or option value, a
    // number with text after it or two signs, a fraction where a whole number is needed, or an
    // output name without a usable .png ending. The click at 250,10 is one column past the face,
    // whose last column is 249.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"eval"},
        {"eval", "No Such Gauge"},
        {"eval", "Airspeed", "--set", "nosuchvar=1"},
        {"eval", "Airspeed", "--set", "airspeed=1x"},
        {"eval", "Airspeed", "--set", "airspeed"},
        {"eval", "Airspeed", "--set", "9999=1"},
        {"eval", "Airspeed", "--set", "vor1_tofrom=1.5"},
        {"eval", "Airspeed", "--click", "10"},
        {"eval", "Airspeed", "--click", "250,10"},
        {"eval", "Airspeed", "--click", "-1,10"},
        {"eval", "Airspeed", "--cycles", "0"},
        {"eval", "Airspeed", "--lights", "dim"},
        {"eval", "Airspeed", "--set"},
        {"eval", "Airspeed", "Clock"},
        {"eval", "--panel", "--click", "1,1"},
        {"eval", "Airspeed", "--module", "/nonexistent/Orvane.gau"},
        {"list", "--module", "/etc/hostname"},
        {"--module", "/nonexistent/Orvane.gau", "list"},
        {"render", "Airspeed"},
        {"render", "Airspeed", "-o", "x.png", "--scale", "0"},
        {"render", "Airspeed", "-o", "airspeed.bmp"},
        {"render", "Airspeed", "-o", "airspeed"},
        {"render", "Airspeed", "-o", "airspeed.png.txt"},
        {"render", "Airspeed", "-o", ".png"},
        {"eval", "Airspeed", "--set", "airspeed=+-5"},
        {"eval", "Airspeed", "--set", "airspeed=++5"},
        {"eval", "Airspeed", "--set", "airspeed=+"},
        {"eval", "Airspeed", "--click", "+-1,10"},
        {"vars", "extra"},
        {"frobnicate", "--help"},
    };
    for (const auto& args : cases) {
        std::ostringstream out, err;
        std::vector<std::string> full = args;
        // The empty case must stay empty. With --bitmaps added it would test an option without a
        // command, not a command line with no words at all.
        if (!full.empty()) {
            full.push_back("--bitmaps");
            full.push_back((dir / "bitmaps").string());
        }
        const int status = run_cli(full, out, err);
        const std::string text = err.str();
        // The label in a failure is the case's last word; back() on an empty vector is undefined,
        // hence the separate name for the first case.
        const std::string joined = args.empty() ? "(none)" : args.back();
        EXPECT_EQ(status, 2) << joined;
        EXPECT_TRUE(out.str().empty()) << joined;
        // Counting line ends checks two things at once: the message is finished with a newline,
        // and no second line such as a usage text follows it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << joined << ": " << text;
    }
}

// Each command's help goes to standard output with status 0, whatever else is given.
// What goes to the Windows host is the request as it was read: its words read back as it.
TEST(EvalWords, ARequestReadsBackAsItself) {
    // The values are ones that a careless conversion to text would change: 0.1 has no exact binary
    // form, -1e300 is far outside the range of integers, inf is not finite, and 2147483647 is the
    // largest 32-bit signed integer. A click at -4 is accepted because parsing alone does not hold
    // it against a face, while eval on Airspeed refuses -1,10.
    const std::vector<std::vector<std::string>> cases = {
        {"Airspeed"},
        {"--panel", "--cycles", "3"},
        {"Altimeter", "--set", "altitude=3500.25", "--click", "-4,2147483647", "--lights", "on"},
        {"--panel", "--set", "61=0.1", "--set", "61=-1e300", "--set", "61=inf", "--lights", "off"},
    };
    for (const std::vector<std::string>& words : cases) {
        SCOPED_TRACE(words.front() + " ... " + words.back());
        const EvalRequest r = parse_eval_args(words, nullptr);
        // Requests are compared, not words, so eval_words is free to spell a step in its own way,
        // for example with the token's number where the user typed a name.
        const EvalRequest back = parse_eval_args(eval_words(r), nullptr);
        EXPECT_EQ(back.gauge, r.gauge);
        EXPECT_EQ(back.panel, r.panel);
        EXPECT_EQ(back.cycles, r.cycles);
        // An ASSERT, because the loop below indexes back.steps by the size of r.steps and would
        // read past the end of a shorter list.
        ASSERT_EQ(back.steps.size(), r.steps.size());
        for (std::size_t i = 0; i < r.steps.size(); ++i) {
            EXPECT_EQ(back.steps[i].kind, r.steps[i].kind);
            EXPECT_EQ(back.steps[i].token, r.steps[i].token);
            // Compared exactly, so a value must be written with enough digits to read back as the
            // same double. Infinity equals itself and passes; a NaN could not be tested this way.
            EXPECT_EQ(back.steps[i].value, r.steps[i].value);
            EXPECT_EQ(back.steps[i].point.x, r.steps[i].point.x);
            EXPECT_EQ(back.steps[i].point.y, r.steps[i].point.y);
        }
    }
}

// A panel configuration names the gauges itself: its script is read once, and what names a
// gauge is refused by name.
TEST(EvalWords, APanelConfigurationsScriptNamesNoGauge) {
    const EvalRequest r =
        parse_panel_script(std::vector<std::string>{"--set", "61=80"}, "--panel-cfg");
    // The script holds no --panel, yet the request is for a panel: the second argument, the option
    // that supplies the gauges, stands in for it in the messages too.
    EXPECT_TRUE(r.panel);
    EXPECT_EQ(r.steps.size(), 1u);
    const struct {
        std::vector<std::string> words; // the script
        const char* message;            // the refusal
    } refused[] = {
        {{"Airspeed"}, "--panel-cfg names the gauges itself, not 'Airspeed'"},
        {{"--cycles", "2", "Clock"}, "--panel-cfg names the gauges itself, not 'Clock'"},
        {{"--panel"}, "--panel-cfg names the gauges itself, not --panel"},
        {{"--click", "1,1"}, "--click needs one gauge, not --panel-cfg"},
        {{"--set", "nothing=1"}, "unknown variable 'nothing'"},
    };
    for (const auto& c : refused) {
        try {
            parse_panel_script(c.words, "--panel-cfg");
            // Reached when the script was accepted without an exception. An exception of another
            // type is not caught here and fails the test by itself.
            ADD_FAILURE() << c.message;
        } catch (const UsageError& e) {
            // Searches for the text instead of comparing the whole, because a message may go on:
            // the one for an unknown variable also points to orvane-panel vars.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(CliTest, HelpOfEachCommand) {
    // Help must win over the rest of the line. The render case shows it best: -o x.bmp alone is
    // refused with status 2, but with --help after it the run prints the usage and returns 0.
    const struct {
        std::vector<std::string> args;
        std::string first_line;
    } cases[] = {
        {{"--help"}, "usage: orvane-panel COMMAND"},
        {{"eval", "--help"}, "usage: orvane-panel eval"},
        {{"eval", "Airspeed", "--set", "airspeed=1", "-h"}, "usage: orvane-panel eval"},
        {{"render", "--help"}, "usage: orvane-panel render"},
        {{"render", "Airspeed", "-o", "x.bmp", "--help"}, "usage: orvane-panel render"},
        {{"list", "--help"}, "usage: orvane-panel list"},
        {{"vars", "-h"}, "usage: orvane-panel vars"},
    };
    for (const auto& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.first_line << ": " << r.err;
        EXPECT_TRUE(r.err.empty()) << c.first_line;
        EXPECT_TRUE(r.out.starts_with(c.first_line)) << r.out;
    }
    EXPECT_NE(run({"render", "--help"}).out.find(".png"), std::string::npos);
    // The one entry is the bitmaps folder that SetUp made.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir), {}).size(), 1u); // no picture
}

// The help of each command that writes a temporary name says what a killed run leaves and
// who clears it, and that of each command that runs the Windows host which one runs.
TEST_F(CliTest, HelpNamesTemporaryNamesAndTheHelperRun) {
    // Some phrases hold a line break and the indent after it, so they match the help as it is
    // wrapped; wrapping that text differently means changing them here too.
    const struct {
        const char* command;
        std::vector<std::string> says;
    } cases[] = {
        {"place", {".orvane-PID-XXXXXX", "whose process is gone"}},
        {"add-window", {".orvane-PID-XXXXXX", "whose process is gone"}},
        {"render",
         {".orvane-PID-XXXXXX", "orvane-bitmaps-PID-XXXXXX", "whose process is gone",
          "never one beside the\n  module", "world-writable sticky folder"}},
        {"list", {"never one beside the\n  module", "starts the\n  server"}},
    };
    for (const auto& c : cases) {
        const Run r = run({c.command, "--help"});
        ASSERT_EQ(r.status, 0) << c.command << ": " << r.err;
        for (const std::string& words : c.says)
            EXPECT_NE(r.out.find(words), std::string::npos) << c.command << ": " << words;
    }
}

// A value given as a help word is still a value: --set -h is a bad variable, not help.
TEST_F(CliTest, OptionValuesAreNotHelp) {
    // The word after --set is taken as its value before help words are looked for. As -h has no
    // '=', it is refused with status 2; a plain search of all words for -h would have returned 0.
    EXPECT_EQ(run({"eval", "Airspeed", "--set", "-h"}).status, 2);
}

TEST_F(CliTest, ListAndVarsNeedNoBitmaps) {
    for (const std::string command : {"list", "vars"}) {
        std::ostringstream out, err;
        // The folder named here does not exist, which proves that neither command depends on it.
        // run() is not used because it would add the scratch folder that does.
        const int status = run_cli({command, "--bitmaps", (dir / "none").string()}, out, err);
        EXPECT_EQ(status, 0) << command << ": " << err.str();
        EXPECT_FALSE(out.str().empty()) << command;
    }
}

// A leading plus is a number's sign wherever the command line reads a number.
TEST_F(CliTest, PlusSignedNumbers) {
    // The sign is tried on each kind of number: value, token, cycle count and both click
    // coordinates. In the second case +61 is still token 61, and +50 gives 57.535; in the third
    // +1e2 is 100, so 115.07 again.
    const struct {
        std::vector<std::string> script;
        double value;
    } cases[] = {
        {{"--set", "airspeed=+100"}, 115.07},
        {{"--set", "+61=+50"}, 57.535},
        {{"--set", "airspeed=+1e2", "--cycles", "+2"}, 115.07},
        {{"--set", "airspeed=+100", "--click", "+10,+10"}, 115.07},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"eval", "Airspeed"};
        args.insert(args.end(), c.script.begin(), c.script.end());
        const Run r = run(args);
        ASSERT_EQ(r.status, 0) << c.script.back() << ": " << r.err;
        EXPECT_NEAR(nlohmann::json::parse(r.out)["elements"][1]["value"].get<double>(), c.value,
                    1e-9)
            << c.script.back();
    }
    EXPECT_EQ(nlohmann::json::parse(run({"eval", "Airspeed", "--cycles", "+2"}).out)["cycles"], 2);
}

// The panel's report is laid out as one gauge's: each element on a line of its own.
TEST_F(CliTest, PanelReportHasOneElementALine) {
    // Uses the full set of test bitmaps, since --panel opens the module's other gauges too and the
    // scratch folder holds bitmaps for Airspeed alone.
    const auto real = [](std::vector<std::string> args) {
        args.insert(args.end(), {"--bitmaps", ORVANE_TEST_BITMAPS_DIR});
        std::ostringstream out, err;
        const int status = run_cli(args, out, err);
        return Run{status, out.str(), err.str()};
    };
    const Run one = real({"eval", "Airspeed"});
    const Run panel = real({"eval", "--panel"});
    ASSERT_EQ(panel.status, 0) << panel.err;
    const auto doc = nlohmann::json::parse(panel.out);
    const auto lines_of = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    std::size_t element_lines = 0;
    for (std::string line : lines_of(panel.out)) {
        // The "depth" key marks a line as an element's. Such a line must then parse as JSON by
        // itself once its trailing comma is gone, which fails if an element is split over lines or
        // two share one.
        if (line.find("\"depth\":") == std::string::npos) continue;
        ++element_lines;
        while (line.back() == ',') line.pop_back();
        EXPECT_EQ(nlohmann::json::parse(line)["kind"].is_string(), true) << line;
    }
    std::size_t elements = 0;
    for (const auto& g : doc["gauges"]) elements += g["elements"].size();
    // Comparing with the count from the parsed document catches elements that the line search did
    // not see.
    EXPECT_EQ(element_lines, elements);
    // The gauge's own lines are those of its report alone, indented one step further.
    for (const std::string& line : lines_of(one.out)) {
        // The outer braces are skipped because they belong to the report as a whole, not to the
        // gauge's fields.
        if (line == "{" || line == "}") continue;
        // The newline in front ties the match to the start of a line, so exactly four spaces more
        // than in the single report are required.
        EXPECT_NE(panel.out.find("\n    " + line), std::string::npos) << line;
    }
}

TEST_F(CliTest, RenderWritesThePictureAndNothingElse) {
    const fs::path png = dir / "airspeed.png";
    const Run r =
        run({"render", "Airspeed", "--set", "airspeed=100", "-o", png.string(), "--scale", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(png, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A PNG file starts with the byte 0x89 and then the letters PNG, hence the step over the first
    // byte. The buffer starts as zeros, so a file that is too short fails the comparison.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::size_t files = 0;
    // Counts regular files alone, which leaves out the bitmaps folder; the one that remains is
    // airspeed.png.
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u); // no temporary left behind
}

TEST_F(CliTest, FailedRenderLeavesNoFileAndKeepsAnOldOne) {
    const fs::path missing_dir = dir / "no" / "such" / "folder" / "x.png";
    Run r = run({"render", "Airspeed", "-o", missing_dir.string()});
    EXPECT_EQ(r.status, 2);
    // Render does not create the folders on the way to its output; their absence is an error.
    EXPECT_FALSE(fs::exists(missing_dir));

    const fs::path old = dir / "old.png";
    // This temporary stream closes at the end of the statement, so the old content is on disk
    // before the run that must leave it alone.
    std::ofstream(old) << "previous picture";
    r = run({"render", "No Such Gauge", "-o", old.string()});
    EXPECT_EQ(r.status, 2);
    std::ifstream in(old);
    // The extra parentheses around the first argument keep the line from being read as the
    // declaration of a function.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "previous picture");

    r = run({"render", "Airspeed", "-o", dir.string()}); // a folder, not a file
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(fs::is_directory(dir));
}

} // namespace
