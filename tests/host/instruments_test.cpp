// Orvane host tests: the attitude indicator and the turn coordinator through orvane-panel on
// the linked module and the generated bitmaps: clamped values, the bar knob, and the
// sprites drawn where the host's rule puts them.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

#include "dial/placement.h"
#include "gauges/flight/attitude_indicator.h"
#include "host/cli/cli.h"

namespace {

namespace fs = std::filesystem;
using orvane::host::run_cli;

struct Run {
    int status;
    std::string out, err;
};

Run panel(std::vector<std::string> args) {
    args.insert(args.end(), {"--bitmaps", ORVANE_TEST_BITMAPS_DIR});
    std::ostringstream out, err;
    const int status = run_cli(args, out, err);
    return {status, out.str(), err.str()};
}

nlohmann::json eval(std::vector<std::string> args) {
    args.insert(args.begin(), "eval");
    const Run r = panel(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// The bar's counter is the module's own and outlives each run: start every test at 0.
class Instruments : public ::testing::Test {
  protected:
    void SetUp() override { attitude_bar_position = 0; }
    void TearDown() override { attitude_bar_position = 0; }
};

TEST_F(Instruments, AttitudeHoldsPitchAndBankToTheirTravel) {
    const auto doc = eval({"Attitude Indicator", "--set", "pitch=55", "--set", "bank=120"});
    const auto& ring = doc["elements"][1];
    const auto& card = doc["elements"][2];
    EXPECT_EQ(ring["values"][2].get<double>(), 90.0);
    EXPECT_EQ(ring["rotation"].get<double>(), -90.0);
    EXPECT_EQ(card["values"][1].get<double>(), 40.0);
    EXPECT_EQ(card["shift"][1].get<double>(), 100.0);
    EXPECT_EQ(card["values"][2].get<double>(), 120.0) << "the card's bank is not held";
    EXPECT_EQ(card["rotation"].get<double>(), -120.0);
}

TEST_F(Instruments, TurnRateHeldTo900) {
    const auto doc = eval({"Turn Coordinator", "--set", "turn_rate=1200", "--set", "turn_ball=40"});
    EXPECT_EQ(doc["elements"][2]["values"][2].get<double>(), 900.0);
    EXPECT_EQ(doc["elements"][2]["rotation"].get<double>(), -27.0);
    EXPECT_EQ(doc["elements"][1]["slide"][0].get<double>(), 14.0) << "40 x 0.35 pixels";
}

TEST_F(Instruments, BarKnobStepsOneAClickBetweenZeroAndFive) {
    struct Case {
        std::vector<std::string> clicks;
        double slide_y; // bar's slide: -4 pixels a step
    };
    const Case cases[] = {
        {{"140,200"}, -4},
        {{"140,200", "140,200", "140,200", "140,200", "140,200", "140,200"}, -20}, // stops at 5
        {{"100,200"}, 0},                                                          // stops at 0
        {{"126,163", "126,163", "124,249"}, -4}, // the corners of both halves
        {{"125,200", "125,249"}, 0},             // the column between them
        {{"140,162", "89,162", "88,200"}, 0},    // above and left of the knob area
    };
    for (const Case& c : cases) {
        attitude_bar_position = 0;
        std::vector<std::string> args = {"Attitude Indicator"};
        for (const std::string& p : c.clicks) args.insert(args.end(), {"--click", p});
        const auto doc = eval(args);
        EXPECT_EQ(doc["elements"][3]["slide"][1].get<double>(), c.slide_y) << c.clicks.front();
        EXPECT_TRUE(doc["key_events"].empty());
    }
}

TEST_F(Instruments, BarStaysWhereTheKnobLeftItForAsLongAsTheModuleIsLoaded) {
    eval({"Attitude Indicator", "--click", "150,180", "--click", "150,180"});
    const auto doc = eval({"Attitude Indicator"});
    EXPECT_EQ(doc["elements"][3]["slide"][1].get<double>(), -8.0)
        << "the counter belongs to the module, not to one run of the gauge";
}

TEST_F(Instruments, TurnCoordinatorHasHelpAndNoClicks) {
    const auto doc = eval(
        {"Turn Coordinator", "--click", "125,100", "--click", "125,200", "--click", "125,146"});
    EXPECT_EQ(doc["clicks"][0]["help_id"], "0x3090");
    EXPECT_EQ(doc["clicks"][1]["help_id"], "0x3279");
    for (const auto& c : doc["clicks"]) EXPECT_EQ(c["routine_called"], false);
}

TEST(SpriteMap, TextureCentreOnTheOffsetAndBackAgain) {
    using orvane::dial::Placement;
    Placement p;
    p.position = {3, -2};
    p.offset = {122, 121};
    p.rotation_deg = -18.0;
    p.shift = {4.0, -6.0};
    p.texture_scale_x = 1.0;
    p.texture_scale_y = 0.65;
    const auto m = orvane::dial::sprite_map(p, 166, 37);
    // With no shift the texture's centre lands on position + offset, wherever that is.
    Placement still = p;
    still.shift = {};
    const auto c =
        orvane::dial::sprite_to_face(orvane::dial::sprite_map(still, 166, 37), {83, 18.5});
    EXPECT_NEAR(c.x, 125.0, 1e-9);
    EXPECT_NEAR(c.y, 119.0, 1e-9);
    for (const orvane::dial::Point t :
         {orvane::dial::Point{0, 0}, {166, 37}, {-40, 90}, {83, 18.5}}) {
        const auto back = orvane::dial::sprite_to_texture(m, orvane::dial::sprite_to_face(m, t));
        EXPECT_NEAR(back.x, t.x, 1e-9);
        EXPECT_NEAR(back.y, t.y, 1e-9);
    }
    // A step right along the texture turns 18 degrees clockwise on the face (y down).
    EXPECT_NEAR(std::atan2(m.yx, m.xx) * 180 / std::numbers::pi, 18.0, 1e-9);
    EXPECT_NEAR(std::hypot(m.xy, m.yy), 0.65, 1e-7) << "a step down is 0.65 pixels long";
}

// A rendered gauge at scale 1, as 0x00RRGGBB pixels.
class Picture {
  public:
    explicit Picture(std::vector<std::string> args) {
        path_ = fs::temp_directory_path() /
                ("orvane-instruments-" + std::to_string(::getpid()) + ".png");
        args.insert(args.begin(), "render");
        args.insert(args.end(), {"--scale", "1", "-o", path_.string()});
        const Run r = panel(args);
        EXPECT_EQ(r.status, 0) << r.err;
        surface_ = cairo_image_surface_create_from_png(path_.c_str());
    }
    ~Picture() {
        cairo_surface_destroy(surface_);
        fs::remove(path_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool white(double x, double y) const {
        const auto* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        std::uint32_t argb;
        std::memcpy(&argb, data + static_cast<int>(y) * stride + static_cast<int>(x) * 4, 4);
        return ((argb >> 16) & 0xff) > 200 && ((argb >> 8) & 0xff) > 200 && (argb & 0xff) > 200;
    }

  private:
    fs::path path_;
    cairo_surface_t* surface_ = nullptr;
};

TEST_F(Instruments, AircraftTurnsAboutItsCentreOutsideTheTexture) {
    // The aircraft's texture centre stands at (122, 121), its height scaled by 0.65; at the
    // standard rate (600) it turns 18 degrees clockwise, right wing down.
    const double a = 18.0 * std::numbers::pi / 180, along = 70, wing = -1.625; // wing row
    const double x = 122 + along * std::cos(a) - wing * std::sin(a);
    const double y = 121 + along * std::sin(a) + wing * std::cos(a);
    const Picture level({"Turn Coordinator"});
    const Picture turning({"Turn Coordinator", "--set", "turn_rate=600"});
    EXPECT_TRUE(turning.white(x, y));
    EXPECT_FALSE(level.white(x, y));
    EXPECT_TRUE(level.white(122 + along, 121 + wing));
    EXPECT_TRUE(level.white(122, 111)) << "fin, 0.65 of its height above the centre";
    EXPECT_FALSE(level.white(122, 106)) << "a fin at full height would reach here";
}

TEST_F(Instruments, HorizonRisesToTheRightInARightBank) {
    // Bank -30 is a right bank: the horizon crosses x 185 at y 125 - 60 tan 30.
    const Picture right({"Attitude Indicator", "--set", "bank=-30"});
    const Picture left({"Attitude Indicator", "--set", "bank=30"});
    const double rise = 60 * std::tan(30 * std::numbers::pi / 180);
    EXPECT_TRUE(right.white(185, 125 - rise));
    EXPECT_FALSE(left.white(185, 125 - rise));
    EXPECT_TRUE(left.white(185, 125 + rise));
}

} // namespace
