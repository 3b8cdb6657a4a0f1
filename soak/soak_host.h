// Orvane soak: the host side, a PANELS table over a flight state that the soak sets.
//
// USAGE
//   import_table->PANELSentry.fnptr = &soak_panels;
//   soak_state_set(token, value);   what lookup_var delivers for a token (FLOAT64)
//   soak_tofrom_set(pattern);       what the TO/FROM variable delivers (32-bit integer)
//   soak_counts()                   how often the module called each service
//   Nothing here allocates: the store is a fixed table, so the soak's memory is the
//   module's and the loader's alone.
#ifndef ORVANE_SOAK_SOAK_HOST_H
#define ORVANE_SOAK_SOAK_HOST_H

#include "frame/host_interface.h"

// How often the module called the host, since the program started.
struct SOAK_COUNTS {
    unsigned long long lookups;       // lookup_var
    unsigned long long key_events;    // trigger_key_event
    unsigned long long element_lists; // the seven element-list services
    unsigned long long unknown_vars;  // lookups of a token the state does not hold
};

extern PANELS soak_panels;

void soak_state_set(UINT32 token, FLOAT64 value);
void soak_tofrom_set(UINT32 pattern);
FLOAT64 soak_state_get(UINT32 token);
const SOAK_COUNTS& soak_counts();

#endif // ORVANE_SOAK_SOAK_HOST_H
