// Orvane gauge model: compile-time builders for the records every instrument declares.
//
// USAGE
//   constinit GAUGEHDR g = gauge_header<&g>(name, elements_list, width_mm, mouse, callback);
//   element_header(kind, bitmap, position, offset, &g, next_list, failures)
//   mouse_parent(box, help), mouse_child(box, cursor, routine), mouse_help(help),
//   mouse_end_parent(), mouse_end_of_list()
//   All builders are constexpr: every record is complete before the module runs.
#ifndef ORVANE_FRAME_GAUGE_MODEL_H
#define ORVANE_FRAME_GAUGE_MODEL_H

#include "element_chain.h"
#include "lifecycle.h"

// The common part of an element record, image flags as loaded.
constexpr ELEMENT_HEADER element_header(ELEMENT_KIND kind, UINT32 bitmap, PIXPOINT position,
                                        PIXPOINT offset, GAUGEHDR* gauge, ELEMENT_HEADER** next,
                                        const FAILURE_RECORD* failures) {
    ELEMENT_HEADER header{};
    header.element_type = kind;
    header.resource_id = bitmap;
    header.position = position;
    header.ofs = offset;
    header.gauge_header = gauge;
    header.next_element = next;
    header.failure_systems = failures;
    header.image_flags = IMAGE_FLAGS_AS_LOADED;
    return header;
}

// A variable record naming only its token.
constexpr MODULE_VAR module_var(UINT32 token) {
    MODULE_VAR var{};
    var.id = token;
    return var;
}

// A gauge header: version 800, the gauge's own lifecycle routines, height 0.
template <GAUGEHDR* self>
constexpr GAUGEHDR gauge_header(const char* name, ELEMENT_HEADER** elements, UINT32 width_mm,
                                MOUSERECT* mouse, GAUGE_CALLBACK callback) {
    GAUGEHDR gauge{};
    gauge.gauge_header_version = GAUGE_HEADER_VERSION;
    gauge.gauge_name = name;
    gauge.elements_list = elements;
    gauge.query_routine = forward_query<self>;
    gauge.install_routine = forward_install<self>;
    gauge.initialize_routine = forward_initialize<self>;
    gauge.update_routine = forward_update<self>;
    gauge.generate_routine = forward_generate<self>;
    gauge.draw_routine = forward_draw<self>;
    gauge.kill_routine = forward_kill<self>;
    gauge.size_x_mm = width_mm;
    gauge.mouse_rect = mouse;
    gauge.gauge_callback = callback;
    return gauge;
}

// A parent record opening an area; `help` 0 where a help record follows.
constexpr MOUSERECT mouse_parent(PIXBOX box, UINT32 help) {
    MOUSERECT rect{};
    rect.rect_type = MOUSE_RECT_PARENT;
    rect.relative_box = box;
    rect.cursor = CURSOR_NONE;
    rect.help_id = help;
    return rect;
}

// A clickable child answering a left single click, box relative to its parent.
constexpr MOUSERECT mouse_child(PIXBOX box, CURSOR_KIND cursor, MOUSE_FUNCTION routine) {
    MOUSERECT rect{};
    rect.rect_type = MOUSE_RECT_CHILD;
    rect.relative_box = box;
    rect.cursor = cursor;
    rect.mouse_flags = MOUSE_LEFTSINGLE;
    rect.routine.function = routine;
    return rect;
}

// The help id shown for the enclosing parent.
constexpr MOUSERECT mouse_help(UINT32 help) {
    MOUSERECT rect{};
    rect.rect_type = MOUSE_RECT_USER;
    rect.cursor = CURSOR_NONE;
    rect.help_id = help;
    return rect;
}

// A tooltip record: a format string with `count` arguments from `arguments`.
constexpr MOUSERECT mouse_tooltip(const char* format, UINT32 count, MOUSE_ARG* arguments) {
    MOUSERECT rect{};
    rect.rect_type = MOUSE_RECT_USER;
    rect.cursor = CURSOR_NONE;
    rect.event_id = count;
    rect.routine.tooltip = format;
    rect.data.arguments = arguments;
    return rect;
}

// Closes the innermost open parent.
constexpr MOUSERECT mouse_end_parent() {
    MOUSERECT rect{};
    rect.rect_type = MOUSE_RECT_END_PARENT;
    return rect;
}

// Ends the list.
constexpr MOUSERECT mouse_end_of_list() { return MOUSERECT{}; }

#endif // ORVANE_FRAME_GAUGE_MODEL_H
