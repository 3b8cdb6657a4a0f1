// Orvane Windows checks: the module's routines driven through the records, as the host
// calls them: module routines, value callbacks of every kind (private variables served
// by the recording host, the element's own variable, constants), the gauge callback
// (backlighting, VOR1's TO/FROM flag), mouse routines and the key events they send, the
// tooltip argument routine, lifecycle forwarding and the library entry point.
#include "check.h"
#include "expected.h"
#include "fake_host.h"
#include "module_under_test.h"

#include <cmath>
#include <cstdio>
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

// Whether a record lies inside any element of the gauges in the file.
bool inside_an_element(const LOADED_MODULE& module, const void* record) {
    const char* p = static_cast<const char*>(record);
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        for (UINT32 depth = 0; depth < expected_gauge(slot).element_count; ++depth) {
            const ELEMENT_HEADER* e = element_at(module, slot, depth);
            const char* bytes = reinterpret_cast<const char*>(e);
            if (e != nullptr && p >= bytes && p < bytes + element_record_size(e->element_type))
                return true;
        }
    }
    return false;
}

void set_chain_flags_to(const LOADED_MODULE& module, UINT32 slot, UINT32 flags) {
    for (UINT32 depth = 0; depth < expected_gauge(slot).element_count; ++depth) {
        ELEMENT_HEADER* e = element_at(module, slot, depth);
        if (e != nullptr) e->image_flags = flags;
    }
}

// The first lit_count depths carry `lit` flags, the rest `unlit`.
void check_chain_flags(const LOADED_MODULE& module, UINT32 slot, UINT32 lit, UINT32 unlit,
                       const char* what) {
    const EXPECTED_GAUGE& gauge = expected_gauge(slot);
    for (UINT32 depth = 0; depth < gauge.element_count; ++depth) {
        const ELEMENT_HEADER* e = element_at(module, slot, depth);
        if (e == nullptr) continue;
        const UINT32 want = depth < gauge.lit_count ? lit : unlit;
        check(e->image_flags == want, "%s, %s depth %u: flags 0x%x, expected 0x%x", what,
              gauge.name, depth, e->image_flags, want);
    }
}

// The lookup made by call `index` of the last module routine, checked against `token`:
// on a record of the module's own, not an element's variable.
const HOST_CALL* lookup_of(const LOADED_MODULE& module, unsigned index, UINT32 token,
                           const char* what) {
    const HOST_CALL& call = host_call(index);
    if (!check(call.service == CALL_LOOKUP_VAR && call.token == token,
               "%s: call %u is %s with token %u, expected lookup_var of token %u", what, index,
               host_service_name(call.service), call.token, token))
        return nullptr;
    check(!inside_an_element(module, call.var), "%s looks token %u up in an element's variable",
          what, token);
    return &call;
}

