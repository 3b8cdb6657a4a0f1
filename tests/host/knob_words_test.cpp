// Orvane host tests: the reference's words held to the module: the instruments' click areas
// against their own mouse lists (every area said, each clicked where it lies on the gauge, the
// words' direction that of the event it sends, the pictures outlining the areas the art draws
// no knob on), and the range each instrument is said to show against its needle's scale.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "host/cli/cli.h"
#include "host/cli/describe.h"
#include "host/core/module.h"
#include "host/core/variables.h"
#include "host/loading/loading.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

std::unique_ptr<Module> linked() { return load_linked_module(ORVANE_TEST_BITMAPS_DIR); }

TEST(KnobWords, EveryAreaIsSaidOnceAndClickedOnTheGauge) {
    const auto module = linked();
    const Description d = describe(*module, "");
    std::size_t said = 0;
    for (const GaugeDescription& g : d.gauges) {
        for (std::size_t i = 0; i < g.clicks.size(); ++i) {
            const DescribedClick& c = g.clicks[i];
            SCOPED_TRACE(g.gauge + " area " + std::to_string(i));
            ASSERT_TRUE(c.words.has_value()) << "an area with no words";
            EXPECT_FALSE(c.words->where.empty());
            EXPECT_FALSE(c.words->does.empty());
            ++said;
            ASSERT_TRUE(c.at.has_value()) << "out of reach";
            EXPECT_TRUE(c.at->x >= c.box.x && c.at->x < c.box.x + c.box.w && c.at->y >= c.box.y &&
                        c.at->y < c.box.y + c.box.h)
                << "clicked outside its area";
            EXPECT_TRUE(c.at->x >= 0 && c.at->x < g.size.x && c.at->y >= 0 && c.at->y < g.size.y)
                << "clicked off the gauge";
            EXPECT_TRUE(c.sends.has_value()) << c.note;
        }
    }
    EXPECT_EQ(said, area_words_table().size()) << "words for an area the module has not";
}

// A click on an area said to lower a setting sends an event that lowers it, and the other
// way round; the bar knob, which sends none, says up or down as its cursor does.
TEST(KnobWords, SayTheWayEachClickTurns) {
    const auto module = linked();
    for (const GaugeDescription& g : describe(*module, "").gauges) {
        for (const DescribedClick& c : g.clicks) {
            if (!c.words || !c.sends) continue;
            const std::string does(c.words->does);
            SCOPED_TRACE(g.gauge + ": " + does);
            if (c.sends->empty()) {
                const bool up = c.cursor == CURSOR_UPARROW;
                EXPECT_NE(does.find(up ? " up" : " down"), std::string::npos);
                continue;
            }
            ASSERT_EQ(c.sends->size(), 1u);
            const UINT32 event = c.sends->front().event;
            double step = 0;
            for (const KeyEventRule& r : key_event_rules())
                if (r.event == event) step = r.step;
            ASSERT_NE(step, 0.0) << "event " << event << " the host does not know";
            EXPECT_NE(does.find(step < 0 ? "lower" : "higher"), std::string::npos);
        }
    }
}

// Each key event the knobs send is named in the reference and said to turn the way its
// rule steps: the words a designer reads beside the number are the host's own rule.
TEST(KnobWords, EveryKeyEventIsNamedAndSaysTheWayItSteps) {
    const auto module = linked();
    for (const GaugeDescription& g : describe(*module, "").gauges) {
        for (const DescribedClick& c : g.clicks) {
            if (!c.sends) continue;
            for (const KeyEventCall& k : *c.sends) {
                SCOPED_TRACE(g.gauge + ": event " + std::to_string(k.event));
                const std::optional<KeyEventRule> rule = find_key_event(k.event);
                ASSERT_TRUE(rule.has_value()) << "an event the host does not know";
                EXPECT_FALSE(rule->name.empty());
                const std::string does(rule->does);
                EXPECT_NE(does.find(rule->step < 0 ? "lower" : "higher"), std::string::npos)
                    << does;
            }
        }
    }
}

// The "LOW to HIGH" of a gauge's words, figures written with thousands commas.
std::optional<std::pair<double, double>> said_range(std::string_view words) {
    static const std::regex range(
        R"((-?[0-9][0-9,]*(?:\.[0-9]+)?) to (-?[0-9][0-9,]*(?:\.[0-9]+)?))");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(words.begin(), words.end(), m, range)) return std::nullopt;
    const auto number = [](std::string figure) {
        std::erase(figure, ',');
        return std::stod(figure);
    };
    return std::pair{number(m[1].str()), number(m[2].str())};
}

