#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Reflect.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/graphics/VorGraphic.h"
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
    EXPECT_FALSE(first->subState);
    EXPECT_FALSE(first->_requestedSubState);
    EXPECT_EQ(first->closes, 0);

    auto defaults = VorTransitionableState::defaultTransOut;
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->type, "tiles");
    EXPECT_EQ(uint32_t(int32_t(defaults->color)), 0xFF545D3Eu);
    EXPECT_EQ(defaults->duration, 1.0);
    EXPECT_EQ(defaults->direction->x, 1);
    EXPECT_EQ(defaults->direction->y, 1);
    EXPECT_EQ(first->transOut, defaults);

    auto second = runtime::make<TransitionScreen>();
    EXPECT_EQ(second->transIn, VorTransitionableState::defaultTransIn);
    VorG::switchState(second);
    EXPECT_EQ(game->_requestedState, first) << "the first request is refused";
    EXPECT_TRUE(first->_exiting);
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
            EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
            EXPECT_EQ(tile->_newStatus, TransitionStatus::IN);
        }
    EXPECT_EQ(tiles.back()->y + 32, 288);

    auto third = runtime::make<TransitionScreen>();
    VorG::switchState(third);
    EXPECT_EQ(game->_requestedState, first) << "a second target is ignored";
    EXPECT_EQ(first->_requestedSubState, exit);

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
    EXPECT_EQ(count("create"), 2);
    EXPECT_EQ(count("destroy"), 1);

    // The entry opens in the same step, covered.
    auto entry = runtime::cast<Transition>(second->subState);
    ASSERT_TRUE(entry);
    auto entryTiles = tileList(tilesOf(entry));
    ASSERT_EQ(entryTiles.size(), 135u);
    EXPECT_TRUE(allAt(entryTiles, TransitionStatus::FULL));
    game->draw();
    auto frame = headless->render();
    EXPECT_EQ(frame->getPixel32(480, 270), 0xFF545D3Eu);
    EXPECT_EQ(frame->getPixel32(959, 539), 0xFF545D3Eu);

    int32_t emptyAt = -1, closedAt = -1;
    for (int32_t n = 1; n <= 200 && closedAt < 0; ++n) {
        step();
        if (emptyAt < 0 && allAt(entryTiles, TransitionStatus::EMPTY)) emptyAt = n;
        if (!second->subState) closedAt = n;
    }
    EXPECT_NEAR(emptyAt / 60.0, 0.92, 0.04);
    EXPECT_EQ(closedAt, emptyAt + 1) << "closed by the finish timer's step";
    EXPECT_EQ(second->closes, 1);
    step(3);
    EXPECT_EQ(second->closes, 1);
    EXPECT_EQ(liveTimers(), 0u);
    game->draw();
    EXPECT_EQ(headless->render()->getPixel32(480, 270), 0xFF000000u) << "uncovered";
}

}  // namespace
