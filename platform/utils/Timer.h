#pragma once

#include <cstdint>
#include <functional>

#include "platform/events/EventDispatcher.h"

namespace platform::utils {

// A timer run by the loop's timer hook, before the frame, on the platform clock (Loop::now).
// Each tick adds one to currentCount, calls `run` when set and dispatches "timer"; the tick
// that reaches a positive repeatCount stops the timer and then dispatches "timerComplete".
// A late poll gives one tick, never a burst; timers due in one poll tick in order of their due
// time, then of their starting. A running timer is kept alive by the timer hook.
class Timer : public events::EventDispatcher {
    RUNTIME_CLASS(Timer)
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    // A negative or non-finite delay is a runtime::Error; repeatCount 0 repeats without end.
    void construct(double delay, int32_t repeatCount = 0);
    // A started, endless timer that calls `run` every `delay` ms.
    static runtime::Ref<Timer> every(double delay, std::function<void()> run);

    // Starts counting a full delay from now; nothing when running. A timer that had completed
    // starts over from a count of 0.
    void start();
    // Stops; the count stays.
    void stop();
    // Stops and sets the count back to 0.
    void reset();

    bool get_running() const { return running_; }
    int32_t get_currentCount() const { return currentCount_; }
    double get_delay() const { return delay_; }
    // A running timer counts the new delay from now.
    double set_delay(double delay);
    int32_t get_repeatCount() const { return repeatCount_; }
    // A running timer whose count has already reached the new positive total stops.
    int32_t set_repeatCount(int32_t count);

    std::function<void()> run;

    // The timer hook: ticks every running timer that is due at `nowMs`.
    static void poll(double nowMs);
    // Adds the hook to the loop (again after Loop::reset); starting a timer does it when needed.
    static void installPollHook();
    // Stops every timer and forgets the hook (test fixtures, with Loop::reset).
    static void resetAll();

private:
    void tick(double nowMs);
    static void checkDelay(double delay);

    double delay_ = 0;
    int32_t repeatCount_ = 0;
    int32_t currentCount_ = 0;
    bool running_ = false;
    double due_ = 0;
    uint64_t order_ = 0;  // when it was started, for ties
};

}  // namespace platform::utils
