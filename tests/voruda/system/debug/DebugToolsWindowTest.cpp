#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/support/TestDir.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/debug/Window.h"
#include "voruda/system/debug/completion/CompletionList.h"
#include "voruda/system/debug/completion/CompletionListEntry.h"
#include "voruda/system/debug/interaction/Interaction.h"
#include "voruda/system/debug/interaction/tools/Pointer.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"

using voruda::VorG;
using voruda::system::debug::completion::CompletionList;
using voruda::system::debug::completion::CompletionListEntry;
using voruda::system::debug::interaction::Interaction;

namespace {

// The interaction overlay's "Tools" window (the pointer tool active, the mover dimmed) and a
// completion list with a selected row and its handle, above the game in a real 960 × 540
// window: the GL renderer's picture matches the CPU renderer's (the headless stage's) within
// one step per channel.
class DebugToolsWindowTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        if (IsSkipped()) return;
        voruda::registerEngineClasses();
        voruda::system::debug::Window::reset();
        CompletionListEntry::reset();
        startGame(voruda::VorState::staticClassInfo());
        VorG::autoPause = false;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(pass());
    }
    void TearDown() override {
        if (overlay_) overlay_->destroy();
        overlay_ = nullptr;
        list_ = nullptr;
        container_ = nullptr;
        CompletionListEntry::reset();
        voruda::system::debug::Window::reset();
        EngineWindowFixture::TearDown();
    }

    runtime::Ref<platform::display::Sprite> container_;
    runtime::Ref<Interaction> overlay_;
    runtime::Ref<CompletionList> list_;
};

TEST_F(DebugToolsWindowTest, ToolsAndCompletionListMatchTheCpuRender) {
    // The X server's pointer rests at the window's centre: keep the engine's arrow out of it.
    VorG::mouse->set_visible(false);
    VorG::debugger->set_visible(true);
    container_ = runtime::make<platform::display::Sprite>();
    window_->stage()->addChild(container_);
    overlay_ = runtime::make<Interaction>(container_);
    container_->addChild(overlay_);
    overlay_->setActiveTool(overlay_->getTool(&voruda::system::debug::interaction::tools::Pointer::staticClassInfo()));

    list_ = runtime::make<CompletionList>(5);
    window_->stage()->addChild(list_);
    std::vector<std::string> candidates;
    for (int i = 0; i < 12; ++i) candidates.push_back("item" + std::to_string(i));
    list_->show(200, candidates);
    list_->set_y(150);
    // Down twice through the stage's own key event: the third row is selected.
    for (int i = 0; i < 2; ++i) {
        auto down = runtime::make<platform::events::KeyboardEvent>(platform::events::KeyboardEvent::KEY_DOWN, true,
                                                                   false, 0, 40);
        window_->stage()->dispatchEvent(*down);
    }
    ASSERT_TRUE(pass());

    auto pictures = renderBoth();
    // Both pictures into one test folder, for a look at them.
    const std::string folder = testsupport::makeTestDir("debug-tools-window");
    testsupport::writePng(*pictures.gl, folder + "/gl.png");
    testsupport::writePng(*pictures.cpu, folder + "/cpu.png");
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 1));
    // Not two blank pictures: the rows, the handle, and the active button brighter than the
    // dimmed one.
    struct Probe {
        const char* what;
        int32_t x, y;
        uint32_t expected;
    };
    const std::vector<Probe> probes = {
        {"row 0", 200 + 140, 150 + 10, 0xFF5F5F5Fu},
        {"selected row 2", 200 + 140, 150 + 50, 0xFF6D6D6Du},
        {"handle", 200 + 152, 150 + 5, 0xFF222222u},
        {"track", 200 + 152, 150 + 90, 0xFF444444u},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(pictures.gl->getPixel32(p.x, p.y), p.expected, 2))
            << p.what << ": " << testsupport::hexColor(pictures.gl->getPixel32(p.x, p.y));
    auto lightest = [&](int32_t x0, int32_t y0) {
        uint32_t best = 0;
        for (int32_t y = y0; y < y0 + 11; ++y)
            for (int32_t x = x0; x < x0 + 11; ++x) best = std::max(best, pictures.gl->getPixel32(x, y) & 0xFFu);
        return best;
    };
    uint32_t active = lightest(2 + 10, 100 + 20);
    uint32_t dimmed = lightest(2 + 30, 100 + 20);
    EXPECT_GT(active, 0xC0u);
    EXPECT_LT(dimmed + 0x30u, active);
}

}  // namespace
