// Orvane fuel quantity gauges: the left and the right wing tank in gallons, one needle
// each over a vertical scale marked F, 3/4, 1/2, 1/4 and E, under a cover plate.
//
// Inputs   tank level        fraction of capacity times 8388608 (8388608 is full)
//          tank capacity     gallons
//          token 10          panel lights, non-zero is on
// Shows    the tank's contents, 0 to 26.5 gal: needle 0x1065 over face 0x1064, under
//          cover plate 0x1066; the three bitmaps serve both gauges. The lights reach
//          the face and the needle only: the cover plate is never lit.
// Clicks   none; the gauge's help id over the whole face
// Failures keys 20 and 10 zero the needle (the host's doing); face and cover plate have
//          no list
// Reads    private variables, the tank's level and capacity: the callback multiplies
//          two host values, so it looks both up itself and keeps each in a static; the
//          needle's own variable (the level token) is left to the host
//
// The twins. Everything not in this table is the same in both gauges.
//
//                         left                      right
//   gauge name            "Left Fuel Quantity"      "Right Fuel Quantity"
//   gauge table entry     15                        16
//   help id               0x3116                    0x3117
//   needle's variable     token 291                 token 297
//   value callback        fuel_left_needle_cb       fuel_right_needle_cb
//   level variable        fuel_left_level_var 291   fuel_right_level_var 297
//   capacity variable     fuel_left_capacity_var    fuel_right_capacity_var
//                         292                       298
//   result static         fuel_left_quantity        fuel_right_quantity
//   capacity static       fuel_left_capacity        fuel_right_capacity
#include "gauges/engine/fuel_quantity.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 fuel_full_level = 8388608.0; // the level token's full tank
constexpr FLOAT64 fuel_max_gal = 26.5;
constexpr FLOAT64 fuel_min_gal = 0.0;
constexpr UINT32 fuel_lit_count = 2; // face and needle, not the cover plate
static_assert(fuel_lit_count < FUEL_CHAIN_LENGTH, "the cover plate at depth 2 stays unlit");

// The needle callback of both gauges, on one twin's variables and statics: level as a
// fraction of a full tank, times the capacity, each step kept in the result; then
// clamped to the scale.
template <MODULE_VAR* level_var, MODULE_VAR* capacity_var, FLOAT64* quantity, FLOAT64* capacity>
FLOAT64 fuel_tank_gal() {
    lookup_var(level_var);
    *quantity = level_var->var_value.n;
    lookup_var(capacity_var);
    *capacity = capacity_var->var_value.n;
    *quantity = *quantity / fuel_full_level;
    *quantity = *capacity * *quantity;
    if (*quantity > fuel_max_gal) *quantity = fuel_max_gal;
    if (*quantity < fuel_min_gal) *quantity = fuel_min_gal;
    return *quantity;
}

// Needle tip points on the scale, in stored order, full first (gallons).
constexpr NONLINEARITY fuel_needle_rows[] = {
    {{88, 46}, 26.5, 0.0},  // F
    {{88, 68}, 19.88, 0.0}, // 3/4
    {{88, 87}, 13.0, 0.0},  // 1/2, stored as 13
    {{88, 106}, 6.62, 0.0}, // 1/4
    {{88, 130}, 0.0, 0.0},  // E
};
constinit const NONLINEARITY (&fuel_needle_table)[FUEL_TABLE_SIZE] =
    pinned<FUEL_TABLE_SIZE>(fuel_needle_rows);
static_assert(table_runs(fuel_needle_rows, fuel_max_gal, fuel_min_gal),
              "the table ends where the clamp does, full first");

constexpr FAILURE_LIST<2> fuel_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_FUEL_QUANTITY, FAIL_ACTION_ZERO, 0},
});

// ---------------------------------------------------------------------------
// Left tank
// ---------------------------------------------------------------------------

constinit MODULE_VAR fuel_left_level_var = module_var(VAR_LEFT_TANK_LEVEL);
constinit MODULE_VAR fuel_left_capacity_var = module_var(VAR_LEFT_TANK_CAPACITY);
constinit FLOAT64 fuel_left_quantity = 0.0;
constinit FLOAT64 fuel_left_capacity = 0.0;

