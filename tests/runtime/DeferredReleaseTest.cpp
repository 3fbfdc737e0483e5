#include "runtime/DeferredRelease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>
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

// What a drain holds while destructors queue their parts: 10,000 objects of 14 parts each (one
// holding 13), as many sprites are, let go of in one event. The queue's largest size, read in
// every destructor, is one step an object waiting and a few chunks' room, and a drain gives back
// what the next events do not need.
TEST_F(DeferredReleaseTest, TheDrainHoldsOneStepAnObjectAndAFewChunksBeyond) {
    struct Part : runtime::Object {
        std::vector<Ref<Part>> parts;
        std::size_t* largest = nullptr;
        ~Part() override { *largest = std::max(*largest, DeferredRelease::held()); }
    };
    constexpr std::size_t kWholes = 10'000;
    constexpr std::size_t kParts = 13;
    std::size_t largest = 0;
    {
        const DeferredRelease::Call call;
        std::vector<Ref<Part>> wholes;
        for (std::size_t i = 0; i < kWholes; ++i) {
            wholes.push_back(runtime::make<Part>());
            wholes.back()->largest = &largest;
            for (std::size_t k = 0; k < kParts; ++k) {
                wholes.back()->parts.push_back(runtime::make<Part>());
                wholes.back()->parts.back()->largest = &largest;
            }
        }
        wholes.clear();
    }
    const std::size_t steps = kWholes * (1 + kParts) * sizeof(runtime::detail::ReleaseStep);
    EXPECT_GE(largest, steps);
    EXPECT_LE(largest, steps + 256 * 1024);
    EXPECT_LE(DeferredRelease::held(), 256 * 1024u);
}

// A class whose own weak reference goes before the rest of it is destroyed (runtime::Object is
// not its first base), and a weak reference to it let go of on another thread in that moment: its
// block is not freed under the part still being destroyed, and goes after the drain.
struct DestroyedAfterItsWeakReference {
    std::weak_ptr<runtime::Object> otherThreads;
    const int* frees = nullptr;
    int* freesSeen = nullptr;
    ~DestroyedAfterItsWeakReference() {
        std::thread([this] { otherThreads.reset(); }).join();
        *freesSeen = *frees;
    }
};
struct ObjectNotFirst : DestroyedAfterItsWeakReference, runtime::Object {};

TEST_F(DeferredReleaseTest, AWeakReferenceLetGoOfOnAnotherThreadFreesNoBlockInTheMiddleOfItsDestroy) {
    int frees = 0;
    int freesSeen = -1;
    {
        const DeferredRelease::Call call;
        auto object = runtime::allocateMake<ObjectNotFirst>(CountingAllocator<ObjectNotFirst>(&frees));
        object->otherThreads = object;
        object->frees = &frees;
        object->freesSeen = &freesSeen;
        object = nullptr;
    }
    EXPECT_EQ(freesSeen, 0);
    EXPECT_EQ(frees, 1);
}

// The sweep's world: objects of three layouts (the object model's root; a class whose own weak
// reference is its last base, so that its other base's destructor runs after that reference has
// gone; one whose own weak reference is its first base), two of them in memory from allocators
// that count and log their blocks (one with state of its own, one without). Each holds others,
// weak references to others, and may make and let go of one more in its destructor.
struct SweepLog {
    std::vector<int> destroyed;
    std::vector<char> timeline;  // 'D' a destructor, 'F' a counted block given back
    int blocks = 0;              // counted blocks not given back
};

SweepLog& sweepLog() {
    static SweepLog log;
    return log;
}

template <class T>
struct LoggingAllocator {  // state of its own: the log it writes to
    using value_type = T;
    SweepLog* log;
    explicit LoggingAllocator(SweepLog* l) : log(l) {}
    template <class U>
    LoggingAllocator(const LoggingAllocator<U>& other) : log(other.log) {}
    T* allocate(std::size_t n) {
        ++log->blocks;
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        --log->blocks;
        log->timeline.push_back('F');
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const LoggingAllocator<U>& other) const {
        return log == other.log;
    }
};

template <class T>
struct StatelessLoggingAllocator {
    using value_type = T;
    StatelessLoggingAllocator() = default;
    template <class U>
    StatelessLoggingAllocator(const StatelessLoggingAllocator<U>&) {}
    T* allocate(std::size_t n) {
        ++sweepLog().blocks;
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        --sweepLog().blocks;
        sweepLog().timeline.push_back('F');
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const StatelessLoggingAllocator<U>&) const {
        return true;
    }
};

constexpr int kSpawned = 1'000'000;  // + the id of the object whose destructor made it
constexpr int kChurned = 2'000'000;  // + the churn's number

struct SweepNode;
Ref<SweepNode> makeSweepNode(int kind, int id);

