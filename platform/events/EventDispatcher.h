#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/events/Event.h"
#include "runtime/FunctionId.h"
#include "runtime/Object.h"

namespace platform::events {

// Listener lists per event type, ordered by priority (higher first) and, within a priority, by
// the order of adding. A listener is identified by its FunctionId (a bound method also by its
// object's ownership): adding the same function again for the same type and phase does nothing,
// and removing uses the same identity.
// A listener removed during a dispatch is not called if it has not been reached yet; one added
// during a dispatch is first called by the next dispatch.
//
// Each list keeps an index of its entries by function identity, so a removal finds its entry in
// constant expected time; a removed entry is only flagged, and the list is compacted once the
// flagged entries outnumber the others (or by the next walk for gone entries), so removing
// every listener of a list one at a time costs in proportion to their number.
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
    // An entry whose object is gone is dropped when a dispatch meets it, or by an add for the
    // same type and phase once the list has doubled since it was last walked. A new object at a gone one's address is another
    // listener: objects are told apart by their shared ownership, not by where they lie.
    template <class T, class E>
        requires std::is_base_of_v<Event, E>
    void addEventListener(const std::string& type, std::type_identity_t<T>* object,
                          void (T::*method)(E&),
                          bool useCapture = false, int32_t priority = 0,
                          bool useWeakReference = false) {
        (void)useWeakReference;
        addEntry(type, keyOf(object, method), bind(object, method),
                 useCapture, priority);
    }

    void removeEventListener(const std::string& type, runtime::FunctionId id,
                             bool useCapture = false);
    template <class T, class E>
    void removeEventListener(const std::string& type, std::type_identity_t<T>* object,
                             void (T::*method)(E&),
                             bool useCapture = false) {
        removeEntry(type, keyOf(object, method), useCapture);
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

    // The entries kept for the type and phase, those of gone objects not yet dropped included:
    // what a dispatch of the type walks.
    std::size_t listenerCount(const std::string& type, bool useCapture = false) const;
    // Entries the list walks, searches and moves have visited since the dispatcher was made
    // (dispatches not counted): a count of work for the tests; never reset.
    uint64_t listWork() const { return listWork_; }

protected:
    // Calls this object's listeners of the event's type for one phase.
    void invokeListeners(Event& event, bool capture);

private:
    // Who a listener is: its function identity and, for a method of a shared object, that
    // object's ownership. The weak reference keeps only the ownership record, never the object.
    struct Key {
        runtime::FunctionId id;
        std::weak_ptr<const void> owner;
        bool owned = false;
    };
    struct Entry {
        Key key;
        Listener listener;
        int32_t priority = 0;
        bool removed = false;
        bool gone() const { return key.owned && key.owner.expired(); }
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    // One type's listeners for one phase: the entries in calling order, the flagged ones among
    // them not yet taken out, and the live ones by their function identity's hash.
    // An add walks the list for gone entries once it has doubled since the last walk (`sweepAt`).
    struct Listeners {
        List entries;
        std::size_t flagged = 0;
        std::unordered_multimap<std::size_t, Entry*> byId;
        std::size_t sweepAt = 0;
        std::size_t live() const { return entries.size() - flagged; }
    };
    using Lists = std::map<std::string, Listeners>;

    static bool sameListener(const Key& a, const Key& b);
    // Flags and takes out the entries of gone objects, and the removed ones still kept; drops
    // the list once it is empty.
    void dropGone(Lists& lists, const std::string& type);
    // Takes the removed entries out of the list, when they outnumber the others.
    void compact(Listeners& listeners);
    static void unindex(Listeners& listeners, const Entry& entry);

    void addEntry(const std::string& type, Key key, Listener listener, bool useCapture, int32_t priority);
    void removeEntry(const std::string& type, const Key& key, bool useCapture);

    template <class T, class E>
    static Key keyOf(T* object, void (T::*method)(E&)) {
        Key key{runtime::FunctionId::of(object, method), {}, false};
        if constexpr (std::is_base_of_v<runtime::Object, T>) {
            key.owner = object->weak_from_this();
            key.owned = !key.owner.expired();
        }
        return key;
    }

    template <class T, class E>
    static Listener bind(T* object, void (T::*method)(E&)) {
        return [object, method](Event& event) {
            if constexpr (std::is_same_v<E, Event>) {
                (object->*method)(event);
            } else if (auto* typed = dynamic_cast<E*>(&event)) {
                (object->*method)(*typed);
            }
        };
    }

    Lists bubbleListeners_;
    Lists captureListeners_;
    uint64_t listWork_ = 0;
};

}  // namespace platform::events
