/*
 * Keeps listeners per event type in two maps, one for capture and one for the target and bubbling
 * phases, and runs them in priority order. The public add and remove calls build a Key and end in
 * addEntry or removeEntry; dispatchEvent and dispatchAtTarget both go through invokeListeners. A
 * list shares ownership of its entries, while byId holds plain pointers to them, so an entry must
 * leave byId no later than it leaves the list.
 */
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
    // The empty owner makes sameListener compare by function identity alone.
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
    // Two owners are the same when neither orders before the other. This compares ownership
    // records, so it still works once an object is gone.
    return !a.owner.owner_before(b.owner) && !b.owner.owner_before(a.owner);
}

void EventDispatcher::unindex(Listeners& listeners, const Entry& entry) {
    auto [first, last] = listeners.byId.equal_range(entry.key.id.hash());
    for (auto it = first; it != last; ++it) {
        // Several entries can share a hash, so the address picks the right one.
        if (it->second == &entry) {
            listeners.byId.erase(it);
            return;
        }
    }
}

void EventDispatcher::dropGone(Lists& lists, const std::string& type) {
    auto found = lists.find(type);
    if (found == lists.end()) return;
    Listeners& listeners = found->second;
    listWork_ += listeners.entries.size();
    // An entry flagged earlier has already left byId; one found gone here must leave it before the
    // list lets the entry go, or the index would keep a dangling pointer.
    std::erase_if(listeners.entries, [&listeners](const std::shared_ptr<Entry>& entry) {
        if (entry->removed) return true;
        if (!entry->gone()) return false;
        entry->removed = true;
        unindex(listeners, *entry);
        return true;
    });
    listeners.flagged = 0;
    // With 10 entries left, the next walk waits for 28. A new list starts at 0, so its second add
    // walks the single entry and, if that one stays, sets 10.
    listeners.sweepAt = 2 * listeners.entries.size() + 8;
    if (listeners.entries.empty()) lists.erase(found);
}

void EventDispatcher::compact(Listeners& listeners) {
    // Of 10 entries, 5 flagged ones stay in place; a sixth makes 12 > 10 and the list shrinks to
    // 4.
    if (listeners.flagged * 2 <= listeners.entries.size()) return;
    listWork_ += listeners.entries.size();
    std::erase_if(listeners.entries, [](const std::shared_ptr<Entry>& entry) { return entry->removed; });
    listeners.flagged = 0;
}

void EventDispatcher::addEntry(const std::string& type, Key key, Listener listener, bool useCapture,
                               int32_t priority) {
    auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    // Dropping the gone ones keeps the list within twice its live listeners, whatever number of
    // objects came and went; walked only once it has doubled, a run of adds costs in proportion.
    if (auto found = lists.find(type); found != lists.end() && found->second.entries.size() >= found->second.sweepAt)
        dropGone(lists, type);
    // Looked up afresh, as dropGone may have erased the list.
    Listeners& listeners = lists[type];
    auto [first, last] = listeners.byId.equal_range(key.id.hash());
    for (auto it = first; it != last; ++it) {
        ++listWork_;
        // A repeated add keeps the first entry, with its old priority and place.
        if (sameListener(it->second->key, key)) return;
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(key), std::move(listener), priority, false});
    // Sorted by priority, higher first: the new entry goes behind every entry of its priority.
    List& list = listeners.entries;
    // With priorities 5, 0, 0 in the list, a new 3 goes to index 1 and a new 0 to the end.
    auto at = std::partition_point(list.begin(), list.end(),
                                   [priority](const std::shared_ptr<Entry>& e) { return e->priority >= priority; });
    listWork_ += static_cast<uint64_t>(list.end() - at);
    // Must come before the insert, whose move leaves entry null.
    listeners.byId.emplace(entry->key.id.hash(), entry.get());
    list.insert(at, std::move(entry));
}

void EventDispatcher::removeEntry(const std::string& type, const Key& key, bool useCapture) {
    auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    auto found = lists.find(type);
    if (found == lists.end()) return;
    Listeners& listeners = found->second;
    auto [first, last] = listeners.byId.equal_range(key.id.hash());
    for (auto it = first; it != last; ++it) {
        ++listWork_;
        if (sameListener(it->second->key, key)) {
            // The flag also reaches dispatches already running, whose snapshots share this entry.
            it->second->removed = true;
            listeners.byId.erase(it);
            ++listeners.flagged;
            break;
        }
    }
    // Erasing a list with no live entry lets hasEventListener be a plain key lookup. A running
    // dispatch still holds the entries through its snapshot.
    if (listeners.live() == 0)
        lists.erase(found);
    else
        compact(listeners);
}

std::size_t EventDispatcher::listenerCount(const std::string& type, bool useCapture) const {
    const auto& lists = useCapture ? captureListeners_ : bubbleListeners_;
    auto found = lists.find(type);
    return found == lists.end() ? 0 : found->second.live();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* lists : {&bubbleListeners_, &captureListeners_}) {
        for (auto& [type, listeners] : *lists) {
            // Flagged before the lists are cleared, so that a running dispatch skips them in its
            // snapshot.
            for (auto& entry : listeners.entries) entry->removed = true;
        }
        lists->clear();
    }
}

// An entry whose object is gone still counts here until it is dropped.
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
    List snapshot = found->second.entries;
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
    // Left until after the loop; dropGone looks the list up again, because a listener may have
    // changed or erased it meanwhile.
    if (metGone) dropGone(lists, event.type);
}

void EventDispatcher::dispatchAtTarget(Event& event) {
    // Keeps a shared dispatcher alive until the return, as a listener may let go of the last other
    // reference; null when the dispatcher is not shared.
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
    // For an object whose parent is B, under stage A, the path is B, A: capture walks it backwards
    // as A, B and bubbling forwards as B, A. The object itself is not on it.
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
    // The target runs only its non-capture listeners; its capture listeners run when an event is
    // aimed at one of its descendants.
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
