// Objects whose only holder is a game's own field (or the caller's local), let go of by the code
// they call while one of their members runs. No call holds its own object: the release waits
// for the end of the event (or of the test's body), and the running code goes on reading the
// object and its captures as game code does.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/KeyboardEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Function.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/group/VorGroup.h"
#include "voruda/group/VorSpriteGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/debug/completion/CompletionList.h"
#include "voruda/util/VorPartBlock.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorSlab.h"

using runtime::make;
using runtime::Ref;
using voruda::VorBasic;
using voruda::VorSprite;
using voruda::group::VorGroup;
using voruda::group::VorSpriteGroup;

namespace held_only_by_field {

// Number of FieldSprites constructed and not yet destroyed. It returns a reference so that SetUp
// can put it back to 0; the static is shared by the tests of this process.
int& spritesAlive() {
    static int alive = 0;
    return alive;
}

// A member a game writes: its update, draw and x setter run the test's hooks.
struct FieldSprite : VorSprite {
    RUNTIME_CLASS(FieldSprite)
    std::function<void(FieldSprite&)> onUpdate, onDraw, onSetX;
    // Heap data that goOn reads after the sprite has lost its holder; a sprite destroyed too early
    // would no longer show three elements reliably.
    std::vector<int> marks{1, 2, 3};
    FieldSprite() { ++spritesAlive(); }
    ~FieldSprite() override { --spritesAlive(); }
    // The hook is itself a member of the sprite, so the sprite has to outlive this call even when
    // the hook drops its last reference.
    void update(double elapsed) override {
        VorSprite::update(elapsed);
        if (onUpdate) onUpdate(*this);
    }
    // The base draw is not called, so a drawing pass does nothing here but run the hook.
    void draw() override {
        if (onDraw) onDraw(*this);
    }
    // The value is stored before the hook runs. A hook that drops the sprite therefore does so in
    // the middle of whatever wrote x, such as the motion inside VorSprite::update, which then
    // carries on with the same object.
    double set_x(double value) override {
        VorSprite::set_x(value);
        if (onSetX) onSetX(*this);
        return value;
    }
};

runtime::ClassInfo& FieldSprite::staticClassInfo() {
    static runtime::ClassInfo info("held_only_by_field.FieldSprite", &VorSprite::staticClassInfo());
    return info;
}

// A state that keeps what it updates and draws in a field of its own, as a game's screen does.
struct FieldState : voruda::VorState {
    RUNTIME_CLASS(FieldState)
    Ref<VorBasic> field;
    // The call goes through the field with no local Ref beside it. When a member resets the field,
    // the last reference goes while update is still on the stack, which is the case these tests
    // need; a copy taken here would hide it.
    void update(double elapsed) override {
        voruda::VorState::update(elapsed);
        if (field) field->update(elapsed);
    }
    void draw() override {
        voruda::VorState::draw();
        if (field) field->draw();
    }
};

// The constructor is registered because start is given only this class info and has to build the
// state from it. FieldSprite needs none, as the tests create it with make.
runtime::ClassInfo& FieldState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("held_only_by_field.FieldState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<FieldState>(i).constructor<>();
        return i;
    }();
    return info;
}

class HeldOnlyByFieldTest : public testsupport::GameFixture {
protected:
    // The counter is cleared before the game starts, and one frame runs before the state is read
    // from the game. A failed cast stops the test before its body can use a null state.
    void SetUp() override {
        GameFixture::SetUp();
        spritesAlive() = 0;
        start(FieldState::staticClassInfo());
        frame(20);
        state = std::dynamic_pointer_cast<FieldState>(game->_state);
        ASSERT_NE(state, nullptr);
    }
    // The fixture's own reference goes first, so that it doesn't keep the state alive past the
    // teardown of the game.
    void TearDown() override {
        state = nullptr;
        GameFixture::TearDown();
    }
    Ref<FieldState> state;
};

// What a handler does after its deed, as game code does: it reads its captures and the object
// it runs on, and calls one of its members.
void goOn(FieldSprite& sprite, const std::string& said, const std::shared_ptr<int>& count) {
    // Both said and count refer to captures of the closure that is running, so these lines work
    // only while that closure, and the object holding it, still exist.
    ++*count;
    EXPECT_EQ(said, "still here");
    EXPECT_EQ(sprite.marks.size(), 3u);
    sprite.set_y(sprite.y + 1);
}

