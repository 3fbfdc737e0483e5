#include "runtime/DeferredRelease.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace {

using runtime::DeferredRelease;
using runtime::Ref;

struct ReleaseLog {
    std::vector<std::string> destroyed;
    int alive = 0;
};

ReleaseLog& releaseLog() {
    static ReleaseLog log;
    return log;
}

// An object that logs its destructor and may own another.
struct Logged : runtime::Object {
    std::string name;
    Ref<Logged> child;
    int value = 7;
    void construct(std::string n) {
        name = std::move(n);
        ++releaseLog().alive;
    }
    ~Logged() override {
        releaseLog().destroyed.push_back(name);
        --releaseLog().alive;
    }
};

class DeferredReleaseTest : public ::testing::Test {
protected:
    void SetUp() override { releaseLog() = {}; }
    void TearDown() override { DeferredRelease::drain(); }
    static const std::vector<std::string>& destroyed() { return releaseLog().destroyed; }
};

TEST_F(DeferredReleaseTest, AnObjectLetGoOfInACallIsGoneAtOnceAndDestroyedWhenTheCallEnds) {
    auto object = runtime::make<Logged>("a");
    Logged* raw = object.get();
    std::weak_ptr<Logged> weak = object;
    {
        const DeferredRelease::Call call;
        object = nullptr;
        EXPECT_EQ(weak.lock(), nullptr);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(DeferredRelease::pending(), 1u);
        // Still there for the code that runs on it.
        EXPECT_EQ(raw->name, "a");
        raw->value = 9;
        EXPECT_TRUE(destroyed().empty());
    }
    EXPECT_EQ(destroyed(), std::vector<std::string>{"a"});
    EXPECT_EQ(DeferredRelease::pending(), 0u);
}

TEST_F(DeferredReleaseTest, TheWaitingGoInTheOrderReleasedThenWhatTheirDestructorsRelease) {
    {
        const DeferredRelease::Call call;
        auto a = runtime::make<Logged>("a");
        a->child = runtime::make<Logged>("b");
        a->child->child = runtime::make<Logged>("c");
        auto d = runtime::make<Logged>("d");
        a = nullptr;
        d = nullptr;
        EXPECT_EQ(DeferredRelease::pending(), 2u);
    }
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"a", "d", "b", "c"}));
    EXPECT_EQ(releaseLog().alive, 0);
}

// The same order over a queue many times longer than its room between drains, as destructors
// queue their parts behind the releases of two events in turn: against the order worked out here,
// a release's generation after another's.
TEST_F(DeferredReleaseTest, ALongQueueKeepsTheOrderAcrossItsWholeLength) {
    for (int round = 0; round < 2; ++round) {
        const int count = round == 0 ? 700 : 3000;
        std::vector<std::string> expected;
        {
            const DeferredRelease::Call call;
            std::vector<Ref<Logged>> made;
            for (int i = 0; i < count; ++i) {
                const std::string n = std::to_string(i);
                made.push_back(runtime::make<Logged>(n));
                made.back()->child = runtime::make<Logged>(n + "b");
                made.back()->child->child = runtime::make<Logged>(n + "c");
            }
            for (const char* generation : {"", "b", "c"})
                for (int i = 0; i < count; ++i) expected.push_back(std::to_string(i) + generation);
            made.clear();
            EXPECT_EQ(DeferredRelease::pending(), std::size_t(count));
        }
        EXPECT_EQ(destroyed(), expected);
        EXPECT_EQ(releaseLog().alive, 0);
        EXPECT_EQ(DeferredRelease::pending(), 0u);
        releaseLog().destroyed.clear();
    }
    // A chain, each object holding the next: every destructor queues one more behind the last,
    // so the queue grows while its last room is being drained.
    std::vector<std::string> expected;
    {
        const DeferredRelease::Call call;
        auto first = runtime::make<Logged>("0");
        Logged* last = first.get();
        expected.push_back("0");
        for (int i = 1; i < 1000; ++i) {
            last->child = runtime::make<Logged>(std::to_string(i));
            last = last->child.get();
            expected.push_back(std::to_string(i));
        }
        first = nullptr;
    }
    EXPECT_EQ(destroyed(), expected);
    EXPECT_EQ(releaseLog().alive, 0);
}

