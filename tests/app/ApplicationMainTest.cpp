/*
 * Checks the program's fixed settings, then runs its start-up on a headless stage and examines
 * what it leaves behind. The fixture tests either call startUp() and openStage() and take the
 * remaining steps themselves, or run everything with startProgram(). Results are read from
 * process-wide state: the working directory, the asset registry, the root from Lib::get_current()
 * and VorG::game. Listeners on the preStateCreate signal show when the first screen is made and
 * how often, which is how the order of the steps is observed.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "app/DefaultAssetLibrary.h"
#include "app/DocumentClass.h"
#include "app/Main.h"
#include "game/AssetPaths.h"
#include "game/DisclaimerState.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Stage.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/sys/FileSystem.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/app/EntryFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorSignal1.h"

namespace {

using app::ApplicationMain;
using platform::Lib;
using platform::display::StageAlign;
using platform::display::StageScaleMode;

TEST(ApplicationMainTest, TheProgramsPackageAndWindowSettings) {
    EXPECT_STREQ(ApplicationMain::COMPANY, "Brelloc");
    EXPECT_STREQ(ApplicationMain::FILE, "Quillfen");
    EXPECT_STREQ(ApplicationMain::PACKAGE_ID, "com.brelloc.quillfen");
    EXPECT_STREQ(ApplicationMain::VERSION, "0.0.1");
    EXPECT_EQ(ApplicationMain::WINDOW_WIDTH, 960);
    EXPECT_EQ(ApplicationMain::WINDOW_HEIGHT, 540);
    EXPECT_EQ(ApplicationMain::FRAME_RATE, 60.0);
    EXPECT_EQ(ApplicationMain::BACKGROUND, 0xD2DBB5u);
    // Pinned both as a number and by name: 0x9D has five bits set (128 + 16 + 8 + 4 + 1), which
    // the five flags below must make up exactly. A changed flag constant therefore fails here as
    // well as a changed selection.
    EXPECT_EQ(ApplicationMain::WINDOW_FLAGS, 0x9D);
    EXPECT_EQ(ApplicationMain::WINDOW_FLAGS,
              Lib::FULLSCREEN | Lib::RESIZABLE | Lib::HARDWARE | Lib::VSYNC | Lib::ALLOW_SHADERS);
    EXPECT_STREQ(ApplicationMain::TITLE, "Quillfen");
    // Kept, and never set.
    EXPECT_EQ(ApplicationMain::barA, nullptr);
    EXPECT_EQ(ApplicationMain::barB, nullptr);
    EXPECT_EQ(ApplicationMain::container, nullptr);
    EXPECT_EQ(ApplicationMain::forceWidth, 0);
    EXPECT_EQ(ApplicationMain::forceHeight, 0);
}

// The game object's configuration: 480 × 270 from the disclaimer, zoom 1, 60 and 60 a second,
// no splash, full screen.
TEST(ApplicationMainTest, MainConfiguresTheGame) {
    // Half of the 960 × 540 window in each direction, so both have the same 16:9 shape.
    EXPECT_EQ(app::Main::GAME_WIDTH, 480);
    EXPECT_EQ(app::Main::GAME_HEIGHT, 270);
    EXPECT_EQ(app::Main::ZOOM, 1.0);
    EXPECT_EQ(app::Main::UPDATE_FRAMERATE, 60);
    EXPECT_EQ(app::Main::DRAW_FRAMERATE, 60);
    EXPECT_TRUE(app::Main::SKIP_SPLASH);
    EXPECT_TRUE(app::Main::START_FULLSCREEN);
    // Nothing static named "main": the ready callback makes the document root.
    auto statics = app::Main::staticClassInfo().staticNames();
    EXPECT_EQ(std::count(statics.begin(), statics.end(), "main"), 0);
}

// Makes a signal listener that counts its calls. The count is captured by reference, so the
// caller's int must outlive any dispatch that can still reach the listener.
runtime::Ref<runtime::Function> counter(int& count) {
    return runtime::Function::make([&count](const runtime::Values&) {
        ++count;
        return runtime::Value();
    });
}

using ReadyCallbackTest = apptest::EntryFixture;

// Each step of the ready callback, with what the first screen finds when the document root
// joins the stage: the loader information, the working directory and the asset library are
// all there already.
TEST_F(ReadyCallbackTest, PreparesTheStageTheFolderAndTheAssetsThenAddsTheDocumentRoot) {
    startUp();
    openStage();
    auto stage = headless->stage();
    // Deliberately different from the values expected after onReady(), so the later checks prove
    // that the callback set them and did not merely find them.
    stage->set_align(StageAlign::BOTTOM_RIGHT);
    stage->set_scaleMode(StageScaleMode::SHOW_ALL);
    auto root = Lib::get_current();

    // A snapshot taken inside the signal. Checked only after onReady() has returned, the same
    // facts would hold even if the screen had been made before the folder or the library was
    // ready.
    struct AtFirstScreen {
        bool loaderInfo = false;
        std::string folder;
        bool assets = false;
        bool rootHoldsTheDocument = false;
    };
    // A list rather than one record, so that a second screen creation would show up as a second
    // entry.
    std::vector<AtFirstScreen> seen;
    voruda::VorG::signals->preStateCreate->add(runtime::Function::make([&](const runtime::Values&) {
        seen.push_back({root->get_loaderInfo() != nullptr, workingDir(),
                        platform::assets::Assets::exists(game::AssetPaths::BGmainmenu__png),
                        root->get_numChildren() == 1});
        return runtime::Value();
    }));

    // The listener has to be in place before this call, because the first screen is created before
    // onReady() returns.
    ApplicationMain::onReady();

    EXPECT_EQ(stage->get_align(), StageAlign::TOP_LEFT);
    EXPECT_EQ(stage->get_scaleMode(), StageScaleMode::NO_SCALE);

    auto info = root->get_loaderInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->get_url().has_value());
    EXPECT_EQ(info->get_content(), root);

    EXPECT_EQ(workingDir(), executableDir());

    auto library = platform::assets::Assets::getLibrary("default");
    ASSERT_TRUE(std::dynamic_pointer_cast<app::DefaultAssetLibrary>(library));
    auto listed = platform::assets::Assets::list();
    std::set<std::string> ids(listed.begin(), listed.end());
    // Checked in one direction only: each path of the game must be listed, while further ids, such
    // as those of embedded assets, are allowed.
    for (const auto& entry : game::AssetPaths::all()) EXPECT_TRUE(ids.count(std::string(entry.path))) << entry.path;

    ASSERT_EQ(root->get_numChildren(), 1);
    auto document = std::dynamic_pointer_cast<app::DocumentClass>(root->getChildAt(0));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(voruda::VorG::game, nullptr);
    EXPECT_EQ(voruda::VorG::game->get_parent(), document);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::DisclaimerState>(voruda::VorG::game->_state));

    // Exactly one creation; stopping here otherwise also keeps seen[0] from being read out of an
    // empty list.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].loaderInfo);
    EXPECT_EQ(seen[0].folder, executableDir());
    EXPECT_TRUE(seen[0].assets);
    EXPECT_TRUE(seen[0].rootHoldsTheDocument);
    EXPECT_TRUE(exitCodes.empty()) << errors;
}

// Main's constructor makes the game object off the display list; its first screen comes only
// when the document root is added, and only once. Meanwhile the document root answers the
// platform's stage, also by name.
TEST_F(ReadyCallbackTest, TheGameStartsOnceWhenTheDocumentRootIsAdded) {
    startUp();
    openStage();
    // From here the test does the callback's work by hand, so that it can pause between making the
    // document root and adding it. The folder comes before the library, whose constructor reads
    // the manifest by a relative path.
    platform::sys::FileSystem::setCurrentDirectory(executableDir());
    platform::assets::Assets::initialize([] { return runtime::make<app::DefaultAssetLibrary>(); });

    // Creating the class by name relies on the registration done in startUp(). The construction
    // also sets VorG::game, which is read just below.
    auto made = runtime::ClassRegistry::require("app.DocumentClass").create({});
    auto document = std::dynamic_pointer_cast<app::DocumentClass>(made);
    ASSERT_NE(document, nullptr);
    auto game = voruda::VorG::game;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->get_parent(), document);
    EXPECT_EQ(game->_state, nullptr);
    int creations = 0;
    voruda::VorG::signals->preStateCreate->add(counter(creations));

    // Off the display list, the search for a stage finds none, yet get_stage() still answers with
    // the platform's. The two lookups by name must agree with it: one reads the property, the
    // other fetches the getter as a function and calls it.
    EXPECT_EQ(document->findStage(), nullptr);
    EXPECT_EQ(document->get_stage(), headless->stage());
    EXPECT_EQ(document->getProperty("stage").asObject(), headless->stage());
    auto getter = runtime::Reflect::getProperty(runtime::Value(made), "get_stage").asFunction();
    ASSERT_NE(getter, nullptr);
    EXPECT_EQ(getter->call({}).asObject(), headless->stage());

    // Frames alone must not start the game: after five of them there is still no screen.
    headless->runFrames(5);
    EXPECT_EQ(creations, 0);
    EXPECT_EQ(game->_state, nullptr);

    // Adding the document creates the screen within the call itself, so the count is 1 before
    // another frame runs.
    Lib::get_current()->addChild(document);
    EXPECT_EQ(creations, 1);
    auto first = game->_state;
    EXPECT_TRUE(std::dynamic_pointer_cast<game::DisclaimerState>(first));
    // A second's worth of frames at 60 a second. The count and the unchanged state object together
    // rule out both a repeated creation and a replaced screen.
    headless->runFrames(60);
    EXPECT_EQ(creations, 1);
    EXPECT_EQ(game->_state, first);
    EXPECT_EQ(document->get_stage(), headless->stage());
    EXPECT_TRUE(exitCodes.empty()) << errors;
}

// Started from a folder without the game's files, the program still finds its manifest and
// files beside the executable.
TEST_F(ReadyCallbackTest, StartedFromAnotherFolderFindsItsFiles) {
    // Preconditions: if the test began in the executable's folder, or a manifest lay here, the
    // checks below would pass without any change of folder.
    ASSERT_EQ(workingDir(), elsewhere);
    ASSERT_FALSE(platform::sys::FileSystem::exists("manifest"));
    startProgram();
    EXPECT_EQ(workingDir(), executableDir());
    // Loading the image and the sound goes further than exists(), which could succeed on a
    // manifest entry whose file cannot be read.
    EXPECT_NE(platform::assets::Assets::getBitmapData(game::AssetPaths::BGmainmenu__png), nullptr);
    EXPECT_NE(platform::assets::Assets::getSound(game::AssetPaths::SFX_click__wav), nullptr);
    headless->runFrames(60);
    EXPECT_TRUE(exitCodes.empty()) << errors;
}

// When the folder cannot be changed, start-up goes on in the inherited one: the game starts,
// without the files it cannot find there.
TEST_F(ReadyCallbackTest, AFailedChangeOfFolderLeavesTheInheritedOne) {
    // Must be set before startProgram(), since the change of folder happens during start-up.
    platform::sys::FileSystem::failDirectoryChanges(EACCES);
    startProgram();
    EXPECT_EQ(workingDir(), elsewhere);
    // The library is registered even though no manifest was found, so the image is simply unknown
    // to it and the first screen is still made.
    EXPECT_TRUE(platform::assets::Assets::getLibrary("default"));
    EXPECT_FALSE(platform::assets::Assets::exists(game::AssetPaths::BGmainmenu__png));
    ASSERT_NE(voruda::VorG::game, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<game::DisclaimerState>(voruda::VorG::game->_state));
    headless->runFrames(60);
    EXPECT_TRUE(exitCodes.empty()) << errors;
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
