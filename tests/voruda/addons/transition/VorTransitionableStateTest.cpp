/*
 * Plays whole screen changes through the engine, from the switch request over the exit and the
 * entry to the closed sub-state. A transitionable state refuses the first request while it has an
 * exit to show, opens the exit as a sub-state and repeats the request itself once the effect has
 * finished. The next screen then opens its entry during its own create. The static defaults and
 * skip flags are shared by all screens and read at fixed moments, so the tests set them before
 * they start the game or make a screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Reflect.h"
#include "runtime/ClassRegistry.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/transition/TransitionFade.h"
#include "tests/voruda/addons/transition/TransitionFixture.h"
#include "voruda/addons/transition/TransitionStatus.h"

namespace {

using namespace testsupport;
using runtime::Ref;
using voruda::VorG;
using voruda::addons::transition::TransitionData;
using voruda::addons::transition::TransitionStatus;
using voruda::addons::transition::VorTransitionableState;

using TransitionableStateTest = TransitionFixture;

// The game's road: a first screen without an entry plays the tiles exit; the switch waits for
// the tiles and the finish timer; the next screen starts covered and uncovers.
TEST_F(TransitionableStateTest, GameRoadPlaysTheExitTilesThenTheEntryTiles) {
    start(FirstTransitionScreen::staticClassInfo());
    auto first = state<FirstTransitionScreen>();
    ASSERT_TRUE(first);
    // With no entry there is neither an open nor a waiting sub-state, and finishTransIn has not
    // been called.
    EXPECT_FALSE(first->subState);
    EXPECT_FALSE(first->_requestedSubState);
    EXPECT_EQ(first->closes, 0);

    auto defaults = VorTransitionableState::defaultTransOut;
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->type, "tiles");
    // The alpha byte sets the top bit, so the color is negative as a signed number; the casts
    // compare the bare bits.
    EXPECT_EQ(uint32_t(int32_t(defaults->color)), 0xFF545D3Eu);
    EXPECT_EQ(defaults->duration, 1.0);
    EXPECT_EQ(defaults->direction->x, 1);
    EXPECT_EQ(defaults->direction->y, 1);
    EXPECT_EQ(first->transOut, defaults);

    auto second = runtime::make<TransitionScreen>();
    // The second screen is made after the defaults exist, so it picks up an entry that the first
    // one did not have.
    EXPECT_EQ(second->transIn, VorTransitionableState::defaultTransIn);
    VorG::switchState(second);
    // While the requested state equals the current one, the engine has nothing to switch to; the
    // refusal therefore leaves the first screen running.
    EXPECT_EQ(game->_requestedState, first) << "the first request is refused";
    EXPECT_TRUE(first->_exiting);
    // The exit is built during the request but waits in _requestedSubState until the next step
    // opens it.
    auto exit = runtime::cast<Transition>(first->_requestedSubState);
    ASSERT_TRUE(exit);
    auto tiles = tileList(tilesOf(exit));
    ASSERT_EQ(tiles.size(), 135u);
    for (int32_t r = 0; r < 9; ++r)
        for (int32_t c = 0; c < 15; ++c) {
            const auto& tile = tiles[std::size_t(r * 15 + c)];
            EXPECT_EQ(tile->x, 32 * c);
            EXPECT_EQ(tile->y, 32 * r);
            EXPECT_NEAR(tile->_delay, (c + r) / 15.0, 1e-9);
            // Each tile has been started but is still in its delay: the look stays empty and the
            // wanted status is kept aside.
            EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
            EXPECT_EQ(tile->_newStatus, TransitionStatus::IN);
        }
    EXPECT_EQ(tiles.back()->y + 32, 288);

    // The exit is already under way, so this request must neither replace the target nor build
    // another exit.
    auto third = runtime::make<TransitionScreen>();
    VorG::switchState(third);
    EXPECT_EQ(game->_requestedState, first) << "a second target is ignored";
    EXPECT_EQ(first->_requestedSubState, exit);

    // Each variable keeps the number of the first step at which its event was seen, with -1 for
    // not yet, so the order of the events can be checked afterwards.
    int32_t fullAt = -1, requestedAt = -1, switchedAt = -1;
    for (int32_t n = 1; n <= 200 && switchedAt < 0; ++n) {
        step();
        if (fullAt < 0 && allAt(tiles, TransitionStatus::FULL)) {
            fullAt = n;
            EXPECT_EQ(game->_requestedState, first);
        }
        if (requestedAt < 0 && game->_requestedState == second) requestedAt = n;
        if (game->_state == second) switchedAt = n;
    }
    // The sub-state opens in the first step; from the second on the effect runs two updates a
    // step: 22/15 s of delay and 0.375 s of animation in effect time, a little under 0.92 s
    // (once a step it would take twice that).
    EXPECT_NEAR(fullAt / 60.0, 0.92, 0.04);
    EXPECT_EQ(requestedAt, fullAt + 1) << "the 0-second timer fires at the next step";
    EXPECT_EQ(switchedAt, requestedAt + 1) << "the switch happens at the step after the request";
    // Two creates and one destroy: the first screen came and went, the second came, and the
    // ignored third was never created.
    EXPECT_EQ(count("create"), 2);
    EXPECT_EQ(count("destroy"), 1);

    // The entry opens in the same step, covered.
    auto entry = runtime::cast<Transition>(second->subState);
    ASSERT_TRUE(entry);
    auto entryTiles = tileList(tilesOf(entry));
    ASSERT_EQ(entryTiles.size(), 135u);
    // Checked before another step runs: the new screen must not be visible for even one frame
    // before its entry covers it.
    EXPECT_TRUE(allAt(entryTiles, TransitionStatus::FULL));
    game->draw();
    auto frame = headless->render();
    // One pixel in the middle and one far to the bottom right must both have the tile color, which
    // shows that the cover reaches the edge of the picture.
    EXPECT_EQ(frame->getPixel32(480, 270), 0xFF545D3Eu);
    EXPECT_EQ(frame->getPixel32(959, 539), 0xFF545D3Eu);

    int32_t emptyAt = -1, closedAt = -1;
    for (int32_t n = 1; n <= 200 && closedAt < 0; ++n) {
        step();
        // Empty tiles do not close the entry by themselves; the sub-state goes away one step
        // later, when the finish timer fires.
        if (emptyAt < 0 && allAt(entryTiles, TransitionStatus::EMPTY)) emptyAt = n;
        if (!second->subState) closedAt = n;
    }
    EXPECT_NEAR(emptyAt / 60.0, 0.92, 0.04);
    EXPECT_EQ(closedAt, emptyAt + 1) << "closed by the finish timer's step";
    EXPECT_EQ(second->closes, 1);
    // A few more steps would reveal a finish that runs twice or a timer that was left behind.
    step(3);
    EXPECT_EQ(second->closes, 1);
    EXPECT_EQ(liveTimers(), 0u);
    game->draw();
    EXPECT_EQ(headless->render()->getPixel32(480, 270), 0xFF000000u) << "uncovered";
}

// A null name gives no data at all, which is a different case from data whose type is "none",
// though both end without a transition.
Ref<TransitionData> dataOf(const char* type) {
    return type ? runtime::make<TransitionData>(type) : nullptr;
}

// The other paths, on a first screen made after the defaults and asked to switch once.
TEST_F(TransitionableStateTest, PathsWithoutAPlayingTransition) {
    // Each row gives the defaults and skip flags and what they must lead to. A skip flag is used
    // up only when there was something to skip: with a fade as entry skipNextTransIn goes back to
    // false and finishTransIn runs at create, while with "none" the flag stays true for a later
    // screen.
    struct Case {
        const char* name;
        const char* in;
        const char* out;
        bool skipIn, skipOut;
        bool entryShown;
        int32_t closesAtCreate;
        bool switchRequestedAtOnce;
        bool skipInAfter, skipOutAfter;
    };
    const Case cases[] = {
        {"no data", nullptr, nullptr, false, false, false, 0, true, false, false},
        {"type none", "none", "none", false, false, false, 0, true, false, false},
        {"an unknown type is none", "wipe", "wipe", false, false, false, 0, true, false, false},
        {"skipNextTransIn consumed", "fade", "none", true, false, false, 1, true, false, false},
        {"skipNextTransIn kept without an entry", "none", "none", true, false, false, 0, true, true, false},
        {"skipNextTransOut", "none", "tiles", false, true, false, 0, true, false, false},
        {"an exit plays", "none", "tiles", false, false, false, 0, false, false, false},
        {"an entry plays", "fade", "none", false, false, true, 0, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is torn down and set up by hand, so every row gets a new game. The pairs
        // still balance, as the framework sets up before the first row and tears down after the
        // last.
        TearDown();
        SetUp();
        // These must be set before start, because a screen copies the defaults when it is
        // constructed and opens its entry in create.
        VorTransitionableState::defaultTransIn = dataOf(c.in);
        VorTransitionableState::defaultTransOut = dataOf(c.out);
        VorTransitionableState::skipNextTransIn = c.skipIn;
        VorTransitionableState::skipNextTransOut = c.skipOut;
        start(TransitionScreen::staticClassInfo());
        auto first = state<TransitionScreen>();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->closes, c.closesAtCreate);
        step();
        EXPECT_EQ(bool(runtime::cast<Transition>(first->subState)), c.entryShown);
        // This depends on the type alone: it stays true for the skipped fade and is false for the
        // unknown "wipe".
        EXPECT_EQ(first->get_hasTransIn(), c.in && (std::string(c.in) == "fade" || std::string(c.in) == "tiles"));

        auto second = runtime::make<TransitionScreen>();
        VorG::switchState(second);
        EXPECT_EQ(game->_requestedState == second, c.switchRequestedAtOnce);
        EXPECT_EQ(VorTransitionableState::skipNextTransIn, c.skipInAfter);
        EXPECT_EQ(VorTransitionableState::skipNextTransOut, c.skipOutAfter);
        // In this row an exit is playing, so the checks for an immediate switch do not apply.
        if (!c.switchRequestedAtOnce) continue;
        step();
        EXPECT_EQ(game->_state, second) << "the switch happens at the next step";
        EXPECT_EQ(first->subState, nullptr) << "no exit was ever shown";
    }
}

// A switch asked for while the entry (a fade) plays: the exit replaces it at the screen's next
// update, the entry's finish never runs, and nothing of the entry stays live.
TEST_F(TransitionableStateTest, ASwitchDuringTheEntryReplacesIt) {
    VorTransitionableState::defaultTransIn = dataOf("fade");
    VorTransitionableState::defaultTransOut = dataOf("tiles");
    start(TransitionScreen::staticClassInfo());
    auto first = state<TransitionScreen>();
    step(5);
    auto entry = runtime::cast<Transition>(first->subState);
    ASSERT_TRUE(entry);
    // Kept in a local so that the effect can still be looked at after the entry has let go of it.
    auto fade = runtime::cast<voruda::addons::transition::TransitionFade>(entry->_effect);
    ASSERT_TRUE(fade);
    EXPECT_EQ(liveTweens(), 1u);

    auto second = runtime::make<TransitionScreen>();
    VorG::switchState(second);
    EXPECT_EQ(first->subState, entry) << "replaced only at the next update";
    // One step closes the entry and opens the exit in its place, so no moment shows both.
    step();
    ASSERT_NE(first->subState, entry);
    EXPECT_TRUE(tilesOf(first->subState));
    EXPECT_EQ(entry->_effect, nullptr);
    EXPECT_EQ(fade->back, nullptr);
    EXPECT_EQ(liveTweens(), 0u) << "the entry's tween was cancelled";
    EXPECT_EQ(first->closes, 0) << "finishTransIn never ran";
    // The exit needs about 55 steps plus the two for the timer and the switch, so 120 leaves room.
    for (int32_t n = 0; n < 120 && game->_state != second; ++n) step();
    EXPECT_EQ(game->_state, second);
    EXPECT_EQ(first->closes, 0);
}

// A second switch request, whenever it comes before the engine's switch, is refused and starts
// nothing: the first target is the one reached. The last moment is the riskiest: the finish has
// already requested the first target, and a request the state agreed to would replace it.
TEST_F(TransitionableStateTest, TheFirstTargetWinsUntilTheSwitch) {
    // The three moments differ in where the exit is: waiting in _requestedSubState, open as
    // subState, or finished but still open until the engine switches.
    enum When { BeforeTheExitOpens, WhileTheExitPlays, AfterTheExitHasFinished };
    struct Case {
        const char* name;
        When when;
        bool reset;  // the second request is VorG.resetState rather than another screen
    };
    const Case cases[] = {
        {"in the step that asked for the exit", BeforeTheExitOpens, false},
        {"while the tiles play", WhileTheExitPlays, false},
        {"after the finish requested the first target", AfterTheExitHasFinished, false},
        {"a reset of the state after the finish", AfterTheExitHasFinished, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        start(FirstTransitionScreen::staticClassInfo());
        auto first = state<FirstTransitionScreen>();
        ASSERT_TRUE(first);
        // Both screens are made up front, but create runs only when the engine switches to one;
        // the count of creates below relies on that.
        auto target = runtime::make<TransitionScreen>();
        auto other = runtime::make<TransitionScreen>();
        VorG::switchState(target);
        ASSERT_EQ(game->_requestedState, first);
        auto exit = first->_requestedSubState;
        // 20 steps are well inside an exit of about 55, so the tiles are still moving.
        if (c.when == WhileTheExitPlays) step(20);
        if (c.when == AfterTheExitHasFinished) {
            // Stops right after the finish has requested the target and before the engine acts on
            // it, a gap of one step.
            for (int32_t n = 0; n < 200 && game->_requestedState != target; ++n) step();
            ASSERT_EQ(game->_requestedState, target);
            ASSERT_EQ(game->_state, first) << "the engine switches only at its next step";
        }
        // This is the first screen while the exit waits or plays, and the target once it has
        // finished; in either case the second request must leave it alone.
        const auto before = game->_requestedState;
        if (c.reset)
            VorG::resetState();
        else
            VorG::switchState(other);
        EXPECT_EQ(game->_requestedState, before) << "the second request is refused";
        // Before the first step the exit itself is still waiting here. Once it has opened the
        // field is empty, and anything in it would be a second exit.
        EXPECT_EQ(first->_requestedSubState, c.when == BeforeTheExitOpens ? exit : nullptr)
            << "no second exit is started";
        if (c.when != BeforeTheExitOpens) {
            EXPECT_EQ(first->subState, exit);
        }
        for (int32_t n = 0; n < 200 && game->_state == first; ++n) step();
        EXPECT_EQ(game->_state, target);
        EXPECT_EQ(count("create"), 2) << "the first screen and the target only";
        EXPECT_EQ(count("destroy"), 1);
        step(3);
        EXPECT_EQ(game->_state, target);
    }
}

// Assigning transIn after the base create leaves the entry that is playing as it is; assigning
// transOut before the request takes effect for that request.
TEST_F(TransitionableStateTest, TransitionsAssignedAfterCreate) {
    VorTransitionableState::defaultTransIn = dataOf("fade");
    start(TransitionScreen::staticClassInfo());
    auto first = state<TransitionScreen>();
    // The entry was built from the fade during create, so this new value comes too late for it.
    first->transIn = dataOf("tiles");
    first->transOut = dataOf("fade");
    step();
    auto entry = runtime::cast<Transition>(first->subState);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(runtime::cast<voruda::addons::transition::TransitionFade>(entry->_effect));
    // The exit is built from transOut at the moment of the request, which is why a fade shows up
    // here.
    VorG::switchState(runtime::make<TransitionScreen>());
    EXPECT_TRUE(runtime::cast<voruda::addons::transition::TransitionFade>(
        runtime::cast<Transition>(first->_requestedSubState)->_effect));
}

TEST_F(TransitionableStateTest, DataAndStatesAreReachableByName) {
    // The registry is global, so it is emptied before the toolkit's classes are registered and
    // again at the end, to keep this test apart from others.
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    const auto* stateClass = runtime::ClassRegistry::find("voruda.addons.transition.VorTransitionableState");
    const auto* dataClass = runtime::ClassRegistry::find("voruda.addons.transition.TransitionData");
    ASSERT_TRUE(stateClass && dataClass);
    for (const char* name : {"voruda.addons.transition.TransitionStatus", "voruda.addons.transition.Transition",
                             "voruda.addons.transition.TransitionEffect", "voruda.addons.transition.TransitionFade",
                             "voruda.addons.transition.TransitionTiles",
                             "voruda.addons.transition.VorTransitionSprite"})
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(runtime::ClassRegistry::find(
                                             "voruda.addons.transition.TransitionStatus")),
                                         "NONE")
                  .asInt(),
              -1);

    // Created by name with the constructor's defaults.
    auto data = runtime::cast<TransitionData>(dataClass->create({}));
    ASSERT_TRUE(data);
    runtime::Value d(data);
    EXPECT_EQ(runtime::Reflect::getProperty(d, "type").asString(), "fade");
    // The default color is -1 as a signed number, so it is compared as unsigned bits.
    EXPECT_EQ(uint32_t(runtime::Reflect::getProperty(d, "color").asInt()), 0xFFFFFFFFu);
    EXPECT_EQ(runtime::Reflect::getProperty(d, "duration").asFloat(), 1.0);
    EXPECT_TRUE(runtime::Reflect::getProperty(d, "tileData").isNull());
    EXPECT_TRUE(runtime::Reflect::getProperty(d, "tweenOptions").isAnonObject());
    // No region was given, so the data takes the game's size for it.
    EXPECT_EQ(runtime::fromValue<double>(runtime::Reflect::getProperty(runtime::Reflect::getProperty(d, "region"), "width")),
              VorG::width);
    runtime::Reflect::setField(d, "type", "tiles");
    runtime::Reflect::setField(d, "tileData", runtime::Value(TransitionData::tileDescription(runtime::Value(), 16, 8, 20)));
    auto tileData = runtime::Reflect::getProperty(d, "tileData");
    EXPECT_EQ(runtime::Reflect::getProperty(tileData, "height").asInt(), 8);
    EXPECT_EQ(runtime::Reflect::getProperty(tileData, "frameRate").asInt(), 20);

    runtime::Value cls(stateClass);
    // A write through the class value must land in the same static that typed code reads, and a
    // screen created afterwards must pick it up.
    runtime::Reflect::setField(cls, "defaultTransOut", d);
    runtime::Reflect::setField(cls, "skipNextTransIn", true);
    EXPECT_EQ(VorTransitionableState::defaultTransOut, data);
    EXPECT_TRUE(VorTransitionableState::skipNextTransIn);
    runtime::Value screen(stateClass->create({}));
    EXPECT_EQ(runtime::Reflect::getProperty(screen, "transOut"), d) << "the defaults, read at construction";
    EXPECT_TRUE(runtime::Reflect::getProperty(screen, "hasTransOut").asBool());
    EXPECT_FALSE(runtime::Reflect::getProperty(screen, "hasTransIn").asBool());
    // The property is computed from the data and has no setter, so writing it throws.
    EXPECT_ANY_THROW(runtime::Reflect::setProperty(screen, "hasTransOut", false));

    // A second destroy must be harmless, with the tile data and region already released.
    data->destroy();
    data->destroy();
    EXPECT_EQ(data->tileData, nullptr);
    EXPECT_EQ(data->region, nullptr);
    runtime::ClassRegistry::reset();
}

}  // namespace
