/*
 * These tests pin down how a button with a text label makes, places, fades and frees that label,
 * and how it turns pointer input into clicks. Most build a button directly, and those that need
 * input add it to the fixture's running game. Pointer, press and release calls queue or send
 * input, and step() then lets the button look at it, so the order of these calls is part of each
 * expectation. Events are recorded as letters: o for over, d for down, u for up and x for out.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/TextFormat.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "tests/voruda/ui/ButtonFixture.h"
#include "voruda/EngineClasses.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"
#include "voruda/ui/VorButton.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::ButtonEvents;
using voruda::text::VorText;
using voruda::ui::VorButton;

namespace {

class VorButtonTest : public testsupport::ButtonFixture {};

TEST_F(VorButtonTest, WithoutATextThereIsNoLabelAndTheEmptyTextMakesOne) {
    auto bare = make<VorButton>(100, 50);
    EXPECT_EQ(bare->label, nullptr);
    EXPECT_EQ(bare->get_text(), std::nullopt);
    // An absent text leaves the button without a label, and draw() must then cope with the null
    // one. The empty string below counts as a real text and does create a label.
    EXPECT_EQ(bare->set_text(std::nullopt), std::nullopt);
    EXPECT_EQ(bare->label, nullptr);
    bare->draw();

    auto b = make<VorButton>(100, 50, std::string(""));
    ASSERT_TRUE(b->label);
    EXPECT_EQ(b->_spriteLabel, b->label);
    EXPECT_EQ(b->get_text(), "");
    // The offsets moved by (-1, 3); the label at the NORMAL one.
    const double offsets[][2] = {{-1, 3}, {-1, 3}, {-1, 4}};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(b->labelOffsets[s]->x, offsets[s][0]) << s;
        EXPECT_EQ(b->labelOffsets[s]->y, offsets[s][1]) << s;
    }
    // The position is the button's plus the NORMAL offset: 100 - 1 = 99 and 50 + 3 = 53.
    EXPECT_EQ(b->label->x, 99);
    EXPECT_EQ(b->label->y, 53);
    EXPECT_EQ(b->label->get_fieldWidth(), 80);
    EXPECT_EQ(b->label->get_size(), 8);
    EXPECT_EQ(b->label->get_alignment(), "center");
    ASSERT_TRUE(b->label->_defaultFormat->color);
    // The mask drops the top byte, so just the red, green and blue parts are compared.
    EXPECT_EQ(*b->label->_defaultFormat->color & 0xFFFFFF, 0x333333u);
    EXPECT_DOUBLE_EQ(b->label->get_alpha(), 0.8);
    EXPECT_FALSE(b->label->_regen);  // drawn at once
    EXPECT_EQ(b->label->scrollFactor, b->scrollFactor);
    EXPECT_EQ(b->set_text(std::string("Case 1")), "Case 1");
    EXPECT_EQ(b->label->text, "Case 1");

    // A second reference keeps the label alive after destroy() clears the button's own, so its
    // released text field can still be checked.
    auto label = b->label;
    b->destroy();
    EXPECT_EQ(b->label, nullptr);
    EXPECT_EQ(label->textField, nullptr);
    bare->destroy();
}

TEST_F(VorButtonTest, SetTextMakesTheLabelWithTheStatusFactorAlone) {
    const struct {
        int32_t status;
        double alpha;
    } cases[] = {{VorButton::NORMAL, 0.8}, {VorButton::HIGHLIGHT, 1.0}, {VorButton::PRESSED, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto b = make<VorButton>(100, 50);
        b->set_alpha(0.5);
        b->set_status(c.status);
        EXPECT_EQ(b->set_text(std::string("Case 2")), "Case 2");
        ASSERT_TRUE(b->label);
        // The button's alpha is not in it until the next status or alpha change.
        EXPECT_DOUBLE_EQ(b->label->get_alpha(), c.alpha);
        // Made at the NORMAL offset, then placed for the status as it is attached.
        EXPECT_EQ(b->label->y, 50 + (c.status == VorButton::PRESSED ? 4 : 3));
        // Assigning the same status again is enough to recompute the fade, now with the button's
        // alpha: for NORMAL 0.5 * 0.8 = 0.4, for PRESSED 0.5 * 0.5 = 0.25.
        b->set_status(c.status);
        EXPECT_DOUBLE_EQ(b->label->get_alpha(), 0.5 * c.alpha);
        b->destroy();
    }
}

TEST_F(VorButtonTest, TheLabelTakesThePressedOffsetAtTheNextStep) {
    auto b = add(make<VorButton>(100, 50, std::string("Go")));
    pointer(120, 60);
    step();
    EXPECT_EQ(b->status, VorButton::HIGHLIGHT);
    EXPECT_EQ(b->label->x, 99);
    EXPECT_EQ(b->label->y, 53);
    EXPECT_DOUBLE_EQ(b->label->get_alpha(), 1.0);
    press(120, 60);
    step();
    EXPECT_EQ(b->status, VorButton::PRESSED);
    // The fade changes together with the status, but the offset is read when the label is next
    // positioned. So y is still 53 in the step that presses and becomes 50 + 4 = 54 one step
    // later.
    EXPECT_EQ(b->label->y, 53);
    EXPECT_DOUBLE_EQ(b->label->get_alpha(), 0.5);
    step();
    EXPECT_EQ(b->label->x, 99);
    EXPECT_EQ(b->label->y, 54);
    release(120, 60);
}

TEST_F(VorButtonTest, TheTitleMenusCaseButtonFollowsItsPicture) {
    int clicks = 0;
    auto b = add(make<VorButton>(20, 30, std::string(""), testsupport::countingCallback(clicks)));
    EXPECT_EQ(b->label->frameWidth, 80);
    ButtonEvents events;
    b->onOver->callback = runtime::Function::make([&events](const runtime::Values&) {
        events.seen += 'o';
        return Value();
    });
    b->onOut->callback = runtime::Function::make([&events](const runtime::Values&) {
        events.seen += 'x';
        return Value();
    });
    // The new picture is 120 wide, and the label's field must widen from 80 with it, or the text
    // would be centred over the old width.
    b->loadGraphic(Value("case.png"));
    EXPECT_EQ(b->get_width(), 120);
    EXPECT_EQ(b->get_height(), 40);
    EXPECT_EQ(b->label->get_fieldWidth(), 120);
    EXPECT_EQ(b->label->frameWidth, 120);
    EXPECT_EQ(b->label->get_size(), 8);
    // The picture is a single frame, so each status has to fall back to frame 0.
    for (int32_t s : {VorButton::NORMAL, VorButton::HIGHLIGHT, VorButton::PRESSED}) {
        b->set_status(s);
        b->updateStatusAnimation();
        EXPECT_EQ(b->animation->frameIndex, 0) << s;
    }
    b->set_status(VorButton::NORMAL);
    // The whole picture is live: its right edge included, its far corner not.
    pointer(139, 69);
    // The button starts at (20, 30) and measures 120 by 40, so its last pixel is (139, 69) and
    // (140, 70) is the first one outside.
    step();
    press(139, 69);
    step();
    release(139, 69);
    step();
    pointer(140, 70);
    step();
    EXPECT_EQ(clicks, 1);
    // Just over and out are recorded here; the click goes to the counter. The release drops the
    // status to NORMAL, so the next step finds the pointer over the button afresh, which gives the
    // second o before the final x.
    EXPECT_EQ(events.seen, "oox");
}

// A tap whose press and release arrive before one step clicks once, as a click held over a
// frame does: the press is seen in one step, the click comes in the next.
TEST_F(VorButtonTest, AQuickTapClicksOnceAsAHeldClickDoes) {
    const struct {
        const char* what;
        int32_t heldSteps;
        const char* seen;
    } cases[] = {{"quick tap", 0, "oduo"}, {"held click", 1, "oduo"}, {"long press", 5, "oduo"}};
    const double y = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so the game is rebuilt by hand to keep a button or input
        // state from leaking into the next case.
        TearDown();
        SetUp();
        auto b = add(make<VorButton>(20, y, std::string("")));
        ButtonEvents events;
        watch(b, events);
        pointer(30, y + 5);
        step();
        press(30, y + 5);
        // With heldSteps at 0 the press and the release both arrive before the button has seen
        // either.
        for (int32_t i = 0; i < c.heldSteps; ++i) step();
        release(30, y + 5);
        // The quick tap still has its press, click and renewed over to come after the release, so
        // several steps are run before the record is read.
        for (int32_t i = 0; i < 3; ++i) step();
        EXPECT_EQ(events.seen, c.seen);
        EXPECT_EQ(b->status, VorButton::HIGHLIGHT);
    }
}

TEST_F(VorButtonTest, ReachedByNameWithTheTextAsAProperty) {
    // The classes must be registered before the lookups by name below can find them.
    voruda::registerEngineClasses();
    const runtime::ClassInfo* info = runtime::ClassRegistry::find("voruda.ui.VorButton");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->parent(), runtime::ClassRegistry::find("voruda.ui.VorTypedButton_voruda_text_VorText"));
    auto b = runtime::cast<VorButton>(info->create({Value(100), Value(50), Value("Hi")}));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getProperty("text"), Value("Hi"));
    b->setProperty("text", Value("Bye"));
    EXPECT_EQ(b->label->text, "Bye");
    EXPECT_EQ(b->label->get_fieldWidth(), 80);
    // The expected value is worked out from the first letter: N gives 0, H gives 1 and the
    // remaining P gives 2.
    for (const char* name : {"NORMAL", "HIGHLIGHT", "PRESSED"})
        EXPECT_EQ(runtime::Reflect::getProperty(Value(info), name),
                  Value(name[0] == 'N' ? 0 : name[0] == 'H' ? 1 : 2))
            << name;
    // Creating without arguments must work as well; the missing text then reads as the null Value,
    // not as an empty string.
    auto none = runtime::cast<VorButton>(info->create({}));
    EXPECT_EQ(none->getProperty("text"), Value());
    b->destroy();
    none->destroy();
}

}  // namespace
