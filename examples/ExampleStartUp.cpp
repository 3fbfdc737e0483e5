/*
 * Starts the program in stages: run fills the registries and static values, main asks for the
 * window, and onReady, handed over as a callback, builds the display tree. The work of run has to
 * be done before onReady makes the game, which uses those classes, fonts and values. assetRoot is
 * read once, in onReady, so it must be set before then.
 */
#include "examples/ExampleStartUp.h"

#include "assets/EmbeddedResources.h"
#include "examples/ExampleAssetLibrary.h"
#include "examples/ExampleGame.h"
#include "examples/MazeState.h"
#include "examples/PauseSubState.h"
#include "examples/SettingsState.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/sys/Args.h"
#include "platform/text/Font.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Resources.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/util/VorPath.h"

namespace examples {

std::string ExampleStartUp::assetRoot;

void ExampleStartUp::run() {
    // The engine's embedded files (fonts, sounds, skins, default layouts) as named blocks, and
    // its two fonts under the family names text asks for.
    assets::registerEmbeddedResources();
    // The fonts are looked up among the embedded blocks, so this cannot move above their
    // registration.
    platform::text::Font::registerFont("Pixel Small",
                                       runtime::Resources::require("voruda/fonts/pixelsmall.ttf"));
    platform::text::Font::registerFont("Debug Sans",
                                       runtime::Resources::require("voruda/fonts/debugsans.ttf"));
    voruda::registerEngineClasses();
    voruda::addons::registerToolkitClasses();
    runtime::ClassRegistry::add(ExampleGame::staticClassInfo());
    runtime::ClassRegistry::add(SettingsState::staticClassInfo());
    runtime::ClassRegistry::add(MazeState::staticClassInfo());
    runtime::ClassRegistry::add(PauseSubState::staticClassInfo());
    runtime::ClassRegistry::add(ExampleAssetLibrary::staticClassInfo());
    voruda::VorG::initStatics();
    voruda::VorObject::initStatics();
    voruda::util::VorPath::initStatics();
    voruda::system::VorQuadTree::initStatics();
}

void ExampleStartUp::main() {
    // The package names the folder of the save slot.
    platform::Lib::setPackage("Voruda Examples", "TileWalk", "org.voruda.tilewalk", "0.0.1");
    // The window is 960 × 540, twice the 480 × 270 game area in each direction.
    platform::Lib::create(&ExampleStartUp::onReady, WINDOW_WIDTH, WINDOW_HEIGHT, 60, 0x202830, 0,
                          "Tile walk");
}

void ExampleStartUp::onReady() {
    auto root = platform::Lib::get_current();
    // Together with NO_SCALE this keeps stage coordinates equal to window pixels counted from the
    // top-left corner, whatever size the window takes.
    root->get_stage()->set_align(platform::display::StageAlign::TOP_LEFT);
    root->get_stage()->set_scaleMode(platform::display::StageScaleMode::NO_SCALE);
    // The folder is copied into the library, so changing assetRoot later has no effect on it.
    const std::string folder = assetRoot.empty() ? platform::sys::Args::executableDir() : assetRoot;
    // Registered before the document root is made, because the screens read their files through
    // the library named "default".
    platform::assets::Assets::registerLibrary("default",
                                              runtime::make<ExampleAssetLibrary>(folder));

    // Making the root already makes the game object inside it; addChild then puts both on the
    // stage.
    root->addChild(runtime::make<ExampleGame>());
}

}  // namespace examples
