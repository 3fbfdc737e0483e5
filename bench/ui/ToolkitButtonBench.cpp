// One update step and one draw of 200 labelled toolkit buttons (80 × 20, the default skin, in a
// grid that repeats over the 480 × 270 game) under a moving pointer on one camera, and a text
// widget's resize that grows a size-8 label to 60 pixels high. Prints microseconds.
//
//   ToolkitButtonBench [--steps 500]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;

// Serves the embedded images (the toolkit's skins among them).
class EmbeddedLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        return runtime::Resources::has(id);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        return platform::display::BitmapData::fromBytes(runtime::Resources::find(id));
    }
};

}  // namespace

int main(int argc, char** argv) {
    int32_t steps = 500;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--steps") == 0) steps = std::atoi(argv[i + 1]);
    if (steps <= 0) steps = 1;

    assets::registerEmbeddedResources();
    voruda::registerEngineClasses();
    auto font = runtime::Resources::require("voruda/fonts/pixelsmall.ttf");
    platform::text::FontRegistry::add("Pixel Small",
                                      std::make_shared<const std::vector<uint8_t>>(font.begin(), font.end()),
                                      platform::text::FontStyle::REGULAR);
    platform::assets::Assets::initialize([] { return runtime::make<EmbeddedLibrary>(); });
    voruda::VorG::initStatics();
    platform::headless::HeadlessStage headless(960, 540);
    platform::Lib::attach(headless.stage());
    {
        using voruda::VorG;
        auto game = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(), 1.0, 60, 60, true,
                                                   false);
        platform::Lib::get_current()->addChild(game);
        auto state = game->_state;
        for (int32_t i = 0; i < 200; ++i)
            state->add(runtime::make<voruda::addons::ui::VorUIButton>((i % 6) * 80, (i / 6 % 13) * 20,
                                                                      std::string("Ask")));
        double updateMicros = 0, drawMicros = 0;
        for (int32_t i = 0; i < steps + steps / 10; ++i) {
            headless.mouseMove((i * 7 % 480) * 2.0, (i * 3 % 270) * 2.0);
            auto t0 = Clock::now();
            VorG::inputs->update();
            state->update(1.0 / 60);
            auto t1 = Clock::now();
            state->draw();
            auto t2 = Clock::now();
            if (i >= steps / 10) {
                updateMicros += std::chrono::duration<double, std::micro>(t1 - t0).count();
                drawMicros += std::chrono::duration<double, std::micro>(t2 - t1).count();
            }
        }
        std::printf("200 toolkit buttons, one camera: update %8.1f us, draw %8.1f us per step\n",
                    updateMicros / steps, drawMicros / steps);

        double resizeMicros = 0;
        const int32_t rounds = 20;
        int32_t finalSize = 0;
        for (int32_t r = 0; r < rounds; ++r) {
            auto text = runtime::make<voruda::addons::ui::VorUIText>(0, 0, 0, std::string("Ask the witness"), 8);
            auto t0 = Clock::now();
            text->resize(400, 60);
            resizeMicros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            finalSize = text->get_size();
        }
        std::printf("VorUIText.resize from size 8 to 60 px high: %8.1f us (size %d)\n", resizeMicros / rounds,
                    finalSize);
        state->destroy();
        platform::Lib::get_current()->removeChild(game);
        VorG::initStatics();
    }
    platform::assets::Assets::reset();
    platform::text::FontRegistry::reset();
    platform::Lib::reset();
    platform::ui::Mouse::reset();
    return 0;
}
