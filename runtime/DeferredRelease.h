#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace runtime {

namespace detail {
// How many deferrals are open on this thread; only the main thread ever opens one, so on every
// other thread it stays 0 and releases there are immediate.
extern constinit thread_local int tReleaseDeferrals;

// One step waiting in the queue: a destroy (of the object at `at`) or a free (of the memory at
// `at`).
struct ReleaseStep {
    void (*run)(void*) noexcept;
    void* at;
};

// Where the next step goes in the queue's last chunk (`next` up to `end`); while a drain runs a
// destroy, the step just taken from the queue, which the first free asked for during that
// destroy takes instead of a step of its own; and where the next of the other frees goes in the
// last chunk of theirs (`freesNext` up to `freesEnd`).
struct ReleaseQueueEnd {
    ReleaseStep* next = nullptr;
    ReleaseStep* end = nullptr;
    ReleaseStep* freeSlot = nullptr;
    ReleaseStep* freesNext = nullptr;
    ReleaseStep* freesEnd = nullptr;
};
extern constinit ReleaseQueueEnd gReleaseQueueEnd;

// Whether a drain is running its destroys. An object's own weak reference goes with the first of
// its subobjects to be destroyed that holds it, and others may follow (a class deriving from
// another before runtime::Object); a block's free another thread asks for meanwhile waits for the
// drain's frees, so that no block is freed under the rest of its destructor.
extern constinit std::atomic<bool> gDrainDestroying;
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
// part blocks), whose allocator queues the destroy here while a deferral is open. The object's
// own weak reference to itself (every object has one) keeps its block until the queued destroy
// has run, so a weak reference let go meanwhile, on whatever thread, frees nothing; and the same
// allocator queues the block's free while a deferral is open (a drain keeps one open while it
// destroys), so no memory goes before the last destructor of the drain has run.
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

    // The memory the queue takes now, in bytes: its chunks, and the emptied ones kept for the
    // next events.
    static std::size_t held() noexcept;

    // Destroys and frees everything waiting (see above). Only where no call into the engine is
    // running: the safe points, and a test's body between its calls.
    static void drain() noexcept;

    // Queues the destroy of an object whose last strong reference went; its own weak reference
    // keeps its block until then. Only while deferring().
    static void defer(void* object, void (*destroy)(void*) noexcept) noexcept {
        detail::ReleaseQueueEnd& q = detail::gReleaseQueueEnd;
        if (q.next != q.end) [[likely]] {
            *q.next++ = {destroy, object};
            return;
        }
        deferInNewChunk(object, destroy);
    }

    // Queues the free of a block whose last reference went (`free(memory)` gives it back). Only
    // while deferring().
    static void deferFree(void* memory, void (*free)(void*) noexcept) noexcept {
        detail::ReleaseQueueEnd& q = detail::gReleaseQueueEnd;
        if (detail::ReleaseStep* slot = q.freeSlot) {
            *slot = {free, memory};
            q.freeSlot = nullptr;
            return;
        }
        if (q.freesNext != q.freesEnd) [[likely]] {
            *q.freesNext++ = {free, memory};
            return;
        }
        deferFreeInNewChunk(memory, free);
    }

    // Gives the block back after the drain's destroys if a drain is running them, at once if
    // not: another thread's free of a block, while gDrainDestroying.
    static void freeAfterTheDestroys(void* memory, void (*free)(void*) noexcept) noexcept;

private:
    static void deferInNewChunk(void* object, void (*destroy)(void*) noexcept) noexcept;
    static void deferFreeInNewChunk(void* memory, void (*free)(void*) noexcept) noexcept;
};

namespace detail {

// The allocator every object is made with: its own allocator's memory, and a destroy and a free
// that wait while a deferral is open.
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
                DeferredRelease::defer(object, &destroyAt<U>);
                return;
            }
        }
        object->~U();
    }

    // The block's memory (its reference counts and object, both ended) waits too, the allocator
    // to give it back with kept in the memory itself until the free runs. Shared ownership gives
    // back one block at a time; a count of more is no object's block.
    void deallocate(value_type* memory, std::size_t n) noexcept {
        static_assert(std::is_same_v<typename std::allocator_traits<Inner>::pointer, value_type*> &&
                          sizeof(Held) <= sizeof(value_type) && alignof(Held) <= alignof(value_type),
                      "runtime::make: the allocator must hand out plain pointers and fit in the block it "
                      "gives back, where it waits for the block's free");
        if (n == 1) {
            if (tReleaseDeferrals > 0) [[unlikely]] {
                ::new (static_cast<void*>(memory)) Held{static_cast<const Inner&>(*this)};
                DeferredRelease::deferFree(memory, &freeAt);
                return;
            }
            if (gDrainDestroying.load(std::memory_order_acquire)) [[unlikely]] {
                ::new (static_cast<void*>(memory)) Held{static_cast<const Inner&>(*this)};
                DeferredRelease::freeAfterTheDestroys(memory, &freeAt);
                return;
            }
        }
        std::allocator_traits<Inner>::deallocate(*this, memory, n);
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

    // What a block whose free waits holds: the allocator to give it back with (the block of
    // shared ownership holds one itself, so it always fits).
    struct Held {
        [[no_unique_address]] Inner allocator;
    };

    static void freeAt(void* memory) noexcept {
        Held* held = std::launder(static_cast<Held*>(memory));
        Inner allocator(std::move(held->allocator));
        held->~Held();
        std::allocator_traits<Inner>::deallocate(allocator, static_cast<value_type*>(memory), 1);
    }
};

}  // namespace detail

}  // namespace runtime
