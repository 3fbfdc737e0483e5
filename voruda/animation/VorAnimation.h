#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "voruda/animation/VorBaseAnimation.h"

namespace voruda::animation {

// A named list of frame indices stepped through at a fixed rate, once or looped, forwards or
// backwards. A new animation is stopped (finished and paused) until it is played.
//
// `frames` is held by reference: the list given to the constructor, shared with clones and
// with the caller. Playing allocates nothing.
class VorAnimation : public VorBaseAnimation {
    RUNTIME_CLASS(VorAnimation)

public:
    using FrameList = std::shared_ptr<std::vector<int32_t>>;

    void construct(const runtime::Ref<VorAnimationController>& parent,
                   std::optional<std::string> name, FrameList frames, int32_t frameRate = 0,
                   bool looped = true, bool flipX = false, bool flipY = false);

    // frames becomes null; a destroyed animation ignores update and play.
    void destroy() override;
    // reversed: the requested direction; frame: the start position, counted from the end when
    // reversed, random when negative, clamped to the last entry.
    void play(bool force = false, bool reversed = false, int32_t frame = 0);
    void restart();
    void stop();
    void reset();
    void finish();
    void pause();
    void resume();
    void reverse();
    // Steps while the accumulated time is strictly above delay; the remainder is kept.
    void update(double elapsed) override;
    // update's step of most frames: the timer moves and stays within the delay, or nothing is
    // due. False, with nothing changed, when update has more to test (a frame may be due).
    bool stepWithinDelay(double elapsed) {
        // A finite sum means a finite step (and timer); any other case takes the full test.
        const double timer = _frameTimer + elapsed;
        if (timer > delay || !std::isfinite(timer)) return false;
        if (frames && delay != 0 && !finished && !paused) _frameTimer = timer;
        return true;
    }
    // The rest of update, after stepWithinDelay returned false; alone it is the whole update
    // (it makes the same tests again).
    void stepPastDelay(double elapsed);
    // Same name, list object, rate, loop and flips; stopped at position 0.
    runtime::Ref<VorBaseAnimation> clone(
        const runtime::Ref<VorAnimationController>& newParent) override;
    int32_t set_frameRate(int32_t value);
    int32_t set_curFrame(int32_t frame);
    int32_t get_numFrames() const;

    int32_t get_frameRate() const { return frameRate; }
    int32_t get_curFrame() const { return curFrame; }

    int32_t frameRate = 0;
    int32_t curFrame = 0;
    // Seconds per frame; 0 never advances by time.
    double delay = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    bool reversed = false;
    bool flipX = false;
    bool flipY = false;
    FrameList frames;
    double _frameTimer = 0;

private:
    // set_curFrame's work, for a caller that holds this animation (its callbacks may let go of
    // it). Inline in this class's own code: every frame change of a playing animation runs it.
    inline int32_t showFrame(int32_t frame);
    void reportFinish();
};

}  // namespace voruda::animation
