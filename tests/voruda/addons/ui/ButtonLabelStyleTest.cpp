/*
 * Checks that a label style lays its font on a text first and its own colour, border and alignment
 * over it, and that a field left unset changes nothing. Each test runs inside a small game, which
 * the fixture starts before it and ends after it. The last test makes the style through the class
 * registry and sets a field by reflection.
 */
#include "voruda/addons/ui/ButtonLabelStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/TextFormat.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/CameraFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/system/VorAssets.h"
#include "voruda/text/VorText.h"

using runtime::make;
using runtime::Ref;
using voruda::addons::ui::BorderDef;
using voruda::addons::ui::ButtonLabelStyle;
using voruda::addons::ui::FontDef;
using voruda::text::VorText;
using voruda::text::VorTextBorderStyle;

namespace {

class ButtonLabelStyleTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::startCameraGame(1, 1, true); }
    void TearDown() override {
        testsupport::endCameraGame();
        voruda::system::VorAssets::reset();
    }
};

TEST_F(ButtonLabelStyleTest, FontFirstThenBorderColourAndAlignment) {
    // The font's own colour, border and alignment are each overridden by what follows it.
    auto font = make<FontDef>("sans");
    // Only the size is left to the font: the style has no size of its own, so 12 must survive
    // while the other three are replaced.
    font->format->size = 12;
    font->format->color = 0x111111u;
    font->format->align = "right";
    font->border->style = VorTextBorderStyle::SHADOW;
    auto style = make<ButtonLabelStyle>(font, std::string("center"), static_cast<int32_t>(0xFF222222u),
                                        make<BorderDef>(VorTextBorderStyle::OUTLINE, 0x33));
    EXPECT_EQ(style->font, font);
    EXPECT_EQ(style->align, "center");
    auto text = make<VorText>(0, 0, 0, std::string("label"));
    style->apply(text);
    EXPECT_EQ(text->get_size(), 12);
    // The mask drops the alpha byte, so 0xFF222222 is compared as 0x222222.
    EXPECT_EQ(text->color & 0xFFFFFF, 0x222222);
    EXPECT_EQ(text->get_borderStyle(), VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<int32_t>(text->get_borderColor()), 0x33);
    EXPECT_EQ(text->get_alignment(), "center");
}

TEST_F(ButtonLabelStyleTest, AbsentFieldsLeaveTheTextAlone) {
    auto text = make<VorText>(0, 0, 0, std::string("label"), 10);
    // Gives the text known values first, so that any change made by a style with no fields set
    // would show.
    text->setFormat(std::nullopt, 10, voruda::util::VorColor(0xFF445566u), std::string("right"),
                    VorTextBorderStyle::SHADOW, voruda::util::VorColor(0x77));
    auto before = text->get_font();
    make<ButtonLabelStyle>()->apply(text);
    EXPECT_EQ(text->get_size(), 10);
    EXPECT_EQ(text->color & 0xFFFFFF, 0x445566);
    EXPECT_EQ(text->get_alignment(), "right");
    EXPECT_EQ(text->get_borderStyle(), VorTextBorderStyle::SHADOW);
    EXPECT_EQ(static_cast<int32_t>(text->get_borderColor()), 0x77);
    EXPECT_EQ(text->get_font(), before);
    // An alignment word is used as written: the text reads "Center" as left.
    make<ButtonLabelStyle>(nullptr, std::string("Center"))->apply(text);
    EXPECT_EQ(text->get_alignment(), "left");
    // A null text is accepted: there is no result to compare, and the test passes by the call
    // returning.
    make<ButtonLabelStyle>()->apply(nullptr);
}

TEST_F(ButtonLabelStyleTest, ReachedAndMadeByNameInConstructorOrder) {
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    auto font = make<FontDef>("sans");
    auto border = make<BorderDef>();
    // The values follow the constructor's order: font, alignment, colour, border. The two objects
    // are wrapped in a Value, while the word and the number convert by themselves.
    auto object = runtime::ClassRegistry::require("voruda.addons.ui.ButtonLabelStyle")
                      .create({runtime::Value(font), "left", 5, runtime::Value(border)});
    auto style = std::dynamic_pointer_cast<ButtonLabelStyle>(object);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->font, font);
    EXPECT_EQ(style->align, "left");
    EXPECT_EQ(style->color, 5);
    EXPECT_EQ(style->border, border);
    runtime::Value v(object);
    // An empty Value clears the colour to absent, not to 0, so the style goes back to having no
    // colour of its own.
    runtime::Reflect::setField(v, "color", runtime::Value());
    EXPECT_EQ(style->color, std::nullopt);
    EXPECT_TRUE(runtime::Reflect::getProperty(v, "apply").isFunction());
    runtime::ClassRegistry::reset();
}

}  // namespace
