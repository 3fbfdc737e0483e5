/*
 * Paints a sub-state's own backdrop behind its members and passes its close request to the host.
 * The colour lives in _bgColor and, under tile rendering, also in one pixel of the background
 * sprite. Under blitting, draw fills the cameras straight from the field; otherwise it draws the
 * sprite, if there is one. The host is held by a weak reference, so a sub-state does not keep its
 * host alive.
 */
#include "voruda/VorSubState.h"

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/system/VorBGSprite.h"

namespace voruda {

using runtime::Ref;

void VorSubState::construct(util::VorColor bgColor) {
    _created = false;
    VorState::construct();
    closeCallback = nullptr;
    if (VorG::renderTile) _bgSprite = runtime::make<system::VorBGSprite>();
    // Comes after the sprite is made: set earlier, the colour would reach only the field and not
    // the sprite's pixel.
    set_bgColor(bgColor);
}

util::VorColor VorSubState::get_bgColor() {
    return _bgColor;
}

util::VorColor VorSubState::set_bgColor(util::VorColor value) {
    if (VorG::renderTile && _bgSprite) {
        if (auto pixels = _bgSprite->get_pixels()) pixels->setPixel32(0, 0, static_cast<uint32_t>(value));
    }
    _bgColor = value;
    return value;
}

void VorSubState::draw() {
    if (VorG::renderBlit) {
        if (VorCameraList list = get_cameras()) {
            for (std::size_t i = 0; i < list->size(); ++i)
                if (Ref<VorCamera> camera = (*list)[i]) camera->fill(static_cast<int32_t>(_bgColor));
        }
    } else if (_bgSprite) {
        _bgSprite->draw();
    }
    // The members are drawn last, so they lie over the backdrop.
    VorState::draw();
}

void VorSubState::close() {
    Ref<VorState> parent = _parentState.lock();
    // A sub-state the host has already detached or replaced is no longer its subState, so a late
    // or repeated close cannot shut the one now open.
    if (parent && parent->subState.get() == this) parent->closeSubState();
}

void VorSubState::destroy() {
    VorState::destroy();
    closeCallback = nullptr;
    _parentState.reset();
    // Destroyed rather than only dropped: its graphic, unique to it, would otherwise stay
    // counted in and never leave the bitmap cache.
    if (_bgSprite) _bgSprite->destroy();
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
                // The weak reference is handed out as a strong one, null once the host is gone.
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
