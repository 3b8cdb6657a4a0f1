// Orvane host tests: the host's service table beyond what Orvane.gau calls: the named
// variables a module keeps through +0xCC, +0xD0, +0xD4 and +0xDC, and every other slot
// answering 0 and counted by offset in the report.
#include <gtest/gtest.h>

#include <string>

#include "frame/service_table.h"
#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/core/panel_host.h"
#include "tests/host/fixtures.h"

namespace {

using orvane::host::EvalReport;
using orvane::host::EvalRequest;
using orvane::host::NamedVariables;
using orvane::host::PanelHost;
using orvane::host::UnservedCall;
using orvane::host::VariableStore;

// ---------------------------------------------------------------------------
// The store
// ---------------------------------------------------------------------------

TEST(NamedVariables, OneNameOneIdAndItsValue) {
    NamedVariables store;
    const NAMED_VAR_ID a = store.id("DSD_SOUND_ON");
    const NAMED_VAR_ID b = store.id("DSD_VOLUME");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(store.id("DSD_SOUND_ON"), a) << "the same name gives the same id";
    // The first call here adds the lower-case name and the second finds it. The next check then
    // shows that case matters: "dsd_sound_on" and "DSD_SOUND_ON" are two variables.
    EXPECT_EQ(store.id("dsd_sound_on"), store.id("dsd_sound_on")) << "names are kept as given";
    EXPECT_NE(store.id("dsd_sound_on"), a);
    EXPECT_EQ(store.get(a), 0.0) << "a new variable reads 0";
    EXPECT_TRUE(store.set(a, -2.5));
    EXPECT_EQ(store.get(a), -2.5);
    EXPECT_EQ(store.get(b), 0.0) << "a write reaches its own variable only";
    EXPECT_EQ(store.name(b), "DSD_VOLUME");
}

TEST(NamedVariables, NoIdForWhatItCannotHold) {
    NamedVariables store;
    EXPECT_EQ(store.id(nullptr), -1);
    const std::string longest(NamedVariables::max_name_bytes, 'N');
    EXPECT_GT(store.id(longest.c_str()), 0);
    const std::string too_long(NamedVariables::max_name_bytes + 1, 'N');
    EXPECT_EQ(store.id(too_long.c_str()), -1);
    // One name is held by now, under id 1, so 2 is the nearest id not yet given out. -1 is what a
    // refused name gets, and 0 lies below the first id. Reading one of these gives 0.0, the same
    // as a new variable, so only set() tells the two apart, by returning false.
    for (const NAMED_VAR_ID id : {-1, 0, 2, 1000}) {
        EXPECT_EQ(store.get(id), 0.0) << "id " << id;
        EXPECT_FALSE(store.set(id, 1.0)) << "id " << id;
    }
    // The size is 1 at the start, so the names run V1, V2 and so on, each new to the store and
    // each raising the size by one. The assertion also ends the test if a name is refused early,
    // when the size would stop growing and the loop would not end.
    while (store.size() < NamedVariables::max_names)
        ASSERT_GT(store.id(("V" + std::to_string(store.size())).c_str()), 0);
    EXPECT_EQ(store.id("ONE_MORE"), -1) << "the store is full";
    // The long name was the first one accepted, after the null name had been refused. Its id of 1
    // shows that a refusal uses up no id, and that a full store still looks a name up before
    // turning it away.
    EXPECT_EQ(store.id(longest.c_str()), 1) << "a name held before is still found";
}

// ---------------------------------------------------------------------------
// The table a module is given
// ---------------------------------------------------------------------------

TEST(ServiceTable, EverySlotAnswersAndTheUnservedOnesAreCountedByOffset) {
    fixture::FixtureModule f;
    VariableStore vars;
    PanelHost host(*f.module, vars);
    const PANELS& table = host.service_table();
    // The table is copied into a flat array so that slots can be reached by number. This relies on
    // the table being a plain run of function pointers, all of one size.
    SERVICE_SLOT slots[service_slot_count];
    std::memcpy(slots, &table, sizeof slots);
    for (unsigned slot = 0; slot < service_slot_count; ++slot)
        EXPECT_NE(slots[slot], nullptr) << "slot +0x" << std::hex << slot * 4;

    // Two calls of one slot must give one record with a count of 2, not two records. The last slot
    // is called before +0x94 and +0x140 but is expected after them below: records come in order of
    // offset, not of first call.
    EXPECT_EQ(slots[0](), 0u);
    EXPECT_EQ(slots[0](), 0u);
    EXPECT_EQ(slots[service_slot_count - 1](), 0u);
    char buffer[0x1E] = {};
    EXPECT_EQ(table.service_0x94(buffer, sizeof buffer, "name"), 0u);
    EXPECT_EQ(table.service_0x140(nullptr, 0), 0u);
    EXPECT_EQ(table.element_list_plot(nullptr), 0u) << "plot is served, not counted";
    const std::vector<UnservedCall> calls = host.unserved_calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].offset, 0x0u);
    EXPECT_EQ(calls[0].calls, 2u);
    EXPECT_EQ(calls[1].offset, 0x94u);
    EXPECT_EQ(calls[2].offset, 0x140u);
    EXPECT_EQ(calls[3].offset, 0x1FCu);
    EXPECT_EQ(calls[3].calls, 1u);

    const NAMED_VAR_ID id = table.register_named_variable("ORVANE_DOOR");
    EXPECT_EQ(table.check_named_variable("ORVANE_DOOR"), id);
    table.set_named_variable_value(id, 0.75);
    EXPECT_EQ(table.get_named_variable_value(id), 0.75);
    // The table's functions and the host's own accessor reach the same store, so a value the
    // module writes can be read back from the host.
    EXPECT_EQ(host.named_variables().get(id), 0.75);
    EXPECT_EQ(host.unserved_calls().size(), 4u) << "the named-variable services are served";
}

