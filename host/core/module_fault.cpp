// Orvane panel host: the module's code run under the fault catcher, and the fault's line.
#include "host/core/module_fault.h"

#include <cstdio>
#include <exception>

#include "host/core/module.h"

namespace orvane::host {

namespace {

// Turns a fault in a module's code into a ModuleFault that names the routine, gauge and stage.
// run_caught hands run_call to the installed catcher, rethrows what the host's own code threw, and
// otherwise composes the line from the module's routine lookup and the stage. The state is
// process-wide: once first_fault is set, run_module_code refuses further calls, while
// first_failed_call is added to the fault's line. Nested StageScope objects save and restore
// current_stage.
FaultCatcher fault_catcher = nullptr;     // set by the Windows host
std::string first_fault;                  // the first fault's line
StageAnnouncer stage_announcer = nullptr; // the Windows host's
std::string current_stage;                // the stage last announced
std::string first_failed_call;            // the first system call of the module that failed

// The call the catcher makes: the host's code, whose own exceptions are carried past the
// catcher's recovery point and thrown again on the far side.
struct Call {
    void (*fn)(void*);
    void* arg;
    std::exception_ptr thrown;
};

void run_call(void* data) {
    auto* call = static_cast<Call*>(data);
    try {
        call->fn(call->arg);
    } catch (...) {
        call->thrown = std::current_exception();
    }
}

std::string address_text(std::uintptr_t address) {
    char text[32];
    // Pads to eight digits, so 0x1234 becomes 0x00001234; a longer address is printed whole.
    std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(address));
    return text;
}

} // namespace

void set_fault_catcher(FaultCatcher catcher) { fault_catcher = catcher; }

const std::string& module_fault_line() { return first_fault; }

void set_stage_announcer(StageAnnouncer announcer) { stage_announcer = announcer; }

bool announcing_stages() { return stage_announcer != nullptr; }

void note_failed_call(const std::string& what) {
    if (!first_failed_call.empty()) return;
    first_failed_call = what;
    // current_stage itself stays without the failure, so a nested scope that ends later announces
    // the plain stage again.
    if (stage_announcer != nullptr && !current_stage.empty())
        stage_announcer(current_stage + " (" + what + ")");
}

const std::string& failed_call() { return first_failed_call; }

// announced_ is fixed here so that the destructor restores a stage only if this scope replaced
// one.
StageScope::StageScope(const std::string& what) : announced_(stage_announcer != nullptr) {
    if (!announced_) return;
    previous_ = current_stage;
    current_stage = what;
    stage_announcer(what);
}

StageScope::~StageScope() {
    if (!announced_ || stage_announcer == nullptr) return;
    current_stage = previous_;
    // The outermost scope has an empty previous stage, and nothing is announced when it ends.
    if (!previous_.empty()) stage_announcer(previous_);
}

bool catching_faults() { return fault_catcher != nullptr; }

void refuse_after_fault() { throw ModuleFault(first_fault); }

// Needs a catcher to be set; run_module_code tests that before it calls.
void run_caught(const Module& module, const ModuleStage& stage, void (*fn)(void*), void* arg) {
    Call call{fn, arg, nullptr};
    CaughtFault fault;
    const bool returned = fault_catcher(run_call, &call, fault);
    // Comes before the test of `returned`, because run_call returns normally after it has stored
    // an exception.
    if (call.thrown) std::rethrow_exception(call.thrown);
    if (returned) return;
    RoutineName routine = module.routine_at(fault.inside, stage.calls, stage.gauge);
    std::string gauge;
    if (stage.gauge != nullptr && stage.gauge->gauge_name != nullptr)
        gauge.append("'").append(echoed(stage.gauge->gauge_name)).append("'");
    // With no routine found, the name is made from the stage: routines "query or install" and
    // gauge 'ALT' give "a routine of 'ALT' (query or install)", and without a gauge the routines
    // stand alone.
    if (routine.stage == nullptr && *stage.routines != '\0') {
        routine.name = gauge.empty() ? "" : "a routine of ";
        routine.name.append(gauge.empty() ? stage.routines : gauge);
        if (!gauge.empty()) routine.name.append(" (").append(stage.routines).append(")");
    }
    std::string line = "module ";
    line.append(module.name()).append(": ").append(routine.name).append(" faulted during ");
    line.append(routine.stage != nullptr ? routine.stage : stage.stage);
    // A panel cycle takes precedence over `doing`, so only one of the two appears in the line.
    if (stage.cycle != 0) {
        line.append(" (panel cycle ").append(std::to_string(stage.cycle));
        if (!gauge.empty()) line.append(" of ").append(gauge);
        line.append(")");
    } else if (!stage.doing.empty()) {
        line.append(" (").append(stage.doing);
        if (!gauge.empty()) line.append(" ").append(gauge);
        line.append(")");
    }
    line.append(": ").append(fault.what).append(" at ").append(address_text(fault.address));
    if (!first_failed_call.empty()) line.append("; before it, ").append(first_failed_call);
    // Stored before the throw, so later calls are refused even if the exception is handled.
    first_fault = line;
    throw ModuleFault(line);
}

} // namespace orvane::host
