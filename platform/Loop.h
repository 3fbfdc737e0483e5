#pragma once

#include <cstdint>
#include <functional>

#include "runtime/Ref.h"

namespace platform {

namespace display {
class Stage;
}

// The skeleton of the frame loop that the window drives (and tests drive by hand). Each
// `poll` runs the registered poll hooks (timers, the sound-completion check, the asset
// library's poll...), then, once a frame period has passed, the stage's "enterFrame" and a
// render. The period follows the stage's frame rate, at most 10 per second while the window is
// unfocused. Input, focus and resize events are delivered to the stage between polls.
//
// Time comes from one replaceable clock (milliseconds), shared by the whole platform.
class Loop {
public:
    using Clock = std::function<double()>;
    using Hook = std::function<void()>;
    using RenderFunction = std::function<void(display::Stage&)>;

    static constexpr double kUnfocusedFrameRate = 10;

    explicit Loop(runtime::Ref<display::Stage> stage);

    const runtime::Ref<display::Stage>& stage() const { return stage_; }
    void setRenderFunction(RenderFunction render) { render_ = std::move(render); }

    // One pass of the loop; returns whether a frame ran.
    bool poll();
    // The frame period now, in milliseconds.
    double frameInterval() const;
    // Milliseconds until the next frame is due (0 when it is due now).
    double timeToNextFrame() const;
    int64_t frameCount() const { return frames_; }

    // Poll hooks run in the order added; each runs inside Failure::guard. The id removes it
    // (also from within a hook).
    static int32_t addPollHook(Hook hook);
    static void removePollHook(int32_t id);
    static void runPollHooks();

    // Milliseconds of the platform clock (by default the time since the first call).
    static double now();
    static void setClock(Clock clock);
    // No poll hooks and the real clock.
    static void reset();

private:
    runtime::Ref<display::Stage> stage_;
    RenderFunction render_;
    double nextFrame_ = 0;
    bool started_ = false;
    int64_t frames_ = 0;
};

}  // namespace platform
