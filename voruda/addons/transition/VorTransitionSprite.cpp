/*
 * Drives one tile through a delayed change of status, using frame animations as its states. A call
 * to start arms the delay; update counts it down and onTime hands the wanted status to setStatus,
 * which plays the matching animation. The animation's end comes back through the callback into
 * onFinishAnim, which calls setStatus once more to settle the tile. The _finished flag ties these
 * steps together: start clears it and the first reported end sets it, so the end of the settling
 * animation does not set off another round.
 */
#include "voruda/addons/transition/VorTransitionSprite.h"

#include <vector>

#include "runtime/ClassBuilder.h"
#include "voruda/addons/transition/GraphicTransTileDiamond.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"

namespace voruda::addons::transition {

using runtime::Ref;
using runtime::Value;

void VorTransitionSprite::construct(double x, double y, double delay, const Value& graphic, int32_t graphicWidth,
                                    int32_t graphicHeight, int32_t frameRate) {
    _newStatus = TransitionStatus::NONE;
    status = TransitionStatus::IN;
    _starting = true;
    _finished = false;
    VorSprite::construct(x, y);
    Value sheet = graphic;
    if (sheet.isNull()) {
        sheet = Value(graphics::VorGraphic::fromClass(&GraphicTransTileDiamond::staticClassInfo()));
        graphicWidth = 32;
        graphicHeight = 32;
    }
    _delay = delay;
    loadGraphic(sheet, true, graphicWidth, graphicHeight);
    if (const auto& loaded = get_graphic()) {
        loaded->persist = true;
        loaded->set_destroyOnNoUse(false);
    }
    // With n = 8 frames, "in" runs 1 to 6, "out" runs 6 to 1, "empty" is frame 0 and "full" is
    // frame 7. With n = 2 both loops add nothing and the moving animations have no frames.
    const int32_t n = numFrames;
    std::vector<int32_t> in, out;
    for (int32_t k = 1; k <= n - 2; ++k) in.push_back(k);
    for (int32_t k = n - 2; k >= 1; --k) out.push_back(k);
    animation->add("empty", std::vector<int32_t>{0}, 0, false);
    animation->add("in", in, frameRate, false);
    animation->add("full", std::vector<int32_t>{n - 1}, 0, false);
    animation->add("out", out, frameRate, false);
    // Played before the listener is attached, while status is still IN. If this end were reported,
    // onFinishAnim would take it for the end of "in".
    animation->play("full");
    listenForAnimationEnd();
    status = TransitionStatus::FULL;
}

void VorTransitionSprite::update(double elapsed) {
    VorSprite::update(elapsed);
    if (_starting) {
        // The base update has already run, so an animation begun by onTime waits for the next call
        // to advance. With a delay of 0.1 and steps of 0.04 the count reaches 0.12 on the third
        // update, which fires; a delay of 0 fires on the first.
        _count += elapsed;
        if (_count >= _delay) onTime();
    }
}

// Nothing is played yet: the tile keeps its present look until the delay has passed. A second call
// before that restarts the count and replaces the pending status.
void VorTransitionSprite::start(int32_t newStatus) {
    _count = 0;
    _starting = true;
    _finished = false;
    _newStatus = newStatus;
}

void VorTransitionSprite::startStatus(int32_t newStatus) { setStatus(newStatus); }

void VorTransitionSprite::setStatus(int32_t newStatus) {
    if (animation) animation->play(TransitionStatus::animationName(newStatus));
    listenForAnimationEnd();
    status = newStatus;
}

void VorTransitionSprite::onFinishAnim(const std::optional<std::string>&) {
    if (_finished) return;
    // Set before setStatus below, because "full" and "empty" end inside their own play call and
    // re-enter this method.
    _finished = true;
    if (status == TransitionStatus::IN)
        setStatus(TransitionStatus::FULL);
    else if (status == TransitionStatus::OUT)
        setStatus(TransitionStatus::EMPTY);
}

void VorTransitionSprite::onTime() {
    _count = 0;
    // Disarms the timer, so update stops counting until start is called again.
    _starting = false;
    setStatus(_newStatus);
    _newStatus = TransitionStatus::NONE;
}

void VorTransitionSprite::listenForAnimationEnd() {
    if (!animation) return;
    // Weak: the controller belongs to this tile.
    runtime::WeakRef<VorTransitionSprite> weak = selfAs<VorTransitionSprite>();
    // A strong capture would form a cycle from tile to controller to callback and back, and the
    // tile would never be freed. The locked reference also keeps the tile alive while the end is
    // handled.
    animation->finishCallback = [weak](const std::optional<std::string>& name) {
        if (auto tile = weak.lock()) tile->onFinishAnim(name);
    };
}

runtime::ClassInfo& VorTransitionSprite::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.VorTransitionSprite", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<VorTransitionSprite>(i)
            .field("_delay", &VorTransitionSprite::_delay)
            .field("_count", &VorTransitionSprite::_count)
            .field("_starting", &VorTransitionSprite::_starting)
            .field("_finished", &VorTransitionSprite::_finished)
            .field("status", &VorTransitionSprite::status)
            .field("_newStatus", &VorTransitionSprite::_newStatus)
            .method("start", &VorTransitionSprite::start)
            .method("startStatus", &VorTransitionSprite::startStatus)
            .method("setStatus", &VorTransitionSprite::setStatus)
            .method("onFinishAnim", &VorTransitionSprite::onFinishAnim)
            .method("onTime", &VorTransitionSprite::onTime);
        // Defaults for the arguments left out, as the constructor has them.
        i.setFactory([](const runtime::Values& args) -> Ref<runtime::Object> {
            auto at = [&](std::size_t k) { return k < args.size() ? args[k] : Value(); };
            // An explicit null counts as left out too, so a call with three arguments gets 32, 32
            // and a frame rate of 40.
            auto intOr = [&](std::size_t k, int32_t fallback) {
                return at(k).isNull() ? fallback : runtime::fromValue<int32_t>(at(k));
            };
            return runtime::make<VorTransitionSprite>(runtime::fromValue<double>(at(0)),
                                                      runtime::fromValue<double>(at(1)),
                                                      runtime::fromValue<double>(at(2)), at(3), intOr(4, 32),
                                                      intOr(5, 32), intOr(6, DEFAULT_FRAME_RATE));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
