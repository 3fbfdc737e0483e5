#include "voruda/group/VorTypedGroup.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <utility>

#include "runtime/ClassBuilder.h"
#include "runtime/StableSort.h"
#include "voruda/VorG.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/util/VorArrayUtil.h"

namespace voruda::group {

void VorTypedGroup::construct(int32_t size) {
    _marker = 0;
    length = 0;
    VorBasic::construct();
    holdCalled();
    members = std::make_shared<Members>();
    rebuildIndex();
    set_maxSize(size);
    vorudaType = 2;
}

VorTypedGroup::Member VorTypedGroup::at(int32_t index) const {
    if (!members || index < 0 || static_cast<std::size_t>(index) >= members->size()) return nullptr;
    return (*members)[static_cast<std::size_t>(index)];
}

// ---- The member index ----

void VorTypedGroup::noteList() const {
    ++revision_;
    indexedList_ = members.get();
    indexedSize_ = members ? members->size() : 0;
    indexedData_ = members ? members->data() : nullptr;
}

void VorTypedGroup::checkIndex() const {
    if (!indexInStep()) rebuildIndex();
}

void VorTypedGroup::tellJoined(const Member& object) const {
    if (auto watcher = watcher_.lock()) watcher->memberJoined(*this, *object);
}

void VorTypedGroup::tellLeft(const Member& object) const {
    if (auto watcher = watcher_.lock()) watcher->memberLeft(*this, *object);
}

void VorTypedGroup::rebuildIndex(bool tell) const {
    index_.clear();
    freeSlots_.clear();
    if (members) {
        indexWork_ += members->size();
        index_.reserve(members->size());
        for (std::size_t i = 0; i < members->size(); ++i) {
            const VorBasic* m = (*members)[i].get();
            if (!m) {
                freeSlots_.push_back(static_cast<int32_t>(i));
                continue;
            }
            Slot& slot = index_[m];
            if (slot.count++ == 0) slot.first = static_cast<int32_t>(i);
        }
    }
    // Pushed in rising order: already a min-heap.
    noteList();
    if (tell)
        if (auto watcher = watcher_.lock()) watcher->membersReset(*this);
}

void VorTypedGroup::pushFree(int32_t index) const {
    // Stale entries pile up only when slots are emptied and filled without a free-slot search.
    if (freeSlots_.size() > 2 * indexedSize_ + 16) {
        rebuildIndex(false);
        return;
    }
    freeSlots_.push_back(index);
    std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
}

bool VorTypedGroup::forget(std::size_t index, const VorBasic* object) {
    auto found = index_.find(object);
    if (found == index_.end()) return false;
    Slot& slot = found->second;
    if (--slot.count <= 0) {
        index_.erase(found);
        return true;
    }
    if (slot.first == static_cast<int32_t>(index)) {
        // The object is held more than once (a replace can do that): its next slot is looked for.
        for (std::size_t i = index + 1; i < members->size(); ++i)
            if ((*members)[i].get() == object) {
                slot.first = static_cast<int32_t>(i);
                break;
            }
    }
    return false;
}

void VorTypedGroup::place(std::size_t index, const Member& object) {
    checkIndex();
    ++revision_;
    Member& entry = (*members)[index];
    if (entry == object) return;
    if (entry) holdCalled();
    // Held here until the watcher has heard of it.
    const Member old = entry;
    const bool left = old && forget(index, old.get());
    entry = object;
    bool joined = false;
    if (object) {
        Slot& slot = index_[object.get()];
        joined = slot.count++ == 0;
        if (joined || static_cast<int32_t>(index) < slot.first) slot.first = static_cast<int32_t>(index);
    } else {
        pushFree(static_cast<int32_t>(index));
    }
    if (left) tellLeft(old);
    if (joined) tellJoined(object);
}

int32_t VorTypedGroup::indexOf(const Member& object) const {
    if (!members || !object) return -1;
    checkIndex();
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto found = index_.find(object.get());
        if (found == index_.end()) return -1;
        auto first = static_cast<std::size_t>(found->second.first);
        if (first < members->size() && (*members)[first] == object) return found->second.first;
        // A slot was written behind the group's back: the index is made again from the list.
        rebuildIndex();
    }
    return -1;
}

