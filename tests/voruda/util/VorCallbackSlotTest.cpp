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
// empty function or nullptr empties it), called with its arguments, copied with a state of its
// own, moved, and turned back into a std::function.
TEST(VorCallbackSlot, BehavesAsTheFunctionItHolds) {
    Slot slot;
    EXPECT_FALSE(slot);
    EXPECT_TRUE(slot == nullptr);
    EXPECT_THROW(slot(1), std::bad_function_call);
    EXPECT_FALSE(std::function<int(int)>(slot));

    int calls = 0;
    slot = [&calls, total = 0](int v) mutable {
        ++calls;
        return total += v;
    };
    EXPECT_TRUE(slot);
    EXPECT_EQ(slot(2), 2);
    EXPECT_EQ(slot(3), 5);

    // The copy carries the lambda's state as it was and goes on apart from the original.
    Slot copy = slot;
    EXPECT_EQ(copy(10), 15);
    EXPECT_EQ(slot(1), 6);
    Slot assigned;
    assigned = copy;
    EXPECT_EQ(assigned(1), 16);
    EXPECT_EQ(copy(1), 16);

    std::function<int(int)> asFunction = slot;
    EXPECT_EQ(asFunction(4), 10);
    EXPECT_EQ(slot(0), 6);  // a copy of its own as well

    Slot moved = std::move(copy);
    EXPECT_EQ(moved(0), 16);

    slot = std::function<int(int)>();
    EXPECT_FALSE(slot);
    moved = nullptr;
    EXPECT_FALSE(moved);
    Slot fromNull(nullptr);
    EXPECT_FALSE(fromNull);
    EXPECT_EQ(calls, 9);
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
    back(std::string("run"));
    EXPECT_EQ(heard, "by value run");
    EXPECT_FALSE(runtime::fromValue<Named>(runtime::Value()));
}

}  // namespace
