#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "tests/support/TweenFixture.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/tweens/misc/NumTween.h"

using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::tweens::VorTween;
using voruda::tweens::VorTweenManager;
using voruda::tweens::misc::NumTween;

namespace {

struct VorTweenManagerTest : testsupport::TweenFixture {
    // Outlives the tweens, which the fixture destroys after the test body.
    std::string destroyed;
};

// Logs its name when destroyed.
struct NamedTween : NumTween {
    void destroy() override {
        if (log) *log += name;
        NumTween::destroy();
    }
    std::string* log = nullptr;
    std::string name;
};

Ref<NamedTween> named(const Ref<VorTweenManager>& m, std::string* log, std::string name) {
    auto t = runtime::make<NamedTween>(Value(), m);
    t->log = log;
    t->name = std::move(name);
    t->tween(0, 1, 1);
    return m->add(t);
}

std::string order(const VorTweenManager& m) {
    std::string s;
    for (const auto& t : m.tweens()) s += static_cast<NamedTween&>(*t).name;
    return s;
}

}  // namespace

TEST_F(VorTweenManagerTest, InvisiblePlugin) {
    EXPECT_FALSE(manager->visible);
    EXPECT_TRUE(manager->active && manager->exists);
}

TEST_F(VorTweenManagerTest, AddAllowsDuplicatesAndRemoveSwapsTheLastIntoTheGap) {
    auto a = named(manager, &destroyed, "A");
    auto b = named(manager, &destroyed, "B");
    named(manager, &destroyed, "C");
    named(manager, &destroyed, "D");
    manager->add(a);
    EXPECT_EQ(order(*manager), "ABCDA");
    EXPECT_EQ(manager->remove(b, false), b);
    EXPECT_EQ(order(*manager), "AACD");
    EXPECT_FALSE(b->active);
    EXPECT_EQ(destroyed, "");
    manager->remove(a);
    EXPECT_EQ(order(*manager), "DAC");
    EXPECT_EQ(destroyed, "A");
    EXPECT_EQ(manager->remove(nullptr), nullptr);
    EXPECT_EQ(manager->add(nullptr), nullptr);
    manager->remove(b);  // not listed: the list is unchanged
    EXPECT_EQ(order(*manager), "DAC");
}

