// Orvane panel host: how the Windows host announces each step that runs the module's code, so
// that orvane-panel, which stops a module that hangs, can say where it hung. Both programs
// read this one header.
//
// USAGE
//   std::getenv(stages_variable) != nullptr      // the Windows host: announce steps
//   stage_prefix + "running the init routine"    // one line of its standard error
#ifndef ORVANE_HOST_STAGES_H
#define ORVANE_HOST_STAGES_H

#include <string_view>

namespace orvane::host {

// Set (to anything) for the Windows host, which then writes "stage: WHAT" on standard error
// before each step.
inline constexpr const char* stages_variable = "ORVANE_PANEL_STAGES";
inline constexpr std::string_view stage_prefix = "stage: ";

} // namespace orvane::host

#endif // ORVANE_HOST_STAGES_H
