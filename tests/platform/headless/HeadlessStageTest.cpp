#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/Loop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/ThrownValue.h"

using namespace platform;
using namespace platform::display;
using platform::events::Event;
using platform::headless::HeadlessStage;
using runtime::make;
using runtime::Ref;

namespace {

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        Failure::setExitFunction([this](int code) { exitCodes.push_back(code); });
        Failure::setErrorStream([this](const std::string& text) { errors += text; });
    }
    void TearDown() override {
        Failure::reset();
        Loop::reset();
    }
    std::vector<int> exitCodes;
    std::string errors;
};

// A 40 × 30 stage: a red square the player clicks to move it, a half-transparent blue bitmap.
TEST_F(Headless, RendersATreeDrivenByFramesAndInput) {
    HeadlessStage h(40, 30, 0x000000);
    auto square = make<Sprite>();
    square->get_graphics()->beginFill(0xFF0000);
    square->get_graphics()->drawRect(0, 0, 10, 10);
    square->set_x(5);
    square->set_y(5);
    auto blue = make<BitmapData>(4, 4, true, 0xFF0000FFu);
    auto bitmap = make<Bitmap>(blue);
    bitmap->set_x(30);
    bitmap->set_alpha(0.5);
    h.stage()->addChild(square);
    h.stage()->addChild(bitmap);

    int frames = 0;
    h.stage()->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        ++frames;
        square->set_y(square->get_y() + 1);
    });
    square->addEventListener(events::MouseEvent::CLICK, [&](Event&) { square->set_x(20); });

    EXPECT_EQ(h.advance(1000), 60);  // 60 frames a second
    EXPECT_EQ(frames, 60);
    square->set_y(5);
    h.click(8, 8);
    ASSERT_EQ(square->get_x(), 20);
    h.runFrames(1);  // y: 6
    auto frame = h.lastFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getPixel32(25, 10), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(8, 10), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(25, 5), 0xFF000000u);
    EXPECT_EQ(frame->getPixel32(25, 15), 0xFFFF0000u);
    EXPECT_EQ(frame->getPixel32(25, 16), 0xFF000000u);
    uint32_t mixed = frame->getPixel32(31, 1);
    EXPECT_NEAR(mixed & 0xFF, 128, 1);
    EXPECT_EQ(mixed & 0xFFFF00u, 0u);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(Headless, UnfocusedStageRunsAtTenFrames) {
    HeadlessStage h(10, 10);
    EXPECT_EQ(h.advance(1000), 60);
    h.focus(false);
    EXPECT_EQ(h.advance(1000), 10);
    h.focus(true);
    h.stage()->set_frameRate(30);
    EXPECT_EQ(h.advance(1000), 30);
}

TEST_F(Headless, ResizeAndKeysReachTheStage) {
    HeadlessStage h(10, 10);
    std::vector<std::string> calls;
    h.stage()->addEventListener(Event::RESIZE, [&](Event&) {
        calls.push_back("resize " + std::to_string(h.stage()->get_stageWidth()));
    });
    h.stage()->addEventListener("keyUp", [&](Event&) { calls.push_back("keyUp"); });
    h.resize(64, 48);
    h.keyDown(32, 32);
    h.keyUp(32, 32);
    EXPECT_EQ(calls, (std::vector<std::string>{"resize 64", "keyUp"}));
    EXPECT_EQ(h.render()->get_width(), 64);
}

TEST_F(Headless, ErrorInAHandlerIsDispatchedThenWrittenAndExitsWithOne) {
    HeadlessStage h(10, 10);
    std::vector<std::string> seen;
    Failure::uncaughtErrorEvents().addEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
        seen.push_back("uncaught: " + static_cast<events::UncaughtErrorEvent&>(e).text);
        EXPECT_TRUE(errors.empty());  // dispatched before anything is written
    });
    h.stage()->addEventListener(Event::ENTER_FRAME, [](Event&) { throw runtime::ThrownValue("no id:intro"); });
    h.runFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"uncaught: no id:intro"}));
    EXPECT_EQ(errors.rfind("no id:intro\n", 0), 0u);
    EXPECT_NE(errors.find("Called from"), std::string::npos);  // the call stack follows the text
    EXPECT_EQ(exitCodes, (std::vector<int>{1}));
}

TEST_F(Headless, ErrorsFromEveryKindOfPlatformEventTakeTheSamePath) {
    HeadlessStage h(10, 10);
    for (const char* type : {"mouseDown", "keyDown", "resize", "focusOut"}) {
        h.stage()->addEventListener(type, [](Event& e) { throw runtime::ThrownValue(e.type); });
    }
    int hook = Loop::addPollHook([] { throw std::runtime_error("timer"); });
    h.mouseDown(1, 1);
    h.keyDown(1);
    h.resize(5, 5);
    h.focus(false);
    h.advance(1);
    Loop::removePollHook(hook);
    h.advance(1);
    EXPECT_EQ(exitCodes, (std::vector<int>{1, 1, 1, 1, 1}));
    for (const char* text : {"mouseDown\n", "keyDown\n", "resize\n", "focusOut\n", "timer\n"}) {
        EXPECT_NE(errors.find(text), std::string::npos) << text;
    }
}

TEST_F(Headless, PreventedUncaughtErrorIsHandled) {
    Failure::uncaughtErrorEvents().addEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                    [](Event& e) { e.preventDefault(); });
    EXPECT_FALSE(Failure::guard([] { throw runtime::ThrownValue("quiet"); }));
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Headless, OutermostHandlerShowsAnErrorBoxAndExitsWithMinusOne) {
    std::vector<std::string> boxes;
    Failure::setMessageBox([&](const std::string& title, const std::string& text) {
        boxes.push_back(title + ": " + text);
        return true;
    });
    EXPECT_EQ(Failure::runMain([] {}), 0);
    EXPECT_EQ(Failure::runMain([] { throw runtime::ThrownValue("bad start"); }), -1);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error: bad start"}));
    EXPECT_EQ(exitCodes, (std::vector<int>{-1}));
    // Without a display the text goes to the error stream.
    Failure::setMessageBox([](const std::string&, const std::string&) { return false; });
    Failure::runMain([] { throw std::runtime_error("no window"); });
    EXPECT_EQ(errors, "no window\n");
}

}  // namespace
