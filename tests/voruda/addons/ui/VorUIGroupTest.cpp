#include "voruda/addons/ui/VorUIGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/CameraFixture.h"
#include "tests/voruda/addons/ui/SizeRecordingGroup.h"
#include "tests/voruda/addons/ui/WidthCountingRegion.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

using runtime::make;
using runtime::Ref;
using voruda::VorSprite;
using voruda::addons::ui::VorUIGroup;
using voruda::math::VorRect;

namespace {

using testsupport::SizeRecordingGroup;

class VorUIGroupTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::startCameraGame(1, 1, true); }
    void TearDown() override {
        for (auto& g : groups) g->destroy();
        testsupport::endCameraGame();
    }
    static Ref<VorSprite> sprite(double x, double y, int w, int h) {
        auto s = make<VorSprite>(x, y);
        s->makeGraphic(w, h);
        return s;
    }
    template <class G = VorUIGroup>
    Ref<G> group(double x = 0, double y = 0) {
        auto g = make<G>(x, y);
        groups.push_back(g);
        return g;
    }
    std::vector<Ref<VorUIGroup>> groups;
};

TEST_F(VorUIGroupTest, BoundsCountAPlainSpriteByPositionAndAWidgetByItsBox) {
    auto empty = group();
    EXPECT_EQ(empty->get_width(), 0);
    EXPECT_EQ(empty->get_height(), 0);
    auto rect = make<VorRect>(1, 2, 3, 4);
    empty->calcBounds(rect);
    EXPECT_EQ(rect->x, 1);
    EXPECT_EQ(rect->width, 3);

    auto one = group();
    one->add(sprite(10, 20, 30, 40));
    one->calcBounds(rect);
    EXPECT_EQ(rect->x, 10);
    EXPECT_EQ(rect->y, 20);
    EXPECT_EQ(rect->width, 30);
    EXPECT_EQ(rect->height, 40);

    // Plain sprites: positions only reach the setters; the rectangle reads the group's extent.
    auto plain = group<SizeRecordingGroup>();
    plain->add(sprite(0, 0, 10, 10));
    plain->add(sprite(50, 5, 10, 10));
    ASSERT_FALSE(plain->widths.empty());
    EXPECT_EQ(plain->widths.back(), 50);
    EXPECT_EQ(plain->heights.back(), 5);
    plain->calcBounds(rect);
    EXPECT_EQ(rect->width, 60);
    EXPECT_EQ(rect->height, 15);

    // A widget member counts with its width and height.
    auto outer = group<SizeRecordingGroup>();
    auto inner = group(40, 5);
    inner->add(sprite(0, 0, 10, 10));
    outer->add(sprite(0, 0, 10, 10));
    outer->add(inner);
    EXPECT_EQ(outer->widths.back(), 50);
    EXPECT_EQ(outer->heights.back(), 15);
}

TEST_F(VorUIGroupTest, BoundsFollowOnlyAddAndRemoveAndOnlyWithAutoBounds) {
    auto g = group<SizeRecordingGroup>();
    auto a = sprite(0, 0, 10, 10);
    g->add(a);
    auto calls = g->widths.size();
    a->set_x(100);
    EXPECT_EQ(g->widths.size(), calls);
    g->remove(a);
    EXPECT_EQ(g->widths.size(), calls + 1);
    // Only an empty slot left: sized 0, the rectangle untouched.
    EXPECT_EQ(g->widths.back(), 0);
    auto rect = make<VorRect>(7, 7, 7, 7);
    g->calcBounds(rect);
    EXPECT_EQ(rect->x, 7);
    EXPECT_EQ(rect->width, 7);

    g->autoBounds = false;
    calls = g->widths.size();
    g->add(sprite(0, 0, 5, 5));
    g->remove(a);
    EXPECT_EQ(g->widths.size(), calls);
}

