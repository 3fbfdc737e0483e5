/*
 * Checks a single transition tile: its four animations, the way its status moves from one to the
 * next, and the lifetime of its sheet in the bitmap cache. A start stores the wanted status and
 * waits out the delay; then the tile plays that animation, and its end leads on from in to full or
 * from out to empty. Tiles are updated by hand with 1/60 s, so delays can be counted in updates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/voruda/addons/transition/TransitionFixture.h"
#include "voruda/addons/transition/TransitionStatus.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace {

using namespace testsupport;
using runtime::Ref;
using voruda::addons::transition::TransitionStatus;

using TransitionSpriteTest = TransitionFixture;

// Both ends are included and the direction follows the arguments: range(15, 1) gives 15, 14 and so
// on down to 1, and equal arguments give one frame.
std::vector<int32_t> range(int32_t from, int32_t to) {
    std::vector<int32_t> frames;
    for (int32_t k = from; from <= to ? k <= to : k >= to; k += from <= to ? 1 : -1) frames.push_back(k);
    return frames;
}

TEST_F(TransitionSpriteTest, TheFourAnimationsOfASeventeenFrameSheet) {
    start();
    // The 8 x 8 size goes with a null asset and has no effect on the frames; the 25 does reach the
    // in and out animations.
    auto tile = runtime::make<Tile>(0, 0, 0, runtime::Value(), 8, 8, 25);
    EXPECT_EQ(tile->frameWidth, 32) << "the diamond sheet keeps its own frame size";
    ASSERT_EQ(tile->numFrames, 17);
    const struct {
        const char* name;
        std::vector<int32_t> frames;
        int32_t frameRate;
    } cases[] = {{"empty", {0}, 0}, {"in", range(1, 15), 25}, {"full", {16}, 0}, {"out", range(15, 1), 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto anim = tile->animation->getByName(c.name);
        ASSERT_TRUE(anim);
        ASSERT_TRUE(anim->frames);
        EXPECT_EQ(*anim->frames, c.frames);
        EXPECT_EQ(anim->frameRate, c.frameRate);
        EXPECT_FALSE(anim->looped);
    }
    EXPECT_EQ(tile->status, TransitionStatus::FULL);
    EXPECT_EQ(tile->animation->frameIndex, 16);
    EXPECT_EQ(tile->_newStatus, TransitionStatus::NONE);
}

// "empty" and "full" end the moment they play, while status still holds the old value; a tile
// acts only on the first end since its last start.
TEST_F(TransitionSpriteTest, ImmediateEndsAreActedOnOnlyOnceAStart) {
    start();
    auto tile = runtime::make<Tile>(0, 0, 0.09);
    EXPECT_FALSE(tile->_finished) << "the constructor's full ends before anything listens";
    tile->setStatus(TransitionStatus::EMPTY);
    EXPECT_TRUE(tile->_finished) << "ended at once, with status still FULL: nothing more";
    EXPECT_EQ(tile->status, TransitionStatus::EMPTY);
    EXPECT_EQ(tile->animation->frameIndex, 0);

    tile->start(TransitionStatus::IN);
    EXPECT_FALSE(tile->_finished);
    EXPECT_EQ(tile->status, TransitionStatus::EMPTY) << "the look changes only after the delay";
    int32_t updates = 0;
    // 0.09 s is 5.4 updates of 1/60 s, so the sixth is the first to pass the delay.
    while (tile->status == TransitionStatus::EMPTY && updates < 20) {
        tile->update(1 / 60.0);
        ++updates;
    }
    EXPECT_EQ(updates, 6) << "0.09 s of delay at 1/60 s an update";
    EXPECT_EQ(tile->status, TransitionStatus::IN);
    // The counter carries on from the delay, so 100 caps both loops together.
    while (tile->status == TransitionStatus::IN && updates < 100) {
        tile->update(1 / 60.0);
        ++updates;
    }
    EXPECT_EQ(tile->status, TransitionStatus::FULL) << "in ends at full";
    EXPECT_EQ(tile->animation->frameIndex, 16);
    EXPECT_TRUE(tile->_finished);

    // Without a new start the next immediate end is ignored: the tile stays where it is put.
    tile->setStatus(TransitionStatus::OUT);
    // One second is longer than the whole animation, so out has ended by now, yet the status does
    // not move on to EMPTY.
    for (int32_t n = 0; n < 60; ++n) tile->update(1 / 60.0);
    EXPECT_EQ(tile->status, TransitionStatus::OUT);
    // The status is already OUT here; what start adds is that the next end counts again.
    tile->start(TransitionStatus::OUT);
    for (int32_t n = 0; n < 60; ++n) tile->update(1 / 60.0);
    EXPECT_EQ(tile->status, TransitionStatus::EMPTY) << "out ends at empty after a start";
    EXPECT_EQ(tile->_newStatus, TransitionStatus::NONE);
}

TEST_F(TransitionSpriteTest, TheSheetStaysCachedAcrossAStateSwitch) {
    start();
    auto tile = runtime::make<Tile>();
    auto graphic = tile->get_graphic();
    ASSERT_TRUE(graphic && graphic->key);
    // A tile's destroy and a state switch both drop users of the graphic, so these two flags are
    // what keeps the sheet in the cache.
    EXPECT_TRUE(graphic->persist);
    EXPECT_FALSE(graphic->get_destroyOnNoUse());
    tile->destroy();
    voruda::VorG::switchState(runtime::make<RecordingState>());
    step(2);
    // Looking it up by key shows that the cache still holds it; the local variable alone would
    // not.
    EXPECT_EQ(voruda::VorG::bitmap->get(graphic->key), graphic);
    auto again = runtime::make<Tile>();
    EXPECT_EQ(again->get_graphic(), graphic);
}

}  // namespace
