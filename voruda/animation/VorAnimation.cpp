#include "voruda/animation/VorAnimation.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/math/VorRandom.h"
#include "voruda/util/VorVirtualReach.h"

namespace voruda::animation {

using runtime::Num;

namespace {

// Both bounds included.
int32_t randomPosition(int32_t last) {
    return VorG::random ? VorG::random->int_(0, last) : 0;
}

// The base class's set_curIndex, which set_curFrame does inline for a class that keeps it.
VORUDA_IMPLEMENTATION(kOwnSetCurIndex, &VorBaseAnimation::set_curIndex)

}  // namespace

void VorAnimation::construct(const runtime::Ref<VorAnimationController>& parent_,
                             std::optional<std::string> name_, FrameList frames_,
                             int32_t frameRate_, bool looped_, bool flipX_, bool flipY_) {
    VorBaseAnimation::construct(parent_, std::move(name_));
    set_frameRate(frameRate_);
    frames = std::move(frames_);
    looped = looped_;
    flipX = flipX_;
    flipY = flipY_;
}

void VorAnimation::destroy() {
    frames = nullptr;
    VorBaseAnimation::destroy();
}

void VorAnimation::play(bool force, bool reversed_, int32_t frame) {
    if (!frames) return;
    if (!force && !finished && reversed == reversed_) {
        paused = false;
        finished = false;
        return;
    }
    // The first frame's callbacks may let go of this animation (destroy its sprite): it is held
    // for the call, as are reset, finish and set_curFrame.
    const std::shared_ptr<runtime::Object> held = shared_from_this();
    reversed = reversed_;
    paused = false;
    _frameTimer = 0;
    finished = delay == 0;

    int32_t last = get_numFrames() - 1;
    int32_t position;
    if (frame < 0) {
        position = randomPosition(last);
    } else {
        position = std::min(frame, last);
        if (reversed) position = Num::sub(last, position);
    }
    // A finished animation (a delay of 0) reports it from the frame shown, once.
    showFrame(position);
}

void VorAnimation::restart() {
    play(true, reversed);
}

void VorAnimation::stop() {
    finished = true;
    paused = true;
}

void VorAnimation::reset() {
    const std::shared_ptr<runtime::Object> held = shared_from_this();
    stop();
    showFrame(reversed ? get_numFrames() - 1 : 0);
}

void VorAnimation::finish() {
    const std::shared_ptr<runtime::Object> held = shared_from_this();
    stop();
    showFrame(reversed ? 0 : get_numFrames() - 1);
}

void VorAnimation::pause() {
    paused = true;
}

void VorAnimation::resume() {
    paused = false;
}

void VorAnimation::reverse() {
    reversed = !reversed;
    if (finished) play(false, reversed);
}

void VorAnimation::update(double elapsed) {
    // The step of most frames, first.
    if (!stepWithinDelay(elapsed)) stepPastDelay(elapsed);
}

void VorAnimation::stepPastDelay(double elapsed) {
    // A non-finite step would either never end the loop below or stall the timer for good.
    if (!frames || delay == 0 || finished || paused || !std::isfinite(elapsed)) return;
    _frameTimer += elapsed;
    if (!(_frameTimer > delay)) return;
    // A callback run by a step may stop or destroy this animation, or take it out of its
    // controller (the last holder). Within an event its memory stays until the event ends, and
    // the steps name it only by address; an extended set_curIndex is outside code that may name
    // it (ask for its own reference). Outside an event, or for such a class, it is held for the
    // steps. (shared_from_this: an animation is always made owned.)
    std::shared_ptr<runtime::Object> held;
    if (!runtime::DeferredRelease::deferring() ||
        !util::reaches<VorBaseAnimation>(*this, &VorBaseAnimation::set_curIndex, kOwnSetCurIndex))
        held = shared_from_this();
    while (_frameTimer > delay && !finished && frames) {
        // A delay written below zero, or too small to move the timer, and a timer grown past
        // every number would never end the loop: then the frame stays as it is.
        const double next = _frameTimer - delay;
        if (!(next < _frameTimer)) break;
        _frameTimer = next;
        const int32_t last = get_numFrames() - 1;
        showFrame(reversed ? (looped && curFrame == 0 ? last : Num::sub(curFrame, 1))
                           : (looped && curFrame == last ? 0 : Num::add(curFrame, 1)));
    }
}

runtime::Ref<VorBaseAnimation> VorAnimation::clone(
    const runtime::Ref<VorAnimationController>& newParent) {
    return runtime::make<VorAnimation>(newParent, name, frames, frameRate, looped, flipX, flipY);
}

int32_t VorAnimation::set_frameRate(int32_t value) {
    delay = 0;
    frameRate = value;
    if (value > 0) delay = 1.0 / value;
    return value;
}

int32_t VorAnimation::set_curFrame(int32_t frame) {
    // The frame and finish callbacks may let go of this animation.
    const std::shared_ptr<runtime::Object> held = shared_from_this();
    return showFrame(frame);
}

[[gnu::always_inline]] inline int32_t VorAnimation::showFrame(int32_t frame) {
    // Destroyed: there is nothing left to show.
    if (!frames) return curFrame;
    int32_t last = get_numFrames() - 1;
    int32_t playPosition = reversed ? Num::sub(last, frame) : frame;
    if (playPosition < 0) {
        curFrame = randomPosition(last);
    } else if (!looped && playPosition > last) {
        finished = true;
        curFrame = reversed ? 0 : last;
    } else {
        curFrame = frame;
    }
    bool inside = curFrame >= 0 && curFrame < get_numFrames();
    const int32_t index = inside ? (*frames)[static_cast<std::size_t>(curFrame)] : 0;
    // The base class's own setter is called directly, without the call through the table.
    if (util::reaches<VorBaseAnimation>(*this, &VorBaseAnimation::set_curIndex, kOwnSetCurIndex))
        VorBaseAnimation::set_curIndex(index);
    else
        set_curIndex(index);
    if (finished) reportFinish();
    return curFrame;
}

int32_t VorAnimation::get_numFrames() const {
    return frames ? static_cast<int32_t>(frames->size()) : 0;
}

void VorAnimation::reportFinish() {
    if (auto p = parent.lock()) p->fireFinishCallback(name);
}

runtime::ClassInfo& VorAnimation::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.animation.VorAnimation", &VorBaseAnimation::staticClassInfo());
        runtime::ClassBuilder<VorAnimation>(i)
            .property("frameRate", &VorAnimation::get_frameRate, &VorAnimation::set_frameRate,
                      &VorAnimation::frameRate)
            .property("curFrame", &VorAnimation::get_curFrame, &VorAnimation::set_curFrame,
                      &VorAnimation::curFrame)
            .property("numFrames", &VorAnimation::get_numFrames)
            .field("delay", &VorAnimation::delay)
            .field("finished", &VorAnimation::finished)
            .field("paused", &VorAnimation::paused)
            .field("looped", &VorAnimation::looped)
            .field("reversed", &VorAnimation::reversed)
            .field("flipX", &VorAnimation::flipX)
            .field("flipY", &VorAnimation::flipY)
            .field("_frameTimer", &VorAnimation::_frameTimer)
            .method("play", &VorAnimation::play)
            .method("restart", &VorAnimation::restart)
            .method("stop", &VorAnimation::stop)
            .method("reset", &VorAnimation::reset)
            .method("finish", &VorAnimation::finish)
            .method("pause", &VorAnimation::pause)
            .method("resume", &VorAnimation::resume)
            .method("reverse", &VorAnimation::reverse)
            .method("set_frameRate", &VorAnimation::set_frameRate)
            .method("set_curFrame", &VorAnimation::set_curFrame)
            .method("get_numFrames", &VorAnimation::get_numFrames);
        i.addProperty("frames", [](runtime::Object& o) {
            auto& a = static_cast<VorAnimation&>(o);
            return a.frames ? runtime::toValue(*a.frames) : runtime::Value();
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::animation
