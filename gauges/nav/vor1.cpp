// Orvane VOR1 indicator: the first navigation receiver. A course card turned by the
// selected course, a course-deviation needle, a glide-slope needle and two flag windows.
//
// Inputs   token 40  VOR1 course deviation      -127 (left) to 127 (right)
//          token 41  VOR1 glide-slope deviation -119 (up) to 119 (down)
//          token 43  VOR1 TO/FROM indication    unsigned 32-bit: 1 TO, 2 FROM, else off
//          token 44  VOR1 glide-slope flag      icon image index
//          token 45  VOR1 selected course       degrees (card rotation and tooltip)
//          token 10  panel lights               non-zero is on
// Shows    card 0x1048 turned by the course; needles 0x1055 (glide slope), 0x1056
//          (course) over face 0x1047; flags 0x1050-0x1051 (GS) and 0x1052-0x1054 (TO/FROM)
// Clicks   OBS knob at (0, 180, 60, 60): upper half sends 65662, lower half 65663, both
//          value 0; its tooltip shows the selected course ("007 Degrees")
// Failures keys 20 and 14 zero the card, both flags and both needles (the host's
//          doing); the face has no list
// Reads    private variables, one per callback (vor1_course_var, vor1_glideslope_var,
//          vor1_gs_flag_var, vor1_obs_var for the tooltip): each callback looks its
//          value up itself and keeps it in its static; the card's rotation has no
//          callback and turns by its own variable. The gauge callback reads the TO/FROM
//          integer into vor1_tofrom and chooses vor1_tofrom_icon, which the flag's
//          callback returns without a host call.
// Nothing is converted or clamped: every value goes to the host as it came.
#include "gauges/nav/vor1.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr UINT32 vor1_chain_length = 6; // face, card, two flags, two needles
constexpr UINT32 vor1_lit_count = 6;
constexpr UINT32 vor1_obs_help = 0xab73;
constexpr UINT32 vor1_dial_help = 0xab72;
constexpr UINT32 vor1_knob_event_value = 0;

constinit MODULE_VAR vor1_course_var = module_var(VAR_VOR1_CDI);
constinit MODULE_VAR vor1_glideslope_var = module_var(VAR_VOR1_GSI);
constinit MODULE_VAR vor1_tofrom_var = module_var(VAR_VOR1_TOFROM);
constinit MODULE_VAR vor1_gs_flag_var = module_var(VAR_VOR1_GS_FLAG);
constinit MODULE_VAR vor1_obs_var = module_var(VAR_VOR1_OBS);

constinit FLOAT64 vor1_course = 0.0;
constinit FLOAT64 vor1_glideslope = 0.0;
constinit FLOAT64 vor1_gs_flag = 0.0;
constinit FLOAT64 vor1_obs = 0.0;
constinit UINT32 vor1_tofrom = 0;
constinit UINT32 vor1_tofrom_icon = VOR1_TOFROM_ICON_OFF;

// Course deviation as the receiver gives it.
FLOAT64 FSAPI vor1_course_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&vor1_course_var);
    vor1_course = vor1_course_var.var_value.n;
    return vor1_course;
}

// Glide-slope deviation as the receiver gives it.
FLOAT64 FSAPI vor1_glideslope_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&vor1_glideslope_var);
    vor1_glideslope = vor1_glideslope_var.var_value.n;
    return vor1_glideslope;
}

// Glide-slope flag image as the receiver gives it.
FLOAT64 FSAPI vor1_gs_flag_cb(ELEMENT_ICON* /*element*/) {
    lookup_var(&vor1_gs_flag_var);
    vor1_gs_flag = vor1_gs_flag_var.var_value.n;
    return vor1_gs_flag;
}

// The TO/FROM image chosen at the latest pre-update; no host call.
FLOAT64 FSAPI vor1_tofrom_flag_cb(ELEMENT_ICON* /*element*/) {
    return static_cast<FLOAT64>(vor1_tofrom_icon);
}

