// Orvane host tests: small fixture gauges, one per element kind plus a mouse list, with
// lopsided, colour-coded bitmaps made in memory, so that a flipped axis, a swapped channel
// or a shown black pixel changes a checked pixel.
//
// USAGE
//   FixtureModule f;                       // a Module over the fixture gauges
//   PanelHost host(*f.module, vars);
//   GAUGEHDR* g = host.find_gauge("Needle Fixture");
#ifndef ORVANE_TESTS_HOST_FIXTURES_H
#define ORVANE_TESTS_HOST_FIXTURES_H

#include <cairo.h>

#include <map>
#include <memory>
#include <vector>

#include "host/core/module.h"
#include "host/drawing/render.h"

namespace fixture {

using orvane::host::Bitmap;

inline constexpr std::uint32_t face_rgb = 0x203060;   // every fixture face, one colour
inline constexpr std::uint32_t needle_rgb = 0xf0f0f0; // needle body
inline constexpr std::uint32_t tip_rgb = 0xff0000;    // the needle's last column
inline constexpr int face_w = 120;                    // fixture face width
inline constexpr int face_h = 100;                    // fixture face height

// Needle: pivot (60, 50), bitmap 40 x 5, pivot at (10, 2) in it: tip 29 px from the pivot.
inline constexpr PIXPOINT needle_pivot = {60, 50};
inline constexpr int needle_reach = 29;
extern const NONLINEARITY needle_table[4];

// Slider: at (20, 30), X from airspeed times 2, Y from its callback (3) times -2.
inline constexpr PIXPOINT slider_position = {20, 30};
inline constexpr double slider_callback_value = 3.0;

// Moving image: window (10 x 10) at (50, 40); strip 10 x 50 whose row y has green 4y + 1;
// Y range 0 to 100 from altitude; the window's column 0 is black (masked off).
inline constexpr PIXPOINT strip_window = {50, 40};

// Sprite: mask 60 x 60 at (30, 20), its right 20 columns black; texture 40 x 20 whose left
// half is red and right half blue, with a black 4 x 4 block at its top-left corner; texture
// centre (30, 30) in the mask; rotation from gyro heading, X from pitch, Y from bank.
inline constexpr PIXPOINT sprite_position = {30, 20};
inline constexpr PIXPOINT sprite_centre = {30, 30};

// Icon: three 4 x 4 images at (5, 5): red, green, blue; value from turn rate.
inline constexpr PIXPOINT icon_position = {5, 5};
inline constexpr std::uint32_t icon_rgb[3] = {0xff0000, 0x00ff00, 0x0000ff};

// What the fixture's tooltip routine was last called with.
struct TooltipCall {
    double number = 0.0;          // value times scale
    UINT32 token = 0;             // the argument's token
    const char* format = nullptr; // the tooltip format
    MODULE_VAR* var = nullptr;    // the argument's variable
    GAUGEHDR* gauge = nullptr;    // the gauge
    int calls = 0;                // how often it ran
};
extern TooltipCall last_tooltip;

// The sprite record, for tests that change its texture scale.
ELEMENT_SPRITE& sprite_element();

// A Module over the fixture gauges and bitmaps.
struct FixtureModule {
    FixtureModule();
    std::unique_ptr<orvane::host::Module> module;
    std::map<UINT32, Bitmap> bitmaps;
};

std::map<UINT32, Bitmap> fixture_bitmaps();

// A bitmap of one colour.
Bitmap solid(int w, int h, std::uint32_t rgb);

// The colour of surface pixel (x, y) as 0x00RRGGBB, alpha dropped (opaque pixels only).
std::uint32_t pixel(cairo_surface_t* s, int x, int y);
std::uint32_t alpha(cairo_surface_t* s, int x, int y);

} // namespace fixture

#endif // ORVANE_TESTS_HOST_FIXTURES_H
