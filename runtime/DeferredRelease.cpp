#include "runtime/DeferredRelease.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

namespace runtime {

namespace detail {
constinit thread_local int tReleaseDeferrals = 0;
}  // namespace detail

namespace {

struct Waiting {
    void* object;
    void (*destroy)(void*) noexcept;
    std::weak_ptr<const void> block;
};

// The room the queue keeps between drains, in objects.
constexpr std::size_t kKeptCapacity = 1024;

struct DeferredReleaseState {
    // Made once and never destroyed: what still waits when the program exits stays reachable.
    std::vector<Waiting>& queue = *new std::vector<Waiting>();
    int calls = 0;
    bool draining = false;
};

DeferredReleaseState& deferredState() {
    static DeferredReleaseState s;
    return s;
}

bool onMainThread() noexcept {
    static thread_local signed char known = -1;
    if (known < 0) known = ::syscall(SYS_gettid) == ::getpid() ? 1 : 0;
    return known == 1;
}

bool deferralAllowed() noexcept {
#ifdef VORUDA_IMMEDIATE_RELEASE
    return false;
#else
    return onMainThread();
#endif
}

}  // namespace

DeferredRelease::Call::Call() noexcept : opened_(deferralAllowed()) {
    if (!opened_) return;
    ++detail::tReleaseDeferrals;
    ++deferredState().calls;
}

DeferredRelease::Call::~Call() {
    if (!opened_) return;
    --detail::tReleaseDeferrals;
    if (--deferredState().calls == 0) drain();
}

DeferredRelease::Body::Body() noexcept : opened_(deferralAllowed()) {
    if (opened_) ++detail::tReleaseDeferrals;
}

DeferredRelease::Body::~Body() {
    if (!opened_) return;
    --detail::tReleaseDeferrals;
    if (deferredState().calls == 0) drain();
}

std::size_t DeferredRelease::pending() noexcept { return deferredState().queue.size(); }

void DeferredRelease::defer(void* object, void (*destroy)(void*) noexcept, std::weak_ptr<const void> block) noexcept {
    try {
        deferredState().queue.push_back(Waiting{object, destroy, std::move(block)});
    } catch (...) {
        // No room to wait in: the object goes now, as it would outside a call.
        destroy(object);
    }
}

void DeferredRelease::drain() noexcept {
    auto& s = deferredState();
    if (s.draining || s.queue.empty()) return;
    s.draining = true;
    // The destructors' own releases wait behind, in the same queue, and are destroyed in turn;
    // the memory goes once every destructor has run.
    ++detail::tReleaseDeferrals;
    for (std::size_t i = 0; i < s.queue.size(); ++i) {
        const Waiting& at = s.queue[i];
        void* object = at.object;
        auto* destroy = at.destroy;
        destroy(object);
    }
    --detail::tReleaseDeferrals;
    // Each block goes with its last weak reference, in the order released. A queue grown by a
    // large release gives its room back too.
    s.queue.clear();
    if (s.queue.capacity() > kKeptCapacity) std::vector<Waiting>().swap(s.queue);
    s.draining = false;
}

}  // namespace runtime
