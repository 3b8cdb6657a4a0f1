// Backlighting: the bright flag on the first lit_count elements follows the panel lights.
#include <cmath>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "expected_gauges.h"
#include "fake_host.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

namespace {

using orvane::test::FakeHost;

// A three-element chain owned by a fixture gauge, like the fuel gauges' face, needle, cover.
struct Chain {
    ELEMENT_STATIC_IMAGE cover{};
    // The members point at one another, so a copied Chain would still link to the elements of its
    // source. The tests build one in place and do not copy it.
    ELEMENT_HEADER* needle_next[2] = {&cover.header, nullptr};
    ELEMENT_STATIC_IMAGE needle{};
    ELEMENT_HEADER* face_next[2] = {&needle.header, nullptr};
    ELEMENT_STATIC_IMAGE face{};
    ELEMENT_HEADER* list[1] = {&face.header};
    GAUGEHDR gauge{};

    // Fills in the headers so that each names the fixture gauge and the next list leading on:
    // face, needle, cover. The cover gets no next list, which ends the chain at depth 2.
    Chain() {
        cover.header =
            element_header(ELEMENT_TYPE_STATIC_IMAGE, 3, {0, 0}, {0, 0}, &gauge, nullptr, nullptr);
        needle.header = element_header(ELEMENT_TYPE_STATIC_IMAGE, 2, {0, 0}, {0, 0}, &gauge,
                                       needle_next, nullptr);
        face.header = element_header(ELEMENT_TYPE_STATIC_IMAGE, 1, {0, 0}, {0, 0}, &gauge,
                                     face_next, nullptr);
        // apply_backlight receives only the gauge, so it can reach the elements only through this
        // list.
        gauge.elements_list = list;
    }
    // depth must be 0 to 2; beyond that chain_element returns null, and the result is dereferenced
    // here.
    UINT32 flags(UINT32 depth) { return chain_element(&face.header, depth)->image_flags; }
};

// The two complete flag values a test compares with, so a change to another bit fails as well.
constexpr UINT32 lit = IMAGE_FLAGS_AS_LOADED | IMAGE_BRIGHT;
constexpr UINT32 unlit = IMAGE_FLAGS_AS_LOADED;

struct LightCase {
    const char* name;
    // The raw value of the panel lights variable. Anything that is not equal to zero counts as on,
    // including negative numbers and NaN.
    double lights;
    bool bright;
};

// Names a case in test listings, not by its bytes.
void PrintTo(const LightCase& c, std::ostream* out) { *out << c.name; }

class LightValues : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightValues, SetOrClearTheFirstLitCountElements) {
    FakeHost host;
    Chain chain;
    host.set(VAR_PANEL_LIGHTS, GetParam().lights);
    // Start from the opposite state so that both directions are exercised.
    for (UINT32 d = 0; d < 3; ++d) {
        if (GetParam().bright)
            clear_chain_flags(&chain.face.header, d, IMAGE_BRIGHT);
        else
            set_chain_flags(&chain.face.header, d, IMAGE_BRIGHT);
    }
    // Saved rather than written as a constant, because the loop above leaves the bright bit clear
    // in the bright cases and set in the others.
    const UINT32 depth2_before = chain.flags(2);
    // The template argument is the number of elements to light, here the face and the needle but
    // not the cover.
    apply_backlight<2>(&chain.gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    const UINT32 expected = GetParam().bright ? lit : unlit;
    EXPECT_EQ(chain.flags(0), expected);
    EXPECT_EQ(chain.flags(1), expected);
    EXPECT_EQ(chain.flags(2), depth2_before) << "depth 2 lies beyond lit_count 2";
}

INSTANTIATE_TEST_SUITE_P(
    PanelLights, LightValues,
    ::testing::Values(LightCase{"zero", 0.0, false}, LightCase{"negative_zero", -0.0, false},
                      LightCase{"one", 1.0, true}, LightCase{"negative", -1.0, true},
                      LightCase{"tiny", 1e-300, true},
                      LightCase{"infinite", std::numeric_limits<double>::infinity(), true},
                      LightCase{"nan", std::numeric_limits<double>::quiet_NaN(), true}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(Backlight, OnlyTheBrightBitChanges) {
    FakeHost host;
    Chain chain;
    chain.face.header.image_flags = 0xFFFFFFFBu; // every bit but bright
    // With all other bits clear, a correct update leaves exactly IMAGE_BRIGHT; the face tests the
    // opposite, with all other bits set.
    chain.needle.header.image_flags = 0x0u;
    host.set(VAR_PANEL_LIGHTS, 1.0);
    apply_backlight<2>(&chain.gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    EXPECT_EQ(chain.flags(0), 0xFFFFFFFFu);
    EXPECT_EQ(chain.flags(1), IMAGE_BRIGHT);
    host.set(VAR_PANEL_LIGHTS, 0.0);
    apply_backlight<2>(&chain.gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    // Clearing must take away the bright bit alone and so return to the starting value.
    EXPECT_EQ(chain.flags(0), 0xFFFFFFFBu);
    EXPECT_EQ(chain.flags(1), 0x0u);
}

TEST(Backlight, ReadsThePanelLightsOncePerPreUpdate) {
    FakeHost host;
    Chain chain;
    apply_backlight<2>(&chain.gauge, PANEL_SERVICE_PRE_UPDATE, 0xFFFFFFFFu);
    // Two elements are updated from a single lookup, so they cannot disagree about the lights. The
    // last argument is all ones here and plays no part.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].service, "lookup_var");
    EXPECT_EQ(host.calls()[0].token, VAR_PANEL_LIGHTS);
}

TEST(Backlight, OtherServicesDoNothing) {
    FakeHost host;
    Chain chain;
    host.set(VAR_PANEL_LIGHTS, 1.0);
    // The lights are on and lit_count covers the whole chain, so any service that was acted on
    // would show in the flags or in the call log.
    for (SINT32 service : {-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 100}) {
        apply_backlight<3>(&chain.gauge, service, 0);
    }
    EXPECT_TRUE(host.calls().empty());
    for (UINT32 d = 0; d < 3; ++d) EXPECT_EQ(chain.flags(d), unlit) << "depth " << d;
}

TEST(Backlight, DepthsBeyondTheChainAreSkipped) {
    FakeHost host;
    Chain chain;
    host.set(VAR_PANEL_LIGHTS, 1.0);
    // Depths 3 to 6 have no element and are passed over, so a lit_count larger than the chain does
    // no harm.
    apply_backlight<7>(&chain.gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    for (UINT32 d = 0; d < 3; ++d) EXPECT_EQ(chain.flags(d), lit) << "depth " << d;
}

TEST(Backlight, UsesTheHeaderPassedInNotTheGaugeTable) {
    FakeHost host;
    Chain chain;
    host.set(VAR_PANEL_LIGHTS, 1.0);
    // The airspeed indicator's own callback, called for the fixture gauge.
    Linkage.gauge_header_ptr[GAUGE_AIRSPEED]->gauge_callback(&chain.gauge, PANEL_SERVICE_PRE_UPDATE,
                                                             0);
    EXPECT_EQ(chain.flags(0), lit);
    EXPECT_EQ(chain.flags(1), lit);
    ELEMENT_HEADER* airspeed_top = Linkage.gauge_header_ptr[GAUGE_AIRSPEED]->elements_list[0];
    // The airspeed gauge's own face must stay dark although its callback ran. This also relies on
    // other tests leaving that record unlit.
    EXPECT_EQ(airspeed_top->image_flags, unlit);
}

TEST(ChainElement, WalksTheFirstEntryOfEachNextList) {
    Chain chain;
    EXPECT_EQ(chain_element(&chain.face.header, 0), &chain.face.header);
    EXPECT_EQ(chain_element(&chain.face.header, 1), &chain.needle.header);
    EXPECT_EQ(chain_element(&chain.face.header, 2), &chain.cover.header);
    EXPECT_EQ(chain_element(&chain.face.header, 3), nullptr); // no next list
    // The walk stops at the first missing element, so even the largest depth ends after three
    // elements.
    EXPECT_EQ(chain_element(&chain.face.header, 0xFFFFFFFFu), nullptr);
}

TEST(ChainElement, AnEmptyNextListEndsTheChain) {
    Chain chain;
    // A chain can end in two ways: with no next list, as the cover does, or with a list whose
    // first entry is null. Both have to give null for the next depth.
    ELEMENT_HEADER* empty[1] = {nullptr};
    chain.needle.header.next_element = empty;
    EXPECT_EQ(chain_element(&chain.face.header, 1), &chain.needle.header);
    EXPECT_EQ(chain_element(&chain.face.header, 2), nullptr);
}

TEST(ChainElement, NoElementGivesNoneAtEveryDepth) {
    for (UINT32 depth : {0u, 1u, 6u, 0xFFFFFFFFu})
        EXPECT_EQ(chain_element(nullptr, depth), nullptr);
    // A null top element means that there is nothing to change, so both helpers need to test for
    // it before touching the flags.
    set_chain_flags(nullptr, 0, IMAGE_BRIGHT); // skipped, no crash
    clear_chain_flags(nullptr, 0, IMAGE_BRIGHT);
}

// Every gauge of the table, by slot: its chain as the host walks it, and how far the lights
// reach, as the Windows checks' record of the gauge gives them.
class EveryGauge : public ::testing::TestWithParam<UINT32> {};

// Lights on, off, and on again with other non-zero values: the first lit_count elements
// follow, the rest of the chain stays as loaded, and the chain ends where it should.
TEST_P(EveryGauge, LightsReachTheFirstLitCountElementsOfItsChain) {
    // The expected row supplies the chain length and lit_count, so a gauge whose chain grows needs
    // its row changed too.
    const EXPECTED_GAUGE& row = expected_gauge(GetParam());
    GAUGEHDR* gauge = Linkage.gauge_header_ptr[row.slot];
    ASSERT_NE(gauge, nullptr) << row.name;
    ELEMENT_HEADER* top = gauge->elements_list[0];
    // All depths are proved present first, because the loop below dereferences them without a
    // check.
    for (UINT32 d = 0; d < row.element_count; ++d) ASSERT_NE(chain_element(top, d), nullptr) << d;
    EXPECT_EQ(chain_element(top, row.element_count), nullptr) << "the chain is longer than stated";
    FakeHost host;
    // The values alternate between on and off, apart from -1.0 followed by NaN, which must both
    // keep the lights on. Ending with -0.0 leaves the module's records unlit for the tests that
    // follow.
    for (double lights : {1.0, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), -0.0}) {
        host.set(VAR_PANEL_LIGHTS, lights);
        gauge->gauge_callback(gauge, PANEL_SERVICE_PRE_UPDATE, 0);
        for (UINT32 d = 0; d < row.element_count; ++d) {
            // NaN != 0.0 is true and -0.0 != 0.0 is false, so this one comparison gives the
            // expected state for all five values. Elements from lit_count on stay dark.
            const bool bright = d < row.lit_count && lights != 0.0;
            EXPECT_EQ(chain_element(top, d)->image_flags, bright ? lit : unlit)
                << "lights " << lights << ", depth " << d;
        }
    }
}

// One test is made for each slot and named after its gauge, so a failure points to the gauge
// rather than to a number.
INSTANTIATE_TEST_SUITE_P(GaugeTable, EveryGauge, orvane::test::every_slot(),
                         [](const auto& test_info) {
                             return orvane::test::gauge_test_name(test_info.param);
                         });

} // namespace
