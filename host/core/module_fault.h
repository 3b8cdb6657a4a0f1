// Orvane panel host: the module's code run so that a fault in it is named in one line rather
// than ending the host, and what the host read before it is kept.
//
// USAGE
//   set_fault_catcher(catch_faults);            // the Windows host, once (host/loading)
//   run_module_code(module, {"init", nullptr}, [&] { init(); });
//   // a fault in init(): throws ModuleFault, whose line names the routine, gauge and stage
//   module_fault_line()                         // the first fault's line, "" when none
// Where no catcher is set (the native host, whose module is the program's own code), the
// code just runs. The catcher of the Windows host turns an access violation, an illegal
// instruction, a division by zero or a stack overflow inside the call into a ModuleFault;
// exceptions the module raises and handles itself never reach it.
#ifndef ORVANE_HOST_MODULE_FAULT_H
#define ORVANE_HOST_MODULE_FAULT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/host_interface.h"
#include "host/core/text.h"

namespace orvane::host {

class Module;

// A fault inside the module's code: its line, as standard error shows it.
struct ModuleFault : HostError {
    using HostError::HostError;
};

// The Windows host's exit status after a fault in the module's code.
inline constexpr int module_fault_status = 5;

// What the catcher saw of a fault.
struct CaughtFault {
    std::string what;                   // "an access violation reading 0x00000000"
    std::uintptr_t address = 0;         // the instruction that faulted
    std::vector<std::uintptr_t> inside; // addresses that may lie inside the routine the host
                                        // called (the fault itself, returns into the module
                                        // found on the stack), the likeliest first
};

// The first fault's line, or "".
const std::string& module_fault_line();

// A call of the module's into the system that failed where the module may rely on it (a
// sound device this machine does not give: "DirectSoundCreate failed with 0x80070057"). The
// first is kept: a fault's line ends with it ("; before it, ..."), and the stage announced
// carries it, so that a module that hangs after it is named with it too.
void note_failed_call(const std::string& what);
const std::string& failed_call();

// Where the host is in the module's run, announced (the Windows host's "stage: WHAT" lines)
// so that a caller that stops a module that hangs can say where it hung. An announcer is
// set by the Windows host; without one nothing is announced.
using StageAnnouncer = void (*)(const std::string& what);
void set_stage_announcer(StageAnnouncer announcer);

// Whether an announcer is set (a caller may spare building a stage's text when not).
bool announcing_stages();

// Announces `what` while it lives, then the stage before it again; `what` is asked for only
// when an announcer is set.
class StageScope {
  public:
    template <typename Text>
    requires std::is_invocable_r_v<std::string, Text>
    explicit StageScope(Text&& what) : StageScope(announcing_stages() ? what() : std::string()) {}
    explicit StageScope(const std::string& what);
    ~StageScope();
    StageScope(const StageScope&) = delete;
    StageScope& operator=(const StageScope&) = delete;

  private:
    std::string previous_; // the stage announced before
    bool announced_;       // an announcer was set
};

// Runs fn(arg); true when it returned, false (with `fault` filled in) when it faulted.
using FaultCatcher = bool (*)(void (*fn)(void*), void* arg, CaughtFault& fault);
void set_fault_catcher(FaultCatcher catcher);

// The routines a call into the module may run, among which a fault's routine is looked for.
enum class ModuleCalls { init, deinit, opening, cycle, click };

// Which part of the module's run a call is: the stage a fault is named by.
struct ModuleStage {
    ModuleCalls calls;         // what the call runs
    const char* stage;         // "init", "a gauge's lifecycle", "a callback", "deinit"
    const GAUGEHDR* gauge;     // the gauge it concerns, or null
    std::string doing{};       // "opening", "a click at 12,40 on": said before the gauge
    std::size_t cycle = 0;     // the panel cycle, 1 on; 0 for none
    const char* routines = ""; // the routines the call runs, for a fault whose stack does
                               // not show which: "query, install, initialize or generate"
};

// Runs `code` (a call into the module). A fault in it throws ModuleFault with the line
// "module NAME: ROUTINE faulted during STAGE (DOING 'GAUGE'): WHAT at ADDRESS", ROUTINE found
// among the module's routines from the fault's stack (else named by the stage's routines);
// the line is also kept as the process's first fault. After a fault no more of the
// module's code runs: a later call throws at once.
template <typename Code>
void run_module_code(const Module& module, const ModuleStage& stage, Code&& code);

// The catcher's part of run_module_code: fn(arg) under the catcher.
void run_caught(const Module& module, const ModuleStage& stage, void (*fn)(void*), void* arg);
bool catching_faults();
[[noreturn]] void refuse_after_fault();

template <typename Code>
void run_module_code(const Module& module, const ModuleStage& stage, Code&& code) {
    if (!module_fault_line().empty()) refuse_after_fault();
    if (!catching_faults()) {
        code();
        return;
    }
    using Plain = std::remove_reference_t<Code>;
    run_caught(
        module, stage, [](void* c) { (*static_cast<Plain*>(c))(); },
        const_cast<void*>(static_cast<const void*>(&code)));
}

} // namespace orvane::host

#endif // ORVANE_HOST_MODULE_FAULT_H
