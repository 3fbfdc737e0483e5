#pragma once

#include <cstddef>
#include <string>

#include "runtime/Ref.h"

namespace platform::events {
class EventDispatcher;
}

namespace platform::media {

class SoundChannel;

// The sound-completion check of the loop: run on the main thread on every pass of the loop, it
// delivers the sound events waiting to be dispatched ("id3") and finds the channels that have
// reached their end ("soundComplete"), so these events never interrupt the program's own code.
class SoundCompletion {
public:
    static void poll();

    // The channels being watched: those playing.
    static void track(runtime::Ref<SoundChannel> channel);
    static void untrack(const SoundChannel* channel);
    static std::size_t playingChannels();

    // Dispatches a plain event of `type` on `target` at the next poll.
    static void defer(runtime::Ref<events::EventDispatcher> target, std::string type);

    // Adds the check to the loop's poll hooks (again after Loop::reset); playing a sound or
    // posting an event does it when needed.
    static void installPollHook();
    // Stops every channel, drops the waiting events and forgets the hook.
    static void reset();
};

}  // namespace platform::media
