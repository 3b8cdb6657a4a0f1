// Orvane panel host: what orvane-panel and the Windows host it runs under Wine say to each
// other besides the arguments. Both programs read this one header.
//
// USAGE
//   std::getenv(stages_variable) != nullptr      // the Windows host: announce steps
//   stage_prefix + "running the init routine"    // one line of its standard error
//   std::getenv(lifeline_variable) != nullptr    // the Windows host: watch standard input
#ifndef ORVANE_HOST_WINDOWS_HOST_PROTOCOL_H
#define ORVANE_HOST_WINDOWS_HOST_PROTOCOL_H

#include <string_view>

#include "host/core/module_fault.h"

namespace orvane::host {

// Set (to anything) for the Windows host, which then announces each step that runs the
// module's code as "stage: WHAT" on standard error, so that a caller that stops a module
// that hangs can say where it hung.
inline constexpr const char* stages_variable = "ORVANE_PANEL_STAGES";
inline constexpr std::string_view stage_prefix = "stage: ";

// The environment variable that tells the Windows host its standard input is a lifeline: the
// host keeps the pipe's other end, and when it closes (the host ended, however it ended) the
// Windows host ends too.
inline constexpr const char* lifeline_variable = "ORVANE_PANEL_LIFELINE";

} // namespace orvane::host

// The Windows host's exit status when a routine of the module faulted (module_fault_status,
// host/core/module_fault.h): standard output holds what it read before the fault (a list, a
// report as far as it got; maybe nothing), and the last "orvane-panel: " line of standard
// error names the routine, the gauge and the stage.

#endif // ORVANE_HOST_WINDOWS_HOST_PROTOCOL_H
