// Orvane Windows checks: what Orvane.gau must contain, written down independently of
// the module's sources, one file per instrument (tests/win/expected/<gauge>.cpp).
//
// USAGE
//   expected_gauge(slot)        the gauge that belongs in gauge-table slot `slot`
//   Every slot and every one of the EXPECTED_BITMAP_COUNT bitmaps must be in the file.
//   Each gauge gives its chain (one row per depth), its one failure list, its mouse
//   list (every record, the end of list included), its readings (value callbacks,
//   knobs and the gauge callback, run in the order given, once, on the freshly loaded
//   module) and the bitmaps it brings, in ascending id order.
//   The builders below make one row a line: needle(...), sprite(...), reads(...), ...
#ifndef ORVANE_TESTS_WIN_EXPECTED_H
#define ORVANE_TESTS_WIN_EXPECTED_H

#include "frame/gauge_table.h"

#define COUNT_OF(table) static_cast<unsigned>(sizeof(table) / sizeof((table)[0]))

enum : unsigned {
    EXPECTED_BITMAP_COUNT = 69, // 0x1000 to 0x1068, last hex digit 0 to 9
};

// One variable of an element with what goes with it: for a needle or an icon its
// variable and callback; for a slider or a sprite one axis with its scale; for a
// moving image one axis with its range.
struct EXPECTED_AXIS {
    UINT32 token;  // element variable, VAR_NONE for none
    FLOAT64 scale; // slider, sprite: pixels (degrees) per unit
    FLOAT64 min;   // moving image: value showing the strip's left (top) end
    FLOAT64 max;   // moving image: value showing the strip's right (bottom) end
    bool callback; // a value callback is named
};

// One element of a chain.
struct EXPECTED_ELEMENT {
    UINT32 depth;              // depth in the chain, 0 the top element
    UINT32 kind;               // ELEMENT_KIND
    UINT32 bitmap;             // resource id
    PIXPOINT position;         // face pixels
    PIXPOINT offset;           // needle pivot in its bitmap; sprite texture centre
    bool failures;             // names the gauge's failure list
    EXPECTED_AXIS main;        // needle, icon
    EXPECTED_AXIS x;           // slider, moving image, sprite
    EXPECTED_AXIS y;           // slider, moving image, sprite
    EXPECTED_AXIS rotation;    // sprite
    const NONLINEARITY* table; // needle: entries in stored order, angle field 0
    UINT32 table_size;         // needle: entries
    UINT32 images;             // icon: number of consecutive images
    UINT32 switch_type;        // icon: ICON_SWITCH
    FLOAT32 texture_scale_x;   // sprite
    FLOAT32 texture_scale_y;   // sprite
};

// One failure-list entry, reserved field 0 implied.
struct EXPECTED_FAILURE {
    UINT32 key;    // FAILURE_KEY
    UINT32 action; // FAILURE_ACTION
};

// One argument of a tooltip record.
struct EXPECTED_TOOLTIP_ARG {
    UINT32 token;  // its variable
    FLOAT64 scale; // multiplies the value
    bool callback; // a tooltip argument routine is named
};

// One mouse-rectangle record.
struct EXPECTED_MOUSE {
    UINT32 kind;                           // MOUSE_RECT_KIND
    PIXBOX box;                            // box, relative to the parent for children
    SINT32 cursor;                         // CURSOR_KIND
    UINT32 help_id;                        // help text id
    UINT32 mouse_flags;                    // MOUSE_FLAG bits
    bool routine;                          // a child's mouse routine
    UINT32 event;                          // child: key event its routine sends, 0 none
    UINT32 event_value;                    // child: the value sent with it
    const char* tooltip;                   // tooltip record: its format string, else null
    const EXPECTED_TOOLTIP_ARG* arguments; // tooltip record: its argument list
    UINT32 argument_count;                 // tooltip record: arguments (its event field)
};

// Which callback of an element a reading calls.
enum EXPECTED_FIELD : UINT32 {
    FIELD_MAIN,        // needle, icon
    FIELD_X,           // slider, moving image, sprite
    FIELD_Y,           // slider, moving image, sprite
    FIELD_ROTATION,    // sprite
    FIELD_TOOLTIP_ARG, // argument 0 of the tooltip record at mouse index `depth`
};

