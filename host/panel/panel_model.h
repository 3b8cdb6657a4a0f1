// Orvane panel host: what the panel's reader and its writer both know of a gauge's box: the
// face sizes of a module's gauges, and the box a gauge line gives, as the simulator sizes it.
//
// USAGE
//   FaceSizes faces = face_sizes(module, "Orvane");          // host/panel/panel_view.h
//   GaugeBox b = gauge_box(x, y, w, h, faces("Orvane", "Clock"));
#ifndef ORVANE_HOST_PANEL_MODEL_H
#define ORVANE_HOST_PANEL_MODEL_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

namespace orvane::host {

// A gauge's face in pixels, by which its height follows its width.
struct FaceSize {
    int w = 0; // width, pixels
    int h = 0; // height, pixels
};

// The face size of a module's gauge, or nothing when the host does not know it (another
// maker's gauge, or an unknown name).
using FaceSizes =
    std::function<std::optional<FaceSize>(std::string_view module, std::string_view gauge)>;

// A gauge's box in panel units, as the simulator sizes it: a width not given is the face's
// own width (unknown_box_units when the face is unknown); a height not given follows the
// width by the face's aspect (square when unknown).
inline constexpr int unknown_box_units = 64;
struct GaugeBox {
    int x = 0; // left edge
    int y = 0; // top edge
    int w = 0; // width
    int h = 0; // height
};
inline GaugeBox gauge_box(int x, int y, std::optional<int> w, std::optional<int> h,
                          std::optional<FaceSize> face) {
    if (!face) {
        const int width = w.value_or(unknown_box_units);
        return {x, y, width, h.value_or(width)};
    }
    const int fw = std::max(1, face->w);
    const int width = w.value_or(fw);
    const int height = h.value_or(static_cast<int>(
        std::lround(static_cast<double>(width) * face->h / static_cast<double>(fw))));
    return {x, y, width, height};
}

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_MODEL_H
