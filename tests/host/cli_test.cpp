// Orvane host tests: the orvane-panel command line on the linked module: reports, and one
// line with status 2 and no output file for bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/bitmap.h"
#include "host/cli.h"
#include "tests/host/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

// A scratch folder with stand-in airspeed bitmaps, removed afterwards.
class CliTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvane-cli-test-" + std::to_string(::getpid()));
        fs::create_directories(dir / "bitmaps");
        write(dir / "bitmaps" / "1000.bmp", fixture::solid(250, 250, 0x101010));
        write(dir / "bitmaps" / "1001.bmp", fixture::solid(136, 12, 0xffffff));
    }
    void TearDown() override { fs::remove_all(dir); }

    static void write(const fs::path& p, const Bitmap& b) {
        const auto bytes = encode_bmp24(b);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    struct Run {
        int status;
        std::string out, err;
    };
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
    EXPECT_NEAR(doc["elements"][1]["value"].get<double>(), 115.07, 1e-9);
    EXPECT_EQ(doc["elements"][1]["bright"], true);
    EXPECT_EQ(doc["variables"][9]["name"], "airspeed");
}

TEST_F(CliTest, TokensByNumberAndGaugeNamesInAnyCase) {
    const Run r = run({"eval", "AIRSPEED", "--set", "61=50", "--click", "10,10"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_NEAR(doc["elements"][1]["value"].get<double>(), 57.535, 1e-9);
    EXPECT_EQ(doc["clicks"][0]["help_id"], "0x333a");
}

TEST_F(CliTest, ModuleOptionsMayComeBeforeTheCommand) {
    std::ostringstream out, err;
    const int status = run_cli(
        {"--bitmaps", (dir / "bitmaps").string(), "eval", "Airspeed", "--set", "airspeed=100"}, out,
        err);
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str())["elements"][1]["value"], 115.07);
}

TEST_F(CliTest, ListShowsTheGaugeTable) {
    const Run r = run({"list"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Airspeed"), std::string::npos);
    EXPECT_NE(r.out.find("250"), std::string::npos);
}

TEST_F(CliTest, BadInputGivesOneLineAndStatusTwo) {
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
    };
    for (const auto& args : cases) {
        std::ostringstream out, err;
        std::vector<std::string> full = args;
        if (!full.empty()) {
            full.push_back("--bitmaps");
            full.push_back((dir / "bitmaps").string());
        }
        const int status = run_cli(full, out, err);
        const std::string text = err.str();
        const std::string joined = args.empty() ? "(none)" : args.back();
        EXPECT_EQ(status, 2) << joined;
        EXPECT_TRUE(out.str().empty()) << joined;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << joined << ": " << text;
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
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u); // no temporary left behind
}

TEST_F(CliTest, FailedRenderLeavesNoFileAndKeepsAnOldOne) {
    const fs::path missing_dir = dir / "no" / "such" / "folder" / "x.png";
    Run r = run({"render", "Airspeed", "-o", missing_dir.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(fs::exists(missing_dir));

    const fs::path old = dir / "old.png";
    std::ofstream(old) << "previous picture";
    r = run({"render", "No Such Gauge", "-o", old.string()});
    EXPECT_EQ(r.status, 2);
    std::ifstream in(old);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "previous picture");

    r = run({"render", "Airspeed", "-o", dir.string()}); // a folder, not a file
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(fs::is_directory(dir));
}

} // namespace