int32_t VorTypedGroup::set_maxSize(int32_t size) {
    // |INT32_MIN| has no int32 form; it wraps to itself and is read as unlimited.
    maxSize = size == INT32_MIN ? 0 : std::abs(size);
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || !members || maxSize >= length) return maxSize;
    // A member's destroy may destroy this group, or let go of it.
    const auto held = weak_from_this().lock();
    const int32_t kept = maxSize;
    for (int32_t i = kept; i < length; ++i)
        if (Member m = at(i)) m->destroy();
    if (!members) return maxSize;
    holdCalled();
    util::VorArrayUtil::setLength(*members, kept);
    length = static_cast<int32_t>(members->size());
    rebuildIndex();
    return maxSize;
}

VorTypedGroup::Member VorTypedGroup::add(const Member& object) {
    if (!object) return nullptr;
    if (!members || indexOf(object) >= 0) return object;
    int32_t index = getFirstNull();
    if (index != -1) {
        place(static_cast<std::size_t>(index), object);
        return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    members->push_back(object);
    ++length;
    Slot& slot = index_[object.get()];
    if (slot.count++ == 0) slot.first = static_cast<int32_t>(members->size() - 1);
    noteList();
    tellJoined(object);
    return object;
}

VorTypedGroup::Member VorTypedGroup::insert(int32_t position, const Member& object) {
    if (!object) return nullptr;
    if (!members || indexOf(object) >= 0) return object;
    if (position < 0) position = 0;
    // A free slot of the list itself (one written off the list's end behind the group's back is
    // no slot).
    if (position < length && static_cast<std::size_t>(position) < members->size() && !at(position)) {
        place(static_cast<std::size_t>(position), object);
        return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    bool atEnd = static_cast<std::size_t>(position) >= members->size();
    members->insert(atEnd ? members->end() : members->begin() + position, object);
    ++length;
    if (atEnd) {
        Slot& slot = index_[object.get()];
        if (slot.count++ == 0) slot.first = static_cast<int32_t>(members->size() - 1);
        noteList();
    } else {
        // Every later slot moved: the index is made again.
        rebuildIndex(false);
    }
    tellJoined(object);
    return object;
}

VorTypedGroup::Member VorTypedGroup::remove(const Member& member, bool splice) {
    // Taken before the slot is touched: the argument may be that slot (`remove(members[i])`).
    const Member object = member;
    int32_t index = indexOf(object);
    if (index < 0) return nullptr;
    if (splice) {
        const auto slot = static_cast<std::size_t>(index);
        const bool last = forget(slot, object.get());
        holdCalled();
        members->erase(members->begin() + index);
        --length;
        closeGap(slot);
        if (last) tellLeft(object);
    } else {
        place(static_cast<std::size_t>(index), nullptr);
    }
    return object;
}

void VorTypedGroup::closeGap(std::size_t slot) const {
    // Every slot from the erased one on moved down by one: only their entries change.
    const Members& list = *members;
    // The erased member's own entry, and one for each later slot.
    indexWork_ += list.size() - slot + 1;
    for (std::size_t i = slot; i < list.size(); ++i) {
        if (!list[i]) continue;
        auto found = index_.find(list[i].get());
        if (found != index_.end() && found->second.first == static_cast<int32_t>(i + 1))
            found->second.first = static_cast<int32_t>(i);
    }
    // Lowered alike, the free slots keep their order and so their heap.
    const auto erased = static_cast<int32_t>(slot);
    indexWork_ += freeSlots_.size();
    for (int32_t& free : freeSlots_)
        if (free > erased) --free;
    noteList();
}

VorTypedGroup::Member VorTypedGroup::replace(const Member& oldMember, const Member& newMember) {
    // Taken before the slot is touched: either may be a slot of this list.
    const Member oldObject = oldMember;
    const Member newObject = newMember;
    int32_t index = indexOf(oldObject);
    if (index < 0) return nullptr;
    place(static_cast<std::size_t>(index), newObject);
    return newObject;
}

void VorTypedGroup::clear() {
    length = 0;
    holdCalled();
    if (members) members->clear();
    rebuildIndex();
}

VorTypedGroup::Member VorTypedGroup::recycle(const runtime::ClassInfo* objectClass, const Factory& factory,
                                             bool force, bool revive) {
    if (maxSize > 0 && length >= maxSize) {
        Member basic = at(_marker);
        if (++_marker >= maxSize) _marker = 0;
        if (!basic) return nullptr;
        if (revive) basic->revive();
        return basic;
    }
    if (maxSize == 0) {
        if (Member basic = getFirstAvailable(objectClass, force)) {
            if (revive) basic->revive();
            return basic;
        }
    }
    return recycleCreateObject(objectClass, factory);
}

VorTypedGroup::Member VorTypedGroup::recycleCreateObject(const runtime::ClassInfo* objectClass,
                                                         const Factory& factory) {
    // The factory may destroy this group or let go of it; a destroyed group takes nothing.
    const auto held = weak_from_this().lock();
    Member object;
    if (factory) {
        object = factory();
    } else if (objectClass) {
        object = std::dynamic_pointer_cast<VorBasic>(objectClass->create());
    }
    if (!object) return nullptr;
    add(object);
    return object;
}

VorTypedGroup::Member VorTypedGroup::getFirstAvailable(const runtime::ClassInfo* objectClass, bool force) {
    for (int32_t i = 0; i < length; ++i) {
        Member basic = at(i);
        if (!basic || basic->exists) continue;
        if (force) {
            if (objectClass && basic->classInfo().name() == objectClass->name()) return basic;
        } else if (!objectClass || basic->isInstanceOf(*objectClass)) {
            return basic;
        }
    }
    return nullptr;
}

int32_t VorTypedGroup::getFirstNull() {
    if (!members) return -1;
    checkIndex();
    while (!freeSlots_.empty()) {
        int32_t top = freeSlots_.front();
        if (top >= length) return -1;
        if (static_cast<std::size_t>(top) < members->size() && !(*members)[static_cast<std::size_t>(top)]) return top;
        std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
        freeSlots_.pop_back();
    }
    return -1;
}

VorTypedGroup::Member VorTypedGroup::getFirstExisting() {
    for (int32_t i = 0; i < length; ++i)
        if (Member m = at(i); m && m->exists) return m;
    return nullptr;
}

VorTypedGroup::Member VorTypedGroup::getFirstAlive() {
    for (int32_t i = 0; i < length; ++i)
        if (Member m = at(i); m && m->exists && m->alive) return m;
    return nullptr;
}

VorTypedGroup::Member VorTypedGroup::getFirstDead() {
    for (int32_t i = 0; i < length; ++i)
        if (Member m = at(i); m && !m->alive) return m;
    return nullptr;
}

int32_t VorTypedGroup::countLiving() {
    int32_t count = -1;
    for (int32_t i = 0; i < length; ++i) {
        Member m = at(i);
        if (!m) continue;
        if (count < 0) count = 0;
        if (m->exists && m->alive) ++count;
    }
    return count;
}

int32_t VorTypedGroup::countDead() {
    int32_t count = -1;
    for (int32_t i = 0; i < length; ++i) {
        Member m = at(i);
        if (!m) continue;
        if (count < 0) count = 0;
        if (!m->alive) ++count;
    }
    return count;
}

VorTypedGroup::Member VorTypedGroup::getRandom(int32_t startIndex, int32_t endIndex) {
    if (!members) return nullptr;
    if (startIndex < 0) startIndex = 0;
    if (endIndex <= 0) endIndex = length;
    if (!VorG::random) VorG::random = runtime::make<math::VorRandom>();
    return VorG::random->getObject(*members, std::nullopt, startIndex, endIndex);
}

void VorTypedGroup::forEachWhere(const std::function<bool(const Member&)>& test, const Callback& function,
                                 bool recurse) {
    // The function may destroy this group or let go of it: the loop then goes on over an empty
    // group.
    const auto held = weak_from_this().lock();
    for (int32_t i = 0; i < length; ++i) {
        Member basic = at(i);
        if (!basic || !test(basic)) continue;
        if (recurse)
            if (auto inner = resolveGroup(basic)) inner->forEachWhere(test, function, recurse);
        function(basic);
    }
}

void VorTypedGroup::forEach(const Callback& function, bool recurse) {
    forEachWhere([](const Member&) { return true; }, function, recurse);
}

void VorTypedGroup::forEachAlive(const Callback& function, bool recurse) {
    forEachWhere([](const Member& m) { return m->exists && m->alive; }, function, recurse);
}

void VorTypedGroup::forEachDead(const Callback& function, bool recurse) {
    forEachWhere([](const Member& m) { return !m->alive; }, function, recurse);
}

void VorTypedGroup::forEachExists(const Callback& function, bool recurse) {
    forEachWhere([](const Member& m) { return m->exists; }, function, recurse);
}

void VorTypedGroup::forEachOfType(const runtime::ClassInfo* objectClass, const Callback& function, bool recurse) {
    const auto held = weak_from_this().lock();
    for (int32_t i = 0; i < length; ++i) {
        Member basic = at(i);
        if (!basic) continue;
        if (recurse)
            if (auto inner = resolveGroup(basic)) inner->forEachOfType(objectClass, function, recurse);
        if (objectClass && basic->isInstanceOf(*objectClass)) function(basic);
    }
}

runtime::Ref<VorTypedGroupIterator> VorTypedGroup::iterator(const Filter& filter) {
    return runtime::make<VorTypedGroupIterator>(members ? members : std::make_shared<Members>(), filter);
}

void VorTypedGroup::sort(const Comparator& function, int32_t order) {
    if (!members) return;
    // The comparator may destroy this group (which lets go of the list) or let go of it.
    const auto held = weak_from_this().lock();
    const std::shared_ptr<Members> list = members;
    // Sorted apart from the list: the comparator may remove, add or replace members, and a list
    // changed under the sort would be left corrupt. The order is taken only by a list the
    // comparator left as it was.
    const Members before = *list;
    Members sorted = before;
    runtime::StableSort::sort(sorted, [&](const Member& a, const Member& b) { return function(order, a, b); });
    if (members != list || *list != before) return;
    *list = std::move(sorted);
    rebuildIndex(false);
}

void VorTypedGroup::moveMembers(const std::vector<Move>& moves) {
    if (!members || moves.empty()) return;
    checkIndex();
    // Each moved member's last move, by its place among the moves.
    std::unordered_map<const VorBasic*, std::size_t> last;
    last.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        if ((move.direction != -1 && move.direction != 1) || indexOf(move.member) < 0) continue;
        // A member in two slots moves its first one, which another move may make a different slot.
        if (index_.find(move.member.get())->second.count > 1) {
            moveMembersInTurn(moves);
            return;
        }
        last[move.member.get()] = i;
    }
    if (last.empty()) return;
    auto lastMove = [&](std::size_t i, int32_t direction) {
        const Move& move = moves[i];
        if (move.direction != direction) return false;
        auto found = last.find(move.member.get());
        return found != last.end() && found->second == i;
    };
    Members arranged;
    arranged.reserve(members->size());
    for (std::size_t i = moves.size(); i-- > 0;)
        if (lastMove(i, -1)) arranged.push_back(moves[i].member);
    for (const Member& member : *members)
        if (!member || !last.count(member.get())) arranged.push_back(member);
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (lastMove(i, 1)) arranged.push_back(moves[i].member);
    // Written back into the same storage: the slots are the same in number.
    std::move(arranged.begin(), arranged.end(), members->begin());
    rebuildIndex(false);
}

void VorTypedGroup::moveMembersInTurn(const std::vector<Move>& moves) {
    for (const Move& move : moves) {
        if ((move.direction != -1 && move.direction != 1) || !move.member) continue;
        auto found = std::find(members->begin(), members->end(), move.member);
        if (found == members->end()) continue;
        Member member = *found;
        members->erase(found);
        members->insert(move.direction == -1 ? members->begin() : members->end(), member);
    }
    rebuildIndex(false);
}

void VorTypedGroup::holdCalled() const {
    if (!members) return;
    const Members& list = *members;
    for (Call* call = calls_; call; call = call->outer) {
        if (!call->member || call->held) continue;
        // The list's own reference is copied: at the loop's slot, or where the index has the
        // member (the slot moved), or, when neither holds it, wherever the list has it.
        if (const std::size_t slot = call->slotOffset / sizeof(Member);
            slot < list.size() && list[slot].get() == call->member) {
            call->held = list[slot];
            continue;
        }
        if (auto found = index_.find(call->member); found != index_.end()) {
            const auto first = static_cast<std::size_t>(found->second.first);
            if (first < list.size() && list[first].get() == call->member) {
                call->held = list[first];
                continue;
            }
        }
        for (const Member& m : list)
            if (m.get() == call->member) {
                call->held = m;
                break;
            }
    }
}

template <class Test, class Run>
void VorTypedGroup::callEach(Test test, Run run) {
    // Unlinked however the loop ends. The group outlives its own loop as it did when each member
    // was held: whoever runs the loop holds the group.
    struct Link {
        Call call;
        Call*& top;
        explicit Link(Call*& calls) : top(calls) {
            call.outer = top;
// GCC's optimiser sees the group keep the address of this stack record; the destructor takes
// it out again before the record goes.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
            top = &call;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
        ~Link() { top = call.outer; }
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
    } link(calls_);
    Call& call = link.call;
    // The list, its size and `length` are read again at each turn, after the member's call; a
    // turn that calls nothing runs no outside code, so a list gone or too short then ends the
    // loop as it would end every later turn. The turn's slot is counted by its byte offset into
    // the list: a slot is two words, more than an address's scale, so an index would be scaled
    // at each turn.
    constexpr std::int64_t kSlotBytes = sizeof(Member);
    for (std::int64_t offset = 0; offset < length * kSlotBytes; offset += kSlotBytes) {
        const Members* list = members.get();
        if (!list) break;
        const auto* const first = reinterpret_cast<const unsigned char*>(list->data());
        if (offset >= reinterpret_cast<const unsigned char*>(list->data() + list->size()) - first) break;
        VorBasic* m = reinterpret_cast<const Member*>(first + offset)->get();
        if (!m || !test(*m)) continue;
        call.member = m;
        call.slotOffset = static_cast<std::size_t>(offset);
        run(*m);
        // The record keeps the member until the next call or the loop's end, when no outside
        // code has run since; only letting go of a reference taken for the call may run some
        // (the member's destructor), so the record is cleared first there.
        if (call.held) [[unlikely]] {
            call.member = nullptr;
            call.held = nullptr;
        }
    }
}

void VorTypedGroup::update(double elapsed) {
    callEach([](const VorBasic& m) { return m.exists && m.active; }, [elapsed](VorBasic& m) { m.update(elapsed); });
}

void VorTypedGroup::draw() {
    callEach([](const VorBasic& m) { return m.exists && m.visible; }, [](VorBasic& m) { m.draw(); });
}

void VorTypedGroup::kill() {
    // A member's kill may let go of this group.
    const auto held = weak_from_this().lock();
    for (int32_t i = 0; i < length; ++i)
        if (Member m = at(i); m && m->exists) m->kill();
    VorBasic::kill();
}

void VorTypedGroup::revive() {
    const auto held = weak_from_this().lock();
    for (int32_t i = 0; i < length; ++i)
        if (Member m = at(i); m && !m->exists) m->revive();
    VorBasic::revive();
}

void VorTypedGroup::destroy() {
    VorBasic::destroy();
    if (!members) return;
    const auto held = weak_from_this().lock();
    // The list is let go of before its members are destroyed: a member's destroy that destroys
    // this group again (or calls on it) finds a destroyed group, not the list it is walking.
    holdCalled();
    const std::shared_ptr<Members> list = std::move(members);
    members = nullptr;
    rebuildIndex();
    for (std::size_t i = 0; i < list->size(); ++i)
        if (Member m = (*list)[i]) m->destroy();
}

runtime::Ref<VorTypedGroup> VorTypedGroup::resolveGroup(const Member& object) {
    if (!object) return nullptr;
    if (object->vorudaType == 2) return std::dynamic_pointer_cast<VorTypedGroup>(object);
    if (object->vorudaType == 4)
        if (auto spriteGroup = std::dynamic_pointer_cast<VorTypedSpriteGroup>(object)) return spriteGroup->group;
    return nullptr;
}

bool VorTypedGroup::overlaps(const OverlapCallback& callback, const runtime::Ref<VorTypedGroup>& group, double x,
                             double y, bool inScreenSpace, const runtime::Ref<VorBasic>& camera) {
    if (!group) return false;
    for (int32_t i = 0; i < group->length; ++i)
        if (Member m = group->at(i); m && callback(m, x, y, inScreenSpace, camera)) return true;
    return false;
}

runtime::ClassInfo& VorTypedGroup::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.group.VorTypedGroup", &VorBasic::staticClassInfo());
        runtime::ClassBuilder<VorTypedGroup>(i)
            .readOnlyField("length", &VorTypedGroup::length)
            .field("_marker", &VorTypedGroup::_marker)
            .method("add", &VorTypedGroup::add)
            .method("insert", &VorTypedGroup::insert)
            .method("remove", &VorTypedGroup::remove)
            .method("replace", &VorTypedGroup::replace)
            .method("clear", &VorTypedGroup::clear)
            .method("getFirstNull", &VorTypedGroup::getFirstNull)
            .method("getFirstExisting", &VorTypedGroup::getFirstExisting)
            .method("getFirstAlive", &VorTypedGroup::getFirstAlive)
            .method("getFirstDead", &VorTypedGroup::getFirstDead)
            .method("countLiving", &VorTypedGroup::countLiving)
            .method("countDead", &VorTypedGroup::countDead)
            .method("getRandom", &VorTypedGroup::getRandom)
            .constructor<int32_t>();
        auto get = [](runtime::Object& o) { return runtime::Value(static_cast<VorTypedGroup&>(o).maxSize); };
        i.addProperty(
            "maxSize", get,
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorTypedGroup&>(o).set_maxSize(runtime::fromValue<int32_t>(v));
            },
            get,
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorTypedGroup&>(o).maxSize = runtime::fromValue<int32_t>(v);
            });
        return i;
    }();
    return info;
}

}  // namespace voruda::group
