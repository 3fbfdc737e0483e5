/*
 * Keeps the playing channels and the posted events, and delivers from a hook in the loop. track
 * and defer install the hook when it is absent; each poll sends the posted events first and then
 * asks the channels whether they have ended. The lists and the hook id are static and take no
 * lock, so everything here belongs on the loop's thread.
 */
#include "platform/media/SoundCompletion.h"

#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include "platform/Loop.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundChannel.h"

namespace platform::media {

using runtime::Ref;

namespace {

std::vector<Ref<SoundChannel>>& channels() {
    static std::vector<Ref<SoundChannel>> list;
    return list;
}

std::deque<std::pair<Ref<events::EventDispatcher>, std::string>>& waiting() {
    static std::deque<std::pair<Ref<events::EventDispatcher>, std::string>> queue;
    return queue;
}

// 0 stands for no hook installed.
int32_t& hook() {
    static int32_t id = 0;
    return id;
}

void ensureHook() {
    if (!hook()) SoundCompletion::installPollHook();
}

}  // namespace

void SoundCompletion::poll() {
    // A listener that throws stops none of the other completions of the poll; the first error
    // goes on once the poll has ended.
    std::exception_ptr first;
    auto run = [&first](auto&& call) {
        try {
            call();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    // Only what was waiting when the poll began; events posted by listeners go to the next one.
    for (std::size_t n = waiting().size(); n > 0 && !waiting().empty(); --n) {
        // Taken out of the queue before the dispatch, because a listener may call reset, which
        // clears the queue. The loop's test for an empty queue covers the same case.
        auto due = std::move(waiting().front());
        waiting().pop_front();
        run([&due] {
            events::Event event(due.second);
            due.first->dispatchEvent(event);
        });
    }
    // A channel that ends erases itself from the list, and listeners may start others, so the poll
    // walks a copy. One stopped earlier in the same pass is still visited, but does nothing.
    std::vector<Ref<SoundChannel>> snapshot = channels();
    for (const auto& channel : snapshot) run([&] { channel->checkCompletion(); });
    if (first) std::rethrow_exception(first);
}

void SoundCompletion::track(Ref<SoundChannel> channel) {
    ensureHook();
    channels().push_back(std::move(channel));
}

void SoundCompletion::untrack(const SoundChannel* channel) {
    auto& list = channels();
    std::erase_if(list, [channel](const Ref<SoundChannel>& c) { return c.get() == channel; });
}

std::size_t SoundCompletion::playingChannels() { return channels().size(); }

void SoundCompletion::defer(Ref<events::EventDispatcher> target, std::string type) {
    ensureHook();
    waiting().emplace_back(std::move(target), std::move(type));
}

void SoundCompletion::installPollHook() {
    // Removing the old hook first keeps poll from being registered twice.
    if (hook()) Loop::removePollHook(hook());
    hook() = Loop::addPollHook(&SoundCompletion::poll);
}

void SoundCompletion::reset() {
    std::vector<Ref<SoundChannel>> snapshot = channels();
    // stop also erases from the list, hence the copy; it dispatches no "soundComplete".
    for (const auto& channel : snapshot) channel->stop();
    channels().clear();
    waiting().clear();
    if (hook()) Loop::removePollHook(hook());
    hook() = 0;
}

}  // namespace platform::media