// Where the callback of a reading takes its value from, and what comes first.
enum READ_SOURCE : UINT32 {
    READ_PRIVATE,       // looks up `token` (then `token2`) in variables of its own
    READ_OWN,           // reads the element's own variable of the field, set to `input`
    READ_NOTHING,       // no host call: a constant, or a value another callback kept
    READ_PRE_UPDATE,    // gauge callback, service 6, with `token` served first
    READ_OTHER_SERVICE, // gauge callback, a service other than 6, `token` served
    READ_AFTER_MOUSE,   // the routine of mouse record `click` ran first (no host call)
};

// One callback case. NaN outputs compare as "is NaN", every other output bit for bit.
struct EXPECTED_READING {
    UINT32 depth;         // element depth (mouse index for FIELD_TOOLTIP_ARG)
    EXPECTED_FIELD field; // which callback
    READ_SOURCE source;   // see READ_SOURCE
    UINT32 click;         // READ_AFTER_MOUSE: the mouse record whose routine runs first
    UINT32 token;         // variable served
    FLOAT64 input;        // its value (READ_OWN: the element variable's value)
    UINT32 token2;        // READ_PRIVATE: a second variable looked up after the first
    FLOAT64 input2;       // its value
    FLOAT64 output;       // value returned
};

// One bitmap resource.
struct EXPECTED_BITMAP {
    UINT32 id;           // resource id
    SINT32 width;        // pixels
    SINT32 height;       // pixels
    UINT32 bits;         // bits per pixel
    const char* picture; // instrument and picture
};

// One instrument of the gauge table and everything it declares.
struct EXPECTED_GAUGE {
    UINT32 slot;                      // gauge-table entry
    const char* name;                 // gauge name
    UINT32 width_mm;                  // header width, the face bitmap's pixel width
    UINT32 lit_count;                 // chain elements lit by the panel lights
    UINT32 pre_update_token;          // a lookup the gauge callback makes after the
                                      // panel lights, VAR_NONE for none
    const EXPECTED_ELEMENT* elements; // the chain, by depth
    UINT32 element_count;             // chain length
    const EXPECTED_FAILURE* failures; // the gauge's failure list without its end, or null
    UINT32 failure_count;             // entries
    const EXPECTED_MOUSE* mouse;      // mouse list, end of list included
    UINT32 mouse_count;               // records
    const EXPECTED_READING* readings; // callback cases, in the order they run
    UINT32 reading_count;             // cases
    const EXPECTED_BITMAP* bitmaps;   // bitmaps the gauge brings, ascending id
    UINT32 bitmap_count;              // bitmaps
};

// The version record's fixed numbers, as the release's version names them.
struct EXPECTED_VERSION {
    unsigned major; // MAJOR of MAJOR.MINOR.PATCH
    unsigned minor; // MINOR
    unsigned patch; // PATCH
    unsigned build; // always 0
};

// One string of the version record's US English table.
struct EXPECTED_VERSION_STRING {
    const char* key;   // string name
    const char* value; // its text
};

// ---------------------------------------------------------------------------
// Row builders
// ---------------------------------------------------------------------------

constexpr EXPECTED_AXIS no_axis = {VAR_NONE, 0.0, 0.0, 0.0, false};

// A needle's or an icon's variable and whether a callback is named.
constexpr EXPECTED_AXIS variable(UINT32 token, bool callback) {
    return {token, 0.0, 0.0, 0.0, callback};
}
// A slider's or a sprite's axis.
constexpr EXPECTED_AXIS scaled(UINT32 token, FLOAT64 scale, bool callback) {
    return {token, scale, 0.0, 0.0, callback};
}
// A moving image's axis.
constexpr EXPECTED_AXIS ranged(UINT32 token, FLOAT64 min, FLOAT64 max, bool callback) {
    return {token, 0.0, min, max, callback};
}

constexpr EXPECTED_ELEMENT element(UINT32 depth, UINT32 kind, UINT32 bitmap, PIXPOINT position,
                                   PIXPOINT offset, bool failures) {
    return {depth,   kind,    bitmap,  position, offset, failures, no_axis, no_axis,
            no_axis, no_axis, nullptr, 0,        0,      0,        0.0f,    0.0f};
}

constexpr EXPECTED_ELEMENT static_image(UINT32 depth, UINT32 bitmap, PIXPOINT position,
                                        bool failures) {
    return element(depth, ELEMENT_TYPE_STATIC_IMAGE, bitmap, position, {0, 0}, failures);
}

