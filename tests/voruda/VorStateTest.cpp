#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "voruda/VorBasic.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

using runtime::make;
using runtime::Ref;
using voruda::VorBasic;
using voruda::VorState;
using voruda::VorSubState;

namespace {

using Log = std::vector<std::string>;

// A member that records its updates and draws.
struct Probe : VorBasic {
    Log* log = nullptr;
    std::string name;
    void update(double) override { log->push_back("update " + name); }
    void draw() override { log->push_back("draw " + name); }
};

struct Inputs : voruda::input::IVorInputManager {
    Log* log = nullptr;
    void reset() override { log->push_back("inputs reset"); }
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

struct Screen : VorSubState {
    Log* log = nullptr;
    std::string name;
    std::function<void()> onUpdate;
    void create() override { log->push_back("create " + name); }
    void update(double elapsed) override {
        VorSubState::update(elapsed);
        if (onUpdate) onUpdate();
    }
    void destroy() override {
        log->push_back("destroy " + name);
        VorSubState::destroy();
    }
};

struct VorStateTest : ::testing::Test {
    Log log;
    Ref<Screen> host = screen("H");

    void SetUp() override {
        voruda::VorG::initStatics();
        auto inputs = std::make_shared<Inputs>();
        inputs->log = &log;
        voruda::VorG::inputs->add(inputs);
    }

