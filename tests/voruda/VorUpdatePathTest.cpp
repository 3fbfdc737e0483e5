// The engine's per-frame update takes shorter ways where a class keeps the engine's own setters
// and points of exactly VorPoint: the position stored without the virtual call, the angle's
// setter left out while nothing turns, the frame copy's points written directly. Each case here
// runs the same motion or animation on an object that can take the short way and on a twin that
// cannot (its setters forward to the engine's, so they are extended and must be called), and
// asks for the same result bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Value.h"
#include "tests/support/CameraFixture.h"
#include "voruda/IVorGeometryWatcher.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorCallbackPoint.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/math/VorVelocity.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorVirtualReach.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorObject;
using voruda::VorSprite;
using voruda::math::VorCallbackPoint;
using voruda::math::VorPoint;

// Named, not anonymous: the unity build puts this file beside other tests with their own helpers.
namespace update_path {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// Keeps the engine's setters: the short way.
struct PlainObject : VorObject {};
struct PlainSprite : VorSprite {};

// Extends every setter the motion step uses, only to count the calls: the general way.
struct ForwardingObject : VorObject {
    double set_x(double v) override { return ++calls, VorObject::set_x(v); }
    double set_y(double v) override { return ++calls, VorObject::set_y(v); }
    double set_angle(double v) override { return ++calls, VorObject::set_angle(v); }
    int calls = 0;
};
struct ForwardingSprite : VorSprite {
    double set_x(double v) override { return ++calls, VorSprite::set_x(v); }
    double set_y(double v) override { return ++calls, VorSprite::set_y(v); }
    double set_angle(double v) override { return ++calls, VorSprite::set_angle(v); }
    int calls = 0;
};

// Extends set_y alone, and counts its calls: the other two setters are the engine's own, so only
// reading the class's facts for set_y itself tells that the step must call it.
struct OnlySetYObject : VorObject {
    double set_y(double v) override { return ++calls, VorObject::set_y(v); }
    int calls = 0;
};
struct OnlySetYSprite : VorSprite {
    double set_y(double v) override { return ++calls, VorSprite::set_y(v); }
    int calls = 0;
};
template <class T>
constexpr bool kExtendsOnlySetY = std::is_same_v<T, OnlySetYObject> || std::is_same_v<T, OnlySetYSprite>;

// Everything the motion step and the rest of the update write, as bits.
std::vector<uint64_t> motionState(const VorObject& o) {
    return {uint64_t(uint32_t(o.touching)) | uint64_t(uint32_t(o.wasTouching)) << 32,
            bits(o.x),
            bits(o.y),
            bits(o.angle),
            bits(o.angularVelocity),
            bits(o.velocity ? o.velocity->x : 0),
            bits(o.velocity ? o.velocity->y : 0),
            bits(o.last ? o.last->x : 0),
            bits(o.last ? o.last->y : 0)};
}

// One step's motion numbers, per axis: velocity, acceleration, drag and cap.
struct AxisNumbers {
    double v[2];
    double a[2];
    double d[2];
    double m[2];
};

void setMotion(VorObject& o, const AxisNumbers& n) {
    o.velocity->x = n.v[0];
    o.velocity->y = n.v[1];
    o.acceleration->set(n.a[0], n.a[1]);
    o.drag->set(n.d[0], n.d[1]);
    o.maxVelocity->set(n.m[0], n.m[1]);
}

// The plain algorithm afresh, from the object's position: half the change, the step, the other
// half. Per axis, the position and the velocity it ends with.
struct AxisResult {
    double position;
    double velocity;
};
std::vector<AxisResult> midpointRule(const VorObject& o, const AxisNumbers& n, double elapsed) {
    std::vector<AxisResult> result;
    const double from[2] = {o.x, o.y};
    for (int k = 0; k < 2; ++k) {
        const double delta =
            0.5 * (voruda::math::VorVelocity::computeVelocity(n.v[k], n.a[k], n.d[k], n.m[k], elapsed) - n.v[k]);
        const double half = n.v[k] + delta;
        result.push_back({from[k] + half * elapsed, half + delta});
    }
    return result;
}

struct MotionCase {
    const char* name;
    std::function<void(VorObject&, std::vector<std::string>&)> setUp;
    std::vector<double> steps;
};

// A callback point as velocity: every write goes through its setters, which the log records.
Ref<VorCallbackPoint> loggingPoint(std::vector<std::string>& log, double x, double y) {
    auto p = make<VorCallbackPoint>([&log](VorPoint& q) { log.push_back("vx " + std::to_string(q.x)); },
                                    [&log](VorPoint& q) { log.push_back("vy " + std::to_string(q.y)); });
    p->x = x;
    p->y = y;
    return p;
}

const std::vector<MotionCase>& motionCases() {
    static const std::vector<MotionCase> cases = {
        {"linear", [](VorObject& o, auto&) { o.velocity->set(37.5, -120); }, {1.0 / 60, 1.0 / 60, 0.25}},
        {"acceleration to the limit",
         [](VorObject& o, auto&) {
             o.velocity->set(10, -3);
             o.acceleration->set(400, -250.5);
             o.maxVelocity->set(55, 20);
         },
         {1.0 / 60, 0.1, 0.1, 0.3}},
        {"drag down to rest",
         [](VorObject& o, auto&) {
             o.velocity->set(5, -7);
             o.drag->set(90, 200);
         },
         {1.0 / 60, 0.02, 0.05, 0.05}},
        {"no limit on an axis",
         [](VorObject& o, auto&) {
             o.velocity->set(1e6, -1e6);
             o.maxVelocity->set(0, 0);
         },
         {0.5}},
        {"turning",
         [](VorObject& o, auto&) {
             o.angularVelocity = 90;
             o.angle = 10;
         },
         {1.0 / 60, 0.5}},
        {"angular acceleration, drag and limit",
         [](VorObject& o, auto&) {
             o.angularAcceleration = -720;
             o.angularDrag = 30;
             o.maxAngular = 200;
         },
         {0.1, 0.2, 0.4}},
        // The first step (of no time) reads the class's facts; the next ones may take the short way.
        {"angular acceleration alone, from rest", [](VorObject& o, auto&) { o.angularAcceleration = 90; },
         {0.0, 1.0 / 60, 1.0 / 60, 0.5}},
        {"angular drag alone",
         [](VorObject& o, auto&) {
             o.angularVelocity = 4;
             o.angularDrag = 100;
         },
         {0.01, 0.1}},
        {"negative zero angle and turn", [](VorObject& o, auto&) { o.angle = -0.0; o.angularVelocity = -0.0; },
         {1.0 / 60, -0.5}},
        {"angle NaN", [](VorObject& o, auto&) { o.angle = kNaN; }, {1.0 / 60}},
        {"elapsed infinite", [](VorObject& o, auto&) { o.velocity->set(3, 4); }, {kInf}},
        {"elapsed NaN", [](VorObject& o, auto&) { o.angle = 45; }, {kNaN}},
        {"elapsed negative", [](VorObject& o, auto&) { o.velocity->set(-8, 2); }, {-0.25}},
        {"callback velocity",
         [](VorObject& o, std::vector<std::string>& log) { o.velocity = loggingPoint(log, 12, -6); },
         {1.0 / 60, 0.5}},
        {"callback velocity with drag",
         [](VorObject& o, std::vector<std::string>& log) {
             o.velocity = loggingPoint(log, 40, -1);
             o.drag->set(10, 10);
             o.acceleration->set(0, 5);
         },
         {0.1, 0.1}},
        {"motion off", [](VorObject& o, auto&) { o.moves = false; o.velocity->set(9, 9); }, {0.5}},
    };
    return cases;
}

template <class Short, class General>
void compareMotion() {
    for (const auto& c : motionCases()) {
        auto fast = make<Short>();
        auto general = make<General>();
        std::vector<std::string> fastLog;
        std::vector<std::string> generalLog;
        fast->setPosition(100.25, -3.5);
        general->setPosition(100.25, -3.5);
        c.setUp(*fast, fastLog);
        c.setUp(*general, generalLog);
        for (double e : c.steps) {
            fast->update(e);
            general->update(e);
            EXPECT_EQ(motionState(*fast), motionState(*general)) << c.name << ", step " << e;
        }
        EXPECT_EQ(fastLog, generalLog) << c.name;
        if constexpr (std::is_base_of_v<VorSprite, Short>) {
            EXPECT_EQ(fast->_angleChanged, general->_angleChanged) << c.name;
        }
        // The twin's setters were called: it went the general way.
        if (general->moves) {
            EXPECT_GT(general->calls, 0) << c.name;
        }
        fast->destroy();
        general->destroy();
    }
}

class VorUpdatePathTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::startCameraGame(1, 1, true); }
    void TearDown() override { testsupport::endCameraGame(); }
};

}  // namespace update_path

