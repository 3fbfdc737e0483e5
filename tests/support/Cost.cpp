/*
 * Measures one run by reading the calling thread's processor clock around it and, under
 * AddressSanitizer, by counting heap traffic in allocation hooks. The counters are shared by the
 * whole process, so `Cost::of` zeroes them, switches watching on for the run alone and reads them
 * afterwards; two measurements must not overlap. `refusesCheaply` then judges the figures.
 */
#include "tests/support/Cost.h"

#include <time.h>

#include <atomic>
#include <cstdint>

#include "runtime/DeferredRelease.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESTSUPPORT_WATCH_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESTSUPPORT_WATCH_HEAP 1
#endif
#endif

#ifdef TESTSUPPORT_WATCH_HEAP
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace testsupport {

namespace {

#ifdef TESTSUPPORT_WATCH_HEAP
std::atomic<bool> watching{false};
std::atomic<int64_t> held{0};
std::atomic<int64_t> peak{0};
std::atomic<int64_t> made{0};

// Runs inside the allocation on whichever thread made it, so it must not allocate itself, or it
// would re-enter.
void onMalloc(const volatile void*, std::size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    made.fetch_add(1, std::memory_order_relaxed);
    int64_t now = held.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed) + static_cast<int64_t>(size);
    int64_t top = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads `top`, so the loop ends once this thread's figure is stored or
    // another thread has stored one at least as high.
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
}

void onFree(const volatile void* p) {
    if (!p || !watching.load(std::memory_order_relaxed)) return;
    // Blocks from before the run count too: freeing 100 old bytes and then allocating 60 leaves
    // `held` at -40 and `peak` at 0.
    held.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

bool hooksInstalled() {
    // Static, so the hooks go in once; installing them for each measurement would count every
    // allocation several times.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    return installed;
}
#endif

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

Cost Cost::of(const std::function<void()>& run) {
    // What a test's body let go of before is freed first, what the run let go of at its end, as
    // at the end of an event.
    runtime::DeferredRelease::drain();
    Cost cost;
#ifdef TESTSUPPORT_WATCH_HEAP
    bool watched = hooksInstalled();
    held = 0;
    peak = 0;
    made = 0;
    watching = watched;
#endif
    double start = threadSeconds();
    run();
    // Inside the measured span, so deferred frees add to the time and do not show up as kept
    // memory.
    runtime::DeferredRelease::drain();
    cost.seconds = threadSeconds() - start;
#ifdef TESTSUPPORT_WATCH_HEAP
    watching = false;
    if (watched) {
        cost.peakBytes = static_cast<std::size_t>(peak.load());
        cost.keptBytes = held.load();
        cost.allocations = made.load();
    }
#endif
    return cost;
}

testing::AssertionResult Cost::refusesCheaply(std::size_t inputBytes) const {
    // For 1000 bytes of input this allows 4000 + 16777216 = 16781216 bytes. Without a watched heap
    // only the time is judged.
    const std::size_t allowed = 4 * inputBytes + (std::size_t{16} << 20);
    if (seconds >= 1.0) return testing::AssertionFailure() << "took " << seconds << " s";
    if (peakBytes && *peakBytes > allowed)
        return testing::AssertionFailure() << "held " << *peakBytes << " bytes at once, more than " << allowed;
    return testing::AssertionSuccess() << seconds << " s, " << (peakBytes ? *peakBytes : 0) << " bytes";
}

}  // namespace testsupport