// An offset is the slot's number times 4, whatever the size of a pointer in this build. Slot 24 is
// +0x60; with 8-byte pointers its plain byte offset would be 0xC0.
TEST(ServiceTable, OffsetsAreThoseOfA32BitModuleOnEveryBuild) {
    EXPECT_EQ(ORVANE_SERVICE_OFFSET(element_list_query), 0x60u);
    EXPECT_EQ(ORVANE_SERVICE_OFFSET(element_list_kill), 0x7Cu);
    EXPECT_EQ(ORVANE_SERVICE_OFFSET(trigger_key_event), 0x90u);
    EXPECT_EQ(ORVANE_SERVICE_OFFSET(lookup_var), 0xA0u);
    EXPECT_EQ(ORVANE_SERVICE_OFFSET(set_named_variable_value), 0xDCu);
    EXPECT_EQ(ORVANE_SERVICE_OFFSET(reserved_148), 0x148u);
}

// ---------------------------------------------------------------------------
// A module that keeps its own variables and calls what the host does not serve
// ---------------------------------------------------------------------------

IMPORT_TABLE keeper_imports = {{PANELS_ENTRY_ID, nullptr}, {0, nullptr}};
// The callback has no argument for test data, so it leaves its results in these globals. Their
// starting values, 0 and -1.0, are ones a successful run does not leave, so a callback that did
// not run fails the test.
NAMED_VAR_ID keeper_id = 0;       // what +0xCC gave
NAMED_VAR_ID keeper_check_id = 0; // what +0xD0 gave for the same name
double keeper_read = -1.0;        // what +0xD4 gave on the last cycle

// Each pre-update: counts itself up in a named variable, and calls +0x00, +0x94, +0x1FC.
void FSAPI keeper_callback(GAUGEHDR* /*gauge*/, SINT32 service, UINT32 /*extra*/) {
    if (service != PANEL_SERVICE_PRE_UPDATE) return;
    // The import entry starts out null and has to be filled in before the first pre-update. It is
    // read again on each call, so no table pointer is kept from an earlier run.
    PANELS* host = keeper_imports.PANELSentry.fnptr;
    // Registering on each cycle is harmless: a known name gives back its id and keeps its value.
    keeper_id = host->register_named_variable("KEEPER_COUNT");
    keeper_check_id = host->check_named_variable("KEEPER_COUNT");
    // Reading comes before writing, so cycle 1 reads 0 and writes 1, cycle 2 reads 1 and writes 2,
    // and cycle 3 reads 2.
    keeper_read = host->get_named_variable_value(keeper_id);
    host->set_named_variable_value(keeper_id, keeper_read + 1.0);
    char buffer[0x1E];
    host->service_0x94(buffer, sizeof buffer, "KEEPER_COUNT");
    host->reserved_00[0]();
    // Entry 45 of the block at +0x148 is 0x148 + 45 * 4 = 0x1FC, the table's last slot.
    host->reserved_148[45]();
}

