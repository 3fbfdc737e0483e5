/*
 * Drives objects along lists of nodes and checks where they go, when a run completes and what
 * state is left behind. A path is attached with set_path and begun with start; then either the
 * object's update runs the path and moves the object, or path->update is called alone to see the
 * chosen velocity without the movement. Later tests cover editing the node list, which points
 * return to the pool, and callbacks that drop the path while it is running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorPath.h"

using runtime::make;
using runtime::Ref;
using voruda::VorObject;
using voruda::math::VorPoint;
using voruda::util::VorPath;

namespace {

class VorPathTest : public ::testing::Test {
protected:
    // Resets the shared state before each test, so defaults changed elsewhere do not leak in.
    void SetUp() override {
        voruda::VorG::initStatics();
        VorObject::initStatics();
        VorPath::initStatics();
    }

    // With the default size of 0, the centre and the corner coincide, so node coordinates can be
    // compared directly with x and y.
    static Ref<VorObject> mover(double x = 0, double y = 0, double size = 0) {
        return make<VorObject>(x, y, size, size);
    }
    // The list is shared, so a test can keep it and change or inspect it after passing it to a
    // path.
    static VorPath::NodeList nodes(const std::vector<std::pair<double, double>>& xy) {
        auto list = std::make_shared<VorPath::Nodes>();
        for (auto [x, y] : xy) list->push_back(VorPoint::get(x, y));
        return list;
    }
    // 80 px/s at steps of 1/8 s: exactly 10 px a step.
    static constexpr double kStep = 0.125;
};

// The node indices a path heads for, step by step, without repeats, and its completions.
struct PathRun {
    std::vector<int32_t> headings;
    int completions = 0;
};
constexpr double VorPathTestStep = 0.125;
// The object must already have the path attached, because the steps go through the object's
// update. The first heading is recorded before any step, and a heading is added only when it
// differs from the last.
PathRun follow(const Ref<VorObject>& o, const Ref<VorPath>& path, int steps) {
    PathRun run;
    path->onComplete = [&run](const Ref<VorPath>&) { ++run.completions; };
    run.headings.push_back(path->nodeIndex);
    for (int i = 0; i < steps; ++i) {
        o->update(VorPathTestStep);
        if (run.headings.back() != path->nodeIndex) run.headings.push_back(path->nodeIndex);
    }
    // The callback refers to the local result, so it must not outlive this function.
    path->onComplete = nullptr;
    return run;
}

}  // namespace

TEST_F(VorPathTest, ForwardRunEndsOnTheLastNode) {
    auto o = mover(0, 0, 10);
    auto path = make<VorPath>();
    o->set_path(path);
    path->start(nodes({{5, 5}, {45, 5}, {45, 25}}));
    EXPECT_EQ(path->speed, 100);
    EXPECT_TRUE(path->active);
    int completions = 0;
    // Captures the path by reference; a copied Ref would make the path own itself through its
    // callback.
    path->onComplete = [&](const Ref<VorPath>& p) {
        EXPECT_EQ(p, path);
        ++completions;
    };
    // Two seconds at 100 px/s allow 200 px for a 60 px route, so the spare updates show that
    // completion fires once and the object stays put.
    for (int i = 0; i < 20; ++i) o->update(0.1);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(o->x, 40);  // the centre on the last node
    EXPECT_DOUBLE_EQ(o->y, 20);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->velocity->y, 0);
    EXPECT_FALSE(path->active);
    EXPECT_TRUE(path->finished);
    EXPECT_FALSE(o->immovable);
}

TEST_F(VorPathTest, ModesVisitTheirNodesInOrder) {
    const struct {
        const char* name;
        int32_t mode;
        std::vector<std::pair<double, double>> xy;
        int steps;
        std::vector<int32_t> headings;
        int completions;
    } cases[] = {
        {"forward", VorPath::FORWARD, {{0, 0}, {10, 0}, {20, 0}}, 8, {0, 1, 2}, 1},
        {"backward", VorPath::BACKWARD, {{0, 0}, {10, 0}, {20, 0}}, 8, {2, 1, 0}, 1},
        {"loop forward", VorPath::LOOP_FORWARD, {{0, 0}, {10, 0}, {20, 0}}, 9, {0, 1, 2, 0, 1, 2, 0, 1}, 2},
        {"loop backward", VorPath::LOOP_BACKWARD, {{0, 0}, {10, 0}, {20, 0}}, 9, {2, 1, 0, 2, 1, 0, 2, 1}, 2},
        {"yoyo", VorPath::YOYO, {{0, 0}, {10, 0}, {20, 0}}, 7, {0, 1, 2, 1, 0, 1, 2, 1}, 3},
        {"yoyo of one node", VorPath::YOYO, {{0, 0}}, 5, {0}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = mover(c.xy.front().first, c.xy.front().second);
        auto path = make<VorPath>();
        o->set_path(path);
        // Nodes are 10 px apart and each step covers 10 px, but a node exactly one step away does
        // not yet count as reached. In the forward loop the headings change at steps 1, 2 and 3,
        // then the 20 px trip back to node 0 takes two steps, so the next change is at step 5.
        // Nine steps therefore give two completions and end heading for node 1.
        path->start(nodes(c.xy), 80, c.mode);
        // The reverse modes begin at the last node, so the object is placed there; otherwise the
        // first leg would use up extra steps.
        if (c.mode == VorPath::BACKWARD || c.mode == VorPath::LOOP_BACKWARD) o->setPosition(20, 0);
        PathRun run = follow(o, path, c.steps);
        EXPECT_EQ(run.headings, c.headings);
        EXPECT_EQ(run.completions, c.completions);
    }
}

TEST_F(VorPathTest, AxisFlagsMoveAndSnapOneAxisOnly) {
    auto o = mover(30, 7);
    o->velocity->set(0, 5);
    auto path = make<VorPath>();
    o->set_path(path);
    // The axis flag is combined with the direction in one mode value. Backward starts at index 1,
    // whose x of 30 matches the object, while its y of 90 must be ignored.
    path->start(nodes({{0, 50}, {30, 90}}), 80, VorPath::BACKWARD | VorPath::HORIZONTAL_ONLY);
    EXPECT_EQ(path->nodeIndex, 1);
    path->update(kStep);  // at the last node on x: snapped on x only, then heading left
    EXPECT_EQ(path->nodeIndex, 0);
    EXPECT_EQ(o->y, 7);
    EXPECT_EQ(o->velocity->x, -80);
    // The velocity on the unused axis belongs to the caller and must survive.
    EXPECT_EQ(o->velocity->y, 5);
    EXPECT_EQ(path->angle, -90);

    auto v = mover(3, 0);
    v->velocity->set(9, 0);
    auto vertical = make<VorPath>();
    v->set_path(vertical);
    vertical->start(nodes({{50, 0}, {80, 40}}), 80, VorPath::VERTICAL_ONLY);
    vertical->update(kStep);
    EXPECT_EQ(v->x, 3);
    EXPECT_EQ(v->velocity->x, 9);
    EXPECT_EQ(v->velocity->y, 80);
    // Angles count clockwise from up: 180 is down and -90 is left.
    EXPECT_EQ(vertical->angle, 180);
}

TEST_F(VorPathTest, SlantingLegsAndAutoRotate) {
    auto o = mover(0, 0, 10);
    // A spin set beforehand, which auto-rotation must cancel so that it does not turn the object
    // away from its heading.
    o->angularVelocity = 30;
    auto path = make<VorPath>();
    o->set_path(path);
    path->start(nodes({{5, 5}, {35, 45}}), 100, VorPath::FORWARD, true);
    path->update(0.01);
    // Toward (30, 40) at 100 px/s: the heading comes from the fast arctangent (within 2 degrees)
    // and the velocity is (0, -100) turned by it with the fast sine and cosine.
    EXPECT_NEAR(path->angle, 180 - std::atan2(30, 40) * 180 / M_PI, 2);
    // The offset (30, 40) has length 50, so the true velocity is (60, 80) at 143.13 degrees. The
    // checks use the path's own angle instead, so the arctangent's error is not counted against
    // the velocity.
    const double radians = path->angle * M_PI / 180;
    EXPECT_NEAR(o->velocity->x, 100 * std::sin(radians), 0.5);
    EXPECT_NEAR(o->velocity->y, -100 * std::cos(radians), 0.5);
    EXPECT_EQ(o->angle, path->angle);
    EXPECT_EQ(o->angularVelocity, 0);
}

TEST_F(VorPathTest, ArrivalIsJudgedBeforeMoving) {
    auto o = mover(0, 0, 10);
    auto path = make<VorPath>();
    o->set_path(path);
    path->start(nodes({{8, 5}, {8, 100}}));
    path->update(0.1);  // 3 px away, 10 px a step: placed on it and heading for the next
    EXPECT_EQ(o->x, 3);
    EXPECT_EQ(o->y, 0);
    EXPECT_EQ(path->nodeIndex, 1);
    // After the snap the centre is at (8, 5) and the next node is straight below, so the full
    // speed goes to y.
    EXPECT_EQ(o->velocity->y, 100);

    // Centring is read each time a node is applied, so it can be switched off in the middle of a
    // run.
    path->autoCenter = false;
    path->setNode(0);
    EXPECT_EQ(o->x, 8);  // the corner itself without centring
    EXPECT_EQ(o->y, 5);
}

TEST_F(VorPathTest, ImmovableIsRestored) {
    // Running forces the object to be immovable, so both starting values are tried: cancel must
    // restore the earlier value, not simply clear the flag.
    for (bool wasImmovable : {false, true}) {
        auto o = mover();
        o->set_immovable(wasImmovable);
        auto path = make<VorPath>();
        o->set_path(path);
        path->start(nodes({{0, 0}, {100, 0}}));
        o->update(0.1);
        EXPECT_TRUE(o->immovable);
        path->cancel();
        EXPECT_EQ(o->immovable, wasImmovable);
        EXPECT_EQ(o->velocity->x, 0);
        EXPECT_FALSE(path->active);
    }
}

TEST_F(VorPathTest, SpeedIsAbsoluteAndZeroNeverMoves) {
    auto path = make<VorPath>();
    path->setProperties(-50);
    EXPECT_EQ(path->speed, 50);

    auto o = mover();
    o->set_path(path);
    // The first node is 40 px away, so at speed 0 it is never reached and the run stays active
    // instead of finishing.
    path->start(nodes({{40, 0}, {80, 0}}), 0);
    for (int i = 0; i < 10; ++i) o->update(0.1);
    EXPECT_EQ(o->x, 0);
    EXPECT_TRUE(path->active);
    EXPECT_FALSE(path->finished);
}

TEST_F(VorPathTest, SetNodeOnTheLastNodeCompletesTheRun) {
    auto o = mover(0, 0, 4);
    auto path = make<VorPath>();
    o->set_path(path);
    path->start(nodes({{0, 0}, {20, 20}}));
    int completions = 0;
    path->onComplete = [&](const Ref<VorPath>&) { ++completions; };
    // Index 7 is limited to the last node, 1. The object of size 4 is centred on (20, 20), putting
    // its corner at 18, and completion fires from this call without an update.
    path->setNode(7);
    EXPECT_EQ(o->x, 18);
    EXPECT_EQ(o->y, 18);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(path->finished);
    // Without an object nothing is moved.
    auto alone = make<VorPath>(nodes({{5, 5}}));
    alone->setNode(-3);
    EXPECT_EQ(alone->nodeIndex, 0);
    // Updating a path that has no object must be accepted too.
    alone->update(1);
}

TEST_F(VorPathTest, RemoveAtAndAddAt) {
    const struct {
        int32_t index;
        double removed;
        std::vector<double> left;
    } removals[] = {{2, 3, {1, 2}}, {9, 3, {1, 2}}, {0, 1, {2, 3}}, {-1, 3, {1, 2}}, {-3, 1, {2, 3}}, {-7, 1, {2, 3}}};
    // A negative index counts back from the end, so -1 is the last node. Indices beyond either end
    // are limited to the nearest node: 9 removes the last and -7 the first.
    for (const auto& r : removals) {
        auto path = make<VorPath>(nodes({{1, 0}, {2, 0}, {3, 0}}));
        auto removed = path->removeAt(r.index);
        ASSERT_TRUE(removed) << r.index;
        EXPECT_EQ(removed->x, r.removed) << r.index;
        std::vector<double> left;
        for (const auto& p : *path->get_nodes()) left.push_back(p->x);
        EXPECT_EQ(left, r.left) << r.index;
    }
    // An empty path has nothing to remove and gives null.
    EXPECT_FALSE(make<VorPath>()->removeAt(0));

    const struct {
        int32_t index;
        std::vector<double> after;
    } additions[] = {{-1, {1, 2}}, {0, {9, 1, 2}}, {1, {1, 9, 2}}, {2, {1, 2, 9}}, {5, {1, 2, 9}}};
    // Adding treats indices differently from removing: a negative one adds nothing, while one past
    // the end appends.
    for (const auto& a : additions) {
        auto path = make<VorPath>();
        path->add(1, 0)->add(2, 0)->addAt(9, 0, a.index);
        std::vector<double> after;
        for (const auto& p : *path->get_nodes()) after.push_back(p->x);
        EXPECT_EQ(after, a.after) << a.index;
    }

    auto path = make<VorPath>();
    auto mine = VorPoint::get(4, 4);
    // With true the path keeps the given point itself; without it the path stores a copy. That is
    // why the head is the same object and the tail is not.
    path->addPoint(mine, true)->addPoint(mine);
    EXPECT_EQ(path->head(), mine);
    EXPECT_NE(path->tail(), mine);
    EXPECT_EQ(path->remove(mine), mine);
    // Removal goes by identity, so the remaining copy with equal coordinates is not a match.
    EXPECT_FALSE(path->remove(mine));
}

TEST_F(VorPathTest, DestroyPutsBackOnlyThePointsThePathMade) {
    auto given = VorPoint::get(1, 1);
    auto byReference = VorPoint::get(2, 2);
    auto list = nodes({{3, 3}});
    auto inList = list->front();
    auto path = make<VorPath>();
    path->start(list);
    path->addPoint(given);
    path->addPoint(byReference, true);
    path->add(5, 5);
    // destroy empties the node list, so the points are held here first. The order is the list's
    // point, the copy of the first added point, the referenced point, then the one made by add.
    std::vector<Ref<VorPoint>> held(path->get_nodes()->begin(), path->get_nodes()->end());
    path->destroy();
    EXPECT_FALSE(inList->_inPool);
    EXPECT_FALSE(byReference->_inPool);
    EXPECT_FALSE(given->_inPool);
    EXPECT_EQ(byReference->x, 2);
    EXPECT_TRUE(held[1]->_inPool);  // the copy of `given`
    EXPECT_TRUE(held[3]->_inPool);
    EXPECT_TRUE(path->get_nodes()->empty());
    EXPECT_TRUE(path->object.expired());
    // A second destroy must be accepted and do nothing harmful to the points already put back.
    path->destroy();
}

TEST_F(VorPathTest, AnEmptiedListCancelsTheActivePath) {
    auto o = mover();
    o->velocity->set(3, 3);
    auto list = nodes({{10, 0}, {20, 0}});
    auto path = make<VorPath>();
    o->set_path(path);
    // The final true makes the path use the caller's list itself instead of taking a copy.
    path->start(list, 100, VorPath::FORWARD, false, true);
    list->clear();  // the caller's list is the path's list
    // The step finds no nodes left, so it cancels the run and stops the object, replacing the
    // velocity of 3 set earlier.
    o->update(0.1);
    EXPECT_FALSE(path->active);
    EXPECT_TRUE(path->finished);
    EXPECT_EQ(o->velocity->x, 0);
}

TEST_F(VorPathTest, ObjectPathAttachesAndDetaches) {
    auto o = mover();
    auto first = make<VorPath>();
    auto second = make<VorPath>();
    EXPECT_EQ(o->set_path(first), first);
    EXPECT_EQ(first->object.lock(), o);
    // Setting the property by name must run the same setter as set_path, detaching the old path as
    // well as attaching the new one.
    runtime::Reflect::setProperty(runtime::Value(o), "path", runtime::Value(second));
    EXPECT_TRUE(first->object.expired());
    EXPECT_EQ(second->object.lock(), o);
    EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(o), "path").as<VorPath>(), second);
    o->set_path(nullptr);
    // The path refers to its object weakly, so detaching shows up as an expired reference.
    EXPECT_TRUE(second->object.expired());
}

TEST_F(VorPathTest, ReachedByName) {
    runtime::Value path(make<VorPath>(nodes({{1, 2}})));
    // The node list is exposed by name as a runtime array, not as the shared C++ list.
    EXPECT_EQ(runtime::Reflect::getProperty(path, "nodes").asArray()->length(), 1);
    const runtime::Value byClass(&VorPath::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::field(byClass, "YOYO").asInt(), 0x1000);
    EXPECT_EQ(runtime::Reflect::field(byClass, "VERTICAL_ONLY").asInt(), 0x100000);
}

// A completion callback may take the path away from its object: the step that called it ends
// without touching the path again, and later updates go on with whatever the object now has.
TEST_F(VorPathTest, CompletionCallbackThatDropsThePath) {
    enum class Drop { Detach, Replace, DestroyPath, DestroyObject };
    for (Drop drop : {Drop::Detach, Drop::Replace, Drop::DestroyPath, Drop::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(drop));
        auto o = mover(0, 0, 10);
        auto replacement = make<VorPath>();
        int completions = 0;
        {
            // Only the object holds the path once the block ends.
            auto path = make<VorPath>();
            o->set_path(path);
            path->start(nodes({{5, 5}, {15, 5}}), 80, VorPath::LOOP_FORWARD);
            // The object is captured as a raw pointer, because a Ref would close a cycle from
            // object to path to callback and back.
            path->onComplete = [&, o = o.get()](const Ref<VorPath>& p) {
                ++completions;
                if (drop == Drop::Replace) {
                    o->set_path(replacement);
                    // The replacement's first node is at the object's current centre height but 10
                    // px to its left, so its run leads back to x = 0 and then down.
                    replacement->start(nodes({{5, 5}, {5, 45}}), 80);
                } else if (drop == Drop::DestroyPath) {
                    p->destroy();
                    // This may drop the last owner of the path while its own step is still on the
                    // stack, so that step has to keep it alive until it returns.
                    o->set_path(nullptr);
                } else {
                    if (drop == Drop::DestroyObject) o->destroy();
                    o->set_path(nullptr);
                }
            };
        }
        // The original path loops, so if it were still driven after the callback, these twelve
        // updates would complete it again and raise the count above 1.
        for (int i = 0; i < 12; ++i) o->update(VorPathTestStep);
        EXPECT_EQ(completions, 1);
        if (drop == Drop::Replace) {
            EXPECT_EQ(o->get_path(), replacement);
            EXPECT_DOUBLE_EQ(o->x, 0);
            EXPECT_GT(o->y, 0);
        } else {
            EXPECT_EQ(o->get_path(), nullptr);
        }
    }
}
