// Orvane Windows checks: the module's routines driven through the records, as the host
// calls them: module routines, backlighting, value callbacks, lifecycle forwarding and
// the library entry point.
#include "check.h"
#include "expected.h"
#include "fake_host.h"
#include "module_under_test.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// The only call the last module routine made, or null when it made none or several.
const HOST_CALL* only_call(const char* what) {
    const unsigned count = host_call_count();
    if (!check(count == 1, "%s: %u host calls, expected 1", what, count)) return nullptr;
    return &host_call(0);
}

void check_no_call(const char* what) {
    const unsigned count = host_call_count();
    check(count == 0, "%s: %u host calls (first %s), expected none", what, count,
          count > 0 ? host_service_name(host_call(0).service) : "-");
}

void check_module_routines(const LOADED_MODULE& module) {
    host_clear_calls();
    module.linkage->ModuleInit();
    check_no_call("module_init");
    module.linkage->ModuleDeinit();
    check_no_call("module_deinit");
}

// Whether a record lies inside any element of the landed chains.
bool inside_an_element(const LOADED_MODULE& module, const void* record) {
    const char* p = static_cast<const char*>(record);
    for (UINT32 slot = 0; slot < expected_gauge_count; ++slot) {
        for (UINT32 depth = 0; depth < expected_gauges[slot].chain_length; ++depth) {
            const char* e = reinterpret_cast<const char*>(element_at(module, slot, depth));
            if (e != nullptr && p >= e && p < e + sizeof(ELEMENT_SPRITE)) return true;
        }
    }
    return false;
}

void set_chain_flags_to(const LOADED_MODULE& module, UINT32 slot, UINT32 flags) {
    for (UINT32 depth = 0; depth < expected_gauges[slot].chain_length; ++depth) {
        ELEMENT_HEADER* e = element_at(module, slot, depth);
        if (e != nullptr) e->image_flags = flags;
    }
}

// The first lit_count depths carry `lit` flags, the rest `unlit`.
void check_chain_flags(const LOADED_MODULE& module, UINT32 slot, UINT32 lit, UINT32 unlit,
                       const char* what) {
    const EXPECTED_GAUGE& gauge = expected_gauges[slot];
    for (UINT32 depth = 0; depth < gauge.chain_length; ++depth) {
        const ELEMENT_HEADER* e = element_at(module, slot, depth);
        if (e == nullptr) continue;
        const UINT32 want = depth < gauge.lit_count ? lit : unlit;
        check(e->image_flags == want, "%s, %s depth %u: flags 0x%x, expected 0x%x", what,
              gauge.name, depth, e->image_flags, want);
    }
}

// One pre-update with the panel lights at `lights`; returns the variable looked up.
MODULE_VAR* pre_update(const LOADED_MODULE& module, UINT32 slot, FLOAT64 lights, UINT32 extra) {
    GAUGEHDR* gauge = gauge_at(module, slot);
    host_set_var(VAR_PANEL_LIGHTS, lights);
    host_clear_calls();
    gauge->gauge_callback(gauge, PANEL_SERVICE_PRE_UPDATE, extra);
    const HOST_CALL* call = only_call("pre-update");
    if (call == nullptr) return nullptr;
    check(call->service == CALL_LOOKUP_VAR && call->token == VAR_PANEL_LIGHTS,
          "pre-update called %s with token %u, expected lookup_var of token 10",
          host_service_name(call->service), call->token);
    return call->var;
}

// One panel-lights case: the value served, the extra argument, whether that is "on".
struct LIGHTS_CASE {
    FLOAT64 lights; // panel lights value
    UINT32 extra;   // gauge callback's extra argument, ignored
    bool on;        // bright flag expected
};

const LIGHTS_CASE lights_cases[] = {
    {1.0, 0, true},
    {0.0, 0, false},
    {__builtin_nan(""), 0, true},
    {-0.0, 0, false},
    {-250.0, 0xFFFFFFFF, true},
    {1.0e-300, 7, true},
    {0.0, 0xFFFFFFFF, false},
};

