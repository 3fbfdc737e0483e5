/*
 * Holds what the overlay's tools have in common: the link back to the overlay, a button that makes
 * the tool active, and a cursor image registered with the overlay. A derived init first calls the
 * base one, because setCursor needs the link, then sets its name, button and cursor. A click on
 * the button passes the tool to the overlay's setActiveTool, and isActive later compares against
 * that choice.
 */
#include "voruda/system/debug/interaction/tools/Tool.h"

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Value.h"
#include "voruda/system/debug/interaction/Interaction.h"
#include "voruda/system/ui/VorSystemButton.h"

namespace voruda::system::debug::interaction::tools {

using platform::display::BitmapData;
using runtime::Ref;
using runtime::Value;

void Tool::construct() { Sprite::construct(); }

Ref<Tool> Tool::init(const Ref<Interaction>& brain) {
    _brain = brain;
    return selfAs<Tool>();
}

// False as well when the overlay is gone, since the weak link then yields null.
bool Tool::isActive() {
    auto b = brain();
    return b && b->activeTool.get() == this && b->get_visible();
}

void Tool::setButton(const runtime::ClassInfo* iconClass) {
    Ref<BitmapData> icon;
    // The icon is made through the class description, so the caller names a class and not an
    // object. A null class leaves the icon null, and the button is still made.
    if (iconClass) icon = runtime::cast<BitmapData>(iconClass->create({Value(0), Value(0)}));
    // The button is the tool's own part: its handler holds the tool weakly.
    button = runtime::make<ui::VorSystemButton>(icon, runtime::methodOf(selfAs<Tool>(), &Tool::onButtonClicked,
                                                                        "onButtonClicked"),
                                                true);
    button->set_toggled(true);
}

void Tool::setCursor(const Ref<BitmapData>& image) {
    cursor = image;
    // Without an overlay the image is kept in the cursor field but registered nowhere.
    if (auto b = brain()) b->registerCustomCursor(_name, image);
}

void Tool::onButtonClicked() {
    if (auto b = brain()) b->setActiveTool(selfAs<Tool>());
}

runtime::ClassInfo& Tool::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.tools.Tool",
                             &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<Tool>(i)
            .field("button", &Tool::button)
            .field("cursor", &Tool::cursor)
            .field("_name", &Tool::_name)
            .method("init", &Tool::init)
            .method("update", &Tool::update)
            .method("draw", &Tool::draw)
            .method("activate", &Tool::activate)
            .method("deactivate", &Tool::deactivate)
            .method("destroy", &Tool::destroy)
            .method("isActive", &Tool::isActive)
            .method("setCursor", &Tool::setCursor)
            .method("onButtonClicked", &Tool::onButtonClicked)
            .method("getName", &Tool::getName)
            .constructor<>();
        // The icon's class arrives as a class value.
        i.addMethod("setButton", [](runtime::Object& o, const runtime::Values& args) {
            // A call without arguments counts as a null class, giving a button with no icon.
            static_cast<Tool&>(o).setButton(args.empty() ? nullptr : args[0].asClass());
            return Value();
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction::tools
