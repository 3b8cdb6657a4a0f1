// Orvane panel host: reading mouse-rectangle lists and hit-testing them.
#include "host/core/mouse.h"

namespace orvane::host {

namespace {

// A box counts as zero only when all four fields are 0, so one at the origin with a width is still
// an ordinary box.
bool is_zero(const PIXBOX& b) { return b.x == 0 && b.y == 0 && b.w == 0 && b.h == 0; }

// The position is added to the outer corner but the size is kept unclipped: (5, 5, 20, 10) inside
// (10, 20, 100, 50) gives (15, 25, 20, 10).
PIXBOX within(const PIXBOX& outer, const PIXBOX& relative) {
    if (is_zero(relative)) return outer;
    return {outer.x + relative.x, outer.y + relative.y, relative.w, relative.h};
}

// The help id is tested first: a record with a nonzero id is taken as help even when its tooltip
// pointer is set.
bool is_tooltip(const MOUSERECT& r) { return r.help_id == 0 && r.routine.tooltip != nullptr; }

// Reads one record into the map; `open` is the innermost open area or -1.
void read_record(MouseMap& map, const MOUSERECT& r, int& open, const PIXBOX& gauge) {
    const PIXBOX outer = open < 0 ? gauge : map.areas[static_cast<std::size_t>(open)].box;
    switch (r.rect_type) {
    case MOUSE_RECT_PARENT:
        map.areas.push_back({within(outer, r.relative_box), open, r.help_id, nullptr});
        open = static_cast<int>(map.areas.size() - 1);
        break;
    case MOUSE_RECT_CHILD: {
        // A child outside any area is measured from the face's own corner. Unlike a parent, a
        // child with a zero box does not grow to fill its surroundings; it holds no point.
        const PIXBOX origin = open < 0 ? PIXBOX{0, 0, 0, 0} : outer;
        const PIXBOX& rel = r.relative_box;
        map.children.push_back({{origin.x + rel.x, origin.y + rel.y, rel.w, rel.h}, &r, 0});
        break;
    }
    case MOUSE_RECT_END_PARENT:
        // Closing returns to the enclosing area, and an end record with nothing open is ignored.
        if (open >= 0) open = map.areas[static_cast<std::size_t>(open)].parent;
        break;
    case MOUSE_RECT_USER:
        // Help and tooltip records belong to the innermost open area; outside one they are
        // dropped, and a later record replaces an earlier one of the same sort.
        if (open < 0) break;
        if (is_tooltip(r))
            map.areas[static_cast<std::size_t>(open)].tooltip = &r;
        else
            map.areas[static_cast<std::size_t>(open)].help_id = r.help_id;
        break;
    default:
        break;
    }
}

// Among siblings that overlap, the one earliest in the list wins.
int first_holding(const MouseMap& map, int parent, PIXPOINT point) {
    for (std::size_t i = 0; i < map.areas.size(); ++i) {
        if (map.areas[i].parent == parent && box_holds(map.areas[i].box, point))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// An area is added after the area it names as parent, so parent indexes are smaller than the
// area's own and walks in either direction end. A null list gives an empty map.
MouseMap read_mouse_list(const MOUSERECT* list, PIXPOINT gauge_size) {
    MouseMap map;
    if (list == nullptr) return map;
    const PIXBOX gauge{0, 0, gauge_size.x, gauge_size.y};
    int open = -1;
    for (std::size_t i = 0; i < max_mouse_records && list[i].rect_type != MOUSE_RECT_EOL; ++i) {
        const std::size_t children = map.children.size();
        read_record(map, list[i], open, gauge);
        // Only a child record lengthens `children`, so growth shows that the new last entry came
        // from record i.
        if (map.children.size() > children) map.children.back().index = i;
    }
    return map;
}

// Comparing offsets makes the far edges exclusive: x = 10 with w = 5 holds 10 to 14. A width or
// height of 0 holds nothing.
bool box_holds(const PIXBOX& box, PIXPOINT point) {
    return point.x >= box.x && point.y >= box.y && point.x - box.x < box.w &&
           point.y - box.y < box.h;
}

const MouseChild* child_at(const MouseMap& map, PIXPOINT point) {
    for (const MouseChild& child : map.children) {
        if (box_holds(child.box, point)) return &child;
    }
    return nullptr;
}

// Descends one level at a time from the outermost areas, so an inner area is found only where its
// ancestors hold the point too.
int area_at(const MouseMap& map, PIXPOINT point) {
    int found = -1;
    for (int next = first_holding(map, -1, point); next >= 0;
         next = first_holding(map, next, point))
        found = next;
    return found;
}

// Walks outward from the innermost area, so an area without an id inherits the nearest enclosing
// one.
UINT32 help_at(const MouseMap& map, PIXPOINT point) {
    for (int a = area_at(map, point); a >= 0; a = map.areas[static_cast<std::size_t>(a)].parent) {
        if (map.areas[static_cast<std::size_t>(a)].help_id != 0)
            return map.areas[static_cast<std::size_t>(a)].help_id;
    }
    return 0;
}

// This walk is separate from the one for help, so the tooltip and the help id may come from
// different areas.
const MOUSERECT* tooltip_at(const MouseMap& map, PIXPOINT point) {
    for (int a = area_at(map, point); a >= 0; a = map.areas[static_cast<std::size_t>(a)].parent) {
        if (map.areas[static_cast<std::size_t>(a)].tooltip != nullptr)
            return map.areas[static_cast<std::size_t>(a)].tooltip;
    }
    return nullptr;
}

} // namespace orvane::host
