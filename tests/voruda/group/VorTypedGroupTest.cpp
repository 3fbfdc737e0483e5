/*
 * Checks the contract of a member list that may hold empty slots: adding, removing, recycling,
 * looping, sorting, resizing and destroying. A fixture gives each test a fresh group and keyed
 * members, so that positions can be read back as numbers. The first tests show single rules on a
 * few members; two later ones drive the real group and a plain scanning model through the same
 * pseudo-random steps and compare them after each. Others have callbacks destroy the group, write
 * to its list directly or pass a slot as the argument, and the last bounds the index's work by
 * counting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DeferredRelease.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorBasic.h"
#include "voruda/group/VorGroup.h"
#include "voruda/util/VorSort.h"

using runtime::make;
using runtime::Ref;
using voruda::VorBasic;
using voruda::group::VorGroup;
using voruda::group::VorTypedGroup;

namespace {

// A member that can be told from others: key names it in sorts and loops, and updates counts the
// calls passed down by the group, which is how a skipped inactive member shows.
struct Item : VorBasic {
    RUNTIME_CLASS(Item)
    int key = 0;
    int updates = 0;
    void update(double) override { ++updates; }
};

// Adds nothing to its base. It lets a class search be asked for Item and meet a derived member,
// which an exact search must refuse and a loose one accept.
struct SubItem : Item {
    RUNTIME_CLASS(SubItem)
};

runtime::ClassInfo& Item::staticClassInfo() {
    // A local static is built on the first call and once only. Asking for the parent's info inside
    // the initialiser means the parent is ready before this class refers to it. The registered
    // constructor without arguments is what lets recycle make an Item from its class info alone.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.Item", &VorBasic::staticClassInfo());
        runtime::ClassBuilder<Item>(i).constructor<>();
        return i;
    }();
    return info;
}

runtime::ClassInfo& SubItem::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.SubItem", &Item::staticClassInfo());
        runtime::ClassBuilder<SubItem>(i).constructor<>();
        return i;
    }();
    return info;
}

Ref<Item> item(int key = 0) {
    auto i = make<Item>();
    i->key = key;
    return i;
}

struct VorGroupTest : ::testing::Test {
    Ref<VorGroup> group = make<VorGroup>();
    // Adds n members with keys 0 to n-1, so in a fresh group the key, the slot and the index in
    // the returned vector agree. The group must have room: add also returns an object it could not
    // take, so a full group would yield items that never joined.
    std::vector<Ref<Item>> fill(int n) {
        std::vector<Ref<Item>> items;
        for (int k = 0; k < n; ++k) items.push_back(std::static_pointer_cast<Item>(group->add(item(k))));
        return items;
    }
};

}  // namespace

TEST_F(VorGroupTest, AddInsertRemoveAndMaximumSize) {
    EXPECT_EQ(group->vorudaType, 2);
    auto a = item(), b = item(), c = item();
    group->add(a);
    // Adding a member twice is not an error: the object comes back and the length stays 1.
    EXPECT_EQ(group->add(a), a);
    EXPECT_EQ(group->length, 1);
    EXPECT_EQ(group->add(nullptr), nullptr);
    group->set_maxSize(2);
    group->add(b);
    // The group is at its maximum of 2 with no empty slot, so c is returned without joining. The
    // return value therefore does not tell whether the object was taken; the length does.
    EXPECT_EQ(group->add(c), c);
    EXPECT_EQ(group->length, 2);
    // Without the splice flag a removal only empties the slot, so the length stays 2 and slot 0
    // becomes the first free one. The next add reuses it although the list is already at its
    // maximum size.
    EXPECT_EQ(group->remove(a), a);
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(group->getFirstNull(), 0);
    group->add(c);
    EXPECT_EQ(group->members->at(0), c);
    EXPECT_EQ(group->remove(a), nullptr);
    EXPECT_EQ(group->remove(c, true), c);
    EXPECT_EQ(group->length, 1);
    EXPECT_EQ(group->members->at(0), b);
    // A negative maximum is taken by its magnitude, so -3 becomes 3 and leaves room for the two
    // inserts below.
    EXPECT_EQ(group->set_maxSize(-3), 3);
    group->insert(0, a);
    // A position past the end appends instead of leaving a gap: 9 in a list of two lands c in slot
    // 2.
    group->insert(9, c);
    ASSERT_EQ(group->length, 3);
    EXPECT_EQ(*group->members, (VorTypedGroup::Members{a, b, c}));
    group->remove(b);
    auto d = item();
    group->insert(1, d);  // fills the free slot, nothing moves
    EXPECT_EQ(*group->members, (VorTypedGroup::Members{a, d, c}));
    auto e = item();
    EXPECT_EQ(group->replace(d, e), e);
    // d left the list with the first replace, so there is no slot to put e in and the call answers
    // null.
    EXPECT_EQ(group->replace(d, e), nullptr);
    group->clear();
    EXPECT_EQ(group->length, 0);
    EXPECT_TRUE(group->members->empty());
    EXPECT_TRUE(a->exists);  // clear does not destroy
}

TEST_F(VorGroupTest, ShrinkingDestroysTheCutMembers) {
    auto items = fill(5);
    group->set_maxSize(2);
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(group->members->size(), 2u);
    // Slots 0 and 1 survive a maximum of 2; members 2, 3 and 4 are destroyed, not merely let go,
    // and no longer exist.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(items[k]->exists, k < 2) << k;
}

TEST_F(VorGroupTest, RecycleRoundRobinOnFullGroupAndFromDeadMembers) {
    group->set_maxSize(3);
    auto items = fill(3);
    items[1]->kill();
    std::vector<Ref<VorBasic>> got;
    // On a full group recycle walks the slots in turn whether or not the member is dead. With
    // three slots, four calls give 0, 1, 2 and then 0 again, and member 1 comes back revived when
    // its turn comes.
    for (int k = 0; k < 4; ++k) got.push_back(group->recycle());
    EXPECT_EQ(got, (std::vector<Ref<VorBasic>>{items[0], items[1], items[2], items[0]}));
    EXPECT_TRUE(items[1]->alive && items[1]->exists);

    auto open = make<VorGroup>();
    // Without a maximum, recycle looks for a member that does not exist. Finding none, and given
    // neither class nor factory to make one, it returns null and leaves the list alone.
    EXPECT_EQ(open->recycle(), nullptr);
    EXPECT_EQ(open->length, 0);
    auto made = open->recycle(&Item::staticClassInfo());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(open->length, 1);
    made->kill();
    // The killed member is preferred to a new one, so the same object returns, existing again.
    EXPECT_EQ(open->recycle(&Item::staticClassInfo()), made);
    EXPECT_TRUE(made->exists);
    auto sub = make<SubItem>();
    open->add(sub);
    sub->kill();
    // The revived first member exists, so only the dead SubItem is available. A loose search for
    // Item accepts it as a derived class, the forced one wants the exact class, and forced with no
    // class matches nothing.
    EXPECT_EQ(open->getFirstAvailable(&Item::staticClassInfo()), sub);
    EXPECT_EQ(open->getFirstAvailable(&Item::staticClassInfo(), true), nullptr);
    EXPECT_EQ(open->getFirstAvailable(nullptr, true), nullptr);
    EXPECT_EQ(open->getFirstAvailable(&SubItem::staticClassInfo(), true), sub);
    int calls = 0;
    auto fromFactory = open->recycleCreateObject(nullptr, [&] {
        ++calls;
        return Ref<VorBasic>(item());
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(open->members->back(), fromFactory);
}

TEST_F(VorGroupTest, SearchesAndCounts) {
    // -1 means that there is no member to count, which is different from 0, a group whose members
    // are all of the other kind.
    EXPECT_EQ(group->countLiving(), -1);
    EXPECT_EQ(group->countDead(), -1);
    auto items = fill(4);
    group->remove(items[0]);
    items[1]->kill();
    // Leaves member 2 not alive but still existing, unlike the killed member 1. The slots now hold
    // null, killed, not alive and living, so each search below must stop at a different place and
    // a mix-up of alive with exists would show.
    items[2]->alive = false;
    EXPECT_EQ(group->countLiving(), 1);
    EXPECT_EQ(group->countDead(), 2);
    EXPECT_EQ(group->getFirstExisting(), items[2]);
    EXPECT_EQ(group->getFirstAlive(), items[3]);
    EXPECT_EQ(group->getFirstDead(), items[1]);
    for (int k = 0; k < 20; ++k) {
        // The start of 2 keeps the empty slot and the killed member out of the draw. Repeating it
        // makes a pick from slot 0 or 1 likely to appear at least once.
        auto pick = group->getRandom(2);
        EXPECT_TRUE(pick == items[2] || pick == items[3]);
    }
    group->remove(items[1]);
    group->remove(items[2]);
    group->remove(items[3]);
    // Four empty slots remain, so the length is not zero, yet the answer is -1 again: the count
    // depends on members met, not on slots.
    EXPECT_EQ(group->countLiving(), -1);
}

TEST_F(VorGroupTest, LoopsSeeMembersAddedAndSplicedDuringTheWalk) {
    auto items = fill(3);
    std::string seen;
    auto late = item(9);
    // The loop must read the list and its length afresh at each step. At key 0 member 1 is spliced
    // out and member 2 slides into slot 1, the next one visited; there the late member is appended
    // to slot 2 and is visited too, giving 0, 2, 9.
    group->forEach([&](const Ref<VorBasic>& m) {
        auto i = std::static_pointer_cast<Item>(m);
        seen += std::to_string(i->key);
        if (i->key == 0) group->remove(items[1], true);  // items[2] moves into slot 1
        if (i->key == 2) group->add(late);
    });
    EXPECT_EQ(seen, "029");

    auto inner = make<VorGroup>();
    auto deep = item(7);
    inner->add(deep);
    group->add(inner);
    std::vector<Ref<VorBasic>> order;
    group->forEach([&](const Ref<VorBasic>& m) { order.push_back(m); }, true);
    // A recursive walk reports a nested group's members before the group itself, so deep comes
    // ahead of inner.
    EXPECT_EQ(order, (std::vector<Ref<VorBasic>>{items[0], items[2], late, deep, inner}));
    order.clear();
    group->forEachOfType(&Item::staticClassInfo(), [&](const Ref<VorBasic>& m) { order.push_back(m); }, true);
    // The nested group is not an Item, yet the walk still goes into it: members 0 and 2, the late
    // one and deep make four.
    EXPECT_EQ(order.size(), 4u);
    items[0]->kill();
    int alive = 0, dead = 0;
    group->forEachAlive([&](const Ref<VorBasic>&) { ++alive; }, true);
    group->forEachDead([&](const Ref<VorBasic>&) { ++dead; });
    // With member 0 killed, the living are member 2, late, deep and the nested group itself.
    EXPECT_EQ(alive, 4);
    EXPECT_EQ(dead, 1);
}

TEST_F(VorGroupTest, IteratorFixesItsLength) {
    auto items = fill(3);
    // The iterator stops at the three slots present now, so the member added next is not reached.
    // Slot 2 is emptied before the walk gets there and must be skipped before the filter is asked,
    // since the filter reads the key without a null check.
    auto it = group->iterator([](const Ref<VorBasic>& m) { return std::static_pointer_cast<Item>(m)->key != 1; });
    group->add(item(5));
    group->remove(items[2]);
    std::vector<Ref<VorBasic>> got;
    while (it->hasNext()) got.push_back(it->next());
    EXPECT_EQ(got, (std::vector<Ref<VorBasic>>{items[0]}));
    EXPECT_EQ(it->next(), nullptr);
}

TEST_F(VorGroupTest, SortIsStable) {
    const int keys[] = {3, 1, 3, 2, 1};
    std::vector<Ref<Item>> items;
    for (int k : keys) items.push_back(std::static_pointer_cast<Item>(group->add(item(k))));
    auto byKey = [](int32_t order, const Ref<VorBasic>& a, const Ref<VorBasic>& b) {
        return voruda::util::VorSort::byValues(order, std::static_pointer_cast<Item>(a)->key,
                                               std::static_pointer_cast<Item>(b)->key);
    };
    group->sort(byKey);
    // Equal keys keep their earlier order: the two 1s stay as items 1 and 4, the two 3s as items 0
    // and 2. The descending sort starts from this result and must keep the same order within each
    // pair, so reversing the list would not pass.
    EXPECT_EQ(*group->members, (VorTypedGroup::Members{items[1], items[4], items[3], items[0], items[2]}));
    group->sort(byKey, voruda::util::VorSort::DESCENDING);
    EXPECT_EQ(*group->members, (VorTypedGroup::Members{items[0], items[2], items[3], items[1], items[4]}));
}

// A comparator that changes the list (a member removed with or without splicing, one added)
// leaves the list as it made it, unsorted and whole: the removed member is freed, nothing is
// lost or doubled.
TEST_F(VorGroupTest, AComparatorThatChangesTheListLeavesItAsItMadeIt) {
    for (int change = 0; change < 3; ++change) {
        SCOPED_TRACE(change);
        group = make<VorGroup>();
        // Weak references only, so that the group is the sole lasting holder and a removed member
        // can be seen to be freed.
        std::vector<std::weak_ptr<Item>> weak;
        // Keys run 5 down to 0, so weak[2] is the member with key 3, and an ascending sort that
        // went through would visibly reorder the list.
        for (int k = 0; k < 6; ++k) weak.push_back(std::static_pointer_cast<Item>(group->add(item(5 - k))));
        bool changed = false;
        group->sort([&](int32_t order, const Ref<VorBasic>& a, const Ref<VorBasic>& b) {
            // The list changes during the first comparison only: change 0 splices key 3 out, 1
            // empties its slot and 2 appends a 9.
            if (!changed) {
                changed = true;
                if (change == 2) group->add(item(9));
                else group->remove(weak[2].lock(), change == 0);
            }
            return voruda::util::VorSort::byValues(order, std::static_pointer_cast<Item>(a)->key,
                                                   std::static_pointer_cast<Item>(b)->key);
        });
        EXPECT_EQ(weak[2].expired(), change != 2);
        std::vector<int> keys;
        for (const auto& m : *group->members) keys.push_back(m ? std::static_pointer_cast<Item>(m)->key : -1);
        const std::vector<std::vector<int>> expected = {{5, 4, 2, 1, 0}, {5, 4, -1, 2, 1, 0}, {5, 4, 3, 2, 1, 0, 9}};
        EXPECT_EQ(keys, expected[static_cast<std::size_t>(change)]);
        // Sorted again by an untroubled comparator.
        group->sort([](int32_t order, const Ref<VorBasic>& a, const Ref<VorBasic>& b) {
            // An emptied slot stays in the list after change 1, so this comparator can be handed
            // null and treats it as equal to anything.
            if (!a || !b) return 0;
            return voruda::util::VorSort::byValues(order, std::static_pointer_cast<Item>(a)->key,
                                                   std::static_pointer_cast<Item>(b)->key);
        });
    }
}

TEST_F(VorGroupTest, LifeCycleReachesMembersAndDestroyedGroupActsEmpty) {
    auto items = fill(3);
    items[1]->active = false;
    items[2]->exists = false;
    // Update reaches only members that both exist and are active: member 1 fails on active, member
    // 2 on exists.
    group->update(0.1);
    EXPECT_EQ(items[0]->updates, 1);
    EXPECT_EQ(items[1]->updates, 0);
    EXPECT_EQ(items[2]->updates, 0);
    group->kill();
    EXPECT_FALSE(items[0]->alive || group->alive);
    EXPECT_TRUE(items[2]->alive);  // it did not exist, so it was not killed
    group->revive();
    EXPECT_TRUE(items[0]->exists && items[2]->exists && group->exists);
    group->destroy();
    // The length keeps its last value after destroy while the list pointer becomes null, so the
    // list, not the length, tells that the group is gone. A loop that trusted the length of 3
    // would read through null.
    EXPECT_EQ(group->length, 3);
    EXPECT_EQ(group->members, nullptr);
    for (auto& i : items) EXPECT_FALSE(i->exists);
    // Late calls on a destroyed group are no-ops.
    auto late = item();
    EXPECT_EQ(group->add(late), late);
    EXPECT_EQ(group->insert(0, late), late);
    EXPECT_EQ(group->members, nullptr);
    group->update(0.1);
    group->draw();
    group->kill();
    group->revive();
    group->destroy();
    group->clear();
    EXPECT_EQ(group->countLiving(), -1);
    EXPECT_EQ(group->getRandom(), nullptr);
    EXPECT_EQ(group->recycle(), nullptr);
    EXPECT_FALSE(group->iterator()->hasNext());
    group->sort([](int32_t, const Ref<VorBasic>&, const Ref<VorBasic>&) { return 0; });
    group->forEach([](const Ref<VorBasic>&) { FAIL(); });
    EXPECT_EQ(VorTypedGroup::resolveGroup(group), group);
    EXPECT_EQ(VorTypedGroup::resolveGroup(items[0]), nullptr);
}

TEST_F(VorGroupTest, MaxSizeByNameGoesThroughTheSetter) {
    fill(4);
    // Setting by name must run the setter, not store the raw number: -2 has to become 2 and the
    // list of four has to be cut to two.
    group->setProperty("maxSize", runtime::Value(-2));
    EXPECT_EQ(group->maxSize, 2);
    EXPECT_EQ(group->length, 2);
    EXPECT_EQ(group->getProperty("length"), runtime::Value(2));
}

namespace {

// The group's rules over a plain list, answered by scanning: what the member index must agree with.
struct ReferenceGroup {
    std::vector<Ref<VorBasic>> list;
    // Zero means no limit; full() is then false at any size.
    int32_t maxSize = 0;
    // The next slot that recycled() hands out from a full list. It stays below maxSize, and full()
    // ensures at least that many slots, so the read is in range. Clearing the list does not reset
    // it.
    std::size_t marker = 0;

    // Gives the lowest slot holding the object. That matters because replace can put an object in
    // a second slot. Null is reported as absent even when empty slots exist; firstNull finds
    // those.
    int32_t indexOf(const Ref<VorBasic>& o) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (o && list[i] == o) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t firstNull() const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) return static_cast<int32_t>(i);
        return -1;
    }
    // Counts slots, not members, so a list with empty slots can be full.
    bool full() const { return maxSize > 0 && static_cast<int32_t>(list.size()) >= maxSize; }
    void add(const Ref<VorBasic>& o) {
        if (!o || indexOf(o) >= 0) return;
        // The first empty slot is tried before the limit, so a full list with a hole still takes a
        // member.
        if (int32_t n = firstNull(); n >= 0) {
            list[static_cast<std::size_t>(n)] = o;
        } else if (!full()) {
            list.push_back(o);
        }
    }
    void insert(int32_t position, const Ref<VorBasic>& o) {
        if (!o || indexOf(o) >= 0) return;
        // A negative position counts as 0 and one past the end as the end. An empty slot at that
        // position is filled without moving anything, even in a full list; otherwise the later
        // members shift up by one if there is room.
        auto at = static_cast<std::size_t>(std::max(position, 0));
        if (at < list.size() && !list[at]) {
            list[at] = o;
        } else if (!full()) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), o);
        }
    }
    Ref<VorBasic> remove(const Ref<VorBasic>& o, bool splice) {
        int32_t i = indexOf(o);
        if (i < 0) return nullptr;
        if (splice) {
            list.erase(list.begin() + i);
        } else {
            list[static_cast<std::size_t>(i)] = nullptr;
        }
        return o;
    }
    // Does not look whether o is already held, so the list can end with it twice, and a null o
    // simply empties the slot.
    Ref<VorBasic> replace(const Ref<VorBasic>& old, const Ref<VorBasic>& o) {
        int32_t i = indexOf(old);
        if (i < 0) return nullptr;
        list[static_cast<std::size_t>(i)] = o;
        return o;
    }
    // What recycle hands out, before it revives: null means a new member is made and added.
    Ref<VorBasic> recycled() {
        // A full list answers with the slot in turn, which may be empty and so null. A limited
        // list that is not full skips the search for dead members and goes straight to making a
        // new one.
        if (full()) {
            Ref<VorBasic> basic = list[marker];
            if (++marker >= static_cast<std::size_t>(maxSize)) marker = 0;
            return basic;
        }
        if (maxSize == 0)
            for (const auto& m : list)
                if (m && !m->exists) return m;
        return nullptr;
    }
};

// Adds, inserts, removes (in place and spliced), replaces (also with a member already held),
// recycles and kills in a seeded mixed order, and with behindTheBack writes to the list that
// bypass the group (a slot pushed, a slot erased, the list swapped for a same-size copy in
// other storage): after every step the list, its length, each object's slot and the first free
// slot are those of the plain scanning reference.
void mixedChangesAgreeWithAPlainList(bool behindTheBack) {
    // Runs once without a limit and once with a maximum of 7, below the 12 objects in the pool, so
    // that full lists and refused adds come up.
    for (int32_t maxSize : {0, 7}) {
        SCOPED_TRACE(maxSize);
        auto g = make<VorGroup>(maxSize);
        ReferenceGroup ref;
        ref.maxSize = maxSize;
        std::vector<Ref<VorBasic>> pool;
        for (int k = 0; k < 12; ++k) pool.push_back(item(k));
        uint32_t seed = 99;
        // Unsigned arithmetic wraps, so every run takes the same steps and a failing step number
        // can be reproduced. The low bits of such a sequence repeat after short periods, so they
        // are shifted out before the remainder is taken.
        auto next = [&seed](uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        // About one pick in sixteen is null, which sends null through add, insert, remove and
        // replace as well.
        auto pick = [&]() -> Ref<VorBasic> { return next(16) == 0 ? nullptr : pool[next(static_cast<uint32_t>(pool.size()))]; };
        for (int step = 0; step < 4000; ++step) {
            SCOPED_TRACE(step);
            // A range of 9 yields 0 to 8, so case 9, the direct list writes, is reached only with
            // the flag set. The value 8 falls to the default branch, which clears the list about
            // once in forty visits so that it has time to fill.
            switch (next(behindTheBack ? 10 : 9)) {
                case 0:
                case 1: {
                    auto o = pick();
                    g->add(o);
                    ref.add(o);
                    break;
                }
                case 2: {
                    auto o = pick();
                    // Positions run from -1 to 10, covering the clamp below zero and places beyond
                    // the end.
                    auto at = static_cast<int32_t>(next(12)) - 1;
                    g->insert(at, o);
                    ref.insert(at, o);
                    break;
                }
                case 3:
                case 4: {
                    auto o = pick();
                    bool splice = next(3) == 0;
                    ASSERT_EQ(g->remove(o, splice), ref.remove(o, splice));
                    break;
                }
                case 5: {
                    auto old = pick(), o = pick();
                    ASSERT_EQ(g->replace(old, o), ref.replace(old, o));
                    break;
                }
                case 6: {
                    // The model must be asked first: both sides share the objects, and the group's
                    // recycle revives what it returns, after which the model would no longer find
                    // that member dead.
                    Ref<VorBasic> expected = ref.recycled();
                    Ref<VorBasic> made;
                    auto got = g->recycle(nullptr, [&] { return made = item(100); });
                    // A full list may hand out an empty slot, so null is a valid answer there and
                    // no factory object is expected. Otherwise a null prediction means that the
                    // factory's object was returned and added.
                    if (expected || ref.full()) {
                        ASSERT_EQ(got, expected);
                    } else {
                        ASSERT_EQ(got, made);
                        ref.add(made);
                        pool.push_back(made);
                    }
                    break;
                }
                case 7:
                    // Only the shared object is changed, so the model needs no matching call; its
                    // recycled() reads the same exists flag.
                    if (auto o = pick()) o->kill();
                    break;
                case 9: {
                    // Written behind the group's back, as a caller holding the list may.
                    auto& list = *g->members;
                    const uint32_t how = next(3);
                    if (how == 0) {
                        auto o = pick();
                        // Keeps this write from doubling a held object. A null pick counts as not
                        // held and appends an empty slot, and the list may grow past its maximum
                        // here.
                        if (ref.indexOf(o) >= 0) break;
                        list.push_back(o);
                        ref.list.push_back(o);
                    } else if (how == 1 && !list.empty()) {
                        const auto at = std::ptrdiff_t(next(uint32_t(list.size())));
                        list.erase(list.begin() + at);
                        ref.list.erase(ref.list.begin() + at);
                    } else if (how == 2 && list.size() > 1) {
                        // The same size in other storage: turned round by one, and a slot of
                        // an object not held put in.
                        VorTypedGroup::Members copy(list.begin() + 1, list.end());
                        copy.push_back(list.front());
                        auto o = pick();
                        if (ref.indexOf(o) < 0) copy[next(uint32_t(copy.size()))] = o;
                        // The model copies the new content before the swap, because afterwards
                        // copy holds the old list. The swap exchanges storage while the size stays
                        // equal, so an index that watched only the size would miss it.
                        ref.list = copy;
                        list.swap(copy);
                    }
                    // Writing to the list directly does not update the group's length, so it is
                    // set by hand.
                    g->length = static_cast<int32_t>(list.size());
                    break;
                }
                default:
                    if (next(40) == 0) {
                        g->clear();
                        ref.list.clear();
                    }
                    break;
            }
            ASSERT_EQ(*g->members, ref.list);
            ASSERT_EQ(g->length, static_cast<int32_t>(ref.list.size()));
            ASSERT_EQ(g->getFirstNull(), ref.firstNull());
            // Each object is asked for after every step, held or not, so a stale index entry shows
            // up at the step that caused it rather than much later.
            for (const auto& o : pool) ASSERT_EQ(g->indexOf(o), ref.indexOf(o));
        }
    }
}

}  // namespace

// The group's own calls alone.
TEST_F(VorGroupTest, TheMemberIndexAgreesWithAPlainListThroughMixedChanges) {
    mixedChangesAgreeWithAPlainList(false);
}

// The group's calls among writes to its list from outside, storage swaps included.
TEST_F(VorGroupTest, TheMemberIndexAgreesWithAPlainListThroughChangesBehindItsBack) {
    mixedChangesAgreeWithAPlainList(true);
}

// The list stays the truth: a sort or a slot written outside the group is seen at the next question.
TEST_F(VorGroupTest, TheMemberIndexFollowsTheListWhenItChangesBehindTheGroup) {
    auto items = fill(4);
    group->remove(items[1]);
    // Sorts by falling key with an empty slot valued at -1, so the hole left by member 1 ends up
    // last, in slot 3.
    group->sort([](int32_t, const Ref<VorBasic>& a, const Ref<VorBasic>& b) {
        auto key = [](const Ref<VorBasic>& m) { return m ? std::static_pointer_cast<Item>(m)->key : -1; };
        return key(b) - key(a);
    });
    EXPECT_EQ(*group->members, (VorTypedGroup::Members{items[3], items[2], items[0], nullptr}));
    EXPECT_EQ(group->indexOf(items[0]), 2);
    EXPECT_EQ(group->getFirstNull(), 3);
    group->members->push_back(nullptr);
    // The swap keeps the size, so only the slots' contents reveal it: the list is now 0, 2, 3,
    // null, null. Removing member 3 then opens slot 2, which must replace slot 3 as the first free
    // one.
    std::swap((*group->members)[0], (*group->members)[2]);
    EXPECT_EQ(group->indexOf(items[0]), 0);
    EXPECT_EQ(group->indexOf(items[3]), 2);
    EXPECT_EQ(group->remove(items[3]), items[3]);
    EXPECT_EQ(group->getFirstNull(), 2);
}

namespace {

// A member whose destroy destroys the group it was given (once).
struct GroupBreaker : Item {
    RUNTIME_CLASS(GroupBreaker)
    std::weak_ptr<VorGroup> target;
    void destroy() override {
        Item::destroy();
        // The locked reference keeps the group alive through its own destroy. The target is
        // cleared first because that destroy may come back to this member, which must not start it
        // again.
        if (auto t = target.lock()) {
            target.reset();
            t->destroy();
        }
    }
};

runtime::ClassInfo& GroupBreaker::staticClassInfo() {
    static runtime::ClassInfo info("test.GroupBreaker", &Item::staticClassInfo());
    return info;
}

}  // namespace

// A call whose outside code destroys the group, or drops its last holder, ends over an empty
// group: the loops go on over nothing, a smaller maximum stops cutting, a factory's object is
// handed back without joining.
TEST_F(VorGroupTest, ACallWhoseCallbackDestroysOrDropsTheGroupEndsOverAnEmptyGroup) {
    // As in the platform's event that runs a game's call: what the call lets go of waits.
    const runtime::DeferredRelease::Body event;
    for (bool ofType : {false, true}) {
        for (bool drop : {false, true}) {
            SCOPED_TRACE(testing::Message() << (ofType ? "forEachOfType, " : "forEach, ")
                                            << (drop ? "the last holder dropped" : "destroyed"));
            Ref<VorGroup> g = make<VorGroup>();
            for (int k = 0; k < 4; ++k) g->add(item(k));
            int calls = 0;
            auto each = [&](const Ref<VorBasic>&) {
                // Destroying at the second call empties the list, so the loop ends with 2 calls.
                // Dropping the last holder only lets go of the group, whose release waits for the
                // event, so the loop still finishes all 4.
                if (++calls == 2) drop ? g.reset() : g->destroy();
            };
            if (ofType)
                g->forEachOfType(&VorBasic::staticClassInfo(), each);
            else
                g->forEach(each);
            EXPECT_EQ(calls, drop ? 4 : 2);
        }
    }
    {
        auto g = make<VorGroup>();
        for (int k = 0; k < 6; ++k) {
            auto breaker = make<GroupBreaker>();
            breaker->target = g;
            g->add(breaker);
        }
        // The cut to 4 destroys a member that destroys the group in turn, so the list vanishes in
        // the middle of the cutting. The call must notice this and still return the new maximum.
        EXPECT_EQ(g->set_maxSize(4), 4);
        EXPECT_FALSE(g->members);
    }
    for (bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "a recycle factory drops the last holder"
                          : "a recycle factory destroys");
        auto g = make<VorGroup>();
        std::weak_ptr<VorGroup> weak = g;
        Ref<VorBasic> made;
        auto got = g->recycle(nullptr, [&] {
            drop ? g.reset() : g->destroy();
            return made = item(7);
        });
        EXPECT_EQ(got, made);
        if (drop)
            EXPECT_TRUE(weak.expired());
        else
            EXPECT_EQ(g->indexOf(made), -1);
    }
}

// remove and replace take what they need before the slot is touched: the argument may be that
// slot, holding the member's last reference.
TEST_F(VorGroupTest, RemovingASlotOfTheListItselfKeepsTheMemberItHeld) {
    for (bool splice : {true, false}) {
        SCOPED_TRACE(splice);
        group->clear();
        std::vector<std::weak_ptr<VorBasic>> weak;
        for (int k = 0; k < 4; ++k) weak.push_back(group->add(item(k)));
        // From the back, then one from the middle.
        for (int i : {3, 2, 0}) {
            SCOPED_TRACE(i);
            // Going from the back keeps slot and key equal in both modes: splicing 3, then 2, then
            // 0 moves no member that is still to be removed.
            Ref<VorBasic> removed = group->remove((*group->members)[static_cast<std::size_t>(i)], splice);
            ASSERT_TRUE(removed);
            EXPECT_EQ(std::static_pointer_cast<Item>(removed)->key, i);
            EXPECT_EQ(group->indexOf(removed), -1);
            // Drops the last outside reference, so the expiry below proves that neither the list
            // nor the index kept a copy.
            removed = nullptr;
            EXPECT_TRUE(weak[static_cast<std::size_t>(i)].expired());
        }
        EXPECT_EQ(group->length, splice ? 1 : 4);
        auto fresh = item(9);
        // Member 1 is the one left in both modes: in slot 0 after splicing, in slot 1 between
        // emptied slots otherwise.
        EXPECT_EQ(group->replace((*group->members)[splice ? 0 : 1], fresh), fresh);
        EXPECT_TRUE(weak[1].expired());
        EXPECT_EQ(group->indexOf(fresh), splice ? 0 : 1);
    }
}

// Emptying a group one spliced member at a time from the back moves only the entries of the
// slots behind each: counted index entries grow with the members, not with their square.
TEST_F(VorGroupTest, EmptyingAGroupFromTheBackCostsInProportion) {
    auto emptyFromTheBack = [](int n) {
        auto g = make<VorGroup>();
        for (int k = 0; k < n; ++k) g->add(item(k));
        // Taken after filling, so that the cost of the adds stays out of the result.
        const uint64_t before = g->indexWork();
        while (g->length > 0) {
            g->remove((*g->members)[static_cast<std::size_t>(g->length - 1)], true);
            // A question after each removal makes the index current every round; one that put off
            // its work could otherwise hide the cost until the end.
            EXPECT_EQ(g->indexOf(g->members->empty() ? nullptr : g->members->front()), g->members->empty() ? -1 : 0);
        }
        return g->indexWork() - before;
    };
    const uint64_t small = emptyFromTheBack(1000);
    const uint64_t large = emptyFromTheBack(2000);
    // Without this a counter stuck at zero would meet the bound below.
    EXPECT_GT(small, 0u);
    // Twice the members should cost about twice the work, and 2.2 leaves some slack. Re-entering
    // every remaining member at each removal would cost 499500 and then 1999000 entries, a factor
    // of about 4.
    EXPECT_LE(static_cast<double>(large), 2.2 * static_cast<double>(small)) << small << " then " << large;
}
