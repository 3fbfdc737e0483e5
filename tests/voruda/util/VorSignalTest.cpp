/*
 * These tests fix how a signal behaves when its listeners change it while it is dispatching.
 * Additions made during a walk are reached by that same walk, whereas removals are queued and
 * applied when the dispatch ends, even if a listener throws. Until then a removed or used-up
 * listener still counts as registered, which explains the outcomes of adding it again. Most tests
 * have listeners append a letter to a log or raise a counter, then compare the result with the
 * expected order of calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/DeferredRelease.h"
#include "runtime/Convert.h"
#include "runtime/ThrownValue.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal2.h"
#include "voruda/util/VorTypedSignal.h"

using namespace voruda::util;
using runtime::Function;
using runtime::Ref;
using runtime::Value;
using runtime::Values;

namespace {

// A signal with named listeners that record their calls in one log.
struct VorSignalFixture : ::testing::Test {
    Ref<VorSignal0> signal = runtime::make<VorSignal0>();
    std::string log;

    // Each call makes a new function object, so a test must keep the returned reference to remove
    // or look up that listener later.
    Ref<Function> listener(const std::string& name, std::function<void()> extra = {}) {
        return Function::make([this, name, extra](const Values&) {
            // The name is logged before the extra action, so the log shows the call even when the
            // action throws.
            log += name;
            if (extra) extra();
            return Value();
        });
    }
    void dispatch() { signal->dispatch0(); }
};

// The handler takes one argument although the signal it is used with sends two, so it also covers
// a listener that wants fewer than it is given.
struct Owner : runtime::Object {
    void onEvent(int32_t) { ++calls; }
    int calls = 0;
};

}  // namespace

TEST_F(VorSignalFixture, RegistrationOrderAndNoDuplicates) {
    auto a = listener("a"), b = listener("b");
    signal->add(a);
    signal->add(b);
    signal->add(a);
    signal->add(nullptr);
    dispatch();
    EXPECT_EQ(log, "ab");
    // Four adds leave two entries: the repeated listener and the null one are both ignored without
    // an error.
    EXPECT_EQ(signal->handlers.size(), 2u);
}

TEST_F(VorSignalFixture, OnceFlagMismatchThrowsAndKeepsRegistration) {
    auto a = listener("a");
    signal->addOnce(a);
    try {
        signal->add(a);
        // Reached only if add did not throw; without it a missing exception would let the test
        // pass.
        FAIL();
    } catch (const runtime::ThrownValue& e) {
        EXPECT_EQ(e.text(),
                  "You cannot addOnce() then add() the same listener without removing the relationship first.");
    }
    // The failed add must not turn the once-listener into a permanent one.
    EXPECT_TRUE(signal->handlers[0]->dispatchOnce);
}

TEST_F(VorSignalFixture, ListenerAddedDuringDispatchRunsInSameDispatch) {
    auto c = listener("c");
    // The new listener goes to the end of the list while the walk is still at the first entry, so
    // the walk reaches it after b and the log reads "abc".
    signal->add(listener("a", [&] { signal->add(c); }));
    signal->add(listener("b"));
    dispatch();
    EXPECT_EQ(log, "abc");
}

TEST_F(VorSignalFixture, RemovalDuringDispatchIsDeferred) {
    auto b = listener("b");
    bool hadDuring = false;
    signal->add(listener("a", [&] {
        signal->remove(b);
        hadDuring = signal->has(b);
    }));
    signal->add(b);
    dispatch();
    EXPECT_EQ(log, "ab");
    // The removal is only queued here, so b is still registered and still gets its call in this
    // dispatch. It is gone once the dispatch returns.
    EXPECT_TRUE(hadDuring);
    EXPECT_FALSE(signal->has(b));
}

TEST_F(VorSignalFixture, RemoveThenAddInsideDispatchLeavesItRemoved) {
    auto b = listener("b");
    signal->add(listener("a", [&] {
        signal->remove(b);
        // The earlier remove has not taken effect yet, so this add sees b as already registered
        // and does nothing. The queued removal then takes b out at the end, whatever the order of
        // the two calls suggests.
        signal->add(b);
    }));
    signal->add(b);
    dispatch();
    EXPECT_FALSE(signal->has(b));
}

TEST_F(VorSignalFixture, OnceListenerRunsOnceAndReAddOnceInsideIsDropped) {
    // Declared before it is assigned so that the lambda can capture it by reference and name
    // itself.
    Ref<Function> once;
    once = listener("o", [&] { signal->addOnce(once); });
    signal->addOnce(once);
    bool presentDuring = false;
    signal->add(listener("p", [&] { presentDuring = signal->has(once); }));
    dispatch();
    EXPECT_TRUE(presentDuring);
    dispatch();
    // The first dispatch logs "op" and the second only "p". The addOnce made inside the listener
    // found it still registered and so added nothing.
    EXPECT_EQ(log, "opp");
    EXPECT_FALSE(signal->has(once));
}

TEST_F(VorSignalFixture, ReAddWithAddInsideOnceListenerThrows) {
    Ref<Function> once;
    // The listener is still registered as a once-listener while it runs, so a plain add clashes
    // with that flag, and the exception passes out through the dispatch.
    once = listener("o", [&] { signal->add(once); });
    signal->addOnce(once);
    EXPECT_THROW(dispatch(), runtime::ThrownValue);
}

// A listener that empties or destroys the signal, or lets go of its last holder, goes on
// using its captures; the walk goes on to the listeners after it, and the emptying takes effect
// when the dispatch ends.
TEST(VorSignalTest, ListenerThatEmptiesDestroysOrDropsItsSignalGoesOn) {
    // As in the platform's event that runs a game's call: what the call lets go of waits.
    const runtime::DeferredRelease::Body event;
    enum class Deed { RemoveAll, Destroy, DropLastHolder };
    for (Deed deed : {Deed::RemoveAll, Deed::Destroy, Deed::DropLastHolder}) {
        SCOPED_TRACE(static_cast<int>(deed));
        Ref<VorSignal0> signal = runtime::make<VorSignal0>();
        std::weak_ptr<VorSignal0> watch = signal;
        std::string log;
        const std::string name(40, 'a');  // on the heap with the listener
        signal->add(Function::make([&, name](const Values&) {
            switch (deed) {
                case Deed::RemoveAll: signal->removeAll(); break;
                case Deed::Destroy: signal->destroy(); break;
                case Deed::DropLastHolder: signal = nullptr; break;
            }
            log += name.substr(0, 1);  // the captures, after the deed
            return Value();
        }));
        // Captures only the log, not the signal, because by the time it runs the first listener
        // may have dropped the signal.
        signal->add(Function::make([&log](const Values&) {
            log += "b";
            return Value();
        }));
        // Called through the pointer the only holder gives, as a field's signal is.
        signal->dispatch0();
        EXPECT_EQ(log, "ab");
        // The local reference is null in this case, so the checks below, which go through it, have
        // to be skipped.
        if (deed == Deed::DropLastHolder) {
            EXPECT_TRUE(watch.expired());
            continue;
        }
        EXPECT_FALSE(signal->processingListeners);
        EXPECT_TRUE(signal->handlers.empty());
        // Both remaining deeds leave the list empty, and this flag is what tells a destroyed
        // signal from one that was merely emptied.
        EXPECT_EQ(signal->destroyed, deed == Deed::Destroy);
        signal->dispatch0();
        EXPECT_EQ(log, "ab");
    }
}

// A listener that dispatches the signal again: the nested walk passes over what the outer one
// removed, a once-listener runs once, and the outer walk goes on over the list it walked.
TEST(VorSignalTest, NestedDispatchKeepsTheOuterRemovalsAndWalk) {
    enum class First { RemovesItself, AddedOnce, Plain };
    struct Case {
        First first;
        bool lastOnce;
        const char* calls;  // "a b c" call counts
    };
    // In the first case the outer walk calls a, then b, which starts the nested walk. That one
    // skips a and calls b and c, and the outer walk then calls c: 1, 2, 2. In the third case the
    // nested walk calls all three and uses up c, so the outer walk passes over it: 2, 2, 1.
    const Case cases[] = {
        {First::RemovesItself, false, "1 2 2"},
        {First::AddedOnce, false, "1 2 2"},
        // A once-listener the nested walk reached first is not called again by the outer one.
        {First::Plain, true, "2 2 1"},
    };
    for (const Case& c : cases) {
        auto signal = runtime::make<VorSignal0>();
        int a = 0, b = 0, last = 0;
        bool nested = false;
        Ref<Function> first;
        first = Function::make([&](const Values&) {
            ++a;
            if (c.first == First::RemovesItself) signal->remove(first);
            return Value();
        });
        auto second = Function::make([&](const Values&) {
            ++b;
            // The flag is set before the nested dispatch starts, so the second call of this
            // listener does not dispatch again and the recursion stops at one level.
            if (!std::exchange(nested, true)) signal->dispatch0();
            return Value();
        });
        auto third = Function::make([&](const Values&) {
            ++last;
            return Value();
        });
        if (c.first == First::AddedOnce) signal->addOnce(first);
        else signal->add(first);
        signal->add(second);
        if (c.lastOnce) signal->addOnce(third);
        else signal->add(third);
        signal->dispatch0();
        const std::string calls = std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(last);
        EXPECT_EQ(calls, c.calls) << static_cast<int>(c.first);
        EXPECT_FALSE(signal->processingListeners);
        // Removing itself and being added once both end with the listener gone, so only the plain
        // one is still there.
        EXPECT_EQ(signal->has(first), c.first == First::Plain);
        EXPECT_EQ(signal->has(third), !c.lastOnce);
        // Afterwards the list is walked as it stands.
        signal->dispatch0();
        // Two calls came from the nested pair. The flag is still set, so this dispatch adds
        // exactly one more.
        EXPECT_EQ(b, 3);
    }
}

TEST_F(VorSignalFixture, ThrowingListenerStillAppliesQueuedRemovals) {
    auto b = listener("b");
    signal->add(listener("a", [&] {
        signal->remove(b);
        throw runtime::ThrownValue("boom");
    }));
    signal->add(b);
    EXPECT_THROW(dispatch(), runtime::ThrownValue);
    // If the flag stayed set after an exception, later removals would be queued as though a
    // dispatch were still running.
    EXPECT_FALSE(signal->processingListeners);
    EXPECT_FALSE(signal->has(b));
}

TEST(VorSignalTest, BoundMethodIdentityAndArguments) {
    auto signal = VorTypedSignal::toSignal2();
    auto owner = runtime::make<Owner>();
    std::vector<Value> got;
    signal->add(Function::make([&](const Values& args) {
        got = args;
        return Value();
    }));
    signal->add(runtime::methodOf(owner, &Owner::onEvent));
    // Every methodOf call builds a new wrapper, so this holds only because wrappers are compared
    // by owner and method. The remove below relies on the same rule.
    EXPECT_TRUE(signal->has(runtime::methodOf(owner, &Owner::onEvent)));
    signal->dispatch.callWith({Value(1), Value("x")});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Value(1));
    EXPECT_EQ(got[1], Value("x"));
    EXPECT_EQ(owner->calls, 1);
    signal->remove(runtime::methodOf(owner, &Owner::onEvent));
    EXPECT_EQ(signal->handlers.size(), 1u);
    signal->destroy();
    EXPECT_TRUE(signal->getField("handlers").isNull());
    // A second destroy must be harmless even though the handler list is already null.
    signal->destroy();
}

TEST(VorSignalTest, DispatchFieldIsReachableByName) {
    auto signal = runtime::make<VorSignal0>();
    int calls = 0;
    signal->add(Function::make([&](const Values&) {
        ++calls;
        return Value();
    }));
    // Calls the signal through its dispatch value with an argument list instead of dispatch0, and
    // must reach the same listeners.
    VorTypedSignal::get_dispatch(signal)->call({});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal->classInfo().name(), "voruda.util._VorSignal.VorSignal0");
}
