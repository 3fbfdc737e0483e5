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
#include "voruda/addons/ToolkitClasses.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUIInputText;

namespace {

class VorUIInputTextTest : public testsupport::ToolkitButtonFixture {};

TEST_F(VorUIInputTextTest, EachActionReportsItsEventsAfterTheCallback) {
    auto f = make<VorUIInputText>(10, 20, 100, std::string("ab"));
    auto params = runtime::Array::make();
    f->set_params(params);
    std::vector<std::string> order;
    f->callback = runtime::Function::make([&](const runtime::Values&) {
        order.push_back("callback:" + std::to_string(state->events.size()));
        return Value();
    });
    struct Case {
        const char* action;
        std::vector<std::string> events;
    };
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
        for (const auto& d : state->datas) EXPECT_EQ(d.toString(), "ab");
        for (const auto& p : state->paramsSeen) EXPECT_EQ(p, params);
    }
    // Typing through the stage reports input then change; nothing once broadcasting is off.
    state->events.clear();
    f->set_hasFocus(true);
    headless->textInput("c");
    EXPECT_EQ(state->events, (std::vector<std::string>{"input_input_text", "change_input_text"}));
    f->broadcastToVorUI = false;
    state->events.clear();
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
    EXPECT_EQ(f->fieldBorderSprite->get_height(), f->get_height() + 2);

    voruda::addons::registerToolkitClasses();
    Value made = runtime::ClassRegistry::find("voruda.addons.ui.VorUIInputText")
                     ->create({Value(1), Value(2), Value(50), Value("Hi"), Value(8), Value(0), Value(0), Value(true)});
    auto m = made.as<VorUIInputText>();
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->backgroundSprite);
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
    f->setSelection(1, 3);
    step();
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "toolkit-input-text-render", "input-text");
    // Border, background, selection (characters 1 and 2: x 8 … 20) and the caret at character 3.
    EXPECT_EQ(frame->getPixel32(19 * 2, 21 * 2), 0xFF2040A0u);
    EXPECT_EQ(frame->getPixel32((20 + 100 - 2) * 2, (20 + 1) * 2), 0xFFFFFFFFu);
    auto r = f->getCharBoundaries(1);
    EXPECT_EQ(frame->getPixel32(static_cast<int>(20 + 8 + 1) * 2 + 1, static_cast<int>(20 + 2) * 2 + 1) | 0,
              VorUIInputText::SELECTION_COLOR);
    EXPECT_EQ(frame->getPixel32(static_cast<int>(f->caret->x) * 2, static_cast<int>(f->caret->y + 4) * 2),
              0xFF000000u);
    EXPECT_TRUE(r);
}

}  // namespace