// One pre-update with the panel lights at `lights`: the lights are looked up first, then
// the gauge's own pre-update variable, if it has one. Returns the lights' record.
MODULE_VAR* pre_update(const LOADED_MODULE& module, UINT32 slot, FLOAT64 lights, UINT32 extra) {
    GAUGEHDR* gauge = gauge_at(module, slot);
    const EXPECTED_GAUGE& want = expected_gauge(slot);
    host_set_var(VAR_PANEL_LIGHTS, lights);
    host_clear_calls();
    gauge->gauge_callback(gauge, PANEL_SERVICE_PRE_UPDATE, extra);
    const unsigned calls = want.pre_update_token == VAR_NONE ? 1 : 2;
    if (!check(host_call_count() == calls, "%s pre-update: %u host calls, expected %u", want.name,
               host_call_count(), calls))
        return nullptr;
    const HOST_CALL* lights_call = lookup_of(module, 0, VAR_PANEL_LIGHTS, want.name);
    if (calls == 2) {
        const HOST_CALL* own = lookup_of(module, 1, want.pre_update_token, want.name);
        if (own != nullptr && lights_call != nullptr)
            check(own->var != lights_call->var, "%s reads its own token in the lights' record",
                  want.name);
    }
    return lights_call != nullptr ? lights_call->var : nullptr;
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

// The element variable a field's callback would read, or null.
MODULE_VAR* own_var(ELEMENT_HEADER& e, EXPECTED_FIELD field) {
    switch (e.element_type) {
    case ELEMENT_TYPE_NEEDLE:
        return field == FIELD_MAIN ? &reinterpret_cast<ELEMENT_NEEDLE&>(e).source_var : nullptr;
    case ELEMENT_TYPE_ICON:
        return field == FIELD_MAIN ? &reinterpret_cast<ELEMENT_ICON&>(e).source_var : nullptr;
    case ELEMENT_TYPE_SLIDER: {
        ELEMENT_SLIDER& s = reinterpret_cast<ELEMENT_SLIDER&>(e);
        return field == FIELD_X ? &s.source_var_x : field == FIELD_Y ? &s.source_var_y : nullptr;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        ELEMENT_MOVING_IMAGE& m = reinterpret_cast<ELEMENT_MOVING_IMAGE&>(e);
        return field == FIELD_X ? &m.source_var_x : field == FIELD_Y ? &m.source_var_y : nullptr;
    }
    case ELEMENT_TYPE_SPRITE: {
        ELEMENT_SPRITE& s = reinterpret_cast<ELEMENT_SPRITE&>(e);
        if (field == FIELD_X) return &s.source_var_x;
        if (field == FIELD_Y) return &s.source_var_y;
        return field == FIELD_ROTATION ? &s.source_var_0 : nullptr;
    }
    default:
        return nullptr;
    }
}

// Whether every variable of the element still holds nothing of the host's.
bool vars_untouched(ELEMENT_HEADER& e) {
    for (EXPECTED_FIELD field : {FIELD_MAIN, FIELD_X, FIELD_Y, FIELD_ROTATION}) {
        const MODULE_VAR* var = own_var(e, field);
        if (var == nullptr) continue;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&var->var_value);
        for (unsigned i = 0; i < sizeof var->var_value + sizeof var->var_old; ++i) {
            if (bytes[i] != 0) return false;
        }
    }
    return true;
}

// A callback of one element (or of a tooltip argument), ready to be called.
struct CALLBACK_UNDER_TEST {
    ELEMENT_HEADER* element; // the element, or null for a tooltip argument
    MOUSE_ARG* argument;     // the tooltip argument, or null
    const char* format;      // the tooltip record's format
    GAUGEHDR* gauge;         // its gauge
    EXPECTED_FIELD field;    // which callback
};

bool has_callback(const CALLBACK_UNDER_TEST& c) {
    if (c.argument != nullptr) return c.argument->callback != nullptr;
    ELEMENT_HEADER& e = *c.element;
    switch (e.element_type) {
    case ELEMENT_TYPE_NEEDLE:
        return c.field == FIELD_MAIN && reinterpret_cast<ELEMENT_NEEDLE&>(e).update_cb;
    case ELEMENT_TYPE_ICON:
        return c.field == FIELD_MAIN && reinterpret_cast<ELEMENT_ICON&>(e).update_cb;
    case ELEMENT_TYPE_SLIDER: {
        ELEMENT_SLIDER& s = reinterpret_cast<ELEMENT_SLIDER&>(e);
        return (c.field == FIELD_X && s.update_x) || (c.field == FIELD_Y && s.update_y);
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        ELEMENT_MOVING_IMAGE& m = reinterpret_cast<ELEMENT_MOVING_IMAGE&>(e);
        return (c.field == FIELD_X && m.update_x) || (c.field == FIELD_Y && m.update_y);
    }
    case ELEMENT_TYPE_SPRITE: {
        ELEMENT_SPRITE& s = reinterpret_cast<ELEMENT_SPRITE&>(e);
        return (c.field == FIELD_X && s.update_x) || (c.field == FIELD_Y && s.update_y) ||
               (c.field == FIELD_ROTATION && s.update_0);
    }
    default:
        return false;
    }
}

