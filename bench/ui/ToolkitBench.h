#pragma once

// Pieces shared by the toolkit's headless benchmarks (bench/ui): the embedded images served as
// the default library, the pixel font, the engine's classes and statics, and a 960 × 540
// headless stage holding a 480 × 270 game on an empty state.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/FontRegistry.h"
#include "platform/ui/Mouse.h"
#include "runtime/Resources.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

namespace bench {

// Serves the embedded images (the toolkit's skins among them).
class EmbeddedImageLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        return runtime::Resources::has(id);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        return platform::display::BitmapData::fromBytes(runtime::Resources::find(id));
    }
};

// The value after `name` on the command line, else the fallback.
inline int32_t intOption(int argc, char** argv, const char* name, int32_t fallback) {
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

// Microseconds per step of the state's update (with the input managers') and of its draw.
struct StepTimes {
    double update = 0;
    double draw = 0;
};

// `steps` steps timed after a tenth more as warm-up, the pointer moved to a new place of the
// 480 × 270 game before each and beforeStep(step index) run untimed.
template <class BeforeStep>
StepTimes timeSteps(voruda::VorState& state, platform::headless::HeadlessStage& headless, int32_t steps,
                    BeforeStep&& beforeStep) {
    using Clock = std::chrono::steady_clock;
    StepTimes times;
    for (int32_t i = 0; i < steps + steps / 10; ++i) {
        headless.mouseMove((i * 7 % 480) * 2.0, (i * 3 % 270) * 2.0);
        beforeStep(i);
        auto t0 = Clock::now();
        voruda::VorG::inputs->update();
        state.update(1.0 / 60);
        auto t1 = Clock::now();
        state.draw();
        auto t2 = Clock::now();
        if (i >= steps / 10) {
            times.update += std::chrono::duration<double, std::micro>(t1 - t0).count();
            times.draw += std::chrono::duration<double, std::micro>(t2 - t1).count();
        }
    }
    times.update /= steps;
    times.draw /= steps;
    return times;
}

// Everything a toolkit benchmark stands on, set up when made and reset when it ends.
class ToolkitBench {
public:
    ToolkitBench() {
        assets::registerEmbeddedResources();
        voruda::registerEngineClasses();
        auto font = runtime::Resources::require("voruda/fonts/pixelsmall.ttf");
        platform::text::FontRegistry::add("Pixel Small",
                                          std::make_shared<const std::vector<uint8_t>>(font.begin(), font.end()),
                                          platform::text::FontStyle::REGULAR);
        platform::assets::Assets::initialize([] { return runtime::make<EmbeddedImageLibrary>(); });
        voruda::VorG::initStatics();
        headless = std::make_unique<platform::headless::HeadlessStage>(960, 540);
        platform::Lib::attach(headless->stage());
    }
    ~ToolkitBench() {
        platform::assets::Assets::reset();
        platform::text::FontRegistry::reset();
        platform::Lib::reset();
        platform::ui::Mouse::reset();
    }
    ToolkitBench(const ToolkitBench&) = delete;
    ToolkitBench& operator=(const ToolkitBench&) = delete;

    // A 480 × 270 game on an empty state, put on the stage.
    runtime::Ref<voruda::VorGame> startGame() {
        game = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(), 1.0, 60, 60, true,
                                              false);
        platform::Lib::get_current()->addChild(game);
        return game;
    }
    // The state destroyed, the game taken off the stage and the engine's statics fresh.
    void endGame() {
        if (!game) return;
        game->_state->destroy();
        platform::Lib::get_current()->removeChild(game);
        game = nullptr;
        voruda::VorG::initStatics();
    }

    std::unique_ptr<platform::headless::HeadlessStage> headless;
    runtime::Ref<voruda::VorGame> game;
};

}  // namespace bench