template <unsigned N>
constexpr EXPECTED_ELEMENT needle(UINT32 depth, UINT32 bitmap, PIXPOINT position, PIXPOINT pivot,
                                  UINT32 token, const NONLINEARITY (&table)[N], bool failures) {
    EXPECTED_ELEMENT e = element(depth, ELEMENT_TYPE_NEEDLE, bitmap, position, pivot, failures);
    e.main = variable(token, true);
    e.table = table;
    e.table_size = N;
    return e;
}

constexpr EXPECTED_ELEMENT slider(UINT32 depth, UINT32 bitmap, PIXPOINT position, EXPECTED_AXIS x,
                                  EXPECTED_AXIS y, bool failures) {
    EXPECTED_ELEMENT e = element(depth, ELEMENT_TYPE_SLIDER, bitmap, position, {0, 0}, failures);
    e.x = x;
    e.y = y;
    return e;
}

constexpr EXPECTED_ELEMENT icon(UINT32 depth, UINT32 bitmap, PIXPOINT position, EXPECTED_AXIS value,
                                UINT32 images, bool failures) {
    EXPECTED_ELEMENT e = element(depth, ELEMENT_TYPE_ICON, bitmap, position, {0, 0}, failures);
    e.main = value;
    e.images = images;
    e.switch_type = ICON_SWITCH_TYPE_STEP_TO_FLAG;
    return e;
}

constexpr EXPECTED_ELEMENT moving_image(UINT32 depth, UINT32 bitmap, PIXPOINT position,
                                        EXPECTED_AXIS x, EXPECTED_AXIS y, bool failures) {
    EXPECTED_ELEMENT e =
        element(depth, ELEMENT_TYPE_MOVING_IMAGE, bitmap, position, {0, 0}, failures);
    e.x = x;
    e.y = y;
    return e;
}

constexpr EXPECTED_ELEMENT sprite(UINT32 depth, UINT32 bitmap, PIXPOINT texture_centre,
                                  EXPECTED_AXIS x, EXPECTED_AXIS y, EXPECTED_AXIS rotation,
                                  FLOAT32 texture_scale_x, FLOAT32 texture_scale_y, bool failures) {
    EXPECTED_ELEMENT e =
        element(depth, ELEMENT_TYPE_SPRITE, bitmap, {0, 0}, texture_centre, failures);
    e.x = x;
    e.y = y;
    e.rotation = rotation;
    e.texture_scale_x = texture_scale_x;
    e.texture_scale_y = texture_scale_y;
    return e;
}

constexpr EXPECTED_MOUSE mouse_record(UINT32 kind, PIXBOX box, SINT32 cursor, UINT32 help) {
    return {kind, box, cursor, help, 0, false, 0, 0, nullptr, nullptr, 0};
}
constexpr EXPECTED_MOUSE parent(PIXBOX box, UINT32 help) {
    return mouse_record(MOUSE_RECT_PARENT, box, CURSOR_NONE, help);
}
constexpr EXPECTED_MOUSE help(UINT32 help_id) {
    return mouse_record(MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, help_id);
}
constexpr EXPECTED_MOUSE end_parent() {
    return mouse_record(MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0);
}
constexpr EXPECTED_MOUSE end_of_list() { return mouse_record(MOUSE_RECT_EOL, {0, 0, 0, 0}, 0, 0); }
// A left-click child whose routine sends `event` with `value` (event 0: sends nothing).
constexpr EXPECTED_MOUSE child(PIXBOX box, SINT32 cursor, UINT32 event, UINT32 value) {
    EXPECTED_MOUSE m = mouse_record(MOUSE_RECT_CHILD, box, cursor, 0);
    m.mouse_flags = MOUSE_LEFTSINGLE;
    m.routine = true;
    m.event = event;
    m.event_value = value;
    return m;
}
template <unsigned N>
constexpr EXPECTED_MOUSE tooltip(const char* format, const EXPECTED_TOOLTIP_ARG (&arguments)[N]) {
    EXPECTED_MOUSE m = help(0);
    m.tooltip = format;
    m.arguments = arguments;
    m.argument_count = N;
    return m;
}

// The mouse list of a gauge that shows one help id over its whole face.
#define HELP_ONLY_MOUSE(help_id)                                                                   \
    { parent({0, 0, 0, 0}, 0), help(help_id), end_parent(), end_of_list() }

