// Orvane host interface: the panel host's records and services as this module uses them.
//
// USAGE
//   Every gauge is constant data in these records. The host loads the module, reads
//   `Linkage`, writes its service table into `ImportTable` and then calls, one at a time
//   on its panel thread:
//     - the gauge callback of each GAUGEHDR       (GAUGEHDR*, service id, extra)
//     - the value callbacks of each element        (element*) -> FLOAT64
//     - the mouse routines of each MOUSERECT child (PIXPOINT*, mouse flags) -> 0
//     - the tooltip argument routines              (see TOOLTIP_ARG_CALLBACK) -> FLOAT64
//     - the seven lifecycle routines of a header   (two of them take one 32-bit value)
//   All values that cross the interface are FLOAT64 unless a field says otherwise.
//   Pixel coordinates are signed, top-left origin, in the gauge's face bitmap.
//
//   The module uses no host result and never tests the PANELS pointer: the host stores
//   it in ImportTable before its first call of any routine but the library entry point.
//
// LAYOUT
//   The offsets of a 32-bit module are written once, in record_layout.def, one row per
//   field and service with how each is known; this header builds the records to them and,
//   on the 32-bit Windows build, pins every row of the def with a static_assert (section
//   "Pinned 32-bit layout" at the end). Routines use FSAPI, stdcall on 32-bit Windows:
//   every routine, the host's services included, pops its own arguments.
//
//   Packing. Modules built for the simulator lay their records out packed to 4 bytes: a
//   variable record holds its FLOAT64 value at +12 and a gauge header is 204 bytes long,
//   neither of which natural alignment (FLOAT64 on 8) can give. So on the 32-bit Windows
//   build, and only there, the records below are declared under pack(4). Records with
//   only 32-bit members come out the same either way; those with a FLOAT64 move it to the
//   next 4-byte boundary. The native 64-bit build and the WebAssembly build link module
//   and host from these same sources, never meet a module built elsewhere, and keep
//   natural alignment: no member there sits off its alignment, so taking the address of
//   a FLOAT64 field stays sound. On 32-bit a packed record's own alignment is 4, so a
//   pointer to a record or to a nested record (&element->source_var) is always aligned;
//   only the address of a FLOAT64 member itself would not be, and no code takes one.
//
// Index of sections
//   Scalar types and calling convention
//   Variables, points, tables and failures
//   Element records
//   Mouse rectangles and tooltips
//   Gauge header
//   Host services
//   Module linkage
//   Pinned 32-bit layout
#ifndef ORVANE_FRAME_HOST_INTERFACE_H
#define ORVANE_FRAME_HOST_INTERFACE_H

#include <stdint.h>

// ---------------------------------------------------------------------------
// Scalar types and calling convention
// ---------------------------------------------------------------------------

typedef double FLOAT64;  // every value that crosses the interface
typedef float FLOAT32;   // texture scales only
typedef uint32_t UINT32; // ids, tokens, flags, counts
typedef int32_t SINT32;  // pixels, service ids, cursors

#if defined(_WIN32) && !defined(_WIN64)
#define FSAPI __stdcall
#else
#define FSAPI
#endif

struct GAUGEHDR;
struct ELEMENT_HEADER;

#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(push, 4) // the records of a 32-bit module (see LAYOUT)
#endif

// ---------------------------------------------------------------------------
// Variables, points, tables and failures
// ---------------------------------------------------------------------------

// Host variable tokens the instruments read, one per row of variables.def (which gives
// the unit the host delivers).
enum VAR_TOKEN : UINT32 {
    VAR_NONE = 0, // no variable
#define ORVANE_VARIABLE(token, ID, name, unit, preview) VAR_##ID = token,
#include "variables.def"
};

