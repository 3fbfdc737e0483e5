/*
 * Plays pointer actions on a button through a headless stage and checks its toggled flag, opacity,
 * noted press and handler calls. The opacity has two sources: hovering takes 0.2 off and leaving
 * adds 0.2 back, while toggle mode sets it outright to 0.3 when on or 1.0 when off. Mixing the two
 * gives the less obvious values expected here. Other tests cover changing the icon, destroying the
 * button and reaching it by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "voruda/EngineClasses.h"
#include "voruda/system/ui/VorSystemButton.h"

using platform::display::Bitmap;
using platform::display::BitmapData;
using runtime::Value;
using voruda::system::ui::VorSystemButton;

namespace {

// A 20 × 20 button at (50, 50) on a headless stage, its handler counting calls and noting the
// toggled state it sees.
class VorSystemButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless = std::make_unique<platform::headless::HeadlessStage>(200, 200);
        icon = runtime::make<BitmapData>(20, 20, false, 0xFF336699u);
    }
    void TearDown() override {
        // Not every test fills the member, so it may be null. The button lets go of its listeners
        // before the stage is dropped.
        if (button) button->destroy();
        button = nullptr;
        headless.reset();
    }

    void make(bool toggleMode) {
        // The handler reads the member when it is called, not when it is made, so it can be built
        // before the button exists. It must not run until the assignment below is done.
        auto handler = runtime::Function::make([this](const runtime::Values&) {
            seen.push_back(button->toggled);
            return Value();
        });
        button = runtime::make<VorSystemButton>(icon, handler, toggleMode);
        button->set_x(50);
        button->set_y(50);
        headless->stage()->addChild(button);
    }

    // o: pointer onto the button, x: off it, d/u: press/release on it, D/U: press/release
    // elsewhere, e: enable the button.
    void play(const std::string& actions) {
        // The button covers 50 to 70 on both axes, so (60, 60) is its middle and (150, 150) is
        // well clear of it.
        for (char a : actions) {
            switch (a) {
                case 'o': headless->mouseMove(60, 60); break;
                case 'x': headless->mouseMove(150, 150); break;
                case 'd': headless->mouseDown(60, 60); break;
                case 'u': headless->mouseUp(60, 60); break;
                case 'D': headless->mouseDown(150, 150); break;
                case 'U': headless->mouseUp(150, 150); break;
                case 'e': button->enabled = true; break;
                default: FAIL() << "unknown action " << a;
            }
        }
    }

    std::unique_ptr<platform::headless::HeadlessStage> headless;
    runtime::Ref<BitmapData> icon;
    runtime::Ref<VorSystemButton> button;
    // The toggled state at each handler call, in order; its length is the number of clicks.
    std::vector<bool> seen;
};

TEST_F(VorSystemButtonTest, MouseEventsDriveTogglesHoverAndClicks) {
    // The mode and state before the actions, the actions for play, then what must hold after the
    // last one.
    struct Case {
        const char* what;
        bool toggleMode;
        bool toggledBefore;
        bool enabled;
        const char* actions;
        bool toggled;
        double alpha;
        bool mouseDown;
        std::vector<bool> seen;
    };
    // Traced for "oduudux" in toggle mode: over 1.0 − 0.2 = 0.8, first click sets 0.3, the extra
    // release does nothing, second click sets 1.0, out adds 0.2 and gives 1.2, with no cap at 1.
    // The handler sees the state after the flip, hence true, then false. While disabled, the press
    // is noted but the release is ignored, so the press stays pending until a release after
    // enabling completes the click.
    const Case cases[] = {
        {"a click flips toggled outside toggle mode, opacity only hovers", false, false, true, "odux", true, 1.0,
         false, {true}},
        {"hover over then out restores the opacity", false, false, true, "ox", false, 1.0, false, {}},
        {"hover while toggled on in toggle mode", true, true, true, "o", true, 0.1, false, {}},
        {"hover over and out while toggled on in toggle mode", true, true, true, "ox", true, 0.3, false, {}},
        {"a click while hovered sets the absolute opacity", true, false, true, "odu", true, 0.3, false, {true}},
        {"the mouse-out after it still adds 0.2", true, false, true, "odux", true, 0.5, false, {true}},
        {"toggled off again while hovered, then out: 1.2", true, false, true, "oduudux", false, 1.2, false,
         {true, false}},
        {"toggle mode back out after two clicks", true, false, true, "odudu", false, 1.0, false, {true, false}},
        {"a release without a press is no click", false, false, true, "ou", false, 0.8, false, {}},
        {"a press kept across a release elsewhere", false, false, true, "odxUou", true, 0.8, false, {true}},
        {"a press elsewhere and a release on the button is no click", false, false, true, "Dou", false, 0.8, false,
         {}},
        {"a disabled button notes the press only", true, false, false, "odux", false, 1.0, true, {}},
        {"the noted press counts once enabled", true, false, false, "odxeou", true, 0.3, false, {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is shared by all cases, so calls from the case before must go.
        seen.clear();
        make(c.toggleMode);
        // Set before the actions, since in toggle mode it also fixes the starting opacity: 0.3
        // when on.
        button->set_toggled(c.toggledBefore);
        button->enabled = c.enabled;
        play(c.actions);
        EXPECT_EQ(button->toggled, c.toggled);
        // Steps of 0.2 are not exact in binary, so a small tolerance is needed.
        EXPECT_NEAR(button->get_alpha(), c.alpha, 1e-9);
        EXPECT_EQ(button->_mouseDown, c.mouseDown);
        EXPECT_EQ(seen, c.seen);
        // Done after the checks, as leaving the button changes its opacity. The pointer must be
        // outside before the next case, or its "o" would not count as entering the new button.
        headless->mouseMove(150, 150);
        headless->stage()->removeChild(button);
        button->destroy();
    }
}

TEST_F(VorSystemButtonTest, SetToggledReappliesTheOpacityOnlyInToggleMode) {
    for (bool toggleMode : {true, false}) {
        SCOPED_TRACE(toggleMode ? "toggle mode" : "plain");
        make(toggleMode);
        // A value that neither toggle state uses, so a reapplied opacity shows.
        button->set_alpha(0.7);
        // The setter returns the new state. Setting false on a button that is already off still
        // puts 1.0 back in toggle mode.
        EXPECT_FALSE(button->set_toggled(false));
        EXPECT_NEAR(button->get_alpha(), toggleMode ? 1.0 : 0.7, 1e-9);
        EXPECT_TRUE(button->set_toggled(true));
        EXPECT_NEAR(button->get_alpha(), toggleMode ? 0.3 : 0.7, 1e-9);
        EXPECT_TRUE(button->toggled);
        button->destroy();
    }
}

TEST_F(VorSystemButtonTest, ChangeIconReplacesTheChild) {
    // A button without an icon or handler is allowed and starts with no child.
    button = runtime::make<VorSystemButton>(nullptr, nullptr);
    EXPECT_EQ(button->get_numChildren(), 0);
    EXPECT_EQ(button->_icon, nullptr);
    button->changeIcon(icon);
    // Held here so that its parent can be checked after it is replaced.
    auto first = button->_icon;
    ASSERT_TRUE(first);
    auto other = runtime::make<BitmapData>(8, 8, false, 0xFFFF0000u);
    button->changeIcon(other);
    EXPECT_EQ(button->get_numChildren(), 1);
    EXPECT_EQ(first->get_parent(), nullptr);
    EXPECT_EQ(button->getChildAt(0), button->_icon);
    EXPECT_EQ(button->_icon->get_bitmapData(), other);
}

TEST_F(VorSystemButtonTest, DestroyRemovesTheFourListeners) {
    make(true);
    for (const char* type : {"mouseUp", "mouseDown", "mouseOut", "mouseOver"})
        EXPECT_TRUE(button->hasEventListener(type)) << type;
    // Kept because destroy clears the button's own reference.
    auto bitmap = button->_icon;
    button->destroy();
    for (const char* type : {"mouseUp", "mouseDown", "mouseOut", "mouseOver"})
        EXPECT_FALSE(button->hasEventListener(type)) << type;
    EXPECT_EQ(button->_icon, nullptr);
    EXPECT_EQ(button->upHandler, nullptr);
    // The icon bitmap stays where it is; the button no longer reacts.
    EXPECT_EQ(button->getChildAt(0), bitmap);
    // A full hover and click on the destroyed button, which is still on the stage, must leave
    // every value as it was.
    play("odux");
    EXPECT_FALSE(button->toggled);
    EXPECT_FALSE(button->_mouseDown);
    EXPECT_NEAR(button->get_alpha(), 1.0, 1e-9);
    EXPECT_TRUE(seen.empty());
    button->destroy();  // twice is fine
}

TEST_F(VorSystemButtonTest, ReachedByName) {
    // Registration must come before the lookup by name.
    voruda::registerEngineClasses();
    const auto* cls = runtime::ClassRegistry::find("voruda.system.ui.VorSystemButton");
    ASSERT_NE(cls, nullptr);
    int calls = 0;
    auto handler = runtime::Function::make([&calls](const runtime::Values&) {
        ++calls;
        return Value();
    });
    // The arguments are the icon, the handler and toggle mode; enabled is left out and starts as
    // true.
    Value v(cls->create({Value(icon), Value(handler), Value(true)}));
    auto b = v.as<VorSystemButton>();
    ASSERT_TRUE(b);
    EXPECT_TRUE(runtime::Reflect::field(v, "toggleMode").asBool());
    EXPECT_TRUE(runtime::Reflect::field(v, "enabled").asBool());
    EXPECT_TRUE(runtime::Reflect::field(v, "_icon").as<Bitmap>());
    // The toggled property goes through its setter.
    runtime::Reflect::setProperty(v, "toggled", Value(true));
    // A plain write to the flag would have left the opacity at 1.0.
    EXPECT_NEAR(b->get_alpha(), 0.3, 1e-9);
    // Handlers by name, as the platform would call them.
    auto event = runtime::make<platform::events::MouseEvent>("mouseDown");
    // No stage is involved: the press sets the flag that the release needs to count as a click.
    // The button was toggled on, so this click turns it off and the opacity returns to 1.0.
    runtime::Reflect::callMethod(v, "onMouseDown", {Value(event)});
    runtime::Reflect::callMethod(v, "onMouseUp", {Value(event)});
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(b->toggled);
    // Called without an event; 1.0 − 0.2 = 0.8.
    runtime::Reflect::callMethod(v, "onMouseOver", {});
    EXPECT_NEAR(b->get_alpha(), 0.8, 1e-9);
    // Writing the icon by name accepts a platform bitmap only.
    auto bitmap = runtime::make<Bitmap>(icon);
    runtime::Reflect::setField(v, "_icon", Value(bitmap));
    EXPECT_EQ(b->_icon, bitmap);
    // A value of the wrong type clears the field instead of throwing or keeping the old bitmap.
    runtime::Reflect::setField(v, "_icon", Value(icon));
    EXPECT_EQ(b->_icon, nullptr);
    runtime::Reflect::setField(v, "_icon", Value("icon.png"));
    EXPECT_EQ(b->_icon, nullptr);
    // Works from the null icon left by the writes above.
    runtime::Reflect::callMethod(v, "changeIcon", {Value(icon)});
    EXPECT_TRUE(b->_icon);
    // This button is local to the test, so TearDown does not destroy it.
    runtime::Reflect::callMethod(v, "destroy", {});
    EXPECT_FALSE(b->hasEventListener("mouseUp"));
}

}  // namespace