// The selected course inserted into the knob's tooltip; the host's arguments are unused.
FLOAT64 FSAPI vor1_obs_tooltip_cb(FLOAT64 /*number*/, UINT32 /*id*/, const char* /*string*/,
                                  MODULE_VAR* /*source_var*/, GAUGEHDR* /*gauge*/) {
    lookup_var(&vor1_obs_var);
    vor1_obs = vor1_obs_var.var_value.n;
    return vor1_obs;
}

// Upper half of the knob: course down one step.
UINT32 FSAPI vor1_obs_down(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    trigger_key_event(KEY_VOR1_OBI_DEC, vor1_knob_event_value);
    return 0;
}

// Lower half of the knob: course up one step.
UINT32 FSAPI vor1_obs_up(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    trigger_key_event(KEY_VOR1_OBI_INC, vor1_knob_event_value);
    return 0;
}

// Backlighting first; then the receiver's TO/FROM integer becomes the icon's image.
void FSAPI vor1_gauge_cb(GAUGEHDR* gauge, SINT32 service_id, UINT32 extra) {
    if (service_id != PANEL_SERVICE_PRE_UPDATE) return;
    static_assert(vor1_lit_count <= vor1_chain_length,
                  "lit_count beyond the chain length stated beside the records");
    apply_backlight<vor1_lit_count>(gauge, service_id, extra);
    lookup_var(&vor1_tofrom_var);
    vor1_tofrom = vor1_tofrom_var.var_value.d;
    switch (vor1_tofrom) {
    case VOR1_TOFROM_TO:
        vor1_tofrom_icon = VOR1_TOFROM_ICON_TO;
        break;
    case VOR1_TOFROM_FROM:
        vor1_tofrom_icon = VOR1_TOFROM_ICON_FROM;
        break;
    default:
        vor1_tofrom_icon = VOR1_TOFROM_ICON_OFF;
        break;
    }
}

// Glide-slope needle tip points on the right of the face, in stored order (up negative).
constexpr NONLINEARITY vor1_glideslope_needle_rows[] = {
    {{167, 82}, -119.0, 0.0}, // full up
    {{174, 103}, -59.5, 0.0}, // half up
    {{179, 125}, 0.0, 0.0},   // on the glide slope
    {{174, 146}, 59.5, 0.0},  // half down
    {{168, 166}, 119.0, 0.0}, // full down
};
constinit const NONLINEARITY (&vor1_glideslope_needle_table)[VOR1_GLIDESLOPE_TABLE_SIZE] =
    pinned<VOR1_GLIDESLOPE_TABLE_SIZE>(vor1_glideslope_needle_rows);

// Course needle tip points along the bottom of the face. ORDER: centre first, then the
// two ends (left negative), as the host is handed it.
constexpr NONLINEARITY vor1_course_needle_rows[] = {
    {{123, 170}, 0.0, 0.0},   // on course
    {{60, 162}, -127.0, 0.0}, // full left
    {{184, 162}, 127.0, 0.0}, // full right
};
constinit const NONLINEARITY (&vor1_course_needle_table)[VOR1_COURSE_TABLE_SIZE] =
    pinned<VOR1_COURSE_TABLE_SIZE>(vor1_course_needle_rows);

constexpr FAILURE_LIST<2> vor1_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_VOR1, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, card, glide-slope flag, TO/FROM flag, glide-slope needle, course needle.
constinit ELEMENT_NEEDLE vor1_course_needle =
    needle(VOR1_COURSE_NEEDLE_BITMAP, {125, 72}, {0, 2}, &vor1_gauge, nullptr,
           vor1_failures.records, VAR_VOR1_CDI, vor1_course_needle_rows, vor1_course_needle_cb);

constinit NEXT_LIST<1> vor1_glideslope_next = next_list({&vor1_course_needle.header});

constinit ELEMENT_NEEDLE vor1_glideslope_needle = needle(
    VOR1_GLIDESLOPE_NEEDLE_BITMAP, {70, 125}, {0, 2}, &vor1_gauge, vor1_glideslope_next.entries,
    vor1_failures.records, VAR_VOR1_GSI, vor1_glideslope_needle_rows, vor1_glideslope_needle_cb);

