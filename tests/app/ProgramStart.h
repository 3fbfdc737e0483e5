#pragma once

#include "app/ApplicationMain.h"
#include "app/StartUp.h"
#include "game/DisclaimerState.h"
#include "game/PlayState.h"
#include "platform/Lib.h"
#include "platform/media/SoundBackend.h"
#include "platform/media/SoundCompletion.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Mouse.h"
#include "tests/app/ResetAssetLibrary.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/system/VorSplash.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/util/VorTimer.h"

namespace testsupport {

// The package information, as the program's main routine gives it before it opens the window.
inline void giveProgramPackage() {
    platform::Lib::setPackage(app::ApplicationMain::COMPANY, app::ApplicationMain::FILE,
                              app::ApplicationMain::PACKAGE_ID, app::ApplicationMain::VERSION);
}

// What the entry point runs before the window: the start-up sequence, then the package.
inline void startUpAsTheEntryPoint() {
    app::StartUp::run();
    giveProgramPackage();
}

// Puts back everything a started program changes: its screen destroyed, the engine's, the
// toolkit's, the game's and the program's statics, the platform's root, mouse, sounds and
// file-system hooks, and the asset library.
inline void resetProgram() {
    if (auto game = voruda::VorG::game; game && game->_state) game->_state->destroy();
    voruda::VorG::initStatics();
    voruda::util::VorTimer::resetStatics();
    voruda::tweens::VorTween::reset();
    voruda::system::VorSplash::reset();
    game::PlayState::reset();
    game::DisclaimerState::reset();
    voruda::addons::transition::VorTransitionableState::reset();
    voruda::addons::ui::VorUIState::reset();
    platform::Lib::reset();
    platform::ui::Mouse::reset();
    platform::media::SoundCompletion::reset();
    platform::media::SoundBackend::reset();
    voruda::addons::ui::VorUI9SliceSprite::reset();
    app::ApplicationMain::reset();
    resetAssetLibrary();
    platform::sys::FileSystem::reset();
}

}  // namespace testsupport
