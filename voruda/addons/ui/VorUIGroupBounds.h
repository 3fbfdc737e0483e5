#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "voruda/IVorGeometryWatcher.h"
#include "voruda/group/IVorMembershipWatcher.h"

namespace voruda {
class VorBasic;
class VorObject;
}  // namespace voruda

namespace voruda::group {
class VorTypedGroup;
}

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
//
// The members kept are those of the inner group it listens to: that group tells it of every
// object that joins or leaves through the group's calls (replace, recycle, a smaller maximum,
// a splice and the rest) and of every time it found its list written behind its back, and a
// member held in two slots stays until its last slot goes. A record never outlives its object:
// the object's destructor tells of its end (a member of a list written behind the group's back
// may be freed while kept).
class VorUIGroupBounds : public IVorGeometryWatcher,
                         public group::IVorMembershipWatcher,
                         public std::enable_shared_from_this<VorUIGroupBounds> {
public:
    struct Box {
        double left;
        double top;
        double right;
        double bottom;
    };

    // The owner is the group, told of every change of a member (its own size follows them).
    explicit VorUIGroupBounds(VorObject& owner) : owner_(&owner) {}

    // Listens to the group and keeps its present members afresh.
    void listen(group::VorTypedGroup& group);
    // Whether the kept members are those of the group's list: it is the group listened to, it
    // still tells this keeper, and its list was not written behind its back since.
    bool inStepWith(const group::VorTypedGroup* group) const;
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
    void geometryGone(const VorObject& object, int32_t slot) override;

    void memberJoined(const group::VorTypedGroup& group, VorBasic& member) override;
    void memberLeft(const group::VorTypedGroup& group, VorBasic& member) override;
    void membersReset(const group::VorTypedGroup& group) override;

private:
    struct Record {
        // Valid while this keeper watches it (its destructor tells); a member read at every
        // measure may have been taken over by another watcher, and is valid while `held` is.
        VorObject* object = nullptr;
        interfaces::IVorUIWidget* widget = nullptr;
        bool dirty = false;
        bool reread = false;
        std::weak_ptr<const void> held;
    };

    Record* recordOf(const VorObject& object, int32_t slot);
    // Takes the record out; the object is not touched.
    void drop(Record& record);
    void trackAll(const group::VorTypedGroup& group);
    Box read(const Record& record) const;
    void setLeaf(std::size_t index, const Box& box);
    void makeUnreported(std::size_t index);
    void grow();

    VorObject* owner_;
    // The group listened to, for its identity only.
    const group::VorTypedGroup* group_ = nullptr;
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
