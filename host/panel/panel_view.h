// Orvane panel host: one window of a panel configuration, previewed: its background and
// every gauge at its place and size, the gauges of this module drawn by the host.
//
// USAGE
//   PanelView view = panel_view(cfg, window, panel_report, "Orvane");
//   cairo_surface_t* s = render_panel_view(renderer, view, {scale, night});
//   panel_report: the eval report of every gauge of the module (eval --panel).
//   The view lists each gaugeNN= line with its rectangle in panel units and its parameter;
//   the gauges of this module carry their placements, the others only their rectangle; an
//   unknown gauge of this module and the gauges after a gap in the numbers are marked so.
//   Its problems are the window's and the whole file's (the others' windows are left out)
//   and those found while building it (a background that cannot be read, an unknown gauge,
//   a gauge reaching outside the window, a background_color that does not read as R,G,B),
//   each with file, line and severity, in line order;
//   past max_listed_problems they are counted, not listed.
//   A picture is drawn clipped to the window (host/drawing/render.h); the caller keeps it
//   within max_render_pixels and max_render_side.
#ifndef ORVANE_HOST_PANEL_VIEW_H
#define ORVANE_HOST_PANEL_VIEW_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/module.h"
#include "host/core/report.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_model.h"

namespace orvane::host {

// A rectangle in panel units.
struct PanelRect {
    int x = 0; // left edge
    int y = 0; // top edge
    int w = 0; // width
    int h = 0; // height
};

// Another maker's gauge as its own files show it (host/foreign reads them): its own size,
// its face, or why there is none.
struct OtherFace {
    std::optional<std::pair<int, int>> size;              // w, h in panel units, when known
    std::shared_ptr<const std::vector<std::uint8_t>> bmp; // the face as a BMP file
    std::shared_ptr<const Bitmap> image;                  // decoded (not in the page)
    std::string note;                                     // why there is no face
};

// The face of `module`!`gauge` when it is another maker's, or null where none was looked
// for (no such reader given).
using OtherFaces = std::function<const OtherFace*(std::string_view module, std::string_view gauge)>;

// One gaugeNN= line of the window.
struct PanelViewGauge {
    int line = 0;                         // its line in the file
    std::string key;                      // "gauge00"
    std::string module;                   // module file name without .gau
    std::string gauge;                    // gauge name
    PanelRect rect;                       // where it stands
    bool drawn = false;                   // a gauge of this module, drawn; else an outline
    bool unknown = false;                 // a gauge this module does not have
    bool loaded = true;                   // false after a gap in the gauge numbers: not loaded
    std::optional<std::string> parameter; // the text after the height, as written
    PIXPOINT size{};                      // drawn: its face, pixels
    std::shared_ptr<const std::vector<Placement>> elements;    // drawn: as the report's last
                                                               // cycle placed them, one list
                                                               // for every line of a gauge
    std::shared_ptr<const std::vector<std::uint8_t>> face_bmp; // another maker's face, as a
                                                               // BMP file, when found
    std::shared_ptr<const Bitmap> face_image;                  // and decoded (not in the page)
};

// The window itself.
struct PanelViewWindow {
    int number = 0;                         // NN of [WindowNN] or [VCockpitNN]
    std::string section;                    // its header as written: "[Window00]"
    bool vcockpit = false;                  // a virtual cockpit's texture page
    std::optional<int> pixel_w;             // a virtual cockpit's pixel_size= width
    std::optional<int> pixel_h;             // and height
    std::string texture;                    // a virtual cockpit's texture=
    std::string title;                      // from [Window Titles]
    std::string file;                       // file=, as written
    std::optional<std::string> background;  // the background's path, when it could be read
    std::optional<Bitmap> background_image; // that background, decoded
    std::optional<std::array<int, 3>> background_color; // background_color=R,G,B (0 to 255
                                                        // each), when it reads so: what
                                                        // fills a window with no background
    std::int64_t width = 0;                             // extent in panel units
    std::int64_t height = 0;                            // extent in panel units
    std::optional<int> position;                        // position=
    bool visible = true;                                // visible=
    bool lights = false;                                // the report's panel lights are on
};

struct PanelView {
    std::string panel_cfg;              // the configuration's name
    PanelViewWindow window;             // the window shown
    std::vector<PanelViewGauge> gauges; // in gauge-number order
    std::vector<PanelWindow> vcockpits; // every [VCockpitNN] of the file, as read
    std::vector<PanelProblem> problems; // the window's, the file's and the view's, line order,
                                        // the first max_listed_problems
    PanelProblemCount unlisted;         // the problems past them, counted
};

// `others` gives other makers' gauges their faces and, for a line with x, y only, their
// own size; without it they are boxes of unknown_box_units.
PanelView panel_view(const PanelConfig& cfg, const PanelWindow& window,
                     const EvalReport& panel_report, std::string_view module_name,
                     const OtherFaces& others = {});

// The section `section` names (nullopt: the first [WindowNN], else the first [VCockpitNN]),
// or null when the file has none such.
const PanelWindow* find_section(const PanelConfig& cfg, std::optional<SectionRef> section);

// A panel configuration's section previewed, the one way the command line and the page do
// it: the section `section` names (find_section), and its view with the panel report that
// `panel_report` gives (eval --panel), asked for only when there is such a section.
struct SectionPreview {
    const PanelWindow* window = nullptr; // the section shown, in the configuration; null: none
    std::optional<PanelView> view;       // its view, when there is such a section
};
SectionPreview preview_section(const PanelConfig& cfg, std::optional<SectionRef> section,
                               const std::function<EvalReport()>& panel_report,
                               std::string_view module_name, const OtherFaces& others = {});

// The face sizes of `module`'s gauges, for the writer's boxes (host/panel/gauge_edits.h),
// known by the name `module_name` on gauge lines; other modules' faces are unknown.
FaceSizes face_sizes(Module& module, std::string_view module_name);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_VIEW_H