// Each member added at the group's corner and then moved away, as a layout places what it
// loads: the widths read grow with the members, not with their square.
TEST_F(VorUIGroupTest, AnAddReadsOnlyTheMembersThatChangedSinceTheLastMeasure) {
    auto readsFor = [this](int n) {
        auto g = group<SizeRecordingGroup>();
        const int64_t before = testsupport::WidthCountingRegion::reads;
        for (int i = 0; i < n; ++i) {
            auto region = make<testsupport::WidthCountingRegion>(0, 0, 10, 8);
            g->add(region);
            region->setPosition(12.0 * i + 5, 3);
        }
        EXPECT_EQ(g->widths.back(), 12.0 * (n - 2) + 15);
        return testsupport::WidthCountingRegion::reads - before;
    };
    const int64_t small = readsFor(200), large = readsFor(800);
    EXPECT_LT(large, 5 * small) << small << " widths read for 200 members, " << large << " for 800";
}

TEST_F(VorUIGroupTest, BoundsCoverEveryMemberWhereItStandsAtEachMeasure) {
    auto region = [](double x, double y, double w, double h) {
        return Ref<voruda::addons::ui::VorUIRegion>(make<voruda::addons::ui::VorUIRegion>(x, y, w, h));
    };
    auto rect = make<VorRect>();
    auto g = group<SizeRecordingGroup>();
    auto a = region(0, 0, 10, 10);
    auto b = region(20, 0, 10, 10);
    g->add(a);
    g->add(b);
    EXPECT_EQ(g->widths.back(), 30);

    // The leftmost member moves right and the rightmost grows: the next add sees both.
    a->setPosition(100, 0);
    b->set_height(40);
    g->add(region(30, 5, 10, 10));
    EXPECT_EQ(g->widths.back(), 90);
    EXPECT_EQ(g->heights.back(), 40);

    // Removing the member that made the right edge brings it back.
    g->remove(a);
    EXPECT_EQ(g->widths.back(), 20);
    EXPECT_EQ(g->heights.back(), 40);

    // An explicit measure after a move, without any add.
    b->setPosition(-10, -5);
    g->calcBounds(rect);
    EXPECT_EQ(rect->x, -10);
    EXPECT_EQ(rect->y, -5);
    EXPECT_EQ(g->widths.back(), 50);
    EXPECT_EQ(g->heights.back(), 40);

    // A member of a nested group moves and widens it: the outer group's next measure has it.
    auto outer = group<SizeRecordingGroup>();
    auto inner = group();
    auto deep = region(0, 0, 5, 5);
    inner->add(deep);
    inner->add(region(0, 0, 5, 5));
    outer->add(inner);
    outer->add(region(0, 0, 5, 5));
    EXPECT_EQ(outer->widths.back(), 5);
    deep->set_x(45);
    outer->calcBounds();
    EXPECT_EQ(outer->widths.back(), 50);

    // A member of two groups, moved: both groups see it.
    auto first = group<SizeRecordingGroup>(), second = group<SizeRecordingGroup>();
    auto shared = region(0, 0, 10, 10);
    first->add(region(0, 0, 10, 10));
    first->add(shared);
    second->add(shared);
    shared->set_x(70);
    first->calcBounds();
    second->calcBounds();
    EXPECT_EQ(first->widths.back(), 80);
    EXPECT_EQ(second->widths.back(), 10);

    // Members changed through the sprite group's own calls are measured again.
    auto cleared = group<SizeRecordingGroup>();
    cleared->add(region(0, 0, 100, 10));
    cleared->clear();
    cleared->add(region(5, 5, 10, 10));
    EXPECT_EQ(cleared->widths.back(), 10);
    auto swapped = group<SizeRecordingGroup>();
    auto old = region(0, 0, 100, 10);
    swapped->add(old);
    swapped->add(region(0, 0, 10, 10));
    swapped->replace(old, region(0, 0, 20, 10));
    swapped->calcBounds();
    EXPECT_EQ(swapped->widths.back(), 20);
}

