// Orvane module tests: a gauge's mouse list checked against its rows, record by record.
//
// USAGE
//   const MouseRow rows[] = {{MOUSE_RECT_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, nullptr}, ...};
//   expect_mouse_list(altimeter_mouse, rows);
// Children answer the left single click; every other record has mouse flags 0. Event ids
// are 0 and routines as given, except on a tooltip record (a help record with help id 0),
// whose event and routine fields hold its argument count and format, checked on their own.
#ifndef ORVANE_TESTS_MODULE_MOUSE_ROWS_H
#define ORVANE_TESTS_MODULE_MOUSE_ROWS_H

#include <gtest/gtest.h>

#include <span>

#include "frame/host_interface.h"

// One expected mouse record.
struct MouseRow {
    UINT32 kind;            // MOUSE_RECT_KIND
    PIXBOX box;             // relative box
    SINT32 cursor;          // CURSOR_KIND, 0 on end records
    UINT32 help;            // help id
    MOUSE_FUNCTION routine; // a child's routine, else null
};

inline void expect_mouse_list(const MOUSERECT* list, std::span<const MouseRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MOUSERECT& m = list[i];
        const MouseRow& r = rows[i];
        SCOPED_TRACE(testing::Message() << "mouse record " << i);
        EXPECT_EQ(m.rect_type, r.kind);
        EXPECT_EQ(m.relative_box.x, r.box.x);
        EXPECT_EQ(m.relative_box.y, r.box.y);
        EXPECT_EQ(m.relative_box.w, r.box.w);
        EXPECT_EQ(m.relative_box.h, r.box.h);
        EXPECT_EQ(m.cursor, r.cursor);
        EXPECT_EQ(m.help_id, r.help);
        EXPECT_EQ(m.mouse_flags, r.kind == MOUSE_RECT_CHILD ? MOUSE_LEFTSINGLE : 0u);
        if (r.kind == MOUSE_RECT_USER && r.help == 0) continue; // a tooltip record
        EXPECT_EQ(m.event_id, 0u);
        EXPECT_EQ(m.routine.function, r.routine);
    }
}

#endif // ORVANE_TESTS_MODULE_MOUSE_ROWS_H