using namespace update_path;

TEST_F(VorUpdatePathTest, ReachesTellsAnExtendedSetterFromTheEnginesOwn) {
    if (!voruda::util::kReadsVirtualTable) GTEST_SKIP() << "no virtual table reading on this compiler";
    VORUDA_IMPLEMENTATION(ownSetX, &VorObject::set_x)
    VORUDA_IMPLEMENTATION(ownSetAngle, &VorObject::set_angle)
    auto plain = make<PlainObject>();
    auto forwarding = make<ForwardingObject>();
    auto sprite = make<PlainSprite>();
    EXPECT_TRUE(voruda::util::reaches<VorObject>(*plain, &VorObject::set_x, ownSetX));
    EXPECT_FALSE(voruda::util::reaches<VorObject>(*forwarding, &VorObject::set_x, ownSetX));
    EXPECT_TRUE(voruda::util::reaches<VorObject>(*sprite, &VorObject::set_x, ownSetX));
    // The sprite extends set_angle.
    EXPECT_FALSE(voruda::util::reaches<VorObject>(*sprite, &VorObject::set_angle, ownSetAngle));
    EXPECT_TRUE(voruda::util::reaches<VorObject>(*plain, &VorObject::set_angle, ownSetAngle));
    plain->destroy();
    forwarding->destroy();
    sprite->destroy();
}

