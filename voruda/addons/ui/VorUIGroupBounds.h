#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "voruda/IVorGeometryWatcher.h"

namespace voruda {
class VorBasic;
class VorObject;
}  // namespace voruda

namespace voruda::addons::ui {

namespace interfaces {
class IVorUIWidget;
}

// What a toolkit group's calcBounds measures, kept member by member: for each member the box
// the bounds take of it (a widget's position and size, any other object's position alone), and
// over them a tree of the smallest near and largest far edges, whose root is the bounds.
//
// The group is each member's geometry watcher: a member's position and size setters tell it
// (VorObject::geometryChanged), and the member's box is read again at the next measure, which
// so reads only the members that changed since the last. A member whose size follows what it
// cannot report (a plain sprite group, one watched by another group) is read at every measure.
// What kind of member an object is, is asked once, when it is tracked.
class VorUIGroupBounds : public IVorGeometryWatcher, public std::enable_shared_from_this<VorUIGroupBounds> {
public:
    struct Box {
        double left;
        double top;
        double right;
        double bottom;
    };

    // The owner is the group, told of every change of a member (its own size follows them).
    explicit VorUIGroupBounds(VorObject& owner) : owner_(&owner) {}

    // Starts keeping the member's box; anything but a VorObject is not measured.
    void track(VorBasic& member);
    void untrack(VorBasic& member);
    // Forgets every member.
    void clear();
    // The bounds over the kept members into box, the changed ones read first; false with none.
    bool measure(Box& box);
    // Whether every member reports its changes, so that the owner's size is reported in full.
    bool reportsAll() const { return rereads_.empty(); }
    // The owner is gone: nothing more is passed on.
    void detach() { owner_ = nullptr; }
    std::size_t size() const { return count_; }

    void geometryChanged(VorObject& object, int32_t slot) override;
    void geometryUnreported(VorObject& object, int32_t slot) override;

    // The member list the boxes were last brought in step with (its identity, size, storage
    // and the inner group's revision then).
    const void* list = nullptr;
    std::size_t listSize = 0;
    const void* listData = nullptr;
    uint64_t revision = 0;

private:
    struct Record {
        VorObject* object = nullptr;
        interfaces::IVorUIWidget* widget = nullptr;
        bool dirty = false;
        bool reread = false;
    };

    Record* recordOf(const VorObject& object, int32_t slot);
    Box read(const Record& record) const;
    void setLeaf(std::size_t index, const Box& box);
    void makeUnreported(std::size_t index);
    void grow();

    VorObject* owner_;
    std::vector<Record> records_;
    std::vector<int32_t> free_;
    std::vector<int32_t> dirty_;
    std::vector<int32_t> rereads_;
    // Leaves from capacity_ on, the root at 1.
    std::vector<Box> tree_;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
};

}  // namespace voruda::addons::ui
