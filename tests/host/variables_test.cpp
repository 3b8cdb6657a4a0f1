// Orvane host tests: the key-event table, variable refresh and the token names.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/core/variables.h"

namespace {

using namespace orvane::host;

// The pressure moves by 0.01 and holds between 28.00 and 31.00, while the headings move by 1 and
// wrap at 360. A start outside the range is brought inside by one step: 27.00 goes to 28.00, not
// 27.01, and 725 + 1 = 726 loses two whole turns to give 6.
TEST(KeyEvents, StepAndHoldOrWrapTheirVariable) {
    struct Case {
        UINT32 event;  // sent once
        UINT32 token;  // changed
        double before; // value before
        double after;  // value after
    } cases[] = {
        {KEY_KOHLSMAN_INC, VAR_KOHLSMAN, 29.92, 29.93},
        {KEY_KOHLSMAN_DEC, VAR_KOHLSMAN, 29.92, 29.91},
        {KEY_KOHLSMAN_INC, VAR_KOHLSMAN, 31.00, 31.00},
        {KEY_KOHLSMAN_DEC, VAR_KOHLSMAN, 28.00, 28.00},
        {KEY_KOHLSMAN_INC, VAR_KOHLSMAN, 27.00, 28.00},
        {KEY_GYRO_DRIFT_INC, VAR_GYRO_HEADING, 359.0, 0.0},
        {KEY_GYRO_DRIFT_DEC, VAR_GYRO_HEADING, 0.0, 359.0},
        {KEY_GYRO_DRIFT_INC, VAR_GYRO_HEADING, 90.5, 91.5},
        {KEY_VOR1_OBI_INC, VAR_VOR1_OBS, 7.0, 8.0},
        {KEY_VOR1_OBI_DEC, VAR_VOR1_OBS, 0.0, 359.0},
        {KEY_VOR1_OBI_INC, VAR_VOR1_OBS, 725.0, 6.0},
    };
    for (const Case& c : cases) {
        // A fresh store for each case keeps one case's value from reaching the next.
        VariableStore vars;
        vars.set(c.token, c.before);
        EXPECT_TRUE(vars.apply_key_event(c.event));
        EXPECT_DOUBLE_EQ(vars.get(c.token), c.after) << c.event << " from " << c.before;
    }
}

// The store is not set first, so this also pins its starting pressure of 29.92. A hundred steps of
// 0.01 reach 30.92, short of the 31.00 stop; past it the way down would end lower than it began.
// EXPECT_DOUBLE_EQ allows 4 ULPs, so rounding error piled up over 200 steps can fail it.
TEST(KeyEvents, HundredStepsUpAndDownReturnToThePressureTheyStartedFrom) {
    VariableStore vars;
    for (int i = 0; i < 100; ++i) vars.apply_key_event(KEY_KOHLSMAN_INC);
    EXPECT_DOUBLE_EQ(vars.get(VAR_KOHLSMAN), 30.92);
    for (int i = 0; i < 100; ++i) vars.apply_key_event(KEY_KOHLSMAN_DEC);
    EXPECT_DOUBLE_EQ(vars.get(VAR_KOHLSMAN), 29.92);
}

TEST(KeyEvents, UnknownEventChangesNothing) {
    VariableStore vars;
    const auto before = vars.values();
    EXPECT_FALSE(vars.apply_key_event(12345));
    EXPECT_EQ(vars.values(), before);
}

TEST(Variables, RefreshWritesValueAndKeepsThePreviousOne) {
    VariableStore vars;
    vars.set(VAR_AIRSPEED, 80.0);
    // The record starts with 12.0 as its value and 0.0 as its old one, so the refresh has to save
    // the 12.0 before it writes 80.0 over it.
    MODULE_VAR v{VAR_AIRSPEED, nullptr, 0, {12.0}, {0.0}};
    vars.refresh(&v);
    EXPECT_DOUBLE_EQ(v.var_value.n, 80.0);
    EXPECT_DOUBLE_EQ(v.var_old.n, 12.0);
}

TEST(Variables, ToFromIsDeliveredAsAnInteger) {
    VariableStore vars;
    vars.set(VAR_VOR1_TOFROM, 2.0);
    MODULE_VAR v{VAR_VOR1_TOFROM, nullptr, 0, {0.0}, {0.0}};
    vars.refresh(&v);
    // For this token the value is read through the integer member d, not the double n; var_number
    // gives the number back as a double.
    EXPECT_EQ(v.var_value.d, 2u);
    EXPECT_DOUBLE_EQ(var_number(v), 2.0);
}

TEST(TokenNames, EveryNameAndNumberFindsItsOwnEntryOnce) {
    std::set<std::string_view> names;
    std::set<UINT32> tokens;
    for (const TokenName& t : token_names()) {
        // insert().second is false for a repeat, so a name or number listed twice fails here.
        EXPECT_TRUE(names.insert(t.name).second) << t.name;
        EXPECT_TRUE(tokens.insert(t.token).second) << t.token;
        EXPECT_EQ(find_token(t.name)->token, t.token);
        EXPECT_EQ(find_token(t.token)->name, t.name);
    }
    EXPECT_EQ(find_token("Pressure-Setting")->token, VAR_KOHLSMAN);
    EXPECT_FALSE(find_token("airspeeds").has_value());
    EXPECT_FALSE(find_token(VAR_NONE).has_value());
}

} // namespace