constinit NEXT_LIST<1> vor1_tofrom_next = next_list({&vor1_glideslope_needle.header});

constinit ELEMENT_ICON vor1_tofrom_flag_icon = {
    element_header(ELEMENT_TYPE_ICON, VOR1_TOFROM_FLAG_BITMAP, {114, 175}, {0, 0}, &vor1_gauge,
                   vor1_tofrom_next.entries, vor1_failures.records),
    module_var(VAR_NONE),
    ICON_SWITCH_TYPE_STEP_TO_FLAG,
    VOR1_TOFROM_FLAG_IMAGES,
    vor1_tofrom_flag_cb,
};

constinit NEXT_LIST<1> vor1_gs_flag_next = next_list({&vor1_tofrom_flag_icon.header});

constinit ELEMENT_ICON vor1_gs_flag_icon = {
    element_header(ELEMENT_TYPE_ICON, VOR1_GS_FLAG_BITMAP, {156, 112}, {0, 0}, &vor1_gauge,
                   vor1_gs_flag_next.entries, vor1_failures.records),
    module_var(VAR_VOR1_GS_FLAG),
    ICON_SWITCH_TYPE_STEP_TO_FLAG,
    VOR1_GS_FLAG_IMAGES,
    vor1_gs_flag_cb,
};

constinit NEXT_LIST<1> vor1_card_next = next_list({&vor1_gs_flag_icon.header});

// The course card turns by the selected course itself (token 45, one degree per degree).
constinit ELEMENT_SPRITE vor1_card = {
    element_header(ELEMENT_TYPE_SPRITE, VOR1_CARD_BITMAP, {0, 0}, {125, 125}, &vor1_gauge,
                   vor1_card_next.entries, vor1_failures.records),
    module_var(VAR_NONE),
    0.0,
    nullptr,
    module_var(VAR_NONE),
    0.0,
    nullptr,
    module_var(VAR_VOR1_OBS),
    1.0,
    nullptr,
    1.0f,
    1.0f,
};

constinit NEXT_LIST<1> vor1_face_next = next_list({&vor1_card.header});

constinit ELEMENT_STATIC_IMAGE vor1_face =
    static_image(VOR1_FACE_BITMAP, {0, 0}, &vor1_gauge, vor1_face_next.entries, nullptr);

constinit ELEMENT_HEADER* vor1_elements[] = {&vor1_face.header};

// The knob's one tooltip argument; the list has no closing entry (the count bounds it).
constinit MOUSE_ARG vor1_obs_tooltip_args[] = {
    {module_var(VAR_VOR1_OBS), 1.0, nullptr, 0, vor1_obs_tooltip_cb},
};
static_assert(sizeof(vor1_obs_tooltip_args) / sizeof(vor1_obs_tooltip_args[0]) ==
              VOR1_OBS_TOOLTIP_ARGS);

constinit MOUSERECT vor1_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_parent({0, 180, 60, 60}, vor1_obs_help), // the OBS knob
    mouse_tooltip("Omni Bearing Selector Knob (Nav1) (%1!03.0f! Degrees)", VOR1_OBS_TOOLTIP_ARGS,
                  vor1_obs_tooltip_args),
    mouse_child({0, 0, 60, 30}, CURSOR_DOWNARROW, vor1_obs_down),
    mouse_child({0, 30, 60, 30}, CURSOR_UPARROW, vor1_obs_up),
    mouse_end_parent(),
    mouse_parent({0, 0, 250, 194}, vor1_dial_help), // the dial above the knob
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end_of_list(),
};
static_assert(sizeof(vor1_mouse) / sizeof(vor1_mouse[0]) == VOR1_MOUSE_RECORDS);

constinit GAUGEHDR vor1_gauge =
    gauge_header<&vor1_gauge>("VOR1", vor1_elements, VOR1_FACE_WIDTH_PX, vor1_mouse, vor1_gauge_cb);
