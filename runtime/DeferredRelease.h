#pragma once

#include <cstddef>
#include <memory>

namespace runtime {

namespace detail {
// How many deferrals are open on this thread; only the main thread ever opens one, so on every
// other thread it stays 0 and releases there are immediate.
extern constinit thread_local int tReleaseDeferrals;
}  // namespace detail

// Memory is never given back in the middle of a call into the engine. While a call runs (an
// event the platform dispatches, the start-up's ready callback, a test's body), an object of the
// object model whose last strong reference goes is gone at once for every reference (a weak
// reference's lock() gives null), but its destructor runs, and its memory is freed, only at the
// next safe point: the end of the outermost call. So a call never needs a reference of its own to
// keep its own object, or what it reads after handing control to outside code, alive.
//
// At a safe point the objects waiting are destroyed in the order they were released, those
// their destructors release behind them, until none is left; then their memory is freed. Outside
// every call (a tool that never starts the loop, the end of the program) and on any other thread
// than the main one, release is immediate.
//
// Objects take part by being made through `make` (or `allocateMake`, for the pools, slabs and
// part blocks), whose allocator queues the destroy here while a deferral is open; the object's
// own weak reference to itself, copied into the queue, keeps its block until the queued destroy
// has run, so a weak reference let go meanwhile, on whatever thread, frees nothing.
class DeferredRelease {
public:
    // A call into the engine: releases wait until the outermost call ends, which is a safe point.
    class Call {
    public:
        Call() noexcept;
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        bool opened_;
    };

    // Keeps releases waiting without being a call (a test's body, which calls `update`, `draw` or
    // a widget's handler itself). The end of a call within it is still a safe point, and so is
    // its own end.
    class Body {
    public:
        Body() noexcept;
        ~Body();
        Body(const Body&) = delete;
        Body& operator=(const Body&) = delete;

    private:
        bool opened_;
    };

    // Whether a release on this thread waits now.
    static bool deferring() noexcept { return detail::tReleaseDeferrals > 0; }

    // Objects waiting for the next safe point.
    static std::size_t pending() noexcept;

    // Destroys and frees everything waiting (see above). Only where no call into the engine is
    // running: the safe points, and a test's body between its calls.
    static void drain() noexcept;

    // Queues the destroy of an object whose last strong reference went, keeping its block with
    // the given weak reference until the destroy has run.
    static void defer(void* object, void (*destroy)(void*) noexcept, std::weak_ptr<const void> block) noexcept;
};

namespace detail {

// The allocator every object is made with: its own allocator's memory, and a destroy that waits
// while a deferral is open.
template <class Inner>
class DeferringAllocator : public Inner {
public:
    using value_type = typename std::allocator_traits<Inner>::value_type;
    template <class U>
    struct rebind {
        using other = DeferringAllocator<typename std::allocator_traits<Inner>::template rebind_alloc<U>>;
    };

    explicit DeferringAllocator(const Inner& inner) noexcept : Inner(inner) {}
    template <class Other>
    DeferringAllocator(const DeferringAllocator<Other>& other) noexcept : Inner(static_cast<const Other&>(other)) {}

    template <class U>
    void destroy(U* object) noexcept {
        // Every object made waits: its own weak reference keeps its block until the queued
        // destroy has run, so a class without one is refused here rather than freed mid-event.
        constexpr bool ownWeakReference = requires(U* made) { made->weak_from_this(); };
        static_assert(ownWeakReference,
                      "runtime::make: this class cannot wait for the next safe point to be destroyed; derive "
                      "it (publicly) from runtime::Object, or from std::enable_shared_from_this, so that its "
                      "release is deferred like every other object's");
        if constexpr (ownWeakReference) {
            if (tReleaseDeferrals > 0) [[unlikely]] {
                DeferredRelease::defer(object, &destroyAt<U>, object->weak_from_this());
                return;
            }
        }
        object->~U();
    }

    template <class Other>
    bool operator==(const DeferringAllocator<Other>& other) const noexcept {
        return static_cast<const Inner&>(*this) == static_cast<const Other&>(other);
    }

private:
    template <class U>
    static void destroyAt(void* object) noexcept {
        static_cast<U*>(object)->~U();
    }
};

}  // namespace detail

}  // namespace runtime