TEST_F(DeferredReleaseTest, OnlyTheEndOfTheOutermostCallOrOfABodyIsASafePoint) {
    struct Case {
        const char* name;
        bool body;
        bool nested;
    };
    for (const Case& c : {Case{"one call", false, false}, Case{"nested calls", false, true},
                          Case{"a call in a body", true, false}}) {
        SCOPED_TRACE(c.name);
        releaseLog() = {};
        auto body = c.body ? std::make_unique<DeferredRelease::Body>() : nullptr;
        {
            const DeferredRelease::Call outer;
            {
                auto inner = c.nested ? std::make_unique<DeferredRelease::Call>() : nullptr;
                auto object = runtime::make<Logged>("x");
                object = nullptr;
            }
            EXPECT_EQ(destroyed().size(), 0u);
        }
        EXPECT_EQ(destroyed().size(), 1u);
        if (body) {
            auto object = runtime::make<Logged>("y");
            object = nullptr;
            EXPECT_EQ(destroyed().size(), 1u);
            body = nullptr;
            EXPECT_EQ(destroyed().size(), 2u);
        }
    }
}

TEST_F(DeferredReleaseTest, OutsideEveryCallReleaseIsImmediate) {
    auto object = runtime::make<Logged>("a");
    object = nullptr;
    EXPECT_EQ(destroyed(), std::vector<std::string>{"a"});
    EXPECT_FALSE(DeferredRelease::deferring());
}

TEST_F(DeferredReleaseTest, AnotherThreadReleasesAtOnceAndFreesNothingTheMainThreadDeferred) {
    const DeferredRelease::Call call;
    auto mine = runtime::make<Logged>("main");
    Logged* raw = mine.get();
    std::weak_ptr<Logged> weak = mine;
    mine = nullptr;
    bool deferringThere = true;
    std::thread([&] {
        deferringThere = DeferredRelease::deferring();
        // Made and let go of over there: gone at once.
        auto theirs = runtime::make<Logged>("thread");
        theirs = nullptr;
        // The last weak reference to the main thread's waiting object goes over there.
        weak.reset();
    }).join();
    EXPECT_FALSE(deferringThere);
    EXPECT_EQ(destroyed(), std::vector<std::string>{"thread"});
    EXPECT_EQ(raw->name, "main");  // its block waits with it
}

// An allocator counting what it frees, as a pool's slab or a part block does.
template <class T>
struct CountingAllocator {
    using value_type = T;
    int* frees;
    explicit CountingAllocator(int* f) : frees(f) {}
    template <class U>
    CountingAllocator(const CountingAllocator<U>& other) : frees(other.frees) {}
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) {
        ++*frees;
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const CountingAllocator<U>& other) const {
        return frees == other.frees;
    }
};

TEST_F(DeferredReleaseTest, AnObjectFromAnAllocatorOfItsOwnGivesItsMemoryBackAfterItsDestroy) {
    int frees = 0;
    {
        const DeferredRelease::Call call;
        auto object = runtime::allocateMake<Logged>(CountingAllocator<Logged>(&frees), "pooled");
        std::weak_ptr<Logged> weak = object;
        object = nullptr;
        weak.reset();
        EXPECT_EQ(frees, 0);
        EXPECT_TRUE(destroyed().empty());
    }
    EXPECT_EQ(destroyed(), std::vector<std::string>{"pooled"});
    EXPECT_EQ(frees, 1);
}

TEST_F(DeferredReleaseTest, AnEventThatDropsTenThousandObjectsLeavesNoneAliveAndTheQueueDoesNotGrow) {
    std::size_t firstPending = 0;
    for (int event = 0; event < 50; ++event) {
        {
            const DeferredRelease::Call call;
            std::vector<Ref<Logged>> made;
            for (int i = 0; i < 10'000; ++i) made.push_back(runtime::make<Logged>("n"));
            made.clear();
            EXPECT_EQ(releaseLog().alive, 10'000);
            if (event == 0) firstPending = DeferredRelease::pending();
            EXPECT_EQ(DeferredRelease::pending(), firstPending);
        }
        ASSERT_EQ(releaseLog().alive, 0) << "after event " << event;
        ASSERT_EQ(DeferredRelease::pending(), 0u);
    }
    EXPECT_EQ(firstPending, 10'000u);
}

}  // namespace
