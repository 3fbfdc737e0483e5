#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace platform::events {

class EventDispatcher;

// The phases of a dispatch along the display list: down from the stage to the target's parent,
// at the target, then back up when the event bubbles.
enum class EventPhase : int32_t { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

// The base of every platform event. `target` and `currentTarget` are set by dispatchEvent and
// stay valid while the dispatch runs (the dispatcher keeps them alive for that long).
class Event : public runtime::Object {
    RUNTIME_CLASS(Event)
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    // On the stage once, when the program's loop ends normally (the window closed, SIGTERM or
    // SIGINT), before the window goes.
    static constexpr const char* EXITING = "exiting";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* ID3 = "id3";

    Event() = default;
    Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}

    void construct(const std::string& type_, bool bubbles_ = false, bool cancelable_ = false);

    std::string type;
    bool bubbles = false;
    bool cancelable = false;

    EventPhase get_eventPhase() const { return eventPhase_; }
    EventDispatcher* get_target() const { return target_; }
    EventDispatcher* get_currentTarget() const { return currentTarget_; }

    // The listeners of the current target that are still to come run; no further target does.
    void stopPropagation() { stopped_ = true; }
    // No further listener runs, not even the current target's.
    void stopImmediatePropagation() {
        stopped_ = true;
        stoppedImmediately_ = true;
    }
    // Only cancelable events can have their default action prevented.
    void preventDefault() {
        if (cancelable) prevented_ = true;
    }
    bool isDefaultPrevented() const { return prevented_; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedImmediately_; }

    std::string toString() const override;

private:
    friend class EventDispatcher;
    // Makes the event ready for a (new) dispatch from target.
    void beginDispatch(EventDispatcher* target);

    EventPhase eventPhase_ = EventPhase::NONE;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false;
    bool stoppedImmediately_ = false;
    bool prevented_ = false;
};

}  // namespace platform::events