// Service 6 lights and unlights the first lit_count elements; only bit 4 moves.
void check_backlight(const LOADED_MODULE& module, UINT32 slot, MODULE_VAR*& lights_var) {
    for (const LIGHTS_CASE& c : lights_cases) {
        MODULE_VAR* var = pre_update(module, slot, c.lights, c.extra);
        const UINT32 lit = c.on ? IMAGE_FLAGS_AS_LOADED | IMAGE_BRIGHT : IMAGE_FLAGS_AS_LOADED;
        check_chain_flags(module, slot, lit, IMAGE_FLAGS_AS_LOADED, "lights case");
        if (var == nullptr) continue;
        if (lights_var == nullptr) lights_var = var;
        check(var == lights_var, "gauge %u looks up a panel-lights record of its own", slot);
        check(!inside_an_element(module, var), "panel lights are looked up in an element record");
    }
    // Every other bit survives a set and a clear.
    set_chain_flags_to(module, slot, ~static_cast<UINT32>(IMAGE_BRIGHT));
    pre_update(module, slot, 1.0, 0);
    check_chain_flags(module, slot, 0xFFFFFFFF, ~static_cast<UINT32>(IMAGE_BRIGHT), "all bits, on");
    pre_update(module, slot, 0.0, 0);
    check_chain_flags(module, slot, ~static_cast<UINT32>(IMAGE_BRIGHT),
                      ~static_cast<UINT32>(IMAGE_BRIGHT), "all bits, off");
    set_chain_flags_to(module, slot, 0);
    pre_update(module, slot, 1.0, 0);
    check_chain_flags(module, slot, IMAGE_BRIGHT, 0, "no bits, on");
    set_chain_flags_to(module, slot, IMAGE_FLAGS_AS_LOADED);
}

// Service ids the gauge callback must ignore: no flag change, no host call.
const SINT32 other_services[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, -1, 0x7FFFFFFF};

void check_other_services(const LOADED_MODULE& module, UINT32 slot) {
    GAUGEHDR* gauge = gauge_at(module, slot);
    for (SINT32 service : other_services) {
        for (UINT32 flags : {static_cast<UINT32>(IMAGE_FLAGS_AS_LOADED),
                             static_cast<UINT32>(IMAGE_FLAGS_AS_LOADED | IMAGE_BRIGHT)}) {
            set_chain_flags_to(module, slot, flags);
            host_set_var(VAR_PANEL_LIGHTS, (flags & IMAGE_BRIGHT) ? 0.0 : 1.0);
            host_clear_calls();
            gauge->gauge_callback(gauge, service, 0);
            check_no_call("gauge callback, service other than 6");
            check_chain_flags(module, slot, flags, flags, "service other than 6");
        }
    }
    set_chain_flags_to(module, slot, IMAGE_FLAGS_AS_LOADED);
}

void check_reading(const LOADED_MODULE& module, const EXPECTED_READING& reading) {
    ELEMENT_HEADER* e = element_at(module, reading.gauge, reading.depth);
    if (e == nullptr || e->element_type != ELEMENT_TYPE_NEEDLE) return; // reported by records
    ELEMENT_NEEDLE* needle = reinterpret_cast<ELEMENT_NEEDLE*>(e);
    host_set_var(reading.token, reading.input);
    host_clear_calls();
    const FLOAT64 got = needle->update_cb(needle);
    if (std::isnan(reading.output)) {
        check(std::isnan(got), "input NaN gives %.17g, expected NaN", got);
    } else {
        check_bits(got, reading.output, expected_gauges[reading.gauge].name);
    }
    const HOST_CALL* call = only_call("value callback");
    if (call == nullptr) return;
    check(call->service == CALL_LOOKUP_VAR && call->token == reading.token,
          "value callback called %s with token %u, expected lookup_var of token %u",
          host_service_name(call->service), call->token, reading.token);
    check(call->var != &needle->source_var, "value callback looks up the element's own variable");
    check(needle->source_var.var_value.n == 0.0, "value callback wrote the element's variable");
}

// One lifecycle routine of a header, called as the host does.
struct LIFECYCLE_CASE {
    const char* name;     // routine
    HOST_SERVICE service; // element-list service it must call
    UINT32 value;         // argument for install and generate
};

