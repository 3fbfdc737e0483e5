/*
 * Keeps a signal's listeners as handlers and calls them in the order they were added. While a
 * dispatch runs, the handler list may grow but not shrink: removals go to pendingRemove, and
 * finishDispatch applies them when the outermost dispatch ends. A depth count tells nested
 * dispatches from the outermost, and a running dispatch number tells which removals were asked for
 * before a given walk began.
 */
#include "voruda/util/VorBaseSignal.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ThrownValue.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorOutsideCalls.h"

namespace voruda::util {

void VorBaseSignal::add(const Listener& listener) {
    if (listener) registerListener(listener, false);
}

void VorBaseSignal::addOnce(const Listener& listener) {
    if (listener) registerListener(listener, true);
}

void VorBaseSignal::remove(const Listener& listener) {
    if (!listener) return;
    Handler handler = getHandler(listener);
    if (!handler) return;
    if (processingListeners) {
        queueRemoval(handler);
        return;
    }
    removeHandler(handler);
}

// The dispatch number is stamped at the first request only. If a listener in dispatch 1 removes B,
// B gets queuedAt 1: the walk of dispatch 1 may still call it, as 1 < 1 is false, while a nested
// dispatch 2 skips it, as 1 < 2. A handler may stand in the queue twice; its second removal finds
// nothing to erase and repeats the destroy, which may run more than once.
void VorBaseSignal::queueRemoval(const Handler& handler) {
    pendingRemove.push_back(handler);
    if (handler->removalQueued) return;
    handler->removalQueued = true;
    handler->queuedAt = dispatchesBegun_;
}

// The reference must not point into the handlers list itself, because the erase would invalidate
// it before destroy is called; the callers pass a local copy or an element of a separate list.
void VorBaseSignal::removeHandler(const Handler& handler) {
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        if (*it == handler) {
            handlers.erase(it);
            break;
        }
    }
    handler->destroy();
}

bool VorBaseSignal::has(const Listener& listener) {
    if (!listener) return false;
    return getHandler(listener) != nullptr;
}

void VorBaseSignal::removeAll() {
    if (processingListeners) {
        // Only the handlers present now are queued, so a listener newly added later in the same
        // dispatch survives the removal.
        for (const Handler& handler : handlers) queueRemoval(handler);
        return;
    }
    VorDestroyUtil::destroyArray(&handlers);
}

void VorBaseSignal::destroy() {
    if (destroyed) return;
    if (processingListeners) {
        destroyPending = true;
        return;
    }
    removeAll();
    handlers.clear();
    pendingRemove.clear();
    destroyed = true;
}

// Adding f twice with add gives the same handler, so f runs once per dispatch; add(f) followed by
// addOnce(f) throws.
VorBaseSignal::Handler VorBaseSignal::registerListener(const Listener& listener, bool dispatchOnce) {
    Handler handler = getHandler(listener);
    if (!handler) {
        handler = runtime::make<VorSignalHandler>(listener, dispatchOnce);
        handlers.push_back(handler);
        return handler;
    }
    if (handler->dispatchOnce != dispatchOnce)
        throw runtime::ThrownValue(
            "You cannot addOnce() then add() the same listener without removing the relationship first.");
    return handler;
}

VorBaseSignal::Handler VorBaseSignal::getHandler(const Listener& listener) const {
    for (const Handler& h : handlers)
        if (sameListener(h->listener, listener)) return h;
    return nullptr;
}

bool VorBaseSignal::sameListener(const Listener& a, const Listener& b) {
    if (!a || !b) return false;
    if (a == b) return true;
    // Different function objects match by id only when it is not empty; without an id, a listener
    // equals only itself.
    return !a->id().empty() && a->id() == b->id();
}

void VorBaseSignal::dispatchWith(const runtime::Values& args) {
    ++dispatchDepth_;
    processingListeners = true;
    const std::uint64_t begun = ++dispatchesBegun_;
    // A listener that throws stops none of the others; its error goes on once the dispatch ended.
    VorOutsideCalls calls;
    // The length is read again at every step: listeners added meanwhile run in this walk.
    for (std::size_t i = 0; i < handlers.size();) {
        // Holds its own reference, since a listener that adds another can make the vector
        // reallocate during the call.
        Handler handler = handlers[i++];
        if (!handler->listener) continue;
        // Removed before this dispatch began (by the dispatch this one runs inside).
        if (handler->removalQueued && handler->queuedAt < begun) continue;
        if (handler->dispatchOnce) {
            if (handler->calledOnce) continue;
            // Queued before the call: a dispatch the listener starts, or its throw, finds it
            // gone already.
            handler->calledOnce = true;
            queueRemoval(handler);
        }
        calls.run([&] { handler->listener.callWith(args); });
    }
    // Must come before calls.finish, which may throw: the depth, the flag and the queue have to be
    // settled by then.
    finishDispatch();
    calls.finish();
}

void VorBaseSignal::finishDispatch() {
    // A nested dispatch leaves the removals to the one it runs inside.
    if (--dispatchDepth_ > 0) return;
    processingListeners = false;
    // The queue is taken first: a handler's destroy runs no outside code, but the list it
    // leaves must be the one read next.
    std::vector<Handler> removals = std::move(pendingRemove);
    // A moved-from vector has unspecified contents, so it is set to empty explicitly.
    pendingRemove = {};
    for (const Handler& handler : removals) removeHandler(handler);
    if (destroyPending) {
        // Cleared first; as processingListeners is already false, destroy now runs in full instead
        // of postponing itself again.
        destroyPending = false;
        destroy();
    }
}

namespace {

// Serves both list fields, so that after destroy they read as null rather than as empty lists.
runtime::Value handlerList(const std::vector<VorBaseSignal::Handler>& list, bool destroyed) {
    if (destroyed) return runtime::Value();
    return runtime::toValue(list);
}

}  // namespace

runtime::ClassInfo& VorBaseSignal::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util._VorSignal.VorBaseSignal", &IVorSignal::staticClassInfo());
        runtime::ClassBuilder<VorBaseSignal>(i)
            .field("processingListeners", &VorBaseSignal::processingListeners)
            .method("add", &VorBaseSignal::add)
            .method("addOnce", &VorBaseSignal::addOnce)
            .method("remove", &VorBaseSignal::remove)
            .method("has", &VorBaseSignal::has)
            .method("removeAll", &VorBaseSignal::removeAll)
            .method("destroy", &VorBaseSignal::destroy)
            .method("registerListener", &VorBaseSignal::registerListener)
            .method("getHandler", &VorBaseSignal::getHandler);
        i.addField(
            "handlers",
            [](runtime::Object& o) {
                auto& s = static_cast<VorBaseSignal&>(o);
                return handlerList(s.handlers, s.destroyed);
            },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorBaseSignal&>(o).handlers = runtime::fromValue<std::vector<Handler>>(v);
            });
        i.addField(
            "pendingRemove",
            [](runtime::Object& o) {
                auto& s = static_cast<VorBaseSignal&>(o);
                return handlerList(s.pendingRemove, s.destroyed);
            },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorBaseSignal&>(o).pendingRemove = runtime::fromValue<std::vector<Handler>>(v);
            });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
