// Orvane lifecycle routines: the seven routines a gauge header names, each passing
// that gauge's own top element to the host's element-list service.
//
// USAGE
//   A header names forward_query<&its_header>, ..., forward_kill<&its_header>.
//   forward_install and forward_generate pass their 32-bit value through unchanged.
//   No service result is used.
#ifndef ORVANE_FRAME_LIFECYCLE_H
#define ORVANE_FRAME_LIFECYCLE_H

#include "panels.h"

// The top element that a header's element list names.
inline ELEMENT_HEADER* gauge_top(const GAUGEHDR* gauge) { return gauge->elements_list[0]; }

template <GAUGEHDR* gauge> void FSAPI forward_query() {
    panels()->element_list_query(gauge_top(gauge));
}
template <GAUGEHDR* gauge> void FSAPI forward_install(UINT32 value) {
    panels()->element_list_install(gauge_top(gauge), value);
}
template <GAUGEHDR* gauge> void FSAPI forward_initialize() {
    panels()->element_list_initialize(gauge_top(gauge));
}
template <GAUGEHDR* gauge> void FSAPI forward_update() {
    panels()->element_list_update(gauge_top(gauge));
}
template <GAUGEHDR* gauge> void FSAPI forward_generate(UINT32 value) {
    panels()->element_list_generate(gauge_top(gauge), value);
}
template <GAUGEHDR* gauge> void FSAPI forward_draw() {
    panels()->element_list_draw(gauge_top(gauge));
}
template <GAUGEHDR* gauge> void FSAPI forward_kill() {
    panels()->element_list_kill(gauge_top(gauge));
}

#endif // ORVANE_FRAME_LIFECYCLE_H
