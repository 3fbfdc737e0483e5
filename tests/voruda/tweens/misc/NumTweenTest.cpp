/*
 * Checks when a number tween calls its callback, and that the callback may end its own tween.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/TweenFixture.h"
#include "voruda/tweens/misc/NumTween.h"

using runtime::Value;
using voruda::tweens::VorTween;

namespace {

using NumTweenTest = testsupport::TweenFixture;

}  // namespace

TEST_F(NumTweenTest, CallbackGetsTheValueEveryStepDelayIncluded) {
    std::vector<double> seen;
    auto t = VorTween::num(10, 20, 1, options({{"startDelay", Value(0.5)}}), [&](double v) { seen.push_back(v); });
    // The clock reads 0.25, 0.5, 1.0 and 1.5 against a delay of 0.5, so the progress is 0, 0, 0.5
    // and 1.
    step(0.25, 2);
    step(0.5, 2);
    EXPECT_EQ(seen, (std::vector<double>{10, 10, 15, 20}));
    EXPECT_EQ(t->value, 20.0);
    EXPECT_FALSE(listed(t));
}

TEST_F(NumTweenTest, DestroyedByItsOwnCallback) {
    int calls = 0;
    // Declared before it is assigned because the callback captures it by reference and cancels
    // through it.
    runtime::Ref<voruda::tweens::misc::NumTween> t;
    t = VorTween::num(0, 1, 1, {}, [&](double) {
        ++calls;
        t->cancel();
    });
    step(0.25, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t->_tweenFunction);
}
