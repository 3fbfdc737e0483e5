#pragma once

// The set-up of the benchmarks over the game's real files: the build lays them with their
// manifest in its program folder (VORUDA_GAME_FILES_DIR), which becomes the working directory;
// the engine's and the game's classes registered, a fake sound back end, and the program's
// asset library over the manifest.
#include <filesystem>
#include <memory>

#include "app/DefaultAssetLibrary.h"
#include "game/GameClasses.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/SoundBackend.h"
#include "platform/ui/Mouse.h"
#include "runtime/Ref.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"

namespace bench {

inline void openGameFiles() {
    std::filesystem::current_path(VORUDA_GAME_FILES_DIR);
    voruda::registerEngineClasses();
    game::registerGameClasses();
    voruda::VorG::initStatics();
    platform::media::SoundBackend::install(
        std::make_shared<platform::media::FakeSoundBackend>([] { return 0.0; }));
    platform::assets::Assets::initialize([] { return runtime::make<app::DefaultAssetLibrary>(); });
}

// Lets go of the engine's statics, the asset library and the platform's root.
inline void closeGameFiles() {
    voruda::VorG::initStatics();
    platform::assets::Assets::reset();
    platform::Lib::reset();
    platform::ui::Mouse::reset();
}

}  // namespace bench