// Key events the knobs send (the up-arrow event of each pair first).
enum KEY_EVENT_ID : UINT32 {
    KEY_KOHLSMAN_INC = 65883,   // altimeter pressure setting up, value 1
    KEY_KOHLSMAN_DEC = 65884,   // altimeter pressure setting down, value 1
    KEY_GYRO_DRIFT_INC = 65877, // heading indicator up, value 0
    KEY_GYRO_DRIFT_DEC = 65878, // heading indicator down, value 0
    KEY_VOR1_OBI_INC = 65663,   // VOR1 course up, value 0
    KEY_VOR1_OBI_DEC = 65662,   // VOR1 course down, value 0
};

// The value field of a MODULE_VAR: FLOAT64 for every token but 43, read as an integer.
union VAR_VALUE {
    FLOAT64 n; // numeric value
    UINT32 d;  // integer value (VOR1 TO/FROM)
};

// One host variable, 28 bytes on 32-bit. The module sets only `id`; the host fills in
// the rest.
struct MODULE_VAR {
    UINT32 id;           // token, VAR_NONE for no variable
    void* var_ptr;       // host's handle of the variable, 0 in the module
    UINT32 var_type;     // host's word, 0 in the module
    VAR_VALUE var_value; // current value, written by the host on refresh
    VAR_VALUE var_old;   // value before the last refresh
};

// A pixel point, signed, top-left origin.
struct PIXPOINT {
    SINT32 x; // pixels to the right
    SINT32 y; // pixels down
};

// One entry of a needle's nonlinearity table.
struct NONLINEARITY {
    PIXPOINT pt;     // point on the face the needle points at for `value`
    FLOAT64 value;   // element value
    FLOAT64 degrees; // host's working angle; 0 in the module
};

// Failure keys the lists name, each named for what it stands on in this module.
enum FAILURE_KEY : UINT32 {
    FAIL_NONE = 0,              // ends a list
    FAIL_AIRSPEED = 6,          // airspeed needle
    FAIL_ALTIMETER = 7,         // altimeter drum and needles, action freeze
    FAIL_ATTITUDE = 8,          // all six attitude indicator elements
    FAIL_FUEL_QUANTITY = 10,    // both fuel quantity needles
    FAIL_HEADING = 11,          // heading card
    FAIL_COMPASS = 12,          // compass card (its only key), action freeze
    FAIL_VOR1 = 14,             // VOR1 card, flags and needles
    FAIL_TURN_COORDINATOR = 18, // turn coordinator ball and aircraft symbol
    FAIL_VERTICAL_SPEED = 19,   // vertical speed needle
    FAIL_PANEL = 20,            // every failing element but the compass card
};

// What the host does to an element while a failure is active.
enum FAILURE_ACTION : UINT32 {
    FAIL_ACTION_NONE = 0,
    FAIL_ACTION_FREEZE = 1,
    FAIL_ACTION_ZERO = 2,
};

// One failure-list entry; a record with key FAIL_NONE ends the list.
struct FAILURE_RECORD {
    UINT32 key;      // FAILURE_KEY
    UINT32 action;   // FAILURE_ACTION
    UINT32 reserved; // 0
};

// ---------------------------------------------------------------------------
// Element records
// ---------------------------------------------------------------------------

// Element kind numbers.
enum ELEMENT_KIND : UINT32 {
    ELEMENT_TYPE_STATIC_IMAGE = 0,
    ELEMENT_TYPE_NEEDLE = 1,
    ELEMENT_TYPE_STRING = 2, // numbered by the host; not used by this module
    ELEMENT_TYPE_SLIDER = 3,
    ELEMENT_TYPE_ICON = 4,
    ELEMENT_TYPE_MOVING_IMAGE = 5,
    ELEMENT_TYPE_SPRITE = 6,
};

// Image flags. Every element is loaded with IMAGE_FLAGS_AS_LOADED; only
// IMAGE_BRIGHT changes at run time.
enum IMAGE_FLAG : UINT32 {
    IMAGE_USE_TRANSPARENCY = 0x01, // pure black is transparent
    IMAGE_USE_ERASE = 0x02,        // host keeps a save buffer under the element
    IMAGE_BRIGHT = 0x04,           // drawn lit
    IMAGE_NO_STATIC_BLENDING = 0x80,
    IMAGE_FLAGS_AS_LOADED = 0x83,
};

