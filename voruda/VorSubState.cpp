#include "voruda/VorSubState.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"

namespace voruda {

using runtime::Ref;

void VorSubState::construct(util::VorColor bgColor) {
    _created = false;
    VorState::construct();
    closeCallback = nullptr;
    // With tile rendering the background sprite is made here; it arrives with the sprite classes.
    set_bgColor(bgColor);
}

util::VorColor VorSubState::get_bgColor() {
    return _bgColor;
}

util::VorColor VorSubState::set_bgColor(util::VorColor value) {
    // With tile rendering the colour is also written into the background sprite's one pixel.
    _bgColor = value;
    return value;
}

void VorSubState::draw() {
    // The background (the sprite's pixel, or a camera fill when blitting) is painted first once
    // the cameras and the background sprite exist.
    VorState::draw();
}

void VorSubState::close() {
    Ref<VorState> parent = _parentState.lock();
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void VorSubState::destroy() {
    VorState::destroy();
    closeCallback = nullptr;
    _parentState.reset();
    _bgSprite = nullptr;
}

runtime::ClassInfo& VorSubState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorSubState", &VorState::staticClassInfo());
        runtime::ClassBuilder<VorSubState>(i)
            .field("closeCallback", &VorSubState::closeCallback)
            .field("_created", &VorSubState::_created)
            .method("close", &VorSubState::close)
            .constructor<int32_t>();
        i.addField(
            "_bgColor",
            [](runtime::Object& o) {
                return runtime::Value(int32_t(static_cast<VorSubState&>(o)._bgColor));
            },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorSubState&>(o)._bgColor =
                    util::VorColor(runtime::fromValue<int32_t>(v));
            });
        i.addField(
            "_parentState",
            [](runtime::Object& o) {
                return runtime::toValue(static_cast<VorSubState&>(o)._parentState.lock());
            },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorSubState&>(o)._parentState = runtime::fromValue<Ref<VorState>>(v);
            });
        return i;
    }();
    return info;
}

}  // namespace voruda
