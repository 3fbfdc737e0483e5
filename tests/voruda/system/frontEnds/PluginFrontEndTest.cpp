/*
 * Checks the plugin list of PluginFrontEnd: what it holds at the start, how plugins are added,
 * found and removed, and how update and draw walk it. Most tests use recorder plugins that write
 * to the fixture's log, so one string shows the calls and their order. A fresh front end already
 * lists the global timer and tween managers, which is why sizes and positions in the tests start
 * from two. Adding compares simple class names, while finding and removing by type go by class and
 * include subclasses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "voruda/VorBasic.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorTimerManager.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorBasic;
using voruda::VorG;
using voruda::system::frontEnds::PluginFrontEnd;
using voruda::tweens::VorTween;
using voruda::tweens::VorTweenManager;
using voruda::util::VorTimer;
using voruda::util::VorTimerManager;

namespace {

// Records its updates and draws in a shared log, under its own tag.
struct Recorder : VorBasic {
    RUNTIME_CLASS(Recorder)
public:
    void update(double) override { *log += tag + ".update "; }
    void draw() override { *log += tag + ".draw "; }
    std::string* log = nullptr;
    std::string tag;
};
runtime::ClassInfo& Recorder::staticClassInfo() {
    static runtime::ClassInfo info("test.rec.Recorder", &VorBasic::staticClassInfo());
    return info;
}

// Serves both rules: it is an instance of Recorder for get and removeType, yet has its own simple
// name for add.
struct SubRecorder : Recorder {
    RUNTIME_CLASS(SubRecorder)
};
runtime::ClassInfo& SubRecorder::staticClassInfo() {
    static runtime::ClassInfo info("test.rec.SubRecorder", &Recorder::staticClassInfo());
    return info;
}

// Same simple name as Recorder, another package.
struct OtherRecorder : VorBasic {
    RUNTIME_CLASS(OtherRecorder)
};
runtime::ClassInfo& OtherRecorder::staticClassInfo() {
    static runtime::ClassInfo info("test.other.Recorder", &VorBasic::staticClassInfo());
    return info;
}

class PluginFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals that the new front end lists are static state, so each test starts them
        // afresh.
        VorG::initStatics();
        plugins = make<PluginFrontEnd>();
    }
    void TearDown() override {
        // Reaches only plugins that are still listed. A manager that add turned down has to be
        // destroyed by the test that made it.
        for (auto& p : plugins->list) p->destroy();
        VorTimer::resetStatics();
        VorTween::reset();
    }
    // Recorder is the default, so recorder("x") needs no type argument. The tag and log must be
    // set before the first walk, since update and draw dereference log.
    template <class T = Recorder>
    Ref<T> recorder(const std::string& tag) {
        auto r = make<T>();
        r->log = &log;
        r->tag = tag;
        return r;
    }

    Ref<PluginFrontEnd> plugins;
    std::string log;
};

}  // namespace

TEST_F(PluginFrontEndTest, FreshFrontEndHoldsTheTimerThenTheTweenManager) {
    ASSERT_EQ(plugins->list.size(), 2u);
    EXPECT_EQ(plugins->list[0], VorTimer::globalManager);
    EXPECT_EQ(plugins->list[1], VorTween::globalManager);
    EXPECT_NE(VorTimer::globalManager, nullptr);
    EXPECT_NE(VorTween::globalManager, nullptr);
    // Neither manager draws anything; being invisible keeps them out of the draw walk.
    EXPECT_FALSE(plugins->list[0]->visible);
    EXPECT_FALSE(plugins->list[1]->visible);
}

TEST_F(PluginFrontEndTest, TimerCallbacksRunBeforeTweensInOneUpdate) {
    auto timer = make<VorTimer>();
    timer->start(0.1, runtime::Function::make([&](const runtime::Values&) {
        log += "timer ";
        return Value();
    }));
    auto options = runtime::AnonObject::make();
    options->set("onUpdate", Value(runtime::Function::make([&](const runtime::Values&) {
                     log += "tween ";
                     return Value();
                 })));
    // Lasts 1 while the timer lasts 0.1, so the single update of 0.1 completes the timer and moves
    // the tween a tenth of its way. Both callbacks fire once, and the log shows which came first.
    VorTween::num(0, 1, 1, Value(options));
    plugins->update(0.1);
    EXPECT_EQ(log, "timer tween ");
}

TEST_F(PluginFrontEndTest, AddKeepsOnePluginPerSimpleClassName) {
    auto first = recorder("first");
    auto again = recorder("again");
    auto sameName = make<OtherRecorder>();
    EXPECT_EQ(plugins->add(first), first);
    EXPECT_EQ(plugins->add(again), again);
    EXPECT_EQ(plugins->add(sameName), sameName);
    auto secondTimers = make<VorTimerManager>();
    EXPECT_EQ(plugins->add(secondTimers), secondTimers);
    // Two managers plus first. The others were returned but not listed: again and sameName share
    // the simple name "Recorder", and secondTimers shares that of the global timer manager.
    ASSERT_EQ(plugins->list.size(), 3u);
    EXPECT_EQ(plugins->list[2], first);
    // A subclass has a name of its own.
    auto sub = recorder<SubRecorder>("sub");
    plugins->add(sub);
    EXPECT_EQ(plugins->list.size(), 4u);
    // It never entered the list, so TearDown would not reach it.
    secondTimers->destroy();
    // Null is refused, so the next walks still run.
    EXPECT_EQ(plugins->add(Ref<Recorder>()), nullptr);
    EXPECT_EQ(plugins->add(PluginFrontEnd::Plugin()), nullptr);
    EXPECT_EQ(plugins->list.size(), 4u);
    log.clear();
    plugins->update(0);
    EXPECT_EQ(log, "first.update sub.update ");
}

TEST_F(PluginFrontEndTest, GetFindsTheFirstInstanceSubclassesIncluded) {
    auto sub = recorder<SubRecorder>("sub");
    auto base = recorder("base");
    plugins->add(sub);
    plugins->add(base);
    // The list is searched in order and a subclass instance counts, so sub wins over base, which
    // was added later.
    EXPECT_EQ(plugins->get(&Recorder::staticClassInfo()), sub);
    EXPECT_EQ(plugins->get<SubRecorder>(), sub);
    EXPECT_EQ(plugins->get<VorTimerManager>(), VorTimer::globalManager);
    // Each plugin is a VorBasic, so the answer is simply the first entry.
    EXPECT_EQ(plugins->get(&VorBasic::staticClassInfo()), VorTimer::globalManager);
    // Unlike add, get compares classes and not simple names: the listed "Recorder" plugins are no
    // match for the other package's class.
    EXPECT_EQ(plugins->get<OtherRecorder>(), nullptr);
    EXPECT_EQ(plugins->callMethod("get", {Value(&SubRecorder::staticClassInfo())}).asObject(), sub);
}

TEST_F(PluginFrontEndTest, RemoveTakesOutOnlyTheLastEntryOfThatObject) {
    auto r = recorder("r");
    // Assigned directly, because add would refuse the second r.
    plugins->list = {r, VorTimer::globalManager, r};
    EXPECT_EQ(plugins->remove(r), r);
    // The search runs from the end: {r, timers, r} loses its last entry and keeps the first.
    EXPECT_EQ(plugins->list, (std::vector<PluginFrontEnd::Plugin>{r, VorTimer::globalManager}));
    // Removing only unlists the plugin; it is not destroyed.
    EXPECT_TRUE(r->exists);
    auto absent = recorder("absent");
    // An absent plugin is returned as well, so the result does not say whether anything was
    // removed.
    EXPECT_EQ(plugins->remove(absent), absent);
    EXPECT_EQ(plugins->list.size(), 2u);
}

TEST_F(PluginFrontEndTest, RemoveTypeTakesEveryInstanceAndSaysWhether) {
    EXPECT_FALSE(plugins->removeType(&Recorder::staticClassInfo()));
    EXPECT_EQ(plugins->list.size(), 2u);
    auto sub = recorder<SubRecorder>("sub");
    auto base = recorder("base");
    // Gives the order timers, sub, tweens, base. The matches are apart, one in the middle and one
    // at the end, so removal must carry on after the first hit.
    plugins->list.insert(plugins->list.begin() + 1, sub);
    plugins->add(base);
    EXPECT_TRUE(plugins->removeType(&Recorder::staticClassInfo()));
    EXPECT_EQ(plugins->list, (std::vector<PluginFrontEnd::Plugin>{VorTimer::globalManager, VorTween::globalManager}));
    EXPECT_FALSE(plugins->callMethod("removeType", {Value(&Recorder::staticClassInfo())}).asBool());
    EXPECT_TRUE(sub->exists);
}

TEST_F(PluginFrontEndTest, UpdateAndDrawFollowTheFlags) {
    struct Case {
        bool exists, active, visible;
        const char* expected;
    };
    // exists gates both walks, active only update and visible only draw. With active off, for
    // example, "p.draw " is still logged.
    const Case cases[] = {
        {true, true, true, "p.update p.draw "},
        {true, false, true, "p.draw "},
        {true, true, false, "p.update "},
        {false, true, true, ""},
    };
    for (const Case& c : cases) {
        log.clear();
        auto p = recorder("p");
        p->exists = c.exists;
        p->active = c.active;
        p->visible = c.visible;
        // Replaces the whole list, the two managers included, so p is the only plugin walked.
        plugins->list = {p};
        plugins->update(1.0 / 60);
        plugins->draw();
        EXPECT_EQ(log, c.expected) << c.exists << c.active << c.visible;
    }
}

TEST_F(PluginFrontEndTest, APluginAddedDuringTheWalkRunsInTheSameWalk) {
    // Declares no runtime class of its own and so goes by Recorder's.
    struct Adder : Recorder {
        void update(double e) override {
            Recorder::update(e);
            // Grows the vector that update is walking at this moment. The walk has to look at the
            // current size on each round and can't keep an iterator across the call.
            if (next) plugins->add(next);
            // Cleared so that only the first update adds a plugin.
            next = nullptr;
        }
        PluginFrontEnd* plugins = nullptr;
        Ref<VorBasic> next;
    };
    auto adder = make<Adder>();
    adder->log = &log;
    adder->tag = "adder";
    adder->plugins = plugins.get();
    // A SubRecorder has another simple name than the adder, so add does not turn it down as a
    // duplicate.
    adder->next = recorder<SubRecorder>("late");
    plugins->list = {adder};
    plugins->update(1);
    EXPECT_EQ(log, "adder.update late.update ");
}

TEST_F(PluginFrontEndTest, ReachableFromTheFacadeByName) {
    VorG::plugins = plugins;
    // Goes by name all the way: the static field of the facade first, then the list field of the
    // object found there.
    auto list = runtime::Value(VorG::staticClassInfo().findStatic("plugins")->get()).asObject()->getField("list");
    ASSERT_TRUE(list.asArray());
    EXPECT_EQ(list.asArray()->items.size(), 2u);
    // The facade's field is static and would keep this front end alive after the test.
    VorG::plugins = nullptr;
}
