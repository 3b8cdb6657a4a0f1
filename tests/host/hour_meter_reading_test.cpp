// Orvane host tests: the tachometer's hour meter read off the rendered picture as a pilot reads
// it, window by window, against pictures of each drum standing on a whole digit.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gauges/engine/tachometer.h"
#include "host/cli/cli.h"

namespace {

namespace fs = std::filesystem;

// The drum windows' top-left corners on the face, tenths first (right to left).
constexpr PIXPOINT windows[TACH_DRUM_COUNT] = {
    {154, 170}, {135, 170}, {115, 170}, {94, 170}, {74, 170}};

constexpr int window_w = TACH_WINDOW_WIDTH_PX;  // pixels
constexpr int window_h = TACH_WINDOW_HEIGHT_PX; // pixels

// One window's pixels, 0x00RRGGBB, row by row.
using Window = std::array<std::uint32_t, window_w * window_h>;

// The five windows of the tachometer rendered at scale 1 with the running time `seconds`.
std::array<Window, TACH_DRUM_COUNT> meter_windows(double seconds) {
    const fs::path path =
        fs::temp_directory_path() / ("orvane-hour-meter-" + std::to_string(::getpid()) + ".png");
    std::ostringstream set, out, err;
    set.precision(17);
    set << "engine_time=" << seconds;
    const int status =
        orvane::host::run_cli({"render", "Tachometer", "--set", set.str(), "--scale", "1", "-o",
                               path.string(), "--bitmaps", ORVANE_TEST_BITMAPS_DIR},
                              out, err);
    EXPECT_EQ(status, 0) << err.str();
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    fs::remove(path);
    std::array<Window, TACH_DRUM_COUNT> result{};
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        ADD_FAILURE() << "no picture rendered at " << set.str();
        cairo_surface_destroy(s);
        return result;
    }
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (std::size_t d = 0; d < TACH_DRUM_COUNT; ++d) {
        for (int y = 0; y < window_h; ++y) {
            for (int x = 0; x < window_w; ++x) {
                std::uint32_t argb;
                std::memcpy(&argb, data + (windows[d].y + y) * stride + (windows[d].x + x) * 4, 4);
                result[d][static_cast<std::size_t>(y * window_w + x)] = argb & 0xffffff;
            }
        }
    }
    cairo_surface_destroy(s);
    return result;
}

// How unlike `seen` is from `digit` moved down by `shift` rows: the mean squared channel
// difference over the rows the two share. A drum a little off its digit still matches it.
double distance(const Window& seen, const Window& digit, int shift) {
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, shift); y < std::min(window_h, window_h + shift); ++y) {
        for (int x = 0; x < window_w; ++x) {
            const std::uint32_t a = seen[static_cast<std::size_t>(y * window_w + x)];
            const std::uint32_t b = digit[static_cast<std::size_t>((y - shift) * window_w + x)];
            for (int channel : {0, 8, 16}) {
                const double d = static_cast<double>((a >> channel) & 0xff) -
                                 static_cast<double>((b >> channel) & 0xff);
                sum += d * d;
            }
            ++count;
        }
    }
    return sum / count;
}

// The most rows a digit may stand off its window's middle and still be the one read: under
// half the 24-pixel pitch, so the digit that fills most of the window wins.
constexpr int max_shift = 11;

// Every drum on digit d: d thousand, d hundred, d tens, d hours and d tenths (d x 1111.1 h),
// where no drum stands past 9 and so none is carried between two digits.
struct Templates {
    std::array<std::array<Window, TACH_DRUM_COUNT>, 10> digit;
    Templates() {
        for (int d = 0; d < 10; ++d)
            digit[static_cast<std::size_t>(d)] = meter_windows(d * 3999960.0);
    }
};

const Templates& templates() {
    static const Templates t;
    return t;
}

// What a pilot reads: in each window the whole-digit picture that, moved up or down, matches
// it best; thousands first, the point before the tenths.
std::string reading(double seconds) {
    const auto seen = meter_windows(seconds);
    std::string text;
    for (std::size_t k = TACH_DRUM_COUNT; k-- > 0;) {
        int best = 0;
        double best_distance = std::numeric_limits<double>::infinity();
        for (int d = 0; d < 10; ++d) {
            for (int shift = -max_shift; shift <= max_shift; ++shift) {
                const double e =
                    distance(seen[k], templates().digit[static_cast<std::size_t>(d)][k], shift);
                if (e < best_distance) best = d, best_distance = e;
            }
        }
        if (k == 0) text += '.';
        text += static_cast<char>('0' + best);
    }
    return text;
}

TEST(HourMeterPicture, ReadsAsAPilotReadsIt) {
    struct Case {
        double seconds;    // running time
        const char* reads; // the windows, thousands to tenths
    };
    const Case cases[] = {
        {100000.0, "0027.8"},   // 27.78 hours: the tenths drum most of the way to 8
        {4444200.0, "1234.5"},  // every drum a different digit
        {3600000.0, "1000.0"},  // the carry has run through
        {35999640.0, "9999.9"}, // the last reading before the meter returns to 0000.0
        {0.0, "0000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(reading(c.seconds), c.reads) << c.seconds << " s";
}

} // namespace
