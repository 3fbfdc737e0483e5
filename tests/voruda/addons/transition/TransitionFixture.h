/*
 * Gives the transition tests their screens and a game fixture that clears the transition defaults
 * around each test. TransitionScreen logs its life and counts closes, and FirstTransitionScreen
 * adds the tile transitions that later screens can take as defaults. A test steps the game,
 * fetches the current screen with state, and goes from its sub-state through tilesOf and tileList
 * to the single tiles. The live counts show whether a finished or destroyed transition left work
 * behind.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/transition/Transition.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/TransitionTiles.h"
#include "voruda/addons/transition/VorTransitionSprite.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/math/VorPoint.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/util/VorTimerManager.h"

namespace testsupport {

// A screen that records its creation, its destruction and every close of its sub-state.
class TransitionScreen : public voruda::addons::transition::VorTransitionableState {
    RUNTIME_CLASS(TransitionScreen)

public:
    void create() override {
        // Logged ahead of the base call, so the entry stands before anything the base create sets
        // off.
        record("create");
        VorTransitionableState::create();
    }
    void closeSubState() override {
        // Counts calls, not successful closes: a call with no sub-state open is counted too.
        ++closes;
        VorTransitionableState::closeSubState();
    }
    void destroy() override {
        record("destroy");
        VorTransitionableState::destroy();
    }
    int32_t closes = 0;
};

// Inline because several test files may include this header; a plain definition would then be
// defined more than once. The local static is built on the first call, and every later call
// returns the same object.
inline runtime::ClassInfo& TransitionScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.TransitionScreen",
                             &voruda::addons::transition::VorTransitionableState::staticClassInfo());
        runtime::ClassBuilder<TransitionScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

// The game's first screen (diamond tiles): constructed before the defaults exist, it sets them in its create
// (after the base create) and takes them as its own.
class FirstTransitionScreen : public TransitionScreen {
    RUNTIME_CLASS(FirstTransitionScreen)

public:
    void create() override {
        TransitionScreen::create();
        using voruda::addons::transition::TransitionData;
        // Each call builds a new object, so the way in and the way out do not share one set of
        // tween options.
        auto tiles = [] {
            return runtime::make<TransitionData>(
                "tiles", voruda::util::VorColor(0xFF545D3Eu), 1.0, runtime::make<voruda::math::VorPoint>(1, 1),
                TransitionData::tileDescription(runtime::Value(), 32, 32));
        };
        defaultTransIn = tiles();
        defaultTransOut = tiles();
        // The screen and the defaults now refer to the same two objects, so a change made through
        // one is seen through the other.
        transIn = defaultTransIn;
        transOut = defaultTransOut;
    }
};

// Naming the parent here calls its staticClassInfo, so the parent's description is built before
// this one is finished.
inline runtime::ClassInfo& FirstTransitionScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.FirstTransitionScreen", &TransitionScreen::staticClassInfo());
        runtime::ClassBuilder<FirstTransitionScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

// The game fixture with the embedded tile sheets and the transitions' statics reset, stepping the game object directly.
class TransitionFixture : public GameFixture {
protected:
    using Transition = voruda::addons::transition::Transition;
    using TransitionTiles = voruda::addons::transition::TransitionTiles;
    using Tile = voruda::addons::transition::VorTransitionSprite;

    void SetUp() override {
        // Comes before the base set-up, so the sheets are there for whatever that starts.
        assets::registerEmbeddedResources();  // the tile sheets
        GameFixture::SetUp();
        voruda::addons::transition::VorTransitionableState::reset();
    }
    void TearDown() override {
        GameFixture::TearDown();
        // The statics outlive the game, so defaults set by one test would otherwise reach the
        // next. They are cleared after the game has been torn down.
        voruda::addons::transition::VorTransitionableState::reset();
    }

    void step(int32_t n = 1) {
        for (int32_t i = 0; i < n; ++i) game->step();
    }
    template <class T>
    runtime::Ref<T> state() {
        // Reads the screen that is current at the time of the call; fetch it again after a switch.
        return runtime::cast<T>(game->_state);
    }
    static runtime::Ref<TransitionTiles> tilesOf(const runtime::Ref<voruda::VorSubState>& subState) {
        auto transition = runtime::cast<Transition>(subState);
        // Gives null when the sub-state is no Transition, and tileList accepts that null.
        return transition ? runtime::cast<TransitionTiles>(transition->_effect) : nullptr;
    }
    static std::vector<runtime::Ref<Tile>> tileList(const runtime::Ref<TransitionTiles>& tiles) {
        std::vector<runtime::Ref<Tile>> list;
        // A missing effect or sprite group gives an empty list instead of a crash.
        if (!tiles || !tiles->_grpSprites) return list;
        for (const auto& member : *tiles->_grpSprites->get_members())
            if (auto tile = runtime::cast<Tile>(member)) list.push_back(tile);
        return list;
    }
    // An empty list counts as a match, so check that there are tiles before relying on a true
    // result.
    static bool allAt(const std::vector<runtime::Ref<Tile>>& tiles, int32_t status) {
        for (const auto& tile : tiles)
            if (tile->status != status) return false;
        return true;
    }
    // Timers and tweens still held by the engine's managers.
    static std::size_t liveTimers() {
        // A manager that does not exist counts as holding nothing, so this can be asked at any
        // time.
        return voruda::util::VorTimer::globalManager ? voruda::util::VorTimer::globalManager->timers().size() : 0;
    }
    static std::size_t liveTweens() {
        return voruda::tweens::VorTween::globalManager ? voruda::tweens::VorTween::globalManager->tweens().size()
                                                       : 0;
    }
};

}  // namespace testsupport
