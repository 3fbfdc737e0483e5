/*
 * Checks the listener lists of EventDispatcher and the path an event takes through a display tree.
 * The first tests cover order by priority, identity of listeners, changes made during a dispatch
 * and exceptions. The next ones follow bound methods whose objects are gone: the dispatcher holds
 * them without owning them, so their entries must neither be called nor pile up, and a seeded
 * sweep compares the real list with a simple model. The last tests use a stage with two nested
 * sprites to check capture, target and bubble phases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"

using namespace platform;
using platform::events::Event;
using platform::events::EventDispatcher;
using platform::events::EventPhase;
using runtime::make;

namespace {

// Its listeners write through a pointer to the recorder, so it has to be alive whenever one of
// them is called.
struct Recorder {
    std::vector<std::string> calls;
    EventDispatcher::Listener note(std::string name) {
        return [this, name](Event&) { calls.push_back(name); };
    }
};

// Being inherited, onEvent lets the tests bind a method whose class differs from the object's:
// &Handler::onEvent is a member pointer of BaseHandler.
class BaseHandler : public runtime::Object {
public:
    int hits = 0;
    void onEvent(Event&) { ++hits; }
};

class Handler : public BaseHandler {
public:
    int keys = 0;
    // The narrower parameter type is what the dispatcher must check before it calls this method.
    void onKey(events::KeyboardEvent&) { ++keys; }
};

TEST(EventDispatcher, PriorityThenInsertionOrder) {
    auto d = make<EventDispatcher>();
    Recorder r;
    d->addEventListener("x", r.note("a"), false, 0);
    d->addEventListener("x", r.note("b"), false, 5);
    d->addEventListener("x", r.note("c"), false, 0);
    d->addEventListener("x", r.note("d"), false, -1);
    // Higher priority goes first and equal ones keep the order they were added in: b and e at 5, a
    // and c at 0, d at -1.
    d->addEventListener("x", r.note("e"), false, 5);
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"b", "e", "a", "c", "d"}));
    EXPECT_EQ(e.get_target(), d.get());
}

TEST(EventDispatcher, SameBoundMethodIsOneListener) {
    auto d = make<EventDispatcher>();
    auto h = make<Handler>();
    d->addEventListener("x", h.get(), &Handler::onEvent);
    // The object and method are already registered, so this adds no second entry despite the new
    // priority; one removal then leaves the list empty.
    d->addEventListener("x", h.get(), &Handler::onEvent, false, 9);
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(h->hits, 1);
    d->removeEventListener("x", h.get(), &Handler::onEvent);
    EXPECT_FALSE(d->hasEventListener("x"));
    d->dispatchEvent(e);
    EXPECT_EQ(h->hits, 1);
}

TEST(EventDispatcher, TypedHandlerOnlyGetsItsKindAndGoneObjectsAreSkipped) {
    auto d = make<EventDispatcher>();
    auto h = make<Handler>();
    d->addEventListener("keyDown", h.get(), &Handler::onKey);
    // It has the right type string but is not a KeyboardEvent, so onKey must be passed over. The
    // count of 1 below comes from the second dispatch.
    Event plain("keyDown");
    d->dispatchEvent(plain);
    auto key = make<events::KeyboardEvent>("keyDown");
    d->dispatchEvent(*key);
    EXPECT_EQ(h->keys, 1);
    h.reset();  // the dispatcher does not keep the handler alive, nor call it once gone
    d->dispatchEvent(*key);
}

TEST(EventDispatcher, ChangesDuringDispatch) {
    auto d = make<EventDispatcher>();
    Recorder r;
    // Declared before the first listener, which captures it by reference, because its value is
    // known only once the second listener has been added.
    runtime::FunctionId later;
    d->addEventListener("x", [&](Event&) {
        r.calls.push_back("first");
        // The entry is still ahead in the running dispatch and must not be reached. The one added
        // on the next line has to wait for the next dispatch.
        d->removeEventListener("x", later);
        d->addEventListener("x", r.note("added"));
    });
    later = d->addEventListener("x", r.note("later"));
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first"}));
    r.calls.clear();
    d->dispatchEvent(e);
    // The second pass hears the "added" of the first pass. It adds another one itself, which again
    // is not heard yet, so the word appears once.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, PreventDefaultOnlyWhenCancelable) {
    auto d = make<EventDispatcher>();
    d->addEventListener("x", [](Event& e) { e.preventDefault(); });
    Event plain("x");
    // The result is false only when the default was prevented, and an event that is not cancelable
    // ignores the request.
    EXPECT_TRUE(d->dispatchEvent(plain));
    Event cancelable("x", false, true);
    EXPECT_FALSE(d->dispatchEvent(cancelable));
}

TEST(EventDispatcher, ListenerErrorsReachTheCaller) {
    auto d = make<EventDispatcher>();
    // The dispatcher must let the exception through to the code that dispatched the event, not
    // swallow it.
    d->addEventListener("x", [](Event&) { throw std::runtime_error("boom"); });
    Event e("x");
    EXPECT_THROW(d->dispatchEvent(e), std::runtime_error);
}

// Handlers made in one fixed place, so a new one can stand where a dropped one stood; each
// notes its name in a shared log.
class PlacedHandler : public runtime::Object {
public:
    // The log is borrowed and must outlive the handler; the name is the handler's own.
    PlacedHandler(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void onEvent(Event&) { log_->push_back(name_); }

    // Raw storage with the strictest standard alignment, so that the object can be built in it.
    // The assertion in at() stops the build if the handler outgrows it.
    struct Place {
        alignas(std::max_align_t) unsigned char bytes[256];
    };
    static runtime::Ref<PlacedHandler> at(Place& place, std::vector<std::string>* log, std::string name) {
        static_assert(sizeof(PlacedHandler) <= sizeof(Place::bytes));
        auto* object = new (place.bytes) PlacedHandler(log, std::move(name));
        // The deleter runs the destructor and frees nothing, since the bytes belong to the Place.
        // The Place must therefore outlive the reference and may be used again once the object is
        // destroyed.
        return runtime::Ref<PlacedHandler>(object, [](PlacedHandler* p) { p->~PlacedHandler(); });
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(EventDispatcher, ANewObjectWhereAGoneOneStoodIsAListenerOfItsOwn) {
    auto d = make<EventDispatcher>();
    std::vector<std::string> log;
    // Declared before both references, so it is destroyed after them.
    PlacedHandler::Place place;
    auto old = PlacedHandler::at(place, &log, "old");
    d->addEventListener("x", old.get(), &PlacedHandler::onEvent);
    Event e("x");
    d->dispatchEvent(e);
    old.reset();  // dropped without removing its listener

    auto fresh = PlacedHandler::at(place, &log, "new");
    // The rest of the test depends on both objects having the same address, so it stops if they do
    // not.
    ASSERT_EQ(static_cast<void*>(fresh.get()), static_cast<void*>(place.bytes));
    // If identity were the address alone, this would be taken for the old handler's entry and
    // ignored, and "new" would never be logged.
    d->addEventListener("x", fresh.get(), &PlacedHandler::onEvent);
    d->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(d->listenerCount("x"), 1u) << "the gone object's entry was dropped when the new one was added";

    d->removeEventListener("x", fresh.get(), &PlacedHandler::onEvent);
    EXPECT_FALSE(d->hasEventListener("x"));
    d->dispatchEvent(e);
    // The dispatch after the removal adds nothing to the log, so neither the old nor the new
    // handler was called.
    EXPECT_EQ(log.size(), 2u);
}

TEST(EventDispatcher, EntriesOfGoneObjectsAreDroppedWhenMetOrByTheAddsThatFollow) {
    for (bool byDispatch : {true, false}) {
        SCOPED_TRACE(byDispatch ? "a dispatch meets them" : "a listener is added");
        auto d = make<EventDispatcher>();
        std::vector<runtime::Ref<Handler>> handlers;
        for (int i = 0; i < 50; ++i) {
            handlers.push_back(make<Handler>());
            d->addEventListener("x", handlers.back().get(), &Handler::onEvent);
        }
        // A second reference to one handler, so that clearing the vector drops 49 objects and
        // leaves this one alive.
        auto kept = handlers[7];
        handlers.clear();
        // Dropping the objects does not touch the dispatcher, so the count still includes their
        // entries.
        EXPECT_EQ(d->listenerCount("x"), 50u);
        Event e("x");
        Recorder r;
        if (byDispatch) {
            // The dispatch comes across all 50 entries, calls the living one and takes out the
            // other 49.
            d->dispatchEvent(e);
            EXPECT_EQ(kept->hits, 1);
            EXPECT_EQ(d->listenerCount("x"), 1u);
        } else {
            // An add walks the list once it has doubled since its last walk: within as many adds
            // as it holds, the gone entries are taken out.
            for (int i = 0; i < 50; ++i) d->addEventListener("x", r.note("added"));
            // The 50 added listeners and the kept one; the 49 gone entries have been removed along
            // the way.
            EXPECT_EQ(d->listenerCount("x"), 51u);
        }
        // Now the last bound object goes too. After the dispatch the first case has an empty list,
        // and the second still has its 50 lambdas, which do not depend on any object.
        kept.reset();
        d->dispatchEvent(e);
        EXPECT_EQ(d->listenerCount("x"), byDispatch ? 0u : 50u);
        EXPECT_EQ(d->hasEventListener("x"), !byDispatch);
    }
}

// Objects that each add a listener and are dropped without removing it, and listeners added
// one after another: the list stays within a bound of its live listeners and the adds' walks
// cost in proportion to their number.
TEST(EventDispatcher, RunsOfAddsCostInProportionAndKeepNoGoneEntriesForEver) {
    // Runs both kinds of add on one dispatcher and returns the work the dispatcher counted for its
    // list.
    auto work = [](int n) {
        auto d = make<EventDispatcher>();
        std::size_t longest = 0;
        std::vector<runtime::Ref<Handler>> live;
        for (int i = 0; i < n; ++i) {
            // The handler dies at the end of each round, leaving an entry with nothing behind it.
            auto passing = make<Handler>();
            d->addEventListener("x", passing.get(), &Handler::onEvent);
            longest = std::max(longest, d->listenerCount("x"));
        }
        // The same bound holds for both sizes of n, so the list does not grow with the number of
        // objects that have passed through.
        EXPECT_LE(longest, 9u) << "a dropped object's entry is kept";
        for (int i = 0; i < n; ++i) {
            // Kept alive, so the walks find nothing to remove here. This is the run in which
            // walking on every add would cost in proportion to the square of n.
            live.push_back(make<Handler>());
            d->addEventListener("x", live.back().get(), &Handler::onEvent);
        }
        Event e("x");
        d->dispatchEvent(e);
        // The dispatch drops whatever is left of the passing handlers, which leaves exactly the
        // living ones.
        EXPECT_EQ(d->listenerCount("x"), static_cast<std::size_t>(n));
        return d->listWork();
    };
    const auto small = work(1000), large = work(2000);
    // Twice the adds may cost twice the work plus a small constant; a quadratic cost would be
    // about four times as much and fail.
    EXPECT_LE(large, 2 * small + 64) << small << " then " << large;
}

// The list's index by identity, its flagged removals and its walks for gone entries, against
// the plain list computed afresh: a seeded sweep of adds (lambdas by id, bound methods of
// objects that come and go, several priorities), removals (some from inside a dispatch) and
// dispatches, each dispatch's calls compared with those the plain list gives.
class SweptHandler : public runtime::Object {
public:
    // Both fields are filled in right after the object is made, before a dispatch can call it.
    std::vector<int>* log = nullptr;
    int label = 0;
    void onEvent(Event&) { log->push_back(label); }
};

TEST(EventDispatcher, TheIndexedListCallsAsThePlainListDoes) {
    constexpr int kLambdas = 12, kObjects = 12;
    // One entry of the model, which is kept in calling order, highest priority first.
    struct Plain {
        int label;  // lambdas 0..11, objects 100..111
        int priority;
    };
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Gives 0 to n - 1. As all choices come from the seeded generator, a failing seed can be
        // run again with the same standard library.
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto d = make<EventDispatcher>();
        std::vector<int> log;
        std::vector<Plain> plain;
        // An id is empty until its lambda is first added. It is kept after a removal, so that
        // adding the label again uses the same identity.
        std::vector<runtime::FunctionId> ids(kLambdas);
        std::vector<runtime::Ref<SweptHandler>> objects(kObjects);
        // What each lambda removes when it is called (-1: nothing).
        std::vector<int> removes(kLambdas, -1);
        auto has = [&plain](int label) {
            return std::any_of(plain.begin(), plain.end(), [label](const Plain& p) { return p.label == label; });
        };
        // A label already present keeps its place and its old priority. A new one goes before the
        // first entry of lower priority, so after its equals: 1 added to 2, 1, 0 lands between 1
        // and 0.
        auto plainAdd = [&plain, &has](int label, int priority) {
            if (has(label)) return;
            auto at = std::find_if(plain.begin(), plain.end(), [priority](const Plain& p) { return p.priority < priority; });
            plain.insert(at, Plain{label, priority});
        };
        auto plainRemove = [&plain](int label) {
            std::erase_if(plain, [label](const Plain& p) { return p.label == label; });
        };
        // Does nothing for a lambda that was never added or an object that is gone, as there is no
        // id or pointer to remove by.
        auto removeFromDispatcher = [&](int label) {
            if (label < 100) {
                if (!ids[static_cast<size_t>(label)].empty()) d->removeEventListener("x", ids[static_cast<size_t>(label)]);
            } else if (auto& o = objects[static_cast<size_t>(label - 100)]) {
                d->removeEventListener("x", o.get(), &SweptHandler::onEvent);
            }
        };
        auto listenerFor = [&](int label) {
            // The entry in removes is read at the time of the call, so changing it later also
            // affects a listener that is already registered.
            return [&, label](Event&) {
                log.push_back(label);
                const int target = removes[static_cast<size_t>(label)];
                if (target >= 0) removeFromDispatcher(target);
            };
        };
        for (int step = 0; step < 300; ++step) {
            // Of ten values, 0 to 3 add a lambda, 4 and 5 add an object's method, 6 and 7 remove,
            // 8 drops an object and 9 dispatches, so there are about 30 dispatches in 300 steps.
            const int what = pick(10);
            if (what < 4) {
                const int label = pick(kLambdas), priority = pick(3);
                // One lambda in three gets a target to remove, which may be itself or one that is
                // not registered. This is set even when the add below is ignored, and the model
                // reads the same table.
                removes[static_cast<size_t>(label)] = pick(3) == 0 ? pick(kLambdas) : -1;
                if (ids[static_cast<size_t>(label)].empty())
                    ids[static_cast<size_t>(label)] = d->addEventListener("x", listenerFor(label), false, priority);
                else
                    d->addEventListener("x", ids[static_cast<size_t>(label)], listenerFor(label), false, priority);
                plainAdd(label, priority);
            } else if (what < 6) {
                const int index = pick(kObjects), priority = pick(3);
                auto& o = objects[static_cast<size_t>(index)];
                // A slot emptied by a drop gets a new object under the old label. The dispatcher
                // may still hold the old object's entry and must not confuse the two.
                if (!o) {
                    o = make<SweptHandler>();
                    o->log = &log;
                    o->label = 100 + index;
                }
                d->addEventListener("x", o.get(), &SweptHandler::onEvent, false, priority);
                plainAdd(100 + index, priority);
            } else if (what < 8) {
                const int label = pick(2) ? pick(kLambdas) : 100 + pick(kObjects);
                removeFromDispatcher(label);
                plainRemove(label);
            } else if (what == 8) {
                // An object dropped without removing its listener: never called again.
                const int index = pick(kObjects);
                objects[static_cast<size_t>(index)].reset();
                // The model forgets the object at once, while the dispatcher is told nothing and
                // has to notice by itself.
                plainRemove(100 + index);
            } else {
                // The plain dispatch: the list as it stands, an entry removed before it is
                // reached not called.
                std::vector<int> want;
                std::vector<int> removedNow;
                for (const Plain& p : plain) {
                    // The removals are gathered instead of applied, as changing the vector would
                    // upset this loop. Removing an entry that has already been called, or the one
                    // being called, makes a difference from the next dispatch on.
                    if (std::find(removedNow.begin(), removedNow.end(), p.label) != removedNow.end()) continue;
                    want.push_back(p.label);
                    const int target = p.label < 100 ? removes[static_cast<size_t>(p.label)] : -1;
                    if (target >= 0) removedNow.push_back(target);
                }
                for (int target : removedNow) plainRemove(target);
                log.clear();
                Event e("x");
                d->dispatchEvent(e);
                // Stops at the first difference, because from there on the two lists would no
                // longer match.
                ASSERT_EQ(log, want) << "step " << step;
                // Checked straight after a dispatch, when the two ways of asking whether the list
                // is empty must agree.
                ASSERT_EQ(d->hasEventListener("x"), d->listenerCount("x") > 0);
            }
        }
    }
}

// stage > outer > inner
class EventPhases : public ::testing::Test {
protected:
    void SetUp() override {
        stage = make<display::Stage>(100, 100);
        outer = make<display::Sprite>();
        inner = make<display::Sprite>();
        stage->addChild(outer);
        outer->addChild(inner);
    }
    // Logs the name, the phase as a number and a "!" if the event has no current target while the
    // listener runs, which none of the expected lists contain.
    void listen(EventDispatcher& at, const std::string& name, bool capture) {
        at.addEventListener("x", [this, name, capture](Event& e) {
            calls.push_back(name + (capture ? ":capture" : "") + ":" +
                            std::to_string(static_cast<int>(e.get_eventPhase())) +
                            (e.get_currentTarget() ? "" : "!"));
            // The name is compared for capture and bubble listeners alike, so "outer" already
            // stops the event on its way down.
            if (name == stopAt) e.stopPropagation();
            if (name == stopNowAt) e.stopImmediatePropagation();
        }, capture);
    }
    void listenAll() {
        for (bool capture : {true, false}) {
            listen(*stage, "stage", capture);
            listen(*outer, "outer", capture);
            listen(*inner, "inner", capture);
        }
        // A second listener on the target shows whether a stop takes effect at once or after the
        // current object.
        listen(*inner, "inner2", false);
    }
    runtime::Ref<display::Stage> stage;
    runtime::Ref<display::Sprite> outer, inner;
    std::vector<std::string> calls;
    std::string stopAt, stopNowAt;
};

TEST_F(EventPhases, CaptureTargetBubble) {
    listenAll();
    Event e("x", true);
    inner->dispatchEvent(e);
    // The phases are 1 on the way down, 2 at the target and 3 on the way up. The capture listener
    // on inner is not called, because inner is the target and not an ancestor of it.
    EXPECT_EQ(calls, (std::vector<std::string>{"stage:capture:1", "outer:capture:1", "inner:2",
                                               "inner2:2", "outer:3", "stage:3"}));
    EXPECT_EQ(e.get_target(), inner.get());
}

TEST_F(EventPhases, NonBubblingStopsAtTarget) {
    listenAll();
    Event e("x", false);
    inner->dispatchEvent(e);
    // Without bubbling the way down still takes place; only the way up is missing.
    EXPECT_EQ(calls, (std::vector<std::string>{"stage:capture:1", "outer:capture:1", "inner:2", "inner2:2"}));
}

TEST_F(EventPhases, StopPropagationFinishesCurrentTarget) {
    listenAll();
    stopAt = "inner";
    Event e("x", true);
    inner->dispatchEvent(e);
    // The second listener on inner still hears the event, but outer and the stage do not get it on
    // the way up.
    EXPECT_EQ(calls, (std::vector<std::string>{"stage:capture:1", "outer:capture:1", "inner:2", "inner2:2"}));
}

TEST_F(EventPhases, StopImmediatePropagationStopsAtOnce) {
    listenAll();
    stopNowAt = "inner";
    Event e("x", true);
    inner->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"stage:capture:1", "outer:capture:1", "inner:2"}));
    calls.clear();
    stopNowAt.clear();
    stopAt = "outer";  // stopped in the capture phase: the target hears nothing
    // The same event is sent again, so the stop from the first dispatch must not carry over;
    // otherwise the stage would hear nothing.
    inner->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"stage:capture:1", "outer:capture:1"}));
}

TEST_F(EventPhases, WillTriggerLooksUpThePath) {
    stage->addEventListener("y", [](Event&) {});
    // The listener is on the stage, so inner has none of its own, but an event sent from it would
    // pass the stage.
    EXPECT_FALSE(inner->hasEventListener("y"));
    EXPECT_TRUE(inner->willTrigger("y"));
    EXPECT_FALSE(inner->willTrigger("z"));
}

TEST_F(EventPhases, ProgramMouseEventsGetAStagePosition) {
    outer->set_x(10);
    inner->set_y(5);
    inner->set_scaleX(2);
    // The position 3,4 is local to inner and no stage position is given. Going up the tree it
    // becomes 10 + 3 * 2 = 16 and 5 + 4 = 9.
    auto e = make<events::MouseEvent>("mouseUp", true, false, 3.0, 4.0);
    double seenX = 0, seenY = 0;
    stage->addEventListener("mouseUp", [&](Event& ev) {
        auto& m = static_cast<events::MouseEvent&>(ev);
        seenX = m.stageX;
        seenY = m.stageY;
    });
    inner->dispatchEvent(*e);
    EXPECT_EQ(seenX, 16);
    EXPECT_EQ(seenY, 9);
}

}  // namespace
