// Orvane element chains and backlighting: the bright flag on the first elements
// of a gauge's chain follows the panel lights.
//
// USAGE
//   chain_element(top, depth)            element at `depth` (0 is `top`), or null
//   set_chain_flags(top, depth, flags)   OR flags into that element's image flags
//   clear_chain_flags(top, depth, flags) remove them; a missing element is skipped
//   apply_backlight<lit_count>           the gauge callback of every instrument
#ifndef ORVANE_FRAME_ELEMENT_CHAIN_H
#define ORVANE_FRAME_ELEMENT_CHAIN_H

#include "panels.h"

// Panel lights, token 10, refreshed by every gauge callback in turn.
extern MODULE_VAR panel_lights_var;

ELEMENT_HEADER* chain_element(ELEMENT_HEADER* element, UINT32 depth);
void set_chain_flags(ELEMENT_HEADER* element, UINT32 depth, UINT32 flags);
void clear_chain_flags(ELEMENT_HEADER* element, UINT32 depth, UINT32 flags);

// Whether the lights are on: any value but 0 and -0, NaN included.
inline bool panel_lights_on(FLOAT64 lights) { return !(lights == 0.0); }

// Gauge callback: on pre-update, light or unlight depths 0 .. lit_count-1 of the
// chain of the header passed in. Other service ids do nothing at all.
template <UINT32 lit_count>
void FSAPI apply_backlight(GAUGEHDR* gauge, SINT32 service_id, UINT32 /*extra*/) {
    if (service_id != PANEL_SERVICE_PRE_UPDATE) return;
    lookup_var(&panel_lights_var);
    ELEMENT_HEADER* top = gauge->elements_list[0];
    if (panel_lights_on(panel_lights_var.var_value.n)) {
        for (UINT32 depth = 0; depth < lit_count; ++depth)
            set_chain_flags(top, depth, IMAGE_BRIGHT);
    } else {
        for (UINT32 depth = 0; depth < lit_count; ++depth)
            clear_chain_flags(top, depth, IMAGE_BRIGHT);
    }
}

#endif // ORVANE_FRAME_ELEMENT_CHAIN_H