// Covers four cases, plain or sprite group, each in update and in draw. The first member's hook
// replaces the group in the field; the other two find the weak pointer expired and go straight to
// goOn, so count reaches 3 only if the walk continues over the dropped group.
TEST_F(HeldOnlyByFieldTest, AGroupInAFieldWhoseMemberPutsAFreshGroupThereRunsItsWalkToTheEnd) {
    for (const bool sprites : {false, true}) {
        for (const bool drawing : {false, true}) {
            SCOPED_TRACE(std::string(sprites ? "sprite group" : "group") + (drawing ? ", draw" : ", update"));
            Ref<VorBasic> group;
            std::function<void(const Ref<VorBasic>&)> add;
            if (sprites) {
                auto g = make<VorSpriteGroup>();
                g->moves = true;  // its update goes on to its own motion after the members'
                group = g;
                add = [g](const Ref<VorBasic>& m) { g->add(std::dynamic_pointer_cast<VorSprite>(m)); };
            } else {
                auto g = make<VorGroup>();
                group = g;
                add = [g](const Ref<VorBasic>& m) { g->add(m); };
            }
            // The hooks capture the group weakly. A strong capture would close a cycle from group
            // to member to hook and back, and the group would never be let go.
            std::weak_ptr<VorBasic> weakGroup = group;
            auto count = std::make_shared<int>(0);
            for (int i = 0; i < 3; ++i) {
                auto member = make<FieldSprite>();
                std::function<void(FieldSprite&)> hook = [this, weakGroup, count,
                                                          said = std::string("still here")](FieldSprite& self) {
                    // Taken before the field is overwritten, since it is the only way to reach the
                    // old group afterwards.
                    VorBasic* old = state->field.get();
                    if (!weakGroup.lock()) return goOn(self, said, count);
                    state->field = make<VorGroup>();
                    // Expired means that no strong reference is left, yet the object must still be
                    // readable through old, because its destruction is put off until the event
                    // ends.
                    EXPECT_TRUE(weakGroup.expired());
                    EXPECT_TRUE(old->exists);
                    old->set_active(old->active);
                    goOn(self, said, count);
                };
                (drawing ? member->onDraw : member->onUpdate) = hook;
                add(member);
            }
            // From here the field must be the sole owner. The add closure holds a strong copy of
            // the group too, so it is cleared along with the local.
            state->field = group;
            group = nullptr;
            add = nullptr;
            frame(20);
            // Every member ran, on a group let go of by the first.
            EXPECT_EQ(*count, 3);
            EXPECT_EQ(spritesAlive(), 0) << "the old group and its members went when the frame ended";
        }
    }
}

TEST_F(HeldOnlyByFieldTest, ASpriteInAFieldDroppedByItsPathOrItsOwnSetterFinishesItsUpdate) {
    for (const bool byPath : {true, false}) {
        SCOPED_TRACE(byPath ? "path completion" : "x setter");
        auto sprite = make<FieldSprite>();
        auto count = std::make_shared<int>(0);
        auto drop = [this, count, said = std::string("still here")](FieldSprite& self) {
            // Only the first call drops the sprite; a later one finds the field empty and returns,
            // which keeps count at 1.
            if (!state->field) return;
            state->field = nullptr;
            goOn(self, said, count);
        };
        if (byPath) {
            auto path = make<voruda::util::VorPath>();
            sprite->set_path(path);
            auto nodes = std::make_shared<voruda::util::VorPath::Nodes>();
            nodes->push_back(voruda::math::VorPoint::get(1, 1));
            path->start(nodes, 1000);
            // A raw pointer, because the sprite holds the path and the path holds this callback: a
            // Ref captured here would keep the sprite alive in a cycle and weak would not expire.
            FieldSprite* raw = sprite.get();
            path->onComplete = [raw, drop](const Ref<voruda::util::VorPath>& p) {
                EXPECT_NE(p, nullptr);
                drop(*raw);
                // Reads the path after the sprite that held it has been dropped.
                EXPECT_GE(p->speed, 0);
            };
        } else {
            // With a velocity, the motion in update writes x and so reaches the overridden setter
            // and its hook.
            sprite->velocity->set(50, 0);
            sprite->onSetX = drop;
        }
        state->field = sprite;
        std::weak_ptr<FieldSprite> weak = sprite;
        sprite = nullptr;
        frame(20);
        EXPECT_EQ(*count, 1);
        // The two checks differ: expired shows that no owner is left, while a count of 0 shows
        // that the destructor has really run.
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(spritesAlive(), 0);
    }
}

TEST_F(HeldOnlyByFieldTest, AnIteratorHeldOnlyByItsCallerWalksOnWhenItsFilterDropsIt) {
    auto group = make<VorGroup>();
    for (int i = 0; i < 4; ++i) group->add(make<FieldSprite>());
    Ref<voruda::group::VorTypedGroupIterator> iterator;
    int seen = 0;
    const std::string said = "still here";
    iterator = group->iterator([&iterator, &seen, &said](const Ref<VorBasic>& m) {
        // The filter clears the reference during the first call it gets, while the iterator is
        // still working. The loop below then walks on through the raw pointer taken beforehand.
        iterator = nullptr;  // the caller's only reference
        EXPECT_EQ(said, "still here");
        ++seen;
        return m->exists;
    });
    auto* walking = iterator.get();
    int visited = 0;
    while (walking->hasNext()) {
        EXPECT_NE(walking->next(), nullptr);
        ++visited;
    }
    EXPECT_EQ(visited, 4);
    // A lower bound only, as the test doesn't fix how often the iterator asks its filter about a
    // member.
    EXPECT_GE(seen, 4);
}

