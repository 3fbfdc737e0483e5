/*
 * Checks the array helpers, the sort comparator with the stable sort, the value range and the enum
 * registry of the util package. The removal helpers change the caller's vector as well as
 * returning it, so one vector runs through successive calls and each expectation builds on the one
 * before. Boxed arrays are tested apart, because there element equality depends on what the value
 * holds. The enum test registers the classes before it looks any up by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/StableSort.h"
#include "runtime/ThrownValue.h"
#include "voruda/util/FoundationClasses.h"
#include "voruda/util/VorArrayUtil.h"
#include "voruda/util/VorAxes.h"
#include "voruda/util/VorRange.h"
#include "voruda/util/VorSaveStatus.h"
#include "voruda/util/VorSort.h"

using namespace voruda::util;
using runtime::Array;
using runtime::Value;

TEST(VorArrayUtilTest, ShrinkingHelpers) {
    struct Len {
        int32_t to;
        std::vector<int> expected;
    };
    // The length can only shrink: 5 exceeds the four elements and -1 is negative, so both leave
    // the vector as it was, while 0 empties it.
    for (Len c : {Len{2, {1, 2}}, Len{4, {1, 2, 3, 4}}, Len{5, {1, 2, 3, 4}}, Len{-1, {1, 2, 3, 4}}, Len{0, {}}}) {
        std::vector<int> v{1, 2, 3, 4};
        EXPECT_EQ(VorArrayUtil::setLength(v, c.to), c.expected) << c.to;
    }
    std::vector<char> s{'a', 'b', 'c', 'd'};
    // The last element fills the hole, so order is not kept: d overwrites b at index 1 and the
    // tail is dropped. An index past the end, such as 7 below, changes nothing.
    EXPECT_EQ(VorArrayUtil::swapAndPop(s, 1), (std::vector<char>{'a', 'd', 'c'}));
    EXPECT_EQ(VorArrayUtil::swapAndPop(s, 2), (std::vector<char>{'a', 'd'}));
    EXPECT_EQ(VorArrayUtil::swapAndPop(s, 7), (std::vector<char>{'a', 'd'}));
    std::vector<char> f{'a', 'b', 'c', 'b'};
    // One match goes per call: the other b is still there afterwards.
    EXPECT_EQ(VorArrayUtil::fastSplice(f, 'b'), (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_EQ(VorArrayUtil::fastSplice(f, 'z'), (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_EQ(VorArrayUtil::flatten2DArray_Int({{1, 2}, {}, {3}}), (std::vector<int32_t>{1, 2, 3}));
}

TEST(VorArrayUtilTest, DynamicArrays) {
    EXPECT_EQ(VorArrayUtil::clearArray(nullptr), nullptr);
    auto inner = Array::make({Value("b"), Value("c")});
    auto outer = Array::make({Value("a"), Value(inner)});
    VorArrayUtil::clearArray(outer);
    EXPECT_EQ(inner->length(), 2);
    // The shallow clear above left inner's two elements alone but dropped it from outer, so it is
    // pushed again for the recursive clear to reach it.
    outer->push(Value(inner));
    VorArrayUtil::clearArray(outer, true);
    EXPECT_EQ(outer->length(), 0);
    EXPECT_EQ(inner->length(), 0);

    EXPECT_TRUE(VorArrayUtil::last(Array::make()).isNull());
    EXPECT_EQ(VorArrayUtil::last(Array::make({Value(1), Value(2), Value(3)})), Value(3));
    auto a12 = Array::make({Value(1), Value(2.0)});
    EXPECT_TRUE(VorArrayUtil::equals(nullptr, nullptr));
    // Numbers compare by value across types: the double 2.0 equals the integer 2.
    EXPECT_TRUE(VorArrayUtil::equals(a12, Array::make({Value(1), Value(2)})));
    EXPECT_FALSE(VorArrayUtil::equals(a12, Array::make({Value(1), Value(2), Value(3)})));
    EXPECT_FALSE(VorArrayUtil::equals(a12, nullptr));
    auto r1 = runtime::make<VorRange<int32_t>>(1, 2);
    auto r2 = runtime::make<VorRange<int32_t>>(1, 2);
    // Objects compare by identity: r1 and r2 have the same bounds, yet differ here. Strings
    // compare by content.
    EXPECT_FALSE(VorArrayUtil::equals(Array::make({Value(r1)}), Array::make({Value(r2)})));
    EXPECT_TRUE(VorArrayUtil::contains(Array::make({Value("x"), Value(r1)}), Value(std::string("x"))));
    EXPECT_FALSE(VorArrayUtil::contains(Array::make({Value(r1)}), Value(r2)));
}

TEST(VorSortTest, ComparatorsAndStability) {
    EXPECT_EQ(VorSort::byValues(VorSort::ASCENDING, 1, 2), -1);
    EXPECT_EQ(VorSort::byValues(VorSort::ASCENDING, 2, 1), 1);
    EXPECT_EQ(VorSort::byValues(VorSort::DESCENDING, 1, 2), 1);
    // NaN is neither below nor above 1, so the comparator reports a tie.
    EXPECT_EQ(VorSort::byValues(VorSort::ASCENDING, 1, NAN), 0);
    struct Item {
        double y;
        int id;
    };
    std::vector<Item> items;
    // The keys cycle through 0, 2, 4, 1, 3, so each occurs eight times, and id records the
    // insertion order.
    for (int i = 0; i < 40; ++i) items.push_back({static_cast<double>((i * 7) % 5), i});
    runtime::StableSort::sort(items, [](const Item& a, const Item& b) { return VorSort::byValues(VorSort::ASCENDING, a.y, b.y); });
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_LE(items[i - 1].y, items[i].y);
        if (items[i - 1].y == items[i].y) {
            EXPECT_LT(items[i - 1].id, items[i].id);
        }
    }
}

TEST(VorRangeTest, EndDefaultsAndEquality) {
    auto r = runtime::make<VorRange<int32_t>>(3);
    EXPECT_EQ(r->end, 3);
    EXPECT_TRUE(r->active);
    auto other = runtime::make<VorRange<int32_t>>(3, 3);
    // The active flag takes no part in equality.
    other->active = false;
    EXPECT_TRUE(r->equals(other));
    EXPECT_EQ(runtime::make<VorRange<int32_t>>(1, 5)->toString(), "(start: 1 | end: 5)");
    auto texts = runtime::make<VorRange<std::string>>(std::string("a"));
    EXPECT_TRUE(texts->equals(runtime::make<VorRange<std::string>>(std::string("a"), std::string("a"))));
}

TEST(VorEnumTest, NamesIndicesAndErrors) {
    registerFoundationClasses();
    EXPECT_EQ(Value(runtime::enumValue(VorAxes::XY)).toString(), "XY");
    EXPECT_EQ(Value(runtime::enumValue(VorSaveStatus::ERROR)).toString(), "ERROR");
    const auto& axes = runtime::ClassRegistry::requireEnum("voruda.util.VorAxes");
    EXPECT_EQ(axes.createByIndex(1), runtime::enumValue(VorAxes::Y));
    EXPECT_EQ(axes.create("X"), runtime::enumValue(VorAxes::X));
    try {
        axes.create("Z");
        FAIL();
    } catch (const runtime::ThrownValue& e) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(e.text().rfind("Invalid enum constructor for ", 0), 0u);
    }
    try {
        axes.create("X", {Value(1)});
        FAIL();
    } catch (const runtime::ThrownValue& e) {
        EXPECT_EQ(e.text().rfind("Invalid enum arg count for ", 0), 0u);
    }
    EXPECT_NE(runtime::ClassRegistry::find("voruda.util._VorSignal.VorSignal4"), nullptr);
    EXPECT_NE(runtime::ClassRegistry::find("voruda.util.VorStringUtil"), nullptr);
}
