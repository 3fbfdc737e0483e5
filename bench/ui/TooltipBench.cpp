// One tooltip-manager update per step, as every toolkit screen runs it after its members: with
// no registration (the game's screens), and with 1,000 sprites that are not buttons, each
// watched through a proxy button that the update aligns with its sprite every step while the
// sprites move and the pointer wanders. Prints microseconds per update.
//
//   TooltipBench [--steps 500]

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
#include "runtime/AnonObject.h"
#include "runtime/Resources.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;

// Serves the embedded images (the toolkit's skins and the tooltip arrow among them).
class TooltipBenchLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        return runtime::Resources::has(id);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        return platform::display::BitmapData::fromBytes(runtime::Resources::find(id));
    }
};

// Microseconds per manager update over `steps` steps (after a tenth as warm-up); the state's
// own update (the proxies' hover tests) runs untimed before each.
double timeUpdates(voruda::VorState& state, voruda::addons::ui::VorUITooltipManager& manager,
                   platform::headless::HeadlessStage& headless, int32_t steps) {
    double micros = 0;
    for (int32_t i = 0; i < steps + steps / 10; ++i) {
        headless.mouseMove((i * 7 % 480) * 2.0, (i * 3 % 270) * 2.0);
        voruda::VorG::inputs->update();
        state.update(1.0 / 60);
        for (const auto& entry : manager.list)
            if (entry->obj) entry->obj->set_x(entry->obj->x + (i % 2 ? 1 : -1));
        auto t0 = Clock::now();
        manager.update(1.0 / 60);
        if (i >= steps / 10) micros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
    return micros / steps;
}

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
    platform::assets::Assets::initialize([] { return runtime::make<TooltipBenchLibrary>(); });
    voruda::VorG::initStatics();
    platform::headless::HeadlessStage headless(960, 540);
    platform::Lib::attach(headless.stage());
    {
        using voruda::VorG;
        auto game = runtime::make<voruda::VorGame>(480, 270, &voruda::VorState::staticClassInfo(), 1.0, 60, 60, true,
                                                   false);
        platform::Lib::get_current()->addChild(game);
        auto state = game->_state;
        auto manager = runtime::make<voruda::addons::ui::VorUITooltipManager>(state);
        const double idle = timeUpdates(*state, *manager, headless, steps);
        std::printf("tooltip manager, nothing registered: %8.2f us per update\n", idle);

        for (int32_t i = 0; i < 1000; ++i) {
            auto sprite = runtime::make<voruda::VorSprite>((i % 24) * 20, (i / 24 % 13) * 20);
            sprite->makeGraphic(16, 16, voruda::util::VorColor(0xFF808080u));
            state->add(sprite);
            auto data = runtime::AnonObject::make();
            data->set("title", "Thing " + std::to_string(i));
            manager->add(sprite, data);
        }
        const double busy = timeUpdates(*state, *manager, headless, steps);
        std::printf("tooltip manager, 1,000 sprites through proxies: %8.2f us per update (%zu entries)\n", busy,
                    manager->list.size());
        manager->destroy();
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