// The fields every element record starts with: 96 bytes on 32-bit, after which each
// kind's own fields follow. The host's working words are 0 in the module.
struct ELEMENT_HEADER {
    UINT32 element_type;                   // ELEMENT_KIND
    UINT32 resource_id;                    // bitmap id
    PIXPOINT position;                     // face pixels: pivot, corner, or (0, 0)
    PIXPOINT ofs;                          // needle pivot in its bitmap; sprite texture centre
    UINT32 reserved_24[2];                 // 0
    GAUGEHDR* gauge_header;                // the gauge that owns the element
    ELEMENT_HEADER* previous_element;      // host's working field, 0
    ELEMENT_HEADER** next_element;         // null-terminated list drawn over it, or null
    const FAILURE_RECORD* failure_systems; // failure list, or null
    UINT32 image_flags;                    // IMAGE_FLAG bits
    UINT32 aux_image_flags;                // second flags field, 0
    UINT32 host_working[10];               // host's working words, 0
};

struct ELEMENT_NEEDLE;
struct ELEMENT_SLIDER;
struct ELEMENT_ICON;
struct ELEMENT_MOVING_IMAGE;
struct ELEMENT_SPRITE;

// Value callbacks: take the element, return the value the host places it by.
typedef FLOAT64(FSAPI* NEEDLE_UPDATE_CALLBACK)(ELEMENT_NEEDLE* element);
typedef FLOAT64(FSAPI* SLIDER_UPDATE_CALLBACK)(ELEMENT_SLIDER* element);
typedef FLOAT64(FSAPI* ICON_UPDATE_CALLBACK)(ELEMENT_ICON* element);
typedef FLOAT64(FSAPI* MOVING_UPDATE_CALLBACK)(ELEMENT_MOVING_IMAGE* element);
typedef FLOAT64(FSAPI* SPRITE_UPDATE_CALLBACK)(ELEMENT_SPRITE* element);

// Kind 0: a bitmap drawn at `position`.
struct ELEMENT_STATIC_IMAGE {
    ELEMENT_HEADER header; // kind 0
};

// Kind 1: a bitmap lying horizontally, tip right of `ofs`, turned about `position`.
struct ELEMENT_NEEDLE {
    ELEMENT_HEADER header;            // kind 1
    MODULE_VAR source_var;            // element variable
    const NONLINEARITY* nonlinearity; // value-to-point table
    UINT32 nonlinearity_table_size;   // entries in the table
    NEEDLE_UPDATE_CALLBACK update_cb; // value callback
    FLOAT64 needle_angle;             // host's working field, 0
};

// Kind 3: a bitmap moved by value times scale pixels on each axis.
struct ELEMENT_SLIDER {
    ELEMENT_HEADER header;           // kind 3
    MODULE_VAR source_var_x;         // X variable
    FLOAT64 scale_x;                 // pixels per unit
    SLIDER_UPDATE_CALLBACK update_x; // X callback
    MODULE_VAR source_var_y;         // Y variable
    FLOAT64 scale_y;                 // pixels per unit
    SLIDER_UPDATE_CALLBACK update_y; // Y callback
};

// Icon switch types (how a value picks an image).
enum ICON_SWITCH : UINT32 {
    ICON_SWITCH_TYPE_SET_CUR_ICON = 0,
    ICON_SWITCH_TYPE_SET_CUR_USING_RANGE = 1,
    ICON_SWITCH_TYPE_STEP_TO = 2,
    ICON_SWITCH_TYPE_STEP_TO_FLAG = 3, // used by both icons of the module
};

// Kind 4: one of `switch_count` consecutive bitmaps from `resource_id` on.
struct ELEMENT_ICON {
    ELEMENT_HEADER header;          // kind 4
    MODULE_VAR source_var;          // element variable
    UINT32 switch_type;             // ICON_SWITCH
    UINT32 switch_count;            // number of images
    ICON_UPDATE_CALLBACK update_cb; // value callback
};