// A group that keeps no measure of its own (as a scrolling list sets it) still tells the
// group it sits in of its members' moves, measured or not.
TEST_F(VorUIGroupTest, AnOuterGroupFollowsANestedGroupNeverMeasured) {
    for (const bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "autoBounds written by name" : "autoBounds written directly");
        auto outer = group<SizeRecordingGroup>();
        auto inner = group();
        if (byName)
            runtime::Reflect::setField(runtime::Value{Ref<runtime::Object>(inner)}, "autoBounds", false);
        else
            inner->autoBounds = false;
        auto moved = make<voruda::addons::ui::VorUIRegion>(0, 0, 10, 10);
        inner->add(moved);
        inner->add(make<voruda::addons::ui::VorUIRegion>(0, 0, 10, 10));
        outer->add(inner);
        outer->add(make<voruda::addons::ui::VorUIRegion>(0, 0, 5, 5));
        EXPECT_EQ(outer->get_width(), 10);
        moved->set_x(200);
        auto rect = make<VorRect>();
        outer->calcBounds(rect);
        // The kept measure, not only the live extent the rectangle reads back.
        EXPECT_EQ(outer->widths.back(), 210);
        EXPECT_EQ(outer->heights.back(), 10);
        EXPECT_EQ(rect->width, 210);
        EXPECT_EQ(rect->height, 10);
    }
}

// Members that come or go through the sprite group's other calls are kept as well: the group
// it sits in follows the nested group's new members (a 20-wide one joins at 0 and moves to
// 300) and loses its old ones (the one at 90), in the measure both groups keep.
TEST_F(VorUIGroupTest, AnOuterGroupFollowsReplaceRecycleAndASmallerMaximum) {
    using Region = voruda::addons::ui::VorUIRegion;
    struct Case {
        const char* name;
        std::function<void(VorUIGroup& inner, const Ref<Region>& last, const Ref<Region>& joined)> change;
        double width;
    };
    const std::vector<Case> cases = {
        {"replace, then the new member moves",
         [](VorUIGroup& inner, const Ref<Region>& last, const Ref<Region>& joined) {
             inner.replace(last, joined);
         },
         320},
        {"recycle, then the new member moves",
         [](VorUIGroup& inner, const Ref<Region>&, const Ref<Region>& joined) {
             inner.recycle(nullptr, [joined] { return joined; });
         },
         320},
        {"replace by name",
         [](VorUIGroup& inner, const Ref<Region>& last, const Ref<Region>& joined) {
             runtime::Reflect::callMethod(runtime::Value{Ref<runtime::Object>(inner.selfAs<VorUIGroup>())},
                                          "replace", {runtime::Value(last), runtime::Value(joined)});
         },
         320},
        {"a smaller maximum drops the last member",
         [](VorUIGroup& inner, const Ref<Region>&, const Ref<Region>&) { inner.set_maxSize(2); }, 10},
        {"the maximum by name",
         [](VorUIGroup& inner, const Ref<Region>&, const Ref<Region>&) {
             runtime::Reflect::setProperty(runtime::Value{Ref<runtime::Object>(inner.selfAs<VorUIGroup>())},
                                           "maxSize", runtime::Value(2));
         },
         10},
    };
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outer = group<SizeRecordingGroup>();
        auto inner = group<SizeRecordingGroup>();
        for (int i = 0; i < 2; ++i) inner->add(make<Region>(0, 0, 10, 10));
        auto last = make<Region>(90, 0, 10, 10);
        inner->add(last);
        outer->add(inner);
        outer->add(make<Region>(0, 0, 5, 5));
        EXPECT_EQ(outer->get_width(), 100);
        auto joined = make<Region>(0, 0, 20, 10);
        c.change(*inner, last, joined);
        // Measured once in between, then the new member (if any) moves.
        outer->calcBounds();
        joined->set_x(300);
        auto rect = make<VorRect>();
        outer->calcBounds(rect);
        EXPECT_EQ(outer->widths.back(), c.width);
        EXPECT_EQ(rect->width, c.width);
        inner->calcBounds(rect);
        EXPECT_EQ(inner->widths.back(), c.width);
        EXPECT_EQ(rect->width, c.width);
    }
    runtime::ClassRegistry::reset();
}

