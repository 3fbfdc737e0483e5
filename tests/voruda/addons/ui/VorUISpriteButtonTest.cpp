/*
 * Drives a sprite button through construction, resizing, label centring, pointer states and
 * creation by name, and compares the resulting positions with worked numbers. A button is given to
 * the fixture with add, its label is placed at an offset held in _centerLabelOffset, and step runs
 * a frame that applies that offset to the label. Checks on the label's position therefore come
 * after a step, while checks on the offset alone can follow autoCenterLabel or resize directly.
 */
#include "voruda/addons/ui/VorUISpriteButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/group/VorTypedSpriteGroup.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::addons::ui::VorUISpriteButton;
using voruda::group::VorTypedSpriteGroup;
using voruda::util::VorColor;

namespace {

class VorUISpriteButtonTest : public testsupport::ToolkitButtonFixture {
protected:
    static Ref<VorSprite> block(int32_t w, int32_t h, uint32_t colour = 0xFF336699u) {
        auto s = make<VorSprite>();
        s->makeGraphic(w, h, VorColor(colour));
        return s;
    }
    static double centreX(const VorSprite& s) { return s.x + s.get_width() * 0.5; }
    static double centreY(const VorSprite& s) { return s.y + s.get_height() * 0.5; }
};

// The bitmap is 80 × 60 but the button reports 80 × 20, one third of the height. The 100 and 50
// given to the constructor are the position, not a size.
TEST_F(VorUISpriteButtonTest, KeepsTheEngineImageUntilResized) {
    auto b = add(make<VorUISpriteButton>(100, 50));
    ASSERT_TRUE(b->graphic && b->graphic->assetsKey);
    EXPECT_EQ(*b->graphic->assetsKey, "voruda/images/ui/button.png");
    EXPECT_EQ(b->graphic->bitmap->get_width(), 80);
    EXPECT_EQ(b->graphic->bitmap->get_height(), 60);
    EXPECT_EQ(b->get_width(), 80);
    EXPECT_EQ(b->get_height(), 20);
    EXPECT_FALSE(b->label);
    // value_or(0) turns a colour that was never set into 0, which differs from opaque white, so an
    // empty optional fails here as well.
    for (const auto& c : {b->up_color, b->over_color, b->down_color, b->up_toggle_color, b->over_toggle_color,
                          b->down_toggle_color})
        EXPECT_EQ(c.value_or(0), static_cast<int32_t>(0xFFFFFFFFu));

    b->resize(120, 30);
    ASSERT_TRUE(b->graphic && b->graphic->key);
    // After a resize the graphic is a generated one, so its cache key is examined instead of an
    // asset key. It must name both the source image and the final size, or two sizes could share
    // one cached bitmap.
    EXPECT_NE(b->graphic->key->find("[voruda/voruda-ui/img/button.png]"), std::string::npos) << *b->graphic->key;
    EXPECT_NE(b->graphic->key->find("_final=120x30"), std::string::npos) << *b->graphic->key;
    EXPECT_EQ(b->get_width(), 120);
    EXPECT_EQ(b->get_height(), 30);
    EXPECT_FALSE(b->label);
    EXPECT_EQ(b->_centerLabelOffset->x, 0) << "nothing to centre";
}

TEST_F(VorUISpriteButtonTest, GroupLabelMembersCentredOnOnePointAndOnTheButton) {
    for (bool emptySlot : {false, true}) {
        auto group = make<VorTypedSpriteGroup>();
        auto wide = block(20, 10);
        auto tall = block(8, 30);
        auto gone = block(4, 4);
        group->add(wide);
        if (emptySlot) group->add(gone);
        group->add(tall);
        // Removed without splicing: the slot between them stays empty.
        if (emptySlot) group->remove(gone, false);
        ASSERT_EQ(group->get_members()->size(), emptySlot ? 3u : 2u);
        // Offsets come from half the spare room: (100 - 20) / 2 = 40 across and (40 - 30) / 2 = 5
        // down, which puts the group at (140, 55). The centre is then 140 + 10 = 150 and 55 + 15 =
        // 70, whether or not the members have an empty slot.
        auto b = add(make<VorUISpriteButton>(100, 50, group));
        b->resize(100, 40);
        step();
        // The members' box (20 × 30) centred on the 100 × 40 button at (100, 50).
        EXPECT_EQ(centreX(*wide), centreX(*tall)) << emptySlot;
        EXPECT_EQ(centreY(*wide), centreY(*tall)) << emptySlot;
        EXPECT_EQ(centreX(*wide), 150) << emptySlot;
        EXPECT_EQ(centreY(*wide), 70) << emptySlot;
        EXPECT_EQ(group->x, 140) << emptySlot;
        EXPECT_EQ(group->y, 55) << emptySlot;
        EXPECT_EQ(b->_centerLabelOffset->x, 40) << emptySlot;
        EXPECT_EQ(b->_centerLabelOffset->y, 5) << emptySlot;
        // Moving the button carries the label along.
        b->set_x(10);
        // The label follows in the frame after the move: half the button's width from its new left
        // edge is 10 + 50 = 60.
        step();
        EXPECT_EQ(centreX(*tall), 60) << emptySlot;
        b->destroy();
    }
}

TEST_F(VorUISpriteButtonTest, ASingleSpriteLabelIsCentredByTheBaseRuleAndTintedWhite) {
    auto icon = block(20, 8);
    auto b = add(make<VorUISpriteButton>(100, 50, icon));
    EXPECT_EQ(b->label, icon);
    // Both are references, so this checks that label and button share one scroll factor object,
    // not just equal values.
    EXPECT_EQ(icon->scrollFactor, b->scrollFactor);
    EXPECT_EQ(b->_centerLabelOffset->x, 0) << "no centring at construction";
    // The button is still 80 × 20 and the icon 20 × 8, so the offset is (80 - 20) / 2 = 30 and (20
    // - 8) / 2 = 6.
    b->autoCenterLabel();
    EXPECT_EQ(b->_centerLabelOffset->x, 30);
    EXPECT_EQ(b->_centerLabelOffset->y, 6);
    EXPECT_EQ(icon->x, 100) << "the sprite itself is not moved by the centring";
    step();
    EXPECT_EQ(icon->x, 130);
    EXPECT_EQ(icon->y, 56);

    // Hovering and pressing give the label its white tint back.
    const VorColor white(0xFFFFFFFFu);
    icon->set_color(VorColor(0xFFFF0000u));
    // The pointer first rests outside the button, so that the next move onto it counts as entering
    // and raises over_button.
    pointer(300, 200);
    step();
    pointer(110, 55);
    step();
    EXPECT_EQ(state->events.back(), "over_button");
    EXPECT_EQ(icon->color, white);
    icon->set_color(VorColor(0xFFFF0000u));
    press(110, 55);
    step();
    EXPECT_EQ(state->events.back(), "down_button");
    EXPECT_EQ(icon->color, white);
    release(110, 55);
    EXPECT_EQ(state->events.back(), "click_button");
}

TEST_F(VorUISpriteButtonTest, CreatedByNameWithItsFourArguments) {
    voruda::addons::registerToolkitClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.addons.ui.VorUISpriteButton");
    ASSERT_NE(cls, nullptr);
    auto icon = block(10, 10);
    int clicks = 0;
    auto onClick = runtime::Function::make([&](const runtime::Values&) {
        ++clicks;
        return Value();
    });
    // The arguments are x, y, label and click callback, in that order.
    Value made = cls->create({Value(5), Value(6), Value(std::static_pointer_cast<runtime::Object>(icon)), Value(onClick)});
    auto b = made.as<VorUISpriteButton>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x, 5);
    EXPECT_EQ(b->y, 6);
    EXPECT_EQ(b->label, icon);
    b->forceStateHandler("click_button");
    EXPECT_EQ(clicks, 1);
    // With a 10 × 10 icon on a 40 × 40 button the offset is (40 - 10) / 2 = 15, which shows that
    // the call by name reached the button's own resize.
    runtime::Reflect::callMethod(made, "resize", {Value(40), Value(40)});
    EXPECT_EQ(b->_centerLabelOffset->x, 15);
    // A plain toolkit button of the same label class is no sprite button.
    EXPECT_EQ(cls->parent(), &voruda::addons::ui::VorUITypedButton<VorSprite>::staticClassInfo());
    b->destroy();
}

}  // namespace
