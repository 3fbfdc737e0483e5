/*
 * Checks the tiles effect on its own, without a state around it: the tests build an effect from
 * transition data, call update by hand and use step to let the game's timers run. The grid, with
 * each tile's place and delay, is fixed when the effect is constructed. After start, the effect
 * waits until its tiles are done, then hands the end to a timer, so the callback arrives one step
 * later than the last visible change. Two tests also count live timers, so that an ended or
 * destroyed effect leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/AnonObject.h"
#include "tests/voruda/addons/transition/TransitionFixture.h"
#include "voruda/addons/transition/TransitionStatus.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/math/VorRect.h"

namespace {

using namespace testsupport;
using runtime::Ref;
using runtime::Value;
using voruda::addons::transition::TransitionData;
using voruda::addons::transition::TransitionStatus;
using voruda::addons::transition::TransitionTiles;

using TransitionTilesTest = TransitionFixture;

// The duration of 1.0 makes delays easy to read: over 15 columns one column costs 1/15 s. The
// default region of 480 x 270 gives 15 columns and 9 rows of 32-pixel tiles, as 270 / 32 is
// rounded up. A null description selects the 32 x 32 default.
Ref<TransitionData> tilesData(double dx, double dy, const Ref<runtime::AnonObject>& description,
                              double width = 480, double height = 270) {
    return runtime::make<TransitionData>("tiles", voruda::util::VorColor(0xFF545D3Eu), 1.0,
                                         runtime::make<voruda::math::VorPoint>(dx, dy), description,
                                         runtime::make<voruda::math::VorRect>(0, 0, width, height));
}

// Columns and rows share one delay step, taken from the column count: with (1, 1) a row costs 1/15
// s although there are 9 rows, so the last tile waits (14 + 8) / 15 s. A direction of -1 mirrors
// the places, not the delays: column 0 sits at 480 - 32 = 448 and still goes first.
TEST_F(TransitionTilesTest, GridPlacesAndDelays) {
    start();
    struct Case {
        const char* name;
        double dx, dy;
        int32_t side;  // 0: no tile description
        int32_t columns, rows;
        int32_t firstX, stepX;
        double columnDelay, rowDelay;
    };
    const Case cases[] = {
        {"the game's (1, 1)", 1, 1, 32, 15, 9, 0, 32, 1 / 15.0, 1 / 15.0},
        {"(-1, 0) from the right edge", -1, 0, 32, 15, 9, 448, -32, 1 / 15.0, 0},
        {"(0, 0) all at once", 0, 0, 32, 15, 9, 0, 32, 0, 0},
        {"no description: 32 x 32", 1, 1, 0, 15, 9, 0, 32, 1 / 15.0, 1 / 15.0},
        {"16-pixel tiles", 1, 0, 16, 30, 17, 0, 16, 1 / 30.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Side 0 in this table means that no description is passed at all; a description whose
        // side really is 0 makes no grid and is tested further down.
        auto data = tilesData(c.dx, c.dy, c.side ? TransitionData::tileDescription(Value(), c.side, c.side) : nullptr);
        auto effect = runtime::make<TransitionTiles>(data);
        auto tiles = tileList(effect);
        ASSERT_EQ(tiles.size(), std::size_t(c.columns * c.rows));
        const int32_t side = c.side ? c.side : 32;
        for (int32_t r = 0; r < c.rows; ++r)
            for (int32_t col = 0; col < c.columns; ++col) {
                // The list runs row by row, so with 15 columns the tile in row 1, column 2 is
                // number 17.
                const auto& tile = tiles[std::size_t(r * c.columns + col)];
                EXPECT_EQ(tile->x, c.firstX + col * c.stepX);
                EXPECT_EQ(tile->y, r * side);
                EXPECT_NEAR(tile->_delay, col * c.columnDelay + r * c.rowDelay, 1e-9);
                EXPECT_EQ(tile->frameWidth, 32) << "no asset: the 32 x 32 diamonds";
                EXPECT_EQ(tile->status, TransitionStatus::FULL);
            }
        // For 16-pixel tiles the last row starts at 16 * 16 = 256 and ends at 272; for 32-pixel
        // tiles it ends at 288.
        EXPECT_GE(tiles.back()->y + side, 270) << "the last row may reach past the region";
        EXPECT_EQ(effect->_isCenter, c.dx == 0 && c.dy == 0);
        ASSERT_TRUE(data->tileData) << "the data holds the description afterwards";
        // With a null description the effect writes its default back into the data, so 32 is
        // expected here for that case too.
        EXPECT_EQ(data->tileData->get("width").asInt(), side);
        EXPECT_EQ(data->tileData->get("height").asInt(), side);
        EXPECT_TRUE(data->tileData->get("asset").isNull());
        effect->destroy();
    }
}

// An entry: covered first, every tile uncovers after its delay, the callback comes once through
// the 0-second timer.
TEST_F(TransitionTilesTest, EntryEndsEmptyAndCallsBackOnce) {
    start();
    auto effect = runtime::make<TransitionTiles>(tilesData(1, 0, nullptr, 96, 32));
    int32_t calls = 0;
    effect->finishCallback = [&] { ++calls; };
    // The cover has to be set before start: OUT then plays from full tiles towards empty ones.
    effect->setStatus(TransitionStatus::FULL);
    effect->start(TransitionStatus::OUT);
    auto tiles = tileList(effect);
    ASSERT_EQ(tiles.size(), 3u);
    // The three tiles wait 0, 1/3 and 2/3 s and then animate, which ends well before 100 updates.
    // The cap keeps a broken effect from looping forever.
    for (int32_t n = 0; n < 100 && !effect->finished; ++n) {
        effect->update(1 / 60.0);
        step();
    }
    EXPECT_TRUE(allAt(tiles, TransitionStatus::EMPTY));
    EXPECT_EQ(tiles[0]->animation->frameIndex, 0);
    EXPECT_EQ(calls, 1);
    // Further updates after the end must not set up a second timer or call back again.
    for (int32_t n = 0; n < 5; ++n) {
        effect->update(1 / 60.0);
        step();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(liveTimers(), 0u);
}

// Regions or tiles that make no grid: no tiles and no undefined conversion; the effect is done at
// its first update after start and finishes after the timer.
TEST_F(TransitionTilesTest, NoTilesIsDoneAtTheFirstUpdate) {
    start();
    const struct {
        const char* name;
        double width, height;
        int32_t side;
    } cases[] = {{"zero width", 0, 270, 32}, {"zero height", 480, 0, 32}, {"zero region", 0, 0, 32},
                 {"tile side 0", 480, 270, 0}, {"negative side", 480, 270, -32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto description = TransitionData::tileDescription(Value(), c.side, c.side);
        auto effect = runtime::make<TransitionTiles>(tilesData(1, 1, description, c.width, c.height));
        EXPECT_TRUE(tileList(effect).empty());
        int32_t calls = 0;
        effect->finishCallback = [&] { ++calls; };
        // Having no tiles left to wait for is not enough to finish: an update before start must
        // leave the timer unset.
        effect->update(1 / 60.0);
        EXPECT_FALSE(effect->_finishTimer) << "not started yet";
        effect->start(TransitionStatus::IN);
        effect->update(1 / 60.0);
        // The update ends the run but only schedules the callback, which is why calls is still 0
        // until the step below.
        EXPECT_FALSE(effect->_started);
        EXPECT_EQ(calls, 0);
        step();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(effect->finished);
    }
}

// Destroyed while its finish timer is pending, and again: no callback, no timer left.
TEST_F(TransitionTilesTest, DestroyCancelsThePendingFinish) {
    start();
    // An empty region reaches the pending timer with a single update.
    auto effect = runtime::make<TransitionTiles>(tilesData(1, 1, nullptr, 0, 0));
    int32_t calls = 0;
    effect->finishCallback = [&] { ++calls; };
    effect->start(TransitionStatus::IN);
    effect->update(1 / 60.0);
    EXPECT_EQ(liveTimers(), 1u);
    effect->destroy();
    effect->destroy();
    EXPECT_EQ(liveTimers(), 0u);
    // Gives a timer that survived destroy the chance to fire, so the zero calls below mean
    // something.
    step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(effect->finished);
    EXPECT_EQ(effect->_grpSprites, nullptr);
}

}  // namespace