struct SweepNode {
    int id = 0;
    bool spawns = false;
    std::vector<Ref<SweepNode>> children;
    std::vector<std::weak_ptr<SweepNode>> weaks;
    virtual ~SweepNode() {
        sweepLog().destroyed.push_back(id);
        sweepLog().timeline.push_back('D');
        for (auto& child : children) child.reset();
        if (spawns) makeSweepNode(0, kSpawned + id).reset();
        weaks.clear();
        id = -1;  // written last, after the other base of a kind-1 object has gone
    }
};
struct RootKind : runtime::Object, SweepNode {};
struct WeakLastKind : SweepNode, std::enable_shared_from_this<WeakLastKind> {};
struct WeakFirstKind : std::enable_shared_from_this<WeakFirstKind>, SweepNode {};

Ref<SweepNode> makeSweepNode(int kind, int id) {
    Ref<SweepNode> made;
    if (kind == 0) made = runtime::make<RootKind>();
    else if (kind == 1) made = runtime::allocateMake<WeakLastKind>(LoggingAllocator<WeakLastKind>(&sweepLog()));
    else made = runtime::allocateMake<WeakFirstKind>(StatelessLoggingAllocator<WeakFirstKind>());
    made->id = id;
    return made;
}

// One case: the objects, who holds whom, and the event's steps.
struct SweepCase {
    struct Node {
        int kind;
        bool spawns;
        std::vector<int> children;  // of higher index: no cycles
        std::vector<int> weakTo;
    };
    std::vector<Node> nodes;
    std::vector<int> holdings;  // the test's own references, by node
    int predestroyed = 0;        // objects gone before the event, their blocks kept by a weak reference
    struct OuterWeak {
        int target;  // a node, or -1 - k for the k-th object gone before the event
        int when;    // 0: let go in the event, 1: after it, 2: after it, on another thread
    };
    std::vector<OuterWeak> outerWeaks;
    struct Step {
        enum { Release, Churn, DropWeak } what;
        int index;  // the holding, the churn's kind, or the outer weak reference
    };
    std::vector<Step> steps;
};

// How large a case is and how its objects hold each other.
struct SweepShape {
    int least;
    int most;
    int parentsOneIn;  // one object in that many holds others (a large case stays shallow, as
                       // immediate release recurses through its chains)
    int weaksBelow;    // weak references an object holds, fewer than that
};

SweepCase randomSweepCase(std::mt19937& random, const SweepShape& shape) {
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    SweepCase c;
    const int n = shape.least + below(shape.most - shape.least + 1);
    c.nodes.resize(std::size_t(n));
    std::vector<bool> held(std::size_t(n), false);
    for (int i = 0; i < n; ++i) {
        auto& node = c.nodes[std::size_t(i)];
        node.kind = below(3);
        node.spawns = below(4) == 0;
        for (int k = below(shape.parentsOneIn) == 0 ? below(4) : 0; k > 0 && i + 1 < n; --k) {
            const int child = i + 1 + below(std::min(n - i - 1, 8));
            node.children.push_back(child);
            held[std::size_t(child)] = true;
        }
        for (int k = below(shape.weaksBelow); k > 0; --k) node.weakTo.push_back(below(n));
    }
    for (int i = 0; i < n; ++i)
        if (!held[std::size_t(i)] || below(5) == 0) c.holdings.push_back(i);
    c.predestroyed = below(3);
    for (int k = below(4); k > 0; --k) c.outerWeaks.push_back({below(n), below(3)});
    for (int k = 0; k < c.predestroyed; ++k) c.outerWeaks.push_back({-1 - k, below(3)});
    for (int h = 0; h < int(c.holdings.size()); ++h) c.steps.push_back({SweepCase::Step::Release, h});
    for (int k = below(4); k > 0; --k) c.steps.push_back({SweepCase::Step::Churn, below(3)});
    for (int w = 0; w < int(c.outerWeaks.size()); ++w)
        if (c.outerWeaks[std::size_t(w)].when == 0) c.steps.push_back({SweepCase::Step::DropWeak, w});
    std::shuffle(c.steps.begin(), c.steps.end(), random);
    return c;
}

// The plain algorithms, worked out on the case alone: immediate release destroys an object as
// its last holder lets go, its parts within its destructor; a deferred one destroys the objects
// let go in the order released, then what their destructors let go of, behind them.
std::vector<int> expectedOrder(const SweepCase& c, bool deferred) {
    std::vector<int> holders(c.nodes.size(), 0);
    for (int h : c.holdings) ++holders[std::size_t(h)];
    for (const auto& node : c.nodes)
        for (int child : node.children) ++holders[std::size_t(child)];
    std::vector<int> order;
    std::deque<int> waiting;
    std::function<void(int)> destroy;
    auto letGo = [&](int id) {
        if (--holders[std::size_t(id)] > 0) return;
        if (deferred) waiting.push_back(id);
        else destroy(id);
    };
    destroy = [&](int id) {
        order.push_back(id);
        if (id >= kSpawned) return;
        const auto& node = c.nodes[std::size_t(id)];
        for (int child : node.children) letGo(child);
        if (!node.spawns) return;
        if (deferred) waiting.push_back(kSpawned + id);
        else order.push_back(kSpawned + id);
    };
    int churned = 0;
    for (const auto& step : c.steps) {
        if (step.what == SweepCase::Step::Release) letGo(c.holdings[std::size_t(step.index)]);
        if (step.what != SweepCase::Step::Churn) continue;
        const int id = kChurned + churned++;
        if (deferred) waiting.push_back(id);
        else order.push_back(id);
    }
    while (!waiting.empty()) {
        const int id = waiting.front();
        waiting.pop_front();
        if (id >= kChurned) order.push_back(id);
        else destroy(id);
    }
    return order;
}