TEST_F(HeldOnlyByFieldTest, ACompletionListInAFieldLetGoOfByItsCallbacksFinishesItsCall) {
    using voruda::system::debug::completion::CompletionList;
    enum Way { SHOW_CLOSED, SHOW_SELECTION, FILTER_SELECTION, KEY_COMPLETED, KEY_CLOSED };
    // Indexed by the enum's value, so the order must match that of Way.
    const char* const names[] = {"show, closed", "show, selectionChanged", "set_filter, selectionChanged",
                                 "Enter, completed", "Escape, closed"};
    for (Way way : {SHOW_CLOSED, SHOW_SELECTION, FILTER_SELECTION, KEY_COMPLETED, KEY_CLOSED}) {
        SCOPED_TRACE(names[way]);
        Ref<CompletionList> field = make<CompletionList>(4);
        std::weak_ptr<CompletionList> weak = field;
        CompletionList* raw = field.get();
        int calls = 0;
        const std::string said = "still here";
        // Captures by reference, so the closure doesn't own the list and field stays its only
        // holder. Once field is null, further callbacks from the same call do nothing and calls
        // stays at 1.
        auto drop = runtime::Function::make([&](const runtime::Values&) {
            if (!field) return runtime::Value();
            field = nullptr;
            EXPECT_EQ(said, "still here");
            ++calls;
            EXPECT_LE(raw->selectedIndex, static_cast<int32_t>(raw->items.size()));
            return runtime::Value();
        });
        if (way == SHOW_CLOSED || way == KEY_CLOSED) raw->closed = drop;
        if (way == KEY_COMPLETED) raw->completed = drop;
        // The key cases need a list with entries on show before the key arrives. Here
        // selectionChanged is not hooked yet, so a selection made by show can't use up the single
        // drop.
        if (way == KEY_CLOSED || way == KEY_COMPLETED) raw->show(3, {"alpha", "beta"});
        if (way == SHOW_SELECTION || way == FILTER_SELECTION) raw->selectionChanged = drop;
        switch (way) {
            case SHOW_CLOSED: raw->show(3, {}); break;
            case SHOW_SELECTION: raw->show(3, {"alpha", "beta"}); break;
            case FILTER_SELECTION: raw->set_filter(std::string("al")); break;
            case KEY_COMPLETED: headless->keyDown(13); break;
            case KEY_CLOSED: headless->keyDown(27); break;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(weak.expired());
        if (way == KEY_COMPLETED || way == KEY_CLOSED) {
            // Checked for the key cases alone: the key press is an event, and its end must have
            // emptied the queue. The other cases call the list directly from the test's body,
            // where a release may still be waiting.
            EXPECT_EQ(runtime::DeferredRelease::pending(), 0u);
        }
    }
}

// An event that lets go of 10,000 sprites gives them back by its end, and frame after frame of
// it leaves memory where the first frame left it.
TEST_F(HeldOnlyByFieldTest, WhatAnEventDropsIsFreedByItsEndAndALongRunStaysFlat) {
    auto made = std::make_shared<std::vector<Ref<FieldSprite>>>();
    auto group = make<VorGroup>();
    auto keeper = make<FieldSprite>();
    // Measured after the keeper is made, so the keeper's own blocks belong to the baseline.
    const std::size_t blocksBefore = voruda::util::VorPartBlock::liveCount();
    int frames = 0;
    keeper->onUpdate = [made, &frames](FieldSprite&) {
        // The first frame sets the high-water mark with 10,000 sprites, and each later one needs
        // only 300.
        const int count = frames == 0 ? 10'000 : 300;
        for (int i = 0; i < count; ++i) made->push_back(make<FieldSprite>());
        // Drops the last references inside the running update, so the sprites are released while
        // the event is still going on.
        made->clear();
        ++frames;
    };
    group->add(keeper);
    state->field = group;
    group = nullptr;
    keeper = nullptr;
    frame(20);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(spritesAlive(), 1) << "the keeper alone";
    EXPECT_EQ(runtime::DeferredRelease::pending(), 0u);
    EXPECT_EQ(voruda::util::VorPartBlock::liveCount(), blocksBefore);
    // Taken after the big first frame. The 100 frames that follow make 30,000 sprites in total,
    // three times that peak, so the slab count can stay the same only if freed memory is used
    // again.
    const std::size_t slabs = voruda::util::VorSlabHeap::slabsMade();
    for (int i = 0; i < 100; ++i) {
        frame(20);
        // ASSERT ends the test at the first frame that leaves a sprite behind, rather than
        // repeating the failure for the rest.
        ASSERT_EQ(spritesAlive(), 1) << "after frame " << frames;
        ASSERT_EQ(voruda::util::VorPartBlock::liveCount(), blocksBefore);
    }
    EXPECT_GE(frames, 100);
    EXPECT_EQ(voruda::util::VorSlabHeap::slabsMade(), slabs);
}

}  // namespace held_only_by_field