TEST_F(VorUpdatePathTest, ObjectMotionMatchesTheGeneralWayBitForBit) {
    compareMotion<PlainObject, ForwardingObject>();
}

TEST_F(VorUpdatePathTest, SpriteMotionMatchesTheGeneralWayBitForBit) {
    compareMotion<PlainSprite, ForwardingSprite>();
}

// The motion step's direct sums on a plain velocity point against the general way and the
// rule. Seeded random velocities (zeros of either sign, infinities, NaNs, values beyond the
// cap among them), accelerations, drags, caps and steps, on an object with a plain velocity
// point and on a twin whose velocity point has setters (the general way), and the midpoint rule
// computed here from computeVelocity: the same bits after every step. A velocity alone within
// its cap (the common case) is counted, so the sweep is known to cover it.
TEST_F(VorUpdatePathTest, AVelocityAloneMovesAsTheMidpointRuleGives) {
    int shortWay = 0;
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](std::initializer_list<double> values) {
            return values.begin()[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
        };
        auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
        auto fast = make<PlainObject>();
        auto general = make<PlainObject>();
        general->velocity = make<VorCallbackPoint>([](VorPoint&) {}, [](VorPoint&) {});
        double x = uniform(-100, 100), y = uniform(-100, 100);
        fast->setPosition(x, y);
        general->setPosition(x, y);
        for (int step = 0; step < 250; ++step) {
            SCOPED_TRACE(step);
            AxisNumbers n;
            for (int k = 0; k < 2; ++k) {
                n.v[k] = pick({uniform(-500, 500), uniform(-500, 500), 0.0, -0.0, 9000.0, 20000.0, -20000.0, kInf,
                               -kInf, kNaN, fast->velocity->x});
                n.a[k] = pick({0.0, 0.0, 0.0, -0.0, uniform(-50, 50)});
                n.d[k] = pick({0.0, 0.0, 0.0, uniform(0, 50)});
                n.m[k] = pick({10000.0, 10000.0, uniform(1, 400), 0.0, -5.0, kInf, kNaN});
                shortWay += n.a[k] == 0 && n.d[k] == 0 && n.v[k] - n.v[k] == 0 && n.v[k] <= n.m[k] && -n.m[k] <= n.v[k];
            }
            const double elapsed = pick({1.0 / 60, 1.0 / 60, uniform(0, 0.1), 0.0, -0.02, kInf});
            setMotion(*fast, n);
            setMotion(*general, n);
            const std::vector<AxisResult> expected = midpointRule(*fast, n, elapsed);
            fast->update(elapsed);
            general->update(elapsed);
            EXPECT_EQ(motionState(*fast), motionState(*general));
            EXPECT_EQ(bits(fast->x), bits(expected[0].position));
            EXPECT_EQ(bits(fast->y), bits(expected[1].position));
            EXPECT_EQ(bits(fast->velocity->x), bits(expected[0].velocity));
            EXPECT_EQ(bits(fast->velocity->y), bits(expected[1].velocity));
            // Far-off positions are brought back now and then, so that steps stay measurable.
            if (!(std::fabs(fast->x) < 1e6) || !(std::fabs(fast->y) < 1e6)) {
                x = uniform(-100, 100), y = uniform(-100, 100);
                fast->setPosition(x, y);
                general->setPosition(x, y);
            }
        }
        fast->destroy();
        general->destroy();
    }
    EXPECT_GT(shortWay, 200);
}

