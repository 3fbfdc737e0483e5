/*
 * These tests pin the contract of the object pool, of the slab heap under newly made objects, and
 * of the helpers that tear objects down or inspect colour transforms. Small fakes stand in for
 * real objects and record what was done to them, so a test calls a helper and then reads the
 * fake's counters or flags. The pool tests lean on order: what goes in last comes out first, and
 * taking an object lowers the length but leaves its slot behind.
 */
#include <gtest/gtest.h>

#include "runtime/Object.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorColorTransformUtil.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorPool.h"
#include "voruda/util/VorSlab.h"

using namespace voruda::util;
using runtime::Ref;

namespace {

// Destroying only counts, so an object stays usable afterwards and a test can tell how often the
// pool or a helper destroyed it.
struct Counted : runtime::Object, IVorDestroyable {
    void destroy() override { ++destroys; }
    int destroys = 0;
};

struct FakeBitmap {
    int32_t get_width() const { return w; }
    int32_t get_height() const { return h; }
    void dispose() { disposed = true; }
    int32_t w = 16, h = 16;
    bool disposed = false;
};

struct FakeContainer {
    bool contains(const Ref<int>& c) const { return c == child; }
    void removeChild(const Ref<int>& c) {
        if (c == child) child = nullptr;
    }
    Ref<int> child;
};

}  // namespace

TEST(VorPoolTest, EmptyPoolCreatesWithoutStoring) {
    VorPool<Counted> pool;
    auto a = pool.get();
    auto b = pool.get();
    // Nothing was put in, so each get has to make its own object, and handing one out does not add
    // it to the pool.
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.length(), 0);
}

TEST(VorPoolTest, LastInFirstOut) {
    VorPool<Counted> pool;
    auto a = runtime::make<Counted>();
    auto b = runtime::make<Counted>();
    pool.put(a);
    pool.put(b);
    EXPECT_EQ(pool.get(), b);
    EXPECT_EQ(pool.get(), a);
    // Both stored objects are out by now, so this get must make a new one and not fall back on a
    // slot it has already served.
    auto fresh = pool.get();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
}

TEST(VorPoolTest, PutIgnoresAbsentAndAvailableButAcceptsStaleSlot) {
    VorPool<Counted> pool;
    pool.put(nullptr);
    EXPECT_EQ(pool.length(), 0);
    auto a = runtime::make<Counted>();
    pool.put(a);
    pool.put(a);
    EXPECT_EQ(pool.length(), 1);
    // The count is 1 after two puts: the second found the object already available and returned
    // without destroying it again.
    EXPECT_EQ(a->destroys, 1);
    // Handed out again: its stale slot does not block the next put.
    EXPECT_EQ(pool.get(), a);
    pool.put(a);
    EXPECT_EQ(pool.length(), 1);
    EXPECT_EQ(a->destroys, 2);
}

TEST(VorPoolTest, PutUnsafeStoresTwice) {
    VorPool<Counted> pool;
    auto a = runtime::make<Counted>();
    // Unlike put, this does not look for the object first, so one object can fill two slots and be
    // handed to two callers.
    pool.putUnsafe(a);
    pool.putUnsafe(a);
    EXPECT_EQ(pool.length(), 2);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get(), a);
}

TEST(VorPoolTest, PreAllocateAndClear) {
    VorPool<Counted> pool;
    pool.preAllocate(0);
    // Zero and negative counts are accepted and leave the pool empty.
    pool.preAllocate(-2);
    EXPECT_EQ(pool.length(), 0);
    pool.preAllocate(3);
    EXPECT_EQ(pool.length(), 3);
    auto taken = pool.get();
    EXPECT_EQ(taken->destroys, 0);
    auto old = pool.clear();
    // Three were allocated and one was taken, so the length is 2 while the backing array still
    // holds 3 entries.
    EXPECT_EQ(old.size(), 3u);  // stale slot included
    EXPECT_EQ(pool.length(), 0);
    // The stale slot went with the old array, so the object taken earlier cannot come back from
    // here.
    EXPECT_NE(pool.get(), taken);
}

