// The update step of many text buttons: the input managers, then the state's update over 100 or
// 1,000 VorButtons (80 × 20 each, in a grid that repeats over the 480 × 270 game) under one or
// two cameras, while the pointer moves across them, a new place each step, so buttons go in and
// out of HIGHLIGHT. The buttons look the pointer up per camera, so the second camera (the lower
// half of the game) doubles the overlap tests of every button the pointer is not on. Prints
// microseconds per step and nanoseconds per button.
//
//   ButtonBench [--steps 2000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/Lib.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/FontRegistry.h"
#include "platform/ui/Mouse.h"
#include "runtime/Ref.h"
#include "runtime/Resources.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/ui/VorButton.h"

namespace {

using Clock = std::chrono::steady_clock;

// Serves the engine's button sheet from the embedded resources.
class SheetLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        return id == voruda::ui::VorButton::DEFAULT_GRAPHIC;
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        if (id != voruda::ui::VorButton::DEFAULT_GRAPHIC) return nullptr;
        return platform::display::BitmapData::fromBytes(runtime::Resources::require(id));
    }
};

double microsPerStep(int32_t buttons, bool twoCameras, int32_t steps, platform::headless::HeadlessStage& headless) {
    using voruda::VorG;
    auto game = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(), 1.0, 60, 60, true,
                                               false);
    platform::Lib::get_current()->addChild(game);
    if (twoCameras) VorG::cameras->add(runtime::make<voruda::VorCamera>(0, 135, 480, 135, 1));
    auto state = game->_state;
    for (int32_t i = 0; i < buttons; ++i)
        state->add(runtime::make<voruda::ui::VorButton>((i % 6) * 80, (i / 6 % 13) * 20, std::string("Case")));
    auto run = [&](int32_t count, int32_t from) {
        auto start = Clock::now();
        for (int32_t i = from; i < from + count; ++i) {
            // Across the game and down, in game pixels (the stage shows the game at twice its size).
            headless.mouseMove((i * 7 % 480) * 2.0, (i * 3 % 270) * 2.0);
            VorG::inputs->update();
            state->update(1.0 / 60);
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
    };
    run(steps / 10 + 1, 0);  // warm-up
    double micros = run(steps, steps);
    state->destroy();
    platform::Lib::get_current()->removeChild(game);
    VorG::initStatics();
    return micros;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = 2000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--steps") == 0) steps = std::atoi(argv[i + 1]);
    if (steps <= 0) steps = 1;

    assets::registerEmbeddedResources();
    voruda::registerEngineClasses();
    auto font = runtime::Resources::require("voruda/fonts/pixelsmall.ttf");
    platform::text::FontRegistry::add("Pixel Small",
                                      std::make_shared<const std::vector<uint8_t>>(font.begin(), font.end()),
                                      platform::text::FontStyle::REGULAR);
    platform::assets::Assets::initialize([] { return runtime::make<SheetLibrary>(); });
    voruda::VorG::initStatics();
    platform::headless::HeadlessStage headless(960, 540);
    platform::Lib::attach(headless.stage());
    for (int32_t buttons : {100, 1000})
        for (bool two : {false, true}) {
            double micros = microsPerStep(buttons, two, steps, headless);
            std::printf("%5d buttons, %s: %8.1f us per step, %6.1f ns per button\n", buttons,
                        two ? "two cameras" : "one camera ", micros, micros * 1000 / buttons);
        }
    platform::assets::Assets::reset();
    platform::text::FontRegistry::reset();
    platform::Lib::reset();
    platform::ui::Mouse::reset();
    return 0;
}
