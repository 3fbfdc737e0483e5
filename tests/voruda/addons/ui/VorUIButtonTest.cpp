#include "voruda/addons/ui/VorUIButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/text/VorTextBorderStyle.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorSprite;
using voruda::addons::ui::ButtonLabelStyle;
using voruda::addons::ui::VorUI9SliceSprite;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIText;
using voruda::util::VorColor;

namespace {

constexpr const char* kDefaultKey =
    "[voruda/voruda-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_final=80x20_fi=[0,1,2]_all_multiframe";

class VorUIButtonTest : public testsupport::ToolkitButtonFixture {
protected:
    Ref<VorUIButton> button(std::optional<std::string> text = std::string("Go"), bool skin = true, bool blank = false) {
        return add(make<VorUIButton>(100, 50, text, nullptr, skin, blank));
    }
    static Ref<VorSprite> icon(int32_t w, int32_t h, uint32_t colour) {
        auto s = make<VorSprite>();
        s->makeGraphic(w, h, VorColor(colour), true);
        return s;
    }
    static bool anyCachedKeyContains(const std::string& part) {
        for (const auto& [k, v] : VorG::bitmap->entries())
            if (k.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(VorUIButtonTest, ConstructionTable) {
    auto b = button();
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);
    ASSERT_TRUE(b->graphic && b->graphic->key);
    EXPECT_EQ(*b->graphic->key, kDefaultKey);
    EXPECT_FALSE(anyCachedKeyContains("{x:0y:"));
    ASSERT_TRUE(b->label);
    EXPECT_EQ(b->label->get_size(), 8);
    EXPECT_EQ(b->label->color, VorColor(0x333333u));

    // A second identical button paints nothing and shares the strip (its label's picture is
    // its own cache entry).
    const int32_t painted = VorUI9SliceSprite::bitmapsCreated;
    auto second = button();
    EXPECT_EQ(VorUI9SliceSprite::bitmapsCreated, painted);
    EXPECT_EQ(second->graphic, b->graphic);
    const size_t cached = VorG::bitmap->size();
    second->resize(80, 20);
    EXPECT_EQ(VorG::bitmap->size(), cached);

    auto blank = button(std::string("x"), false, true);
    EXPECT_EQ(blank->get_width(), 80);
    EXPECT_EQ(blank->get_height(), 20);
    EXPECT_EQ(blank->graphic->bitmap->getPixel32(5, 5) >> 24, 0u) << "transparent";

    auto none = button(std::string("x"), false, false);
    EXPECT_FALSE(none->graphic);
    EXPECT_EQ(none->get_width(), 0);

    EXPECT_FALSE(button(std::nullopt)->label);
    EXPECT_TRUE(button(std::string())->label);
}

TEST_F(VorUIButtonTest, TheChoiceButtonRoad) {
    // Empty label, default skin, then the sprite's own load of a 36-pixel-wide icon.
    images->extra["icon.png"] = make<platform::display::BitmapData>(36, 30, true, 0xFF208020u);
    auto b = button(std::string());
    b->loadGraphic(Value("icon.png"));
    EXPECT_EQ(b->numFrames, 1);
    for (const auto& name : b->statusAnimations) {
        b->animation->play(name);
        EXPECT_EQ(b->animation->frameIndex, 0) << name;
    }
    EXPECT_EQ(b->label->get_width(), 36);
    EXPECT_EQ(b->label->frameWidth, 36);
}

TEST_F(VorUIButtonTest, LabelStylesPerHandler) {
    auto b = button();
    auto style = make<ButtonLabelStyle>(nullptr, std::nullopt, 0xFF00FF00,
                                        make<voruda::addons::ui::BorderDef>(voruda::text::VorTextBorderStyle::OUTLINE,
                                                                            0xFF112233, 2, 0.5));
    b->over_style = style;
    b->down_style = make<ButtonLabelStyle>();  // no colour: black
    b->forceStateHandler("over_button");
    EXPECT_EQ(b->label->color, VorColor(0xFF00FF00u));
    EXPECT_EQ(b->label->borderStyle, voruda::text::VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(b->label->borderSize, 2);
    b->forceStateHandler("down_button");
    EXPECT_EQ(static_cast<int32_t>(b->label->color) & 0xFFFFFF, 0);
    // Toggled without toggle styles: the base's look stays.
    b->has_toggle = true;
    b->toggled = true;
    b->up_toggle_color = 0xFF445566;
    b->forceStateHandler("over_button");
    EXPECT_EQ(static_cast<int32_t>(b->label->color) & 0xFFFFFF, 0) << "no over_toggle_style, nothing applied";
}

TEST_F(VorUIButtonTest, IconsOnTheirOwnSheets) {
    const uint32_t I = 0xFFFF0000;
    auto b = button();
    auto before = b->graphic;
    b->addIcon(icon(4, 4, I), 3, 5, false);
    ASSERT_NE(b->graphic, before);
    auto& sheet = *b->graphic->bitmap;
    EXPECT_EQ(sheet.getPixel32(3, 5), I);
    EXPECT_EQ(sheet.getPixel32(3, 20 + 5), I);
    EXPECT_NE(sheet.getPixel32(3, 40 + 5), I);
    EXPECT_EQ(sheet.getPixel32(3, 40 + 6), I) << "the pressed frame one lower";
    EXPECT_NE(before->bitmap->getPixel32(3, 5), I) << "the skin's own sheet untouched";

    // A second button with the same skin and icon keeps its own sheet.
    auto c = button();
    c->addIcon(icon(4, 4, I), 3, 5, false);
    EXPECT_NE(c->graphic, b->graphic);
    c->removeIcon();
    EXPECT_NE(c->graphic->bitmap->getPixel32(3, 5), I);
    EXPECT_EQ(b->graphic->bitmap->getPixel32(3, 5), I);

    // Centred ignores x and y; changeIcon swaps.
    c->changeIcon(icon(10, 10, 0xFF0000FF));
    EXPECT_EQ(c->graphic->bitmap->getPixel32(35, 5), 0xFF0000FFu);
    EXPECT_EQ(c->graphic->bitmap->getPixel32(3, 5) == I, false);

    // Without graphics nothing happens.
    auto none = button(std::string("x"), false, false);
    none->addIcon(icon(4, 4, I));
    EXPECT_FALSE(none->graphic);
    b->addIcon(make<VorSprite>());
}

TEST_F(VorUIButtonTest, CloneAndCopyStyle) {
    int clicks = 0;
    auto b = add(make<VorUIButton>(100, 50, std::string("Hi"),
                                   runtime::Function::make([&](const runtime::Values&) {
                                       ++clicks;
                                       return Value();
                                   })));
    b->resize(120, 30);
    b->up_style = make<ButtonLabelStyle>();
    auto c = std::dynamic_pointer_cast<VorUIButton>(b->clone());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->label->text, "Hi");
    EXPECT_EQ(c->onUp->callback, b->onUp->callback);
    EXPECT_EQ(c->get_width(), 120);
    EXPECT_EQ(c->up_style, b->up_style);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->label->get_size(), 8);

    // From a button that is not a text button: the base part only.
    auto plain = make<voruda::addons::ui::VorUITypedButton<voruda::addons::ui::VorUIText>>();
    plain->up_color = 0xFF010203;
    c->copyStyle(plain);
    EXPECT_EQ(c->up_color, 0xFF010203);
    EXPECT_EQ(c->up_style, b->up_style);
    // Without labels: the label part is skipped.
    auto unlabelled = button(std::nullopt);
    unlabelled->copyStyle(b);
    EXPECT_EQ(unlabelled->up_style, b->up_style);
    plain->destroy();

    voruda::addons::registerToolkitClasses();
    Value made = runtime::ClassRegistry::find("voruda.addons.ui.VorUIButton")
                     ->create({Value(1), Value(2), Value("By name"), Value(), Value(true), Value(false),
                               Value(static_cast<int32_t>(0xFFFFFFFF))});
    ASSERT_TRUE(made.as<VorUIButton>());
    EXPECT_EQ(made.as<VorUIButton>()->label->text, "By name");
    made.as<VorUIButton>()->destroy();
}

// A text label is centred by its field's width, not by its own width, and placed at the rounded
// centre + position + the status's offset.
TEST_F(VorUIButtonTest, ATextLabelIsCentredByItsFieldWidth) {
    auto b = button();
    auto label = b->label;
    label->set_fieldWidth(50);
    ASSERT_EQ(label->get_width(), 50);
    label->set_width(30);
    ASSERT_EQ(label->get_fieldWidth(), 50);
    b->set_x(100.3);
    b->autoCenterLabel();
    EXPECT_EQ(b->_centerLabelOffset->x, 15);
    EXPECT_EQ(b->_centerLabelOffset->y, (20 - label->get_height()) * 0.5);
    step();
    const auto& offset = b->labelOffsets[static_cast<size_t>(b->status)];
    EXPECT_EQ(label->x, static_cast<int32_t>(100.3 + 15 + offset->x + 0.5));
    EXPECT_EQ(label->y, static_cast<int32_t>(50 + b->_centerLabelOffset->y + offset->y + 0.5));
}

// With `autoResizeLabel` a resize of the button resizes its text label by the same margins, which
// fits the label's font size to the new height; without it the label keeps its size.
TEST_F(VorUIButtonTest, AutoResizeLabelFitsTheLabelToTheNewSize) {
    auto grown = button();
    grown->autoResizeLabel = true;
    const double dx = grown->get_width() - grown->label->get_width();
    const double dy = grown->get_height() - grown->label->get_height();
    grown->resize(160, 40);
    // The same text on its own, resized to what the button asks of its label.
    auto twin = make<VorUIText>(0, 0, 160, std::string("Go"), 8);
    twin->setFormat(std::nullopt, 8, VorColor(0x333333u), std::string("center"));
    twin->resize(160 - dx, 40 - dy);
    EXPECT_GT(twin->get_size(), 8);
    EXPECT_EQ(grown->label->get_size(), twin->get_size());
    EXPECT_EQ(grown->label->get_fieldWidth(), 160 - dx);
    EXPECT_EQ(grown->_centerLabelOffset->x, (160 - grown->label->get_fieldWidth()) * 0.5);
    EXPECT_EQ(grown->_centerLabelOffset->y, (40 - grown->label->get_height()) * 0.5);

    auto kept = button();
    kept->resize(160, 40);
    EXPECT_EQ(kept->label->get_size(), 8);
    EXPECT_EQ(kept->get_width(), 160);
}

// A label in a font other than the engine's default is copied through a font description taken
// from it: the font found from its name, size, colour, alignment and border.
TEST_F(VorUIButtonTest, CopyStyleFromALabelInAnotherFont) {
    auto face = make<platform::text::Font>();
    face->set_fontName("Debug Sans");
    images->fonts["fonts/debugsans.ttf"] = face;
    auto from = button(std::string("From"));
    from->label->setFormat(std::string("fonts/debugsans"), 12, VorColor(0xFF123456u), std::string("right"),
                           voruda::text::VorTextBorderStyle::OUTLINE, VorColor(0xFF445566u));
    ASSERT_EQ(from->label->get_font(), "fonts/debugsans");
    auto to = button(std::string("To"));
    to->copyStyle(from);
    EXPECT_EQ(to->label->get_font(), "Debug Sans");
    EXPECT_EQ(to->label->get_size(), 12);
    EXPECT_EQ(to->label->color & 0xFFFFFF, 0x123456);
    EXPECT_EQ(to->label->get_alignment(), "right");
    EXPECT_EQ(to->label->get_borderStyle(), voruda::text::VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(to->label->get_borderColor())), 0xFF445566u);
    EXPECT_EQ(to->label->text, "To");

    // In the default font: the same format through the label's own setFormat, the font default.
    auto plain = button(std::string("Plain"));
    plain->label->setFormat(std::nullopt, 10, VorColor(0xFF224466u), std::string("left"));
    to->copyStyle(plain);
    EXPECT_EQ(to->label->get_font(), voruda::system::VorAssets::FONT_DEFAULT);
    EXPECT_EQ(to->label->get_size(), 10);
    EXPECT_EQ(to->label->color & 0xFFFFFF, 0x224466);
    EXPECT_EQ(to->label->get_alignment(), "left");
}

}  // namespace