// Kind 5: a strip bitmap seen through a window, the next bitmap id.
struct ELEMENT_MOVING_IMAGE {
    ELEMENT_HEADER header;           // kind 5
    MODULE_VAR source_var_x;         // X variable
    FLOAT64 min_x;                   // value showing the strip's left end
    FLOAT64 max_x;                   // value showing the strip's right end
    MOVING_UPDATE_CALLBACK update_x; // X callback
    MODULE_VAR source_var_y;         // Y variable
    FLOAT64 min_y;                   // value showing the strip's top end
    FLOAT64 max_y;                   // value showing the strip's bottom end
    MOVING_UPDATE_CALLBACK update_y; // Y callback
};

// Kind 6: a texture turned and shifted under a mask, the next bitmap id.
struct ELEMENT_SPRITE {
    ELEMENT_HEADER header;           // kind 6
    MODULE_VAR source_var_x;         // X shift variable
    FLOAT64 scale_x;                 // pixels per unit
    SPRITE_UPDATE_CALLBACK update_x; // X callback
    MODULE_VAR source_var_y;         // Y shift variable
    FLOAT64 scale_y;                 // pixels per unit
    SPRITE_UPDATE_CALLBACK update_y; // Y callback
    MODULE_VAR source_var_0;         // rotation variable
    FLOAT64 scale_0;                 // degrees per unit
    SPRITE_UPDATE_CALLBACK update_0; // rotation callback
    FLOAT32 texture_scale_x;         // texture magnification, X
    FLOAT32 texture_scale_y;         // texture magnification, Y
};

// The size of an element's whole record, by its kind: what a reader of the chain may read
// behind its header.
constexpr unsigned element_record_size(UINT32 kind) {
    switch (kind) {
    case ELEMENT_TYPE_NEEDLE:
        return sizeof(ELEMENT_NEEDLE);
    case ELEMENT_TYPE_SLIDER:
        return sizeof(ELEMENT_SLIDER);
    case ELEMENT_TYPE_ICON:
        return sizeof(ELEMENT_ICON);
    case ELEMENT_TYPE_MOVING_IMAGE:
        return sizeof(ELEMENT_MOVING_IMAGE);
    case ELEMENT_TYPE_SPRITE:
        return sizeof(ELEMENT_SPRITE);
    default:
        return sizeof(ELEMENT_HEADER);
    }
}

// ---------------------------------------------------------------------------
// Mouse rectangles and tooltips
// ---------------------------------------------------------------------------

// Mouse-rectangle record kinds.
enum MOUSE_RECT_KIND : UINT32 {
    MOUSE_RECT_EOL = 0,    // end of list
    MOUSE_RECT_PARENT = 1, // opens an area
    MOUSE_RECT_CHILD = 2,  // clickable area, box relative to its parent
    MOUSE_RECT_END_PARENT = 3,
    MOUSE_RECT_USER = 4, // help id of the enclosing parent, or a tooltip
};

// Cursors.
enum CURSOR_KIND : SINT32 {
    CURSOR_NONE = -1,
    CURSOR_UPARROW = 1,
    CURSOR_DOWNARROW = 2,
};

// Mouse flags.
enum MOUSE_FLAG : UINT32 {
    MOUSE_LEFTSINGLE = 0x20000000, // left single click
};

// Mouse routine: click point and flags, both ignored by the module; returns 0.
typedef UINT32(FSAPI* MOUSE_FUNCTION)(PIXPOINT* point, UINT32 mouse_flags);

// Tooltip argument routine. The host passes the argument's scaled variable value,
// its token, the format string, the variable record and the gauge; returns the
// FLOAT64 to insert.
typedef FLOAT64(FSAPI* TOOLTIP_ARG_CALLBACK)(FLOAT64 number, UINT32 id, const char* string,
                                             MODULE_VAR* source_var, GAUGEHDR* gauge);

