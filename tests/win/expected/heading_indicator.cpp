// Orvane Windows checks: the heading indicator, slot 3: a compass card (sprite) turned by
// its own gyro-heading variable, no callback, and a knob that sends the gyro's events.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_HEADING, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 2);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1016, {0, 0}, false), // face
    sprite(1, 0x1017, {125, 125}, scaled(VAR_NONE, 0.0, false), scaled(VAR_NONE, 0.0, false),
           scaled(VAR_GYRO_HEADING, 1.0, false), 1.0f, 1.0f, true), // compass card
};
static_assert(COUNT_OF(elements) == 2);

// ORDER: stored. The knob's children reach y 301, below the 250-pixel face.
const EXPECTED_MOUSE mouse[] = {
    parent({0, 0, 0, 0}, 0),
    parent({89, 216, 72, 86}, 0), // knob area
    help(0x3208),
    child({0, 0, 31, 86}, CURSOR_DOWNARROW, KEY_GYRO_DRIFT_DEC, 0),
    child({32, 0, 31, 86}, CURSOR_UPARROW, KEY_GYRO_DRIFT_INC, 0),
    end_parent(),
    parent({0, 0, 250, 215}, 0), // dial
    help(0x3208),
    end_parent(),
    end_parent(),
    end_of_list(),
};
static_assert(COUNT_OF(mouse) == 11);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1016, 250, 250, 8, "Heading indicator face"},
    {0x1017, 250, 250, 8, "Heading indicator compass card"},
    {0x1018, 250, 250, 8, "Heading indicator card mask"},
};
static_assert(COUNT_OF(bitmaps) == 3);

} // namespace

// No value callback: the host turns the card from its own variable.
const EXPECTED_GAUGE expected_heading_gauge = {
    .slot = GAUGE_HEADING_INDICATOR,
    .name = "Heading Indicator",
    .width_mm = 250,
    .lit_count = 2,
    .pre_update_token = VAR_NONE,
    .elements = elements,
    .element_count = COUNT_OF(elements),
    .failures = failures,
    .failure_count = COUNT_OF(failures),
    .mouse = mouse,
    .mouse_count = COUNT_OF(mouse),
    .readings = nullptr,
    .reading_count = 0,
    .bitmaps = bitmaps,
    .bitmap_count = COUNT_OF(bitmaps),
    .hostile = nullptr,
    .hostile_count = 0,
};