// Every instrument is said to show something, and a range it is said to show is the scale
// of one of its needles: the lowest and the highest value of the needle's table.
TEST(ShowsWords, EveryGaugeIsSaidAndEachRangeIsItsNeedlesScale) {
    const auto module = linked();
    for (GAUGEHDR* g : module->gauges()) {
        SCOPED_TRACE(g->gauge_name);
        const std::optional<std::string_view> words = shows_words(g->gauge_name);
        ASSERT_TRUE(words.has_value());
        const auto range = said_range(*words);
        if (!range) continue;
        std::vector<std::pair<double, double>> scales;
        for (const TreeEntry& e : element_tree(*g)) {
            if (e.element->element_type != ELEMENT_TYPE_NEEDLE) continue;
            const auto& needle = reinterpret_cast<const ELEMENT_NEEDLE&>(*e.element);
            std::pair<double, double> scale{needle.nonlinearity[0].value,
                                            needle.nonlinearity[0].value};
            for (UINT32 i = 1; i < needle.nonlinearity_table_size; ++i) {
                scale.first = std::min(scale.first, needle.nonlinearity[i].value);
                scale.second = std::max(scale.second, needle.nonlinearity[i].value);
            }
            scales.push_back(scale);
        }
        EXPECT_NE(std::ranges::find(scales, *range), scales.end())
            << *words << ": no needle's table runs from " << range->first << " to "
            << range->second;
    }
}

// One gauge rendered at scale 1, as 0x00RRGGBB, with or without the outlines.
class Rendered {
  public:
    Rendered(const std::string& gauge, bool marked) {
        path_ = fs::temp_directory_path() /
                ("orvane-knob-words-" + std::to_string(::getpid()) + ".png");
        std::vector<std::string> args = {
            "render", gauge,          "--scale",   "1",
            "-o",     path_.string(), "--bitmaps", ORVANE_TEST_BITMAPS_DIR};
        if (marked) args.push_back("--mark-areas");
        std::ostringstream out, err;
        EXPECT_EQ(run_cli(args, out, err), 0) << err.str();
        surface_ = cairo_image_surface_create_from_png(path_.c_str());
        fs::remove(path_);
    }
    ~Rendered() { cairo_surface_destroy(surface_); }
    Rendered(const Rendered&) = delete;
    Rendered& operator=(const Rendered&) = delete;
    std::uint32_t at(int x, int y) const {
        std::uint32_t argb;
        std::memcpy(&argb,
                    cairo_image_surface_get_data(surface_) +
                        y * cairo_image_surface_get_stride(surface_) + x * 4,
                    4);
        return argb;
    }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

  private:
    fs::path path_;
    cairo_surface_t* surface_ = nullptr;
};

bool on_outline(PIXBOX b, int x, int y) {
    const bool in = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
    const bool inner = x >= b.x + 3 && x < b.x + b.w - 3 && y >= b.y + 3 && y < b.y + b.h - 3;
    return in && !inner;
}

TEST(KnobWords, PicturesOutlineTheAreasWithNoKnobDrawnAndNothingElse) {
    const auto module = linked();
    struct Case {
        const char* gauge;
        std::size_t outlined; // areas outlined
    };
    for (const Case& c : {Case{"VOR1", 2}, Case{"Altimeter", 2}, Case{"Heading Indicator", 2},
                          Case{"Attitude Indicator", 0}, Case{"Airspeed", 0}}) {
        SCOPED_TRACE(c.gauge);
        const std::vector<PIXBOX> boxes = undrawn_knobs(*module, c.gauge);
        ASSERT_EQ(boxes.size(), c.outlined);
        const Rendered plain(c.gauge, false), marked(c.gauge, true);
        ASSERT_EQ(plain.width(), marked.width());
        int changed_on_outlines = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                bool outline = false;
                for (const PIXBOX& b : boxes) outline = outline || on_outline(b, x, y);
                if (!outline) {
                    ASSERT_EQ(plain.at(x, y), marked.at(x, y)) << "changed at " << x << "," << y;
                } else {
                    changed_on_outlines += plain.at(x, y) != marked.at(x, y);
                }
            }
        }
        if (c.outlined > 0) {
            EXPECT_GT(changed_on_outlines, 40) << "no outline drawn";
        }
        for (const PIXBOX& b : boxes)
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= plain.width() &&
                        b.y + b.h <= plain.height())
                << "an outline cut to the face";
    }
}

TEST(KnobWords, OutlinesAreForOneGauge) {
    std::ostringstream out, err;
    EXPECT_EQ(run_cli({"render", "--panel", "-o", "/tmp/unused.png", "--mark-areas", "--bitmaps",
                       ORVANE_TEST_BITMAPS_DIR},
                      out, err),
              2);
    EXPECT_NE(err.str().find("one gauge"), std::string::npos) << err.str();
}

} // namespace