// Calls the callback as the host does. The tooltip argument routine gets the argument's
// scaled value, its token, the format, its variable and the gauge.
FLOAT64 call(const CALLBACK_UNDER_TEST& c, FLOAT64 tooltip_value) {
    if (c.argument != nullptr) {
        MOUSE_ARG& a = *c.argument;
        return a.callback(tooltip_value * a.scale, a.source_var.id, c.format, &a.source_var,
                          c.gauge);
    }
    ELEMENT_HEADER& e = *c.element;
    switch (e.element_type) {
    case ELEMENT_TYPE_NEEDLE: {
        ELEMENT_NEEDLE& n = reinterpret_cast<ELEMENT_NEEDLE&>(e);
        return n.update_cb(&n);
    }
    case ELEMENT_TYPE_ICON: {
        ELEMENT_ICON& i = reinterpret_cast<ELEMENT_ICON&>(e);
        return i.update_cb(&i);
    }
    case ELEMENT_TYPE_SLIDER: {
        ELEMENT_SLIDER& s = reinterpret_cast<ELEMENT_SLIDER&>(e);
        return c.field == FIELD_X ? s.update_x(&s) : s.update_y(&s);
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        ELEMENT_MOVING_IMAGE& m = reinterpret_cast<ELEMENT_MOVING_IMAGE&>(e);
        return c.field == FIELD_X ? m.update_x(&m) : m.update_y(&m);
    }
    default: {
        ELEMENT_SPRITE& s = reinterpret_cast<ELEMENT_SPRITE&>(e);
        if (c.field == FIELD_X) return s.update_x(&s);
        return c.field == FIELD_Y ? s.update_y(&s) : s.update_0(&s);
    }
    }
}

const char* field_name(EXPECTED_FIELD field) {
    static const char* const names[] = {"value", "X", "Y", "rotation", "tooltip argument"};
    static_assert(COUNT_OF(names) == FIELD_TOOLTIP_ARG + 1);
    return field <= FIELD_TOOLTIP_ARG ? names[field] : "?";
}

// A child's routine, called as the host calls it on a left single click: returns 0 and
// sends exactly the key event of its row, or makes no host call.
void click_child(const LOADED_MODULE& module, const EXPECTED_GAUGE& gauge, UINT32 index) {
    const MOUSERECT& rect = gauge_at(module, gauge.slot)->mouse_rect[index];
    const EXPECTED_MOUSE& want = gauge.mouse[index];
    if (!check(rect.rect_type == MOUSE_RECT_CHILD && rect.routine.function != nullptr,
               "%s mouse %u has no routine to call", gauge.name, index))
        return;
    PIXPOINT point = {rect.relative_box.w / 2, rect.relative_box.h / 2};
    host_clear_calls();
    const UINT32 result = rect.routine.function(&point, MOUSE_LEFTSINGLE);
    check(result == 0, "%s mouse %u routine returned %u, expected 0", gauge.name, index, result);
    if (want.event == 0) {
        check_no_call("a knob that keeps its own count");
        return;
    }
    const HOST_CALL* sent = only_call("a knob routine");
    if (sent == nullptr) return;
    check(sent->service == CALL_TRIGGER_KEY_EVENT && sent->token == want.event &&
              sent->value == want.event_value,
          "%s mouse %u sent %s (%u, %u), expected trigger_key_event (%u, %u)", gauge.name, index,
          host_service_name(sent->service), sent->token, sent->value, want.event, want.event_value);
}

// What must happen before the callback runs, for the sources that do something first.
void prepare(const LOADED_MODULE& module, const EXPECTED_GAUGE& gauge, const EXPECTED_READING& r) {
    GAUGEHDR* header = gauge_at(module, gauge.slot);
    switch (r.source) {
    case READ_PRE_UPDATE:
        host_set_var(r.token, r.input);
        pre_update(module, gauge.slot, 0.0, 0);
        break;
    case READ_OTHER_SERVICE:
        host_set_var(r.token, r.input);
        host_clear_calls();
        header->gauge_callback(header, PANEL_SERVICE_POST_UPDATE, 0);
        check_no_call("gauge callback, service other than 6");
        break;
    case READ_AFTER_MOUSE:
        click_child(module, gauge, r.click);
        break;
    default:
        break;
    }
}

