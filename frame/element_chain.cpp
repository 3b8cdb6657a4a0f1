// Orvane element chains: walking a gauge's chain and changing image flags on it.
#include "element_chain.h"

// Depth counts steps through the first entry of each next list, so the flag changes here reach one
// element and never a later sibling.
constinit MODULE_VAR panel_lights_var = {VAR_PANEL_LIGHTS, nullptr, 0, {0.0}, {0.0}};

ELEMENT_HEADER* chain_element(ELEMENT_HEADER* element, UINT32 depth) {
    if (element == nullptr) return nullptr;
    for (UINT32 step = 0; step < depth; ++step) {
        // The chain ends at a null list or one whose first entry is its closing null.
        if (element->next_element == nullptr || element->next_element[0] == nullptr) return nullptr;
        element = element->next_element[0];
    }
    return element;
}

void set_chain_flags(ELEMENT_HEADER* element, UINT32 depth, UINT32 flags) {
    ELEMENT_HEADER* target = chain_element(element, depth);
    if (target != nullptr) target->image_flags |= flags;
}

void clear_chain_flags(ELEMENT_HEADER* element, UINT32 depth, UINT32 flags) {
    ELEMENT_HEADER* target = chain_element(element, depth);
    // Other bits stay: 0x87 less IMAGE_BRIGHT (0x04) gives 0x83, the flags as loaded.
    if (target != nullptr) target->image_flags &= ~flags;
}
