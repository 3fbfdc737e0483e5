/*
 * Runs timers from one poll hook on the loop, which start() installs when there is none. A started
 * timer gets a due time and a start order, and a shared running list holds a reference to it. Each
 * poll copies out the timers that are due, sorts them and ticks them. A tick updates the count and
 * due time before it calls out, so callbacks may start, stop or drop timers, the ticking one
 * included.
 */
#include "platform/utils/Timer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Loop.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace platform::utils {

using runtime::Ref;

namespace {

struct Statics {
    std::vector<Ref<Timer>> running;
    uint64_t nextOrder = 1;
    int32_t hook = 0;
};

Statics& statics() {
    static Statics s;
    return s;
}

}  // namespace

runtime::ClassInfo& Timer::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.utils.Timer", &EventDispatcher::staticClassInfo());
        runtime::ClassBuilder<Timer>(i)
            .property("running", &Timer::get_running)
            .property("currentCount", &Timer::get_currentCount)
            .property("delay", &Timer::get_delay, &Timer::set_delay)
            .property("repeatCount", &Timer::get_repeatCount, &Timer::set_repeatCount)
            .method("start", &Timer::start)
            .method("stop", &Timer::stop)
            .method("reset", &Timer::reset)
            .constructor<double, int32_t>();
        return i;
    }();
    return info;
}

void Timer::checkDelay(double delay) {
    // The isfinite test also catches NaN, which the comparison with 0 alone would let through.
    if (!std::isfinite(delay) || delay < 0)
        throw runtime::Error("The timer delay must be a finite number of 0 or more, not " + std::to_string(delay), 2066);
}

void Timer::construct(double delay, int32_t repeatCount) {
    EventDispatcher::construct();
    checkDelay(delay);
    delay_ = delay;
    repeatCount_ = std::max(repeatCount, 0);
}

Ref<Timer> Timer::every(double delay, std::function<void()> run) {
    auto timer = runtime::make<Timer>(delay, 0);
    // The callback is in place before the timer starts. The caller may drop the result, since the
    // running list holds its own reference.
    timer->run = std::move(run);
    timer->start();
    return timer;
}

void Timer::start() {
    if (running_) return;
    // A timer stopped at 2 of 5 goes on from 2; only a used-up count starts again at 0.
    if (repeatCount_ > 0 && currentCount_ >= repeatCount_) currentCount_ = 0;
    Statics& s = statics();
    if (!s.hook) installPollHook();
    running_ = true;
    due_ = Loop::now() + delay_;
    order_ = s.nextOrder++;
    s.running.push_back(selfAs<Timer>());
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    std::erase_if(statics().running, [this](const Ref<Timer>& t) { return t.get() == this; });
}

void Timer::reset() {
    stop();
    currentCount_ = 0;
}

double Timer::set_delay(double delay) {
    checkDelay(delay);
    delay_ = delay;
    if (running_) due_ = Loop::now() + delay_;
    return delay_;
}

int32_t Timer::set_repeatCount(int32_t count) {
    repeatCount_ = std::max(count, 0);
    // Stopping here dispatches no timerComplete; only a final tick does that.
    if (running_ && repeatCount_ > 0 && currentCount_ >= repeatCount_) stop();
    return repeatCount_;
}

void Timer::tick(double nowMs) {
    auto self = selfAs<Timer>();  // stop() drops the hook's reference
    ++currentCount_;
    // The next due time builds on the last one, so lateness does not add up. With a delay of 100
    // and a due time of 1000, a poll at 1030 gives 1100, but one at 1250 finds 1100 already past
    // and gives 1350.
    due_ += delay_;
    if (due_ <= nowMs) due_ = nowMs + delay_;
    // Decided and stopped before any callback, so a listener that calls start() in the final tick
    // restarts from 0 and timerComplete is still dispatched.
    bool last = repeatCount_ > 0 && currentCount_ >= repeatCount_;
    if (last) stop();
    // A held copy: `run` may replace itself or stop and drop the timer.
    if (run) {
        const std::function<void()> held = run;
        held();
    }
    events::Event timer(TIMER);
    dispatchEvent(timer);
    if (last) {
        events::Event complete(TIMER_COMPLETE);
        dispatchEvent(complete);
    }
}

void Timer::poll(double nowMs) {
    std::vector<Ref<Timer>> due;
    for (const auto& t : statics().running)
        if (t->due_ <= nowMs) due.push_back(t);
    std::stable_sort(due.begin(), due.end(), [](const Ref<Timer>& a, const Ref<Timer>& b) {
        return a->due_ != b->due_ ? a->due_ < b->due_ : a->order_ < b->order_;
    });
    // Each timer ticks at most once per poll; one stopped or restarted by an earlier listener
    // is checked again.
    std::vector<std::pair<Timer*, uint64_t>> started;
    // A restart takes a new order number, so a mismatch with the one noted here skips a timer
    // restarted during this poll, even with a delay of 0.
    for (const auto& t : due) started.emplace_back(t.get(), t->order_);
    for (std::size_t i = 0; i < due.size(); ++i) {
        Timer& t = *due[i];
        if (t.running_ && t.order_ == started[i].second && t.due_ <= nowMs) t.tick(nowMs);
    }
}

void Timer::installPollHook() {
    Statics& s = statics();
    if (s.hook) Loop::removePollHook(s.hook);
    s.hook = Loop::addPollHook([] { Timer::poll(Loop::now()); });
}

void Timer::resetAll() {
    Statics& s = statics();
    // The local list keeps the timers alive until the shared state has been reset.
    std::vector<Ref<Timer>> running = std::move(s.running);
    s.running.clear();
    for (const auto& t : running) t->running_ = false;
    if (s.hook) Loop::removePollHook(s.hook);
    s.hook = 0;
    s.nextOrder = 1;
}

}  // namespace platform::utils
