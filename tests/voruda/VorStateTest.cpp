/*
 * Drives a host screen and the sub-states opened over it one step at a time, and compares the
 * exact order of updates, draws, creates, destroys and callbacks with an expected list of strings.
 * The helper types write into one log owned by the fixture, so the order across objects can be
 * read from a single vector. Tests mostly make a request, call step() to have it carried out, then
 * check the returned log and the fields of host and sub-state. A second fixture starts a camera
 * game instead and checks where a background colour ends up: cameras, draw batches, pixels and
 * fills.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/Reflect.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCamera.h"
#include "voruda/IVorInputHolder.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/system/VorBGSprite.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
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

// A member that holds input: it records when it is told to end it, and whether its updates ran
// covered.
struct Holder : VorBasic, voruda::IVorInputHolder {
    Log* log = nullptr;
    void endInput() override { log->push_back("end input"); }
    void update(double) override { log->push_back(VorState::inputCovered() ? "covered update" : "update"); }
};

// Stands in the global input list so that a reset shows up in the log. The other callbacks stay
// silent, otherwise their entries would break the exact comparisons.
struct Inputs : voruda::input::IVorInputManager {
    Log* log = nullptr;
    void reset() override { log->push_back("inputs reset"); }
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

// A sub-state with hooks, used for hosts as well as for what they open. Its own update writes no
// entry; a lower-case probe inside it does that.
struct Screen : VorSubState {
    Log* log = nullptr;
    std::string name;
    std::function<void()> onUpdate, onCreate;
    void create() override {
        // The hook runs before the entry is written, so a hook that destroys the host is followed
        // by a read of log and name, which needs this screen to be still alive.
        if (onCreate) onCreate();
        log->push_back("create " + name);
    }
    void update(double elapsed) override {
        // Members update before the hook. A hook that closes the screen or throws therefore acts
        // after the members' entries are already in the log.
        VorSubState::update(elapsed);
        if (onUpdate) onUpdate();
    }
    void destroy() override {
        // Logged before the base class tears down the screen it hosts, so an outer screen's entry
        // precedes the inner one's, as in "destroy A", "destroy C".
        log->push_back("destroy " + name);
        VorSubState::destroy();
    }
};

struct VorStateTest : ::testing::Test {
    Log log;
    // Must stay below log: members are initialised in declaration order, and screen() hands out
    // the log's address. This first host is also built before SetUp runs, whereas tests that loop
    // build a fresh one per round.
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
        // Shifts the first letter to lower case, so "H" (72) becomes "h" (72 + 32 = 104). Only
        // that letter is used, so the name has to start with an upper-case ASCII letter.
        p->name = std::string(1, static_cast<char>(name[0] + ('a' - 'A')));
        s->add(p);
        return s;
    }
    // One step of the game object: the chain's update, then the draw; returns what ran.
    Log step() {
        // Entries written between two steps are dropped here, so the returned log covers this step
        // alone.
        log.clear();
        // If the update throws, neither the "|" separator nor the draw is reached, and the
        // exception goes to the caller.
        host->tryUpdate(1.0 / 60);
        log.push_back("|");
        host->draw();
        return log;
    }
};

}  // namespace

// Covers the four combinations of the flags. persistentUpdate decides whether "update h" appears
// while S is open, and persistentDraw does the same for "draw h". In the closing step the host is
// drawn again in each case, but a host without persistentUpdate does not get its own update until
// the step after.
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
        // openSubState only records the request; the field changes when the next step carries it
        // out.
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
    // The later close does not cancel the pending open: nothing is open yet for it to close, and S
    // must still end up created and in place.
    host->closeSubState();
    step();
    EXPECT_EQ(host->subState, sub);
    EXPECT_TRUE(sub->_created);
}

TEST_F(VorStateTest, SelfClosingSubStateIsDrawnOnceMoreAndClosedNextStep) {
    auto sub = screen("S");
    // Captures the local by reference. Holding a Ref to the sub-state inside its own hook would
    // form a cycle and keep it alive for good.
    sub->onUpdate = [&] { sub->close(); };
    host->openSubState(sub);
    step();
    // The hook asks for the close after "update s" is logged, too late for this step, so S is
    // still drawn. The next step closes it before another update.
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
        // Without destroySubStates the old sub-state gets its callback but no "destroy A", and it
        // can be opened again. "inputs reset" appears in both lists because the host does not keep
        // updating.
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
        // No "create A" here: A was created when it was first opened, and reopening must not
        // create it a second time.
        EXPECT_EQ(step(), (Log{"inputs reset", "|", "draw h", "draw a"}));
        EXPECT_EQ(host->subState, a);
    }
}

// A close callback may clear or replace itself, or destroy its sub-state, and go on using its
// captures: the callback runs held until it returns.
TEST_F(VorStateTest, CloseCallbackThatClearsReplacesOrDestroysGoesOn) {
    enum class Deed { Clear, Replace, DestroySubState };
    for (Deed deed : {Deed::Clear, Deed::Replace, Deed::DestroySubState}) {
        SCOPED_TRACE(static_cast<int>(deed));
        host = screen("H");
        host->destroySubStates = false;
        auto sub = screen("S");
        // Forty-eight characters exceed the inline buffer of the common std::string
        // implementations, so the captured copy lives on the heap. Reading it after the callback
        // had been freed would touch released memory instead of bytes that happen to survive.
        const std::string words(48, 's');
        // Captures a raw pointer because the sub-state owns this callback; a Ref would keep the
        // sub-state alive through itself.
        sub->closeCallback = [this, sub = sub.get(), deed, words] {
            switch (deed) {
                case Deed::Clear: sub->closeCallback = nullptr; break;
                case Deed::Replace: sub->closeCallback = [this] { log.push_back("replacement"); }; break;
                case Deed::DestroySubState: sub->destroy(); break;
            }
            log.push_back("closed " + words.substr(0, 2));
        };
        host->openSubState(sub);
        step();
        sub->close();
        const Log closed = step();
        EXPECT_NE(std::find(closed.begin(), closed.end(), "closed ss"), closed.end());
        EXPECT_EQ(host->subState, nullptr);
        // Clearing and destroying both leave the callback empty, while a replacement set during
        // the call has to survive it.
        EXPECT_EQ(static_cast<bool>(sub->closeCallback), deed == Deed::Replace);
    }
}

// The host's field is the sub-states' only holder: a close callback that destroys the host, and
// a new sub-state whose create does, go on with their own fields.
TEST_F(VorStateTest, CloseCallbackAndCreateThatDestroyTheHostGoOn) {
    for (bool inCreate : {false, true}) {
        SCOPED_TRACE(inCreate ? "create" : "close callback");
        host = screen("H");
        // Weak references watch the lifetimes without prolonging them. The inner scopes drop the
        // local Refs, which leaves the host's field as the holder.
        std::weak_ptr<Screen> closing, opened;
        {
            auto sub = screen("S");
            const std::string words(48, 'c');
            sub->closeCallback = [this, sub = sub.get(), words] {
                host->destroy();
                // Reads the sub-state's name after the host has let go of it, so the step itself
                // must keep the sub-state alive until the callback returns. The entry is "closed "
                // + "S" + "c".
                log.push_back("closed " + sub->name + words.substr(0, 1));
            };
            closing = sub;
            host->openSubState(sub);
        }
        step();
        ASSERT_FALSE(closing.expired());
        if (inCreate) {
            auto next = screen("N");
            next->onCreate = [this] { host->destroy(); };
            opened = next;
            // Replacing S runs its callback first, so the host is already destroyed when N is
            // created, and N's hook then destroys it once more.
            host->openSubState(next);
        } else {
            host->closeSubState();
        }
        const Log closed = step();
        EXPECT_NE(std::find(closed.begin(), closed.end(), "closed Sc"), closed.end());
        EXPECT_EQ(std::find(closed.begin(), closed.end(), "create N") != closed.end(), inCreate);
        // Whatever kept the sub-states alive during the step must be released by its end. In the
        // first round opened was never assigned, so its check holds trivially.
        EXPECT_TRUE(closing.expired());
        EXPECT_TRUE(opened.expired());
        EXPECT_EQ(host->subState, nullptr);
    }
}

TEST_F(VorStateTest, DestroyingAStateDestroysItsOpenSubStateButNotAPendingOne) {
    // The flag governs closing and replacing; destroying the host takes the open sub-state with it
    // regardless.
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
    // The flag that matters is the one on the screen doing the opening. With it set on A, opening
    // C logs no "inputs reset", unlike opening B before.
    a->persistentUpdate = true;
    a->openSubState(c);
    // B is replaced before its turn to update, hence no "update b", and C is created but first
    // updates in a later step.
    EXPECT_EQ(step(),
              (Log{"update a", "destroy B", "create C", "|", "draw h", "draw a", "draw c"}));
    // Closing a screen destroys the screens it hosts.
    host->closeSubState();
    EXPECT_EQ(step(), (Log{"destroy A", "destroy C", "|", "draw h"}));
}

TEST_F(VorStateTest, BackgroundColourByName) {
    // Compared as signed 32-bit values: 0xFF000000 becomes -16777216, so the expected side needs
    // the same int32_t conversion.
    auto plain = make<VorState>();
    EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(plain), "bgColor"),
              runtime::Value(int32_t(0xFF000000u)));
    auto sub = make<VorSubState>();
    EXPECT_EQ(sub->get_bgColor(), 0);
    runtime::Reflect::setProperty(runtime::Value(sub), "bgColor",
                                  runtime::Value(int32_t(0x80FF0000u)));
    EXPECT_EQ(sub->_bgColor, int32_t(0x80FF0000u));
    EXPECT_EQ(make<VorSubState>(int32_t(0x11223344))->get_bgColor(), 0x11223344);
    // Without a step the request stays pending, which is why it can be read back from
    // _requestedSubState.
    runtime::Reflect::callMethod(runtime::Value(plain), "openSubState", {runtime::Value(sub)});
    EXPECT_EQ(runtime::Reflect::field(runtime::Value(plain), "_requestedSubState"),
              runtime::Value(sub));
}

namespace {

// A member that notes, when it is drawn, what the default camera has received so far.
struct DrawWitness : VorBasic {
    std::vector<int> batchesSeen;
    void draw() override {
        int n = 0;
        // Walks the linked batches from the head and counts them; an empty stack gives 0.
        for (auto item = voruda::VorG::camera->get__headOfDrawStack(); item; item = item->next) ++n;
        batchesSeen.push_back(n);
    }
};

struct VorStateBackgroundTest : ::testing::Test {
    void SetUp() override { testsupport::startCameraGame(1, 1, true); }
    void TearDown() override { testsupport::endCameraGame(); }
};

}  // namespace

TEST_F(VorStateBackgroundTest, PlainStateColourIsEveryCamerasBackground) {
    auto plain = make<VorState>();
    // No camera yet: opaque black, and setting changes nothing.
    EXPECT_EQ(plain->get_bgColor(), int32_t(0xFF000000u));
    // The setter returns the colour it was given even though, without a camera, the getter keeps
    // its default.
    EXPECT_EQ(plain->set_bgColor(int32_t(0xFF112233u)), int32_t(0xFF112233u));
    EXPECT_EQ(plain->get_bgColor(), int32_t(0xFF000000u));

    voruda::VorG::cameras->reset();
    auto second = voruda::VorG::cameras->add(make<voruda::VorCamera>(0, 0, 50, 50, 1));
    plain->set_bgColor(int32_t(0x80123456u));
    EXPECT_EQ(voruda::VorG::camera->bgColor, int32_t(0x80123456u));
    EXPECT_EQ(second->bgColor, int32_t(0x80123456u));
    // Changing the second camera alone does not affect the getter, which reads the default camera.
    second->bgColor = 0x7F;
    EXPECT_EQ(plain->get_bgColor(), int32_t(0x80123456u));

    // A sub-state's colour stays its own.
    auto sub = make<VorSubState>(int32_t(0xFF00FF00u));
    sub->set_bgColor(int32_t(0xFFFF0000u));
    EXPECT_EQ(voruda::VorG::camera->bgColor, int32_t(0x80123456u));
    EXPECT_EQ(sub->get_bgColor(), int32_t(0xFFFF0000u));
}

TEST_F(VorStateBackgroundTest, TileSubStatePaintsItsColourUnderItsMembers) {
    voruda::VorG::cameras->reset();
    auto sub = make<VorSubState>(int32_t(0x80FF0000u));
    ASSERT_TRUE(sub->_bgSprite);
    // Held across the colour change: the setter repaints this same bitmap, so the new pixel is
    // visible through the old reference.
    auto pixels = sub->_bgSprite->get_pixels();
    EXPECT_EQ(pixels->getPixel32(0, 0), 0x80FF0000u);
    sub->set_bgColor(int32_t(0x4000FF00u));
    EXPECT_EQ(pixels->getPixel32(0, 0), 0x4000FF00u);

    auto witness = make<DrawWitness>();
    sub->add(witness);
    sub->draw();
    // One entry, because the witness was drawn once, with value 1, because the background's batch
    // was already on the stack by then.
    EXPECT_EQ(witness->batchesSeen, std::vector<int>{1});
    auto first = std::dynamic_pointer_cast<voruda::graphics::tile::VorDrawTilesItem>(
        voruda::VorG::camera->get__headOfDrawStack());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->graphics, sub->_bgSprite->graphic);
    EXPECT_EQ(first->drawData[6], 480);
    EXPECT_EQ(first->drawData[9], 270);

    // Destroying the sub-state takes the background's graphic out of the cache.
    auto key = sub->_bgSprite->graphic->key;
    sub->destroy();
    EXPECT_FALSE(sub->_bgSprite);
    EXPECT_FALSE(voruda::VorG::bitmap->get(key));
}

TEST_F(VorStateBackgroundTest, BlitSubStateFillsItsCamerasWithoutABackgroundSprite) {
    // Set before the sub-state is made, since whether a background sprite exists is settled at
    // construction.
    voruda::VorG::renderTile = false;
    voruda::VorG::renderBlit = true;
    voruda::VorG::cameras->reset();
    auto sub = make<VorSubState>(int32_t(0xFF336699u));
    EXPECT_FALSE(sub->_bgSprite);
    sub->draw();
    const auto& segments = voruda::VorG::camera->canvas->get_graphics()->segments();
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(segments[0].fills.size(), 1u);
    // The fill carries the low 24 bits: 0xFF336699 without its top byte is 0x336699.
    EXPECT_EQ(segments[0].fills[0].color, 0x336699u);
}

// When a sub-state opens over a screen, what its members hold (groups within groups) ends there,
// before the sub-state's create; a covered screen's update runs covered, the top one's not.
TEST_F(VorStateTest, ASubStateOpeningEndsTheInputOfTheScreenUnderIt) {
    for (bool persistent : {false, true}) {
        SCOPED_TRACE(persistent);
        host = screen("H");
        host->persistentUpdate = persistent;
        // Nested one level down, so the host has to pass the end of input through the group to
        // reach the holder.
        auto inner = make<voruda::group::VorTypedGroup>();
        auto holder = make<Holder>();
        holder->log = &log;
        inner->add(holder);
        host->add(inner);
        auto sub = screen("S");
        auto top = make<Holder>();
        top->log = &log;
        sub->add(top);
        host->openSubState(sub);
        const Log opened = step();
        // "end input" occurs once: the holder under the new sub-state is told, and the sub-state's
        // own holder is not.
        const Log expected = persistent ? Log{"update h", "update", "end input", "create S", "|", "draw h", "draw s"}
                                        : Log{"update h", "update", "inputs reset", "end input", "create S", "|", "draw h", "draw s"};
        EXPECT_EQ(opened, expected);
        const Log covered = step();
        const Log coveredExpected = persistent ? Log{"update h", "covered update", "update s", "update", "|", "draw h", "draw s"}
                                               : Log{"update s", "update", "|", "draw h", "draw s"};
        EXPECT_EQ(covered, coveredExpected);
        EXPECT_FALSE(VorState::inputCovered());
        // Thrown through, the covered update is counted out.
        if (persistent) {
            // Runs inside the host's covered update, after its members, so the exception passes
            // through the code that marks the update as covered.
            host->onUpdate = [] { throw std::runtime_error("update"); };
            EXPECT_THROW(step(), std::runtime_error);
            EXPECT_FALSE(VorState::inputCovered());
            host->onUpdate = nullptr;
        }
    }
}

// A request made in a close callback is the one carried out: a sub-state opened there stays
// open, and a close asked for there leaves the pending open in place.
TEST_F(VorStateTest, ARequestMadeInACloseCallbackIsTheOneCarriedOut) {
    for (bool opensAnother : {true, false}) {
        SCOPED_TRACE(opensAnother ? "opens another" : "closes");
        host = screen("H");
        auto a = screen("A"), b = screen("B"), c = screen("C");
        a->closeCallback = [this, c, opensAnother] {
            if (opensAnother)
                host->openSubState(c);
            else
                host->closeSubState();
        };
        host->openSubState(a);
        step();
        if (opensAnother)
            a->close();
        else
            host->openSubState(b);
        // One step is enough in both rounds: either C, asked for by the callback, or B, already
        // pending when the callback asked for a close, is open afterwards.
        step();
        const Ref<Screen> expected = opensAnother ? c : b;
        EXPECT_EQ(host->subState, expected);
        EXPECT_FALSE(host->_requestSubStateReset);
        // Further steps would expose a request left over from the callback, which would close or
        // swap the sub-state late.
        for (int i = 0; i < 3; ++i) step();
        EXPECT_EQ(host->subState, expected);
        EXPECT_TRUE(expected->exists);
        EXPECT_FALSE(a->exists);
        a->closeCallback = nullptr;
        host->destroy();
    }
}

// A close callback that throws: the sub-state still ends closed and destroyed, and an open asked
// for with the close is carried out in the next step.
TEST_F(VorStateTest, ACloseCallbackThatThrowsStillEndsClosed) {
    for (bool withNext : {false, true}) {
        SCOPED_TRACE(withNext);
        host = screen("H");
        auto a = screen("A"), b = screen("B");
        // Fails midway through closing, when the host still has to clear its field and destroy A.
        a->closeCallback = [] { throw std::runtime_error("close"); };
        host->openSubState(a);
        step();
        if (withNext)
            host->openSubState(b);
        else
            a->close();
        EXPECT_THROW(step(), std::runtime_error);
        EXPECT_EQ(host->subState, nullptr);
        EXPECT_FALSE(a->exists);
        // The flag stays set only when B is waiting; after a plain close nothing is left to carry
        // out.
        EXPECT_EQ(host->_requestSubStateReset, withNext);
        step();
        EXPECT_EQ(host->subState, withNext ? b : nullptr);
        EXPECT_FALSE(host->_requestSubStateReset);
        host->destroy();
    }
}
