// Orvane Windows checks: what Orvane.gau must contain, written down independently of
// the module's sources. Each landed instrument adds its rows to these tables.
//
// USAGE
//   expected_gauges[slot]                 one row per landed gauge, in gauge-table order
//   expected_elements                     one row per element, gauge and chain depth
//   expected_needles                      one row per needle: token and table
//   expected_mouse                        one row per mouse record, gauge and list order
//   expected_bitmaps                      one row per bitmap resource, ascending id
#ifndef ORVANE_TESTS_WIN_EXPECTED_H
#define ORVANE_TESTS_WIN_EXPECTED_H

#include "frame/host_interface.h"

// One gauge of the gauge table.
struct EXPECTED_GAUGE {
    const char* name;    // gauge name
    UINT32 width_mm;     // header width, the face bitmap's pixel width
    UINT32 chain_length; // elements in its chain
    UINT32 lit_count;    // chain elements lit by the panel lights
};

// One failure-list entry, reserved field 0 implied.
struct EXPECTED_FAILURE {
    UINT32 key;    // FAILURE_KEY
    UINT32 action; // FAILURE_ACTION
};

// One element of a gauge's chain.
struct EXPECTED_ELEMENT {
    UINT32 gauge;                     // gauge-table slot
    UINT32 depth;                     // depth in the chain, 0 the top element
    UINT32 kind;                      // ELEMENT_KIND
    UINT32 bitmap;                    // resource id
    PIXPOINT position;                // face pixels
    PIXPOINT offset;                  // pivot in a needle bitmap, sprite texture centre
    const EXPECTED_FAILURE* failures; // failure list without its end record, or null
    UINT32 failure_count;             // entries in `failures`
};

// One needle's variable and nonlinearity table.
struct EXPECTED_NEEDLE {
    UINT32 gauge;              // gauge-table slot
    UINT32 depth;              // depth in the chain
    UINT32 token;              // element variable
    const NONLINEARITY* table; // expected entries, angle field 0
    UINT32 table_size;         // entries
};

// One mouse-rectangle record.
struct EXPECTED_MOUSE {
    UINT32 gauge;       // gauge-table slot
    UINT32 kind;        // MOUSE_RECT_KIND
    PIXBOX box;         // box, relative to the parent for children
    SINT32 cursor;      // CURSOR_KIND
    UINT32 help_id;     // help text id
    UINT32 mouse_flags; // MOUSE_FLAG bits
    bool has_routine;   // a child's mouse routine
};

// One value callback case: the host variable served, the value returned.
struct EXPECTED_READING {
    UINT32 gauge;   // gauge-table slot
    UINT32 depth;   // needle depth in the chain
    UINT32 token;   // private variable the callback looks up
    FLOAT64 input;  // value served for the token
    FLOAT64 output; // value returned, bit for bit
};

// One bitmap resource.
struct EXPECTED_BITMAP {
    UINT32 id;           // resource id
    SINT32 width;        // pixels
    SINT32 height;       // pixels
    UINT32 bits;         // bits per pixel
    const char* picture; // instrument and picture
};

// One string of the version record's US English table.
struct EXPECTED_VERSION_STRING {
    const char* key;   // string name
    const char* value; // its text
};

extern const EXPECTED_GAUGE expected_gauges[];
extern const unsigned expected_gauge_count;
extern const EXPECTED_ELEMENT expected_elements[];
extern const unsigned expected_element_count;
extern const EXPECTED_NEEDLE expected_needles[];
extern const unsigned expected_needle_count;
extern const EXPECTED_MOUSE expected_mouse[];
extern const unsigned expected_mouse_count;
extern const EXPECTED_READING expected_readings[];
extern const unsigned expected_reading_count;
extern const EXPECTED_BITMAP expected_bitmaps[];
extern const unsigned expected_bitmap_count;
extern const EXPECTED_VERSION_STRING expected_version_strings[];
extern const unsigned expected_version_string_count;

#endif // ORVANE_TESTS_WIN_EXPECTED_H
