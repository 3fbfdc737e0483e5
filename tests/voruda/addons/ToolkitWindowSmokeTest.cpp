#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/support/XServer.h"
#include "tests/voruda/addons/transition/TransitionFixture.h"
#include "tests/voruda/addons/ui/BarScene.h"
#include "tests/voruda/addons/ui/CursorScene.h"
#include "tests/voruda/addons/ui/DocumentScene.h"
#include "tests/voruda/addons/ui/EmbeddedLayoutScene.h"
#include "tests/voruda/addons/ui/InputTextScene.h"
#include "tests/voruda/addons/ui/LayoutScene.h"
#include "tests/voruda/addons/ui/LoaderScene.h"
#include "tests/voruda/addons/ui/MenuScene.h"
#include "tests/voruda/addons/ui/ModeScene.h"
#include "tests/voruda/addons/ui/NineSliceScene.h"
#include "tests/voruda/addons/ui/RadioListScene.h"
#include "tests/voruda/addons/ui/SmallWidgetsScene.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "tests/voruda/addons/ui/TooltipScene.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/graphics/VorGraphic.h"

using runtime::make;
using voruda::VorG;
using voruda::addons::ui::VorUIButton;

namespace {

SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// The toolkit's scenes in a real 960 × 540 window drawn by the GL renderer: the same pixels as
// on the headless stage.
class ToolkitWindowSmokeTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        testsupport::ToolkitImageFixture::resetToolkit();
        platform::assets::Assets::registerLibrary("default", runtime::make<testsupport::EmbeddedImageLibrary>());
    }
    void TearDown() override {
        EngineWindowFixture::TearDown();
        testsupport::ToolkitImageFixture::resetToolkit();
    }
    // Starts the game on a scene and lets three passes run with the pointer parked in a corner;
    // the scene's state, or null when it did not start.
    template <class State>
    State* startScene(const runtime::ClassInfo& scene) {
        startGame(scene);
        VorG::autoPause = false;
        for (int i = 0; i < 3; ++i) {
            window_->stage()->onMouseMove(950, 530);
            if (!pass()) {
                ADD_FAILURE() << "a pass of the scene failed";
                return nullptr;
            }
        }
        return dynamic_cast<State*>(game_->_state.get());
    }
    // Each probe of a scene's list within the tolerance in the picture; how many were compared.
    template <class Probes>
    int expectProbes(const platform::display::BitmapData& picture, const Probes& probes, int tolerance) {
        int compared = 0;
        for (const auto& p : probes) {
            ++compared;
            EXPECT_TRUE(testsupport::pixelNear(picture.getPixel32(p.x, p.y), p.argb, tolerance))
                << p.part << " " << p.x << "," << p.y;
        }
        return compared;
    }
    void checkEmbeddedLayout(const runtime::ClassInfo& scene) {
        platform::assets::Assets::registerLibrary("default", make<testsupport::EmbeddedLayoutLibrary>());
        auto* state = startScene<testsupport::EmbeddedLayoutSceneState>(scene);
        ASSERT_NE(state, nullptr);
        auto pictures = renderBoth();
        EXPECT_GT(expectProbes(*pictures.gl, testsupport::embeddedLayoutPixels(*state), 2), 50);
        EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                            kWidth, 2));
        auto title = state->widget<voruda::VorSprite>("title");
        EXPECT_GT(testsupport::loaderSceneTextPixels(*pictures.gl, *title, 0xFFFFFFFFu), 20);
    }
    // The pointer (in window pixels) given again, then one pass.
    void stepAt(int x, int y) {
        window_->handleEvent(mouseEvent(SDL_MOUSEMOTION, x, y));
        ASSERT_TRUE(pass());
    }
};

}  // namespace

TEST_F(ToolkitWindowSmokeTest, NineSlicePanels) {
    startGame(testsupport::NineSliceSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::NineSliceSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    auto pictures = renderBoth();
    for (const auto& p : testsupport::nineSliceScenePixels(*state)) {
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2)) << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb, 1)) << p.x << "," << p.y;
    }
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) {
        auto png = pictures.gl->encodePng();
        std::ofstream(snapshot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()));
    }
}

// Widgets placed by the layout's anchors, centring, percentage width and alignment: the same
// pixels as on the headless stage, and the GL window as the CPU renderer draws it.
TEST_F(ToolkitWindowSmokeTest, LayoutGeometry) {
    startGame(testsupport::LayoutSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    ASSERT_NE(dynamic_cast<testsupport::LayoutSceneState*>(game_->_state.get()), nullptr);
    auto pictures = renderBoth();
    for (const auto& p : testsupport::layoutScenePixels()) {
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2)) << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
}

// The layout mode scene before and after its mode and send to the front: the window's pixels
// match the headless renderer's within 2 per channel.
TEST_F(ToolkitWindowSmokeTest, LayoutModeAndSendToFront) {
    startGame(testsupport::ModeSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::ModeSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "before" : "after");
        if (step == 1) {
            state->apply();
            ASSERT_TRUE(pass());
        }
        auto pictures = renderBoth();
        EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl),
                                            testsupport::pixelsOf(*pictures.cpu), kWidth, 2));
    }
}

// A default toolkit button hovered, pressed and released through the window's own events: it
// shows its skin's pressed frame in the drawn pixels and clicks once, reporting to the state.
TEST_F(ToolkitWindowSmokeTest, ToolkitButtonHoveredPressedAndReleased) {
    startGame(testsupport::RecordingState::staticClassInfo());
    VorG::autoPause = false;
    ASSERT_TRUE(pass());
    auto state = make<testsupport::RecordingToolkitState>();
    VorG::switchState(state);
    ASSERT_TRUE(pass());
    int clicks = 0;
    auto button = make<VorUIButton>(100, 50, std::string(""), testsupport::countingCallback(clicks));
    state->add(button);
    ASSERT_TRUE(button->graphic);
    // Game pixel (120, 60) is window pixel (240, 120); the first pass also takes whatever the X
    // server's own pointer reports as the window appears.
    stepAt(240, 120);
    stepAt(240, 120);
    EXPECT_EQ(button->status, VorUIButton::HIGHLIGHT);
    window_->handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, 240, 120));
    stepAt(240, 120);
    ASSERT_EQ(button->status, VorUIButton::PRESSED);

    // Read back before it is presented: the strip's third frame at twice the game's size.
    window_->stage()->renderTo(window_->renderer());
    auto pixels = platform::gl::GlRenderer::readFramebuffer(kWidth, kHeight);
    ASSERT_TRUE(pixels);
    const auto& strip = *button->graphic->bitmap;
    int compared = 0;
    for (const auto& [x, y] : {std::pair{1, 10}, std::pair{40, 1}, std::pair{40, 10}, std::pair{40, 14},
                               std::pair{78, 18}}) {
        const uint32_t want = strip.getPixel32(x, 2 * 20 + y);
        if ((want >> 24) != 0xFF) continue;
        ++compared;
        EXPECT_TRUE(testsupport::pixelNear(pixels->getPixel32(2 * (100 + x) + 1, 2 * (50 + y) + 1), want, 2))
            << x << "," << y;
    }
    EXPECT_GE(compared, 3);
    EXPECT_NE(strip.getPixel32(40, 10), strip.getPixel32(40, 50));

    window_->handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, 240, 120));
    EXPECT_EQ(clicks, 1);
    stepAt(240, 120);
    stepAt(240, 120);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->status, VorUIButton::HIGHLIGHT);
    EXPECT_EQ(std::count(state->events.begin(), state->events.end(), std::string("click_button")), 1);
    ASSERT_FALSE(state->senders.empty());
}

// The default tooltip next to a button: the pixels of the headless test in a real window.
TEST_F(ToolkitWindowSmokeTest, DefaultTooltip) {
    startGame(testsupport::TooltipSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::TooltipSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->manager->isVisible());
    auto pictures = renderBoth();
    int compared = 0;
    for (const auto& p : testsupport::tooltipScenePixels(*state)) {
        ++compared;
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2 + p.tolerance))
            << p.part << " " << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb, 1 + p.tolerance))
            << p.part << " " << p.x << "," << p.y;
    }
    EXPECT_GT(compared, 20);
}

