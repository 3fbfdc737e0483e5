// Files missing from the game's folder: each is named in a warning, and the panels, bubbles and
// pop-ups still build and run without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/DialogPanel.h"
#include "game/EndingPopup.h"
#include "game/FileOpening.h"
#include "game/PlayState.h"
#include "game/TitleState.h"
#include "game/Tooltip.h"
#include "platform/sys/FileSystem.h"
#include "tests/game/ScreenFixture.h"
#include "tests/support/TestDir.h"

namespace {

// Runs the game with asset files absent or spoiled and counts the warnings that name them. The
// tests set the library's missing or replaced entries before the game starts, so its loads meet
// them, and read the outcome from the recorded traces. One test builds panels, a bubble and
// pop-ups directly; the others walk from the title into the scene. This reader supplies the real
// image bytes that are cut short or measured for the damaged copies.
std::vector<uint8_t> readImageFile(const std::string& path) {
    return platform::sys::FileSystem::readRegularFile(path, platform::sys::FileSystem::FileKind::IMAGE).bytes;
}

class MissingFilesTest : public gametest::ScreenFixture {
protected:
    int32_t warningsNaming(const std::string& path) const {
        int32_t n = 0;
        // A trace adds one when it holds both the word and the path, even if it names the path
        // twice.
        for (const auto& t : traces) n += t.find("Warning") != std::string::npos && t.find(path) != std::string::npos;
        return n;
    }
    // From the title, by the first case, into the scene.
    void reachTheTitleAndTheScene() {
        startGame(game::TitleState::staticClassInfo());
        runFor(1.2);
        ASSERT_NE(dynamic_cast<game::TitleState*>(game->_state.get()), nullptr);
        // The mouse move takes screen pixels and click() game pixels: (320, 430) is the same place
        // as (160, 215), so the pointer already rests on the case when the click comes.
        headless->mouseMove(320, 430);  // the first case
        runFor(0.4);
        click(160, 215);
        runFor(3);
        ASSERT_NE(dynamic_cast<game::PlayState*>(game->_state.get()), nullptr);
        runFor(1);
        // Drawing once takes the damaged images through rendering as well as loading.
        headless->render();
    }
};

TEST_F(MissingFilesTest, EachMissingFileIsNamedAndTheScreensGoOn) {
    const std::string box = "assets/images/dialogbox.png", pointer = "assets/images/dialogpointer.png",
                      map = "assets/images/mapcase.png", icon = "assets/images/icon3.png",
                      paper = "assets/sounds/SFX_paper.wav", typing = "assets/sounds/SFX_typing.wav";
    library->missing = {box, pointer, map, icon, paper, typing};
    startGame();

    auto panel = runtime::make<game::DialogPanel>();
    panel->addTo(runtime::cast<voruda::group::VorTypedGroup>(game->_state));
    panel->setToMiddle(1);
    EXPECT_EQ(panel->bg->get_width(), 300);  // the box keeps its size
    panel->startText("Nothing to hide.");
    auto tip = runtime::make<game::Tooltip>();
    host().add(tip);
    tip->setTooltipText("Case 1", 176, 208);
    tip->show();
    runFor(0.5);
    EXPECT_TRUE(panel->isFinishedAnimating);
    EXPECT_EQ(tip->tf->get_fieldWidth(), 56);

    int32_t closes = 0;
    auto file = runtime::make<game::FileOpening>(1);
    file->closeCallback = [&closes] { ++closes; };
    host().openSubState(file);
    // The case file takes no click before 1.3 s, so the wait goes just past that; the 1.1 s after
    // the click cover its closing.
    runFor(1.4);
    click(240, 135);
    runFor(1.1);
    EXPECT_EQ(closes, 1);

    auto report = runtime::make<game::EndingPopup>("ENDING1", 0, 3, 0);
    host().openSubState(report);
    runFor(5.5);
    // The arguments 0, 3 and 0 lead to three icons, and a missing picture must not shorten the
    // list.
    EXPECT_EQ(report->iconArray.size(), 3u);
    headless->render();

    // One warning or more will do here; the tests of broken images ask for exactly one.
    for (const auto& path : {box, pointer, map, icon, paper, typing}) EXPECT_GT(warningsNaming(path), 0) << path;
}

// Image files the manifest lists that are broken (cut short, not an image, deleted): each is
// named once with its reason, and the game still reaches the title and the scene.
TEST_F(MissingFilesTest, BrokenImagesAreNamedOnceAndTheGameGoesOn) {
    const std::string dir = testsupport::makeTestDir("broken-images");
    auto title = readImageFile("assets/images/BGmainmenu.png");
    ASSERT_FALSE(title.empty());
    // The first third keeps the start of the image file, so it begins like a proper image and then
    // runs out of data.
    title.resize(title.size() / 3);
    platform::sys::FileSystem::writeBytes(dir + "/BGmainmenu.png", title);
    std::vector<uint8_t> noise(4000);
    // The product is shifted before the cast keeps its low byte: index 0 gives 0 and index 1 gives
    // 187. The bytes are the same in each run, and a leading 0 cannot start a PNG signature.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    platform::sys::FileSystem::writeBytes(dir + "/kursi.png", noise);
    // Nothing writes lampu.png into the directory, so its entry leads to a file that is not there.
    library->replaced = {{"assets/images/BGmainmenu.png", dir + "/BGmainmenu.png"},
                         {"assets/images/kursi.png", dir + "/kursi.png"},
                         {"assets/images/lampu.png", dir + "/lampu.png"}};
    reachTheTitleAndTheScene();
    // A failed ASSERT in the helper leaves only the helper, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    for (const auto& [id, path] : library->replaced) EXPECT_EQ(warningsNaming(path), 1) << testing::PrintToString(traces);
}

// The speech panels' image broken three ways: the program names it once and still reaches the
// title and the scene, the panels keeping their size.
struct BrokenPanelCase {
    // Names the test directory and ends the test's name, so it must be unique and made of
    // characters GoogleTest accepts there.
    const char* name;
    enum { Half, Noise, Deleted } form;
};

class BrokenPanelImageTest : public MissingFilesTest, public testing::WithParamInterface<BrokenPanelCase> {};

TEST_P(BrokenPanelImageTest, IsNamedOnceAndTheGameReachesTheScene) {
    const std::string dir = testsupport::makeTestDir(std::string("broken-panel-") + GetParam().name);
    const std::string path = dir + "/dialogbox.png";
    auto bytes = readImageFile("assets/images/dialogbox.png");
    ASSERT_FALSE(bytes.empty());
    if (GetParam().form == BrokenPanelCase::Half) {
        bytes.resize(bytes.size() / 2);
    } else if (GetParam().form == BrokenPanelCase::Noise) {
        // The noise keeps the real file's length, so only the content is wrong.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    }
    // For the deleted form the path stays without a file while the library is still sent to it.
    if (GetParam().form != BrokenPanelCase::Deleted) platform::sys::FileSystem::writeBytes(path, bytes);
    library->replaced = {{"assets/images/dialogbox.png", path}};
    reachTheTitleAndTheScene();
    if (HasFatalFailure()) return;
    EXPECT_EQ(warningsNaming("dialogbox.png"), 1) << testing::PrintToString(traces);
    // The full path contains the file name, so one match for each means a single warning, and it
    // gives the replacement's path.
    EXPECT_EQ(warningsNaming(path), 1);

    // Built after the warnings are counted, this extra panel shows that the width of 300 does not
    // depend on a readable image.
    auto panel = runtime::make<game::DialogPanel>();
    panel->addTo(runtime::cast<voruda::group::VorTypedGroup>(game->_state));
    EXPECT_EQ(panel->bg->get_width(), 300);
}

INSTANTIATE_TEST_SUITE_P(Forms, BrokenPanelImageTest,
                         testing::Values(BrokenPanelCase{"half", BrokenPanelCase::Half},
                                         BrokenPanelCase{"noise", BrokenPanelCase::Noise},
                                         BrokenPanelCase{"deleted", BrokenPanelCase::Deleted}),
                         [](const testing::TestParamInfo<BrokenPanelCase>& info) { return info.param.name; });

}  // namespace