// One argument of a tooltip record. A list carries no closing entry: its length
// is the count in the tooltip record's `event_id`.
struct MOUSE_ARG {
    MODULE_VAR source_var;            // variable inserted
    FLOAT64 scale;                    // multiplies the value
    const NONLINEARITY* nonlinearity; // optional table, or null
    UINT32 nonlinearity_table_size;   // entries in the table
    TOOLTIP_ARG_CALLBACK callback;    // returns the value to insert
};

// The routine field: a mouse routine, or a tooltip record's format string.
union MOUSE_ROUTINE {
    MOUSE_FUNCTION function; // children
    const char* tooltip;     // tooltip record: "%n!format!" inserts
};

// The data word: plain data, or a tooltip record's argument list.
union MOUSE_DATA {
    UINT32 value;         // 0 in every record but the tooltip record
    MOUSE_ARG* arguments; // tooltip record's argument list
};

// A pixel box: x, y, width, height.
struct PIXBOX {
    SINT32 x;
    SINT32 y;
    SINT32 w;
    SINT32 h;
};

// One record of a gauge's mouse-rectangle list, read in order.
struct MOUSERECT {
    UINT32 rect_type;      // MOUSE_RECT_KIND
    PIXBOX relative_box;   // children relative to their parent's box
    SINT32 cursor;         // CURSOR_KIND
    UINT32 help_id;        // host help text; 0 on a tooltip record
    UINT32 mouse_flags;    // MOUSE_FLAG bits a child answers
    UINT32 event_id;       // 0; a tooltip record's argument count
    MOUSE_ROUTINE routine; // mouse routine or tooltip format
    MOUSE_DATA data;       // 0, or a tooltip record's argument list
};

// ---------------------------------------------------------------------------
// Gauge header
// ---------------------------------------------------------------------------

// Gauge callback service ids. The module acts only on PANEL_SERVICE_PRE_UPDATE.
enum PANEL_SERVICE : SINT32 {
    PANEL_SERVICE_PRE_QUERY = 0,
    PANEL_SERVICE_POST_QUERY = 1,
    PANEL_SERVICE_PRE_INSTALL = 2,
    PANEL_SERVICE_POST_INSTALL = 3,
    PANEL_SERVICE_PRE_INITIALIZE = 4,
    PANEL_SERVICE_POST_INITIALIZE = 5,
    PANEL_SERVICE_PRE_UPDATE = 6,
    PANEL_SERVICE_POST_UPDATE = 7,
    PANEL_SERVICE_PRE_GENERATE = 8,
    PANEL_SERVICE_POST_GENERATE = 9,
    PANEL_SERVICE_PRE_DRAW = 10,
    PANEL_SERVICE_POST_DRAW = 11,
    PANEL_SERVICE_PRE_KILL = 12,
    PANEL_SERVICE_POST_KILL = 13,
};

typedef void(FSAPI* GAUGE_CALLBACK)(GAUGEHDR* gauge, SINT32 service_id, UINT32 extra);
typedef void(FSAPI* QUERY_ROUTINE)(void);
typedef void(FSAPI* INSTALL_ROUTINE)(UINT32 value);
typedef void(FSAPI* INITIALIZE_ROUTINE)(void);
typedef void(FSAPI* UPDATE_ROUTINE)(void);
typedef void(FSAPI* GENERATE_ROUTINE)(UINT32 value);
typedef void(FSAPI* DRAW_ROUTINE)(void);
typedef void(FSAPI* KILL_ROUTINE)(void);

enum : UINT32 { GAUGE_HEADER_VERSION = 800 };

