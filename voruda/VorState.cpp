/*
 * Runs a screen as a group of members that can carry another screen on top of it, so that open
 * screens form a chain through subState. Opening and closing merely record a request; tryUpdate
 * walks the chain from the bottom and hands the first request it meets to resetSubState. That call
 * closes the old sub-state, installs the new one, ends input held in the screen beneath and
 * creates the new one on its first opening. Drawing follows the same chain, lower screens first.
 */
#include "voruda/VorState.h"

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "voruda/IVorInputHolder.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorSubState.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

namespace voruda {

using runtime::Ref;

void VorState::construct(int32_t maxSize) {
    _requestSubStateReset = false;
    persistentDraw = true;
    destroySubStates = true;
    persistentUpdate = false;
    VorTypedGroup::construct(maxSize);
}

void VorState::create() {}

// A second request before the swap replaces the first, and a null one closes the current sub-state
// without a successor.
void VorState::openSubState(const Ref<VorSubState>& requested) {
    _requestedSubState = requested;
    _requestSubStateReset = true;
}

// Leaves a recorded open in place: openSubState(B) followed by this call still ends with B open.
void VorState::closeSubState() {
    _requestSubStateReset = true;
}

bool VorState::switchTo(const Ref<VorState>&) {
    return true;
}

void VorState::onResize(int32_t, int32_t) {}

util::VorColor VorState::get_bgColor() {
    // Black stands in while there is no camera front end.
    return VorG::cameras ? util::VorColor(VorG::cameras->get_bgColor()) : util::VorColor::BLACK;
}

util::VorColor VorState::set_bgColor(util::VorColor value) {
    if (VorG::cameras) VorG::cameras->set_bgColor(value);
    return value;
}

void VorState::resetSubState() {
    // Held locally: the close callback may open or close sub-states of its own, clear or
    // replace itself, destroy the sub-state or switch away from this state.
    const Ref<VorState> self = selfAs<VorState>();
    if (Ref<VorSubState> closing = subState) {
        // Detached before anything outside runs, with the open asked for still recorded: a
        // request the callback makes is the one carried out below, and if the callback (or the
        // sub-state's destroy) throws, the next step carries the recorded one out.
        subState = nullptr;
        // With A open and B requested the flag stays true while A's callback runs; if that throws,
        // the next tryUpdate comes back here with no sub-state to close and opens B.
        _requestSubStateReset = _requestedSubState != nullptr;
        try {
            if (closing->closeCallback) closing->closeCallback.call();
        } catch (...) {
            if (destroySubStates) closing->destroy();
            throw;
        }
        if (destroySubStates) closing->destroy();
    }
    // Read after the callback, so its own request wins. Both fields are cleared before the calls
    // below, so a request made in create() stays recorded for the next step.
    Ref<VorSubState> opened = _requestedSubState;
    _requestedSubState = nullptr;
    _requestSubStateReset = false;
    subState = opened;
    if (!opened) return;
    opened->_parentState = self;
    // A sub-state kept alive and opened again is not created twice. The mark is set before
    // create() runs, so a throw there does not repeat it either.
    const bool firstOpen = !opened->_created;
    opened->_created = true;
    if (!persistentUpdate && VorG::inputs) VorG::inputs->onStateSwitch();
    endCoveredInput();
    if (firstOpen) opened->create();
}

namespace {

// Every member of the group, groups within groups, each group once, until `visit` answers true;
// answers whether it did.
bool vorStateFindMember(const Ref<group::VorTypedGroup>& start, const std::function<bool(const Ref<VorBasic>&)>& visit) {
    // Stops the walk from looping when a group contains itself through other groups.
    std::unordered_set<const group::VorTypedGroup*> seen;
    std::vector<Ref<group::VorTypedGroup>> open{start};
    while (!open.empty()) {
        const Ref<group::VorTypedGroup> group = std::move(open.back());
        open.pop_back();
        if (!group || !group->members || !seen.insert(group.get()).second) continue;
        for (const auto& member : *group->members) {
            if (!member) continue;
            // The member list is being iterated here, so visit must not change the groups.
            if (visit(member)) return true;
            if (auto inner = group::VorTypedGroup::resolveGroup(member)) open.push_back(std::move(inner));
        }
    }
    return false;
}

}  // namespace

void VorState::endCoveredInput() {
    // Gathered first, then ended: ending one may run outside code (a button's out event) that
    // changes the groups walked.
    std::vector<std::pair<Ref<VorBasic>, IVorInputHolder*>> holders;
    // The walk visits members and never its starting group, so the state itself is tested here.
    if (auto* holder = dynamic_cast<IVorInputHolder*>(this)) holders.emplace_back(selfAs<VorBasic>(), holder);
    vorStateFindMember(selfAs<VorState>(), [&holders](const Ref<VorBasic>& member) {
        if (auto* holder = dynamic_cast<IVorInputHolder*>(member.get())) holders.emplace_back(member, holder);
        return false;
    });
    // The reference in each pair keeps a holder alive even if ending an earlier one removes it
    // from its group.
    for (const auto& [held, holder] : holders) holder->endInput();
}

bool VorState::isCovered(const VorBasic* object) {
    if (!VorG::game) return false;
    // With A carrying B and B carrying C, members of A and B are covered; C has no sub-state, so
    // the loop ends before searching it.
    for (Ref<VorState> screen = VorG::game->_state; screen && screen->subState; screen = screen->subState)
        if (vorStateFindMember(screen, [object](const Ref<VorBasic>& member) { return member.get() == object; }))
            return true;
    return false;
}

namespace {

// Counts a covered screen's update in, and out again however it ends.
struct VorStateCoveredUpdate {
    explicit VorStateCoveredUpdate(int32_t& count) : count(count) { ++count; }
    ~VorStateCoveredUpdate() { --count; }
    VorStateCoveredUpdate(const VorStateCoveredUpdate&) = delete;
    VorStateCoveredUpdate& operator=(const VorStateCoveredUpdate&) = delete;
    int32_t& count;
};

}  // namespace

// Shared by all states; above zero while a covered screen's update is running.
int32_t VorState::_coveredUpdates = 0;

void VorState::tryUpdate(double elapsed) {
    Ref<VorState> screen = selfAs<VorState>();
    while (screen) {
        if (screen->subState) {
            // A covered screen is updated only if it asks for it, but its requests are still
            // checked below.
            if (screen->persistentUpdate) {
                const VorStateCoveredUpdate covered(_coveredUpdates);
                screen->update(elapsed);
            }
        } else {
            screen->update(elapsed);
        }
        // Swapping after the update keeps the sub-state in place while the screen's own update
        // runs. The walk then ends, so a new sub-state gets its first update in the next step. A
        // request that an upper screen makes on a lower one also waits until then, as the lower
        // one has been passed.
        if (screen->_requestSubStateReset) {
            screen->_requestSubStateReset = false;
            screen->resetSubState();
            return;
        }
        screen = screen->subState;
    }
}

void VorState::onFocus() {}

void VorState::onFocusLost() {}

void VorState::draw() {
    // Turning persistentDraw off hides the group only while a sub-state is open.
    if (persistentDraw || !subState) VorTypedGroup::draw();
    if (Ref<VorSubState> open = subState) open->draw();
}

void VorState::destroy() {
    // An open sub-state goes down with its parent whatever destroySubStates says, and its close
    // callback is not run.
    if (Ref<VorSubState> open = subState) {
        open->destroy();
        subState = nullptr;
    }
    VorTypedGroup::destroy();
}

namespace {

runtime::Value colorValue(util::VorColor color) {
    return runtime::Value(static_cast<int32_t>(color));
}

util::VorColor colorArg(const runtime::Values& args) {
    return util::VorColor(args.empty() ? 0 : runtime::fromValue<int32_t>(args[0]));
}

}  // namespace

runtime::ClassInfo& VorState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorState", &group::VorTypedGroup::staticClassInfo());
        runtime::ClassBuilder<VorState>(i)
            .field("persistentUpdate", &VorState::persistentUpdate)
            .field("persistentDraw", &VorState::persistentDraw)
            .field("destroySubStates", &VorState::destroySubStates)
            .field("subState", &VorState::subState)
            .field("_requestedSubState", &VorState::_requestedSubState)
            .field("_requestSubStateReset", &VorState::_requestSubStateReset)
            .method("create", &VorState::create)
            .method("openSubState", &VorState::openSubState)
            .method("closeSubState", &VorState::closeSubState)
            .method("switchTo", &VorState::switchTo)
            .method("onResize", &VorState::onResize)
            .method("resetSubState", &VorState::resetSubState)
            .method("tryUpdate", &VorState::tryUpdate)
            .method("onFocus", &VorState::onFocus)
            .method("onFocusLost", &VorState::onFocusLost)
            .constructor<int32_t>();
        auto get = [](runtime::Object& o) {
            return colorValue(static_cast<VorState&>(o).get_bgColor());
        };
        // Backed by the accessors rather than a field, since the colour is held by the camera
        // front end.
        i.addProperty("bgColor", get, [](runtime::Object& o, const runtime::Value& v) {
            static_cast<VorState&>(o).set_bgColor(util::VorColor(runtime::fromValue<int32_t>(v)));
        });
        i.addMethod("get_bgColor",
                    [get](runtime::Object& o, const runtime::Values&) { return get(o); });
        i.addMethod("set_bgColor", [](runtime::Object& o, const runtime::Values& args) {
            return colorValue(static_cast<VorState&>(o).set_bgColor(colorArg(args)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda
