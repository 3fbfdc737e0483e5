/*
 * Runs the start-up sequence and checks what it leaves behind: names that the class registry can
 * find, the engine's static objects, and the debugger's log styles and layouts. Each test first
 * empties the registry or clears statics, so that values left from before the run do not satisfy
 * its main checks. Two of them carry on into the program itself, giving the package, opening the
 * headless stage, calling onReady() and running 30 frames, and then look at the game object and at
 * the recorded exit codes, which must be empty.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "game/DisclaimerState.h"
#include "platform/display/DisplayObjectContainer.h"
#include "runtime/ClassRegistry.h"
#include "tests/app/EntryFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/system/debug/VorDebugger.h"
#include "voruda/system/debug/Window.h"
#include "voruda/system/debug/log/LogStyle.h"

namespace {

using runtime::ClassRegistry;

// layer goes into the failure messages alone; isEnum tells reachable() which of the registry's two
// lookups to use.
struct Name {
    const char* layer;
    const char* name;
    bool isEnum;
};

// One name per layer and kind.
const std::vector<Name> kNames = {
    {"runtime data class", "List", false},
    {"runtime data class", "StringMap", false},
    {"runtime data class", "IntMap", false},
    {"runtime data class", "ObjectMap", false},
    {"runtime data class", "Date", false},
    {"runtime data class", "Bytes", false},
    {"asset kinds", "platform.assets.AssetType", true},
    {"embedded asset", "__ASSET__voruda_sounds_beep_ogg", false},
    {"embedded asset", "__ASSET__voruda_fonts_pixelsmall_ttf", false},
    {"engine", "voruda.VorGame", false},
    {"engine signal", "voruda.util._VorSignal.VorSignal1", false},
    {"toolkit", "voruda.addons.ui.VorUIButton", false},
    {"transition", "voruda.addons.transition.TransitionTiles", false},
    {"game screen", "game.DisclaimerState", false},
    {"game screen", "game.TitleState", false},
    {"game screen", "game.PlayState", false},
    {"game data", "game.ScenarioData", false},
    {"game data", "game.DialogData", false},
    {"program", "DefaultAssetLibrary", false},
    {"program", "app.DocumentClass", false},
};

bool reachable(const Name& n) {
    return n.isEnum ? ClassRegistry::findEnum(n.name) != nullptr : ClassRegistry::find(n.name) != nullptr;
}

using StartUpTest = apptest::EntryFixture;

TEST_F(StartUpTest, MakesEveryLayersNamesReachable) {
    ClassRegistry::reset();
    // The names must be missing first, or finding them after run() would prove nothing about it.
    for (const auto& n : kNames) EXPECT_FALSE(reachable(n)) << n.layer << ": " << n.name;
    app::StartUp::run();
    for (const auto& n : kNames) EXPECT_TRUE(reachable(n)) << n.layer << ": " << n.name;
}

TEST_F(StartUpTest, SetsTheStaticStateAfterTheNames) {
    voruda::VorG::scaleMode = nullptr;
    voruda::VorG::signals = nullptr;
    voruda::VorG::random = nullptr;
    app::StartUp::run();
    EXPECT_NE(voruda::VorG::scaleMode, nullptr);
    EXPECT_NE(voruda::VorG::signals, nullptr);
    EXPECT_NE(voruda::VorG::random, nullptr);
    EXPECT_NE(voruda::VorG::cameras, nullptr);
    // Start-up makes no game object; that appears once the program runs, as the tests below check
    // after onReady().
    EXPECT_EQ(voruda::VorG::game, nullptr);
    EXPECT_TRUE(voruda::VorG::autoPause);
}

// The static initialisers end with the debugger's five log styles and six layouts; the program
// makes no debugger object.
TEST_F(StartUpTest, MakesTheLogStylesAndLayoutsButNoDebugger) {
    using voruda::system::debug::log::LogStyle;
    // The loop goes over addresses, so that the assignment clears the static members themselves
    // and not copies.
    for (auto* style : {&LogStyle::NORMAL, &LogStyle::WARNING, &LogStyle::ERROR, &LogStyle::NOTICE, &LogStyle::CONSOLE})
        *style = nullptr;
    voruda::system::debug::Window::reset();
    app::StartUp::run();
    std::vector<std::string> prefixes;
    // This list copies the style references, so it has to be built after run() has replaced the
    // cleared ones.
    for (const auto& style :
         {LogStyle::NORMAL, LogStyle::WARNING, LogStyle::ERROR, LogStyle::NOTICE, LogStyle::CONSOLE}) {
        ASSERT_NE(style, nullptr);
        prefixes.push_back(style->prefix);
    }
    EXPECT_EQ(prefixes, (std::vector<std::string>{"", "[WARNING] ", "[ERROR] ", "[NOTICE] ", "&#62; "}));
    const auto& layouts = ClassRegistry::requireEnum("voruda.system.debug.VorDebuggerLayout");
    std::vector<std::string> texts;
    // Reading by index also fixes the order of the six values, from STANDARD at 0 to RIGHT at 5.
    for (int i = 0; i < 6; ++i) texts.push_back(layouts.value(i)->toString());
    EXPECT_EQ(texts, (std::vector<std::string>{"VorDebuggerLayout.STANDARD", "VorDebuggerLayout.MICRO",
                                               "VorDebuggerLayout.BIG", "VorDebuggerLayout.TOP",
                                               "VorDebuggerLayout.LEFT", "VorDebuggerLayout.RIGHT"}));

    testsupport::giveProgramPackage();
    openStage();
    app::ApplicationMain::onReady();
    headless->runFrames(30);
    ASSERT_NE(voruda::VorG::game, nullptr);
    EXPECT_EQ(voruda::system::debug::Window::WINDOW_AMOUNT, 0);
    // Walks the display tree from the stage with a stack of objects still to visit; a container
    // adds its children, a leaf adds none.
    std::vector<runtime::Ref<platform::display::DisplayObject>> pending{headless->stage()};
    int32_t seen = 0;
    while (!pending.empty()) {
        // Copied before the pop, which destroys the element in the vector.
        auto at = pending.back();
        pending.pop_back();
        ++seen;
        EXPECT_EQ(std::dynamic_pointer_cast<voruda::system::debug::Window>(at), nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<voruda::system::debug::VorDebugger>(at), nullptr);
        if (auto container = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(at))
            pending.insert(pending.end(), container->children().begin(), container->children().end());
    }
    // Guards the walk: on a nearly empty stage the checks above would pass without having looked
    // at the program's objects.
    EXPECT_GT(seen, 3);
    EXPECT_TRUE(exitCodes.empty()) << errors;
}

// A second run keeps one entry per name and fresh statics, and the program then starts as
// after one run.
TEST_F(StartUpTest, RunningItTwiceDoesNoHarm) {
    ClassRegistry::reset();
    app::StartUp::run();
    auto once = ClassRegistry::classNames();
    app::StartUp::run();
    auto twice = ClassRegistry::classNames();
    EXPECT_EQ(once, twice);
    // Equal lists alone would miss a name that both hold twice; a set drops duplicates, so equal
    // sizes mean that no name is repeated.
    EXPECT_EQ(std::set<std::string>(twice.begin(), twice.end()).size(), twice.size());
    for (const auto& n : kNames) EXPECT_TRUE(reachable(n)) << n.name;

    testsupport::giveProgramPackage();
    openStage();
    app::ApplicationMain::onReady();
    headless->runFrames(30);
    ASSERT_NE(voruda::VorG::game, nullptr);
    // After 30 frames the screen is the disclaimer, so the second run has not changed where the
    // program begins.
    EXPECT_TRUE(std::dynamic_pointer_cast<game::DisclaimerState>(voruda::VorG::game->_state));
    EXPECT_TRUE(exitCodes.empty()) << errors;
}

}  // namespace
