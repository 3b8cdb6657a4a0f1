// Orvane gauge model: compile-time builders for the records every instrument declares.
//
// USAGE
//   constinit GAUGEHDR g = gauge_header<&g>(name, elements_list, width_mm, mouse, callback);
//   element_header(kind, bitmap, position, offset, &g, next_list, failures)
//   static_image(bitmap, position, &g, next_list, failures)   a face or a fixed image
//   needle(bitmap, pivot, offset, &g, next_list, failures, token, table, callback)
//   mouse_parent(box, help), mouse_child(box, cursor, routine), mouse_help(help),
//   mouse_end_parent(), mouse_end_of_list()
//   All builders are constexpr: every record is complete before the module runs.
//
// Tables pinned to their counts (a row short or over does not compile)
//   constinit NEXT_LIST<1> face_next = next_list({&needle.header});    ends with its null
//   element_header(..., face_next.entries, ...)
//   constexpr FAILURE_LIST<2> failures = failure_list({{FAIL_PANEL, FAIL_ACTION_ZERO, 0},
//                                                      {FAIL_AIRSPEED, FAIL_ACTION_ZERO, 0}});
//   element_header(..., failures.records)                               ends with FAIL_NONE
//   constexpr NONLINEARITY needle_rows[] = {...};                        as many rows as given
//   constinit const NONLINEARITY (&needle_table)[COUNT] = pinned<COUNT>(needle_rows);
//   static_assert(table_runs(needle_rows, min, max))   a clamped needle's table spans
//                                                      the clamp, first row to last
//   chain_backlight<lit_count, chain_length>()    apply_backlight<lit_count>; a lit_count
//                                                 beyond the chain length stated beside
//                                                 the records does not compile; the
//                                                 module tests walk each chain and check
//                                                 its length and lit elements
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

// A static image: the face at the top of a chain, or a fixed image drawn over the
// moving parts (a cover plate, a pointer).
constexpr ELEMENT_STATIC_IMAGE static_image(UINT32 bitmap, PIXPOINT position, GAUGEHDR* gauge,
                                            ELEMENT_HEADER** next, const FAILURE_RECORD* failures) {
    return {
        element_header(ELEMENT_TYPE_STATIC_IMAGE, bitmap, position, {0, 0}, gauge, next, failures)};
}

// A variable record naming only its token.
constexpr MODULE_VAR module_var(UINT32 token) {
    MODULE_VAR var{};
    var.id = token;
    return var;
}

// A needle turned about `pivot` on the face to the points of `table`, by the value its
// callback returns; `offset` is the pivot inside the needle's own bitmap, and `token`
// the element's own variable.
template <unsigned long row_count>
constexpr ELEMENT_NEEDLE needle(UINT32 bitmap, PIXPOINT pivot, PIXPOINT offset, GAUGEHDR* gauge,
                                ELEMENT_HEADER** next, const FAILURE_RECORD* failures, UINT32 token,
                                const NONLINEARITY (&table)[row_count],
                                NEEDLE_UPDATE_CALLBACK callback) {
    return {element_header(ELEMENT_TYPE_NEEDLE, bitmap, pivot, offset, gauge, next, failures),
            module_var(token),
            table,
            static_cast<UINT32>(row_count),
            callback,
            0.0};
}

// Whether a needle's table starts at `first` and ends at `last`: for a clamped needle,
// the clamp's bounds in the order the table runs, so that the needle's whole travel
// is drawn by the table and the host never carries it past an end.
template <unsigned long row_count>
constexpr bool table_runs(const NONLINEARITY (&table)[row_count], FLOAT64 first, FLOAT64 last) {
    return table[0].value == first && table[row_count - 1].value == last;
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

// The table itself as a table of exactly `count` rows. A table sized by a count fills a
// missing row with zeros; given without a bound and pinned here, a row short or a row
// over stops the compile instead.
template <UINT32 count, typename ROW, unsigned long row_count>
constexpr const ROW (&pinned(const ROW (&rows)[row_count]))[count] {
    static_assert(row_count == count, "the table has a row more or less than its count");
    return rows;
}

// A next list: the elements drawn over an element, then the null that ends it.
template <UINT32 count> struct NEXT_LIST {
    ELEMENT_HEADER* entries[count + 1]; // the elements, then null
};

// The next list of the elements given, null-terminated by construction.
template <UINT32 count>
constexpr NEXT_LIST<count> next_list(ELEMENT_HEADER* const (&elements)[count]) {
    NEXT_LIST<count> list{};
    for (UINT32 i = 0; i < count; ++i) list.entries[i] = elements[i];
    list.entries[count] = nullptr;
    return list;
}

// A failure list: the entries, then the record with key FAIL_NONE that ends it.
template <UINT32 count> struct FAILURE_LIST {
    FAILURE_RECORD records[count + 1]; // the entries, then the end record
};

// The failure list of the entries given, ended by construction.
template <UINT32 count>
constexpr FAILURE_LIST<count> failure_list(const FAILURE_RECORD (&entries)[count]) {
    FAILURE_LIST<count> list{};
    for (UINT32 i = 0; i < count; ++i) list.records[i] = entries[i];
    list.records[count] = {FAIL_NONE, FAIL_ACTION_NONE, 0};
    return list;
}

// The gauge callback that lights the first `lit_count` elements of a chain of
// `chain_length`: a lit_count over the length stated does not compile. The length is
// the unit's own statement of its chain; the records cannot be walked at compile time.
template <UINT32 lit_count, UINT32 chain_length> consteval GAUGE_CALLBACK chain_backlight() {
    static_assert(lit_count <= chain_length,
                  "lit_count beyond the chain length stated beside the records");
    return apply_backlight<lit_count>;
}

#endif // ORVANE_FRAME_GAUGE_MODEL_H
