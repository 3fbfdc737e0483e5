/*
 * Checks how a property tween reads start values from its target by name and writes results back
 * through setters. The reading happens on the first update past the delay and fills
 * _propertyInfos, which later runs use again. The target's log shows which setters ran and in what
 * order. The tween does not own its target, so each test holds it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/EnumInfo.h"
#include "runtime/ThrownValue.h"
#include "tests/support/TweenFixture.h"
#include "voruda/tweens/misc/VarTween.h"

using runtime::Ref;
using runtime::Value;
using testsupport::TweenTarget;
using voruda::tweens::VorTween;
using voruda::tweens::misc::VarTween;

namespace {

using VarTweenTest = testsupport::TweenFixture;

// Only a ThrownValue is turned into text; other exceptions pass through and fail the test. The
// fallback makes a missing throw show up as a mismatch.
std::string thrownText(const std::function<void()>& body) {
    try {
        body();
    } catch (const runtime::ThrownValue& e) {
        return e.text();
    }
    return "(nothing thrown)";
}

}  // namespace

TEST_F(VarTweenTest, SeveralPropertiesThroughSettersInTheValuesOrder) {
    auto target = runtime::make<TweenTarget>();
    target->x = 10;
    target->count = 3;
    auto t = VorTween::tween(Value(target), options({{"y", Value(-4.0)}, {"x", Value(20)}, {"count", Value(7)}}), 2);
    EXPECT_TRUE(t->_propertyInfos.empty());  // read on the first update, not at creation
    // The run starts from this value, not from the 10 at creation: 12 + 0.25 * (20 - 12) = 14.
    // count gives 3 + 0.25 * 4 = 4.
    target->x = 12;
    step(0.5);
    EXPECT_EQ(target->log, "yxn");
    EXPECT_EQ(target->y, -1.0);
    EXPECT_EQ(target->x, 14.0);
    EXPECT_EQ(target->count, 4);
    ASSERT_EQ(t->_propertyInfos.size(), 3u);
    EXPECT_TRUE(t->_propertyInfos[2].range.isInt());    // both Int
    EXPECT_FALSE(t->_propertyInfos[1].range.isInt());  // a Float current value
    step(1.5);
    EXPECT_EQ(target->x, 20.0);
    EXPECT_EQ(target->y, -4.0);
    EXPECT_EQ(target->count, 7);
}

TEST_F(VarTweenTest, StartValuesAreReadWhenTheDelayIsOver) {
    auto target = runtime::make<TweenTarget>();
    auto t = VorTween::tween(Value(target), options({{"alpha", Value(0)}}), 1, options({{"startDelay", Value(0.5)}}));
    step(0.25);
    target->alpha = 0.5;
    target->log.clear();
    step(0.25);  // the delay is reached in this step: nothing written yet
    EXPECT_EQ(target->log, "");
    EXPECT_TRUE(t->_propertyInfos.empty());
    // This is the value the run starts from: 0.8 + 0.5 * (0 - 0.8) = 0.4. A start read when the
    // clock only touched the delay would have been 0.5.
    target->alpha = 0.8;
    step(0.5);
    EXPECT_EQ(t->_propertyInfos[0].startValue, 0.8);
    EXPECT_DOUBLE_EQ(target->alpha, 0.4);
}

TEST_F(VarTweenTest, LoopsAndPingPongsReuseTheFirstRecords) {
    auto anon = runtime::AnonObject::make();
    anon->set("x", Value(0));
    // One record, start 0 and range 100, serves both directions. Reading again at the turn would
    // give start 100 and range 0, and the way back would stay at 100.
    VorTween::tween(Value(anon), options({{"x", Value(100)}}), 1, options({{"type", Value(VorTween::PINGPONG)}}));
    step(0.5);
    EXPECT_EQ(anon->get("x"), Value(50));
    step(0.5);
    EXPECT_EQ(anon->get("x"), Value(100));
    step(0.5);
    EXPECT_EQ(anon->get("x"), Value(50));
    step(0.5);
    EXPECT_EQ(anon->get("x"), Value(0));
}

TEST_F(VarTweenTest, FailuresThrowTheirTextsOnTheFirstUpdate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* what;
        Value values;
        const char* text;
    };
    // A property that holds null is reported as missing, and a dotted name is looked up whole, not
    // followed as a path. Where x comes first, it has been read by the time the second name fails,
    // but it must not be written.
    const Row rows[] = {
        {"null values", Value(), "Unsupported properties container - use an object containing key/value pairs."},
        {"number values", Value(3), "Unsupported properties container - use an object containing key/value pairs."},
        {"bool values", Value(true), "Unsupported properties container - use an object containing key/value pairs."},
        {"missing", options({{"x", Value(1)}, {"z", Value(1)}}), "The Object does not have the property \"z\""},
        {"holds null", options({{"nothing", Value(1)}}), "The Object does not have the property \"nothing\""},
        {"dotted", options({{"pos.x", Value(1)}}), "The Object does not have the property \"pos.x\""},
        {"text", options({{"label", Value(1)}}), "The property \"label\" is not numeric."},
        {"NaN start", options({{"x", Value(1)}, {"y", Value(1)}}), "The property \"y\" is not numeric."},
    };
    for (const Row& r : rows) {
        auto target = runtime::make<TweenTarget>();
        target->y = nan;
        auto t = VorTween::tween(Value(target), r.values, 1);
        EXPECT_EQ(thrownText([&] { step(0.25); }), r.text) << r.what;
        // The names read before the failing one do not stay behind.
        EXPECT_TRUE(t->_propertyInfos.empty()) << r.what;
        EXPECT_EQ(target->log, "") << r.what;
        manager->clear();
    }
}

TEST_F(VarTweenTest, ValuesToThemselvesAndNonNumericTargets) {
    auto target = runtime::make<TweenTarget>();
    target->x = 5;
    // x has a range of 0 and keeps its 5. An end value that is not a number does not throw, unlike
    // such a current value; it makes the property NaN.
    VorTween::tween(Value(target), options({{"x", Value(5)}, {"y", Value("far")}}), 1);
    step(0.5);
    EXPECT_EQ(target->x, 5.0);
    EXPECT_TRUE(std::isnan(target->y));
}

TEST_F(VarTweenTest, AGoneTargetIsNeitherReadNorWritten) {
    auto target = runtime::make<TweenTarget>();
    auto t = VorTween::tween(Value(target), options({{"x", Value(5)}}), 1);
    // The Value passed above was a temporary, so once target is cleared only the tween could still
    // keep the object.
    std::weak_ptr<TweenTarget> weak = target;
    target = nullptr;
    EXPECT_TRUE(weak.expired());  // the tween does not keep it
    step(0.5);
    step(0.5);
    EXPECT_FALSE(listed(t));
}

// onUpdate runs before the properties are written, so a cancel there has to stop the write of that
// same step.
TEST_F(VarTweenTest, DestroyedInItsUpdateWritesNothingMore) {
    auto target = runtime::make<TweenTarget>();
    VorTween::tween(Value(target), options({{"x", Value(8)}}), 1,
                    options({{"onUpdate", callback([](auto& tw) { tw->cancel(); })}}));
    step(0.5);
    EXPECT_EQ(target->log, "");
    EXPECT_EQ(target->x, 0.0);
}
