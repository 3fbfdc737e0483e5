#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/ClassInfo.h"
#include "voruda/VorBasic.h"
#include "voruda/group/IVorMembershipWatcher.h"
#include "voruda/group/VorTypedGroupIterator.h"

namespace voruda::group {

// An ordered list of VorBasic members with null slots, an optional maximum size and a marker for
// handing out members in turn. Every member loop re-reads the list and `length` at each index,
// so members added or removed during a loop are seen as the loop reaches them. After destroy
// the list is gone and every call behaves as on an empty group.
//
// The update and draw loops call each member without a counted reference of their own: the
// list's keeps it alive, and any of the group's own calls that would let go of the list's
// reference to a member whose update or draw is running (remove, replace, clear, a smaller
// maxSize, destroy) first takes one for that call, released when the call returns, as a loop
// holding each member would. Code that writes the list in place must not let go of such a
// member itself.
//
// Beside the list the group keeps a member index (each member's first slot and how often it is
// held) and the free slots in order, so membership, add, remove and replace take constant
// expected time however large the group. The list itself stays the truth: the index is made
// again whenever the list's size or storage changed behind the group's back, or a lookup finds
// a slot that no longer holds its member. Code outside the group that writes slots in place
// must go through the group's own calls. A membership watcher (watchMembership) hears of every
// object that takes its first slot or gives up its last one through those calls, and of every
// time the index is made again over a list that changed otherwise.
class VorTypedGroup : public VorBasic {
    RUNTIME_CLASS(VorTypedGroup)

public:
    using Member = runtime::Ref<VorBasic>;
    using Members = std::vector<Member>;
    using Callback = std::function<void(const Member&)>;
    using Filter = VorTypedGroupIterator::Filter;
    using Factory = std::function<Member()>;
    // (order, a, b): negative puts a before b.
    using Comparator = std::function<int32_t(int32_t, const Member&, const Member&)>;
    using OverlapCallback =
        std::function<bool(const Member&, double, double, bool, const runtime::Ref<VorBasic>&)>;

    void construct(int32_t maxSize = 0);

    int32_t set_maxSize(int32_t size);

    Member add(const Member& object);
    Member insert(int32_t position, const Member& object);
    // Each takes its own reference to what it is given before it touches a slot: the argument
    // may be a slot of this list (`remove(members[i], true)`).
    Member remove(const Member& object, bool splice = false);
    Member replace(const Member& oldObject, const Member& newObject);
    void clear();
    // The first slot holding the object, or -1.
    int32_t indexOf(const Member& object) const;
    // Moves on with every change the group's own calls make to the list (a slot written, the
    // list grown, cut, cleared or sorted), so a keeper of facts about the members can tell
    // whether they still hold.
    uint64_t revision() const { return revision_; }
    // The member index's entries visited since the group was made: index rebuilds and the
    // entries a spliced remove moves. A count of work for the tests; never reset.
    uint64_t indexWork() const { return indexWork_; }
    // Whether the list is the one the member index was last made or kept over (same list, size
    // and storage): false after a write behind the group's back that changed its size or storage.
    bool indexInStep() const {
        return members.get() == indexedList_ &&
               (!members || (members->size() == indexedSize_ && members->data() == indexedData_));
    }
    // Makes the index again, telling the membership watcher, when it is not in step.
    void checkIndex() const;
    // The one membership watcher (null: none); held weakly.
    void watchMembership(const std::shared_ptr<IVorMembershipWatcher>& watcher) {
        watcher_ = watcher;
        watcherId_ = watcher.get();
    }
    bool isMembershipWatchedBy(const IVorMembershipWatcher* watcher) const {
        return watcher && watcherId_ == watcher && !watcher_.expired();
    }

    // A move of a member's first slot to the start (direction -1) or the end (1) of the list.
    struct Move {
        Member member;
        int32_t direction = 0;
    };
    // The moves as if made one after the other (a non-member, or any other direction, moves
    // nothing), in one pass over the list: the members last sent to the start stand before
    // those sent there earlier, those last sent to the end after those sent earlier.
    void moveMembers(const std::vector<Move>& moves);

