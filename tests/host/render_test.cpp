// Orvane host tests: drums, strips and cards (masked groups) come out, pixel for pixel, as
// a group of the whole output would draw them, at every scale and wherever the gauge stands.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "host/core/panel_host.h"
#include "host/drawing/render.h"
#include "host/loading/loading.h"

namespace {

using namespace orvane::host;

struct Case {
    const char* gauge; // one of the module's gauges
    double value;      // its variable: bank, gyro heading, altitude or engine time
    double scale;      // output pixels per face pixel
    double dx, dy;     // where the face's corner stands, in output pixels
    int width, height; // the output
};

// Draws the placed elements `frame` at the case's place and scale; `whole_group`: under a round
// clip larger than the output, which the renderer draws through a group of all of it.
std::vector<unsigned char> drawn(Renderer& renderer, const std::vector<Placement>& frame,
                                 const Case& c, bool whole_group) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
    cairo_paint(cr);
    if (whole_group) {
        cairo_arc(cr, c.width / 2.0, c.height / 2.0, c.width + c.height, 0.0, 2 * std::numbers::pi);
        cairo_clip(cr);
    }
    cairo_translate(cr, c.dx, c.dy);
    cairo_scale(cr, c.scale, c.scale);
    renderer.draw_elements(cr, frame, false);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> out(
        data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * c.height);
    cairo_surface_destroy(s);
    return out;
}

TEST(MaskedGroups, DrawnAsAGroupOfTheWholeOutput) {
    const Case cases[] = {
        {"Attitude Indicator", -15.0, 1.0, 316, 26, 900, 320}, // turned cards, well inside
        {"Attitude Indicator", 40.0, 2.0, 17, 9, 560, 560},    // scaled up
        {"Attitude Indicator", -15.0, 1.0, 16, -10, 300, 300}, // cut by the output's top
        // Each card's pages more than the scratch keeps: given back between the cards.
        {"Attitude Indicator", 25.0, 8.0, 7.5, 4, 2020, 2010},
        {"Heading Indicator", 60.0, 1.5, 20.25, 13.5, 420, 420}, // between output pixels
        {"Heading Indicator", 200.0, 0.7, 11, 7, 200, 200},      // scaled down
        {"Heading Indicator", 33.0, 2.0, -35, -20, 400, 400},    // cut by the top left
        {"Heading Indicator", 52.0, 1.0, 60, 40, 250, 250},      // cut by the bottom right
        {"Altimeter", 3500.0, 1.0, 40, 30, 320, 320},            // drums, only moved
        {"Altimeter", 12345.0, 1.5, 20.25, 13.5, 420, 420},
        {"Tachometer", 1234567.0, 3.3, 52.8, 1082.4, 900, 1950},
        {"Altimeter", 0.0, 3.0, 0, 0, 750, 810}, // as render --scale 3 draws it
        {"Whiskey Compass", 0.0, 3.0, 0, 0, 750, 750},
    };
    std::unique_ptr<Module> module = load_linked_module(ORVANE_TEST_BITMAPS_DIR);
    for (const Case& c : cases) {
        VariableStore vars;
        for (UINT32 token : {VAR_BANK, VAR_GYRO_HEADING, VAR_ALTITUDE, VAR_ENGINE_TIME})
            vars.set(token, c.value);
        PanelHost host(*module, vars);
        GAUGEHDR* g = module->find_gauge(c.gauge);
        ASSERT_NE(g, nullptr) << c.gauge;
        host.open(g);
        const std::vector<Placement> frame = host.run_cycle(g);
        Renderer renderer([&module](UINT32 id) { return module->bitmap(id); });
        const std::vector<unsigned char> fast = drawn(renderer, frame, c, false);
        const std::vector<unsigned char> whole = drawn(renderer, frame, c, true);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < fast.size(); ++i) differing += fast[i] != whole[i];
        EXPECT_EQ(differing, 0u) << c.gauge << " at scale " << c.scale << ", " << c.dx << ","
                                 << c.dy;
        // Drawn again with the kept scratch surface: nothing of the first draw is left in it.
        EXPECT_EQ(drawn(renderer, frame, c, false), fast) << c.gauge << " drawn twice";
    }
}

} // namespace
