// The exported records: ImportTable, Linkage and the gauge table's names and order.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "frame/element_chain.h"
#include "frame/gauge_table.h"

namespace {

// ORDER: GAUGE_SLOT. The whole gauge table, as a panel configuration names it.
struct TableRow {
    GAUGE_SLOT slot;
    const char* name;
    UINT32 width_mm;
};
constexpr TableRow table_rows[] = {
    {GAUGE_AIRSPEED, "Airspeed", 250},
    {GAUGE_ATTITUDE_INDICATOR, "Attitude Indicator", 250},
    {GAUGE_ALTIMETER, "Altimeter", 250},
    {GAUGE_HEADING_INDICATOR, "Heading Indicator", 250},
    {GAUGE_TURN_COORDINATOR, "Turn Coordinator", 250},
    {GAUGE_VERTICAL_SPEED, "Vertical Speed", 250},
    {GAUGE_TACHOMETER, "Tachometer", 250},
    {GAUGE_SUCTION, "Suction", 150},
    {GAUGE_OIL_TEMPERATURE, "Oil Temperature", 150},
    {GAUGE_OIL_PRESSURE, "Oil Pressure", 150},
    {GAUGE_CH_TEMPERATURE, "CH Temperature", 150},
    {GAUGE_AMMETER, "Ammeter", 150},
    {GAUGE_VOR1, "VOR1", 250},
    {GAUGE_WHISKEY_COMPASS, "Whiskey Compass", 250},
    {GAUGE_CLOCK, "Clock", 150},
    {GAUGE_LEFT_FUEL_QUANTITY, "Left Fuel Quantity", 150},
    {GAUGE_RIGHT_FUEL_QUANTITY, "Right Fuel Quantity", 150},
    {GAUGE_FUEL_FLOW, "Fuel Flow", 250},
};
static_assert(std::size(table_rows) == GAUGE_SLOT_COUNT);
constexpr std::size_t table_count = std::size(table_rows);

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

TEST(GaugeTable, EachGaugeStandsInItsOwnSlot) {
    for (const TableRow& l : table_rows) {
        const GAUGEHDR* gauge = Linkage.gauge_header_ptr[l.slot];
        ASSERT_NE(gauge, nullptr) << l.name;
        EXPECT_STREQ(gauge->gauge_name, l.name);
        EXPECT_EQ(gauge->size_x_mm, l.width_mm) << l.name;
    }
    EXPECT_EQ(filled_slots().size(), table_count) << "a slot holds a gauge this test does not name";
}

TEST(GaugeTable, HasRoomForEighteenAndAClosingNull) {
    static_assert(std::size(decltype(Linkage.gauge_header_ptr){}) == 19);
    EXPECT_EQ(Linkage.gauge_header_ptr[18], nullptr);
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
