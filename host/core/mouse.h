// Orvane panel host: a gauge's mouse-rectangle list as areas and clickable children.
//
// USAGE
//   MouseMap map = read_mouse_list(gauge->mouse_rect, {face_width, face_height});
//   child_at(map, point)    the child that takes a click there, or null
//   help_at(map, point)     help id of the area under the point, 0 if none
//   tooltip_at(map, point)  the tooltip record of that area, or null
// Children are relative to their parent, parents to the enclosing parent; a parent box
// (0, 0, 0, 0) covers its whole enclosing area. Boxes hold x0 .. x0 + w - 1.
#ifndef ORVANE_HOST_MOUSE_H
#define ORVANE_HOST_MOUSE_H

#include <vector>

#include "frame/host_interface.h"

namespace orvane::host {

// One parent area, its box in face pixels.
struct MouseArea {
    PIXBOX box{};                       // absolute box
    int parent = -1;                    // enclosing area, -1 for an outermost one
    UINT32 help_id = 0;                 // the parent's own or its help record's id
    const MOUSERECT* tooltip = nullptr; // its tooltip record, if any
};

// One clickable child, its box in face pixels.
struct MouseChild {
    PIXBOX box{};                      // absolute box
    const MOUSERECT* record = nullptr; // the child record
    std::size_t index = 0;             // its place in the list
};

struct MouseMap {
    std::vector<MouseArea> areas;     // in list order
    std::vector<MouseChild> children; // in list order
};

// Records read before a list is taken to be unterminated.
inline constexpr std::size_t max_mouse_records = 1024;

MouseMap read_mouse_list(const MOUSERECT* list, PIXPOINT gauge_size);

bool box_holds(const PIXBOX& box, PIXPOINT point);
const MouseChild* child_at(const MouseMap& map, PIXPOINT point);
int area_at(const MouseMap& map, PIXPOINT point);
UINT32 help_at(const MouseMap& map, PIXPOINT point);
const MOUSERECT* tooltip_at(const MouseMap& map, PIXPOINT point);

} // namespace orvane::host

#endif // ORVANE_HOST_MOUSE_H
