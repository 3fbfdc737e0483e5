#include "platform/events/EventDispatcher.h"

#include "runtime/ClassBuilder.h"

namespace platform::events {

runtime::ClassInfo& EventDispatcher::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.events.EventDispatcher", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<EventDispatcher>(i)
            .method("hasEventListener", &EventDispatcher::hasEventListener)
            .method("willTrigger", &EventDispatcher::willTrigger)
            .constructor<>();
        return i;
    }();
    return info;
}

runtime::FunctionId EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                                      bool useCapture, int32_t priority,
                                                      bool useWeakReference) {
    (void)useWeakReference;
    runtime::FunctionId id = runtime::FunctionId::unique();
    addEventListener(type, id, std::move(listener), useCapture, priority);
    return id;
}

void EventDispatcher::addEventListener(const std::string& type, runtime::FunctionId id,
                                       Listener listener, bool useCapture, int32_t priority) {
    addEntry(type, Key{id, {}, false}, std::move(listener), useCapture, priority);
}

void EventDispatcher::removeEventListener(const std::string& type, runtime::FunctionId id,
                                          bool useCapture) {
    removeEntry(type, Key{id, {}, false}, useCapture);
}

bool EventDispatcher::sameListener(const Key& a, const Key& b) {
    if (!(a.id == b.id)) return false;
    // A side without shared ownership (an object not held by a Ref, or one in its destructor)
    // is known by its function identity alone.
    if (!a.owned || !b.owned) return true;
    return !a.owner.owner_before(b.owner) && !b.owner.owner_before(a.owner);
}

void EventDispatcher::dropGone(std::map<std::string, List>& lists, const std::string& type) {
    auto found = lists.find(type);
    if (found == lists.end()) return;
    List& list = found->second;
    std::erase_if(list, [](const std::shared_ptr<Entry>& entry) {
        if (!entry->gone()) return false;
        entry->removed = true;
        return true;
    });
    if (list.empty()) lists.erase(found);
}

void EventDispatcher::addEntry(const std::string& type, Key key, Listener listener, bool useCapture,
                               int32_t priority) {
    auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    // The look for the same listener walks the list anyway; dropping the gone ones on the way
    // keeps the list as long as its live listeners, whatever number of objects came and went.
    dropGone(lists, type);
    List& list = lists[type];
    for (const auto& entry : list) {
        if (sameListener(entry->key, key)) return;
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(key), std::move(listener), priority, false});
    auto at = list.begin();
    while (at != list.end() && (*at)->priority >= priority) ++at;
    list.insert(at, std::move(entry));
}

void EventDispatcher::removeEntry(const std::string& type, const Key& key, bool useCapture) {
    auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    auto found = lists.find(type);
    if (found == lists.end()) return;
    List& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (sameListener((*it)->key, key)) {
            (*it)->removed = true;
            list.erase(it);
            break;
        }
    }
    if (list.empty()) lists.erase(found);
}

std::size_t EventDispatcher::listenerCount(const std::string& type, bool useCapture) const {
    const auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    auto found = lists.find(type);
    return found == lists.end() ? 0 : found->second.size();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* lists : {&bubbleListeners_, &captureListeners_}) {
        for (auto& [type, list] : *lists) {
            for (auto& entry : list) entry->removed = true;
        }
        lists->clear();
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return bubbleListeners_.count(type) != 0 || captureListeners_.count(type) != 0;
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    if (hasEventListener(type)) return true;
    for (auto up = eventParent(); up; up = up->eventParent()) {
        if (up->hasEventListener(type)) return true;
    }
    return false;
}

void EventDispatcher::invokeListeners(Event& event, bool capture) {
    auto& lists = capture ? captureListeners_ : bubbleListeners_;
    auto found = lists.find(event.type);
    if (found == lists.end()) return;
    // A snapshot: listeners added now wait for the next dispatch; removed ones are flagged.
    List snapshot = found->second;
    event.currentTarget_ = this;
    bool metGone = false;
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        // Held for the call: a listener may drop the last other reference to its own object.
        std::shared_ptr<const void> keep;
        if (entry->key.owned && !(keep = entry->key.owner.lock())) {
            metGone = true;
            continue;
        }
        entry->listener(event);
        if (event.stoppedImmediately_) break;
    }
    if (metGone) dropGone(lists, event.type);
}

void EventDispatcher::dispatchAtTarget(Event& event) {
    auto self = weak_from_this().lock();
    event.beginDispatch(this);
    event.eventPhase_ = EventPhase::AT_TARGET;
    invokeListeners(event, false);
    event.currentTarget_ = nullptr;
    event.eventPhase_ = EventPhase::NONE;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // The path, stage first, is fixed when the dispatch starts; every object on it stays alive
    // until the dispatch ends.
    std::vector<runtime::Ref<EventDispatcher>> path;
    for (auto up = eventParent(); up; up = up->eventParent()) path.push_back(up);
    auto self = std::dynamic_pointer_cast<EventDispatcher>(weak_from_this().lock());

    event.beginDispatch(this);
    auto phase = [&](EventDispatcher& at, EventPhase p, bool capture) {
        event.eventPhase_ = p;
        at.invokeListeners(event, capture);
        return !event.stopped_;
    };
    bool going = true;
    for (auto it = path.rbegin(); going && it != path.rend(); ++it) {
        going = phase(**it, EventPhase::CAPTURING_PHASE, true);
    }
    if (going) going = phase(*this, EventPhase::AT_TARGET, false);
    if (event.bubbles) {
        for (auto it = path.begin(); going && it != path.end(); ++it) {
            going = phase(**it, EventPhase::BUBBLING_PHASE, false);
        }
    }
    event.currentTarget_ = nullptr;
    event.eventPhase_ = EventPhase::NONE;
    return !event.prevented_;
}

}  // namespace platform::events
