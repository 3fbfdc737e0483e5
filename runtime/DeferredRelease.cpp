#include "runtime/DeferredRelease.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <new>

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

// The queue is a list of chunks, so that it grows without moving what waits in it, and one
// release costs the same at any length: what the queue holds is its entries and at most one
// chunk's room beyond them.
constexpr std::size_t kChunkEntries = 255;
struct Chunk {
    Chunk* next = nullptr;
    std::size_t used = 0;
    Waiting entries[kChunkEntries];
};
// Chunks kept between drains (about a thousand entries' room); a queue grown by a large release
// gives the rest back.
constexpr std::size_t kKeptChunks = 4;

struct DeferredReleaseState {
    // Plain pointers in a constant-initialised global, never destroyed: what still waits when the
    // program exits stays reachable.
    Chunk* head = nullptr;
    Chunk* tail = nullptr;
    Chunk* spare = nullptr;  // emptied chunks, linked through next
    std::size_t spareCount = 0;
    std::size_t pending = 0;
    int calls = 0;
    bool draining = false;
};
constinit DeferredReleaseState gState;

Chunk* takeChunk() noexcept {
    if (Chunk* c = gState.spare) {
        gState.spare = c->next;
        --gState.spareCount;
        c->next = nullptr;
        return c;
    }
    return new (std::nothrow) Chunk;
}

void giveBack(Chunk* c) noexcept {
    if (gState.spareCount >= kKeptChunks) {
        delete c;
        return;
    }
    c->next = gState.spare;
    gState.spare = c;
    ++gState.spareCount;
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

std::size_t DeferredRelease::pending() noexcept { return gState.pending; }

void DeferredRelease::defer(void* object, void (*destroy)(void*) noexcept, std::weak_ptr<const void> block) noexcept {
    Chunk* c = gState.tail;
    if (!c || c->used == kChunkEntries) [[unlikely]] {
        c = takeChunk();
        if (!c) {
            // No room to wait in: the object goes now, as it would outside a call.
            destroy(object);
            return;
        }
        (gState.tail ? gState.tail->next : gState.head) = c;
        gState.tail = c;
    }
    Waiting& w = c->entries[c->used++];
    w.object = object;
    w.destroy = destroy;
    w.block = std::move(block);
    ++gState.pending;
}

void DeferredRelease::drain() noexcept {
    auto& s = gState;
    if (s.draining || s.pending == 0) return;
    s.draining = true;
    // The destructors' own releases wait behind, in the same queue, and are destroyed in turn
    // (the loops read the chunk's count and link afresh each round).
    ++detail::tReleaseDeferrals;
    for (Chunk* c = s.head; c; c = c->next)
        for (std::size_t i = 0; i < c->used; ++i) c->entries[i].destroy(c->entries[i].object);
    --detail::tReleaseDeferrals;
    // The memory goes once every destructor has run: each block with its last weak reference, in
    // the order released, each chunk given back as it empties.
    Chunk* c = s.head;
    s.head = s.tail = nullptr;
    s.pending = 0;
    while (c) {
        Chunk* next = c->next;
        for (std::size_t i = 0; i < c->used; ++i) c->entries[i].block.reset();
        c->used = 0;
        c->next = nullptr;
        giveBack(c);
        c = next;
    }
    s.draining = false;
}

}  // namespace runtime