// One instrument, 204 bytes on 32-bit. Every field the module does not name is 0.
struct GAUGEHDR {
    UINT32 gauge_header_version;    // GAUGE_HEADER_VERSION
    const char* gauge_name;         // name a panel configuration asks for
    ELEMENT_HEADER** elements_list; // one cell naming the top element
    QUERY_ROUTINE query_routine;    // lifecycle routines, in this order
    INSTALL_ROUTINE install_routine;
    INITIALIZE_ROUTINE initialize_routine;
    UPDATE_ROUTINE update_routine;
    GENERATE_ROUTINE generate_routine;
    DRAW_ROUTINE draw_routine;
    KILL_ROUTINE kill_routine;
    void* reserved1;               // 0
    UINT32 size_x_mm;              // width, equal to the face's pixel width
    UINT32 size_y_mm;              // 0
    FLOAT32 x_adjust;              // size adjustment, 0
    FLOAT32 y_adjust;              // size adjustment, 0
    void* reserved2;               // 0
    void* reserved3;               // 0
    PIXPOINT position;             // host's working field, 0
    void* reserved4;               // 0
    MOUSERECT* mouse_rect;         // mouse-rectangle list
    GAUGE_CALLBACK gauge_callback; // called with each panel service id
    UINT32 user_data;              // 0
    const char* parameters;        // parameter text, null
    const char* usage;             // usage text, null
    SINT32 reserved5;              // 0
    void* reserved6;               // 0
    PIXPOINT outside_size;         // host's working field, 0
    FLOAT64 x_adjust_outside;      // host's working field, 0
    FLOAT64 y_adjust_outside;      // host's working field, 0
    UINT32 flags;                  // host's working field, 0
    GAUGEHDR* next_gauge;          // host's working field, 0
    UINT32 host_working[16];       // host's working words to the header's end, 0
};

// ---------------------------------------------------------------------------
// Host services
// ---------------------------------------------------------------------------

// A slot of the service table that no module at hand is seen to call. A host fills
// every one with a routine of its own (one that pops nothing: the words a caller would
// push there are unknown), so that no call reaches address 0.
typedef UINT32(FSAPI* SERVICE_SLOT)(void);

// A named variable's id, as the named-variable services give it.
typedef SINT32 NAMED_VAR_ID;

// The host's service table, whose pointer the host writes into ImportTable. Each member
// sits at its offset in record_layout.def (pinned below); the reserved slots between
// stand for entries this module does not call. ORDER: by offset. The module calls only
// the element-list services, trigger_key_event and lookup_var; a host serves every
// member.
struct PANELS {
    SERVICE_SLOT reserved_00[24]; // +0x00 ... +0x5C
    UINT32(FSAPI* element_list_query)(ELEMENT_HEADER* element);
    UINT32(FSAPI* element_list_install)(ELEMENT_HEADER* element, UINT32 value);
    UINT32(FSAPI* element_list_initialize)(ELEMENT_HEADER* element);
    UINT32(FSAPI* element_list_update)(ELEMENT_HEADER* element);
    UINT32(FSAPI* element_list_generate)(ELEMENT_HEADER* element, UINT32 value);
    UINT32(FSAPI* element_list_draw)(ELEMENT_HEADER* element);
    UINT32(FSAPI* element_list_plot)(ELEMENT_HEADER* element); // between draw and kill
    UINT32(FSAPI* element_list_kill)(ELEMENT_HEADER* element);
    SERVICE_SLOT reserved_80[4];                                     // +0x80 ... +0x8C
    UINT32(FSAPI* trigger_key_event)(UINT32 event_id, UINT32 value); // send a key event
    UINT32(FSAPI* service_0x94)(void* buffer, UINT32 length, const char* name);
    SERVICE_SLOT reserved_98[2];              // +0x98, +0x9C
    void(FSAPI* lookup_var)(MODULE_VAR* var); // refresh var_value
    UINT32(FSAPI* service_0xA4)(const char* name);
    SERVICE_SLOT reserved_A8[9];                                    // +0xA8 ... +0xC8
    NAMED_VAR_ID(FSAPI* register_named_variable)(const char* name); // an id for a name
    NAMED_VAR_ID(FSAPI* check_named_variable)(const char* name);    // the same
    FLOAT64(FSAPI* get_named_variable_value)(NAMED_VAR_ID id);      // its value
    SERVICE_SLOT reserved_D8[1];                                    // +0xD8
    void(FSAPI* set_named_variable_value)(NAMED_VAR_ID id, FLOAT64 value);
    SERVICE_SLOT reserved_E0[24]; // +0xE0 ... +0x13C
    UINT32(FSAPI* service_0x140)(void* routine, UINT32 zero);
    UINT32(FSAPI* service_0x144)(void* routine, UINT32 zero);
    SERVICE_SLOT reserved_148[46]; // +0x148 ... +0x1FC, the table's end
};