// These records point at one another and the module is given their addresses, so they have static
// storage and outlive it. All keeper modules share them: finish with one before building the next.
GAUGEHDR keeper_gauge;
ELEMENT_STATIC_IMAGE keeper_face;
ELEMENT_HEADER* keeper_list[] = {&keeper_face.header};
MOUSERECT keeper_mouse[] = {{}};
MODULE_LINKAGE keeper_linkage;

// Clears and refills the shared records, so each test starts from the same gauge whatever ran
// before it.
std::unique_ptr<orvane::host::Module> keeper_module() {
    keeper_face = {};
    keeper_face.header.element_type = ELEMENT_TYPE_STATIC_IMAGE;
    keeper_face.header.resource_id = 0x3000;
    keeper_face.header.gauge_header = &keeper_gauge;
    keeper_face.header.image_flags = IMAGE_FLAGS_AS_LOADED;
    keeper_gauge = {};
    keeper_gauge.gauge_header_version = GAUGE_HEADER_VERSION;
    keeper_gauge.gauge_name = "Keeper";
    keeper_gauge.elements_list = keeper_list;
    keeper_gauge.size_x_mm = 20;
    keeper_gauge.mouse_rect = keeper_mouse;
    keeper_gauge.gauge_callback = keeper_callback;
    keeper_linkage = {};
    keeper_linkage.ModuleID = MODULE_ID;
    keeper_linkage.ModuleVersion = LINK_VERSION;
    // The other entries stay null from the clearing above, which ends the gauge list after this
    // one.
    keeper_linkage.gauge_header_ptr[0] = &keeper_gauge;
    return std::make_unique<orvane::host::Module>(
        &keeper_linkage, &keeper_imports,
        orvane::host::memory_bitmaps({{0x3000, fixture::solid(20, 10, 0x102030)}}));
}

TEST(ServiceTable, AModuleKeepsItsOwnVariablesAndTheReportCountsTheRest) {
    const auto module = keeper_module();
    EvalRequest request;
    request.gauge = "Keeper";
    request.cycles = 3;
    const EvalReport report = orvane::host::run_eval(*module, request);
    EXPECT_GT(keeper_id, 0);
    EXPECT_EQ(keeper_check_id, keeper_id);
    EXPECT_EQ(keeper_read, 2.0) << "the third cycle reads what the second wrote";

    ASSERT_EQ(report.gauges.size(), 1u);
    const std::vector<UnservedCall>& unserved = report.gauges[0].unserved;
    ASSERT_EQ(unserved.size(), 3u);
    for (std::size_t i = 0; i < unserved.size(); ++i) {
        // The callback calls +0x94 first, yet +0x00 leads here, since the report too is ordered by
        // offset.
        EXPECT_EQ(unserved[i].offset, (std::array<UINT32, 3>{0x0, 0x94, 0x1FC}[i]));
        EXPECT_EQ(unserved[i].calls, 3u) << "one a cycle";
    }

    // The printed report carries the counts and reads back the same.
    const std::string text = orvane::host::report_text(report);
    // The exact text is checked, including the upper-case hex digits and the absence of spaces, so
    // a change in formatting fails here even if the report still reads back.
    EXPECT_NE(text.find("{\"offset\":\"0x1FC\",\"calls\":3}"), std::string::npos) << text;
    const EvalReport back = orvane::host::report_from_text(text);
    ASSERT_EQ(back.gauges.size(), 1u);
    ASSERT_EQ(back.gauges[0].unserved.size(), 3u);
    EXPECT_EQ(back.gauges[0].unserved[1].offset, 0x94u);
    EXPECT_EQ(back.gauges[0].unserved[1].calls, 3u);
}

TEST(ServiceTable, AReportWithAWrongOffsetIsRefused) {
    const auto module = keeper_module();
    EvalRequest request;
    request.gauge = "Keeper";
    std::string text = orvane::host::report_text(orvane::host::run_eval(*module, request));
    const std::size_t at = text.find("\"0x94\"");
    ASSERT_NE(at, std::string::npos);
    // The six characters replaced include both quotes, so the text remains valid JSON and the
    // refusal must come from the check on the offset itself. A lenient number parser would accept
    // "+94", sign and all.
    text.replace(at, 6, "\"+94\"");
    EXPECT_THROW(orvane::host::report_from_text(text), orvane::host::ReportError);
}

} // namespace
