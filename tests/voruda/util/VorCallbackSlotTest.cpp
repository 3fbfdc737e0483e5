#include "voruda/util/VorCallbackSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <type_traits>

#include "runtime/Function.h"
#include "runtime/Value.h"
#include "tests/support/Cost.h"

namespace {

using Slot = voruda::util::VorCallbackSlot<int(int)>;

// A slot behaves as the std::function it stands for: empty until a callable is assigned (an
// empty function or nullptr empties it), called through the function it gives, copied with a
// state of its own, moved; a std::function made from it in any form is its function.
TEST(VorCallbackSlot, BehavesAsTheFunctionItHolds) {
    Slot slot;
    EXPECT_FALSE(slot);
    EXPECT_TRUE(slot == nullptr);
    EXPECT_FALSE(std::function<int(int)>(slot));
    std::function<int(int)> fromEmpty = slot;
    EXPECT_FALSE(fromEmpty);
    EXPECT_THROW(slot.function()(1), std::bad_function_call);

    auto call = [](const Slot& s, int v) { return std::function<int(int)>(s)(v); };
    int calls = 0;
    slot = [&calls](int v) {
        ++calls;
        return v + 1;
    };
    EXPECT_TRUE(slot);
    EXPECT_FALSE(slot == nullptr);
    EXPECT_EQ(call(slot, 2), 3);

    // A copy keeps the function it was made with when the original is given another one.
    Slot copy = slot;
    Slot assigned;
    assigned = slot;
    slot = [](int v) { return v * 10; };
    EXPECT_EQ(call(slot, 2), 20);
    EXPECT_EQ(call(copy, 2), 3);
    EXPECT_EQ(call(assigned, 4), 5);
    // A lambda's own state is copied with it, as std::function copies it.
    Slot counting = [n = 0](int v) mutable { return n += v; };
    std::function<int(int)> taken = counting;
    EXPECT_EQ(taken(5), 5);
    EXPECT_EQ(taken(5), 10);
    EXPECT_EQ(call(counting, 1), 1);

    Slot moved = std::move(copy);
    EXPECT_EQ(call(moved, 0), 1);

    slot = std::function<int(int)>();
    EXPECT_FALSE(slot);
    moved = nullptr;
    EXPECT_FALSE(moved);
    Slot fromNull(nullptr);
    EXPECT_FALSE(fromNull);
    EXPECT_EQ(calls, 4);

    EXPECT_THROW(fromNull.call(1), std::bad_function_call);
    Slot direct = [](int v) { return v - 1; };
    EXPECT_EQ(direct.call(8), 7);
}

// A call runs a function that lives until it returns: a callback that clears its own slot,
// replaces it, or destroys the slot's owner goes on using its captures (the sanitizer sees a
// use of freed memory otherwise), and the slot is as the callback left it.
TEST(VorCallbackSlot, ACallOutlivesWhatTheCallbackDoesToItsSlot) {
    struct Owner {
        Slot slot;
    };
    enum class Deed { Clear, Replace, DestroyOwner, ClearThenCallAgain };
    for (Deed deed : {Deed::Clear, Deed::Replace, Deed::DestroyOwner, Deed::ClearThenCallAgain}) {
        SCOPED_TRACE(static_cast<int>(deed));
        auto owner = std::make_unique<Owner>();
        std::string heard;
        const std::string words(64, 'w');  // long enough to live on the heap with the lambda
        int depth = 0;
        owner->slot = [&, words](int v) {
            ++depth;
            switch (deed) {
            case Deed::Clear: owner->slot = nullptr; break;
            case Deed::Replace: owner->slot = [](int w) { return -w; }; break;
            case Deed::DestroyOwner: owner.reset(); break;
            case Deed::ClearThenCallAgain:
                // A nested call through the same slot while the outer one runs holds it twice.
                if (depth == 1) owner->slot.call(v);
                owner->slot = nullptr;
                break;
            }
            heard += words;  // the captures are used after the deed
            return v + static_cast<int>(words.size());
        };
        EXPECT_EQ(owner->slot.call(1), 65);
        EXPECT_EQ(heard.size(), words.size() * (deed == Deed::ClearThenCallAgain ? 2 : 1));
        switch (deed) {
        case Deed::Clear:
        case Deed::ClearThenCallAgain: EXPECT_FALSE(owner->slot); break;
        case Deed::Replace: EXPECT_EQ(owner->slot.call(3), -3); break;
        case Deed::DestroyOwner: EXPECT_FALSE(owner); break;
        }
    }
}

// A call allocates nothing, and an empty slot is one pointer.
TEST(VorCallbackSlot, ACallIsCheap) {
    static_assert(sizeof(Slot) == sizeof(void*));
    Slot slot = [big = std::string(100, 'b')](int v) { return v + static_cast<int>(big.size()); };
    int sum = 0;
    const testsupport::Cost cost = testsupport::Cost::of([&] {
        for (int i = 0; i < 100; ++i) sum += slot.call(i);
    });
    EXPECT_EQ(sum, 100 * 100 + 4950);
    if (cost.allocations) {
        EXPECT_EQ(*cost.allocations, 0);
    }
}

// By name a slot reads as a function value (null when empty) and is written from one.
TEST(VorCallbackSlot, ConvertsToAndFromValues) {
    using Named = voruda::util::VorCallbackSlot<void(const std::optional<std::string>&)>;
    Named empty;
    EXPECT_TRUE(runtime::toValue(empty).isNull());

    std::string heard;
    Named slot = [&heard](const std::optional<std::string>& name) { heard = name.value_or("none"); };
    runtime::Value value = runtime::toValue(slot);
    ASSERT_TRUE(value.asFunction());
    value.asFunction()->call(runtime::Values{runtime::Value(std::string("walk"))});
    EXPECT_EQ(heard, "walk");

    Named back = runtime::fromValue<Named>(runtime::Value(runtime::Function::make([&heard](const runtime::Values& args) {
        heard = "by value " + args.at(0).asString();
        return runtime::Value();
    })));
    ASSERT_TRUE(back);
    back.function()(std::string("run"));
    EXPECT_EQ(heard, "by value run");
    EXPECT_FALSE(runtime::fromValue<Named>(runtime::Value()));
}

}  // namespace