// Slots of the service table: every member above is one pointer, so the table is also an
// array of this many slots, slot n at byte 4n on 32-bit.
inline constexpr unsigned service_slot_count = 128;
static_assert(sizeof(PANELS) == service_slot_count * sizeof(SERVICE_SLOT));

// The 32-bit argument words a service pops, by its type: what record_layout.def's `words`
// column states.
template <typename R, typename... A> constexpr unsigned argument_words(R(FSAPI*)(A...)) {
    return (0u + ... + static_cast<unsigned>((sizeof(A) + 3) / 4));
}

// ---------------------------------------------------------------------------
// Module linkage
// ---------------------------------------------------------------------------

enum : UINT32 {
    MODULE_ID = 0x13,
    LINK_VERSION = 0x900,
    PANELS_ENTRY_ID = 0x0F, // ImportTable entry that carries the PANELS pointer
};

typedef void(FSAPI* MODULE_ROUTINE)(void);

// One ImportTable entry: an id and the pointer the host writes.
struct IMPORT_ENTRY {
    UINT32 fnID;   // PANELS_ENTRY_ID, or 0 at the end
    PANELS* fnptr; // written by the host
};

// The module's import table: the PANELS entry, then the end entry.
struct IMPORT_TABLE {
    IMPORT_ENTRY PANELSentry; // id PANELS_ENTRY_ID
    IMPORT_ENTRY nullentry;   // id 0, null
};

// The exported linkage: module routines and the null-terminated gauge table.
template <UINT32 gauge_count> struct LINKAGE {
    UINT32 ModuleID;                             // MODULE_ID
    MODULE_ROUTINE ModuleInit;                   // module_init
    MODULE_ROUTINE ModuleDeinit;                 // module_deinit
    UINT32 ModuleFlags;                          // reserved, 0
    UINT32 ModulePriority;                       // reserved, 0
    UINT32 ModuleVersion;                        // LINK_VERSION
    GAUGEHDR* gauge_header_ptr[gauge_count + 1]; // the gauges, then null
};

#if defined(_WIN32) && !defined(_WIN64)
#pragma pack(pop)
#endif

// ---------------------------------------------------------------------------
// Pinned 32-bit layout
// ---------------------------------------------------------------------------

#if defined(_WIN32) && !defined(_WIN64)
#include <stddef.h>
static_assert(sizeof(void*) == 4);
// Every row of the def, as it states it. The linkage record is pinned in its one-gauge
// form: its fields before the gauge table do not depend on the count.
#define LINKAGE LINKAGE<1>
#define ORVANE_RECORD(record, size, evidence)                                                      \
    static_assert(sizeof(record) == size, #record " is " #size " bytes");
#define ORVANE_FIELD(record, field, offset, evidence)                                              \
    static_assert(offsetof(record, field) == offset, #record "." #field " sits at " #offset);
#define ORVANE_SERVICE(service, offset, words, evidence)                                           \
    static_assert(offsetof(PANELS, service) == offset, "PANELS." #service " sits at " #offset);    \
    static_assert(argument_words(decltype(PANELS::service){}) == words,                            \
                  "PANELS." #service " pops " #words " words");
#include "record_layout.def"
#undef LINKAGE
static_assert(sizeof(PANELS) == 0x200);
static_assert(sizeof(LINKAGE<18>) == 100);
#endif

#endif // ORVANE_FRAME_HOST_INTERFACE_H
