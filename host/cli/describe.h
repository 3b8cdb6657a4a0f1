// Orvane panel host: a reference of the module's gauges, read from the module itself.
//
// USAGE
//   Description all = describe(module, "");          // every gauge
//   Description one = describe(module, "Airspeed");  // one gauge; UsageError if unknown
//   std::string md = describe_markdown(all, "gallery/");  // pictures from that folder
//   std::string text = describe_text(module, {"--format", "md"});  // the describe command
//   std::optional<AreaWords> w = area_words("Altimeter", 0);  // the knob area in words
//   std::vector<PIXBOX> m = undrawn_knobs(module, "VOR1");    // areas the art draws no knob on
// For each gauge: its table entry, name and size; its elements and their bitmaps; the host
// values it reads in one panel cycle (element variables and lookup_var alike); its click
// areas, each said in words (where it is on the face, what a click there does) and clicked
// once in a fresh host, at a point inside both the area and the gauge, to see the key events
// it sends; its help ids and tooltip. A click that changes the gauge's own state (a counter)
// shows no event; an area with no point on the gauge is said to be out of reach.
#ifndef ORVANE_HOST_DESCRIBE_H
#define ORVANE_HOST_DESCRIBE_H

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/module.h"
#include "host/core/report.h"

namespace orvane::host {

// One element of a gauge's tree.
struct DescribedElement {
    UINT32 depth = 0;  // 0 for the top element
    UINT32 kind = 0;   // ELEMENT_KIND
    UINT32 bitmap = 0; // its bitmap id (a sprite's mask, a moving image's window: the next)
    UINT32 images = 0; // icon: its number of images
};

// A host value the gauge reads.
struct DescribedRead {
    UINT32 token = 0; // the variable's token
    std::string name; // its name in the token table, "" if it has none
    std::string unit; // its unit
};

// One click area in words: where it lies on the face and what a click there does.
struct AreaWords {
    std::string_view gauge; // gauge name
    std::size_t area;       // the mouse list's child, counted in list order from 0
    std::string_view where; // where on the face, as a pilot finds it
    std::string_view does;  // what one click there does
    bool knob_drawn;        // the face's art draws a knob there
};

// Every click area of the module's instruments in words. ORDER: gauge table, then list order.
std::span<const AreaWords> area_words_table();
std::optional<AreaWords> area_words(std::string_view gauge, std::size_t area);

// What one instrument shows, in a pilot's words and units, with its scale's range.
struct ShowsWords {
    std::string_view gauge; // gauge name
    std::string_view shows; // what the face shows; a range reads "LOW to HIGH UNIT"
};

// ORDER: gauge table.
std::span<const ShowsWords> shows_words_table();
std::optional<std::string_view> shows_words(std::string_view gauge);

// One click area, clicked once at a point inside both the area and the gauge.
struct DescribedClick {
    PIXBOX box{};                                   // face pixels
    SINT32 cursor = 0;                              // the record's cursor
    UINT32 help = 0;                                // help id under its corner
    std::optional<PIXPOINT> at;                     // where it was clicked; none if no point
                                                    // of the area lies on the gauge
    std::optional<AreaWords> words;                 // the area in words, if the reference has it
    std::optional<std::vector<KeyEventCall>> sends; // key events sent; none if unclickable
    std::string note;                               // why it could not be clicked
};

// The point of `box` clicked for the reference: the middle of its part on a gauge of `size`
// face pixels (whole pixels, rounded down); none when no pixel of the box is on the gauge.
std::optional<PIXPOINT> click_point(PIXBOX box, PIXPOINT size);

// The click areas of `gauge` on which its art draws no knob, cut to the face: what the
// reference pictures mark. Empty for a gauge without such areas or unknown to the words.
std::vector<PIXBOX> undrawn_knobs(Module& module, std::string_view gauge);

struct GaugeDescription {
    std::string gauge;                      // name
    UINT32 index = 0;                       // slot in the gauge table
    UINT32 width_mm = 0;                    // size_x_mm
    PIXPOINT size{};                        // face pixels
    std::vector<DescribedElement> elements; // drawing order
    std::vector<DescribedRead> reads;       // by token
    std::vector<DescribedClick> clicks;     // the mouse list's children, in order
    std::vector<UINT32> help;               // help id of each area that has one, area order
    std::optional<std::string> tooltip;     // the gauge's tooltip format, if any
    std::optional<std::string> shows;       // what it shows, in a pilot's words, if said
};

struct Description {
    bool all = true;                      // every gauge ({"gauges": [...]} when printed)
    std::vector<GaugeDescription> gauges; // slot order
};

Description describe(Module& module, std::string_view gauge);

// The reference as Markdown; `gallery` is the folder of each gauge's picture, named as
// preview_file_name gives, relative to the page.
std::string describe_markdown(const Description& description, std::string_view gallery);

// The describe command: `args` are [GAUGE] [--format json|md] (json by default); the text
// to print. Throws UsageError on anything else.
std::string describe_text(Module& module, const std::vector<std::string>& args);

// "up", "down", or the cursor's number.
std::string cursor_name(SINT32 cursor);

// A gauge's picture file name: its name in lower case, spaces as dashes, ".png".
std::string preview_file_name(std::string_view gauge);

} // namespace orvane::host

#endif // ORVANE_HOST_DESCRIBE_H
