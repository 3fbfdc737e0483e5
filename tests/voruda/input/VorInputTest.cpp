#include <gtest/gtest.h>

#include <string>

#include "runtime/Reflect.h"
#include "voruda/input/VorInput.h"

using runtime::Value;
using voruda::input::VorInput;

namespace {

// Drives an input through a script: d press, u release, s one step's update, r reset.
void run(VorInput& input, const std::string& script) {
    for (char c : script) {
        switch (c) {
            case 'd':
                input.press();
                break;
            case 'u':
                input.release();
                break;
            case 's':
                input.update();
                break;
            case 'r':
                input.reset();
                break;
        }
    }
}

}  // namespace

TEST(VorInputTest, PressStatesFollowEventsAndSteps) {
    const struct {
        const char* script;
        int32_t last, current;
    } cases[] = {
        {"", 0, 0},
        // A press before step n and a release before step m, step by step.
        {"d", 0, 2},
        {"ds", 2, 2},
        {"dss", 1, 1},
        {"dssu", 1, -1},
        {"dssus", -1, -1},
        {"dssuss", 0, 0},
        // Down and up within one gap (a quick tap): the up is held back, so that step sees just
        // pressed, the next just released, the one after released.
        {"du", 0, 2},
        {"dus", 2, 2},
        {"duss", -1, -1},
        {"dusss", 0, 0},
        // A second up while held changes nothing; a second down in the gap drops the held up.
        {"duus", 2, 2},
        {"duuss", -1, -1},
        {"duds", 2, 2},
        {"dudss", 1, 1},
        // A down during the step that saw the tap ends the hold: released, then pressed again.
        {"dusd", -1, 2},
        {"dusds", 2, 2},
        {"dusdss", 1, 1},
        // A tap during a just-released step, and a tap just after a reset.
        {"dssusdu", -1, 2},
        {"dssusdus", 2, 2},
        {"dssusduss", -1, -1},
        {"durs", 0, 0},
        {"dusrs", 0, 0},
        // A repeated down loses the just-pressed step; more downs while held change nothing.
        {"dd", 2, 1},
        {"dds", 1, 1},
        {"dssddds", 1, 1},
        // A release of an input never pressed reports nothing.
        {"u", 0, 0},
        {"us", 0, 0},
        // A second release while just released goes straight to released.
        {"dssuu", -1, 0},
        {"dssuus", 0, 0},
        // A press during a just-released step is just pressed again, for one step.
        {"dssusd", -1, 2},
        {"dssusds", 2, 2},
        {"dssusdss", 1, 1},
        // Reset releases at once, without a just-released step.
        {"dsr", 0, 0},
        {"dssr", 0, 0},
        {"dssrs", 0, 0},
        {"dssusr", 0, 0},
    };
    for (const auto& c : cases) {
        auto input = runtime::make<VorInput>(7);
        run(*input, c.script);
        EXPECT_EQ(input->last, c.last) << c.script;
        EXPECT_EQ(input->current, c.current) << c.script;
        EXPECT_EQ(input->get_justReleased(), c.current == -1) << c.script;
        EXPECT_EQ(input->get_released(), c.current <= 0) << c.script;
        EXPECT_EQ(input->get_pressed(), c.current >= 1) << c.script;
        EXPECT_EQ(input->get_justPressed(), c.current == 2) << c.script;
        EXPECT_EQ(input->ID, 7);
    }
}

// An input whose owner presses and releases it from its own step logic takes the up at once.
TEST(VorInputTest, AnOwnerMayTakeQuickReleasesAtOnce) {
    auto input = runtime::make<VorInput>(0);
    input->holdsQuickRelease = false;
    run(*input, "du");
    EXPECT_EQ(input->last, 2);
    EXPECT_EQ(input->current, -1);
    run(*input, "ss");
    EXPECT_EQ(input->current, 0);
}

// Only the step that takes a held-back up reports it as late.
TEST(VorInputTest, AHeldReleaseIsReportedLateForItsOneStep) {
    auto input = runtime::make<VorInput>(0);
    const struct {
        const char* script;
        bool late;
    } steps[] = {{"du", false}, {"s", false}, {"s", true}, {"s", false}, {"dssu", false}, {"s", false}};
    for (const auto& step : steps) {
        run(*input, step.script);
        EXPECT_EQ(input->releasedLate(), step.late) << step.script;
    }
}

TEST(VorInputTest, HasStateCountsJustStatesWithTheirSettledOnes) {
    // Rows: current -1 … 2; columns: asked -2 … 3.
    const bool expected[4][6] = {
        {false, true, true, false, false, false},
        {false, false, true, false, false, false},
        {false, false, false, true, false, false},
        {false, false, false, true, true, false},
    };
    auto input = runtime::make<VorInput>(0);
    for (int32_t current = -1; current <= 2; ++current) {
        input->current = current;
        for (int32_t asked = -2; asked <= 3; ++asked)
            EXPECT_EQ(input->hasState(asked), expected[current + 1][asked + 2])
                << current << " " << asked;
    }
}

TEST(VorInputTest, FieldsAndQueriesByName) {
    auto input = runtime::make<VorInput>(65);
    Value v(input);
    runtime::Reflect::setField(v, "current", Value(2.7));
    EXPECT_EQ(input->current, 2);
    EXPECT_EQ(runtime::Reflect::getProperty(v, "justPressed"), Value(true));
    EXPECT_EQ(runtime::Reflect::getProperty(v, "released"), Value(false));
    EXPECT_EQ(runtime::Reflect::field(v, "ID"), Value(65));
    runtime::Reflect::callMethod(v, "update");
    EXPECT_EQ(runtime::Reflect::field(v, "last"), Value(2));
}
