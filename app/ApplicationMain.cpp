/*
 * Brings the program up in two stages: main gives the platform its settings and a callback, and
 * onReady, called with the window open, prepares the stage and starts the game. The stage must
 * exist before anything else is set up, and the working directory is chosen before the asset
 * library is registered. The game then starts by one of two routes, a static method of Main or a
 * DocumentClass object.
 */
#include "app/ApplicationMain.h"

#include "app/DefaultAssetLibrary.h"
#include "app/DocumentClass.h"
#include "app/Main.h"
#include "platform/assets/Assets.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/sys/Args.h"
#include "platform/sys/FileSystem.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace app {

// Stops the build when the combined flags change value, for instance after a flag in platform::Lib
// is renumbered.
static_assert(ApplicationMain::WINDOW_FLAGS == 0x9D);

runtime::Ref<platform::display::Sprite> ApplicationMain::barA;
runtime::Ref<platform::display::Sprite> ApplicationMain::barB;
runtime::Ref<platform::display::Sprite> ApplicationMain::container;
int32_t ApplicationMain::forceWidth = 0;
int32_t ApplicationMain::forceHeight = 0;

void ApplicationMain::main() {
    platform::Lib::setPackage(COMPANY, FILE, PACKAGE_ID, VERSION);
    platform::Lib::create(&ApplicationMain::onReady, WINDOW_WIDTH, WINDOW_HEIGHT, FRAME_RATE, BACKGROUND,
                          WINDOW_FLAGS, TITLE);
}

void ApplicationMain::onReady() {
    auto root = platform::Lib::get_current();
    auto stage = root ? root->get_stage() : nullptr;
    // Checked first because every later step dereferences the root or the stage.
    if (!stage) throw runtime::Error("ApplicationMain.onReady: the platform has no stage with a root sprite");

    stage->set_align(platform::display::StageAlign::TOP_LEFT);
    stage->set_scaleMode(platform::display::StageScaleMode::NO_SCALE);
    root->set_loaderInfo(platform::display::LoaderInfo::create(root));

    try {
        platform::sys::FileSystem::setCurrentDirectory(platform::sys::Args::executableDir());
    } catch (const runtime::Error&) {
        // The inherited working directory will do.
    }

    // Must follow the change of directory: the library opens its manifest by a relative name while
    // it is being constructed.
    platform::assets::Assets::initialize([] { return runtime::make<DefaultAssetLibrary>(); });

    if (const auto* entry = Main::staticClassInfo().findStaticMethod("main")) {
        (*entry)({});
        return;
    }

    auto document = DocumentClass::staticClassInfo().create({});
    // An object that is not a DisplayObject is still constructed, but it is not added to the root.
    if (auto shown = std::dynamic_pointer_cast<platform::display::DisplayObject>(document)) root->addChild(shown);
}

void ApplicationMain::reset() {
    barA = nullptr;
    barB = nullptr;
    container = nullptr;
    forceWidth = 0;
    forceHeight = 0;
}

}  // namespace app
