#include "voruda/util/VorCallbackSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "runtime/Function.h"
#include "runtime/Value.h"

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