namespace {

using ValueSlot = voruda::util::VorCallbackSlot<runtime::Function>;

// A function value's slot shares the function (its identity), reads as the reference, and a
// call holds it: a listener that empties or replaces its slot, or destroys the owner, goes on.
TEST(VorCallbackSlot, AFunctionValueSlotHoldsItsCall) {
    struct Owner {
        ValueSlot slot;
    };
    enum class Deed { Clear, Replace, DestroyOwner };
    for (Deed deed : {Deed::Clear, Deed::Replace, Deed::DestroyOwner}) {
        SCOPED_TRACE(static_cast<int>(deed));
        auto owner = std::make_unique<Owner>();
        std::string heard;
        const std::string words(64, 'v');
        runtime::Ref<runtime::Function> replacement = runtime::Function::make([](const runtime::Values&) {
            return runtime::Value(7);
        });
        owner->slot = runtime::Function::make([&, words](const runtime::Values& args) {
            switch (deed) {
            case Deed::Clear: owner->slot = nullptr; break;
            case Deed::Replace: owner->slot = replacement; break;
            case Deed::DestroyOwner: owner.reset(); break;
            }
            heard += words + args.at(0).asString();
            return runtime::Value(1);
        });
        EXPECT_EQ(owner->slot.call(std::string("!")).asInt(), 1);
        EXPECT_EQ(heard, words + "!");
        if (deed == Deed::Replace) {
            EXPECT_TRUE(owner->slot == replacement);
            EXPECT_EQ(owner->slot.callWith({}).asInt(), 7);
        } else if (deed == Deed::Clear) {
            EXPECT_FALSE(owner->slot);
            EXPECT_TRUE(owner->slot == nullptr);
            EXPECT_THROW(owner->slot.callWith({}), std::bad_function_call);
        }
    }

    // Shared identity, and by name it reads and writes as the function value.
    runtime::Ref<runtime::Function> f = runtime::Function::make([](const runtime::Values&) { return runtime::Value(); });
    ValueSlot a = f;
    ValueSlot b = a;
    EXPECT_TRUE(a == b);
    const runtime::Ref<runtime::Function>& asRef = b;
    EXPECT_EQ(asRef, f);
    EXPECT_EQ(runtime::toValue(a).asFunction(), f);
    EXPECT_TRUE(runtime::fromValue<ValueSlot>(runtime::Value(f)) == f);
    EXPECT_FALSE(runtime::fromValue<ValueSlot>(runtime::Value()));
}

// What a slot gives out is a copy that holds the function: there is no reference to reach and
// call in place, so the shapes that would (a reference kept, a cast, std::invoke, a call split
// over two lines) run a held function whose callback clears its own slot.
TEST(VorCallbackSlot, GivesOutNoReferenceToItsFunction) {
    static_assert(!std::is_invocable_v<Slot&, int> && !std::is_invocable_v<ValueSlot&>);
    static_assert(!std::is_reference_v<decltype(std::declval<const Slot&>().function())>);
    static_assert(!std::is_reference_v<decltype(std::declval<const ValueSlot&>().function())>);
    static_assert(!std::is_convertible_v<ValueSlot&, runtime::Ref<runtime::Function>&>);
    static_assert(!std::is_convertible_v<Slot&, Slot::Function&>);

    using Call = std::function<void(const ValueSlot&)>;
    const std::pair<const char*, Call> shapes[] = {
        {"kept reference", [](const ValueSlot& slot) {
             const auto& f = slot.function();
             f->call({});
         }},
        {"cast", [](const ValueSlot& slot) { static_cast<const runtime::Ref<runtime::Function>&>(slot)->call({}); }},
        {"invoke", [](const ValueSlot& slot) {
             using Method = runtime::Value (runtime::Function::*)(const runtime::Values&) const;
             std::invoke(static_cast<Method>(&runtime::Function::call), slot.function(), runtime::Values{});
         }},
        {"split", [](const ValueSlot& slot) {
             const runtime::Ref<runtime::Function>& f =
                 slot;
             f
                 ->call({});
         }},
    };
    for (const auto& [shape, call] : shapes) {
        SCOPED_TRACE(shape);
        auto slot = std::make_unique<ValueSlot>();
        std::string heard;
        const std::string words(64, 'w');
        *slot = runtime::Function::make([&, words](const runtime::Values&) {
            *slot = nullptr;
            heard += words;
            return runtime::Value();
        });
        call(*slot);
        EXPECT_EQ(heard, words);
        EXPECT_FALSE(*slot);
    }
}

}  // namespace
