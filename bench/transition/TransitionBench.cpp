// One engine step of the game's tiles transition: 135 diamond tiles of 32 × 32 over a 480 × 270
// game shown at twice its size (960 × 540), direction (1, 1), one second. A step is the engine's
// update (the transition sub-state updates its effect twice), its draw (135 tiles into the
// camera's batches) and one render of the stage: by the CPU rasteriser into a bitmap, or by the
// GL renderer into a window. Each run opens a fresh transition and times the 50 steps after the
// one that opens it, while the tiles are waiting or animating; runs repeat until the step count
// is reached. Prints the mean microseconds of each phase and of the whole step.
//
//   TransitionBench [--renderer cpu|gl|both] [--counts 3000] [--snapshot half.png]
//                   (--counts: timed steps; the snapshot is the CPU frame 28 steps in)
//
// The GL run needs a display (an Xvfb server with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software
// GL); without one it is skipped with a message.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "assets/EmbeddedResources.h"
#include "bench/EngineBench.h"
#include "bench/FramePhases.h"
#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "runtime/Ref.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/transition/Transition.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/TransitionStatus.h"
#include "voruda/math/VorPoint.h"

namespace {

using voruda::addons::transition::Transition;
using voruda::addons::transition::TransitionData;
using voruda::addons::transition::TransitionStatus;

constexpr int32_t kStepsPerRun = 50;
constexpr int32_t kSnapshotStep = 28;

void run(const char* label, const std::function<void()>& render, const bench::Options& options,
         const platform::display::BitmapData* target) {
    const int32_t wanted = options.counts.empty() ? 3000 : options.counts.front();
    // Made once the game exists: the data takes the game's area as its region.
    runtime::Ref<TransitionData> data;
    auto openTransition = [&](voruda::VorGame& game) {
        if (!data)
            data = runtime::make<TransitionData>("tiles", voruda::util::VorColor(0xFF545D3Eu), 1.0,
                                                 runtime::make<voruda::math::VorPoint>(1, 1),
                                                 TransitionData::tileDescription(runtime::Value(), 32, 32));
        auto transition = runtime::make<Transition>(data);
        transition->setStatus(TransitionStatus::EMPTY);
        game._state->openSubState(transition);
        transition->start(TransitionStatus::IN);
        game.step();  // opens it
        game.draw();
        render();
    };
    const auto phases =
        bench::timeGameRounds(wanted, kStepsPerRun, openTransition, render, target, kSnapshotStep, options.snapshot);
    std::printf("%-4s %7d %10.1f %10.1f %10.1f %10.1f\n", label, phases.frames, phases.meanUpdate(),
                phases.meanDraw(), phases.meanRender(), phases.meanFrame());
    if (data) data->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!options.parse(argc, argv)) return 2;
    voruda::registerEngineClasses();
    voruda::addons::registerToolkitClasses();
    assets::registerEmbeddedResources();
    std::printf("%-4s %7s %10s %10s %10s %10s\n", "", "steps", "update us", "draw us", "render us", "step us");
    if (options.renderer == "cpu" || options.renderer == "both")
        bench::onCpuStage(960, 540, [&](auto render, platform::display::BitmapData& target) {
            run("CPU", render, options, &target);
        });
    if (options.renderer == "gl" || options.renderer == "both") {
        if (!platform::window::Window::displayAvailable()) {
            std::fprintf(stderr, "no display: the GL run is skipped\n");
            return 0;
        }
        bench::onGlWindow(960, 540, "TransitionBench",
                          [&](auto render, platform::window::Window&) { run("GL", render, options, nullptr); });
    }
    return 0;
}