// The lookups a callback made, against the reading's one or two tokens.
void check_private_lookups(const LOADED_MODULE& module, const EXPECTED_READING& r,
                           const CALLBACK_UNDER_TEST& c, const char* what) {
    const unsigned calls = r.token2 == VAR_NONE ? 1 : 2;
    if (!check(host_call_count() == calls, "%s: %u host calls, expected %u lookups", what,
               host_call_count(), calls))
        return;
    const HOST_CALL* first = lookup_of(module, 0, r.token, what);
    if (calls == 2) lookup_of(module, 1, r.token2, what);
    if (first != nullptr && c.argument != nullptr)
        check(first->var != &c.argument->source_var,
              "%s looks its token up in the argument's own variable", what);
}

void check_reading(const LOADED_MODULE& module, const EXPECTED_GAUGE& gauge,
                   const EXPECTED_READING& r) {
    char what[96];
    std::snprintf(what, sizeof what, "%s %s %u %s callback", gauge.name,
                  r.field == FIELD_TOOLTIP_ARG ? "mouse" : "depth", r.depth, field_name(r.field));
    CALLBACK_UNDER_TEST c = {nullptr, nullptr, nullptr, gauge_at(module, gauge.slot), r.field};
    if (r.field == FIELD_TOOLTIP_ARG) {
        MOUSERECT& rect = c.gauge->mouse_rect[r.depth];
        c.argument = rect.data.arguments;
        c.format = rect.routine.tooltip;
        if (!check(rect.rect_type == MOUSE_RECT_USER && c.argument != nullptr,
                   "%s mouse %u is not a tooltip record", gauge.name, r.depth))
            return;
    } else {
        c.element = element_at(module, gauge.slot, r.depth);
        if (c.element == nullptr) return; // reported by the records
    }
    if (!check(has_callback(c), "%s is not named", what)) return;
    prepare(module, gauge, r);
    MODULE_VAR* own = c.element != nullptr ? own_var(*c.element, r.field) : nullptr;
    if (r.source == READ_OWN) {
        if (!check(own != nullptr, "%s has no variable of its own", what)) return;
        own->var_value.n = r.input;
    }
    if (r.source == READ_PRIVATE) {
        host_set_var(r.token, r.input);
        if (r.token2 != VAR_NONE) host_set_var(r.token2, r.input2);
    }
    host_clear_calls();
    const FLOAT64 got = call(c, r.input);
    if (std::isnan(r.output))
        check(std::isnan(got), "%s gives %.17g, expected NaN", what, got);
    else
        check_bits(got, r.output, what);
    if (r.source == READ_PRIVATE)
        check_private_lookups(module, r, c, what);
    else
        check_no_call(what);
    if (own != nullptr) std::memset(static_cast<void*>(&own->var_value), 0, sizeof own->var_value);
    if (c.element != nullptr)
        check(vars_untouched(*c.element), "%s wrote an element variable", what);
}

// Each child's routine sends its key event (or keeps its count) and returns 0.
void check_mouse_routines(const LOADED_MODULE& module, UINT32 slot) {
    const EXPECTED_GAUGE& gauge = expected_gauge(slot);
    for (UINT32 index = 0; index < gauge.mouse_count; ++index) {
        if (gauge.mouse[index].routine) click_child(module, gauge, index);
    }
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
    // The readings first, on the module as loaded: some begin from its first state.
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        if (element_at(module, slot, 0) == nullptr) continue; // reported by records
        const EXPECTED_GAUGE& gauge = expected_gauge(slot);
        for (unsigned i = 0; i < gauge.reading_count; ++i)
            check_reading(module, gauge, gauge.readings[i]);
    }
    MODULE_VAR* lights_var = nullptr;
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        if (element_at(module, slot, 0) == nullptr) continue;
        check_backlight(module, slot, lights_var);
        check_other_services(module, slot);
        check_mouse_routines(module, slot);
        check_lifecycle(module, slot);
    }
    check_entry_point(module);
}
