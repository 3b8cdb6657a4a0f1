// Orvane artwork: the example panel's background, on which examples/panel/panel.cfg lays
// out the eighteen instruments. It is not a resource of the module.
//
// USAGE
//   orvane-artwork --panel-background FILE      writes it as an 8-bit BMP
//   const BitmapEntry& e = example_panel_background();
// Its size is the size_mm of examples/panel/panel.cfg, where the gauges lie at 1:1 or a
// little over. The top band is pure black: the simulator shows the outside view through it (the
// windshield), and so does the panel host's preview.
#ifndef ORVANE_ARTWORK_PANEL_BACKGROUND_H
#define ORVANE_ARTWORK_PANEL_BACKGROUND_H

#include "artwork/bitmap_table.h"

namespace orvane::artwork {

inline constexpr int example_panel_width = 1770; // pixels, also the panel's size_mm
inline constexpr int example_panel_height = 745; // pixels

const BitmapEntry& example_panel_background();

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_PANEL_BACKGROUND_H
