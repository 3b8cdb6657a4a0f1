// Orvane Windows checks: the VOR1 indicator, slot 12: a course card (sprite) on its own
// variable, two flag icons, two deviation needles, a gauge callback that turns the
// TO/FROM integer into the flag's image, and the course knob with its tooltip.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_VOR1, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 2);

// Glide-slope deviation, negative up along the right edge. ORDER: stored.
// clang-format off
const NONLINEARITY glideslope_table[] = {
    {{167, 82}, -119.0, 0.0}, // top
    {{174, 103}, -59.5, 0.0},
    {{179, 125}, 0.0, 0.0},   // centre
    {{174, 146}, 59.5, 0.0},
    {{168, 166}, 119.0, 0.0}, // bottom
};
// clang-format on
static_assert(COUNT_OF(glideslope_table) == 5);

// Course deviation, negative left along the bottom. ORDER: stored, centre first.
const NONLINEARITY course_table[] = {
    {{123, 170}, 0.0, 0.0},   // centre
    {{60, 162}, -127.0, 0.0}, // full left
    {{184, 162}, 127.0, 0.0}, // full right
};
static_assert(COUNT_OF(course_table) == 3);

// ORDER: depth. Every element but the face names the failure list.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1047, {0, 0}, false), // face
    sprite(1, 0x1048, {125, 125}, scaled(VAR_NONE, 0.0, false), scaled(VAR_NONE, 0.0, false),
           scaled(VAR_VOR1_OBS, 1.0, false), 1.0f, 1.0f, true),             // course card
    icon(2, 0x1050, {156, 112}, variable(VAR_VOR1_GS_FLAG, true), 2, true), // glide-slope flag
    icon(3, 0x1052, {114, 175}, variable(VAR_NONE, true), 3, true),         // TO/FROM flag
    needle(4, 0x1055, {70, 125}, {0, 2}, VAR_VOR1_GSI, glideslope_table, true),
    needle(5, 0x1056, {125, 72}, {0, 2}, VAR_VOR1_CDI, course_table, true),
};
static_assert(COUNT_OF(elements) == 6);

// The knob's one tooltip argument; the list has no closing entry.
const EXPECTED_TOOLTIP_ARG obs_arguments[] = {
    {VAR_VOR1_OBS, 1.0, true},
};
static_assert(COUNT_OF(obs_arguments) == 1);

enum : UINT32 { OBS_TOOLTIP = 2 }; // mouse index of the tooltip record

// ORDER: stored. Parents carry their own help ids. In face pixels the knob's halves
// are y 180..209 (down) and 210..239 (up).
const EXPECTED_MOUSE mouse[] = {
    parent({0, 0, 0, 0}, 0),
    parent({0, 180, 60, 60}, 0xab73), // course knob
    tooltip("Omni Bearing Selector Knob (Nav1) (%1!03.0f! Degrees)", obs_arguments),
    child({0, 0, 60, 30}, CURSOR_DOWNARROW, KEY_VOR1_OBI_DEC, 0),
    child({0, 30, 60, 30}, CURSOR_UPARROW, KEY_VOR1_OBI_INC, 0),
    end_parent(),
    parent({0, 0, 250, 194}, 0xab72), // dial above the knob
    end_parent(),
    end_parent(),
    end_of_list(),
};
static_assert(COUNT_OF(mouse) == 10);

enum : UINT32 { TOFROM = 3 }; // depth of the TO/FROM icon

// ORDER: as run. Nothing is converted or clamped.
const EXPECTED_READING readings[] = {
    reads_nothing(TOFROM, FIELD_MAIN, 0.0), // striped flag before the first pre-update
    after_pre_update(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 2.0, 2.0),    // FROM
    after_other_service(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 1.0, 2.0), // unchanged
    after_pre_update(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 1.0, 1.0),    // TO
    after_pre_update(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 3.0, 0.0),
    after_pre_update(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 2.0, 2.0),
    after_pre_update(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 43.0, 0.0),
    after_pre_update(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 0.0, 0.0),
    after_pre_update(TOFROM, FIELD_MAIN, VAR_VOR1_TOFROM, 4294967295.0, 0.0),
    reads(2, FIELD_MAIN, VAR_VOR1_GS_FLAG, 1.0, 1.0),
    reads(2, FIELD_MAIN, VAR_VOR1_GS_FLAG, 0.0, 0.0),
    reads(4, FIELD_MAIN, VAR_VOR1_GSI, -119.0, -119.0),
    reads(4, FIELD_MAIN, VAR_VOR1_GSI, 59.5, 59.5),
    reads(4, FIELD_MAIN, VAR_VOR1_GSI, 300.0, 300.0),
    reads(5, FIELD_MAIN, VAR_VOR1_CDI, -127.0, -127.0),
    reads(5, FIELD_MAIN, VAR_VOR1_CDI, 12.25, 12.25),
    reads(5, FIELD_MAIN, VAR_VOR1_CDI, -500.0, -500.0),
    reads(5, FIELD_MAIN, VAR_VOR1_CDI, not_a_number, not_a_number),
    reads(OBS_TOOLTIP, FIELD_TOOLTIP_ARG, VAR_VOR1_OBS, 7.0, 7.0),
    reads(OBS_TOOLTIP, FIELD_TOOLTIP_ARG, VAR_VOR1_OBS, 359.6, 359.6),
    reads(OBS_TOOLTIP, FIELD_TOOLTIP_ARG, VAR_VOR1_OBS, -10.0, -10.0),
};
static_assert(COUNT_OF(readings) == 21);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1047, 250, 250, 8, "VOR1 face"},
    {0x1048, 250, 250, 8, "VOR1 course card"},
    {0x1049, 250, 250, 8, "VOR1 card mask"},
    {0x1050, 22, 7, 8, "VOR1 glide-slope flag: off"},
    {0x1051, 22, 7, 24, "VOR1 glide-slope flag: GS"}, // the one 24-bit bitmap
    {0x1052, 22, 7, 8, "VOR1 TO/FROM flag: off"},
    {0x1053, 22, 7, 8, "VOR1 TO/FROM flag: TO"},
    {0x1054, 22, 7, 8, "VOR1 TO/FROM flag: FROM"},
    {0x1055, 110, 6, 8, "VOR1 glide-slope needle"},
    {0x1056, 100, 6, 8, "VOR1 course needle"},
};
static_assert(COUNT_OF(bitmaps) == 10);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(2, AXIS_ICON, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(3, AXIS_ICON, RULE_ICON, 0.0, 2.0, RAISES_NOTHING),
    hostile(4, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(5, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(0, AXIS_TOOLTIP, RULE_PASS, no_range, no_range, RAISES_NOTHING),
};
static_assert(COUNT_OF(hostile_rules) == 5);

} // namespace

// The gauge callback looks up the TO/FROM integer after the panel lights.
const EXPECTED_GAUGE expected_vor1_gauge = {
    .slot = GAUGE_VOR1,
    .name = "VOR1",
    .width_mm = 250,
    .lit_count = 6,
    .pre_update_token = VAR_VOR1_TOFROM,
    .elements = elements,
    .element_count = COUNT_OF(elements),
    .failures = failures,
    .failure_count = COUNT_OF(failures),
    .mouse = mouse,
    .mouse_count = COUNT_OF(mouse),
    .readings = readings,
    .reading_count = COUNT_OF(readings),
    .bitmaps = bitmaps,
    .bitmap_count = COUNT_OF(bitmaps),
    .hostile = hostile_rules,
    .hostile_count = COUNT_OF(hostile_rules),
};