// Check boxes, lines, a tile test and a sprite button: the pixels of the headless test in a real
// window, and the GL picture as the CPU renderer draws it.
TEST_F(ToolkitWindowSmokeTest, SmallWidgets) {
    auto* state = startScene<testsupport::SmallWidgetsSceneState>(testsupport::SmallWidgetsSceneState::staticClassInfo());
    ASSERT_NE(state, nullptr);
    auto pictures = renderBoth();
    EXPECT_GT(expectProbes(*pictures.gl, testsupport::smallWidgetsScenePixels(*state), 2), 50);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
    EXPECT_GT(testsupport::smallWidgetsTextPixels(*pictures.gl, *state->unchecked), 5);
}

// The game's tiles exit halfway through: the GL window shows the CPU renderer's pixels, part of
// the screen covered in the tiles' colour and part still clear.
TEST_F(ToolkitWindowSmokeTest, TilesTransitionHalfway) {
    using voruda::addons::transition::VorTransitionableState;
    VorTransitionableState::reset();
    startGame(testsupport::FirstTransitionScreen::staticClassInfo());
    VorG::autoPause = false;
    ASSERT_TRUE(pass());
    VorG::switchState(make<testsupport::TransitionScreen>());
    for (int i = 0; i < 28; ++i) ASSERT_TRUE(pass());
    auto pictures = renderBoth();
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
    int covered = 0, clear = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            const uint32_t p = pictures.cpu->getPixel32(x, y);
            covered += p == 0xFF545D3Eu;
            clear += p == 0xFF000000u;
        }
    EXPECT_GT(covered, 1000);
    EXPECT_GT(clear, 1000);
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) {
        auto png = pictures.gl->encodePng();
        std::ofstream(snapshot, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                        static_cast<std::streamsize>(png.size()));
    }
    VorTransitionableState::reset();
}

// The progress bars of the headless scene in a real window: the same pixels, and the GL
// picture within 2 of the CPU one everywhere.
TEST_F(ToolkitWindowSmokeTest, ProgressBars) {
    startGame(testsupport::BarSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::BarSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    auto pictures = renderBoth();
    for (const auto& p : testsupport::barScenePixels(*state)) {
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2)) << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb, 1)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
}

// The focus cursor's fingers beside a button and mirrored at the screen's edge, and a grid:
// the pixels of the headless test in a real window, and the GL picture as the CPU one.
TEST_F(ToolkitWindowSmokeTest, CursorFingersAndGrid) {
    startGame(testsupport::CursorSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::CursorSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->mirrored->flipX);
    auto pictures = renderBoth();
    int compared = 0;
    for (const auto& p : testsupport::cursorScenePixels(*state)) {
        ++compared;
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2))
            << p.part << " " << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y;
    }
    EXPECT_GT(compared, 60);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) testsupport::writePng(*pictures.gl, snapshot);
}

// An editable field typed into through the X server (the window given the input focus), its
// typed word then selected, and a numeric stepper: the pixels of the headless test in a real
// window, and the GL picture within 2 per channel of the CPU renderer's everywhere.
TEST_F(ToolkitWindowSmokeTest, InputTextTypedThroughTheXServer) {
    testsupport::XServer x;
    if (!x.isOpen()) GTEST_SKIP() << "no X server with XTEST";
    startGame(testsupport::InputTextSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::InputTextSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    auto passUntil = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (!pass()) return false;
            SDL_Delay(5);
        }
        return done();
    };
    bool raised = false;
    ASSERT_TRUE(passUntil([&] {
        raised = raised || x.raiseWindowsOf(int32_t(getpid()));
        return raised && SDL_GetKeyboardFocus() != nullptr;
    }));
    ASSERT_TRUE(x.typeText(testsupport::InputTextSceneState::kTyped));
    ASSERT_TRUE(passUntil([&] { return state->field->text == "Hello world"; })) << state->field->text;
    state->select();
    ASSERT_TRUE(pass());
    auto pictures = renderBoth();
    int compared = 0;
    for (const auto& p : testsupport::inputTextScenePixels(*state)) {
        ++compared;
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2))
            << p.part << " " << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y;
    }
    EXPECT_GT(compared, 50);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
    EXPECT_GT(testsupport::inputTextSceneDarkPixels(*pictures.gl, *state->field), 40);
    testsupport::writeTestPng(*pictures.gl, "input-text-window", "window");
}

