/*
 * Checks the y comparator on its own, as the order of a group sort, and when called by name
 * through reflection. The sort direction is also the sign of the result: -1 under ASCENDING
 * becomes 1 under DESCENDING for the same pair.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "voruda/VorBasic.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/util/VorSort.h"

using runtime::make;
using runtime::Ref;
using voruda::VorBasic;
using voruda::VorObject;
using voruda::group::VorTypedGroup;
using voruda::util::VorSort;

namespace {

class VorSortByYTest : public ::testing::Test {
protected:
    void SetUp() override {
        voruda::VorG::initStatics();
        VorObject::initStatics();
    }
    static Ref<VorObject> at(double y) { return make<VorObject>(0, y, 1, 1); }
};

// A result of 0 covers three cases: equal y, a null on either side, and a VorBasic, which has no y
// to compare.
TEST_F(VorSortByYTest, ComparesYAndTreatsMissingOrUnpositionedAsEqual) {
    auto low = at(1), high = at(2);
    EXPECT_EQ(VorSort::byY(VorSort::ASCENDING, low, high), -1);
    EXPECT_EQ(VorSort::byY(VorSort::ASCENDING, high, low), 1);
    EXPECT_EQ(VorSort::byY(VorSort::DESCENDING, low, high), 1);
    EXPECT_EQ(VorSort::byY(VorSort::ASCENDING, low, at(1)), 0);
    EXPECT_EQ(VorSort::byY(VorSort::ASCENDING, low, nullptr), 0);
    EXPECT_EQ(VorSort::byY(VorSort::ASCENDING, nullptr, low), 0);
    EXPECT_EQ(VorSort::byY(VorSort::ASCENDING, make<VorBasic>(), low), 0);
}

// The two objects at y 10, indices 1 and 3, show stability. Ascending gives 1, 3, 2, 0 and
// descending gives 0, 2, 1, 3, so the tied pair keeps its order instead of being reversed with the
// rest.
TEST_F(VorSortByYTest, SortsAGroupStablyAndByName) {
    auto group = make<VorTypedGroup>();
    std::vector<Ref<VorObject>> objects;
    for (double y : {30.0, 10.0, 20.0, 10.0}) {
        objects.push_back(at(y));
        group->add(objects.back());
    }
    group->sort(VorSort::byY, VorSort::ASCENDING);
    EXPECT_EQ(*group->members, (VorTypedGroup::Members{objects[1], objects[3], objects[2], objects[0]}));
    group->sort(VorSort::byY, VorSort::DESCENDING);
    EXPECT_EQ(*group->members, (VorTypedGroup::Members{objects[0], objects[2], objects[1], objects[3]}));

    runtime::Value result = runtime::Reflect::callMethod(runtime::Value(&VorSort::staticClassInfo()), "byY",
                                                         {runtime::Value(VorSort::ASCENDING), runtime::Value(objects[0]),
                                                          runtime::Value(objects[1])});
    EXPECT_EQ(result.asInt(), 1);
}

}  // namespace
