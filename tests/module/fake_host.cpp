// A fake panel host for native module tests.
#include "fake_host.h"

#include <cassert>

#include "frame/service_table.h"

namespace orvane::test {
namespace {

// Stands in for the panel host by swapping a table of fake services into ImportTable while a
// FakeHost lives. The table's functions are plain function pointers with no object argument, so
// they reach the live host through this pointer. Each call is logged there, and lookups are
// answered from its stored values.
FakeHost* installed = nullptr;

void FSAPI fake_lookup_var(MODULE_VAR* var) {
    FakeHost& host = FakeHost::current();
    host.record({"lookup_var", var->id, nullptr, 0});
    // Keep the old value before the next line overwrites it.
    var->var_old = var->var_value;
    var->var_value.n = host.value(var->id);
    // An integer set for a token wins over a double set for the same token. After set_integer(43,
    // 2), d reads 2 but n does not read 2.0.
    if (const UINT32* d = host.integer(var->id)) {
        var->var_value.n = 0.0; // the integer fills the low word only, as the host writes it
        var->var_value.d = *d;
    }
}

UINT32 FSAPI fake_trigger_key_event(UINT32 event_id, UINT32 value) {
    FakeHost::current().record({"trigger_key_event", event_id, nullptr, value});
    return 1;
}

// The log keeps the pointer, not a copy, so the element must still exist when a test inspects it
// through the log.
UINT32 record_element(const char* service, ELEMENT_HEADER* element, UINT32 value = 0) {
    FakeHost::current().record({service, 0, element, value});
    return 1;
}

UINT32 FSAPI fake_query(ELEMENT_HEADER* e) { return record_element("element_list_query", e); }
UINT32 FSAPI fake_install(ELEMENT_HEADER* e, UINT32 v) {
    return record_element("element_list_install", e, v);
}
UINT32 FSAPI fake_initialize(ELEMENT_HEADER* e) {
    return record_element("element_list_initialize", e);
}
UINT32 FSAPI fake_update(ELEMENT_HEADER* e) { return record_element("element_list_update", e); }
UINT32 FSAPI fake_generate(ELEMENT_HEADER* e, UINT32 v) {
    return record_element("element_list_generate", e, v);
}
UINT32 FSAPI fake_draw(ELEMENT_HEADER* e) { return record_element("element_list_draw", e); }
UINT32 FSAPI fake_plot(ELEMENT_HEADER* e) { return record_element("element_list_plot", e); }
UINT32 FSAPI fake_kill(ELEMENT_HEADER* e) { return record_element("element_list_kill", e); }

// Every other slot records its offset as the call's value.
struct Unserved {
    static void called(UINT32 offset) {
        FakeHost::current().record({"unserved", 0, nullptr, offset});
    }
};

PANELS fake_table() {
    // Fill every slot first: the assignments below then replace only the served ones.
    PANELS table = answering_service_table<Unserved>();
    table.lookup_var = fake_lookup_var;
    table.trigger_key_event = fake_trigger_key_event;
    table.element_list_query = fake_query;
    table.element_list_install = fake_install;
    table.element_list_initialize = fake_initialize;
    table.element_list_update = fake_update;
    table.element_list_generate = fake_generate;
    table.element_list_draw = fake_draw;
    table.element_list_plot = fake_plot;
    table.element_list_kill = fake_kill;
    return table;
}

PANELS fake_panels = fake_table();

} // namespace

FakeHost::FakeHost() {
    assert(installed == nullptr);
    installed = this;
    previous_ = ImportTable.PANELSentry.fnptr;
    ImportTable.PANELSentry.fnptr = &fake_panels;
}

FakeHost::~FakeHost() {
    ImportTable.PANELSentry.fnptr = previous_;
    installed = nullptr;
}

// Needs a live FakeHost, since the pointer is null before construction and after destruction.
FakeHost& FakeHost::current() { return *installed; }

double FakeHost::value(UINT32 token) const {
    auto it = values_.find(token);
    return it == values_.end() ? 0.0 : it->second;
}

// Null means no integer was set, which keeps a stored 0 distinct from an unset token.
const UINT32* FakeHost::integer(UINT32 token) const {
    auto it = integers_.find(token);
    return it == integers_.end() ? nullptr : &it->second;
}

} // namespace orvane::test