TEST_F(VorTweenManagerTest, StateSwitchClearsTweensMadeBeforeIt) {
    int completed = 0;
    for (const char* n : {"A", "B", "C", "D"}) named(manager, &destroyed, n);
    auto earlier = VorTween::num(0, 1, 1, options({{"onComplete", callback([&](auto&) { ++completed; })}}));
    Ref<VorTween> madeDuringSwitch;
    // A listener added after the manager's, as the new state's creation comes after the signal.
    VorG::signals->stateSwitched->add(runtime::Function::make([&](const runtime::Values&) {
        madeDuringSwitch = VorTween::num(0, 1, 1);
        return Value();
    }));
    VorG::signals->stateSwitched->dispatch0();
    EXPECT_EQ(destroyed, "ADCB");
    EXPECT_FALSE(earlier->active);
    auto after = VorTween::num(0, 1, 1);
    ASSERT_EQ(manager->tweens().size(), 2u);
    EXPECT_TRUE(listed(madeDuringSwitch) && listed(after));
    step(1);
    EXPECT_EQ(completed, 0);  // cleared tweens end silently
    EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(VorTweenManagerTest, DestroyStopsListeningToTheSwitch) {
    auto t = VorTween::num(0, 1, 1);
    manager->destroy();
    VorG::signals->stateSwitched->dispatch0();
    EXPECT_TRUE(listed(t));
    EXPECT_FALSE(manager->exists);
}

TEST_F(VorTweenManagerTest, TweenMadeDuringThePassIsUpdatedInThatPass) {
    Ref<NumTween> fromUpdate, fromComplete;
    VorTween::num(0, 1, 1, options({{"onUpdate", callback([&](auto&) {
                                         if (!fromUpdate) fromUpdate = VorTween::num(0, 1, 1);
                                     })},
                                    {"onComplete", callback([&](auto&) { fromComplete = VorTween::num(0, 1, 1); })}}));
    step(0.5);
    EXPECT_EQ(fromUpdate->value, 0.5);
    step(0.5);
    EXPECT_EQ(fromComplete->value, 0.0);  // made in phase two: updated from the next step
    // The finished one-shot left; the new tween (last) took its slot.
    EXPECT_EQ(manager->tweens().front(), fromComplete);
}

TEST_F(VorTweenManagerTest, TweenCancelledInItsOwnUpdateStillFinishes) {
    int completed = 0;
    Ref<VorTween> held;
    {
        auto t = VorTween::num(0, 1, 1, options({{"onUpdate", callback([&](auto& tw) { tw->cancel(); })},
                                                 {"onComplete", callback([&](auto&) { ++completed; })}}));
        held = t;
    }
    // Only the manager's pass holds it once the test lets go.
    std::weak_ptr<VorTween> weak = held;
    held = nullptr;
    step(0.5);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(VorTweenManagerTest, CompleteAllFinishesTheRunsThatEndOnTheirOwn) {
    std::string log;
    auto mark = [&](const char* name, int32_t type) {
        return options({{"type", Value(type)}, {"onComplete", callback([&log, name](auto&) { log += name; })}});
    };
    auto once = VorTween::num(0, 1, 5, mark("o", VorTween::ONESHOT));
    auto kept = VorTween::num(0, 1, 5, mark("p", VorTween::PERSIST));
    auto loop = VorTween::num(0, 1, 5, mark("l", VorTween::LOOPING));
    manager->completeAll();
    EXPECT_EQ(log, "");
    EXPECT_TRUE(once->finished && kept->finished);
    EXPECT_FALSE(loop->finished);
    step(0.1);
    EXPECT_EQ(log, "op");
    EXPECT_EQ(once->value, 1.0);
    EXPECT_TRUE(listed(loop) && loop->active);
}

TEST_F(VorTweenManagerTest, ForEachSeesEveryTweenInOrder) {
    auto a = VorTween::num(0, 1, 1);
    auto b = VorTween::num(0, 1, 1);
    std::vector<Ref<VorTween>> seen;
    manager->forEach([&](const Ref<VorTween>& t) { seen.push_back(t); });
    EXPECT_EQ(seen, (std::vector<Ref<VorTween>>{a, b}));
}

// forEach walks the tweens as they were: cancelling each one stops all of them.
TEST_F(VorTweenManagerTest, ForEachCancellingEveryTweenStopsThemAll) {
    std::vector<std::weak_ptr<VorTween>> all;
    for (int i = 0; i < 4; ++i) all.push_back(VorTween::num(0, 1, 1));
    int visited = 0;
    manager->forEach([&](const Ref<VorTween>& t) {
        ++visited;
        t->cancel();
    });
    EXPECT_EQ(visited, 4);
    EXPECT_TRUE(manager->tweens().empty());
    for (const auto& weak : all) EXPECT_TRUE(weak.expired());
}

// A tween cancelled by another's callback in the same step runs no callback, and the step
// passes over none of the others (a removal moves the last tween into the gap).
TEST_F(VorTweenManagerTest, ATweenCancelledByAnothersCallbackIsNotUpdatedAndSkipsNone) {
    struct Case {
        int canceller, cancelled;
        const char* firstStep;
    };
    for (const Case& c : {Case{1, 0, "ABCD"}, Case{1, 3, "ABC"}, Case{0, 1, "ACD"}, Case{2, 1, "ABCD"}}) {
        SCOPED_TRACE(testing::Message() << c.canceller << " cancels " << c.cancelled);
        manager->clear();
        std::string log;
        std::vector<std::weak_ptr<VorTween>> all(4);
        for (int i = 0; i < 4; ++i) {
            const char name = static_cast<char>('A' + i);
            all[static_cast<std::size_t>(i)] = VorTween::num(
                0, 1, 1, options({{"onUpdate", callback([&log, &all, &c, i, name](auto&) {
                                       if (i == c.canceller)
                                           if (auto other = all[static_cast<std::size_t>(c.cancelled)].lock()) other->cancel();
                                       log += name;
                                   })}}));
        }
        step(0.25);
        EXPECT_EQ(log, c.firstStep);
        EXPECT_EQ(manager->tweens().size(), 3u);
    }
}

// A tween that an earlier callback of the same pass cancelled, or took out of the manager
// keeping its callbacks, is passed over: it neither moves nor calls back, whether the pass is a
// step, completeAll or the finishing of the tweens that ended in the step.
TEST_F(VorTweenManagerTest, ATweenTakenOutEarlierInThePassIsPassedOver) {
    enum Pass { STEP, COMPLETE_ALL, FINISH };
    for (Pass pass : {STEP, COMPLETE_ALL, FINISH}) {
        for (bool cancel : {true, false}) {
            SCOPED_TRACE(testing::Message() << pass << (cancel ? " cancelled" : " removed"));
            manager->clear();
            std::string log;
            Ref<NumTween> second;
            auto takeOut = callback([&, cancel](auto&) {
                log += "a";
                if (!second) return;
                if (cancel)
                    second->cancel();
                else
                    manager->remove(second, false);
            });
            auto mark = [&log](const char* name) {
                return callback([&log, name](auto&) { log += name; });
            };
            VorTween::num(0, 1, 1, options({{pass == FINISH ? "onComplete" : "onStart", takeOut}}));
            second = VorTween::num(
                0, 1, 1,
                options(
                    {{"onStart", mark("s")}, {"onUpdate", mark("u")}, {"onComplete", mark("c")}}));
            if (pass == STEP) step(0.5);
            if (pass == COMPLETE_ALL) manager->completeAll();
            if (pass == FINISH) step(1);
            // Both end in the finishing step: the second started before the first's completion.
            EXPECT_EQ(log, pass == FINISH ? "sa" : "a");
            EXPECT_EQ(second->value, pass == FINISH ? 1.0 : 0.0);
            EXPECT_FALSE(listed(second));
        }
    }
}

TEST_F(VorTweenManagerTest, FactoriesUseTheirOwnManager) {
    auto local = runtime::make<VorTweenManager>();
    auto t = local->num(0, 4, 2);
    EXPECT_EQ(t->manager(), local);
    EXPECT_TRUE(manager->tweens().empty());
    local->update(1);
    EXPECT_EQ(t->value, 2.0);
    local->update(1);
    EXPECT_TRUE(local->tweens().empty());
    local->destroy();
}

TEST_F(VorTweenManagerTest, WithoutAGlobalManager) {
    VorTween::reset();
    EXPECT_THROW(VorTween::num(0, 1), runtime::Error);
    auto local = runtime::make<VorTweenManager>();
    auto a = local->num(0, 1, 0.5);
    auto b = runtime::make<NumTween>(Value(), nullptr);  // made without any manager
    b->tween(0, 1, 0.5);
    a->wait(0.5)->then(b);  // the pause goes on the tween's own manager
    for (int i = 0; i < 2; ++i) local->update(0.5);
    EXPECT_EQ(b->manager(), local);  // taken over by the manager that runs it
    local->update(0.5);
    EXPECT_EQ(b->value, 1.0);
    EXPECT_TRUE(local->tweens().empty());
    local->destroy();
}
