/*
 * Checks the dynamic Value type (equality, text, enum values, functions, lenient reads) and then
 * the array access and sorting helpers. Most Value rules are laid out as tables of inputs and
 * expected results, walked by a loop at the end of the test. The enum cases draw on two
 * descriptions held in function-local statics, so the tests see the same EnumInfo and its shared
 * argument-less values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ArrayAccess.h"
#include "runtime/Convert.h"
#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/StableSort.h"
#include "runtime/ThrownValue.h"

using namespace runtime;

namespace {

// The number beside each constructor name is its argument count; create refuses a call whose
// arguments do not match it.
const EnumInfo& shapeEnum() {
    static EnumInfo info("test.Shape", std::vector<EnumInfo::Constructor>{{"Dot", 0}, {"Circle", 1}, {"Box", 2}});
    return info;
}

// Same constructors with the prefixed text form, where the last segment of the enum name goes in
// front: test.sub.Shape gives Shape.Dot.
const EnumInfo& prefixedShapeEnum() {
    static EnumInfo info("test.sub.Shape", std::vector<EnumInfo::Constructor>{{"Dot", 0}, {"Circle", 1}},
                         EnumInfo::TextForm::PREFIXED);
    return info;
}

// The two functions differ in sign, so the result of a call shows which one was wrapped.
int freeA(int32_t x) { return x; }
int freeB(int32_t x) { return -x; }

TEST(Value, EqualityTable) {
    auto arr = Array::make({1, 2});
    auto obj = AnonObject::make();
    auto& shapes = shapeEnum();
    struct Case {
        Value a, b;
        bool equal;
    };
    // Numbers compare by value across int and float, but a bool or a string never equals a number
    // here. Arrays and objects compare by identity, enum values by constructor and arguments. NaN
    // is unequal to NaN, as in IEEE arithmetic.
    const Case cases[] = {
        {Value(), Value(), true},
        {Value(), Value(0), false},
        {Value(1), Value(1.0), true},
        {Value(1), Value(1.5), false},
        {Value(true), Value(1), false},
        {Value("a"), Value(std::string("a")), true},
        {Value("1"), Value(1), false},
        {Value(arr), Value(arr), true},
        {Value(arr), Value(Array::make({1, 2})), false},
        {Value(obj), Value(obj), true},
        {Value(obj), Value(AnonObject::make()), false},
        {Value(shapes.create("Dot")), Value(shapes.createByIndex(0)), true},
        {Value(shapes.create("Circle", {Value(2)})), Value(shapes.create("Circle", {Value(2.0)})), true},
        {Value(shapes.create("Circle", {Value(2)})), Value(shapes.create("Circle", {Value(3)})), false},
        {Value(shapes.create("Box", {Value(1), Value("x")})), Value(shapes.create("Box", {Value(1), Value("x")})), true},
        {Value(std::numeric_limits<double>::quiet_NaN()), Value(std::numeric_limits<double>::quiet_NaN()), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
        // The swapped comparison checks that equality is symmetric when the two sides hold
        // different types.
        EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal) << "case " << i;
    }
    // Argument-less constructors are shared values.
    EXPECT_EQ(shapes.create("Dot").get(), shapes.value(0).get());
}

TEST(Value, TextConversionTable) {
    auto anon = AnonObject::make();
    // The order of these two calls matters, since the expected text lists x before name.
    anon->set("x", 1);
    anon->set("name", "n");
    struct Case {
        Value v;
        const char* text;
    };
    const Case cases[] = {
        {Value(), "null"},
        {Value(true), "true"},
        {Value(-3), "-3"},
        {Value(2.0), "2"},
        {Value(0.5), "0.5"},
        {Value("text"), "text"},
        {Value(Array::make({1, Value(), "a"})), "[1,null,a]"},
        {Value(anon), "{ x : 1, name : n }"},
        {Value(shapeEnum().create("Dot")), "Dot"},
        {Value(shapeEnum().create("Circle", {Value(1.5)})), "Circle(1.5)"},
        {Value(prefixedShapeEnum().create("Dot")), "Shape.Dot"},
        {Value(prefixedShapeEnum().create("Circle", {Value(2)})), "Shape.Circle(2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.toString(), c.text);
}

TEST(Value, EnumResolutionErrors) {
    try {
        shapeEnum().create("Triangle");
        // FAIL returns from the test, so a create that does not throw also skips the second half.
        FAIL();
    } catch (const ThrownValue& e) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(e.text().rfind("Invalid enum constructor for ", 0), 0u);
        EXPECT_NE(e.text().find("Triangle"), std::string::npos);
    }
    try {
        // Circle wants one argument and gets none, so the name resolves and the count is what
        // fails.
        shapeEnum().create("Circle");
        FAIL();
    } catch (const ThrownValue& e) {
        EXPECT_EQ(e.text().rfind("Invalid enum arg count for ", 0), 0u);
        EXPECT_NE(e.text().find("Circle"), std::string::npos);
    }
}

TEST(Value, FunctionIdentity) {
    auto a1 = functionOf(&freeA), a2 = functionOf(&freeA), b = functionOf(&freeB);
    // Two wrappers of the same function pointer are equal. The lambdas below are equal only to
    // themselves, even with identical bodies, since each make call creates a separate function.
    EXPECT_TRUE(Value(a1) == Value(a2));
    EXPECT_FALSE(Value(a1) == Value(b));
    EXPECT_EQ((*a1)(5).asInt(), 5);
    EXPECT_EQ(b->call({Value(5)}).asInt(), -5);
    auto l1 = Function::make([](const Values&) { return Value(1); });
    auto l2 = Function::make([](const Values&) { return Value(1); });
    EXPECT_FALSE(Value(l1) == Value(l2));
    EXPECT_TRUE(Value(l1) == Value(l1));
}

TEST(Value, LenientReads) {
    // Conversion to int cuts toward zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_EQ(Value(-2.9).asInt(), -2);
    EXPECT_EQ(Value(3).asFloat(), 3.0);
    // Reading as an unrelated type gives that type's default rather than a conversion: Value(1) as
    // a string is empty, not "1".
    EXPECT_EQ(Value("x").asInt(), 0);
    EXPECT_EQ(Value(1).asString(), "");
    EXPECT_FALSE(Value(1).asBool());
    // An empty reference turns into a plain null Value, so callers need not tell the two apart.
    EXPECT_EQ(Value(Ref<Array>()).type(), Value::Type::Null);
}

TEST(ArrayAccess, OutOfRangeReadsAndGrowingWrites) {
    std::vector<int32_t> ints{1, 2};
    EXPECT_EQ(ArrayAccess::get(ints, 5), 0);
    EXPECT_EQ(ArrayAccess::get(ints, -1), 0);
    // Writing index 4 of a two-item vector grows it to five and fills the gap at 2 and 3 with
    // zeros.
    ArrayAccess::set(ints, 4, 9);
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2, 0, 0, 9}));
    // A negative index has no place to grow to, and the size stays at five.
    ArrayAccess::set(ints, -1, 7);
    EXPECT_EQ(ints.size(), 5u);

    // std::vector<bool> hands out proxies rather than references to bool, so get has to cope with
    // an element type unlike the others.
    std::vector<bool> flags;
    EXPECT_FALSE(ArrayAccess::get(flags, 3));

    auto a = Array::make();
    EXPECT_TRUE(a->get(2).isNull());
    a->set(2, "x");
    EXPECT_EQ(a->length(), 3);
    EXPECT_TRUE(a->get(0).isNull());
    EXPECT_EQ(a->get(2).asString(), "x");
}

TEST(StableSort, KeepsEqualItemsInOrder) {
    std::vector<std::pair<int, int>> items;
    // The keys run 0, 2, 4, 1, 3 and repeat, giving 20 items for each of five keys. The second
    // member records insertion order, which must still rise within a key after sorting.
    for (int i = 0; i < 100; ++i) items.push_back({(i * 7) % 5, i});
    StableSort::sort(items, [](const auto& a, const auto& b) { return a.first - b.first; });
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].first, items[i].first);
        if (items[i - 1].first == items[i].first) {
            ASSERT_LT(items[i - 1].second, items[i].second);
        }
    }
}

TEST(StableSort, ToleratesInconsistentComparator) {
    std::vector<int> items;
    for (int i = 0; i < 500; ++i) items.push_back(i);
    unsigned state = 12345;
    // The comparator ignores its arguments and returns -1, 0 or 1 from a fixed-seed sequence. It
    // breaks the ordering std::sort requires, where the behaviour would be undefined, so
    // StableSort must not depend on consistent answers.
    StableSort::sort(items, [&](int, int) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 3) - 1;
    });
    // The order is arbitrary at this point, so a properly sorted copy is compared with 0 to 499 to
    // show that no item was lost or duplicated.
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 500; ++i) ASSERT_EQ(sorted[i], i);
}

}  // namespace