    // A screen holding one probe of the same name in lower case.
    Ref<Screen> screen(const std::string& name) {
        auto s = make<Screen>();
        s->log = &log;
        s->name = name;
        auto p = make<Probe>();
        p->log = &log;
        p->name = std::string(1, static_cast<char>(name[0] + ('a' - 'A')));
        s->add(p);
        return s;
    }
    // One step of the game object: the chain's update, then the draw; returns what ran.
    Log step() {
        log.clear();
        host->tryUpdate(1.0 / 60);
        log.push_back("|");
        host->draw();
        return log;
    }
};

}  // namespace

TEST_F(VorStateTest, OpeningAndClosingFollowTheHostsPersistentFlags) {
    struct Case {
        bool persistentUpdate, persistentDraw;
        Log whileOpen, closing;
    };
    const Case cases[] = {
        {false,
         true,
         {"update s", "|", "draw h", "draw s"},
         {"closed", "destroy S", "|", "draw h"}},
        {true,
         true,
         {"update h", "update s", "|", "draw h", "draw s"},
         {"update h", "closed", "destroy S", "|", "draw h"}},
        {false, false, {"update s", "|", "draw s"}, {"closed", "destroy S", "|", "draw h"}},
        {true,
         false,
         {"update h", "update s", "|", "draw s"},
         {"update h", "closed", "destroy S", "|", "draw h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.persistentUpdate << c.persistentDraw);
        host = screen("H");
        host->persistentUpdate = c.persistentUpdate;
        host->persistentDraw = c.persistentDraw;
        auto sub = screen("S");
        sub->closeCallback = [this] { log.push_back("closed"); };
        host->openSubState(sub);
        EXPECT_EQ(host->subState, nullptr);
        // Opened right after the host's update; first updated in the next step, drawn at once.
        // Opening resets the inputs unless the host keeps updating.
        Log opening{"update h"};
        if (!c.persistentUpdate) opening.push_back("inputs reset");
        opening.insert(opening.end(), {"create S", "|"});
        if (c.persistentDraw) opening.push_back("draw h");
        opening.push_back("draw s");
        EXPECT_EQ(step(), opening);
        EXPECT_EQ(host->subState, sub);
        EXPECT_EQ(sub->_parentState.lock(), host);
        EXPECT_EQ(step(), c.whileOpen);
        sub->close();
        // Carried out at the host's place, before the sub-state would update again.
        EXPECT_EQ(step(), c.closing);
        EXPECT_EQ(host->subState, nullptr);
        EXPECT_FALSE(sub->exists);
    }
}

TEST_F(VorStateTest, CloseAfterOpenInTheSameStepStillOpens) {
    auto sub = screen("S");
    host->openSubState(sub);
    host->closeSubState();
    step();
    EXPECT_EQ(host->subState, sub);
    EXPECT_TRUE(sub->_created);
}

TEST_F(VorStateTest, SelfClosingSubStateIsDrawnOnceMoreAndClosedNextStep) {
    auto sub = screen("S");
    sub->onUpdate = [&] { sub->close(); };
    host->openSubState(sub);
    step();
    EXPECT_EQ(step(), (Log{"update s", "|", "draw h", "draw s"}));
    EXPECT_EQ(host->subState, sub);
    EXPECT_EQ(step(), (Log{"destroy S", "|", "draw h"}));
    EXPECT_EQ(host->subState, nullptr);
}

TEST_F(VorStateTest, ReplacingCallsTheOldCallbackThenDestroysThenCreatesTheNewOnce) {
    for (bool destroySubStates : {true, false}) {
        SCOPED_TRACE(destroySubStates);
        host = screen("H");
        host->destroySubStates = destroySubStates;
        auto a = screen("A"), b = screen("B");
        a->closeCallback = [this] { log.push_back("closed A"); };
        host->openSubState(a);
        step();
        host->openSubState(b);
        Log replaced =
            destroySubStates
                ? Log{"closed A", "destroy A", "inputs reset", "create B", "|", "draw h", "draw b"}
                : Log{"closed A", "inputs reset", "create B", "|", "draw h", "draw b"};
        EXPECT_EQ(step(), replaced);
        EXPECT_EQ(a->exists, !destroySubStates);
        // A sub-state that is no longer the open one cannot close its host's current one.
        a->close();
        EXPECT_FALSE(host->_requestSubStateReset);
        if (destroySubStates) continue;
        host->openSubState(a);
        EXPECT_EQ(step(), (Log{"inputs reset", "|", "draw h", "draw a"}));
        EXPECT_EQ(host->subState, a);
    }
}

TEST_F(VorStateTest, DestroyingAStateDestroysItsOpenSubStateButNotAPendingOne) {
    host->destroySubStates = false;
    auto open = screen("O"), pending = screen("P");
    host->openSubState(open);
    step();
    host->openSubState(pending);
    log.clear();
    host->destroy();
    EXPECT_EQ(log, (Log{"destroy H", "destroy O"}));
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_FALSE(open->exists);
    EXPECT_TRUE(pending->exists);
    EXPECT_EQ(open->closeCallback, nullptr);
    EXPECT_TRUE(open->_parentState.expired());
}

TEST_F(VorStateTest, ChainOfSubStatesEndsTheStepAtTheFirstPendingReset) {
    auto a = screen("A"), b = screen("B"), c = screen("C");
    host->openSubState(a);
    step();
    a->openSubState(b);
    EXPECT_EQ(step(),
              (Log{"update a", "inputs reset", "create B", "|", "draw h", "draw a", "draw b"}));
    EXPECT_EQ(step(), (Log{"update b", "|", "draw h", "draw a", "draw b"}));
    a->persistentUpdate = true;
    a->openSubState(c);
    EXPECT_EQ(step(),
              (Log{"update a", "destroy B", "create C", "|", "draw h", "draw a", "draw c"}));
    // Closing a screen destroys the screens it hosts.
    host->closeSubState();
    EXPECT_EQ(step(), (Log{"destroy A", "destroy C", "|", "draw h"}));
}

TEST_F(VorStateTest, BackgroundColourByName) {
    auto plain = make<VorState>();
    EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(plain), "bgColor"),
              runtime::Value(int32_t(0xFF000000u)));
    auto sub = make<VorSubState>();
    EXPECT_EQ(sub->get_bgColor(), 0);
    runtime::Reflect::setProperty(runtime::Value(sub), "bgColor",
                                  runtime::Value(int32_t(0x80FF0000u)));
    EXPECT_EQ(sub->_bgColor, int32_t(0x80FF0000u));
    EXPECT_EQ(make<VorSubState>(int32_t(0x11223344))->get_bgColor(), 0x11223344);
    runtime::Reflect::callMethod(runtime::Value(plain), "openSubState", {runtime::Value(sub)});
    EXPECT_EQ(runtime::Reflect::field(runtime::Value(plain), "_requestedSubState"),
              runtime::Value(sub));
}
