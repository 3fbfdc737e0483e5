#pragma once

// The phases of one engine frame timed apart, for the benchmarks that run a game object step
// by step: its fixed step (the update), its draw into the cameras' batches, and one render of
// the stage.
#include <chrono>
#include <cstdint>
#include <string>

#include "bench/EngineBench.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "runtime/Ref.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"

namespace bench {

struct FramePhases {
    double update = 0, draw = 0, render = 0;  // microseconds, summed
    int32_t frames = 0;

    // One frame: game.step(), game.draw(), then renderStage().
    template <class Render>
    void time(voruda::VorGame& game, Render&& renderStage) {
        using PhaseClock = std::chrono::steady_clock;
        const auto t0 = PhaseClock::now();
        game.step();
        const auto t1 = PhaseClock::now();
        game.draw();
        const auto t2 = PhaseClock::now();
        renderStage();
        const auto t3 = PhaseClock::now();
        update += std::chrono::duration<double, std::micro>(t1 - t0).count();
        draw += std::chrono::duration<double, std::micro>(t2 - t1).count();
        render += std::chrono::duration<double, std::micro>(t3 - t2).count();
        ++frames;
    }
    // Means per frame.
    double meanUpdate() const { return frames ? update / frames : 0; }
    double meanDraw() const { return frames ? draw / frames : 0; }
    double meanRender() const { return frames ? render / frames : 0; }
    double meanFrame() const { return frames ? (update + draw + render) / frames : 0; }
};

// A 480 × 270 game object (fixed 60 Hz steps, its clock standing still) on the platform's root,
// run in rounds until `wanted` frames are timed: prepare(game) untimed before each round, then
// up to `perRound` timed frames. With a target and a snapshot path, frame `snapshotFrame` of
// the first round is written there as a PNG. Afterwards the game's state is destroyed, the
// game taken off the root and the engine's statics made anew.
template <class Prepare, class Render>
FramePhases timeGameRounds(int32_t wanted, int32_t perRound, Prepare&& prepare,
                           Render&& renderStage,
                           const platform::display::BitmapData* target = nullptr,
                           int32_t snapshotFrame = 0, const std::string& snapshot = std::string()) {
    voruda::VorG::initStatics();
    auto game = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(), 1.0,
                                               60, 60, true, false);
    game->getTimer = [] { return 0; };
    platform::Lib::get_current()->addChild(game);
    FramePhases phases;
    while (phases.frames < wanted) {
        prepare(*game);
        for (int32_t k = 1; k <= perRound && phases.frames < wanted; ++k) {
            phases.time(*game, renderStage);
            if (k == snapshotFrame && target && phases.frames == k && !snapshot.empty())
                writePng(*target, snapshot);
        }
    }
    if (game->_state) game->_state->destroy();
    platform::Lib::get_current()->removeChild(game);
    voruda::VorG::initStatics();
    return phases;
}

}  // namespace bench
