/*
 * Exercises a static pool that keeps returned bitmaps in a doubly linked list with the newest at
 * the head. A put links at the head and disposes from the tail once the maximum is passed; a get
 * searches from the head, unlinks the first bitmap that fits and refills the requested area, or
 * makes a new one. The tests hold their own references, so they can still ask a bitmap whether it
 * was disposed after the pool let it go.
 */
#include "voruda/util/VorBitmapDataPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/BitmapData.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using voruda::util::VorBitmapDataPool;

namespace {

// The pool's state is static and outlives a test, so it is reset on both sides of each one.
class VorBitmapDataPoolTest : public ::testing::Test {
protected:
    void SetUp() override { VorBitmapDataPool::reset(); }
    void TearDown() override { VorBitmapDataPool::reset(); }

    static Ref<BitmapData> bitmap(int w, int h, bool transparent = true) {
        // This fill is neither the default white nor a colour requested below, so leftover pixels
        // can be told from refilled ones.
        return make<BitmapData>(w, h, transparent, 0xFF123456u);
    }
    // The kept bitmaps from the newest, walking the links both ways.
    static std::vector<BitmapData*> kept() {
        // The walk from the tail meets the oldest first, so it inserts at the front to give the
        // same order as the forward walk. A broken link or a stale length then fails whichever
        // test calls this.
        std::vector<BitmapData*> forward, backward;
        for (auto* node = VorBitmapDataPool::_head.get(); node; node = node->next.get()) forward.push_back(node->bmd.get());
        for (auto* node = VorBitmapDataPool::_tail; node; node = node->prev) backward.insert(backward.begin(), node->bmd.get());
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(int(forward.size()), VorBitmapDataPool::length);
        return forward;
    }
};

TEST_F(VorBitmapDataPoolTest, NewBitmapsAreFilledAsAsked) {
    // With no colour given, the fill is opaque white.
    auto white = VorBitmapDataPool::get(4, 3);
    EXPECT_EQ(white->get_width(), 4);
    EXPECT_EQ(white->getPixel32(3, 2), 0xFFFFFFFFu);
    EXPECT_EQ(VorBitmapDataPool::get(4, 3, true, 0u)->getPixel32(0, 0), 0u);
    EXPECT_FALSE(VorBitmapDataPool::get(4, 3, false)->get_transparent());
}

TEST_F(VorBitmapDataPoolTest, GetTakesTheNewestFittingBitmap) {
    auto small = bitmap(16, 16), large = bitmap(64, 64), exact = bitmap(32, 32), opaque = bitmap(40, 40, false);
    VorBitmapDataPool::put(small);
    VorBitmapDataPool::put(large);
    VorBitmapDataPool::put(exact);
    VorBitmapDataPool::put(opaque);
    EXPECT_EQ(kept(), (std::vector<BitmapData*>{opaque.get(), exact.get(), large.get(), small.get()}));

    // Newest first: the opaque one is skipped for a transparent request, and the 32 x 32 fits.
    EXPECT_EQ(VorBitmapDataPool::get(20, 20), exact);
    // The larger one serves a smaller request unless the size must be exact.
    auto fresh = VorBitmapDataPool::get(32, 32, true, std::nullopt, true);
    // The 32 x 32 bitmap left with the previous call, 64 x 64 is not exact and 16 x 16 is too
    // small, so a new one is made.
    EXPECT_NE(fresh, large);
    EXPECT_EQ(fresh->get_width(), 32);
    EXPECT_EQ(VorBitmapDataPool::get(32, 32, false), opaque);
    EXPECT_EQ(kept(), (std::vector<BitmapData*>{large.get(), small.get()}));
    EXPECT_EQ(VorBitmapDataPool::get(16, 16, true, std::nullopt, true), small);
    EXPECT_EQ(kept(), (std::vector<BitmapData*>{large.get()}));
    // Taking the tail node must move the tail back to the one node left.
    EXPECT_EQ(VorBitmapDataPool::_tail, VorBitmapDataPool::_head.get());
}

TEST_F(VorBitmapDataPoolTest, AReusedBitmapIsRefilledOnlyInTheRequestedCorner) {
    VorBitmapDataPool::put(bitmap(64, 64));
    auto reused = VorBitmapDataPool::get(32, 32, true, 0u);
    ASSERT_EQ(reused->get_width(), 64);
    EXPECT_EQ(reused->getPixel32(31, 31), 0u);
    // Pixels just outside the requested 32 x 32 keep their old content, so a caller must not count
    // on anything beyond the size it asked for.
    EXPECT_EQ(reused->getPixel32(32, 0), 0xFF123456u);
    EXPECT_EQ(reused->getPixel32(0, 32), 0xFF123456u);
    VorBitmapDataPool::put(reused);
    EXPECT_EQ(VorBitmapDataPool::get(8, 8)->getPixel32(40, 40), 0xFF123456u);
}

TEST_F(VorBitmapDataPoolTest, APutBeyondTheMaximumDisposesTheOldest) {
    std::vector<Ref<BitmapData>> bitmaps;
    // The ninth put passes the maximum of 8 and pushes out the first bitmap.
    for (int i = 0; i < 9; ++i) {
        bitmaps.push_back(bitmap(i + 1, 1));
        VorBitmapDataPool::put(bitmaps.back());
    }
    EXPECT_EQ(VorBitmapDataPool::length, 8);
    EXPECT_TRUE(bitmaps[0]->disposed());
    EXPECT_FALSE(bitmaps[1]->disposed());
    EXPECT_EQ(kept().back(), bitmaps[1].get());
}

TEST_F(VorBitmapDataPoolTest, LoweringTheMaximumEvictsAndRaisingKeeps) {
    std::vector<Ref<BitmapData>> bitmaps;
    for (int i = 0; i < 5; ++i) {
        bitmaps.push_back(bitmap(i + 1, 1));
        VorBitmapDataPool::put(bitmaps.back());
    }
    // Lowering the maximum evicts at once, without waiting for the next put: of five bitmaps the
    // three oldest go.
    EXPECT_EQ(VorBitmapDataPool::set_maxLength(2), 2);
    EXPECT_EQ(kept(), (std::vector<BitmapData*>{bitmaps[4].get(), bitmaps[3].get()}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bitmaps[std::size_t(i)]->disposed()) << i;
    VorBitmapDataPool::set_maxLength(10);
    EXPECT_EQ(VorBitmapDataPool::length, 2);
    EXPECT_FALSE(bitmaps[3]->disposed());
}

TEST_F(VorBitmapDataPoolTest, ClearDisposesEverything) {
    auto a = bitmap(8, 8), b = bitmap(8, 8);
    VorBitmapDataPool::put(a);
    VorBitmapDataPool::put(b);
    VorBitmapDataPool::clear();
    EXPECT_TRUE(a->disposed());
    EXPECT_TRUE(b->disposed());
    EXPECT_TRUE(kept().empty());
    EXPECT_FALSE(VorBitmapDataPool::_tail);
    auto next = VorBitmapDataPool::get(8, 8);
    // Both old bitmaps would fit this request and are still referenced here, so a different
    // address proves that neither was reused.
    EXPECT_NE(next, a);
    EXPECT_NE(next, b);
}

TEST_F(VorBitmapDataPoolTest, NoMaximumNullAndDuplicatePuts) {
    auto twice = bitmap(4, 4);
    VorBitmapDataPool::put(twice);
    // A bitmap already in the pool is not linked again; otherwise two later requests could receive
    // the same one.
    VorBitmapDataPool::put(twice);
    VorBitmapDataPool::put(nullptr);
    EXPECT_EQ(kept(), (std::vector<BitmapData*>{twice.get()}));
    EXPECT_FALSE(twice->disposed());

    // With a maximum of 0 nothing is kept: a returned bitmap is disposed at once.
    VorBitmapDataPool::set_maxLength(0);
    EXPECT_TRUE(twice->disposed());
    auto late = bitmap(4, 4);
    VorBitmapDataPool::put(late);
    EXPECT_TRUE(late->disposed());
    EXPECT_EQ(VorBitmapDataPool::length, 0);
    // A negative maximum acts like 0.
    VorBitmapDataPool::set_maxLength(-3);
    VorBitmapDataPool::put(bitmap(2, 2));
    EXPECT_EQ(VorBitmapDataPool::length, 0);
}

}  // namespace
