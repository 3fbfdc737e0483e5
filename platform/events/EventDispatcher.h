#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/events/Event.h"
#include "runtime/FunctionId.h"
#include "runtime/Object.h"

namespace platform::events {

// Listener lists per event type, ordered by priority (higher first) and, within a priority, by
// the order of adding. A listener is identified by its FunctionId: adding the same function
// again for the same type and phase does nothing, and removing uses the same identity.
// A listener removed during a dispatch is not called if it has not been reached yet; one added
// during a dispatch is first called by the next dispatch.
class EventDispatcher : public runtime::Object {
    RUNTIME_CLASS(EventDispatcher)
public:
    using Listener = std::function<void(Event&)>;

    void construct() {}

    // A listener with an identity of its own (a lambda); keep the returned id to remove it.
    runtime::FunctionId addEventListener(const std::string& type, Listener listener,
                                         bool useCapture = false, int32_t priority = 0,
                                         bool useWeakReference = false);
    // A listener with a given identity.
    void addEventListener(const std::string& type, runtime::FunctionId id, Listener listener,
                          bool useCapture = false, int32_t priority = 0);

    // A method bound to its object; the same method of the same object is the same listener.
    // The dispatcher does not keep a shared object alive: once the object is gone the listener
    // is skipped. The handler may take any event kind; an event of another kind is not passed.
    template <class T, class E>
        requires std::is_base_of_v<Event, E>
    void addEventListener(const std::string& type, std::type_identity_t<T>* object,
                          void (T::*method)(E&),
                          bool useCapture = false, int32_t priority = 0,
                          bool useWeakReference = false) {
        (void)useWeakReference;
        addEventListener(type, runtime::FunctionId::of(object, method),
                         bind(object, method), useCapture, priority);
    }

    void removeEventListener(const std::string& type, runtime::FunctionId id,
                             bool useCapture = false);
    template <class T, class E>
    void removeEventListener(const std::string& type, std::type_identity_t<T>* object,
                             void (T::*method)(E&),
                             bool useCapture = false) {
        removeEventListener(type, runtime::FunctionId::of(object, method), useCapture);
    }

    // Runs the capture, target and bubbling phases along the path from the stage to this
    // object (a plain dispatcher is a path of one). Returns false when a listener prevented the
    // default action. Errors thrown by listeners go on to the caller.
    virtual bool dispatchEvent(Event& event);

    // Calls only this object's listeners, as for the broadcast events ("enterFrame",
    // "activate", "deactivate"), which have no capture or bubbling phase.
    void dispatchAtTarget(Event& event);

    // Listeners on this object for the type (either phase).
    bool hasEventListener(const std::string& type) const;
    // Listeners for the type on this object or on any object the event would pass through.
    bool willTrigger(const std::string& type) const;

    // The next object up the propagation path (a display object's parent); null by default.
    virtual runtime::Ref<EventDispatcher> eventParent() const { return nullptr; }

    // Drops every listener (part of destroy for display objects).
    void removeAllEventListeners();

protected:
    // Calls this object's listeners of the event's type for one phase.
    void invokeListeners(Event& event, bool capture);

private:
    struct Entry {
        runtime::FunctionId id;
        Listener listener;
        int32_t priority = 0;
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <class T, class E>
    static Listener bind(T* object, void (T::*method)(E&)) {
        std::weak_ptr<const void> weak;
        bool shared = false;
        if constexpr (std::is_base_of_v<runtime::Object, T>) {
            auto w = object->weak_from_this();
            shared = !w.expired();
            weak = w;
        }
        return [object, method, weak, shared](Event& event) {
            std::shared_ptr<const void> keep;
            if (shared && !(keep = weak.lock())) return;
            if constexpr (std::is_same_v<E, Event>) {
                (object->*method)(event);
            } else if (auto* typed = dynamic_cast<E*>(&event)) {
                (object->*method)(*typed);
            }
        };
    }

    std::map<std::string, List> bubbleListeners_;
    std::map<std::string, List> captureListeners_;
};

}  // namespace platform::events
