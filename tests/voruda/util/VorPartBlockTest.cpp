/*
 * Checks a block of memory that hands out reference-counted parts until its room is used up. The
 * block lives as long as its creator or one of its parts holds it, and the live count, compared
 * with its value at the start of a test, shows when it is freed.
 */
#include "voruda/util/VorPartBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

using runtime::Ref;
using voruda::math::VorPoint;
using voruda::math::VorRect;
using voruda::util::VorPartBlock;

namespace {

TEST(VorPartBlockTest, PartsAreObjectsOfTheirOwnUntilTheRoomRunsOut) {
    const std::size_t live = VorPartBlock::liveCount();
    // Room for exactly two points and one rect, so the fourth request must fail.
    VorPartBlock* block =
        VorPartBlock::make(2 * VorPartBlock::bytesFor<VorPoint>() + VorPartBlock::bytesFor<VorRect>());
    EXPECT_EQ(VorPartBlock::liveCount(), live + 1);
    Ref<VorPoint> a = block->make<VorPoint>();
    Ref<VorRect> r = block->make<VorRect>();
    Ref<VorPoint> b = block->make<VorPoint>();
    ASSERT_TRUE(a && b && r);
    // Each one its own object: its own counts, its own identity, shared_from_this included.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(a->selfAs<VorPoint>(), a);
    EXPECT_TRUE(block->holds(a.get()) && block->holds(b.get()) && block->holds(r.get()));
    Ref<VorPoint> pooled = VorPoint::get();
    EXPECT_FALSE(block->holds(pooled.get()));
    pooled->put();
    // Full: no part, and nothing taken.
    EXPECT_EQ(block->make<VorPoint>(), nullptr);
    EXPECT_EQ(block->make<VorRect>(), nullptr);
    // Ends only the creator's hold; three parts still keep the memory alive.
    block->release();
    // The parts keep the block; the last one gone frees it.
    EXPECT_EQ(VorPartBlock::liveCount(), live + 1);
    a->set(3, 4);
    a.reset();
    r.reset();
    EXPECT_EQ(VorPartBlock::liveCount(), live + 1);
    // Writing to one part and freeing it must leave its neighbour untouched.
    EXPECT_EQ(b->x, 0);
    b.reset();
    EXPECT_EQ(VorPartBlock::liveCount(), live);
}

TEST(VorPartBlockTest, ABlockWithoutRoomOrWithoutPartsGoesWithItsOwner) {
    const std::size_t live = VorPartBlock::liveCount();
    VorPartBlock* empty = VorPartBlock::make(0);
    EXPECT_EQ(empty->make<VorPoint>(), nullptr);
    empty->release();
    VorPartBlock* unused = VorPartBlock::make(VorPartBlock::bytesFor<VorPoint>());
    // With no part made, the creator's hold is the last one, so release frees the block at once.
    unused->release();
    EXPECT_EQ(VorPartBlock::liveCount(), live);
}

TEST(VorPartBlockTest, ARequestPastTheMostGetsTheMost) {
    VorPartBlock* block = VorPartBlock::make(std::size_t(1) << 20);
    std::vector<Ref<VorPoint>> parts;
    while (Ref<VorPoint> p = block->make<VorPoint>()) parts.push_back(p);
    // The usable room is kMaxBytes less 16, and the integer division drops a part that would only
    // partly fit.
    EXPECT_EQ(parts.size(), (VorPartBlock::kMaxBytes - 16) / VorPartBlock::bytesFor<VorPoint>());
    EXPECT_LE(block->extent(), VorPartBlock::kMaxBytes);
    EXPECT_TRUE(block->holds(parts.back().get()));
    // The vector still holds parts here, so the block goes when the vector is destroyed.
    block->release();
}

}  // namespace