constexpr EXPECTED_READING reading(UINT32 depth, EXPECTED_FIELD field, READ_SOURCE source,
                                   UINT32 token, FLOAT64 input, FLOAT64 output) {
    return {depth, field, source, 0, token, input, VAR_NONE, 0.0, output};
}
// Looks up `token` in a variable of its own, served `input`.
constexpr EXPECTED_READING reads(UINT32 depth, EXPECTED_FIELD field, UINT32 token, FLOAT64 input,
                                 FLOAT64 output) {
    return reading(depth, field, READ_PRIVATE, token, input, output);
}
// Looks up two variables of its own, in this order.
constexpr EXPECTED_READING reads_two(UINT32 depth, EXPECTED_FIELD field, UINT32 token,
                                     FLOAT64 input, UINT32 token2, FLOAT64 input2, FLOAT64 output) {
    return {depth, field, READ_PRIVATE, 0, token, input, token2, input2, output};
}
// Reads the element's own variable of `field`, holding `input`.
constexpr EXPECTED_READING reads_own(UINT32 depth, EXPECTED_FIELD field, FLOAT64 input,
                                     FLOAT64 output) {
    return reading(depth, field, READ_OWN, VAR_NONE, input, output);
}
// Makes no host call.
constexpr EXPECTED_READING reads_nothing(UINT32 depth, EXPECTED_FIELD field, FLOAT64 output) {
    return reading(depth, field, READ_NOTHING, VAR_NONE, 0.0, output);
}
// After a pre-update with `token` served `input`.
constexpr EXPECTED_READING after_pre_update(UINT32 depth, EXPECTED_FIELD field, UINT32 token,
                                            FLOAT64 input, FLOAT64 output) {
    return reading(depth, field, READ_PRE_UPDATE, token, input, output);
}
// After a gauge callback with a service other than 6, `token` served `input`.
constexpr EXPECTED_READING after_other_service(UINT32 depth, EXPECTED_FIELD field, UINT32 token,
                                               FLOAT64 input, FLOAT64 output) {
    return reading(depth, field, READ_OTHER_SERVICE, token, input, output);
}
// After the routine of mouse record `click` ran.
constexpr EXPECTED_READING after_mouse(UINT32 click, UINT32 depth, EXPECTED_FIELD field,
                                       FLOAT64 output) {
    return {depth, field, READ_AFTER_MOUSE, click, VAR_NONE, 0.0, VAR_NONE, 0.0, output};
}

// A clamp as the instruments do it: upper bound first, then lower, strict comparisons,
// so the bounds and a value that is not a number pass unchanged.
constexpr FLOAT64 held(FLOAT64 value, FLOAT64 low, FLOAT64 high) {
    if (value > high) value = high;
    if (value < low) value = low;
    return value;
}

constexpr FLOAT64 not_a_number = __builtin_nan("");

// ---------------------------------------------------------------------------
// The instruments, one file each under tests/win/expected/
// ---------------------------------------------------------------------------

extern const EXPECTED_GAUGE expected_airspeed;
extern const EXPECTED_GAUGE expected_attitude;
extern const EXPECTED_GAUGE expected_altimeter;
extern const EXPECTED_GAUGE expected_heading;
extern const EXPECTED_GAUGE expected_turn_coordinator;
extern const EXPECTED_GAUGE expected_vertical_speed;
extern const EXPECTED_GAUGE expected_tachometer;
extern const EXPECTED_GAUGE expected_suction;
extern const EXPECTED_GAUGE expected_oil_temperature;
extern const EXPECTED_GAUGE expected_oil_pressure;
extern const EXPECTED_GAUGE expected_ch_temperature;
extern const EXPECTED_GAUGE expected_ammeter;
extern const EXPECTED_GAUGE expected_vor1;
extern const EXPECTED_GAUGE expected_whiskey_compass;
extern const EXPECTED_GAUGE expected_clock;
extern const EXPECTED_GAUGE expected_left_fuel_quantity;
extern const EXPECTED_GAUGE expected_right_fuel_quantity;
extern const EXPECTED_GAUGE expected_fuel_flow;

// The gauge of slot `slot` (0 to GAUGE_SLOT_COUNT - 1).
const EXPECTED_GAUGE& expected_gauge(UINT32 slot);

extern const EXPECTED_VERSION expected_version;
extern const EXPECTED_VERSION_STRING expected_version_strings[];
extern const unsigned expected_version_string_count;

#endif // ORVANE_TESTS_WIN_EXPECTED_H