// Runs the case with release immediate or inside an event and checks it against the plain
// algorithm; gives what was destroyed, in order.
std::vector<int> runSweepCase(const SweepCase& c, bool inEvent) {
    SweepLog& log = sweepLog();
    log = {};
    std::vector<Ref<SweepNode>> nodes;
    for (std::size_t i = 0; i < c.nodes.size(); ++i) nodes.push_back(makeSweepNode(c.nodes[i].kind, int(i)));
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
        nodes[i]->spawns = c.nodes[i].spawns;
        for (int child : c.nodes[i].children) nodes[i]->children.push_back(nodes[std::size_t(child)]);
        for (int to : c.nodes[i].weakTo) nodes[i]->weaks.push_back(nodes[std::size_t(to)]);
    }
    std::vector<std::weak_ptr<SweepNode>> gone;
    for (int k = 0; k < c.predestroyed; ++k) gone.push_back(makeSweepNode(1 + k % 2, -100 - k));
    std::vector<std::weak_ptr<SweepNode>> outer;
    for (const auto& w : c.outerWeaks)
        outer.push_back(w.target >= 0 ? std::weak_ptr<SweepNode>(nodes[std::size_t(w.target)])
                                      : gone[std::size_t(-1 - w.target)]);
    std::vector<Ref<SweepNode>> holdings;
    for (int h : c.holdings) holdings.push_back(nodes[std::size_t(h)]);
    nodes.clear();
    gone.clear();
    log.destroyed.clear();  // the objects gone before the event
    log.timeline.clear();
    const int blocksBefore = log.blocks;
    auto runSteps = [&] {
        int churned = 0;
        for (const auto& step : c.steps) {
            if (step.what == SweepCase::Step::Release) holdings[std::size_t(step.index)].reset();
            if (step.what == SweepCase::Step::DropWeak) outer[std::size_t(step.index)].reset();
            if (step.what == SweepCase::Step::Churn) makeSweepNode(step.index, kChurned + churned++).reset();
        }
    };
    if (inEvent) {
        const DeferredRelease::Call call;
        runSteps();
        // Nothing destroyed, nothing given back, in the middle of the event.
        EXPECT_TRUE(log.destroyed.empty());
        EXPECT_TRUE(log.timeline.empty());
        EXPECT_GE(log.blocks, blocksBefore);
    } else {
        runSteps();
    }
    EXPECT_EQ(log.destroyed, expectedOrder(c, inEvent));
    if (inEvent) {
        // Every block the drain gave back went after its last destructor.
        const auto lastDestroy = std::find(log.timeline.rbegin(), log.timeline.rend(), 'D');
        EXPECT_EQ(std::find(lastDestroy, log.timeline.rend(), 'F'), log.timeline.rend());
    }
    // The blocks kept are those of the objects an outer weak reference still names.
    std::set<int> kept;
    for (std::size_t w = 0; w < outer.size(); ++w) {
        const int target = c.outerWeaks[w].target;
        const int kind = target >= 0 ? c.nodes[std::size_t(target)].kind : 1 + (-1 - target) % 2;
        if (!outer[w].expired()) ADD_FAILURE() << "an object outlived every strong reference";
        if (c.outerWeaks[w].when != 0 && kind != 0) kept.insert(target);
    }
    EXPECT_EQ(log.blocks, int(kept.size()));
    std::vector<std::weak_ptr<SweepNode>> overThere;
    for (std::size_t w = 0; w < outer.size(); ++w) {
        if (c.outerWeaks[w].when == 1) outer[w].reset();
        if (c.outerWeaks[w].when == 2) overThere.push_back(std::move(outer[w]));
    }
    std::thread([&overThere] { overThere.clear(); }).join();
    EXPECT_EQ(log.blocks, 0);
    EXPECT_EQ(DeferredRelease::pending(), 0u);
    return log.destroyed;
}

// A seeded sweep of object graphs let go of inside an event against the plain algorithm and
// against immediate release: the same objects destroyed, in the order promised, none destroyed
// or given back in the middle of the event, every block after the last destructor. The large
// cases cross the chunks of both queues (the destroys, and the frees that find their destroy's
// step taken).
TEST_F(DeferredReleaseTest, ASweepOfObjectGraphsLetGoOfInAnEventMatchesThePlainAlgorithm) {
    for (int seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random{unsigned(seed)};
        const SweepShape shape = seed % 50 == 0 ? SweepShape{5000, 9000, 8, 5} : SweepShape{1, 40, 1, 3};
        const SweepCase c = randomSweepCase(random, shape);
        std::vector<int> immediate = runSweepCase(c, false);
        std::vector<int> deferred = runSweepCase(c, true);
        std::sort(immediate.begin(), immediate.end());
        std::sort(deferred.begin(), deferred.end());
        ASSERT_EQ(deferred, immediate);
        if (HasFailure()) break;
    }
}

}  // namespace
