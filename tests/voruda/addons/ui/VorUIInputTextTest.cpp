/*
 * Tests the toolkit's text field in three ways: by calling it directly, by sending keys and text
 * through the headless stage, and on a whole screen built from layout text. The first fixture's
 * `state` records what the field broadcasts in separate lists of events, senders, data and params,
 * and `headless` feeds input and renders frames. The second fixture lets the field's own callback
 * take the field away while that callback is still running. Typed text and keys reach the callback
 * at once, while a click needs frames between its parts, which clickAt runs.
 */
#include "voruda/addons/ui/VorUIInputText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/PngOutput.h"
#include "tests/support/TestDir.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUIState.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUIInputText;
using voruda::addons::ui::VorUIState;

namespace {

class VorUIInputTextTest : public testsupport::ToolkitButtonFixture {};

TEST_F(VorUIInputTextTest, EachActionReportsItsEventsAfterTheCallback) {
    auto f = make<VorUIInputText>(10, 20, 100, std::string("ab"));
    auto params = runtime::Array::make();
    f->set_params(params);
    std::vector<std::string> order;
    // Notes how many events were on record when the callback ran, so "callback:0" proves that it
    // ran before the first broadcast.
    f->callback = runtime::Function::make([&](const runtime::Values&) {
        order.push_back("callback:" + std::to_string(state->events.size()));
        return Value();
    });
    struct Case {
        const char* action;
        std::vector<std::string> events;
    };
    // Deleting and typing each report their own event and then a general change, in that order.
    // Enter reports one event alone, and an unknown action reports none, though the callback still
    // runs for it.
    const Case cases[] = {{"enter", {"enter_input_text"}},
                          {"backspace", {"delete_input_text", "change_input_text"}},
                          {"delete", {"delete_input_text", "change_input_text"}},
                          {"input", {"input_input_text", "change_input_text"}},
                          {"other", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        state->events.clear();
        state->senders.clear();
        order.clear();
        f->onChange(c.action);
        EXPECT_EQ(state->events, c.events);
        EXPECT_EQ(order, std::vector<std::string>{"callback:0"});
        for (const auto& s : state->senders) EXPECT_EQ(s.as<VorUIInputText>(), f);
        // The data and params lists are not cleared between cases, so these two loops also go over
        // the entries of earlier cases. That holds because onChange only reports an action: the
        // text stays "ab" throughout.
        for (const auto& d : state->datas) EXPECT_EQ(d.toString(), "ab");
        for (const auto& p : state->paramsSeen) EXPECT_EQ(p, params);
    }
    // Typing through the stage reports input then change; nothing once broadcasting is off.
    state->events.clear();
    // The text goes to the stage and not to the field, so the field must have the focus first.
    f->set_hasFocus(true);
    headless->textInput("c");
    EXPECT_EQ(state->events, (std::vector<std::string>{"input_input_text", "change_input_text"}));
    f->broadcastToVorUI = false;
    state->events.clear();
    // Enter, backspace and a letter must still do their work with broadcasting off: "abc" loses
    // its c to the backspace and gains the d, which gives "abd".
    headless->keyDown(13);
    headless->keyDown(8);
    headless->textInput("d");
    EXPECT_TRUE(state->events.empty());
    EXPECT_EQ(f->text, "abd");
}

TEST_F(VorUIInputTextTest, ResizeAndByName) {
    auto f = make<VorUIInputText>(10, 20, 100, std::string("ab"));
    f->resize(80, 30);
    EXPECT_EQ(f->backgroundSprite->get_width(), f->get_width());
    // The border is 2 taller than the field and has to follow a resize along with the background.
    EXPECT_EQ(f->fieldBorderSprite->get_height(), f->get_height() + 2);

    voruda::addons::registerToolkitClasses();
    Value made = runtime::ClassRegistry::find("voruda.addons.ui.VorUIInputText")
                     ->create({Value(1), Value(2), Value(50), Value("Hi"), Value(8), Value(0), Value(0), Value(true)});
    auto m = made.as<VorUIInputText>();
    ASSERT_TRUE(m);
    // This field has no background sprite, so the setters below also run without one.
    EXPECT_FALSE(m->backgroundSprite);
    // Each setter applies to the text already there, and the second starts from the first one's
    // result: "Hi" becomes "HI", which is then cut to "H".
    runtime::Reflect::setProperty(made, "forceCase", Value(1));
    EXPECT_EQ(m->text, "HI");
    runtime::Reflect::setProperty(made, "maxLength", Value(1));
    EXPECT_EQ(m->text, "H");
    EXPECT_EQ(runtime::Reflect::getProperty(made, "name").toString(), "");
    m->destroy();
}

// A focused field with text, caret and a selection, on the headless stage (game scale 2).
TEST_F(VorUIInputTextTest, AFocusedFieldShowsTextCaretAndSelection) {
    auto f = add(make<VorUIInputText>(20, 20, 100, std::string("hello")));
    f->set_fieldBorderColor(static_cast<int32_t>(0xFF2040A0u));
    f->set_fieldBorderThickness(2);
    f->set_hasFocus(true);
    // The end of the selection is exclusive: 1 to 3 covers characters 1 and 2 and puts the caret
    // before character 3.
    f->setSelection(1, 3);
    step();
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "toolkit-input-text-render", "input-text");
    // Border, background, selection (characters 1 and 2: x 8 … 20) and the caret at character 3.
    EXPECT_EQ(frame->getPixel32(19 * 2, 21 * 2), 0xFF2040A0u);
    // Frame pixels are game coordinates times 2. This point lies 2 inside the field's right edge,
    // past the end of the short text, so only the background can be there.
    EXPECT_EQ(frame->getPixel32((20 + 100 - 2) * 2, (20 + 1) * 2), 0xFFFFFFFFu);
    auto r = f->getCharBoundaries(1);
    // One unit into character 1, which starts 8 from the field's left edge: game (29, 22), read at
    // frame pixel (59, 45).
    EXPECT_EQ(frame->getPixel32(static_cast<int>(20 + 8 + 1) * 2 + 1, static_cast<int>(20 + 2) * 2 + 1) | 0,
              VorUIInputText::SELECTION_COLOR);
    // Reads 4 below the caret's top, so that the point falls on its body and not on its end.
    EXPECT_EQ(frame->getPixel32(static_cast<int>(f->caret->x) * 2, static_cast<int>(f->caret->y + 4) * 2),
              0xFF000000u);
    EXPECT_TRUE(r);
}

// A field on a screen whose callback, on typed text or Enter or as it gains or loses the focus,
// takes the field away (destroyed, removed from its layout, its layout destroyed, the screen
// built again) and then goes on with what it captured, as game code does.
class VorUIInputTextOnScreenTest : public testsupport::UIStateFixture {
protected:
    // Must match the x and y in the layout text below. A click at +5, +3 then lands inside the
    // 100-wide field, and one at +300 lands beyond its right edge at 130.
    static constexpr double kFieldX = 30, kFieldY = 30;
    void SetUp() override {
        UIStateFixture::SetUp();
        layouts->layouts["assets/xml/field.xml"] =
            "<data><input_text id='f' x='30' y='30' width='100' text='ab'/></data>";
    }
    Ref<VorUIState> screen() {
        auto made = make<VorUIState>();
        // Set before the screen is shown, since the tests look for the field as soon as show
        // returns.
        made->_xml_id = "field";
        return show(made);
    }
    // Gives null when the screen, its layout or the asset is gone, so a deed aimed at a missing
    // field does nothing.
    static Ref<VorUIInputText> fieldOf(const Ref<VorUIState>& s) {
        return s && s->_ui ? std::dynamic_pointer_cast<VorUIInputText>(s->_ui->getAsset("f")) : nullptr;
    }
    // Press and release each get a frame of their own, so that the click is seen as two separate
    // changes of the button.
    void clickAt(double x, double y) {
        pointer(x, y);
        press(x, y);
        step();
        release(x, y);
        step();
    }
};

// Runs all 16 pairs of hook and deed, each on a fresh screen.
TEST_F(VorUIInputTextOnScreenTest, ACallbackThatTakesTheFieldAwayGoesOnWithItsCaptures) {
    enum class Hook { Typed, Enter, FocusGained, FocusLost };
    enum class Deed { DestroyField, RemoveFromLayout, DestroyLayout, ReloadScreen };
    for (Hook hook : {Hook::Typed, Hook::Enter, Hook::FocusGained, Hook::FocusLost}) {
        for (Deed deed : {Deed::DestroyField, Deed::RemoveFromLayout, Deed::DestroyLayout, Deed::ReloadScreen}) {
            SCOPED_TRACE("hook " + std::to_string(static_cast<int>(hook)) + ", deed " +
                         std::to_string(static_cast<int>(deed)));
            auto s = screen();
            auto field = fieldOf(s);
            ASSERT_TRUE(field);
            // The focus first, for the hooks that need it, before the callback is armed.
            if (hook != Hook::FocusGained) clickAt(kFieldX + 5, kFieldY + 3);
            ASSERT_EQ(field->hasFocus, hook != Hook::FocusGained);
            auto runs = std::make_shared<int>(0);
            std::string trail;
            // Weak, because the screen holds the field and the field holds the callback: a strong
            // capture would close a ring and keep all three alive.
            runtime::WeakRef<VorUIState> weakScreen = s;
            // `tag` is a string stored in the callback itself. If the deed freed the callback
            // while it was running, reading `tag` afterwards would read freed memory.
            auto act = runtime::Function::make([runs, &trail, weakScreen, deed, tag = std::string("field")](
                                                   const runtime::Values&) {
                // Should the deed set the hook off again, the second run is counted but does
                // nothing, so it cannot recurse and shows up as a wrong count below.
                if (++*runs > 1) return Value();
                auto at = weakScreen.lock();
                auto f = fieldOf(at);
                switch (deed) {
                    case Deed::DestroyField: if (f) f->destroy(); break;
                    case Deed::RemoveFromLayout: if (at && at->_ui) at->_ui->removeAsset("f"); break;
                    case Deed::DestroyLayout: if (at && at->_ui) at->_ui->destroy(); break;
                    case Deed::ReloadScreen: if (at) at->reloadUI(); break;
                }
                // The captures, used after the deed.
                trail += tag + " " + std::to_string(*runs);
                return Value();
            });
            switch (hook) {
                case Hook::Typed:
                case Hook::Enter: field->callback = act; break;
                case Hook::FocusGained: field->focusGained = act; break;
                case Hook::FocusLost: field->focusLost = act; break;
            }
            // The field holds the callback alone, as when the game set it.
            act = nullptr;
            // The test lets go of the field too, so that nothing out here keeps the callback alive
            // through the deed.
            field = nullptr;
            switch (hook) {
                case Hook::Typed: headless->textInput("c"); break;
                case Hook::Enter: headless->keyDown(13); headless->keyUp(13); break;
                case Hook::FocusGained: clickAt(kFieldX + 5, kFieldY + 3); break;
                case Hook::FocusLost: clickAt(kFieldX + 300, kFieldY + 150); break;
            }
            EXPECT_EQ(*runs, 1);
            EXPECT_EQ(trail, "field 1");
            // The frames go on, and a screen built again has its field.
            step();
            if (deed == Deed::ReloadScreen) {
                EXPECT_TRUE(fieldOf(s));
            }
            // Whatever the deed left behind, even a destroyed layout, the screen must be able to
            // build itself again.
            s->reloadUI();
            step();
            EXPECT_TRUE(fieldOf(s));
        }
    }
}

}  // namespace
