/*
 * Paces frames and runs the hooks that go with them. A poll first delivers queued traces and runs
 * the hooks, then compares the clock with the due time; when a frame is due it moves the due time
 * on before it calls the stage and the render function. Hooks and clock are shared by every loop
 * in the process, while the due time and the frame count belong to one loop.
 */
#include "platform/Loop.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/Failure.h"
#include "platform/display/Stage.h"
#include "runtime/Trace.h"

namespace platform {

namespace {

struct HookEntry {
    int32_t id;
    Loop::Hook hook;
};

struct LoopStatics {
    std::vector<HookEntry> hooks;
    int32_t nextId = 1;
    Loop::Clock clock;
};

LoopStatics& loopStatics() {
    static LoopStatics s;
    return s;
}

double steadyMilliseconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Loop::Loop(runtime::Ref<display::Stage> stage) : stage_(std::move(stage)) {}

double Loop::frameInterval() const {
    double rate = stage_ ? stage_->get_frameRate() : 60;
    // The minimum can only lower the rate: a stage at 60 drops to 10 (100 ms a frame), while one
    // at 5 keeps its 200 ms.
    if (stage_ && !stage_->windowFocused()) rate = std::min(rate, kUnfocusedFrameRate);
    return 1000.0 / rate;
}

double Loop::timeToNextFrame() const {
    if (!started_) return 0;
    return std::max(0.0, nextFrame_ - now());
}

bool Loop::poll() {
    runPollHooks();
    double t = now();
    if (started_ && t < nextFrame_) return false;
    double interval = frameInterval();
    // Keep the average rate, but after a stall start afresh instead of catching up in a burst.
    nextFrame_ = started_ ? nextFrame_ + interval : t + interval;
    // With a 100 ms period and a frame due at 1000, a poll at 1030 sets 1100; a poll at 1250 finds
    // 1100 already past and sets 1350.
    if (nextFrame_ <= t) nextFrame_ = t + interval;
    started_ = true;
    ++frames_;
    if (!stage_) return true;
    stage_->onEnterFrame();
    if (render_) Failure::guard([&] { render_(*stage_); });
    return true;
}

int32_t Loop::addPollHook(Hook hook) {
    auto& s = loopStatics();
    int32_t id = s.nextId++;
    s.hooks.push_back({id, std::move(hook)});
    return id;
}

void Loop::removePollHook(int32_t id) {
    auto& hooks = loopStatics().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const HookEntry& e) { return e.id == id; }),
                hooks.end());
}

void Loop::runPollHooks() {
    // What other threads traced reaches the handler here, on the main thread.
    Failure::guard([] { runtime::Trace::deliverQueued(); });
    // A snapshot: hooks added now run from the next pass; removed ones are skipped.
    std::vector<int32_t> ids;
    for (const auto& e : loopStatics().hooks) ids.push_back(e.id);
    for (int32_t id : ids) {
        auto& hooks = loopStatics().hooks;
        auto it = std::find_if(hooks.begin(), hooks.end(), [id](const HookEntry& e) { return e.id == id; });
        if (it == hooks.end()) continue;
        // A copy, because a hook that removes itself erases its entry while it is still running.
        Hook hook = it->hook;
        Failure::guard(hook);
    }
}

double Loop::now() {
    auto& clock = loopStatics().clock;
    return clock ? clock() : steadyMilliseconds();
}

void Loop::setClock(Clock clock) { loopStatics().clock = std::move(clock); }

void Loop::reset() {
    auto& s = loopStatics();
    // nextId is left alone, so an id handed out before the reset cannot remove a hook added after
    // it.
    s.hooks.clear();
    s.clock = nullptr;
}

}  // namespace platform
