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
    List& list = (useCapture ? captureListeners_ : bubbleListeners_)[type];
    for (const auto& entry : list) {
        if (entry->id == id) return;
    }
    auto entry = std::make_shared<Entry>(Entry{id, std::move(listener), priority, false});
    auto at = list.begin();
    while (at != list.end() && (*at)->priority >= priority) ++at;
    list.insert(at, std::move(entry));
}

void EventDispatcher::removeEventListener(const std::string& type, runtime::FunctionId id,
                                          bool useCapture) {
    auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    auto found = lists.find(type);
    if (found == lists.end()) return;
    List& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            list.erase(it);
            break;
        }
    }
    if (list.empty()) lists.erase(found);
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
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        entry->listener(event);
        if (event.stoppedImmediately_) break;
    }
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
