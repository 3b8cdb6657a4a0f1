// Orvane Windows checks: what Orvane.gau must contain, written down independently of
// the module's sources, one file per instrument (tests/win/expected/<gauge>.cpp).
//
// USAGE
//   expected_gauge(slot)        the gauge that belongs in gauge-table slot `slot`
//   Every slot and every bitmap the gauges bring (expected_bitmap_count()) must be in the
//   file, and nothing else.
//   Each gauge gives its chain (one row per depth), its one failure list, its mouse
//   list (every record, the end of list included), its readings (value callbacks,
//   knobs and the gauge callback, run in the order given, once, on the freshly loaded
//   module), the bitmaps it brings, in ascending id order, and the rule each value
//   callback keeps under any value a host hands over (read by the native module tests).
//   The builders below make one row a line: needle(...), sprite(...), reads(...), ...
#ifndef ORVANE_TESTS_WIN_EXPECTED_H
#define ORVANE_TESTS_WIN_EXPECTED_H

#include "frame/gauge_table.h"

#define COUNT_OF(table) static_cast<unsigned>(sizeof(table) / sizeof((table)[0]))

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

// Hostile host values (the native module tests): which callback of an element a rule is
// for, what it may return whatever the host hands over, and the floating-point exceptions
// it may raise doing so.
enum HOSTILE_AXIS : UINT32 {
    AXIS_NEEDLE,   // needle's value
    AXIS_SLIDER_X, // slider, X
    AXIS_SLIDER_Y, // slider, Y
    AXIS_ICON,     // icon's image value
    AXIS_MOVING_X, // moving image, X
    AXIS_MOVING_Y, // moving image, Y
    AXIS_SPRITE_X, // sprite, X shift
    AXIS_SPRITE_Y, // sprite, Y shift
    AXIS_SPRITE_0, // sprite, rotation
    AXIS_TOOLTIP,  // tooltip argument (depth is the argument's index)
};

enum HOSTILE_RULE : UINT32 {
    RULE_CLAMP,     // converted, then held to lo..hi; NaN in gives NaN out
    RULE_PASS,      // the host's value as it comes, bit for bit
    RULE_ONE,       // the constant 1.0
    RULE_COUNTER,   // the attitude bar counter: a whole number in lo..hi
    RULE_ICON,      // the TO/FROM image: 1 for TO, 2 for FROM, else 0
    RULE_REMAINDER, // an hour meter drum: magnitude below hi; NaN for NaN or infinite time
    RULE_COMPASS,   // 360 minus the heading when that lies in 0..360, else 0; never NaN
    RULE_TANK,      // fuel: level fraction times capacity, held to lo..hi
};

// Floating-point exceptions a rule can raise, and on what.
enum HOSTILE_RAISES : unsigned {
    RAISES_NOTHING = 0,
    RAISES_ON_NAN = 1,      // an ordered comparison of NaN (IEEE signalling compare)
    RAISES_ON_HUGE = 2,     // a scaling step overflows for values near the largest double
    RAISES_ON_INFINITE = 4, // the remainder of an infinite dividend is invalid
    RAISES_ON_ZERO_INF = 8, // 0 times infinity is invalid
};

constexpr unsigned clamp_raises = RAISES_ON_NAN;
constexpr unsigned scaled_raises = RAISES_ON_NAN | RAISES_ON_HUGE;
constexpr FLOAT64 no_range = 0.0;

// One callback's rule under hostile values.
struct EXPECTED_HOSTILE {
    UINT32 depth;      // element depth in the chain (tooltip: argument index)
    HOSTILE_AXIS axis; // which callback of the element
    HOSTILE_RULE rule; // what it may return
    FLOAT64 lo;        // the range's low end, where the rule has one
    FLOAT64 hi;        // its high end
    unsigned raises;   // HOSTILE_RAISES bits
    FLOAT64 edges[4];  // host values that convert to lo and hi, where a conversion lies
                       // between (each its own case, with its neighbours)
    UINT32 edge_count; // edges given; 0: lo and hi themselves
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
    const EXPECTED_HOSTILE* hostile;  // every value callback's rule, or null for none
    UINT32 hostile_count;             // rules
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

// A rule without edges, and one with the host values that convert to its ends.
constexpr EXPECTED_HOSTILE hostile(UINT32 depth, HOSTILE_AXIS axis, HOSTILE_RULE rule, FLOAT64 lo,
                                   FLOAT64 hi, unsigned raises) {
    return {depth, axis, rule, lo, hi, raises, {}, 0};
}
constexpr EXPECTED_HOSTILE hostile(UINT32 depth, HOSTILE_AXIS axis, HOSTILE_RULE rule, FLOAT64 lo,
                                   FLOAT64 hi, unsigned raises, FLOAT64 edge_lo, FLOAT64 edge_hi) {
    return {depth, axis, rule, lo, hi, raises, {edge_lo, edge_hi}, 2};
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

// expected_<header>, one per row of frame/instruments.def (expected_airspeed_gauge).
#define ORVANE_INSTRUMENT(slot, ID, name, header, source)                                          \
    extern const EXPECTED_GAUGE expected_##header;
#include "frame/instruments.def"

// The gauge of slot `slot` (0 to GAUGE_SLOT_COUNT - 1).
const EXPECTED_GAUGE& expected_gauge(UINT32 slot);

// The bitmaps the gauges bring, counted over every slot.
unsigned expected_bitmap_count();

extern const EXPECTED_VERSION expected_version;
extern const EXPECTED_VERSION_STRING expected_version_strings[];
extern const unsigned expected_version_string_count;

#endif // ORVANE_TESTS_WIN_EXPECTED_H