    Member recycle(const runtime::ClassInfo* objectClass = nullptr, const Factory& factory = {}, bool force = false,
                   bool revive = true);
    Member recycleCreateObject(const runtime::ClassInfo* objectClass = nullptr, const Factory& factory = {});

    Member getFirstAvailable(const runtime::ClassInfo* objectClass = nullptr, bool force = false);
    int32_t getFirstNull();
    Member getFirstExisting();
    Member getFirstAlive();
    Member getFirstDead();
    int32_t countLiving();
    int32_t countDead();
    Member getRandom(int32_t startIndex = 0, int32_t endIndex = 0);

    void forEach(const Callback& function, bool recurse = false);
    void forEachAlive(const Callback& function, bool recurse = false);
    void forEachDead(const Callback& function, bool recurse = false);
    void forEachExists(const Callback& function, bool recurse = false);
    void forEachOfType(const runtime::ClassInfo* objectClass, const Callback& function, bool recurse = false);
    runtime::Ref<VorTypedGroupIterator> iterator(const Filter& filter = {});

    // Stable: members that compare equal keep their order.
    void sort(const Comparator& function, int32_t order = -1);

    void update(double elapsed) override;
    void draw() override;
    void kill() override;
    void revive() override;
    void destroy() override;

    // The object itself for a group, the inner group of a sprite group, else null.
    static runtime::Ref<VorTypedGroup> resolveGroup(const Member& object);
    static bool overlaps(const OverlapCallback& callback, const runtime::Ref<VorTypedGroup>& group, double x,
                         double y, bool inScreenSpace, const runtime::Ref<VorBasic>& camera);

    // Null after destroy; shared with the iterators made from it.
    std::shared_ptr<Members> members = std::make_shared<Members>();
    int32_t maxSize = 0;
    int32_t length = 0;
    int32_t _marker = 0;

private:
    // The member at the index, or null for a free slot or an index past the list.
    Member at(int32_t index) const;
    // The member loop of update and draw: `run` for each member that passes `test`.
    template <class Test, class Run>
    void callEach(Test test, Run run);
    // Before the list lets go of references: the members whose call is running are held.
    void holdCalled() const;
    void forEachWhere(const std::function<bool(const Member&)>& test, const Callback& function, bool recurse);

    // ---- The member index ----
    struct Slot {
        int32_t first = 0;
        int32_t count = 0;
    };
    // Makes the index over the list as it stands; tells the membership watcher unless the
    // caller tells it what changed (or nothing did).
    void rebuildIndex(bool tell = true) const;
    void noteList() const;
    // Puts the object (or null) into a slot of the list, keeping the index.
    void place(std::size_t index, const Member& object);
    // Takes the slot out of the object's count; true when that was its last slot.
    bool forget(std::size_t index, const VorBasic* object);
    void tellJoined(const Member& object) const;
    void tellLeft(const Member& object) const;
    // The moves one at a time, for members held in more than one slot.
    void moveMembersInTurn(const std::vector<Move>& moves);
    void pushFree(int32_t index) const;
    // After the slot was erased from the list: the later slots' entries move down by one.
    void closeGap(std::size_t slot) const;

    mutable std::unordered_map<const VorBasic*, Slot> index_;
    // A min-heap of slots that were null when pushed; entries filled since are dropped lazily.
    mutable std::vector<int32_t> freeSlots_;
    mutable const Members* indexedList_ = nullptr;
    mutable std::size_t indexedSize_ = 0;
    mutable const Member* indexedData_ = nullptr;
    mutable uint64_t revision_ = 0;
    mutable uint64_t indexWork_ = 0;

    // A member of callEach in its call, on the loop's stack; loops nest (a member's update may
    // draw the group, or update it again), each linked to the one it runs in.
    struct Call {
        const VorBasic* member = nullptr;
        // The slot's byte offset into the list.
        std::size_t slotOffset = 0;
        // The member's reference once the group let go of the list's during the call.
        Member held;
        Call* outer = nullptr;
    };
    mutable Call* calls_ = nullptr;
    std::weak_ptr<IVorMembershipWatcher> watcher_;
    const IVorMembershipWatcher* watcherId_ = nullptr;
};

}  // namespace voruda::group
