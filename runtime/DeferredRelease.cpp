#include "runtime/DeferredRelease.h"

#include <sys/mman.h>

#include <mutex>
#include <new>
#include <vector>

#include "runtime/MainThread.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORUDA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VORUDA_LEAK_CHECKED 1
#endif
#endif
#ifdef VORUDA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace runtime {

namespace detail {
constinit thread_local int tReleaseDeferrals = 0;
constinit ReleaseQueueEnd gReleaseQueueEnd;
constinit std::atomic<bool> gDrainDestroying{false};
}  // namespace detail

namespace {

using detail::ReleaseStep;

// The queue is a list of chunks, so that it grows without moving what waits in it, and one
// release costs the same at any length: what the queue holds is its steps and at most one
// chunk's room beyond them. The chunks (64 KiB each) are mapped apart from the heap: a request
// that large makes the heap sort every block freed since the last one, and a drain's destructors
// free the parts of their objects that are not objects (texts, arrays) as they go.
constexpr std::size_t kChunkSteps = 4095;
struct Chunk {
    Chunk* next = nullptr;
    ReleaseStep steps[kChunkSteps];
};
// Chunks kept between drains (one for the destroys and one for the frees of an ordinary event); a
// queue grown by a large release gives the rest back.
constexpr std::size_t kKeptChunks = 2;

// A list of chunks, every one full but the last, which is filled up to `next`.
struct Steps {
    Chunk* head = nullptr;
    Chunk* tail = nullptr;
    std::size_t chunks = 0;
};

struct DeferredReleaseState {
    // Plain pointers in a constant-initialised global, never destroyed, to chunks the leak check
    // reads as roots: what still waits when the program exits stays reachable.
    Steps destroys;  // its last chunk's end is detail::gReleaseQueueEnd
    // The frees that found no destroy's step to take: those asked for in the middle of an event
    // (a weak reference to an object already destroyed let go), and a destroy's second.
    Steps frees;  // its last chunk's end is detail::gReleaseQueueEnd too
    Chunk* spare = nullptr;  // emptied chunks, linked through next
    std::size_t spareCount = 0;
    int calls = 0;
    bool draining = false;
};
constinit DeferredReleaseState gState;

// The frees other threads asked for while the drain ran its destroys, under their lock.
constinit std::mutex gHandedLock;
constinit std::vector<ReleaseStep> gHanded;

Chunk* mapChunk() noexcept {
    void* memory = ::mmap(nullptr, sizeof(Chunk), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
#ifdef VORUDA_LEAK_CHECKED
    // What waits in it stays reachable for the leak check.
    __lsan_register_root_region(memory, sizeof(Chunk));
#endif
    return ::new (memory) Chunk;
}

void unmapChunk(Chunk* c) noexcept {
#ifdef VORUDA_LEAK_CHECKED
    __lsan_unregister_root_region(c, sizeof(Chunk));
#endif
    ::munmap(c, sizeof(Chunk));
}

Chunk* takeChunk() noexcept {
    if (Chunk* c = gState.spare) {
        gState.spare = c->next;
        --gState.spareCount;
        c->next = nullptr;
        return c;
    }
    return mapChunk();
}

void giveBack(Chunk* c) noexcept {
    if (gState.spareCount >= kKeptChunks) {
        unmapChunk(c);
        return;
    }
    c->next = gState.spare;
    gState.spare = c;
    ++gState.spareCount;
}

// Puts the step first in a new last chunk of the list, whose end is then `next` up to `end`; false
// when there is no memory for one.
bool pushInNewChunk(Steps& list, ReleaseStep*& next, ReleaseStep*& end, ReleaseStep step) noexcept {
    Chunk* c = takeChunk();
    if (!c) return false;
    (list.tail ? list.tail->next : list.head) = c;
    list.tail = c;
    ++list.chunks;
    c->steps[0] = step;
    next = c->steps + 1;
    end = c->steps + kChunkSteps;
    return true;
}

// What a destroy's step becomes when no free takes it.
void nothingLeft(void*) noexcept {}

// Runs every step of the list, its last chunk filled up to `last`, and gives its chunks back.
void runAndGiveBack(Chunk* c, const Chunk* tail, const ReleaseStep* last) noexcept {
    while (c) {
        Chunk* next = c->next;
        const ReleaseStep* end = c == tail ? last : c->steps + kChunkSteps;
        for (ReleaseStep* s = c->steps; s != end; ++s) s->run(s->at);
        c->next = nullptr;
        giveBack(c);
        c = next;
    }
}

bool deferralAllowed() noexcept {
#ifdef VORUDA_IMMEDIATE_RELEASE
    return false;
#else
    return MainThread::current();
#endif
}

}  // namespace

DeferredRelease::Call::Call() noexcept : opened_(deferralAllowed()) {
    if (!opened_) return;
    ++detail::tReleaseDeferrals;
    ++gState.calls;
}

DeferredRelease::Call::~Call() {
    if (!opened_) return;
    --detail::tReleaseDeferrals;
    if (--gState.calls == 0) drain();
}

DeferredRelease::Body::Body() noexcept : opened_(deferralAllowed()) {
    if (opened_) ++detail::tReleaseDeferrals;
}

DeferredRelease::Body::~Body() {
    if (!opened_) return;
    --detail::tReleaseDeferrals;
    if (gState.calls == 0) drain();
}

std::size_t DeferredRelease::pending() noexcept {
    const Steps& d = gState.destroys;
    if (!d.tail) return 0;
    return (d.chunks - 1) * kChunkSteps + std::size_t(detail::gReleaseQueueEnd.next - d.tail->steps);
}

std::size_t DeferredRelease::held() noexcept {
    return (gState.destroys.chunks + gState.frees.chunks + gState.spareCount) * sizeof(Chunk);
}

void DeferredRelease::deferInNewChunk(void* object, void (*destroy)(void*) noexcept) noexcept {
    auto& q = detail::gReleaseQueueEnd;
    // No room to wait in: the object goes now, as it would outside a call.
    if (!pushInNewChunk(gState.destroys, q.next, q.end, {destroy, object})) destroy(object);
}

void DeferredRelease::deferFreeInNewChunk(void* memory, void (*free)(void*) noexcept) noexcept {
    auto& q = detail::gReleaseQueueEnd;
    // No room to wait in: the memory goes now. What lay in it has ended.
    if (!pushInNewChunk(gState.frees, q.freesNext, q.freesEnd, {free, memory})) free(memory);
}

void DeferredRelease::freeAfterTheDestroys(void* memory, void (*free)(void*) noexcept) noexcept {
    {
        const std::lock_guard lock(gHandedLock);
        if (detail::gDrainDestroying.load(std::memory_order_relaxed)) {
            try {
                gHanded.push_back({free, memory});
                return;
            } catch (...) {
                // No room to wait in: the block goes now.
            }
        }
    }
    free(memory);
}

void DeferredRelease::drain() noexcept {
    auto& s = gState;
    auto& q = detail::gReleaseQueueEnd;
    if (s.draining || (!s.destroys.head && !s.frees.head)) return;
    s.draining = true;
    // The destructors' own releases wait behind, in the same queue, and are destroyed in turn
    // (the loop reads the last chunk's end and each chunk's link afresh each round). Their frees
    // wait too: each destroy's first in the step the destroy was taken from, the others behind.
    ++detail::tReleaseDeferrals;
    // A weak reference let go of on another thread from now on frees nothing before the last
    // destroy: its last decrement follows the destructor's own, which follows this.
    detail::gDrainDestroying.store(true);
    Chunk* c = s.destroys.head;
    ReleaseStep* chunkEnd = c ? c->steps + kChunkSteps : nullptr;
    for (ReleaseStep* step = c ? c->steps : nullptr; step != q.next;) {
        // The queue's end lies in its last chunk, so a chunk's end before it is a link to follow.
        if (step == chunkEnd) {
            c = c->next;
            step = c->steps;
            chunkEnd = step + kChunkSteps;
            continue;
        }
        const ReleaseStep taken = *step;
        step->run = &nothingLeft;
        q.freeSlot = step++;
        taken.run(taken.at);
    }
    q.freeSlot = nullptr;
    std::vector<ReleaseStep> handed;
    {
        const std::lock_guard lock(gHandedLock);
        detail::gDrainDestroying.store(false, std::memory_order_relaxed);
        handed.swap(gHanded);
    }
    --detail::tReleaseDeferrals;
    // The memory goes once every destructor has run: the frees that took a destroy's step in the
    // order of the destroys, then the others in the order asked for, each chunk given back as it
    // empties. Whatever an allocator lets go of meanwhile waits in a queue of its own.
    const Steps destroys = s.destroys;
    const ReleaseStep* destroysLast = q.next;
    const Steps frees = s.frees;
    const ReleaseStep* freesLast = q.freesNext;
    s.destroys = {};
    s.frees = {};
    q = {};
    runAndGiveBack(destroys.head, destroys.tail, destroysLast);
    runAndGiveBack(frees.head, frees.tail, freesLast);
    for (const ReleaseStep& step : handed) step.run(step.at);
    s.draining = false;
}

}  // namespace runtime
