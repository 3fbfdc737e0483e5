/*
 * Checks how a sprite group hands its own state to the sprites it holds, and how its calls end
 * when a member destroys or releases the group halfway through. All tests but the camera one run
 * on a fixture whose group stands at (100, 50), so a sprite added at (10, 5) is expected at (110,
 * 55). Probe sprites write to a shared log through a pointer that the fixture sets before a test
 * and clears before it destroys the group. Other test sprites override update, draw, destroy or
 * the setters to turn on their group from inside a call that is still walking its members. The
 * camera test starts a camera game instead and reads the tile records the group leaves on the draw
 * stack.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "tests/support/CameraFixture.h"
#include "tests/support/BodyDeferral.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/group/VorSpriteGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BlendMode;
using runtime::make;
using runtime::Ref;
using voruda::VorBasic;
using voruda::VorCameraList;
using voruda::VorObject;
using voruda::VorSprite;
using voruda::group::VorSpriteGroup;
using voruda::group::VorTypedGroup;
using voruda::math::VorPoint;

namespace {

// Points at the running fixture's log. It is null outside SetUp and TearDown, and a Probe then
// records nothing, so probes can be made, drawn or destroyed without a log.
std::vector<std::string>* events = nullptr;

// A sprite that records what it is asked and answers the questions as it is told.
struct Probe : VorSprite {
    RUNTIME_CLASS(Probe)
    int key = 0;
    // Both answers start as no, so a test has to turn on the probes that should say yes.
    bool onScreen = false;
    bool overlapping = false;
    void update(double elapsed) override {
        // The entry is written before the base update and x is cut to a whole number, so it shows
        // where the probe stood when its turn came and not where it ended up.
        if (events) events->push_back("update " + std::to_string(key) + " at x " + std::to_string(int(x)));
        VorSprite::update(elapsed);
    }
    // The base draw is left out: the log entry is all these tests need, and no camera has to be
    // ready.
    void draw() override {
        if (events) events->push_back("draw " + std::to_string(key));
    }
    bool isOnScreen(const Ref<voruda::VorCamera>&) override {
        if (events) events->push_back("onScreen " + std::to_string(key));
        return onScreen;
    }
    bool overlapsPoint(const Ref<VorPoint>& point, bool, const Ref<voruda::VorCamera>&) override {
        // The suffix shows up only if the point is still flagged weak when it reaches the member,
        // so a plain "overlaps 3" proves the group cleared the flag beforehand.
        if (events) events->push_back("overlaps " + std::to_string(key) + (point->_weak ? " weak" : ""));
        return overlapping;
    }
};

// Defines what RUNTIME_CLASS declares in the class. The function-local static is built on the
// first call and the same object is returned from then on; the second argument names the parent
// class.
runtime::ClassInfo& Probe::staticClassInfo() {
    static runtime::ClassInfo info("test.Probe", &VorSprite::staticClassInfo());
    return info;
}

// A member whose update destroys the sprite group it is in.
struct Breaker : VorSprite {
    RUNTIME_CLASS(Breaker)
    std::weak_ptr<VorSpriteGroup> target;
    // Counts updates and draws together, since draw forwards to update. One test can therefore
    // check both loops with the same numbers.
    int calls = 0;
    void update(double) override {
        ++calls;
        // The group owns its members, so a strong pointer back would form a cycle. The lock holds
        // the group just for the length of its destroy.
        if (auto t = target.lock()) t->destroy();
    }
    void draw() override { update(0); }
};

runtime::ClassInfo& Breaker::staticClassInfo() {
    static runtime::ClassInfo info("test.Breaker", &VorSprite::staticClassInfo());
    return info;
}

Ref<Probe> probe(int key, double x = 0, double y = 0) {
    auto p = make<Probe>(x, y);
    p->key = key;
    return p;
}

// gtest builds a new fixture for each test, so the group and log start fresh. The group is a
// member with an initialiser and so exists before SetUp resets the statics.
struct SpriteGroupTest : ::testing::Test {
    void SetUp() override {
        voruda::VorG::initStatics();
        events = &log;
        deferral.open();
    }
    // The log pointer is cleared before the group is destroyed, so nothing its members do then is
    // recorded. Some tests have destroyed the group already, which means a second destroy has to
    // be harmless.
    void TearDown() override {
        deferral.close();
        events = nullptr;
        group->destroy();
        voruda::VorG::initStatics();
    }
    Ref<VorSpriteGroup> group = make<VorSpriteGroup>(100, 50);
    std::vector<std::string> log;
    testsupport::BodyDeferral deferral;
};

}  // namespace

TEST_F(SpriteGroupTest, AddBringsSpritesIntoTheGroupAndRemoveRestoresOnlyTheirPosition) {
    // The list is empty on purpose: what matters is that the member ends up with this very list,
    // compared by pointer, and not with an equal copy.
    auto cameras = std::make_shared<std::vector<Ref<voruda::VorCamera>>>();
    group->set_alpha(0.5);
    group->scrollFactor->set(0, 0.5);
    group->set_cameras(cameras);
    auto sprite = make<VorSprite>(10, 5);

    EXPECT_EQ(group->add(sprite), sprite);
    EXPECT_EQ(sprite->x, 110);
    EXPECT_EQ(sprite->y, 55);
    EXPECT_EQ(sprite->alpha, 0.5);
    EXPECT_EQ(sprite->scrollFactor->x, 0);
    EXPECT_EQ(sprite->scrollFactor->y, 0.5);
    EXPECT_EQ(sprite->_cameras, cameras);

    // The group moves by 20, so the sprite goes from 110 to 130. Removal takes off the group's
    // present x, 130 - 120 = 10, which gives back the original place even though the group has
    // moved since the add.
    group->set_x(120);
    EXPECT_EQ(sprite->x, 130);
    EXPECT_EQ(group->remove(sprite), sprite);
    EXPECT_EQ(sprite->x, 10);
    EXPECT_EQ(sprite->y, 5);
    EXPECT_EQ(sprite->_cameras, nullptr);
    EXPECT_EQ(sprite->alpha, 0.5);
    EXPECT_EQ(sprite->scrollFactor->y, 0.5);
    // Removal without a splice empties the slot and keeps it, so the length stays 1 and code that
    // walks the members must expect null entries.
    EXPECT_EQ(group->get_length(), 1);
    EXPECT_EQ(group->get_members()->at(0), nullptr);
}

TEST_F(SpriteGroupTest, HeldRefusedAndNullSpritesAreNotMoved) {
    auto held = make<VorSprite>(10, 5);
    group->add(held);
    // A second add must not shift the sprite again; if it did, x would be 210.
    EXPECT_EQ(group->add(held), held);
    EXPECT_EQ(held->x, 110);
    EXPECT_EQ(group->get_length(), 1);

    // The group is now full with one member, so the next sprite is refused. It is still returned,
    // but its position must stay as it was.
    group->set_maxSize(1);
    auto refused = make<VorSprite>(1, 2);
    EXPECT_EQ(group->add(refused), refused);
    EXPECT_EQ(refused->x, 1);
    EXPECT_EQ(refused->y, 2);
    EXPECT_EQ(group->get_length(), 1);
    // The sprite was never taken in, so the removal returns null and must not subtract the group's
    // position; otherwise x would become -99.
    EXPECT_EQ(group->remove(refused), nullptr);
    EXPECT_EQ(refused->x, 1);

    EXPECT_EQ(group->add(nullptr), nullptr);
    EXPECT_EQ(group->remove(nullptr), nullptr);
    // A group cannot hold itself. The call hands the group back and the length does not grow.
    EXPECT_EQ(group->add(group), group);
    EXPECT_EQ(group->get_length(), 1);
}

namespace {

// One property of the group: change sets it on the group, and reached tells whether a member now
// holds the value. For a member that has not been touched, reached must be false, because the test
// also relies on that answer.
struct SettingCase {
    const char* name;
    std::function<void(VorSpriteGroup&)> change;
    std::function<bool(const VorSprite&)> reached;
};

// The numbers assume a group at (100, 50) and a member added at (0, 0), which stands at (100, 50):
// x becomes 100 + 7 = 107 and y becomes 50 - 7 = 43. The exists flag is missing here because it
// passes on by another rule, checked in its own test.
const std::vector<SettingCase>& settingCases() {
    static const std::vector<SettingCase> cases = {
        {"x", [](VorSpriteGroup& g) { g.set_x(g.x + 7); }, [](const VorSprite& s) { return s.x == 107; }},
        {"y", [](VorSpriteGroup& g) { g.set_y(g.y - 7); }, [](const VorSprite& s) { return s.y == 43; }},
        {"angle", [](VorSpriteGroup& g) { g.set_angle(30); }, [](const VorSprite& s) { return s.angle == 30; }},
        {"facing", [](VorSpriteGroup& g) { g.set_facing(VorObject::LEFT); },
         [](const VorSprite& s) { return s.facing == VorObject::LEFT; }},
        {"flipX", [](VorSpriteGroup& g) { g.set_flipX(true); }, [](const VorSprite& s) { return s.flipX; }},
        {"flipY", [](VorSpriteGroup& g) { g.set_flipY(true); }, [](const VorSprite& s) { return s.flipY; }},
        {"moves", [](VorSpriteGroup& g) { g.set_moves(false); }, [](const VorSprite& s) { return !s.moves; }},
        {"immovable", [](VorSpriteGroup& g) { g.set_immovable(true); },
         [](const VorSprite& s) { return s.immovable; }},
        {"solid", [](VorSpriteGroup& g) { g.set_solid(false); }, [](const VorSprite& s) { return !s.get_solid(); }},
        {"pixelPerfectRender", [](VorSpriteGroup& g) { g.set_pixelPerfectRender(true); },
         [](const VorSprite& s) { return s.pixelPerfectRender == true; }},
        {"color", [](VorSpriteGroup& g) { g.set_color(0xFF0000); },
         [](const VorSprite& s) { return s.color == 0xFF0000; }},
        {"blend", [](VorSpriteGroup& g) { g.set_blend(BlendMode::ADD); },
         [](const VorSprite& s) { return s.blend == BlendMode::ADD; }},
        {"visible", [](VorSpriteGroup& g) { g.set_visible(false); }, [](const VorSprite& s) { return !s.visible; }},
        {"active", [](VorSpriteGroup& g) { g.set_active(false); }, [](const VorSprite& s) { return !s.active; }},
    };
    return cases;
}

}  // namespace

TEST_F(SpriteGroupTest, SettingsPassOnOnlyWhileTheGroupExists) {
    for (const auto& c : settingCases()) {
        SCOPED_TRACE(c.name);
        for (bool existing : {true, false}) {
            auto g = make<VorSpriteGroup>(100, 50);
            auto member = make<VorSprite>();
            g->add(member);
            if (!existing) {
                // Clearing exists on the group clears it on the member too, so the member is
                // switched back on. That leaves the group's own flag as the one thing that differs
                // between the two runs.
                g->set_exists(false);
                member->set_exists(true);
            }
            c.change(*g);
            EXPECT_EQ(c.reached(*member), existing) << (existing ? "existing" : "not existing");
            g->destroy();
        }
    }
}

TEST_F(SpriteGroupTest, AnUnchangedValueIsNotPassedOn) {
    // Each lambda first gives the member a value of its own and then sets the group to the value
    // it already has. For color the member holds 0x123456 while the group is set to the white it
    // starts with, and the member must keep its own.
    const std::vector<std::pair<const char*, std::function<void(VorSpriteGroup&, VorSprite&)>>> cases = {
        {"visible", [](VorSpriteGroup& g, VorSprite& s) { s.set_visible(false), g.set_visible(true); }},
        {"active", [](VorSpriteGroup& g, VorSprite& s) { s.set_active(false), g.set_active(true); }},
        {"flipX", [](VorSpriteGroup& g, VorSprite& s) { s.set_flipX(true), g.set_flipX(false); }},
        {"color", [](VorSpriteGroup& g, VorSprite& s) { s.set_color(0x123456), g.set_color(0xFFFFFF); }},
        {"alpha", [](VorSpriteGroup& g, VorSprite& s) { s.set_alpha(0.25), g.set_alpha(1); }},
        {"alive", [](VorSpriteGroup& g, VorSprite& s) { s.set_alive(false), g.set_alive(true); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        auto member = make<VorSprite>();
        auto fresh = make<VorSprite>();
        group->add(member);
        act(*group, *member);
        // True if at least one of these properties still differs from a new sprite. Had the group
        // passed its value on, the member would be back at the default and all six comparisons
        // would be false.
        bool untouched = member->visible != fresh->visible || member->active != fresh->active ||
                         member->flipX != fresh->flipX || member->color != fresh->color ||
                         member->alpha != fresh->alpha || member->alive != fresh->alive;
        EXPECT_TRUE(untouched);
        // The second argument splices the slot out, so the shared group is empty again for the
        // next case.
        group->remove(member, true);
    }
}

// Unlike the settings above, exists, alive and cameras go through even when the group does not
// exist. Without that, setting exists back to true could not bring the members back.
TEST_F(SpriteGroupTest, LifeFlagsAndCamerasReachMembersOfAGroupThatDoesNotExist) {
    auto member = make<VorSprite>();
    group->add(member);
    group->set_exists(false);
    EXPECT_FALSE(member->exists);
    group->set_alive(false);
    EXPECT_FALSE(member->alive);
    auto cameras = std::make_shared<std::vector<Ref<voruda::VorCamera>>>();
    group->set_cameras(cameras);
    EXPECT_EQ(member->_cameras, cameras);
    group->set_exists(true);
    EXPECT_TRUE(member->exists);
}

TEST_F(SpriteGroupTest, AlphaPassesOnAsAFactorAndAZeroAlphaRecovers) {
    // Set before the adds, so the factor is applied on joining: a sprite with alpha 1 comes out at
    // 1 * 0.5 = 0.5, and the inner group hands the same factor on to its own member.
    group->set_alpha(0.5);
    auto member = make<VorSprite>();
    auto inner = make<VorSpriteGroup>();
    auto nested = make<VorSprite>();
    inner->add(nested);
    group->add(member);
    group->add(inner);
    EXPECT_EQ(member->alpha, 0.5);
    EXPECT_EQ(nested->alpha, 0.5);

    // The value passed in, the value the group should return and store, and the alpha both the
    // direct and the nested member should then hold.
    struct Step {
        double set;
        double stored;
        double member;
    };
    // Members are scaled by new over old: going from 0.5 to 1 doubles 0.5 to 1, and going from 1
    // to 0.25 quarters it. No such factor exists after a 0, so the steps that follow one check
    // that members still come back. 1.5 is stored as 1 and -1 as 0.
    for (const Step& step : {Step{1, 1, 1}, Step{0, 0, 0}, Step{1, 1, 1}, Step{0.25, 0.25, 0.25},
                             Step{1.5, 1, 1}, Step{-1, 0, 0}, Step{0.75, 0.75, 0.75}}) {
        SCOPED_TRACE(step.set);
        EXPECT_EQ(group->set_alpha(step.set), step.stored);
        EXPECT_EQ(group->alpha, step.stored);
        EXPECT_DOUBLE_EQ(member->alpha, step.member);
        EXPECT_DOUBLE_EQ(nested->alpha, step.member);
    }
}

TEST_F(SpriteGroupTest, SetPositionMovesOnlyExistingMembersAndResetGathersThemAll) {
    auto living = make<VorSprite>(1, 2);
    auto dead = make<VorSprite>(3, 4);
    group->add(living);
    group->add(dead);
    dead->kill();

    // The group moves by (100, 10), so the living sprite goes from (101, 52) to (201, 62). The
    // killed one no longer exists and stays at (103, 54), so its distance from the group changes.
    group->setPosition(200, 60);
    EXPECT_EQ(group->x, 200);
    EXPECT_EQ(group->y, 60);
    EXPECT_EQ(living->x, 201);
    EXPECT_EQ(living->y, 62);
    EXPECT_EQ(dead->x, 103);
    EXPECT_EQ(dead->y, 54);

    // The x setter alone does not skip the dead member: both move by 10, the dead one from 103 to
    // 113.
    group->set_x(210);
    EXPECT_EQ(living->x, 211);
    EXPECT_EQ(dead->x, 113);

    // Reset puts the members on the given point itself instead of shifting them, so their
    // distances from the group are lost, and it revives the dead one.
    group->reset(0, 0);
    for (const auto& s : {living, dead}) {
        EXPECT_EQ(s->x, 0);
        EXPECT_EQ(s->y, 0);
        EXPECT_TRUE(s->alive && s->exists);
    }
    EXPECT_EQ(group->x, 0);
}

TEST_F(SpriteGroupTest, SizeIsTheMembersExtent) {
    EXPECT_EQ(group->get_width(), 0);
    auto a = make<VorSprite>(-90, -40);
    auto b = make<VorSprite>(-50, 0);
    a->setSize(20, 10);
    b->setSize(5, 30);
    group->add(a);
    group->add(b);
    // In the world, a covers x 10 to 30 and y 10 to 20, and b covers x 50 to 55 and y 50 to 80.
    // The extent is therefore 55 - 10 = 45 wide and 80 - 10 = 70 high.
    EXPECT_EQ(group->get_width(), 45);
    EXPECT_EQ(group->get_height(), 70);
    // The width is measured from the members, so setting it must change nothing.
    group->set_width(500);
    EXPECT_EQ(group->get_width(), 45);
    group->remove(a);
    group->remove(b);
    // Two empty slots are still counted in the length, yet they must not be measured: the size
    // falls back to 0.
    EXPECT_EQ(group->get_length(), 2);
    EXPECT_EQ(group->get_width(), 0);
    EXPECT_EQ(group->get_height(), 0);
}

TEST_F(SpriteGroupTest, TransformPointsCopyThemselvesIntoEveryMember) {
    using PointOf = Ref<VorPoint> VorSprite::*;
    // Pointers to members let one loop run over all four points. The scrollFactor pointer belongs
    // to VorObject and converts to one of VorSprite because that is its base.
    const std::vector<std::pair<const char*, PointOf>> points = {
        {"offset", &VorSprite::offset},
        {"origin", &VorSprite::origin},
        {"scale", &VorSprite::scale},
        {"scrollFactor", &VorObject::scrollFactor},
    };
    auto a = make<VorSprite>();
    auto b = make<VorSprite>();
    group->add(a);
    group->add(b);
    for (const auto& [name, point] : points) {
        SCOPED_TRACE(name);
        ((*group).*point)->set_x(2);
        // Only x was written, so the group's y is whatever it was before. Members must match it as
        // well, since a change of one coordinate copies the whole point.
        double y = ((*group).*point)->y;
        for (const auto& s : {a, b}) {
            EXPECT_EQ(((*s).*point)->x, 2);
            EXPECT_EQ(((*s).*point)->y, y);
        }
        ((*group).*point)->set(3, 4);
        EXPECT_EQ(((*b).*point)->x, 3);
        EXPECT_EQ(((*b).*point)->y, 4);
    }
}

TEST_F(SpriteGroupTest, UpdateRunsTheMembersBeforeTheGroupsOwnMotion) {
    auto member = probe(1, 10, 0);
    group->add(member);
    group->velocity->set(60, 0);
    // The probe logs 110 because the members update first. Then the velocity moves the group by 60
    // * 1.0, from 100 to 160, and the x setter carries the member along from 110 to 170.
    group->update(1.0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "update 1 at x 110");
    EXPECT_EQ(group->x, 160);
    EXPECT_EQ(member->x, 170);

    // With moves off the velocity is still 60, yet the update must leave x at 160.
    group->set_moves(false);
    group->update(1.0);
    EXPECT_EQ(group->x, 160);
    EXPECT_EQ(group->last, nullptr);
    EXPECT_EQ(group->animation, nullptr);
}

// The group lets go of its inner group there, whose loop is running: the loop ends as on a
// destroyed group.
TEST_F(SpriteGroupTest, AMemberThatDestroysTheGroupEndsTheLoop) {
    for (bool drawing : {false, true}) {
        SCOPED_TRACE(drawing);
        auto doomed = make<VorSpriteGroup>();
        std::vector<Ref<Breaker>> breakers;
        for (int k = 0; k < 3; ++k) {
            breakers.push_back(make<Breaker>());
            breakers.back()->target = doomed;
            doomed->add(breakers.back());
        }
        drawing ? doomed->draw() : doomed->update(0);
        // The first member destroys the group during its own turn. The loop must notice that the
        // list is gone and not go on to the second.
        EXPECT_EQ(breakers[0]->calls, 1);
        EXPECT_EQ(breakers[1]->calls, 0);
        EXPECT_EQ(doomed->group, nullptr);
        EXPECT_EQ(doomed->get_length(), 0);
    }
}

TEST_F(SpriteGroupTest, DrawDrawsTheExistingVisibleMembersInOrder) {
    auto hidden = probe(1);
    // The hidden probe stands between the two others, so the expected log shows both that it is
    // skipped and that the order of adding is kept.
    for (const auto& p : {probe(2), hidden, probe(3)}) group->add(p);
    hidden->set_visible(false);
    group->draw();
    EXPECT_EQ(log, (std::vector<std::string>{"draw 2", "draw 3"}));
}

TEST_F(SpriteGroupTest, KillAndReviveReachEveryMember) {
    auto a = make<VorSprite>();
    auto b = make<VorSprite>();
    group->add(a);
    group->add(b);
    // One member is already dead when the group is killed. The group does not remember that, so
    // its revive brings this one back together with the rest.
    b->kill();
    group->kill();
    EXPECT_FALSE(group->alive || group->exists);
    for (const auto& s : {a, b}) EXPECT_FALSE(s->alive || s->exists);
    group->revive();
    EXPECT_TRUE(group->alive && group->exists);
    for (const auto& s : {a, b}) EXPECT_TRUE(s->alive && s->exists);
}

TEST_F(SpriteGroupTest, SortHandsTheOrderToTheComparatorFirst) {
    for (int key : {3, 1, 2}) group->add(probe(key));
    std::vector<int32_t> orders;
    // The comparator gets the order as its first argument, and the default is expected to be -1.
    // For keys 1 and 3 it returns that -1, meaning 1 goes first, so the result ascends. The static
    // casts hold because this group contains nothing but probes.
    group->sort([&](int32_t order, const Ref<VorBasic>& a, const Ref<VorBasic>& b) {
        orders.push_back(order);
        int ka = std::static_pointer_cast<Probe>(a)->key, kb = std::static_pointer_cast<Probe>(b)->key;
        return ka < kb ? order : ka > kb ? -order : 0;
    });
    ASSERT_FALSE(orders.empty());
    for (int32_t order : orders) EXPECT_EQ(order, -1);
    std::vector<int> keys;
    for (const auto& m : *group->get_members()) keys.push_back(std::static_pointer_cast<Probe>(m)->key);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
}

TEST_F(SpriteGroupTest, QuestionsAskTheExistingVisibleMembersInOrder) {
    auto hidden = probe(1);
    auto gone = probe(2);
    auto first = probe(3);
    auto second = probe(4);
    for (const auto& p : {hidden, gone, first, second}) {
        // The hidden and the missing probe would both answer yes, so the log must prove that they
        // were not asked.
        p->onScreen = p->overlapping = true;
        group->add(p);
    }
    hidden->set_visible(false);
    gone->set_exists(false);
    first->onScreen = first->overlapping = false;

    // Probe 3 says no, so the question goes on to probe 4, whose yes becomes the group's answer.
    EXPECT_TRUE(group->isOnScreen());
    EXPECT_EQ(log, (std::vector<std::string>{"onScreen 3", "onScreen 4"}));
    log.clear();

    auto point = VorPoint::weak(1, 1);
    // One weak point for the whole question: no member sees it weak, and it goes back once.
    EXPECT_TRUE(group->overlapsPoint(point));
    EXPECT_EQ(log, (std::vector<std::string>{"overlaps 3", "overlaps 4"}));
    EXPECT_FALSE(point->_weak);
    log.clear();

    second->set_visible(false);
    EXPECT_FALSE(group->isOnScreen());
    EXPECT_EQ(log, (std::vector<std::string>{"onScreen 3"}));
}

TEST_F(SpriteGroupTest, ReplaceColorJoinsTheMembersPositionsInOrder) {
    auto a = make<VorSprite>();
    auto b = make<VorSprite>();
    a->makeGraphic(2, 1, 0xFFFF0000u, true);
    b->makeGraphic(1, 1, 0xFFFF0000u, true);
    group->add(a);
    group->add(b);
    // The last argument asks for the positions of the replaced pixels. The 2x1 sprite gives two
    // and the 1x1 sprite one, three in all, each in its own sprite's pixel coordinates: entry 1 is
    // x 1 of the first sprite and entry 2 is x 0 of the second.
    auto found = group->replaceColor(0xFFFF0000u, 0xFF0000FFu, true);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 3u);
    EXPECT_EQ((*found)[1]->x, 1);
    EXPECT_EQ((*found)[2]->x, 0);
    // The caller owns the points it gets and puts them back itself. Without the last argument no
    // list is returned, even though pixels are replaced.
    for (const auto& p : *found) p->put();
    EXPECT_EQ(group->replaceColor(0xFF0000FFu, 0xFF00FF00u), std::nullopt);
}

TEST_F(SpriteGroupTest, InnerGroupSearchesAndByNameAccessReachTheMembers) {
    auto member = probe(1);
    group->add(member);
    EXPECT_EQ(VorTypedGroup::resolveGroup(group), group->group);
    member->setSize(10, 10);
    // The member covers 100 to 110 by 50 to 60 and the object 105 to 107 by 55 to 57, so they
    // overlap until the member is moved to x 300. The group has no box of its own in this
    // question; its members are searched.
    auto object = make<VorObject>(105, 55, 2, 2);
    EXPECT_TRUE(object->overlaps(group));
    member->set_x(300);
    EXPECT_FALSE(object->overlaps(group));
    member->set_x(100);

    // Setting by name must run the real setter and not just store the field: the group goes from
    // 100 to 130 and takes the member along by 30.
    group->setProperty("x", runtime::Value(130.0));
    EXPECT_EQ(member->x, 130);
    // The lambda is wrapped in a std::function with the exact signature first, so the runtime
    // value carries a typed function that can be called with a sprite and a double.
    auto shift = runtime::toValue(std::function<void(const Ref<VorSprite>&, double)>(
        [](const Ref<VorSprite>& s, double dy) { s->set_y(s->y + dy); }));
    group->callMethod("transformChildren_Float", {shift, runtime::Value(5.0)});
    EXPECT_EQ(member->y, 55);
    group->callMethod("xTransform", {runtime::Value(member), runtime::Value(-30.0)});
    EXPECT_EQ(member->x, 100);
    auto pair = runtime::Array::make();
    pair->items = {shift, shift};
    auto amounts = runtime::Array::make();
    amounts->items = {runtime::Value(1.0), runtime::Value(2.0)};
    // Functions and amounts are paired by index, so y goes from 55 by 1 and then by 2 to 58.
    group->callMethod("multiTransformChildren_Float", {runtime::Value(pair), runtime::Value(amounts)});
    EXPECT_EQ(member->y, 58);
    // Two functions now face one amount. Lists of different length must apply nothing at all, not
    // even the first pair, so y stays at 58.
    amounts->items.pop_back();
    group->callMethod("multiTransformChildren_Float", {runtime::Value(pair), runtime::Value(amounts)});
    EXPECT_EQ(member->y, 58);
    EXPECT_EQ(group->getProperty("length").asInt(), 1);
}

TEST_F(SpriteGroupTest, CloneHoldsClonesStandingAtTheGroupsPosition) {
    group->add(make<VorSprite>(10, 5));
    group->set_maxSize(3);
    auto copy = std::dynamic_pointer_cast<VorSpriteGroup>(group->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->x, 100);
    EXPECT_EQ(copy->y, 50);
    EXPECT_EQ(copy->get_maxSize(), 3);
    ASSERT_EQ(copy->get_length(), 1);
    auto member = std::dynamic_pointer_cast<VorSprite>(copy->get_members()->at(0));
    // The original member stands at (110, 55). Its clone starts at (0, 0) and gets the group's
    // position on joining, so the offset of (10, 5) does not carry over.
    EXPECT_EQ(member->x, 100);
    EXPECT_EQ(member->y, 50);
    copy->destroy();
}

TEST_F(SpriteGroupTest, DestroyDestroysTheMembersAndLeavesTheGroupCallable) {
    auto member = make<VorSprite>();
    group->add(member);
    group->destroy();
    EXPECT_FALSE(member->exists);
    EXPECT_EQ(group->group, nullptr);
    EXPECT_EQ(group->get_length(), 0);
    // The inner group is gone, so these setters have no members to reach and must simply return.
    // An add now hands the sprite back without moving it, which is why x stays 1.
    group->set_x(5);
    group->set_alpha(0.5);
    auto late = make<VorSprite>(1, 1);
    EXPECT_EQ(group->add(late), late);
    EXPECT_EQ(late->x, 1);
    EXPECT_FALSE(group->isOnScreen());
}

TEST(SpriteGroupDrawTest, MembersReachTheCameraMovedScaledTurnedAndFaded) {
    testsupport::startCameraGame(1, 1, true);
    voruda::VorG::cameras->reset();
    auto camera = voruda::VorG::camera;
    runtime::Value pixels(make<platform::display::BitmapData>(10, 10, true, 0xFFFFFFFFu));
    auto group = make<VorSpriteGroup>(90, 40);
    for (double x : {0.0, 20.0}) {
        auto square = make<VorSprite>(x, 0);
        square->loadGraphic(pixels);
        group->add(square);
    }
    // The squares joined at x 90 and 110, so the move by (10, 10) leaves them at (100, 50) and
    // (120, 50).
    group->setPosition(100, 50);
    group->scale->set(2, 2);
    group->set_angle(90);
    group->set_alpha(0.5);

    // Empties the stack so that whatever is on it afterwards comes from this one draw.
    camera->clearDrawStack();
    group->draw();
    auto batch = std::dynamic_pointer_cast<voruda::graphics::tile::VorDrawTilesItem>(camera->get__headOfDrawStack());
    ASSERT_TRUE(batch);
    // Both squares show the same bitmap, so they must share a single batch with nothing behind it.
    EXPECT_EQ(camera->get__headOfDrawStack()->next, nullptr);
    ASSERT_EQ(batch->get_numTiles(), 2);
    const auto& r = batch->drawData;
    const int n = voruda::graphics::tile::VorDrawTilesItem::ELEMENTS_PER_TILE;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const double* record = r.data() + static_cast<std::size_t>(k * n);
        // The first square is 10 wide at (100, 50), so it turns about its centre (105, 55). Its
        // corner lies at (-5, -5) from there; doubled and turned by 90 degrees that is (10, -10),
        // giving (115, 45). The second square lies 20 further right. Entries 6 to 9 are the matrix
        // 0, 2, -2, 0 that does this.
        EXPECT_NEAR(record[0], 115 + 20 * k, 1e-9);
        EXPECT_NEAR(record[1], 45, 1e-9);
        EXPECT_NEAR(record[6], 0, 1e-12);
        EXPECT_NEAR(record[7], 2, 1e-12);
        EXPECT_NEAR(record[8], -2, 1e-12);
        EXPECT_NEAR(record[9], 0, 1e-12);
        EXPECT_EQ(record[10], 0.5);
    }
    group->destroy();
    camera->clearDrawStack();
    // The local reference is dropped before the game ends, so it does not keep the camera alive
    // past it.
    camera = nullptr;
    testsupport::endCameraGame();
}

namespace {

// A member whose destroy destroys the sprite group it was given (once), or empties the holder
// it was given.
struct SpriteGroupBreaker : VorSprite {
    RUNTIME_CLASS(SpriteGroupBreaker)
    std::weak_ptr<VorSpriteGroup> target;
    Ref<VorSpriteGroup>* holder = nullptr;
    void destroy() override {
        VorSprite::destroy();
        // The exchange clears the field before the holder is emptied, so a repeated destroy of
        // this member does nothing here.
        if (holder) std::exchange(holder, nullptr)->reset();
        if (auto t = target.lock()) {
            // Cleared first because destroying the group destroys its members, this one included.
            // The second pass then finds no target and the recursion stops. The lock keeps the
            // group alive meanwhile.
            target.reset();
            t->destroy();
        }
    }
};

runtime::ClassInfo& SpriteGroupBreaker::staticClassInfo() {
    static runtime::ClassInfo info("test.SpriteGroupBreaker", &VorSprite::staticClassInfo());
    return info;
}

}  // namespace

// Each of the sprite group's calls that hands control out holds the inner group: a callback
// that destroys the sprite group at the second member ends the loop over an empty group; a
// member cut off by a smaller maximum that destroys the group in its destroy, and a recycle
// factory that destroys it, end the call.
TEST_F(SpriteGroupTest, ACallThatDestroysItsOwnSpriteGroupEndsOverAnEmptyGroup) {
    using Callback = voruda::group::VorTypedGroup::Callback;
    struct Way {
        const char* name;
        bool dead;  // the members are killed first
        std::function<void(VorSpriteGroup&, const Callback&)> loop;
    };
    const std::vector<Way> ways = {
        {"forEach", false, [](VorSpriteGroup& g, const Callback& f) { g.forEach(f); }},
        {"forEachAlive", false, [](VorSpriteGroup& g, const Callback& f) { g.forEachAlive(f); }},
        {"forEachExists", false, [](VorSpriteGroup& g, const Callback& f) { g.forEachExists(f); }},
        {"forEachDead", true, [](VorSpriteGroup& g, const Callback& f) { g.forEachDead(f); }},
        {"forEachOfType", false,
         [](VorSpriteGroup& g, const Callback& f) { g.forEachOfType(&VorSprite::staticClassInfo(), f); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto doomed = make<VorSpriteGroup>();
        for (int k = 0; k < 4; ++k) doomed->add(probe(k));
        // forEachDead visits only dead members, so without this its callback would never run.
        if (way.dead) doomed->kill();
        int calls = 0;
        way.loop(*doomed, [&](const Ref<VorBasic>&) {
            // With four members, stopping at the second leaves two that a loop over a stale list
            // would still visit.
            if (++calls == 2) doomed->destroy();
        });
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(doomed->group, nullptr);
        EXPECT_EQ(doomed->get_length(), 0);
    }
    {
        SCOPED_TRACE("maxSize");
        auto doomed = make<VorSpriteGroup>();
        for (int k = 0; k < 6; ++k) {
            auto breaker = make<SpriteGroupBreaker>();
            breaker->target = doomed;
            doomed->add(breaker);
        }
        // Two of the six members lie beyond the new maximum. The first one to be destroyed takes
        // the group with it while the cut is still under way.
        doomed->set_maxSize(4);
        EXPECT_EQ(doomed->group, nullptr);
        EXPECT_EQ(doomed->get_length(), 0);
    }
    {
        SCOPED_TRACE("a member's destroy lets go of the group being destroyed");
        auto doomed = make<VorSpriteGroup>();
        std::weak_ptr<VorSpriteGroup> weak = doomed;
        auto breaker = make<SpriteGroupBreaker>();
        // The holder is the test's only strong reference, so it is emptied while destroy is
        // running on that very object. The group has to keep itself alive until the call ends, and
        // no longer: afterwards the weak pointer must be expired.
        breaker->holder = &doomed;
        doomed->add(breaker);
        doomed->destroy();
        EXPECT_FALSE(doomed);
        EXPECT_TRUE(weak.expired());
    }
    {
        SCOPED_TRACE("recycle");
        auto doomed = make<VorSpriteGroup>();
        Ref<VorSprite> made;
        // The group holds no members to reuse, so the factory runs. The sprite it made must still
        // be returned, although the group it was meant for is destroyed by then.
        auto got = doomed->recycle(nullptr, [&]() -> Ref<VorBasic> {
            doomed->destroy();
            return made = make<VorSprite>();
        });
        EXPECT_EQ(got, made);
        EXPECT_EQ(doomed->group, nullptr);
    }
}

namespace {

// A member whose setters, once armed, let go of the holder of the sprite group it is in, or
// destroy the group.
struct LettingGo : VorSprite {
    RUNTIME_CLASS(LettingGo)
    Ref<VorSpriteGroup>* holder = nullptr;
    bool destroying = false;
    // Works once: the holder is taken out of the field before anything else happens, so a setter
    // that runs as a result finds null. The holder refers to the test's own variable, so resetting
    // it drops the last strong reference outside the call.
    void letGo() {
        if (!holder) return;
        Ref<VorSpriteGroup>& group = *std::exchange(holder, nullptr);
        if (destroying)
            group->destroy();
        else
            group.reset();
    }
    // The comma runs letGo first and the base setter after it, so the member still takes the value
    // once the group has been released. The setters below follow the same pattern.
    double set_x(double value) override { return letGo(), VorSprite::set_x(value); }
    double set_y(double value) override { return letGo(), VorSprite::set_y(value); }
    double set_angle(double value) override { return letGo(), VorSprite::set_angle(value); }
    double set_alpha(double value) override { return letGo(), VorSprite::set_alpha(value); }
    int32_t set_facing(int32_t value) override { return letGo(), VorSprite::set_facing(value); }
    bool set_flipX(bool value) override { return letGo(), VorSprite::set_flipX(value); }
    bool set_flipY(bool value) override { return letGo(), VorSprite::set_flipY(value); }
    bool set_moves(bool value) override { return letGo(), VorSprite::set_moves(value); }
    bool set_immovable(bool value) override { return letGo(), VorSprite::set_immovable(value); }
    bool set_solid(bool value) override { return letGo(), VorSprite::set_solid(value); }
    bool set_pixelPerfectRender(bool value) override {
        return letGo(), VorSprite::set_pixelPerfectRender(value);
    }
    voruda::util::VorColor set_color(voruda::util::VorColor value) override {
        return letGo(), VorSprite::set_color(value);
    }
    Blend set_blend(Blend value) override { return letGo(), VorSprite::set_blend(value); }
    bool set_visible(bool value) override { return letGo(), VorSprite::set_visible(value); }
    bool set_active(bool value) override { return letGo(), VorSprite::set_active(value); }
    bool set_alive(bool value) override { return letGo(), VorSprite::set_alive(value); }
    bool set_exists(bool value) override { return letGo(), VorSprite::set_exists(value); }
    voruda::VorCameraList set_cameras(const voruda::VorCameraList& value) override {
        return letGo(), VorSprite::set_cameras(value);
    }
    void reset(double x_, double y_) override {
        letGo();
        VorSprite::reset(x_, y_);
    }
};

runtime::ClassInfo& LettingGo::staticClassInfo() {
    static runtime::ClassInfo info("test.LettingGo", &VorSprite::staticClassInfo());
    return info;
}

}  // namespace

namespace {

// A game's own function passed to the members: at a LettingGo, it lets go of the group.
void letGoOf(VorSprite& sprite) {
    if (auto* member = dynamic_cast<LettingGo*>(&sprite)) member->letGo();
}

}  // namespace

// A setter that passes its value to the members holds the group: a member's setter that lets
// go of the group's last holder leaves the group to finish the call (and the members after it
// get the value too).
TEST_F(SpriteGroupTest, ASetterWhoseMemberLetsGoOfTheGroupFinishes) {
    struct Setter {
        const char* name;
        std::function<void(VorSpriteGroup&)> set;
        std::function<bool(const VorSprite&)> reached;
    };
    const auto cameras = std::make_shared<std::vector<Ref<voruda::VorCamera>>>();
    // The groups here stand at (0, 0), as do their members, so adding 10 to the group's x puts the
    // members at 10.
    const std::vector<Setter> setters = {
        {"set_x", [](VorSpriteGroup& g) { g.set_x(g.x + 10); },
         [](const VorSprite& s) { return s.x == 10; }},
        {"set_y", [](VorSpriteGroup& g) { g.set_y(g.y + 10); },
         [](const VorSprite& s) { return s.y == 10; }},
        {"set_angle", [](VorSpriteGroup& g) { g.set_angle(30); },
         [](const VorSprite& s) { return s.angle == 30; }},
        {"set_alpha", [](VorSpriteGroup& g) { g.set_alpha(0.5); },
         [](const VorSprite& s) { return s.alpha == 0.5; }},
        {"set_facing", [](VorSpriteGroup& g) { g.set_facing(1); },
         [](const VorSprite& s) { return s.get_facing() == 1; }},
        {"set_flipX", [](VorSpriteGroup& g) { g.set_flipX(true); },
         [](const VorSprite& s) { return s.flipX; }},
        {"set_flipY", [](VorSpriteGroup& g) { g.set_flipY(true); },
         [](const VorSprite& s) { return s.flipY; }},
        {"set_moves", [](VorSpriteGroup& g) { g.set_moves(false); },
         [](const VorSprite& s) { return !s.moves; }},
        {"set_immovable", [](VorSpriteGroup& g) { g.set_immovable(true); },
         [](const VorSprite& s) { return s.immovable; }},
        {"set_solid", [](VorSpriteGroup& g) { g.set_solid(false); },
         [](const VorSprite& s) { return !s.get_solid(); }},
        {"set_pixelPerfectRender", [](VorSpriteGroup& g) { g.set_pixelPerfectRender(true); },
         [](const VorSprite& s) { return s.get_pixelPerfectRender() == true; }},
        {"set_color", [](VorSpriteGroup& g) { g.set_color(voruda::util::VorColor(0xFF00FF00u)); },
         [](const VorSprite& s) { return s.get_color() == voruda::util::VorColor(0xFF00FF00u); }},
        {"set_blend", [](VorSpriteGroup& g) { g.set_blend(platform::display::BlendMode::ADD); },
         [](const VorSprite& s) { return s.get_blend() == platform::display::BlendMode::ADD; }},
        {"set_visible", [](VorSpriteGroup& g) { g.set_visible(false); },
         [](const VorSprite& s) { return !s.visible; }},
        {"set_active", [](VorSpriteGroup& g) { g.set_active(false); },
         [](const VorSprite& s) { return !s.active; }},
        {"set_alive", [](VorSpriteGroup& g) { g.set_alive(false); },
         [](const VorSprite& s) { return !s.alive; }},
        {"set_exists", [](VorSpriteGroup& g) { g.set_exists(false); },
         [](const VorSprite& s) { return !s.exists; }},
        {"set_cameras", [cameras](VorSpriteGroup& g) { g.set_cameras(cameras); },
         [cameras](const VorSprite& s) { return s._cameras == cameras; }},
        {"setPosition", [](VorSpriteGroup& g) { g.setPosition(20, 5); },
         [](const VorSprite& s) { return s.x == 20; }},
        {"reset", [](VorSpriteGroup& g) { g.reset(7, 3); },
         [](const VorSprite& s) { return s.x == 7 && s.y == 3; }},
        // The passes of a game's own function.
        {"transformChildren_Float",
         [](VorSpriteGroup& g) {
             g.transformChildren_Float(
                 [](const Ref<VorSprite>& s, double v) {
                     letGoOf(*s);
                     s->set_angle(v);
                 },
                 5);
         },
         [](const VorSprite& s) { return s.angle == 5; }},
        {"transformChildren_Int",
         [](VorSpriteGroup& g) {
             g.transformChildren_Int(
                 [](const Ref<VorSprite>& s, int32_t v) {
                     // This pass writes a plain field, which runs no setter of the member, so the
                     // release has to be called by hand. Members that are not a LettingGo ignore
                     // it.
                     letGoOf(*s);
                     s->health = v;
                 },
                 3);
         },
         [](const VorSprite& s) { return s.health == 3; }},
        {"transformChildren_Bool",
         [](VorSpriteGroup& g) {
             g.transformChildren_Bool(
                 [](const Ref<VorSprite>& s, bool v) {
                     letGoOf(*s);
                     s->moves = v;
                 },
                 false);
         },
         [](const VorSprite& s) { return !s.moves; }},
    };
    for (bool destroying : {false, true}) {
        for (const Setter& setter : setters) {
            SCOPED_TRACE(testing::Message()
                         << setter.name << (destroying ? ", the group destroyed" : ""));
            auto owned = make<VorSpriteGroup>();
            std::weak_ptr<VorSpriteGroup> weak = owned;
            auto first = make<LettingGo>();
            auto second = make<VorSprite>();
            owned->add(first);
            owned->add(second);
            // Armed only after both adds, because add itself runs the member's setters and would
            // set it off too early.
            first->holder = &owned;
            first->destroying = destroying;
            setter.set(*owned);
            // Destroyed, the group has let go of its members, which the pass still reaches.
            EXPECT_EQ(static_cast<bool>(owned), destroying);
            EXPECT_EQ(weak.expired(), !destroying);
            if (destroying) continue;
            // The first member let go of the group before taking its value, and the second had its
            // turn only after that. Both must have it, so the pass may not stop at the release.
            EXPECT_TRUE(setter.reached(*first));
            EXPECT_TRUE(setter.reached(*second));
        }
    }
}

namespace {

// A sprite whose next set_x runs a deed first.
struct SetterDeed : VorSprite {
    RUNTIME_CLASS(SetterDeed)
    std::function<void()> deed;
    double set_x(double value) override {
        // The deed is moved out before it runs, so it happens once, and the temporary keeps the
        // function and what it captured alive until the deed returns.
        if (deed) std::exchange(deed, nullptr)();
        return VorSprite::set_x(value);
    }
};

runtime::ClassInfo& SetterDeed::staticClassInfo() {
    static runtime::ClassInfo info("test.SetterDeed", &VorSprite::staticClassInfo());
    return info;
}

}  // namespace

// add and remove hold the sprite given and the inner group: the sprite's setter, run by the
// call, that destroys the sprite group or lets go of the holder the argument refers to leaves
// the call to finish.
TEST_F(SpriteGroupTest, AddAndRemoveWhoseSpriteDestroysTheGroupOrDropsTheArgumentFinish) {
    for (bool removing : {false, true}) {
        for (bool dropArgument : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (removing ? "remove, " : "add, ")
                         << (dropArgument ? "the argument dropped" : "the group destroyed"));
            auto g = make<VorSpriteGroup>();
            auto sprite = make<SetterDeed>();
            Ref<VorSprite> argument = sprite;
            // Done before the deed is set, so that the x setter run by this add does not use it
            // up.
            if (removing) g->add(argument);
            SetterDeed* raw = sprite.get();
            // From here the test holds the sprite only through argument, and raw does not own it.
            // When an add drops that argument, the call's own hold is all that keeps the sprite
            // alive.
            sprite = nullptr;
            // The closure gets its own copy of this string and reads it after the group or the
            // argument is gone. The text can arrive whole only if the closure outlived the deed,
            // and its length makes it likely to sit on the heap and not inside the string object.
            const std::string words(48, 'a');
            std::string heard;
            raw->deed = [&, words] {
                if (dropArgument)
                    argument = nullptr;
                else
                    g->destroy();
                heard += words;
            };
            Ref<VorSprite> result = removing ? g->remove(argument) : g->add(argument);
            EXPECT_EQ(heard, words);
            // A destroyed group removes nothing; a removal that is no splice keeps the slot.
            EXPECT_EQ(result.get(), removing && !dropArgument ? nullptr : raw);
            // A dropped argument still ends in one slot: the added sprite, or the empty slot the
            // removal leaves. A destroyed group has none.
            EXPECT_EQ(g->get_length(), dropArgument ? 1 : 0);
        }
    }
}
