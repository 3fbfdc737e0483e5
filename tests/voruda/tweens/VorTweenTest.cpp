/*
 * Runs tweens through whole lives and checks their clock, scale, callbacks and place in the
 * manager's list. The VorTween factories list a tween with the fixture's manager; step(seconds,
 * times) then moves time on, and the returned reference lets a test read the tween even after the
 * manager has dropped it. Callbacks write to local logs and counters, so the order and number of
 * calls can be compared. The last test takes its tweens off the manager and calls update and
 * finish itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/TweenFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/tweens/TweenClasses.h"
#include "voruda/tweens/VorEase.h"
#include "voruda/tweens/misc/AngleTween.h"
#include "voruda/tweens/misc/ColorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/tweens/motion/CircularMotion.h"
#include "voruda/tweens/motion/CubicMotion.h"
#include "voruda/tweens/motion/LinearMotion.h"
#include "voruda/tweens/motion/LinearPath.h"
#include "voruda/tweens/motion/QuadMotion.h"
#include "voruda/tweens/motion/QuadPath.h"

using runtime::Value;
using voruda::VorG;
using voruda::tweens::VorEase;
using voruda::tweens::VorTween;
using voruda::tweens::misc::NumTween;

namespace {

using VorTweenTest = testsupport::TweenFixture;

Value easeOf(double (*fn)(double)) { return Value(runtime::functionOf(fn)); }

}  // namespace

// A type without a base kind gets one: 0 is stored as 8, but 16, the backward bit alone, becomes
// 16 + 1 = 17. The other numbers are kept, 3 and 32 included, and set_type returns what was stored
// rather than what was given.
TEST_F(VorTweenTest, TypeNormalisation) {
    struct Row {
        int32_t given, stored;
        bool backward;
    };
    const Row rows[] = {{0, 8, false}, {16, 17, true},  {1, 1, false},  {2, 2, false},  {4, 4, false},
                        {8, 8, false}, {24, 24, true}, {20, 20, true}, {3, 3, false}, {32, 32, false}};
    for (const Row& r : rows) {
        auto t = VorTween::num(0, 1, 1, options({{"type", Value(r.given)}}));
        EXPECT_EQ(t->type, r.stored) << r.given;
        EXPECT_EQ(t->backward, r.backward) << r.given;
        EXPECT_EQ(t->set_type(r.given), r.stored);
    }
}

TEST_F(VorTweenTest, OptionsAreReadByName) {
    auto opts = options({{"startDelay", Value(-0.5)}, {"loopDelay", Value(2)}, {"onStart", callback([](auto&) {})}});
    auto t = VorTween::num(0, 1, 1, opts);
    // Filling in the default changes the caller's own options object, so a second tween made from
    // it would find the type already set.
    EXPECT_EQ(opts.asAnonObject()->get("type"), Value(VorTween::ONESHOT));  // written back
    EXPECT_EQ(t->type, VorTween::ONESHOT);
    EXPECT_EQ(t->startDelay, 0.5);
    EXPECT_EQ(t->loopDelay, 2.0);
    EXPECT_TRUE(t->onStart);
    EXPECT_FALSE(t->onUpdate || t->onComplete || t->ease);
    EXPECT_EQ(t->manager(), manager);
    EXPECT_TRUE(t->active);
    auto plain = VorTween::num(0, 1);
    EXPECT_EQ(plain->type, VorTween::ONESHOT);
    EXPECT_EQ(plain->duration, 1.0);
}

TEST_F(VorTweenTest, OneShotIsRemovedAfterItsCompletionWhichSeesExecutions) {
    std::string log;
    int32_t seen = -1;
    auto t = VorTween::num(0, 10, 1,
                           options({{"onUpdate", callback([&](auto& tw) { log += "u" + std::to_string(tw->scale); })},
                                    {"onComplete", callback([&](auto& tw) {
                                         seen = tw->executions;
                                         log += "c";
                                     })}}));
    step(0.5);
    EXPECT_TRUE(listed(t));
    step(0.5);
    EXPECT_EQ(log, "u0.500000c");  // no update call in the last step
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(listed(t));
    EXPECT_FALSE(t->active);
    EXPECT_EQ(t->scale, 1.0);
    EXPECT_EQ(t->value, 10.0);
    EXPECT_FALSE(t->onComplete);  // destroyed
    EXPECT_FALSE(t->manager());
}

// A completion that starts its tween again (one-shot or persistent) gets the new run: the
// tween stays active and listed and completes a second time.
TEST_F(VorTweenTest, StartedAgainFromItsCompletionRunsAgain) {
    for (int32_t type : {VorTween::ONESHOT, VorTween::PERSIST}) {
        int completed = 0;
        auto t = VorTween::num(0, 10, 1, options({{"type", Value(type)}, {"onComplete", callback([&](auto& tw) {
                                                       // Restarting on the first completion only bounds the
                                                       // test; an unconditional start would run the tween
                                                       // for ever.
                                                       if (++completed == 1) tw->start();
                                                   })}}));
        step(1);
        EXPECT_EQ(completed, 1) << type;
        EXPECT_TRUE(t->active) << type;
        EXPECT_TRUE(listed(t)) << type;
        step(0.5);
        EXPECT_EQ(t->value, 5.0) << type;
        step(0.5);
        EXPECT_EQ(completed, 2) << type;
        EXPECT_FALSE(t->active) << type;
        EXPECT_EQ(listed(t), type == VorTween::PERSIST) << type;
        step(1);
        EXPECT_EQ(completed, 2) << type;
    }
}

// The start needs the clock past the delay, not on it. At 0.25 nothing is called; at 0.5 only the
// update runs, with scale 0; at 0.75 the scale is (0.75 - 0.5) / 1 = 0.25 and onStart runs just
// before onUpdate.
TEST_F(VorTweenTest, StartAndUpdateCallbacksAtTheDelayBoundary) {
    std::string log;
    auto opts = options({{"startDelay", Value(0.5)},
                         {"onStart", callback([&](auto& tw) { log += "s" + std::to_string(tw->scale) + " "; })},
                         {"onUpdate", callback([&](auto& tw) { log += "u" + std::to_string(tw->scale) + " "; })}});
    VorTween::num(0, 1, 1, opts);
    step(0.25);
    EXPECT_EQ(log, "");
    step(0.25);  // exactly on the delay: an update at 0, the start waits
    EXPECT_EQ(log, "u0.000000 ");
    step(0.25);
    EXPECT_EQ(log, "u0.000000 s0.250000 u0.250000 ");

    // The first tween is still running and writes to the same log, so it has to go before the
    // second case.
    manager->clear();
    log.clear();
    VorTween::num(0, 1, 1, options({{"onStart", callback([&](auto&) { log += "s"; })}}));
    step(0.25);
    EXPECT_EQ(log, "s");  // no delay: the first update starts it
}

// The clock goes to 0.5 + 0.75 = 1.25, past the end, with an ease that exceeds 1 on the way. The
// final scale must still be exactly 1, or exactly 0 when backward, where the scale is 1 minus the
// eased value.
TEST_F(VorTweenTest, LastStepIsExactlyTheEndWhateverTheEase) {
    struct Row {
        int32_t type;
        double end;
    };
    for (Row r : {Row{VorTween::ONESHOT, 1.0}, Row{VorTween::ONESHOT | VorTween::BACKWARD, 0.0}}) {
        auto t = VorTween::num(0, 100, 1, options({{"type", Value(r.type)}, {"ease", easeOf(VorEase::backOut)}}));
        step(0.5);
        EXPECT_NEAR(t->scale, r.type & VorTween::BACKWARD ? 1 - VorEase::backOut(0.5) : VorEase::backOut(0.5), 1e-12);
        step(0.75);
        EXPECT_EQ(t->scale, r.end);
        EXPECT_EQ(t->value, 100 * r.end);
    }
}

// Each completion turns the direction round, which gives the ends 1, 0, 1. The cancel at the third
// must keep a fourth run from starting.
TEST_F(VorTweenTest, PingPongCancelledFromItsCompletion) {
    std::vector<double> ends;
    auto t = VorTween::num(0, 1, 1,
                           options({{"type", Value(VorTween::PINGPONG)}, {"onComplete", callback([&](auto& tw) {
                                        ends.push_back(tw->scale);
                                        if (tw->executions == 3) tw->cancel();
                                    })}}));
    step(0.5);
    EXPECT_EQ(t->value, 0.5);
    step(0.5, 2);
    EXPECT_TRUE(t->backward);
    EXPECT_EQ(t->value, 0.5);  // going back
    // Ten seconds, though the third completion is only 1.5 away, so a tween that survived its
    // cancel would add further ends.
    step(0.5, 20);
    EXPECT_EQ(ends, (std::vector<double>{1, 0, 1}));
    EXPECT_FALSE(listed(t));
    EXPECT_FALSE(t->active);
    EXPECT_TRUE(t->_waitingForRestart);
    EXPECT_EQ(t->executions, 3);
}

TEST_F(VorTweenTest, LoopingDropsTheOvershootAndHoldsItDuringTheLoopDelay) {
    auto t = VorTween::num(0, 1, 1, options({{"type", Value(VorTween::LOOPING)}, {"loopDelay", Value(0.5)}}));
    step(0.75, 2);  // 1.5 s: one run done, 0.5 s over
    EXPECT_EQ(t->executions, 1);
    // The scale shows the overshoot, 1.5 - 1 = 0.5, while the clock is already back at 0; the two
    // disagree until the loop delay is over.
    EXPECT_EQ(t->scale, 0.5);
    EXPECT_EQ(t->_secondsSinceStart, 0.0);  // restarted, overshoot lost
    step(0.25);  // inside the loop delay: the value still shows the overshoot
    EXPECT_EQ(t->value, 0.5);
    step(0.5);  // 0.75: 0.25 past the delay
    EXPECT_EQ(t->value, 0.25);
    EXPECT_TRUE(listed(t));
}

TEST_F(VorTweenTest, PersistStaysAndRunsAgainWithTheLoopDelay) {
    auto t = VorTween::num(0, 1, 1, options({{"type", Value(VorTween::PERSIST)}, {"loopDelay", Value(1)}}));
    step(1);
    EXPECT_TRUE(listed(t));
    EXPECT_FALSE(t->active);
    // The clock stays at the end after the completion, and a step on the inactive tween does not
    // count as another run.
    EXPECT_EQ(t->_secondsSinceStart, 1.0);
    step(1);
    EXPECT_EQ(t->executions, 1);  // not finished again while inactive
    t->start();
    step(1);
    // The second run waits for loopDelay: at clock 1 the progress is (1 - 1) / 1 = 0, and half a
    // second later 0.5.
    EXPECT_EQ(t->value, 0.0);
    step(0.5);
    EXPECT_EQ(t->value, 0.5);
}

TEST_F(VorTweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    int completed = 0;
    auto t = VorTween::num(3, 7, 0, options({{"onComplete", callback([&](auto&) { ++completed; })}}));
    EXPECT_TRUE(t->active);
    step(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t->value, 7.0);
    EXPECT_FALSE(listed(t));

    auto delayed = VorTween::num(0, 1, 0, options({{"startDelay", Value(0.5)}}));
    // Keeping the progress over a delay change means dividing by the duration, here 0 / 0, so it
    // has to count as 0. At clock 0.1 the tween still waits for 0.25; at 0.3 it ends.
    delayed->setDelays(0.25);
    step(0.1);
    EXPECT_TRUE(listed(delayed));
    EXPECT_EQ(delayed->get_percent(), 0.0);
    step(0.2);  // the clock stayed a number through the delay change, so the run ends
    EXPECT_FALSE(listed(delayed));
}

TEST_F(VorTweenTest, UnknownBaseTypeBehavesAsOneShot) {
    // Both numbers are stored as given, so it is the end of the run that must treat them as
    // one-shot. Five steps leave room for five runs if the tween repeated.
    for (int32_t type : {3, 32}) {
        int completed = 0;
        auto t = VorTween::num(0, 1, 0.5, options({{"type", Value(type)}, {"onComplete", callback([&](auto&) { ++completed; })}}));
        step(0.5, 5);
        EXPECT_EQ(completed, 1) << type;
        EXPECT_FALSE(listed(t)) << type;
    }
}

TEST_F(VorTweenTest, ChainsWithThenAndWait) {
    std::string log;
    // name is captured by value because the callback runs long after mark has returned.
    auto mark = [&](const char* name) { return options({{"onComplete", callback([&log, name](auto&) { log += name; })}}); };
    auto a = VorTween::num(0, 1, 0.5, mark("a"));
    auto b = VorTween::num(0, 1, 0.5, mark("b"));
    auto c = VorTween::num(0, 1, 0.5, mark("c"));
    // then takes b and c off the manager and leaves them inactive; otherwise all three, listed by
    // their factories, would run side by side. a ends at 0.5, b at 1.0, the pause at 1.5, and c
    // within the two steps after that.
    a->then(b)->wait(0.5)->then(c);
    EXPECT_FALSE(listed(b));
    EXPECT_FALSE(b->active);
    EXPECT_EQ(manager->tweens().size(), 1u);
    step(0.5);
    EXPECT_EQ(log, "a");
    EXPECT_TRUE(listed(b) && b->active);
    step(0.5);
    EXPECT_EQ(log, "ab");
    step(0.5);  // the pause
    EXPECT_EQ(log, "ab");
    EXPECT_TRUE(c->_chainedTweens.empty());
    step(0.5, 2);
    EXPECT_EQ(log, "abc");
    EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(VorTweenTest, ZeroLengthLinksDoNotStallAChain) {
    std::string log;
    auto a = VorTween::num(0, 1, 0.5);
    auto last = VorTween::num(0, 1, 0.5, options({{"onComplete", callback([&](auto&) { log += "end"; })}}));
    auto empty = VorTween::num(0, 1, 0);
    // A link of no length must still pass the chain on. Ten steps give 5 seconds for two real
    // halves and the three empty links between them, and the last tween must complete just once.
    a->wait(0)->then(empty)->wait(0)->then(last);
    step(0.5, 10);
    EXPECT_EQ(log, "end");
    EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(VorTweenTest, CancelStartsTheChainAndDestroys) {
    auto a = VorTween::num(0, 1, 1);
    auto b = VorTween::num(0, 1, 1);
    a->then(b);
    // For the chain a cancel counts as an end: b starts at once, although a was never stepped.
    a->cancel();
    EXPECT_FALSE(listed(a));
    EXPECT_TRUE(listed(b) && b->active);
    EXPECT_TRUE(a->finished);
    EXPECT_FALSE(a->manager());
}

TEST_F(VorTweenTest, DelaySettersKeepTheProgress) {
    auto t = VorTween::num(0, 1, 2);
    step(0.5);
    EXPECT_EQ(t->get_percent(), 0.25);
    // The clock is worked out again from the progress: 0.5 of 2 seconds is 0.25, so with a start
    // delay of 1 it becomes 1 + 0.25 * 2 = 1.5. set_percent below returns that clock too, 1 + 0.5
    // * 2 = 2.0, not the fraction.
    t->setDelays(1, -3);
    EXPECT_EQ(t->loopDelay, 3.0);
    EXPECT_EQ(t->_secondsSinceStart, 1.5);
    EXPECT_EQ(t->get_percent(), 0.25);
    EXPECT_EQ(t->set_percent(0.5), 2.0);
}

TEST_F(VorTweenTest, ReachedByName) {
    voruda::tweens::registerTweenClasses();
    const runtime::ClassInfo& info = runtime::ClassRegistry::require("voruda.tweens.VorTween");
    Value cls(&info);
    EXPECT_EQ(runtime::Reflect::field(cls, "globalManager"), Value(manager));
    EXPECT_EQ(runtime::Reflect::field(cls, "PINGPONG"), Value(4));
    Value target = Value(runtime::AnonObject::make());
    target.asAnonObject()->set("x", Value(0));
    auto values = options({{"x", Value(8)}});
    Value t = runtime::Reflect::callMethod(cls, "tween", {target, values});
    ASSERT_TRUE(t.as<VorTween>());
    EXPECT_EQ(t.as<VorTween>()->duration, 1.0);  // omitted duration
    // Setting by name has to go through the setter, which drops the sign; a direct write to the
    // field would leave -2.
    runtime::Reflect::setProperty(t, "startDelay", Value(-2));
    EXPECT_EQ(runtime::Reflect::getProperty(t, "startDelay"), Value(2.0));
    step(0.5);
    runtime::Reflect::callMethod(t, "cancel");
    EXPECT_TRUE(manager->tweens().empty());

    // A kind made by name, set up and handed to the manager by name.
    Value num(runtime::ClassRegistry::require("voruda.tweens.misc.NumTween").create({Value(), Value(manager)}));
    // The constructor got null options and a manager; the range comes from this call, and add
    // lists the tween so that step reaches it. Halfway from 2 to 4 is 3.
    runtime::Reflect::callMethod(num, "tween", {Value(2), Value(4), Value(1)});
    runtime::Reflect::callMethod(Value(manager), "add", {num});
    step(0.5);
    EXPECT_EQ(runtime::Reflect::getProperty(num, "value"), Value(3));
    EXPECT_EQ(runtime::Reflect::getProperty(num, "manager"), Value(manager));
}

namespace {

// A game's own kind of tween, which keeps the base step.
struct OwnTween : VorTween {
    RUNTIME_CLASS(OwnTween)
};

// The record is built on the first call, and its initialiser asks for the parent's record first,
// so neither depends on the order of static initialisation.
runtime::ClassInfo& OwnTween::staticClassInfo() {
    static runtime::ClassInfo info("test.OwnTween", &VorTween::staticClassInfo());
    return info;
}

}  // namespace

// A tween stepped by hand through its only holder: a start, update or number callback that lets
// go of that holder ends the step, and a completion that does ends the finish, whatever the kind
// of tween.
TEST_F(VorTweenTest, ACallbackThatDropsTheOnlyHolderOfATweenSteppedByHandEndsTheStep) {
    using voruda::math::VorPoint;
    using voruda::tweens::VorTweenManager;
    using Number = std::function<void(double)>;
    struct Kind {
        const char* name;
        std::function<Tween(VorTweenManager&, const Value& options, const Number& number)> make;
    };
    // sprite and target are held for the whole test, since a property tween does not keep its
    // target alive.
    auto sprite = runtime::make<voruda::VorSprite>();
    auto target = runtime::make<testsupport::TweenTarget>();
    auto values = runtime::AnonObject::make();
    values->set("x", Value(10.0));
    const VorTweenManager::Points points = {VorPoint::get(0, 0), VorPoint::get(5, 5),
                                            VorPoint::get(10, 0)};
    const std::vector<Kind> kinds = {
        {"num",
         [](VorTweenManager& m, const Value& o, const Number& number) -> Tween {
             return m.num(0, 1, 1, o, number);
         }},
        {"tween",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.tween(Value(target), Value(values), 1, o);
         }},
        {"angle",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.angle(sprite, 0, 90, 1, o);
         }},
        {"color",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.color(sprite, 1, 0xFF000000, 0xFFFFFFFF, o);
         }},
        {"linearMotion",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.linearMotion(sprite, 0, 0, 10, 10, 1, true, o);
         }},
        {"quadMotion",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.quadMotion(sprite, 0, 0, 5, 9, 10, 0, 1, true, o);
         }},
        {"cubicMotion",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.cubicMotion(sprite, 0, 0, 3, 9, 7, 9, 10, 0, 1, o);
         }},
        {"circularMotion",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.circularMotion(sprite, 0, 0, 5, 0, true, 1, true, o);
         }},
        {"linearPath",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.linearPath(sprite, points, 1, true, o);
         }},
        {"quadPath",
         [&](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             return m.quadPath(sprite, points, 1, true, o);
         }},
        {"a game's own",
         [this](VorTweenManager& m, const Value& o, const Number&) -> Tween {
             auto t = runtime::make<OwnTween>(o, manager);
             t->duration = 1;
             return m.add(t);
         }},
    };
    for (const Kind& kind : kinds) {
        for (const char* hook : {"onStart", "onUpdate", "number", "onComplete"}) {
            // num alone takes a callback for its number.
            if (std::string(hook) == "number" && std::string(kind.name) != "num") continue;
            SCOPED_TRACE(testing::Message() << kind.name << " " << hook);
            Tween held;
            std::string heard;
            const std::string words(48, 'w');
            // words is copied into the closure, and 48 characters are too many for the usual
            // short-string buffers, so the append after the release reads memory the closure owns.
            // The callback therefore has to outlive the last reference to its tween.
            auto letGo = [&held, &heard, words] {
                held = nullptr;
                heard += words;
            };
            auto o = std::string(hook) == "number"
                         ? Value()
                         : options({{hook, callback([letGo](const Tween&) { letGo(); })}});
            const bool byNumber = std::string(hook) == "number";
            // num gets this callback under each hook, so byNumber keeps it silent unless it is the
            // one under test. The check of held allows a single drop, and so a single copy of
            // words.
            held = kind.make(*manager, o, [letGo, &held, byNumber](double) {
                if (byNumber && held) letGo();
            });
            // Stepped by hand: the manager lets go of it.
            manager->remove(held, false);
            // Reaching the end in update does not call onComplete; finish does, so held must
            // survive update(1). For the other hooks a quarter of the run is enough: without a
            // delay they are due in the first update.
            if (std::string(hook) == "onComplete") {
                held->update(1);
                held->finish();
            } else {
                held->update(0.25);
            }
            EXPECT_EQ(held, nullptr);
            EXPECT_EQ(heard, words);
        }
    }
}
