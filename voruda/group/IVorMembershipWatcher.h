#pragma once

namespace voruda {
class VorBasic;
}

namespace voruda::group {

class VorTypedGroup;

// Hears of the changes of a group's membership (a toolkit group keeping its members' boxes). A
// group has at most one such watcher, held weakly, and tells it of every change its own calls
// make to who is a member; a change of order alone is not told.
class IVorMembershipWatcher {
public:
    virtual ~IVorMembershipWatcher() = default;
    // The object took its first slot in the group.
    virtual void memberJoined(const VorTypedGroup& group, VorBasic& member) = 0;
    // The object gave up its last slot (it may still be alive elsewhere).
    virtual void memberLeft(const VorTypedGroup& group, VorBasic& member) = 0;
    // The membership may have changed in any way (the list cleared, cut, dropped, or found
    // written behind the group's back): the members are those of the list as it stands.
    virtual void membersReset(const VorTypedGroup& group) = 0;

protected:
    IVorMembershipWatcher() = default;
    IVorMembershipWatcher(const IVorMembershipWatcher&) = default;
    IVorMembershipWatcher& operator=(const IVorMembershipWatcher&) = default;
};

}  // namespace voruda::group
