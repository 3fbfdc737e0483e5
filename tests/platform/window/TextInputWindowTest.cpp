/*
 * Follows typed text from SDL or a real X server through a window to its stage's key and text
 * events, and on to the pixels of a text field. The fixture opens a small window, and a listener
 * on its stage writes what it hears as lines into one shared list, which the event tests compare
 * with a full expected list. Some events are handed straight to the window and are heard at once;
 * those that come through SDL's queue or the X server need the window stepped until they arrive.
 * Without a display, or an X server that can type, the tests concerned are skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/gl/GlRenderer.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/TextInput.h"
#include "platform/window/Window.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/XServer.h"

namespace {

constexpr int32_t kTextInputWindowWidth = 160;
constexpr int32_t kTextInputWindowHeight = 60;

// Zeroing the whole union keeps stray stack bytes from reaching the window as modifiers or
// selection ranges, so callers set just the fields they need.
SDL_Event textInputWindowEvent(Uint32 type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}

// strncpy copies at most one byte less than the array holds and the zeroed event supplies the
// terminator, so text that is too long is cut. start and length are used for editing events and
// dropped for SDL_TEXTINPUT.
SDL_Event textInputWindowText(Uint32 type, const char* text, Sint32 start = 0, Sint32 length = 0) {
    SDL_Event e = textInputWindowEvent(type);
    if (type == SDL_TEXTINPUT) {
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    } else {
        std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
        e.edit.start = start;
        e.edit.length = length;
    }
    return e;
}

// A real window whose stage records its key and text events as "keyDown 65/97 shift",
// "textInput a", "textComposition ka 0+2".
class TextInputWindowTest : public ::testing::Test {
protected:
    // A skip here also keeps the test's body from running, so the bodies use window_ without a
    // check. TearDown still runs then, with window_ null.
    void SetUp() override {
        if (!platform::window::Window::displayAvailable())
            GTEST_SKIP() << "no display (set DISPLAY, e.g. an Xvfb server)";
        platform::Loop::setClock(clock_.function());
        platform::window::Window::Settings settings;
        settings.width = kTextInputWindowWidth;
        settings.height = kTextInputWindowHeight;
        settings.background = 0xFFFFFF;
        settings.title = "Text input window test";
        window_ = std::make_unique<platform::window::Window>(settings);
        // One listener serves all four types and picks the details by the event's dynamic type.
        // The composition range is written as start+length after the text, so an empty composition
        // reads "textComposition  0+0" with two spaces.
        auto record = [this](platform::events::Event& e) {
            std::string line = e.type;
            if (auto* k = dynamic_cast<platform::events::KeyboardEvent*>(&e))
                line += " " + std::to_string(k->keyCode) + "/" + std::to_string(k->charCode) + (k->shiftKey ? " shift" : "");
            if (auto* t = dynamic_cast<platform::events::TextEvent*>(&e)) {
                line += " " + t->text;
                if (t->type == platform::events::TextEvent::TEXT_COMPOSITION)
                    line += " " + std::to_string(t->compositionStart) + "+" + std::to_string(t->compositionLength);
            }
            seen_.push_back(line);
        };
        for (const char* type : {"keyDown", "keyUp", "textInput", "textComposition"})
            window_->stage()->addEventListener(type, record);
    }

    // The window goes first, while seen_, which its stage's listener writes to, still exists. The
    // loop was given a function of clock_, so it is reset before the fixture and its clock are
    // destroyed.
    void TearDown() override {
        window_.reset();
        platform::ui::Clipboard::reset();
        platform::text::Font::reset();
        platform::Loop::reset();
    }

    // Steps the window until done() holds or two seconds have passed; whether it held.
    bool stepUntil(const std::function<bool()>& done) {
        // The deadline runs on the real clock: clock_ is not advanced by these tests, and a wait
        // measured on it might not end.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // done() is asked before the first step, so a condition that already holds costs nothing,
        // and once more after the loop, since the last step may have fulfilled it just as the time
        // ran out.
        while (!done() && std::chrono::steady_clock::now() < until) {
            window_->step();
            SDL_Delay(5);
        }
        return done();
    }

    // Gives the window the X input focus, as a person would by bringing it to the front, and
    // waits until SDL has it.
    bool focusThroughTheXServer(testsupport::XServer& x) {
        bool raised = false;
        return stepUntil([&] {
            // raised stays true once the raise has succeeded, so it is retried each turn until
            // then and not repeated while SDL catches up with the focus.
            raised = raised || x.raiseWindowsOf(int32_t(getpid()));  // once the window is shown
            return raised && SDL_GetKeyboardFocus() != nullptr;
        });
    }

    testsupport::FakeClock clock_;
    std::unique_ptr<platform::window::Window> window_;
    std::vector<std::string> seen_;
};

TEST_F(TextInputWindowTest, KeysTypedThroughTheXServerGiveTheKeyThenItsTextThenTheRelease) {
    testsupport::XServer x;
    if (!x.isOpen()) GTEST_SKIP() << "no X server with XTEST";
    ASSERT_TRUE(focusThroughTheXServer(x));
    // Drops whatever was heard while the window was getting the focus.
    seen_.clear();
    ASSERT_TRUE(x.typeText("Ab1"));
    // Shift is still down when A is released but already off in its own release, so "keyUp 16/0"
    // has no " shift". The key code is that of the capital, 66 for b, while the character code is
    // that of the typed letter, 98.
    const std::vector<std::string> expected{
        "keyDown 16/0 shift", "keyDown 65/65 shift", "textInput A", "keyUp 65/65 shift", "keyUp 16/0",
        "keyDown 66/98",      "textInput b",         "keyUp 66/98", "keyDown 49/49",     "textInput 1",
        "keyUp 49/49"};
    // The result is not checked: after a timeout the comparison below fails and shows which lines
    // did arrive.
    stepUntil([&] { return seen_.size() >= expected.size(); });
    EXPECT_EQ(seen_, expected);
}

TEST_F(TextInputWindowTest, SdlTextEventsReachTheStageAfterTheirKeyDown) {
    auto& w = *window_;
    // The key-down waits for the text that follows it, and is sent first.
    SDL_Event down = textInputWindowEvent(SDL_KEYDOWN);
    down.key.keysym.sym = SDLK_a;
    down.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    w.handleEvent(down);
    w.handleEvent(textInputWindowText(SDL_TEXTINPUT, "a"));
    w.handleEvent(up);
    w.handleEvent(textInputWindowText(SDL_TEXTINPUT, ""));  // nothing typed: nothing sent
    EXPECT_EQ(seen_, (std::vector<std::string>{"keyDown 65/97", "textInput a", "keyUp 65/97"}));

    // Xvfb runs no input method: its events are pushed into SDL's queue, as it would send them.
    seen_.clear();
    // The character takes three bytes in UTF-8, but start and length count characters, so 0 and 1
    // cover all of it.
    SDL_Event first = textInputWindowText(SDL_TEXTEDITING, "\xE3\x81\x8B", 0, 1);
    SDL_PushEvent(&first);
    // Two characters with a range from 1 of length 7: the length is cut to the 2 - 1 = 1 that
    // remains, giving "1+1".
    SDL_Event wider = textInputWindowText(SDL_TEXTEDITING, "\xE3\x81\x8B\xE3\x81\xAA", 1, 7);
    SDL_PushEvent(&wider);
    SDL_Event longer = textInputWindowEvent(SDL_TEXTEDITING_EXT);
    const std::string longText(40, 'k');
    // Forty characters do not fit the plain editing event's fixed array, so this form points to a
    // heap string. It must come from SDL's allocator, and belongs to the receiver once the event
    // is pushed.
    longer.editExt.text = SDL_strdup(longText.c_str());  // the pump frees it
    // The start is raised from -3 to 0 and the length lowered from 50 to the 40 characters there
    // are.
    longer.editExt.start = -3;
    longer.editExt.length = 50;
    SDL_PushEvent(&longer);
    // Unlike empty typed text, an empty composition is passed on, so the stage learns that the
    // composing text is gone.
    SDL_Event ended = textInputWindowText(SDL_TEXTEDITING, "");
    SDL_PushEvent(&ended);
    SDL_Event committed = textInputWindowText(SDL_TEXTINPUT, "\xE3\x81\x8B\xE3\x81\xAA");
    SDL_PushEvent(&committed);
    const std::vector<std::string> expected{"textComposition \xE3\x81\x8B 0+1",
                                            "textComposition \xE3\x81\x8B\xE3\x81\xAA 1+1",
                                            "textComposition " + longText + " 0+40", "textComposition  0+0",
                                            "textInput \xE3\x81\x8B\xE3\x81\xAA"};
    stepUntil([&] { return seen_.size() >= expected.size(); });
    EXPECT_EQ(seen_, expected);
}

TEST_F(TextInputWindowTest, TheClipboardGoesThroughSdlWhileAWindowIsOpen) {
    platform::ui::Clipboard::setText("caf\xC3\xA9");
    // Reading back with SDL's own call shows that the text really left Clipboard for SDL. The
    // string is a copy that the caller must release with SDL_free.
    char* text = SDL_GetClipboardText();
    ASSERT_TRUE(text);
    EXPECT_STREQ(text, "caf\xC3\xA9");
    SDL_free(text);
    EXPECT_TRUE(platform::ui::Clipboard::hasText());
    // The byte FF cannot occur in UTF-8; getText gives the replacement character U+FFFD, bytes EF
    // BF BD, in its place.
    ASSERT_EQ(SDL_SetClipboardText("from SDL \xFF"), 0);
    EXPECT_EQ(platform::ui::Clipboard::getText(), "from SDL \xEF\xBF\xBD");
}

TEST_F(TextInputWindowTest, TheCandidateRectangleGoesToTheWindow) {
    EXPECT_TRUE(platform::ui::TextInput::setCandidateRect({12.4, 8, 1, 14}));
}

// "Ab1" typed through the X server into a field that a "textInput" listener appends to, drawn
// by the window's GL renderer, against the same text given to a headless stage: within 2 of 255
// in every channel of every pixel (the glyphs' edges are blended by both renderers).
TEST_F(TextInputWindowTest, TypedTextShowsAsTheHeadlessStageDrawsIt) {
    testsupport::XServer x;
    if (!x.isOpen()) GTEST_SKIP() << "no X server with XTEST";
    assets::registerEmbeddedResources();  // the fallback font
    // Builds the same field on either stage, so the pictures can differ just by the renderer and
    // the way the text came. The field changes its text through the listener alone, so its content
    // proves that textInput was sent.
    auto typedInto = [](platform::display::Stage& stage) {
        auto field = runtime::make<platform::text::TextField>();
        field->set_defaultTextFormat(runtime::make<platform::text::TextFormat>(std::string("Debug Sans"), 20.0, 0x203040u));
        field->set_x(10);
        field->set_y(10);
        field->set_width(120);
        field->set_height(36);
        field->set_border(true);
        stage.addChild(field);
        stage.addEventListener(platform::events::TextEvent::TEXT_INPUT, [field](platform::events::Event& e) {
            field->appendText(static_cast<platform::events::TextEvent&>(e).text);
        });
        return field;
    };
    auto field = typedInto(*window_->stage());
    ASSERT_TRUE(focusThroughTheXServer(x));
    ASSERT_TRUE(x.typeText("Ab1"));
    ASSERT_TRUE(stepUntil([&] { return field->get_text() == "Ab1"; })) << field->get_text();
    window_->stage()->renderTo(window_->renderer());
    // Read back straight after drawing, since a window's back buffer has undefined contents once
    // it has been presented.
    auto seen = platform::gl::GlRenderer::readFramebuffer(kTextInputWindowWidth, kTextInputWindowHeight);
    ASSERT_TRUE(seen);

    platform::headless::HeadlessStage headless(kTextInputWindowWidth, kTextInputWindowHeight, 0xFFFFFF);
    auto expectedField = typedInto(*headless.stage());
    for (const char* typed : {"A", "b", "1"}) headless.textInput(typed);
    ASSERT_EQ(expectedField->get_text(), "Ab1");
    auto expected = headless.render();
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*seen), testsupport::pixelsOf(*expected),
                                        kTextInputWindowWidth, 2));
}

}  // namespace
