// Orvane Windows checks: the host side of the interface, as a test sees it. A PANELS
// table whose services serve a small variable store and record every call; every other
// slot of the table answers 0 and records its offset.
//
// USAGE
//   ImportTable->PANELSentry.fnptr = &fake_panels;
//   host_set_var(VAR_AIRSPEED, 100.0);  value lookup_var delivers for a token (every
//                                       token the instruments read; token 43 as the
//                                       unsigned integer it holds)
//   host_clear_calls();                 ... call into the module ...
//   host_call_count(), host_call(i)     what the module asked for, in order
#ifndef ORVANE_TESTS_WIN_FAKE_HOST_H
#define ORVANE_TESTS_WIN_FAKE_HOST_H

#include "frame/host_interface.h"

// The host services the module uses, then any other slot of the table.
enum HOST_SERVICE : UINT32 {
    CALL_LOOKUP_VAR,
    CALL_TRIGGER_KEY_EVENT,
    CALL_ELEMENT_LIST_QUERY,
    CALL_ELEMENT_LIST_INSTALL,
    CALL_ELEMENT_LIST_INITIALIZE,
    CALL_ELEMENT_LIST_UPDATE,
    CALL_ELEMENT_LIST_GENERATE,
    CALL_ELEMENT_LIST_DRAW,
    CALL_ELEMENT_LIST_PLOT,
    CALL_ELEMENT_LIST_KILL,
    CALL_UNSERVED, // any other slot: answers 0, its offset in `value`
};

// One call the module made.
struct HOST_CALL {
    HOST_SERVICE service;    // which service
    MODULE_VAR* var;         // lookup_var: the record passed
    UINT32 token;            // lookup_var: its token; trigger_key_event: the event
    ELEMENT_HEADER* element; // element-list services: the element passed
    UINT32 value;            // install, generate, trigger_key_event: the value passed;
                             // CALL_UNSERVED: the slot's offset
};

extern PANELS fake_panels;

const char* host_service_name(HOST_SERVICE service);
void host_set_var(UINT32 token, FLOAT64 value);
void host_clear_calls();
unsigned host_call_count();
const HOST_CALL& host_call(unsigned index);

#endif // ORVANE_TESTS_WIN_FAKE_HOST_H
