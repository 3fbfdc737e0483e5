/*
 * Checks how two objects are pushed apart by comparing positions, velocities and touching bits
 * with values worked out by hand. place() turns a Body into an object whose last position is the
 * start of a step and whose current position is its end, and separation works from the difference.
 * SeparateTable runs the rows of kCases through VorObject::separate, while later tests use the
 * single-axis functions, the variant that just records contact, and calls by name. The final test
 * uses an object that is destroyed or released inside its own setter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorObject;

namespace {

constexpr int32_t L = VorObject::LEFT;
constexpr int32_t R = VorObject::RIGHT;
constexpr int32_t U = VorObject::UP;
constexpr int32_t D = VorObject::DOWN;

// One object of a pair: where its step started, where it ended, and its collision settings.
struct Body {
    // The defaults describe a movable 10 by 10 box of mass 1, at rest at the origin, so a case
    // names just what differs. An axis whose last and current values are equal counts as not
    // moved.
    double lastX = 0, lastY = 0, x = 0, y = 0, w = 10, h = 10, vx = 0, vy = 0;
    bool immovable = false;
    double elasticity = 0, mass = 1;
    int32_t allow = VorObject::ANY;
    bool active = true, moves = true, xDrag = true;
};

struct After {
    double x, y, vx, vy;
    int32_t touching;
};

// A row with separated false can still expect touching bits, since objects that end flush met
// during the step without overlapping at its end. Rows with a zero or negative mass expect the
// same results as equal masses.
struct SeparationCase {
    const char* name;
    Body a, b;
    bool separated;
    After ea, eb;
};

// The constructor sets the last position along with the first one, so setPosition() afterwards
// moves the object and leaves last behind. Building it directly at (x, y) would give a zero delta
// and no separation.
Ref<VorObject> place(const Body& b) {
    auto o = make<VorObject>(b.lastX, b.lastY, b.w, b.h);
    o->setPosition(b.x, b.y);
    o->velocity->set(b.vx, b.vy);
    o->set_immovable(b.immovable);
    o->elasticity = b.elasticity;
    o->mass = b.mass;
    o->set_allowCollisions(b.allow);
    o->set_active(b.active);
    o->set_moves(b.moves);
    o->collisonXDrag = b.xDrag;
    return o;
}

void expectState(const VorObject& o, const After& e) {
    EXPECT_EQ(o.x, e.x);
    EXPECT_EQ(o.y, e.y);
    EXPECT_EQ(o.velocity->x, e.vx);
    EXPECT_EQ(o.velocity->y, e.vy);
    EXPECT_EQ(o.touching, e.touching);
}

// A 10 × 10 mover that fell from y 0 to 5 at speed 100, over an immovable resting floor.
constexpr Body kFaller{.y = 5, .vy = 100};
constexpr Body floorAt(double y, int32_t allow = VorObject::ANY) {
    return Body{.lastY = y, .y = y, .immovable = true, .allow = allow};
}
// Head-on along x: a moved 0 → 2, b moved 13 → 11; they overlap by 1.
constexpr Body kFromLeft{.x = 2, .vx = 100};
constexpr Body kFromRight{.lastX = 13, .x = 11, .vx = -100};
constexpr Body kResting{.lastX = 11, .x = 11};
// A rider falling onto a 20-wide immovable platform that moved 0 → 2 along x.
constexpr Body kRider{.lastX = 3, .x = 3, .y = 5, .vy = 100};
// The platform's x motion is added to a rider that lands on it: 3 + 2 = 5. The cases switch off
// the conditions one at a time, namely the rider's collisonXDrag and the platform's active, moves
// and immovable, and the rider then stays at x 3.
constexpr Body kPlatform{.lastX = 0, .lastY = 12, .x = 2, .y = 12, .w = 20, .immovable = true};

// Changes and returns a copy, so the shared constants stay as they are. The lambdas must capture
// nothing to convert to a plain function pointer.
Body with(Body b, void (*change)(Body&)) {
    change(b);
    return b;
}

// An overlap is resolved up to both movements plus a bias of 4: the faller moved 5, so 5 + 10 - 6
// = 9 is accepted and 5 + 10 - 5 = 10 is not. Two movable objects take half the overlap each. For
// masses 4 and 1 with speeds 100 and 0, the exchanged speeds are 0 and sqrt(100 * 100 * 4) = 200
// with a mean of 100; elasticity 1 keeps 0 and 200, elasticity 0 would leave both at the mean.
const SeparationCase kCases[] = {
    {"at rest, overlapping", {}, {.lastX = 5, .lastY = 5, .x = 5, .y = 5}, false, {0, 0, 0, 0, 0}, {5, 5, 0, 0, 0}},
    {"same motion on both axes",
     {.x = 3, .y = 3, .vx = 1, .vy = 1},
     {.lastX = 5, .lastY = 5, .x = 8, .y = 8, .vx = 1, .vy = 1},
     false,
     {3, 3, 1, 1, 0},
     {8, 8, 1, 1, 0}},
    {"both immovable",
     with(kFaller, [](Body& b) { b.immovable = true; }),
     floorAt(12),
     false,
     {0, 5, 0, 100, 0},
     {0, 12, 0, 0, 0}},
    {"lands on a floor", kFaller, floorAt(12), true, {0, 2, 0, 0, D}, {0, 12, 0, 0, U}},
    {"overlap equal to the limit", kFaller, floorAt(6), true, {0, -4, 0, 0, D}, {0, 6, 0, 0, U}},
    {"overlap beyond the limit", kFaller, floorAt(5), false, {0, 5, 0, 100, 0}, {0, 5, 0, 0, 0}},
    {"elastic landing",
     with(kFaller, [](Body& b) { b.elasticity = 0.5; }),
     floorAt(12),
     true,
     {0, 2, 0, -50, D},
     {0, 12, 0, 0, U}},
    {"one-way floor stops from above", kFaller, floorAt(12, U), true, {0, 2, 0, 0, D}, {0, 12, 0, 0, U}},
    {"one-way floor lets through from below",
     {.lastY = 14, .y = 9, .vy = -100},
     floorAt(0, U),
     false,
     {0, 9, 0, -100, 0},
     {0, 0, 0, 0, 0}},
    {"ceiling stops from below", {.lastY = 14, .y = 9, .vy = -100}, floorAt(0), true, {0, 10, 0, 0, U}, {0, 0, 0, 0, D}},
    {"head-on, inelastic", kFromLeft, kFromRight, true, {1.5, 0, 0, 0, R}, {11.5, 0, 0, 0, L}},
    {"head-on, elastic",
     with(kFromLeft, [](Body& b) { b.elasticity = 1; }),
     with(kFromRight, [](Body& b) { b.elasticity = 1; }),
     true,
     {1.5, 0, -100, 0, R},
     {11.5, 0, 100, 0, L}},
    // The faster one ends flush: the contact is recorded, nothing moves.
    {"edges that end flush",
     kFromLeft,
     {.lastX = 11, .x = 12, .vx = 50},
     false,
     {2, 0, 100, 0, R},
     {12, 0, 50, 0, L}},
    {"lands flush on a moving platform",
     {.lastY = 0, .y = 6, .vy = 100},
     {.lastY = 14, .y = 16, .vy = 50, .immovable = true},
     false,
     {0, 6, 0, 100, D},
     {0, 16, 0, 50, U}},
    {"moving hits resting", kFromLeft, kResting, true, {1.5, 0, 50, 0, R}, {11.5, 0, 50, 0, L}},
    {"heavy hits light, elastic",
     with(kFromLeft, [](Body& b) { b.mass = 4, b.elasticity = 1; }),
     with(kResting, [](Body& b) { b.elasticity = 1; }),
     true,
     {1.5, 0, 0, 0, R},
     {11.5, 0, 200, 0, L}},
    {"bounce off a wall",
     with(kFromLeft, [](Body& b) { b.elasticity = 0.5; }),
     with(kResting, [](Body& b) { b.immovable = true; }),
     true,
     {1, 0, -50, 0, R},
     {11, 0, 0, 0, L}},
    {"only the second is movable",
     {.immovable = true},
     {.lastX = 12, .x = 9, .vx = -100},
     true,
     {0, 0, 0, 0, R},
     {10, 0, 0, 0, L}},
    {"wall without a left side",
     kFromLeft,
     with(kResting, [](Body& b) { b.immovable = true, b.allow = R | U | D; }),
     false,
     {2, 0, 100, 0, 0},
     {11, 0, 0, 0, 0}},
    {"zero mass on one side",
     with(kFromLeft, [](Body& b) { b.mass = 0; }),
     kFromRight,
     true,
     {1.5, 0, 0, 0, R},
     {11.5, 0, 0, 0, L}},
    {"zero masses on both sides",
     with(kFromLeft, [](Body& b) { b.mass = 0; }),
     with(kResting, [](Body& b) { b.mass = 0; }),
     true,
     {1.5, 0, 50, 0, R},
     {11.5, 0, 50, 0, L}},
    {"negative mass",
     with(kFromLeft, [](Body& b) { b.mass = -2; }),
     kResting,
     true,
     {1.5, 0, 50, 0, R},
     {11.5, 0, 50, 0, L}},
    {"horizontal pass stands at the start-of-step y",
     {.x = 3, .y = 5, .vy = 100},
     {.lastX = 12, .lastY = 12, .x = 12, .y = 12, .immovable = true},
     true,
     {3, 2, 0, 0, D},
     {12, 12, 0, 0, U}},
    {"rider carried by the platform", kRider, kPlatform, true, {5, 2, 0, 0, D}, {2, 12, 0, 0, U}},
    {"rider without x drag",
     with(kRider, [](Body& b) { b.xDrag = false; }),
     kPlatform,
     true,
     {3, 2, 0, 0, D},
     {2, 12, 0, 0, U}},
    {"inactive platform",
     kRider,
     with(kPlatform, [](Body& b) { b.active = false; }),
     true,
     {3, 2, 0, 0, D},
     {2, 12, 0, 0, U}},
    {"platform that does not move",
     kRider,
     with(kPlatform, [](Body& b) { b.moves = false; }),
     true,
     {3, 2, 0, 0, D},
     {2, 12, 0, 0, U}},
    {"rider second, platform first", kPlatform, kRider, true, {2, 12, 0, 0, U}, {5, 2, 0, 0, D}},
    {"two movables never carry",
     kRider,
     with(kPlatform, [](Body& b) { b.immovable = false; }),
     true,
     {3, 3.5, 0, 50, D},
     {2, 13.5, 0, 50, U}},
};

class VorObjectSeparationTest : public ::testing::Test {
protected:
    // One test changes SEPARATE_BIAS, so the statics are set up before each test and not once for
    // the whole suite.
    void SetUp() override {
        VorG::initStatics();
        VorObject::initStatics();
    }
};

}  // namespace

// The horizontal pass compares the objects at their start-of-step y. In the row named for it the
// boxes are still apart there, 10 against 12, so x stays 3 and the vertical pass alone lifts the
// faller by 3. Testing at the end y would have found a sideways hit as well.
TEST_F(VorObjectSeparationTest, SeparateTable) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto a = place(c.a);
        auto b = place(c.b);
        EXPECT_EQ(VorObject::separate(a, b), c.separated);
        expectState(*a, c.ea);
        expectState(*b, c.eb);
    }
}

TEST_F(VorObjectSeparationTest, TouchingFlagsAccumulateAndPassOnAtUpdate) {
    auto faller = place(kFaller);
    auto floor = place(floorAt(12));
    auto wall = place({.lastX = 9, .lastY = 2, .x = 9, .y = 2, .immovable = true});
    // The wall overlap is 1 + 10 - 9 = 2, which puts the faller at x -1. The floor is a separate
    // call, and its D has to join the R already there, not replace it.
    faller->set_x(1);  // also moved right into the wall
    EXPECT_TRUE(VorObject::separate(faller, wall));
    EXPECT_TRUE(VorObject::separate(faller, floor));
    EXPECT_EQ(faller->touching, R | D);
    faller->update(0);
    EXPECT_EQ(faller->wasTouching, R | D);
    EXPECT_EQ(faller->touching, VorObject::NONE);
}

TEST_F(VorObjectSeparationTest, BiasSetsTheDeepestResolvedOverlap) {
    // Without the bias the limit is the motion alone, and an overlap of 9 against 5 is refused.
    // With a bias of 5 the limit is 10, exactly what floorAt(5) gives, so the faller goes from y 5
    // to -5.
    VorObject::SEPARATE_BIAS = 0;
    EXPECT_FALSE(VorObject::separate(place(kFaller), place(floorAt(6))));
    VorObject::SEPARATE_BIAS = 5;
    auto faller = place(kFaller);
    EXPECT_TRUE(VorObject::separate(faller, place(floorAt(5))));
    EXPECT_EQ(faller->y, -5);
}

TEST_F(VorObjectSeparationTest, UpdateTouchingFlagsOnlyRecords) {
    // Deeper than the limit and both immovable: the bits are still set, nothing moves.
    auto faller = place(with(kFaller, [](Body& b) { b.immovable = true; }));
    auto floor = place(floorAt(5));
    // separate() leaves a pair of immovable objects without any bits, but this call ignores both
    // immovable and the overlap limit. The second pair has not moved, and without relative motion
    // no side is recorded.
    EXPECT_TRUE(VorObject::updateTouchingFlags(faller, floor));
    expectState(*faller, {0, 5, 0, 100, D});
    expectState(*floor, {0, 5, 0, 0, U});

    auto restingA = place({});
    auto restingB = place({.lastX = 5, .x = 5});
    EXPECT_FALSE(VorObject::updateTouchingFlags(restingA, restingB));
    EXPECT_EQ(restingA->touching | restingB->touching, VorObject::NONE);
}

TEST_F(VorObjectSeparationTest, OverlapIsSignedAndSweptRectanglesRecorded) {
    auto a = place(kFromLeft);
    auto b = place(kFromRight);
    EXPECT_EQ(VorObject::computeOverlapX(a, b), 1);
    // Overlap computations share these two rectangles, so they are read before the next call
    // overwrites them. Each spans the whole step: a went from 0 to 2, hence x 0 and width 10 + 2,
    // and b went from 13 to 11, hence x 11 and width 12.
    auto* first = VorObject::_firstSeparateVorRect.get();
    auto* second = VorObject::_secondSeparateVorRect.get();
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->width, 12);
    EXPECT_EQ(second->x, 11);
    EXPECT_EQ(second->width, 12);
    EXPECT_EQ(VorObject::computeOverlapX(b, a), -1);
    EXPECT_EQ(VorObject::computeOverlapY(a, b), 0);
    // Whichever comes first, a met b with its right side.
    EXPECT_EQ(a->touching, R);
    EXPECT_EQ(b->touching, L);
}

TEST_F(VorObjectSeparationTest, ReachableByNameAsFunctionValues) {
    const Value cls(&VorObject::staticClassInfo());
    Value separate = runtime::Reflect::field(cls, "separate");
    ASSERT_TRUE(separate.asFunction());
    auto faller = place(kFaller);
    EXPECT_EQ(separate.asFunction()->call({Value(faller), Value(place(floorAt(12)))}), Value(true));
    EXPECT_EQ(faller->y, 2);

    auto deep = place(kFaller);
    auto floor = place(floorAt(5));
    // The overlap of 10 is beyond the limit of 9 and reads as 0 by default. Passing false as the
    // third argument lifts the limit and gives the true depth.
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "computeOverlapY", {Value(deep), Value(floor)}), Value(0.0));
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "computeOverlapY", {Value(deep), Value(floor), Value(false)}),
              Value(10.0));
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "separate", {Value(), Value(floor)}), Value(false));
}

namespace {

// An object whose position setter, once armed, destroys it (dropping its velocity and last
// position) or lets go of the last hold on it.
struct Fragile : VorObject {
    RUNTIME_CLASS(Fragile)
    enum class Deed { None, Destroy, LetGo } deed = Deed::None;
    Ref<VorObject>* holder = nullptr;
    // Takes the deed and the holder out before acting on them, so the object strikes once even if
    // a setter is entered again. After LetGo the setter still goes on to the base with this, so
    // separateX has to hold a reference of its own for the length of the call.
    void strike() {
        const Deed d = std::exchange(deed, Deed::None);
        if (d == Deed::Destroy) destroy();
        if (d == Deed::LetGo && holder) std::exchange(holder, nullptr)->reset();
    }
    double set_x(double value) override {
        strike();
        return VorObject::set_x(value);
    }
    double set_y(double value) override {
        strike();
        return VorObject::set_y(value);
    }
};

runtime::ClassInfo& Fragile::staticClassInfo() {
    static runtime::ClassInfo info("test.Fragile", &VorObject::staticClassInfo());
    return info;
}

}  // namespace

// A separation goes on over objects its position setters destroy or let go of.
TEST_F(VorObjectSeparationTest, APositionSetterThatDestroysOrLetsGoOfItsObjectEndsTheSeparationSafely) {
    for (auto deed : {Fragile::Deed::Destroy, Fragile::Deed::LetGo}) {
        for (bool first : {true, false}) {
            for (bool immovableOther : {false, true}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(deed) << first << immovableOther);
                Ref<VorObject> fragile = make<Fragile>(0, 0, 10, 10);
                Ref<VorObject> other = make<VorObject>(5, 0, 10, 10);
                // The two approach by 5 each and overlap by 0 + 10 - 5 = 5, well below the limit
                // of 14, so the fragile object's setter is reached in either argument order.
                fragile->last->set(-5, 0);
                fragile->velocity->set(50, 0);
                other->last->set(10, 0);
                other->velocity->set(-50, 0);
                other->immovable = immovableOther;
                auto& f = static_cast<Fragile&>(*fragile);
                f.deed = deed;
                f.holder = &fragile;
                std::weak_ptr<VorObject> weak = fragile;
                // Passed by its only holder, which its setter empties.
                if (first) VorObject::separateX(fragile, other);
                else VorObject::separateX(other, fragile);
                // Expired shows that separateX gave up its temporary reference by the time it
                // returned. After Destroy the test's own variable still keeps the emptied object.
                EXPECT_EQ(weak.expired(), deed == Fragile::Deed::LetGo);
            }
        }
    }
}
