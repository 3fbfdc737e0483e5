// The game's screens on a headless 960 × 540 stage with the CPU renderer, over the game's real
// files (read from the program's folder of the build, where the build lays them with their
// manifest): one typing step of a speech panel with a three-line, 100-character line, whose text
// is drawn again every step, beside a step of the same panel once the line is shown whole. Each
// step is one frame of the game (its update and draw) and the stage's rendering. Prints the
// microseconds per step. Then one frame of the title menu with the pointer moving across its
// sheets. Plain timing program.
//
//   GameScreensBench [--lines 40]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "bench/game/GameFiles.h"
#include "game/DialogPanel.h"
#include "game/GameClasses.h"
#include "game/TitleState.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/SoundBackend.h"
#include "platform/ui/Mouse.h"
#include "runtime/Ref.h"
#include "runtime/Str.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"

namespace {

using Clock = std::chrono::steady_clock;

// Three lines of the speech panel's 280-pixel field, 100 characters.
const char* const kGameScreensBenchLine =
    "Three witnesses saw you leading a ritual in the forest north of Brennoc, on the night that she died.";

struct GameScreensBench {
    std::unique_ptr<platform::headless::HeadlessStage> headless;
    runtime::Ref<voruda::VorGame> game;
    int32_t now = 1000;

    double stepMicros = 0, renderMicros = 0;

    void frame() {
        // Alternating 16 and 17 ms keep one fixed step per frame on average.
        now += (now % 3 == 0) ? 16 : 17;
        auto start = Clock::now();
        headless->stage()->onEnterFrame();
        auto drawn = Clock::now();
        headless->render();
        stepMicros += std::chrono::duration<double, std::micro>(drawn - start).count();
        renderMicros += std::chrono::duration<double, std::micro>(Clock::now() - drawn).count();
    }
    // Microseconds of (update and draw, rendering) since the last call.
    std::pair<double, double> take() {
        std::pair<double, double> spent{stepMicros, renderMicros};
        stepMicros = renderMicros = 0;
        return spent;
    }
};

}  // namespace

int main(int argc, char** argv) {
    int32_t lines = 40;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--lines") == 0) lines = std::max(1, std::atoi(argv[i + 1]));
    bench::openGameFiles();
    GameScreensBench bench;
    bench.headless = std::make_unique<platform::headless::HeadlessStage>(960, 540);
    platform::Lib::attach(bench.headless->stage());
    {
        bench.game = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(), 1.0, 60, 60,
                                                    true, false);
        bench.game->getTimer = [&bench] { return bench.now; };
        platform::Lib::get_current()->addChild(bench.game);
        bench.frame();
        auto panel = runtime::make<game::DialogPanel>();
        panel->addTo(runtime::cast<voruda::group::VorTypedGroup>(bench.game->_state));
        panel->setToMiddle(static_cast<int32_t>(game::DialogPanel::PLAYER));
        const int32_t length = runtime::Str::length(kGameScreensBenchLine);

        std::pair<double, double> typing, shown;
        for (int32_t line = 0; line < lines; ++line) {
            panel->startText(kGameScreensBenchLine);
            bench.take();
            for (int32_t i = 0; i < length; ++i) bench.frame();
            auto t = bench.take();
            bench.frame();
            bench.take();
            for (int32_t i = 0; i < length; ++i) bench.frame();
            auto s = bench.take();
            typing.first += t.first, typing.second += t.second;
            shown.first += s.first, shown.second += s.second;
        }
        const double frames = static_cast<double>(lines) * length;
        std::printf("speech panel, %d characters on %d lines of the field; us per frame\n", length,
                    static_cast<int32_t>(panel->text->get_height() / 9));
        std::printf("typing step (text drawn again): step and draw %8.1f, rendering %8.1f\n", typing.first / frames,
                    typing.second / frames);
        std::printf("line shown whole:               step and draw %8.1f, rendering %8.1f\n", shown.first / frames,
                    shown.second / frames);

        // The title menu, its introduction playing, the pointer moving across the sheets.
        voruda::VorG::switchState(runtime::make<game::TitleState>());
        for (int32_t i = 0; i < 10; ++i) bench.frame();
        bench.take();
        const int32_t titleFrames = 600;
        for (int32_t i = 0; i < titleFrames; ++i) {
            bench.headless->mouseMove(2 * (150 + (i % 180)), 2 * 240);
            bench.frame();
        }
        auto t = bench.take();
        std::printf("title menu frame:               step and draw %8.1f, rendering %8.1f\n", t.first / titleFrames,
                    t.second / titleFrames);
        if (bench.game->_state) bench.game->_state->destroy();
        bench.game = nullptr;
    }
    bench::closeGameFiles();
    return 0;
}