// replace can leave one member in two slots: removing one of them keeps it measured.
TEST_F(VorUIGroupTest, AMemberInTwoSlotsIsMeasuredUntilItsLastSlotGoes) {
    using Region = voruda::addons::ui::VorUIRegion;
    auto g = group();
    auto a = make<Region>(0, 0, 10, 10);
    auto b = make<Region>(40, 0, 10, 10);
    g->add(a);
    g->add(b);
    g->replace(a, b);
    auto rect = make<VorRect>();
    g->calcBounds(rect);
    EXPECT_EQ(rect->x, 40);
    g->remove(b);
    ASSERT_TRUE(g->hasThis(b));
    g->calcBounds(rect);
    EXPECT_EQ(std::vector<double>({rect->x, rect->y, rect->width, rect->height}), std::vector<double>({40, 0, 10, 10}));
    b->set_x(100);
    g->calcBounds(rect);
    EXPECT_EQ(rect->x, 100);
    EXPECT_EQ(rect->width, 10);
    // Its last slot gone, it is no longer measured.
    g->remove(b);
    b->set_x(0);
    EXPECT_EQ(g->get_width(), 0);
    EXPECT_FALSE(g->hasThis(b));
}

TEST_F(VorUIGroupTest, FloorAllHasThisAndScrollFactor) {
    auto g = group(0, 0);
    auto a = sprite(10.7, -0.5, 4, 4);
    auto b = sprite(3, 3, 4, 4);
    g->add(a);
    g->add(b);
    EXPECT_FALSE(g->hasThis(nullptr));
    EXPECT_TRUE(g->hasThis(a));
    EXPECT_FALSE(g->hasThis(sprite(0, 0, 1, 1)));
    g->remove(b);  // leaves an empty slot
    EXPECT_TRUE(g->hasThis(nullptr));
    g->floorAll();
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, -1);

    g->scrollFactor->set(1, 1);
    g->setScrollFactor(0.5, 0.25);
    EXPECT_EQ(a->scrollFactor->x, 0.5);
    EXPECT_EQ(a->scrollFactor->y, 0.25);
    EXPECT_EQ(g->scrollFactor->x, 1);

    // A nested group moves its own members when floored.
    auto outer = group();
    auto inner = group(0.5, 0.5);
    auto c = sprite(1, 1, 2, 2);
    inner->add(c);
    outer->add(inner);
    outer->floorAll();
    EXPECT_EQ(inner->x, 0);
    EXPECT_EQ(c->x, 1);
}

TEST_F(VorUIGroupTest, AWidgetThroughItsInterfaceAndByName) {
    auto g = group(5, 5);
    auto a = sprite(0, 0, 4, 4);
    g->add(a);
    voruda::addons::ui::interfaces::IVorUIWidget& w = *g;
    w.set_name("panel");
    w.set_x(20);
    EXPECT_EQ(a->x, 20);
    EXPECT_EQ(w.get_width(), 4);
    EXPECT_EQ(w.set_width(99), 99);  // stores nothing
    EXPECT_EQ(w.get_width(), 4);
    EXPECT_TRUE(w.get_broadcastToVorUI());
    EXPECT_EQ(g->name, "panel");

    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    runtime::Value v{Ref<runtime::Object>(g)};
    runtime::Reflect::setField(v, "broadcastToVorUI", false);
    runtime::Reflect::setField(v, "autoBounds", false);
    EXPECT_FALSE(g->broadcastToVorUI);
    EXPECT_FALSE(g->autoBounds);
    EXPECT_EQ(runtime::Reflect::field(v, "name").asString(), "panel");
    EXPECT_TRUE(runtime::Reflect::callMethod(v, "hasThis", {runtime::Value(a)}).asBool());
    auto made = runtime::ClassRegistry::require("voruda.addons.ui.VorUIGroup").create({3, 4});
    auto madeGroup = std::dynamic_pointer_cast<VorUIGroup>(made);
    ASSERT_TRUE(madeGroup);
    groups.push_back(madeGroup);
    EXPECT_EQ(madeGroup->x, 3);
    EXPECT_TRUE(madeGroup->broadcastToVorUI);
    runtime::ClassRegistry::reset();
}

}  // namespace