// The left tank's contents in gallons, 0 to 26.5.
FLOAT64 FSAPI fuel_left_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    return fuel_tank_gal<&fuel_left_level_var, &fuel_left_capacity_var, &fuel_left_quantity,
                         &fuel_left_capacity>();
}

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle, cover plate.
constinit ELEMENT_STATIC_IMAGE fuel_left_cover =
    static_image(FUEL_COVER_BITMAP, {0, 0}, &fuel_left_gauge, nullptr, nullptr);
constinit NEXT_LIST<1> fuel_left_needle_next = next_list({&fuel_left_cover.header});
constinit ELEMENT_NEEDLE fuel_left_needle =
    needle(FUEL_NEEDLE_BITMAP, {20, 86}, {1, 5}, &fuel_left_gauge, fuel_left_needle_next.entries,
           fuel_failures.records, VAR_LEFT_TANK_LEVEL, fuel_needle_rows, fuel_left_needle_cb);
constinit NEXT_LIST<1> fuel_left_face_next = next_list({&fuel_left_needle.header});
constinit ELEMENT_STATIC_IMAGE fuel_left_face =
    static_image(FUEL_FACE_BITMAP, {0, 0}, &fuel_left_gauge, fuel_left_face_next.entries, nullptr);
constinit ELEMENT_HEADER* fuel_left_elements[] = {&fuel_left_face.header};

constinit MOUSERECT fuel_left_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3116),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR fuel_left_gauge = gauge_header<&fuel_left_gauge>(
    "Left Fuel Quantity", fuel_left_elements, FUEL_FACE_WIDTH_PX, fuel_left_mouse,
    chain_backlight<fuel_lit_count, FUEL_CHAIN_LENGTH>());

// ---------------------------------------------------------------------------
// Right tank
// ---------------------------------------------------------------------------

constinit MODULE_VAR fuel_right_level_var = module_var(VAR_RIGHT_TANK_LEVEL);
constinit MODULE_VAR fuel_right_capacity_var = module_var(VAR_RIGHT_TANK_CAPACITY);
constinit FLOAT64 fuel_right_quantity = 0.0;
constinit FLOAT64 fuel_right_capacity = 0.0;

// The right tank's contents in gallons, 0 to 26.5.
FLOAT64 FSAPI fuel_right_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    return fuel_tank_gal<&fuel_right_level_var, &fuel_right_capacity_var, &fuel_right_quantity,
                         &fuel_right_capacity>();
}

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle, cover plate.
constinit ELEMENT_STATIC_IMAGE fuel_right_cover =
    static_image(FUEL_COVER_BITMAP, {0, 0}, &fuel_right_gauge, nullptr, nullptr);
constinit NEXT_LIST<1> fuel_right_needle_next = next_list({&fuel_right_cover.header});
constinit ELEMENT_NEEDLE fuel_right_needle =
    needle(FUEL_NEEDLE_BITMAP, {20, 86}, {1, 5}, &fuel_right_gauge, fuel_right_needle_next.entries,
           fuel_failures.records, VAR_RIGHT_TANK_LEVEL, fuel_needle_rows, fuel_right_needle_cb);
constinit NEXT_LIST<1> fuel_right_face_next = next_list({&fuel_right_needle.header});
constinit ELEMENT_STATIC_IMAGE fuel_right_face = static_image(
    FUEL_FACE_BITMAP, {0, 0}, &fuel_right_gauge, fuel_right_face_next.entries, nullptr);
constinit ELEMENT_HEADER* fuel_right_elements[] = {&fuel_right_face.header};

constinit MOUSERECT fuel_right_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3117),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR fuel_right_gauge = gauge_header<&fuel_right_gauge>(
    "Right Fuel Quantity", fuel_right_elements, FUEL_FACE_WIDTH_PX, fuel_right_mouse,
    chain_backlight<fuel_lit_count, FUEL_CHAIN_LENGTH>());