TEST(VorDestroyUtilTest, ArraysSkipAbsentAndEndEmpty) {
    auto a = runtime::make<Counted>();
    auto b = runtime::make<Counted>();
    std::vector<Ref<Counted>> list{a, nullptr, b};
    EXPECT_EQ(VorDestroyUtil::destroyArray(&list), nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(b->destroys, 1);
    // The element type is spelled out because a bare nullptr gives the template nothing to deduce
    // it from.
    EXPECT_EQ(VorDestroyUtil::destroyArray<Counted>(nullptr), nullptr);
    Ref<Counted> field = a;
    // The helper returns null so that the caller can destroy and clear a field in one assignment.
    // The count reaches 2 because the array call above already destroyed this object once.
    field = VorDestroyUtil::destroy(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(a->destroys, 2);
}

TEST(VorDestroyUtilTest, DisposeIfNotEqualKeepsOnlyTheExactSize) {
    auto bitmap = std::make_shared<FakeBitmap>();
    EXPECT_EQ(VorDestroyUtil::disposeIfNotEqual(bitmap, 16, 16), bitmap);
    EXPECT_FALSE(bitmap->disposed);
    // One differing side is enough: the width still matches at 16, but 17 against 16 disposes the
    // bitmap and yields null.
    EXPECT_EQ(VorDestroyUtil::disposeIfNotEqual(bitmap, 16, 17), nullptr);
    EXPECT_TRUE(bitmap->disposed);
    EXPECT_EQ(VorDestroyUtil::disposeIfNotEqual(Ref<FakeBitmap>(), 1, 1), nullptr);
}

TEST(VorDestroyUtilTest, RemoveChildOnlyRemovesItsOwnChild) {
    auto parent = std::make_shared<FakeContainer>();
    auto child = std::make_shared<int>(1);
    auto stranger = std::make_shared<int>(2);
    parent->child = child;
    VorDestroyUtil::removeChild(parent, stranger);
    EXPECT_EQ(parent->child, child);
    VorDestroyUtil::removeChild(parent, child);
    EXPECT_EQ(parent->child, nullptr);
}

TEST(VorColorTransformUtilTest, AlphaOnlyChangeIsNotAnRGBChange) {
    platform::geom::ColorTransform t;
    VorColorTransformUtil::setMultipliers(t, 1, 1, 1, 0.5);
    EXPECT_TRUE(VorColorTransformUtil::hasRGBAMultipliers(t));
    EXPECT_FALSE(VorColorTransformUtil::hasRGBMultipliers(t));
    // A negative offset counts as a change just as a positive one does, but alpha alone must not
    // trip the RGB check.
    VorColorTransformUtil::setOffsets(t, 0, 0, 0, -10);
    EXPECT_TRUE(VorColorTransformUtil::hasRGBAOffsets(t));
    EXPECT_FALSE(VorColorTransformUtil::hasRGBOffsets(t));
    VorColorTransformUtil::setOffsets(t, 0, 3, 0, 0);
    EXPECT_EQ(t.greenOffset, 3);
    EXPECT_TRUE(VorColorTransformUtil::hasRGBOffsets(t));
}

TEST(VorPoolTest, SlabBlocksComeManyAtATimeAndTheLastGivenBackIsTakenFirst) {
    VorSlabHeap heap(40);
    void* a = heap.take();
    void* b = heap.take();
    EXPECT_EQ(heap.slabCount(), 1u);
    // The first two blocks of a new slab lie next to each other, exactly one block size of 40
    // bytes apart.
    EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 40);
    // Starts at 2 because two blocks are already out. It uses up the first slab exactly, so a
    // further slab can only come from the take at the end.
    for (std::size_t i = 2; i < heap.blocksPerSlab(); ++i) heap.take();
    EXPECT_EQ(heap.slabCount(), 1u);
    heap.give(a);
    heap.give(b);
    EXPECT_EQ(heap.take(), b);
    EXPECT_EQ(heap.take(), a);
    EXPECT_EQ(heap.slabCount(), 1u);
    heap.take();
    EXPECT_EQ(heap.slabCount(), 2u);
}

TEST(VorPoolTest, NewObjectsShareSlabsButKeepTheirOwnCountsAndIdentity) {
    VorPool<Counted> pool;
    // The counter covers the whole process, so the test compares against a starting value instead
    // of expecting an absolute one.
    const std::size_t slabsBefore = VorSlabHeap::slabsMade();
    std::vector<Ref<Counted>> made;
    for (int i = 0; i < 1000; ++i) made.push_back(pool.get());
    // A thousand objects from a handful of allocations.
    EXPECT_LE(VorSlabHeap::slabsMade() - slabsBefore, 4u);
    for (const auto& object : made) EXPECT_EQ(object.use_count(), 1);
    EXPECT_NE(made[0], made[1]);
    Ref<Counted> held = made[1];
    EXPECT_EQ(made[1].use_count(), 2);
    EXPECT_EQ(made[0].use_count(), 1);
    // A freed block serves the next new object, which starts from its defaults.
    made[0]->destroys = 5;
    Counted* freed = made[0].get();
    // This was the only reference, as the use count of 1 above shows, so the object dies here and
    // its block becomes free for the next one.
    made[0].reset();
    auto next = pool.get();
    EXPECT_EQ(next.get(), freed);
    EXPECT_EQ(next->destroys, 0);
    // Pooled objects go out and come back by identity, last in first out.
    pool.put(held);
    pool.put(next);
    EXPECT_EQ(pool.get(), next);
    EXPECT_EQ(pool.get(), held);
}