const LIFECYCLE_CASE lifecycle_cases[] = {
    {"query", CALL_ELEMENT_LIST_QUERY, 0},
    {"install", CALL_ELEMENT_LIST_INSTALL, 0xDEADBEEF},
    {"install", CALL_ELEMENT_LIST_INSTALL, 0},
    {"initialize", CALL_ELEMENT_LIST_INITIALIZE, 0},
    {"update", CALL_ELEMENT_LIST_UPDATE, 0},
    {"generate", CALL_ELEMENT_LIST_GENERATE, 0xFFFFFFFF},
    {"generate", CALL_ELEMENT_LIST_GENERATE, 0x80000001},
    {"draw", CALL_ELEMENT_LIST_DRAW, 0},
    {"kill", CALL_ELEMENT_LIST_KILL, 0},
};

void call_lifecycle(const GAUGEHDR& gauge, const LIFECYCLE_CASE& c) {
    switch (c.service) {
    case CALL_ELEMENT_LIST_QUERY:
        gauge.query_routine();
        break;
    case CALL_ELEMENT_LIST_INSTALL:
        gauge.install_routine(c.value);
        break;
    case CALL_ELEMENT_LIST_INITIALIZE:
        gauge.initialize_routine();
        break;
    case CALL_ELEMENT_LIST_UPDATE:
        gauge.update_routine();
        break;
    case CALL_ELEMENT_LIST_GENERATE:
        gauge.generate_routine(c.value);
        break;
    case CALL_ELEMENT_LIST_DRAW:
        gauge.draw_routine();
        break;
    case CALL_ELEMENT_LIST_KILL:
        gauge.kill_routine();
        break;
    default:
        break;
    }
}

// Each routine passes the top element of the header that names it, and its value.
void check_lifecycle(const LOADED_MODULE& module, UINT32 slot) {
    const GAUGEHDR* gauge = gauge_at(module, slot);
    const ELEMENT_HEADER* top = element_at(module, slot, 0);
    for (const LIFECYCLE_CASE& c : lifecycle_cases) {
        host_clear_calls();
        call_lifecycle(*gauge, c);
        const HOST_CALL* call = only_call(c.name);
        if (call == nullptr) continue;
        check(call->service == c.service, "%s %s called %s, expected %s", gauge->gauge_name, c.name,
              host_service_name(call->service), host_service_name(c.service));
        check(call->element == top, "%s %s passed another element than its top element",
              gauge->gauge_name, c.name);
        check(call->value == c.value, "%s %s passed 0x%x, expected 0x%x", gauge->gauge_name, c.name,
              call->value, c.value);
    }
}

// The entry point named by the PE header succeeds for every reason and calls nothing.
typedef BOOL(WINAPI* ENTRY_POINT)(HINSTANCE, DWORD, LPVOID);

void check_entry_point(const LOADED_MODULE& module) {
    const BYTE* base = reinterpret_cast<const BYTE*>(module.handle);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS32* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const uintptr_t address =
        reinterpret_cast<uintptr_t>(base) + nt->OptionalHeader.AddressOfEntryPoint;
    ENTRY_POINT entry = reinterpret_cast<ENTRY_POINT>(address);
    const DWORD reasons[] = {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH,
                             DLL_PROCESS_DETACH};
    for (DWORD reason : reasons) {
        host_clear_calls();
        const BOOL result = entry(module.handle, reason, nullptr);
        check(result == 1, "entry point returned %d for reason %lu", result, reason);
        check_no_call("entry point");
    }
}

} // namespace

void check_behaviour(const LOADED_MODULE& module) {
    check_group("behaviour");
    check_module_routines(module);
    MODULE_VAR* lights_var = nullptr;
    for (UINT32 slot = 0; slot < expected_gauge_count; ++slot) {
        if (element_at(module, slot, 0) == nullptr) continue; // reported by records
        check_backlight(module, slot, lights_var);
        check_other_services(module, slot);
        check_lifecycle(module, slot);
    }
    for (unsigned i = 0; i < expected_reading_count; ++i)
        check_reading(module, expected_readings[i]);
    check_entry_point(module);
}