// The radio group and the scrolled list of the headless scene in a real window: the same pixels
// (within 2 per channel in the GL picture, 1 in the CPU one), and the GL picture within 2 of the
// CPU one everywhere, labels and arrow counts included.
TEST_F(ToolkitWindowSmokeTest, RadioGroupAndScrolledList) {
    startGame(testsupport::RadioListSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    auto* state = dynamic_cast<testsupport::RadioListSceneState*>(game_->_state.get());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->list->hasThis(state->list->prevButton));
    ASSERT_TRUE(state->list->hasThis(state->list->nextButton));
    auto pictures = renderBoth();
    int compared = 0;
    for (const auto& p : testsupport::radioListScenePixels(*state)) {
        ++compared;
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2))
            << p.part << " " << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb, 1))
            << p.part << " " << p.x << "," << p.y;
    }
    EXPECT_GT(compared, 20);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
}

// A screen built from its layout file (owner-answered solids placed by an anchor, centring, a
// percentage width and an align node): the headless stage's pixels, and the GL window within 2
// per channel of the CPU renderer.
TEST_F(ToolkitWindowSmokeTest, LayoutDocument) {
    testsupport::DocumentSceneState::registerLibrary();
    startGame(testsupport::DocumentSceneState::staticClassInfo());
    VorG::autoPause = false;
    for (int i = 0; i < 3; ++i) {
        window_->stage()->onMouseMove(950, 530);
        ASSERT_TRUE(pass());
    }
    ASSERT_NE(dynamic_cast<testsupport::DocumentSceneState*>(game_->_state.get()), nullptr);
    auto pictures = renderBoth();
    for (const auto& p : testsupport::layoutScenePixels(testsupport::DocumentSceneState::expectedBoxes())) {
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.argb, 2)) << p.x << "," << p.y;
        EXPECT_TRUE(testsupport::pixelNear(pictures.cpu->getPixel32(p.x, p.y), p.argb)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
}

// The layout loaders' screen, its layout file loaded by the screen: the headless test's pixels in
// a real window (within 2 per channel), and the GL picture as the CPU renderer draws it.
TEST_F(ToolkitWindowSmokeTest, LoadedWidgets) {
    auto library = runtime::make<testsupport::LayoutLibrary>();
    testsupport::LoaderSceneState::addLayoutTo(*library);
    platform::assets::Assets::registerLibrary("default", library);
    auto* state = startScene<testsupport::LoaderSceneState>(testsupport::LoaderSceneState::staticClassInfo());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->widget<voruda::VorSprite>("swatch"));
    auto pictures = renderBoth();
    EXPECT_GT(expectProbes(*pictures.gl, testsupport::loaderScenePixels(*state), 2), 100);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
    auto outlined = state->widget<voruda::VorSprite>("outlined");
    EXPECT_GT(testsupport::loaderSceneTextPixels(*pictures.gl, *outlined, testsupport::LoaderSceneState::kMagenta), 20);
    if (const char* snapshot = std::getenv("VORUDA_TEST_SNAPSHOT")) testsupport::writePng(*pictures.gl, snapshot);
}

// The tab menu and the two open drop-downs of the headless scene in a real window: the same
// pixels (within 2 per channel in the GL picture, 1 in the CPU one), and the GL picture within 2
// of the CPU one everywhere, labels included.
TEST_F(ToolkitWindowSmokeTest, TabAndDropDownMenus) {
    auto* state = startScene<testsupport::MenuSceneState>(testsupport::MenuSceneState::staticClassInfo());
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->up->dropsUp());
    auto pictures = renderBoth();
    const auto probes = testsupport::menuScenePixels(*state);
    EXPECT_GT(expectProbes(*pictures.gl, probes, 2), 50);
    expectProbes(*pictures.cpu, probes, 1);
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 2));
    testsupport::writeTestPng(*pictures.gl, "menus-window", "window");
}

// The embedded pop-up in its "1btn" mode and the loading screen at 40, each loaded by a screen
// from its "raw:" id: the headless test's pixels in a real window (within 2 per channel; the
// texts' edges are drawn by another rasteriser), and the GL picture as the CPU renderer draws it.
TEST_F(ToolkitWindowSmokeTest, EmbeddedPopup) { checkEmbeddedLayout(testsupport::EmbeddedLayoutSceneState::staticClassInfo()); }

TEST_F(ToolkitWindowSmokeTest, EmbeddedLoadingScreen) {
    checkEmbeddedLayout(testsupport::EmbeddedLoadingSceneState::staticClassInfo());
}