namespace update_path {

// Hears of each geometry change with the position and the velocity at that moment; when told to,
// it slows the object down there, so that the step's second axis sees the change.
// The same bits, or both NaN.
bool sameValue(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

struct MotionWatcher : voruda::IVorGeometryWatcher {
    void geometryChanged(VorObject& object, int32_t) override {
        heard.push_back({bits(object.x), bits(object.y), bits(object.velocity ? object.velocity->x : 0),
                         bits(object.velocity ? object.velocity->y : 0)});
        if (slows && object.velocity) object.velocity->y *= 0.5;
    }
    void geometryUnreported(VorObject&, int32_t) override {}
    std::vector<std::vector<uint64_t>> heard;
    bool slows = false;
};

// The update written out afresh from its public parts: `last` set (through its setter where it is
// not exactly a VorPoint), an active path stepped, the motion step, `touching` moved on, and a
// sprite's animation after it.
template <class T>
void updateAfresh(T& o, double elapsed) {
    if (o.last) {
        if (VorPoint::isPlain(*o.last)) {
            o.last->x = o.x;
            o.last->y = o.y;
        } else {
            o.last->set(o.x, o.y);
        }
    }
    if (o.path && o.path->active) o.path->update(elapsed);
    if (o.moves) o.updateMotion(elapsed);
    o.wasTouching = o.touching;
    o.touching = VorObject::NONE;
    if constexpr (std::is_base_of_v<VorSprite, T>) o.updateAnimation(elapsed);
}

}  // namespace update_path

// The short way of an object that only its velocity moves (no angular motion, no acceleration or
// drag, a velocity within its cap) against the full step, afresh, step by step: a sprite and an
// object that may take it, each beside a twin whose setters are extended (so it always takes the
// full step), from the same seeded random states. The states sit mostly on the short way's edges:
// zeros of either sign in the velocity, the accelerations, the drags and the angular numbers, a
// cap the velocity meets exactly or exceeds, caps of 0, negative, infinite and NaN, infinite and
// NaN velocities, angles of -0 and NaN, steps of 0, -0, negative, infinite and NaN, a velocity
// point with setters of its own, denormals of either sign in every number, one of the four
// points let go of for a step (written directly, as games may), and watchers of the geometry
// (one of which changes the velocity as it is told). The rest of the update's plain way is swept
// too: `last` the object's own point, a plain point of nobody's, one with setters or none, a
// velocity of exactly VorPoint that is not the object's own, a path at rest or steering, motion
// off, `touching` set before each step, and for a sprite an animation whose frame callback logs
// the position and `wasTouching` it sees. Besides the twin, a third object of the first one's
// class is stepped by the update written out here from its public parts (updateAfresh), and the
// position and the velocity are checked against the midpoint rule computed here. The short way's
// cases are counted, so the sweep is known to cover it.
TEST_F(VorUpdatePathTest, AnObjectMovedByItsVelocityAloneStepsAsTheFullStepDoes) {
    int shortWay = 0;
    int steps = 0;
    auto sweep = [&](auto fast, auto general, auto reference, uint32_t seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
        auto pick = [&](std::initializer_list<double> values) {
            return values.begin()[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
        };
        auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
        // The object that may take the short ways, its twin that may not, and one stepped by the
        // update written out afresh; each with its own log, watcher and own points.
        VorObject* const objects[3] = {fast.get(), general.get(), reference.get()};
        std::vector<std::string> logs[3];
        std::shared_ptr<MotionWatcher> watchers[3];
        Ref<VorPoint> ownVelocity[3], ownLast[3];
        for (int k = 0; k < 3; ++k) {
            watchers[k] = std::make_shared<MotionWatcher>();
            ownVelocity[k] = objects[k]->velocity;
            ownLast[k] = objects[k]->last;
        }
        const auto& fastWatcher = watchers[0];
        bool steered = false;
        // A sprite plays an animation whose frame callback logs where the update has put it, so
        // that the animation's step is seen to come after the object's, on either way.
        if constexpr (std::is_base_of_v<VorSprite, std::remove_reference_t<decltype(*fast)>>) {
            for (int k = 0; k < 3; ++k) {
                auto* s = static_cast<VorSprite*>(objects[k]);
                std::vector<std::string>& log = logs[k];
                s->loadGraphic(Value(make<BitmapData>(12, 4, true, 0xFF000000u)), true, 4, 4);
                s->animation->add("a", std::vector<int32_t>{0, 1, 2}, 24, true);
                s->animation->play(std::string("a"), true);
                s->animation->callback = [&log, s](const std::optional<std::string>&, int32_t, int32_t index) {
                    log.push_back("frame " + std::to_string(index) + " " + std::to_string(bits(s->x)) + " " +
                                  std::to_string(bits(s->y)) + " " + std::to_string(s->wasTouching));
                };
            }
        }
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            // A fresh state now and then; else the last step's result goes on, with a few changes.
            if (step % 25 == 0) {
                const double x = uniform(-500, 500), y = uniform(-500, 500);
                const double angle = pick({0.0, 0.0, 0.0, -0.0, uniform(-360, 360), uniform(-360, 360), kNaN});
                const bool callbackVelocity = chance(0.1);
                // A plain velocity point, but none of the object's own.
                const bool foreignVelocity = !callbackVelocity && chance(0.1);
                const bool watched = chance(0.15);
                const bool slows = chance(0.5);
                // `last` the object's own point, a plain one of nobody's, one with setters, or none.
                const int lastKind = chance(0.6) ? 0 : std::uniform_int_distribution<int>(1, 3)(random);
                // No path, a path at rest, or one steering the object.
                const int pathKind = chance(0.7) ? 0 : std::uniform_int_distribution<int>(1, 2)(random);
                const bool still = chance(0.08);
                steered = pathKind == 2;
                for (int k = 0; k < 3; ++k) {
                    VorObject* o = objects[k];
                    std::vector<std::string>& log = logs[k];
                    o->setPosition(x, y);
                    o->angle = angle;
                    if (callbackVelocity)
                        o->velocity = loggingPoint(log, 0, 0);
                    else if (foreignVelocity)
                        o->velocity = make<VorPoint>();
                    else
                        o->velocity = ownVelocity[k];
                    o->last = lastKind == 0   ? ownLast[k]
                              : lastKind == 1 ? make<VorPoint>(1, 2)
                              : lastKind == 2 ? Ref<VorPoint>(loggingPoint(log, 3, 4))
                                              : nullptr;
                    if (o->path) o->set_path(nullptr);
                    if (pathKind != 0) {
                        auto path = make<voruda::util::VorPath>();
                        path->add(x + 40, y - 10)->add(x - 25, y + 30)->add(x, y);
                        o->set_path(path);
                        if (pathKind == 2) path->start(nullptr, 90, voruda::util::VorPath::LOOP_FORWARD);
                    }
                    o->moves = !still;
                    o->watchGeometry(nullptr, -1);
                    if (watched) {
                        watchers[k]->slows = slows;
                        o->watchGeometry(watchers[k], 1);
                    }
                }
            }
            // Half the steps keep to the short way's numbers (only the angle, the step, the
            // velocity point and the watcher may still send them the full way); the others draw
            // every number from the edge cases.
            const bool plain = chance(0.5);
            AxisNumbers n;
            double (&v)[2] = n.v;
            double (&a)[2] = n.a;
            double (&d)[2] = n.d;
            double (&m)[2] = n.m;
            for (int k = 0; k < 2; ++k) {
                const double last = k ? fast->velocity->y : fast->velocity->x;
                if (plain) {
                    v[k] = std::isfinite(last) && std::fabs(last) < 1e4 && chance(0.7) ? last
                                                                                   : pick({uniform(-200, 200), 0.0, -0.0});
                    a[k] = pick({0.0, 0.0, -0.0});
                    d[k] = pick({0.0, 0.0, -0.0});
                    m[k] = pick({10000.0, 10000.0, std::fabs(v[k]), kInf});
                    continue;
                }
                v[k] = chance(0.5) ? last
                                   : pick({uniform(-200, 200), 0.0, -0.0, 120.0, -120.0, 20000.0, -20000.0, kInf,
                                           -kInf, kNaN, kTiny, -kTiny});
                a[k] = chance(0.8) ? pick({0.0, -0.0}) : pick({uniform(-50, 50), kNaN, kTiny, -kTiny});
                d[k] = chance(0.8) ? pick({0.0, -0.0}) : pick({uniform(0, 50), kNaN, kTiny, -kTiny, -5.0});
                m[k] = chance(0.5) ? 10000.0
                                   : pick({120.0, std::fabs(v[k]), 0.0, -5.0, kInf, kNaN, uniform(1, 100), kTiny});
            }
            double angular[3] = {plain || chance(0.8) ? 0.0 : pick({-0.0, 30.0, kTiny, -kTiny}),
                                 plain || chance(0.8) ? 0.0 : pick({-0.0, 10.0, kTiny, -kTiny}),
                                 plain || chance(0.8) ? 0.0 : pick({-0.0, 5.0, kTiny, -kTiny})};
            // Now and then an object whose angular acceleration alone spins it up from rest.
            if (!plain && chance(0.1)) {
                angular[0] = angular[2] = 0.0;
                angular[1] = pick({10.0, -45.0, kTiny});
            }
            const double elapsed =
                chance(0.8) ? 1.0 / 60 : pick({0.0, -0.0, uniform(0, 0.1), -0.02, kInf, -kInf, kNaN, kTiny});
            if (!plain && chance(0.1)) {
                const double angle = pick({kTiny, -kTiny, -0.0});
                for (VorObject* o : objects) o->angle = angle;
            }
            for (VorObject* o : objects) {
                setMotion(*o, n);
                o->angularVelocity = angular[0];
                o->angularAcceleration = angular[1];
                o->angularDrag = angular[2];
            }
            // The midpoint rule afresh, for an object no watcher changes, and for its turn.
            const std::vector<AxisResult> expected = midpointRule(*fast, n, elapsed);
            const double angularDelta = 0.5 * (voruda::math::VorVelocity::computeVelocity(
                                                   angular[0], angular[1], angular[2], fast->maxAngular, elapsed) -
                                               angular[0]);
            const double expectedAngle = fast->angle + (angular[0] + angularDelta) * elapsed;
            const double expectedSpin = angular[0] + angularDelta + angularDelta;
            const bool alone = a[0] == 0 && a[1] == 0 && d[0] == 0 && d[1] == 0 && bits(angular[0]) == 0 &&
                               bits(angular[1]) == 0 && bits(angular[2]) == 0 && std::fabs(v[0]) <= m[0] &&
                               std::fabs(v[1]) <= m[1] && std::isfinite(v[0]) && std::isfinite(v[1]);
            shortWay += alone && !steered && fast->moves && bits(fast->angle + 0.0 * elapsed) == bits(fast->angle) &&
                        !std::isnan(fast->angle) &&
                        VorPoint::isPlain(*fast->velocity) && !fast->isGeometryWatchedBy(fastWatcher.get());
            ++steps;
            // Now and then one of the points is let go of for this step: no motion on either axis.
            Ref<VorPoint> VorObject::*const points[4] = {&VorObject::velocity, &VorObject::acceleration,
                                                         &VorObject::drag, &VorObject::maxVelocity};
            Ref<VorPoint> VorObject::*const dropped =
                !fast->path && chance(0.06) ? points[std::uniform_int_distribution<int>(0, 3)(random)] : nullptr;
            Ref<VorPoint> held[3];
            const uint64_t place[2] = {bits(fast->x), bits(fast->y)};
            if (dropped)
                for (int k = 0; k < 3; ++k) held[k] = std::exchange((*objects[k]).*dropped, nullptr);
            const int32_t touching = std::uniform_int_distribution<int32_t>(0, VorObject::ANY)(random);
            for (VorObject* o : objects) o->touching = touching;
            const int generalCalls = general->calls;
            fast->update(elapsed);
            general->update(elapsed);
            updateAfresh(*reference, elapsed);
            // A class that extends set_y alone has it called once a step that moves it (no path
            // steering it, all four points there).
            if constexpr (kExtendsOnlySetY<std::remove_reference_t<decltype(*general)>>) {
                if (general->moves && !dropped && !steered) {
                    ASSERT_EQ(general->calls - generalCalls, 1);
                }
            }
            ASSERT_EQ(motionState(*fast), motionState(*general));
            ASSERT_EQ(motionState(*fast), motionState(*reference));
            ASSERT_EQ(touching, fast->wasTouching);
            ASSERT_EQ(VorObject::NONE, fast->touching);
            if (fast->last) {
                EXPECT_EQ(bits(fast->last->x), place[0]);
                EXPECT_EQ(bits(fast->last->y), place[1]);
            }
            if constexpr (std::is_base_of_v<VorSprite, std::remove_reference_t<decltype(*fast)>>) {
                for (VorObject* o : {objects[1], objects[2]}) {
                    const auto& other = *static_cast<VorSprite*>(o)->animation;
                    ASSERT_EQ(fast->animation->frameIndex, other.frameIndex);
                    ASSERT_EQ(bits(fast->animation->_curAnim->_frameTimer), bits(other._curAnim->_frameTimer));
                }
            }
            if (dropped) {
                EXPECT_EQ(bits(fast->x), place[0]);
                EXPECT_EQ(bits(fast->y), place[1]);
                for (int k = 0; k < 3; ++k) (*objects[k]).*dropped = held[k];
            }
            // (A NaN's sign and payload depend on which operand the machine keeps, so the rule
            // written here asks only for a NaN where it gives one.)
            if (!dropped && !steered && fast->moves &&
                (!fast->isGeometryWatchedBy(fastWatcher.get()) || !fastWatcher->slows)) {
                EXPECT_TRUE(sameValue(fast->x, expected[0].position)) << fast->x;
                EXPECT_TRUE(sameValue(fast->y, expected[1].position)) << fast->y;
                EXPECT_TRUE(sameValue(fast->velocity->x, expected[0].velocity)) << fast->velocity->x;
                EXPECT_TRUE(sameValue(fast->velocity->y, expected[1].velocity)) << fast->velocity->y;
            }
            // The turn, which only a path's own rotation would change.
            if (!steered && fast->moves) {
                EXPECT_TRUE(sameValue(fast->angle, expectedAngle)) << fast->angle;
                EXPECT_TRUE(sameValue(fast->angularVelocity, expectedSpin)) << fast->angularVelocity;
            }
            // An infinite or NaN step leaves a NaN angle (and position) behind: mostly taken back.
            if (!(std::fabs(fast->x) < 1e6) || !(std::fabs(fast->y) < 1e6)) {
                const double x = uniform(-100, 100), y = uniform(-100, 100);
                for (VorObject* o : objects) o->setPosition(x, y);
            }
            if (std::isnan(fast->angle) && chance(0.8)) {
                const double angle = uniform(-360, 360);
                for (VorObject* o : objects) o->angle = angle;
            }
        }
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_EQ(logs[0], logs[2]);
        EXPECT_EQ(watchers[0]->heard, watchers[1]->heard);
        EXPECT_EQ(watchers[0]->heard, watchers[2]->heard);
        EXPECT_GT(general->calls, 0);
        for (VorObject* o : objects) {
            o->set_path(nullptr);
            o->watchGeometry(nullptr, -1);
            o->destroy();
        }
    };
    for (uint32_t seed : {21u, 22u, 23u})
        sweep(make<PlainSprite>(), make<ForwardingSprite>(), make<PlainSprite>(), seed);
    for (uint32_t seed : {31u, 32u}) sweep(make<PlainObject>(), make<ForwardingObject>(), make<PlainObject>(), seed);
    sweep(make<PlainSprite>(), make<OnlySetYSprite>(), make<PlainSprite>(), 41u);
    sweep(make<PlainObject>(), make<OnlySetYObject>(), make<PlainObject>(), 42u);
    EXPECT_GT(shortWay, steps / 4) << shortWay << " of " << steps;
}

// An unchanged angle leaves the sprite's setter out; a changed one (or a NaN) reaches it, with
// the turn flag raised and a pre-rotated animation told.
TEST_F(VorUpdatePathTest, SpriteAngleReachesTheSetterOnlyWhenItChanges) {
    auto s = make<PlainSprite>();
    s->updateTrig();
    ASSERT_FALSE(s->_angleChanged);
    s->update(1.0 / 60);
    EXPECT_FALSE(s->_angleChanged);
    s->angularVelocity = 30;
    s->update(1.0 / 60);
    EXPECT_TRUE(s->_angleChanged);
    EXPECT_EQ(bits(s->angle), bits(0 + 30 * (1.0 / 60)));
    s->angularVelocity = 0;
    s->updateTrig();
    s->angle = kNaN;
    s->update(1.0 / 60);
    EXPECT_TRUE(s->_angleChanged);
    s->destroy();
}

// A setter that takes the object's points away ends the step instead of reading through null.
TEST_F(VorUpdatePathTest, ASetterThatDropsThePointsEndsTheMotionStep) {
    struct Dropping : VorObject {
        double set_x(double v) override {
            VorObject::set_x(v);
            velocity = nullptr;
            return v;
        }
    };
    auto o = make<Dropping>();
    o->velocity->set(60, 60);
    o->update(0.5);
    EXPECT_EQ(o->x, 30);
    EXPECT_EQ(o->y, 0);
    EXPECT_FALSE(o->velocity);
    o->update(0.5);  // no points: nothing moves
    EXPECT_EQ(o->x, 30);
    o->destroy();
}

// ---- Animation ----

namespace update_path {

// A sprite of `count` 4 × 4 frames in a strip playing `frames` at the rate.
template <class S>
Ref<S> playing(int count, const std::vector<int32_t>& frames, int32_t rate, bool looped, bool reversed) {
    auto s = make<S>();
    s->loadGraphic(Value(make<BitmapData>(4 * count, 4, true, 0xFF000000u)), true, 4, 4);
    s->animation->add("a", frames, rate, looped);
    s->animation->play(std::string("a"), true, reversed);
    return s;
}

// The frame copy as bits: region, uv, offset, source size, flips, type, name, matrices.
std::vector<uint64_t> frameState(const voruda::graphics::frames::VorFrame& f) {
    std::vector<uint64_t> out;
    auto add = [&out](double v) { out.push_back(bits(v)); };
    if (f.frame) {
        add(f.frame->x), add(f.frame->y), add(f.frame->width), add(f.frame->height);
    }
    if (f.uv) {
        add(f.uv->x), add(f.uv->y), add(f.uv->width), add(f.uv->height);
    }
    add(f.offset ? f.offset->x : -1), add(f.offset ? f.offset->y : -1);
    add(f.sourceSize ? f.sourceSize->x : -1), add(f.sourceSize ? f.sourceSize->y : -1);
    out.push_back(uint64_t(f.flipX) | uint64_t(f.flipY) << 1 | uint64_t(f.angle) << 8 |
                  uint64_t(static_cast<int>(f.type)) << 40);
    out.push_back(std::hash<std::string>()(f.name.value_or("<none>")));
    for (double v : f.blitMatrix) add(v);
    for (double v : f.tileMatrix) add(v);
    return out;
}

struct AnimationCase {
    const char* name;
    std::vector<int32_t> frames;
    int32_t rate;
    bool looped;
    bool reversed;
    std::vector<double> steps;
};

}  // namespace update_path

// Frame changes through the animation's update: the frame copy matches a fresh copy of the frame
// shown (the general way, a new target), step by step, and the callbacks come in the same order
// as on a sprite whose frame copy holds callback points (the setters' way).
TEST_F(VorUpdatePathTest, AnimatedFrameCopyMatchesAFreshCopyAndTheSettersWay) {
    const std::vector<AnimationCase> cases = {
        {"looped", {0, 1, 2, 3}, 12, true, false, {1.0 / 60, 0.09, 0.09, 0.4, 0.001}},
        {"reversed looped", {3, 0, 2}, 10, true, true, {0.11, 0.11, 0.3, 1.0 / 60}},
        {"once", {1, 2, 3}, 15, false, false, {0.07, 0.07, 0.5}},
        {"reversed once", {0, 2, 1, 3}, 8, false, true, {0.13, 0.26, 1}},
        {"out of range entries", {1, -1, 2}, 20, true, false, {0.06, 0.06, 0.06}},
    };
    for (const auto& c : cases) {
        auto fast = playing<VorSprite>(4, c.frames, c.rate, c.looped, c.reversed);
        auto general = playing<VorSprite>(4, c.frames, c.rate, c.looped, c.reversed);
        std::vector<std::string> fastLog;
        std::vector<std::string> generalLog;
        auto logTo = [](std::vector<std::string>& log) {
            return [&log](const std::optional<std::string>& n, int32_t number, int32_t index) {
                log.push_back(n.value_or("null") + " " + std::to_string(number) + " " + std::to_string(index));
            };
        };
        auto finishTo = [](std::vector<std::string>& log) {
            return [&log](const std::optional<std::string>& n) { log.push_back("finish " + n.value_or("null")); };
        };
        fast->animation->callback = logTo(fastLog);
        fast->animation->finishCallback = finishTo(fastLog);
        general->animation->callback = logTo(generalLog);
        general->animation->finishCallback = finishTo(generalLog);
        // The general sprite's frame copy holds points of a class of their own.
        int pointWrites = 0;
        auto counting = [&pointWrites](VorPoint&) { ++pointWrites; };
        auto offset = make<VorCallbackPoint>(counting, counting);
        auto size = make<VorCallbackPoint>(counting, counting);
        offset->x = general->_frame->offset->x, offset->y = general->_frame->offset->y;
        size->x = general->_frame->sourceSize->x, size->y = general->_frame->sourceSize->y;
        general->_frame->offset = offset;
        general->_frame->sourceSize = size;
        for (double e : c.steps) {
            fast->update(e);
            general->update(e);
            ASSERT_TRUE(fast->frame && fast->_frame) << c.name;
            auto fresh = fast->frame->copyTo();
            EXPECT_EQ(frameState(*fast->_frame), frameState(*fresh)) << c.name << ", step " << e;
            EXPECT_EQ(frameState(*fast->_frame), frameState(*general->_frame)) << c.name << ", step " << e;
            EXPECT_EQ(fast->animation->frameIndex, general->animation->frameIndex) << c.name;
            const int32_t index = fast->animation->frameIndex;
            // -1 selects no frame: the first one stands in.
            EXPECT_EQ(fast->frame, fast->frames->frames[static_cast<std::size_t>(index < 0 ? 0 : index)]);
            fresh->destroy();
        }
        EXPECT_FALSE(fastLog.empty()) << c.name;
        EXPECT_EQ(fastLog, generalLog) << c.name;
        EXPECT_GT(pointWrites, 0) << c.name;
        fast->destroy();
        general->destroy();
    }
}

// A frame callback that plays another animation, or takes the playing one away, in the middle
// of a multi-frame step: the step ends with the new state, and nothing is read from the
// animation after it was dropped.
TEST_F(VorUpdatePathTest, AFrameCallbackThatChangesTheAnimationEndsTheStep) {
    auto s = playing<VorSprite>(4, {0, 1, 2, 3}, 10, true, false);
    s->animation->add("b", std::vector<int32_t>{3, 2}, 10, true);
    std::vector<std::string> log;
    auto& c = *s->animation;
    c.callback = [&log, &c](const std::optional<std::string>& n, int32_t number, int32_t index) {
        log.push_back(n.value_or("null") + " " + std::to_string(number) + " " + std::to_string(index));
        if (n == "a" && number == 2) c.play(std::string("b"));
    };
    // Five delays at once: a steps to 1 and 2, where b plays and shows its first frame; a's
    // further steps of this update no longer reach the sprite.
    c.update(0.1 * 5.0001);
    EXPECT_EQ(log, (std::vector<std::string>{"a 1 1", "a 2 2", "b 0 3"}));
    EXPECT_EQ(c.get_name(), std::optional<std::string>("b"));
    EXPECT_EQ(c.frameIndex, 3);

    log.clear();
    c.callback = [&log, &c](const std::optional<std::string>& n, int32_t number, int32_t index) {
        log.push_back(n.value_or("null") + " " + std::to_string(number) + " " + std::to_string(index));
        c.remove("b");
    };
    c.update(0.1 * 4.0001);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(c._curAnim);
    s->destroy();
}

// A sprite that leaves its group and destroys itself from its frame callback in the middle of
// the group's update: nothing reads the gone animation, and the group goes on with the next
// member.
TEST_F(VorUpdatePathTest, ASpriteDestroyedByItsFrameCallbackInAGroupUpdate) {
    auto group = make<voruda::group::VorTypedGroup>();
    auto first = playing<VorSprite>(4, {0, 1, 2, 3}, 10, true, false);
    auto second = playing<VorSprite>(4, {0, 1, 2, 3}, 10, true, false);
    group->add(first);
    group->add(second);
    VorSprite* raw = first.get();
    int calls = 0;
    first->animation->callback = [raw, &group, &calls](const std::optional<std::string>&, int32_t, int32_t) {
        ++calls;
        group->remove(std::static_pointer_cast<VorSprite>(raw->shared_from_this()));
        raw->destroy();
    };
    first = nullptr;
    second->velocity->set(60, 0);
    group->update(0.1 * 3.0001);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(group->indexOf(second), 1);
    EXPECT_EQ(second->x, (0 + 60 * (0.1 * 3.0001)));
    EXPECT_EQ(second->animation->frameIndex, 3);
    group->destroy();
}
