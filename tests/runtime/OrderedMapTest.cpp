#include "runtime/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runtime::OrderedMap;

std::vector<std::string> orderedMapKeys(const OrderedMap<std::string, int>& map) { return map.keys(); }

// Small maps walk their entries, larger ones build a hash index: finds, replacements and
// removals answer the same on both sides of the change, and the insertion order holds.
TEST(OrderedMap, FindsReplacesAndRemovesInOrderAcrossTheIndexSize) {
    for (std::size_t count : {std::size_t(3), OrderedMap<std::string, int>::kIndexed,
                              OrderedMap<std::string, int>::kIndexed + 1, std::size_t(40)}) {
        SCOPED_TRACE(count);
        OrderedMap<std::string, int> map;
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < count; ++i) {
            expected.push_back("k" + std::to_string(i));
            map.set(expected.back(), int(i));
        }
        EXPECT_EQ(orderedMapKeys(map), expected);
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(*map.find(expected[i]), int(i));
        EXPECT_EQ(map.find("absent"), nullptr);
        EXPECT_FALSE(map.contains("absent"));

        // A replaced entry keeps its place.
        map.set("k0", 100);
        EXPECT_EQ(*map.find("k0"), 100);
        EXPECT_EQ(orderedMapKeys(map), expected);

        // Removing the first and a middle entry moves the later ones up, each still found.
        EXPECT_TRUE(map.remove("k0"));
        EXPECT_TRUE(map.remove(expected[count / 2]));
        EXPECT_FALSE(map.remove("k0"));
        expected.erase(expected.begin() + std::ptrdiff_t(count / 2));
        expected.erase(expected.begin());
        EXPECT_EQ(orderedMapKeys(map), expected);
        for (const std::string& key : expected) ASSERT_EQ(*map.find(key), std::stoi(key.substr(1)));

        // Added again, a removed key goes last.
        map["k0"] = 7;
        expected.push_back("k0");
        EXPECT_EQ(orderedMapKeys(map), expected);
        EXPECT_EQ(*map.find("k0"), 7);

        map.clear();
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(map.find("k1"), nullptr);
        map.set("k1", 1);
        EXPECT_EQ(*map.find("k1"), 1);
        EXPECT_EQ(map.size(), 1u);
    }
}

// A copy has entries and an index of its own: changing either map leaves the other as it was,
// whether the copy was made below the index size, above it, or by assignment over a map of the
// other kind.
TEST(OrderedMap, CopiesAreIndependentOnBothSidesOfTheIndexSize) {
    const std::size_t big = OrderedMap<std::string, int>::kIndexed + 4;
    for (std::size_t count : {std::size_t(2), big}) {
        SCOPED_TRACE(count);
        OrderedMap<std::string, int> original;
        for (std::size_t i = 0; i < count; ++i) original.set("k" + std::to_string(i), int(i));
        OrderedMap<std::string, int> copy(original);
        OrderedMap<std::string, int> assigned;
        for (std::size_t i = 0; i < big + 3; ++i) assigned.set("other" + std::to_string(i), 0);
        assigned = original;

        original.set("k0", 50);
        original.set("added", 1);
        EXPECT_TRUE(original.remove("k1"));
        for (const auto* map : {&copy, &assigned}) {
            EXPECT_EQ(map->size(), count);
            EXPECT_EQ(*map->find("k0"), 0);
            ASSERT_NE(map->find("k1"), nullptr);
            EXPECT_EQ(*map->find("k" + std::to_string(count - 1)), int(count - 1));
            EXPECT_EQ(map->find("added"), nullptr);
            EXPECT_EQ(map->find("other0"), nullptr);
        }
        EXPECT_EQ(*original.find("k0"), 50);
        EXPECT_EQ(original.size(), count);

        // Growing the copy past the index size and emptying it keeps it answering right.
        for (std::size_t i = 0; i < big; ++i) copy.set("more" + std::to_string(i), int(i));
        EXPECT_EQ(*copy.find("more3"), 3);
        EXPECT_EQ(original.find("more3"), nullptr);
        copy.clear();
        EXPECT_EQ(copy.find("k0"), nullptr);
        copy.set("k0", 9);
        EXPECT_EQ(*copy.find("k0"), 9);

        // A moved map takes the entries; the moved-from one is empty and usable.
        OrderedMap<std::string, int> moved(std::move(original));
        EXPECT_EQ(*moved.find("k0"), 50);
        EXPECT_TRUE(original.empty());  // NOLINT(bugprone-use-after-move)
        original.set("again", 2);
        EXPECT_EQ(*original.find("again"), 2);
    }
}

}  // namespace
