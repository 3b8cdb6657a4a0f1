// Orvane host services: the PANELS table the host writes into ImportTable, and the
// two services the instruments call by name: lookup_var at +0xA0 and trigger_key_event
// at +0x90 of the table, as record_layout.def gives them. Beside these the module calls
// only the element-list services of lifecycle.h (+0x60 ... +0x7C).
//
// USAGE
//   lookup_var(&some_var);              refresh a private variable, then read var_value
//   trigger_key_event(event, value);    send a key event from a mouse routine
//   Both go through ImportTable, which the host fills before it calls any routine.
#ifndef ORVANE_FRAME_PANELS_H
#define ORVANE_FRAME_PANELS_H

#include "host_interface.h"

extern "C" IMPORT_TABLE ImportTable;

// The host's service table, as the host wrote it.
inline PANELS* panels() { return ImportTable.PANELSentry.fnptr; }

// Refresh `var` from the host; its value is current when this returns.
inline void lookup_var(MODULE_VAR* var) { panels()->lookup_var(var); }

// Send one key event; the host changes the variable the knob sets.
inline void trigger_key_event(UINT32 event_id, UINT32 value) {
    panels()->trigger_key_event(event_id, value);
}

#endif // ORVANE_FRAME_PANELS_H
