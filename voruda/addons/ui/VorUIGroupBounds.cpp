#include "voruda/addons/ui/VorUIGroupBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "voruda/VorBasic.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/VorUICast.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/group/VorTypedGroup.h"

namespace voruda::addons::ui {

namespace {

constexpr double kVorUIGroupBoundsInf = std::numeric_limits<double>::infinity();
constexpr VorUIGroupBounds::Box kVorUIGroupBoundsNone{kVorUIGroupBoundsInf, kVorUIGroupBoundsInf,
                                                     -kVorUIGroupBoundsInf, -kVorUIGroupBoundsInf};

// A measure replaces a bound only by a value strictly beyond it, so a NaN edge never counts.
double nearEdge(double value) { return std::isnan(value) ? kVorUIGroupBoundsInf : value; }
double farEdge(double value) { return std::isnan(value) ? -kVorUIGroupBoundsInf : value; }

VorUIGroupBounds::Box joinBoxes(const VorUIGroupBounds::Box& a, const VorUIGroupBounds::Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace

void VorUIGroupBounds::listen(group::VorTypedGroup& group) {
    group_ = &group;
    group.watchMembership(shared_from_this());
    trackAll(group);
}

bool VorUIGroupBounds::inStepWith(const group::VorTypedGroup* group) const {
    return group && group == group_ && group->indexInStep() && group->isMembershipWatchedBy(this);
}

void VorUIGroupBounds::trackAll(const group::VorTypedGroup& group) {
    clear();
    if (group.members)
        for (const auto& member : *group.members)
            if (member) track(*member);
}

void VorUIGroupBounds::track(VorBasic& member) {
    auto* object = VorUICast::to<VorObject>(&member);
    if (!object) return;
    if (recordOf(*object, object->_geometrySlot)) return;
    std::size_t index;
    if (!free_.empty()) {
        index = static_cast<std::size_t>(free_.back());
        free_.pop_back();
    } else {
        index = records_.size();
        records_.emplace_back();
        if (records_.size() > capacity_) grow();
    }
    Record& record = records_[index];
    record = Record{object, VorUICast::to<interfaces::IVorUIWidget>(object), false, false, {}};
    ++count_;
    object->watchGeometry(shared_from_this(), static_cast<int32_t>(index));
    setLeaf(index, read(record));
    if (!object->reportsGeometry()) makeUnreported(index);
}

void VorUIGroupBounds::untrack(VorBasic& member) {
    auto* object = dynamic_cast<VorObject*>(&member);
    if (!object) return;
    Record* record = recordOf(*object, object->_geometrySlot);
    // Watched by another group since: its record is looked for.
    if (!record && !object->isGeometryWatchedBy(this)) {
        auto found = std::find_if(records_.begin(), records_.end(),
                                  [object](const Record& kept) { return kept.object == object; });
        if (found != records_.end()) record = &*found;
    }
    if (!record) return;
    drop(*record);
    object->unwatchGeometry(this);
}

void VorUIGroupBounds::drop(Record& record) {
    const auto index = static_cast<std::size_t>(&record - records_.data());
    if (record.reread) rereads_.erase(std::find(rereads_.begin(), rereads_.end(), static_cast<int32_t>(index)));
    record = Record{};
    --count_;
    free_.push_back(static_cast<int32_t>(index));
    setLeaf(index, kVorUIGroupBoundsNone);
}

void VorUIGroupBounds::clear() {
    // The objects may be gone: they are not touched. A former member still telling this
    // keeper of a change names a slot that holds something else, or nothing, and is ignored.
    records_.clear();
    free_.clear();
    dirty_.clear();
    rereads_.clear();
    tree_.clear();
    capacity_ = 0;
    count_ = 0;
}

bool VorUIGroupBounds::measure(Box& box) {
    // Reading a member may make it tell of a change again (a text building its picture): it is
    // still marked then, and read once.
    for (std::size_t i = 0; i < dirty_.size(); ++i) {
        const auto index = static_cast<std::size_t>(dirty_[i]);
        if (index >= records_.size() || !records_[index].dirty) continue;
        const Box read_ = read(records_[index]);
        records_[index].dirty = false;
        setLeaf(index, read_);
    }
    dirty_.clear();
    // By index: a member found gone is dropped from the list being read.
    for (std::size_t i = 0; i < rereads_.size();) {
        Record& record = records_[static_cast<std::size_t>(rereads_[i])];
        if (record.held.expired()) {
            drop(record);
            continue;
        }
        setLeaf(static_cast<std::size_t>(rereads_[i]), read(record));
        ++i;
    }
    if (count_ == 0) return false;
    box = tree_[1];
    return true;
}

void VorUIGroupBounds::geometryChanged(VorObject& object, int32_t slot) {
    Record* record = recordOf(object, slot);
    if (!record) return;
    if (!record->dirty && !record->reread) {
        record->dirty = true;
        dirty_.push_back(slot);
    }
    // Passed on even when already marked: the owner's watcher may have read it since.
    if (owner_) owner_->geometryChanged();
}

void VorUIGroupBounds::geometryUnreported(VorObject& object, int32_t slot) {
    if (recordOf(object, slot)) makeUnreported(static_cast<std::size_t>(slot));
}

void VorUIGroupBounds::geometryGone(const VorObject& object, int32_t slot) {
    Record* record = recordOf(object, slot);
    if (!record) return;
    drop(*record);
    if (owner_) owner_->geometryChanged();
}

void VorUIGroupBounds::memberJoined(const group::VorTypedGroup& group, VorBasic& member) {
    if (&group != group_) return;
    track(member);
    if (owner_) owner_->geometryChanged();
}

void VorUIGroupBounds::memberLeft(const group::VorTypedGroup& group, VorBasic& member) {
    if (&group != group_) return;
    untrack(member);
    if (owner_) owner_->geometryChanged();
}

void VorUIGroupBounds::membersReset(const group::VorTypedGroup& group) {
    if (&group != group_) return;
    trackAll(group);
    if (owner_) owner_->geometryChanged();
}

VorUIGroupBounds::Record* VorUIGroupBounds::recordOf(const VorObject& object, int32_t slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= records_.size()) return nullptr;
    Record& record = records_[static_cast<std::size_t>(slot)];
    return record.object == &object ? &record : nullptr;
}

VorUIGroupBounds::Box VorUIGroupBounds::read(const Record& record) const {
    const double x = record.object->x, y = record.object->y;
    if (!record.widget) return {nearEdge(x), nearEdge(y), farEdge(x), farEdge(y)};
    const double right = x + record.widget->get_width();
    const double bottom = y + record.widget->get_height();
    return {nearEdge(x), nearEdge(y), farEdge(right), farEdge(bottom)};
}

void VorUIGroupBounds::setLeaf(std::size_t index, const Box& box) {
    std::size_t node = capacity_ + index;
    tree_[node] = box;
    for (node /= 2; node >= 1; node /= 2) tree_[node] = joinBoxes(tree_[2 * node], tree_[2 * node + 1]);
}

void VorUIGroupBounds::makeUnreported(std::size_t index) {
    Record& record = records_[index];
    if (record.reread) return;
    const bool first = rereads_.empty();
    record.reread = true;
    record.dirty = false;
    // Another watcher may take the object over, and this keeper would not hear of its end.
    record.held = record.object->weak_from_this();
    rereads_.push_back(static_cast<int32_t>(index));
    // The owner's size follows this member now, and the owner cannot tell every change either.
    if (first && owner_) owner_->geometryUnreported();
}

void VorUIGroupBounds::grow() {
    const std::size_t capacity = std::max<std::size_t>(1, capacity_ * 2);
    std::vector<Box> tree(2 * capacity, kVorUIGroupBoundsNone);
    for (std::size_t i = 0; i < capacity_; ++i) tree[capacity + i] = tree_[capacity_ + i];
    for (std::size_t node = capacity - 1; node >= 1; --node) tree[node] = joinBoxes(tree[2 * node], tree[2 * node + 1]);
    tree_ = std::move(tree);
    capacity_ = capacity;
}

}  // namespace voruda::addons::ui
