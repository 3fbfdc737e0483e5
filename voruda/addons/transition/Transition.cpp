/*
 * Wraps one transition effect in a sub-state and passes calls through to it. The data's type picks
 * the effect at construction, start and setStatus go straight to it, and the finish callback is
 * stored on the effect rather than here. The methods tolerate having no effect, so an unknown type
 * gives a sub-state that does nothing when started and calls no finish callback.
 */
#include "voruda/addons/transition/Transition.h"

#include "runtime/ClassBuilder.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/TransitionEffect.h"
#include "voruda/addons/transition/TransitionFade.h"
#include "voruda/addons/transition/TransitionTiles.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::transition {

using runtime::Ref;

void Transition::construct(const Ref<TransitionData>& data) {
    VorSubState::construct(util::VorColor::TRANSPARENT);
    _effect = createEffect(data);
    if (_effect) {
        // A scroll factor of 0 keeps the effect fixed on the screen while the camera moves.
        _effect->scrollFactor->set(0, 0);
        add(_effect);
    }
}

Ref<TransitionEffect> Transition::createEffect(const Ref<TransitionData>& data) {
    if (!data) return nullptr;
    // The match is exact and case-sensitive: "none" or "Fade" gives no effect.
    if (data->type == "fade") return runtime::make<TransitionFade>(data);
    if (data->type == "tiles") return runtime::make<TransitionTiles>(data);
    return nullptr;
}

void Transition::destroy() {
    VorSubState::destroy();
    // The local reference holds the effect while its destroy runs; a second call finds _effect
    // null and skips this.
    if (Ref<TransitionEffect> effect = _effect) {
        effect->finishCallback = nullptr;
        effect->destroy();
    }
    _effect = nullptr;
}

void Transition::update(double elapsed) {
    VorSubState::update(elapsed);
    // Read after the members' update, so an effect dropped during it is not updated again.
    if (Ref<TransitionEffect> effect = _effect) effect->update(elapsed);
}

void Transition::start(int32_t status) {
    if (_effect) _effect->start(status);
}

void Transition::setStatus(int32_t status) {
    if (_effect) _effect->setStatus(status);
}

std::function<void()> Transition::get_finishCallback() const {
    return _effect ? _effect->finishCallback.function() : nullptr;
}

std::function<void()> Transition::set_finishCallback(const std::function<void()>& value) {
    if (!_effect) return nullptr;
    _effect->finishCallback = value;
    return value;
}

runtime::ClassInfo& Transition::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.Transition", &VorSubState::staticClassInfo());
        runtime::ClassBuilder<Transition>(i)
            .field("_effect", &Transition::_effect)
            .property("finishCallback", &Transition::get_finishCallback, &Transition::set_finishCallback)
            .method("start", &Transition::start)
            .method("setStatus", &Transition::setStatus)
            .method("createEffect", &Transition::createEffect)
            .method("get_finishCallback", &Transition::get_finishCallback)
            .method("set_finishCallback", &Transition::set_finishCallback)
            .constructor<Ref<TransitionData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
