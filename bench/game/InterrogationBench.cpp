// One frame of the interrogation scene during a table smash, over the game's real files (read
// from the program's folder of the build, where the build lays them with their manifest): the
// room, the suspect, the props jumping, the lamp swinging at the smash's force and its three
// full-screen shadows (480 × 270, rotated with the lamp and scaled 1.1), shown at twice the
// game's size on a 960 × 540 stage. A frame is one fixed engine step (the scene's update with
// its tweens and timers), the engine's draw into the camera's batches, and one render of the
// stage: by the CPU rasteriser into a bitmap, or by the GL renderer into a window (with
// glFinish). Each run makes a fresh scene, lets its case file open and closes it, starts the
// smash of node "S1" and times the 180 frames after it (3 s, the whole smash before the next
// line of the dialogue). Runs repeat until the frame count is reached. Prints the mean
// microseconds of each phase, of the draw alone (draw and render) and of the whole frame, then
// the same with the three shadows hidden.
//
//   InterrogationBench [--renderer cpu|gl|both] [--counts 900] [--snapshot smash.png]
//                      (--counts: timed frames; the snapshot is the CPU frame 62 steps in,
//                       just after the fist hits the table)
//
// The GL run needs a display (an Xvfb server with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software
// GL); without one it is skipped with a message.
#include <cstdint>
#include <cstdio>
#include <functional>

#include "bench/FramePhases.h"
#include "bench/game/GameFiles.h"
#include "game/FileOpening.h"
#include "game/PlayState.h"
#include "game/Scenario1En.h"
#include "runtime/Ref.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/math/VorRandom.h"

namespace {

using game::PlayState;

constexpr int32_t kFramesPerSmash = 180;
constexpr int32_t kSnapshotFrame = 62;
constexpr int32_t kSeed = 4242;

// A fresh scene, its case file opened and closed, the smash of "S1" started; with
// `withShadows` false the three shadows are hidden, to tell their share of the frame.
void startASmash(voruda::VorGame& game, bool withShadows) {
    PlayState::data = runtime::make<game::Scenario1En>();
    voruda::VorG::random->set_initialSeed(kSeed);
    voruda::VorG::switchState(runtime::make<PlayState>());
    auto scene = runtime::cast<PlayState>(game._requestedState);
    // The file opens 1.3 s after the scene starts.
    for (int32_t n = 0; n < 200 && !runtime::cast<game::FileOpening>(scene->subState); ++n)
        game.step();
    if (auto file = runtime::cast<game::FileOpening>(scene->subState)) {
        file->closeCallback = nullptr;
        scene->closeSubState();
        game.step();
    }
    scene->currentId = "S1";
    scene->currentIndex = PlayState::data->getIndex("S1");
    for (const auto& shadow : {scene->shadow1, scene->shadow2, scene->shadow3})
        shadow->set_visible(withShadows);
    scene->executeData();
}

void run(const char* label, const std::function<void()>& render, const bench::Options& options,
         const platform::display::BitmapData* target) {
    const int32_t wanted = options.counts.empty() ? 900 : options.counts.front();
    for (bool withShadows : {true, false}) {
        const auto phases = bench::timeGameRounds(
            wanted, kFramesPerSmash,
            [withShadows](voruda::VorGame& game) { startASmash(game, withShadows); }, render,
            withShadows ? target : nullptr, kSnapshotFrame, options.snapshot);
        std::printf("%-4s %-10s %7d %10.1f %10.1f %10.1f %12.1f %10.1f\n", label,
                    withShadows ? "shadows" : "no shadows", phases.frames, phases.meanUpdate(),
                    phases.meanDraw(), phases.meanRender(), phases.meanDraw() + phases.meanRender(),
                    phases.meanFrame());
    }
    PlayState::reset();
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    if (!options.parse(argc, argv)) return 2;
    bench::openGameFiles();
    std::printf("%-4s %-10s %7s %10s %10s %10s %12s %10s\n", "", "", "frames", "update us",
                "draw us", "render us", "draw+render", "frame us");
    if (options.renderer == "cpu" || options.renderer == "both")
        bench::onCpuStage(960, 540, [&](auto render, platform::display::BitmapData& target) {
            run("CPU", render, options, &target);
        });
    if (options.renderer == "gl" || options.renderer == "both") {
        if (!platform::window::Window::displayAvailable())
            std::fprintf(stderr, "no display: the GL run is skipped\n");
        else
            bench::onGlWindow(960, 540, "InterrogationBench",
                              [&](auto render, platform::window::Window&) {
                                  run("GL", render, options, nullptr);
                              });
    }
    bench::closeGameFiles();
    return 0;
}
