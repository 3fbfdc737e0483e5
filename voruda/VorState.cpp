#include "voruda/VorState.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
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

void VorState::openSubState(const Ref<VorSubState>& requested) {
    _requestedSubState = requested;
    _requestSubStateReset = true;
}

void VorState::closeSubState() {
    _requestSubStateReset = true;
}

bool VorState::switchTo(const Ref<VorState>&) {
    return true;
}

void VorState::onResize(int32_t, int32_t) {}

util::VorColor VorState::get_bgColor() {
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
        if (closing->closeCallback) closing->closeCallback.call();
        if (destroySubStates) closing->destroy();
    }
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    Ref<VorSubState> opened = subState;
    if (!opened) return;
    if (!persistentUpdate && VorG::inputs) VorG::inputs->onStateSwitch();
    opened->_parentState = selfAs<VorState>();
    if (!opened->_created) {
        opened->_created = true;
        opened->create();
    }
}

void VorState::tryUpdate(double elapsed) {
    Ref<VorState> screen = selfAs<VorState>();
    while (screen) {
        if (screen->persistentUpdate || !screen->subState) screen->update(elapsed);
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
    if (persistentDraw || !subState) VorTypedGroup::draw();
    if (Ref<VorSubState> open = subState) open->draw();
}

void VorState::destroy() {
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
