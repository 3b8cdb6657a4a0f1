// The exported records: ImportTable, Linkage and the gauge table's names and order.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "tests/win/expected.h"

namespace {

// One row of frame/instruments.def: what the module's table is built from.
struct InstrumentRow {
    GAUGE_SLOT slot;        // its slot
    const char* name;       // the gauge name the row gives
    const GAUGEHDR* header; // the header the row names
};
const InstrumentRow instrument_rows[] = {
#define ORVANE_INSTRUMENT(slot, ID, name, header, source) {GAUGE_##ID, name, &header},
#include "frame/instruments.def"
};

TEST(ImportTable, NamesThePanelsEntryThenEnds) {
    EXPECT_EQ(ImportTable.PANELSentry.fnID, 0x0Fu);
    EXPECT_EQ(ImportTable.nullentry.fnID, 0u);
    EXPECT_EQ(ImportTable.nullentry.fnptr, nullptr);
}

TEST(Linkage, Fields) {
    EXPECT_EQ(Linkage.ModuleID, 0x13u);
    EXPECT_EQ(Linkage.ModuleFlags, 0u);
    EXPECT_EQ(Linkage.ModulePriority, 0u);
    EXPECT_EQ(Linkage.ModuleVersion, 0x900u);
    ASSERT_NE(Linkage.ModuleInit, nullptr);
    ASSERT_NE(Linkage.ModuleDeinit, nullptr);
    Linkage.ModuleInit();
    Linkage.ModuleDeinit();
}

// The filled slots of the table, skipping the empty ones.
std::vector<const GAUGEHDR*> filled_slots() {
    std::vector<const GAUGEHDR*> filled;
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        if (Linkage.gauge_header_ptr[slot] != nullptr)
            filled.push_back(Linkage.gauge_header_ptr[slot]);
    }
    return filled;
}

// Each slot holds the gauge the Windows checks' records expect there, by name and width.
TEST(GaugeTable, EachGaugeStandsInItsOwnSlot) {
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const EXPECTED_GAUGE& want = expected_gauge(slot);
        EXPECT_EQ(want.slot, slot) << want.name;
        const GAUGEHDR* gauge = Linkage.gauge_header_ptr[slot];
        ASSERT_NE(gauge, nullptr) << want.name;
        EXPECT_STREQ(gauge->gauge_name, want.name);
        EXPECT_EQ(gauge->size_x_mm, want.width_mm) << want.name;
    }
    EXPECT_EQ(filled_slots().size(), std::size_t{GAUGE_SLOT_COUNT});
}

// Each row of the instrument list puts its own header in its slot, under the row's name.
TEST(GaugeTable, EachInstrumentRowFillsItsSlot) {
    for (const InstrumentRow& row : instrument_rows) {
        EXPECT_EQ(Linkage.gauge_header_ptr[row.slot], row.header) << row.name;
        EXPECT_STREQ(row.header->gauge_name, row.name);
    }
}

TEST(GaugeTable, HasOneEntryPerSlotAndAClosingNull) {
    static_assert(std::size(decltype(Linkage.gauge_header_ptr){}) == GAUGE_SLOT_COUNT + 1);
    EXPECT_EQ(Linkage.gauge_header_ptr[GAUGE_SLOT_COUNT], nullptr);
}

TEST(GaugeTable, CommonHeaderFields) {
    for (const GAUGEHDR* p : filled_slots()) {
        const GAUGEHDR& g = *p;
        SCOPED_TRACE(g.gauge_name);
        EXPECT_EQ(g.gauge_header_version, 800u);
        EXPECT_EQ(g.size_y_mm, 0u);
        EXPECT_EQ(g.user_data, 0u);
        EXPECT_EQ(g.parameters, nullptr);
        EXPECT_EQ(g.usage, nullptr);
        EXPECT_EQ(g.x_adjust, 0.0f);
        EXPECT_EQ(g.y_adjust, 0.0f);
        ASSERT_NE(g.elements_list, nullptr);
        ASSERT_NE(g.elements_list[0], nullptr);
        EXPECT_NE(g.mouse_rect, nullptr);
        EXPECT_NE(g.gauge_callback, nullptr);
    }
}

TEST(GaugeTable, EveryElementLoadsUnlitWithFlags0x83) {
    for (const GAUGEHDR* p : filled_slots()) {
        for (UINT32 d = 0; chain_element(p->elements_list[0], d) != nullptr; ++d) {
            const ELEMENT_HEADER* e = chain_element(p->elements_list[0], d);
            EXPECT_EQ(e->image_flags, 0x83u) << p->gauge_name << " depth " << d;
            EXPECT_EQ(e->aux_image_flags, 0u);
            EXPECT_LE(e->resource_id & 0xFu, 9u) << "bitmap ids end in 0 to 9";
        }
    }
}

} // namespace
