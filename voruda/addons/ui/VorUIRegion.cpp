/*
 * Makes a sprite that takes up room in a layout without showing anything. construct makes the
 * picture, sets the size and then reports the region to VorUI; later resizing goes straight to the
 * size setters.
 */
#include "voruda/addons/ui/VorUIRegion.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Value.h"
#include "voruda/addons/ui/VorUI.h"

namespace voruda::addons::ui {

void VorUIRegion::construct(double x_, double y_, double w, double h) {
    broadcastToVorUI = true;
    VorSprite::construct(x_, y_);
    makeGraphic(1, 1, util::VorColor(0x00000000u));
    if (h < 1) h = 1;
    if (w < 1) w = 1;
    // Set after makeGraphic, so that the requested size is the last one written and not that of
    // the single pixel.
    set_width(w);
    set_height(h);
    VorUI::noteMade(*this);
}

void VorUIRegion::resize(double w, double h) {
    set_width(w);
    set_height(h);
}

bool VorUIRegion::makePictures(const std::function<void()>& make) {
    return VorUI::makePictures(*this, "picture", make);
}

runtime::ClassInfo& VorUIRegion::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIRegion", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<VorUIRegion>(i)
            .field("broadcastToVorUI", &VorUIRegion::broadcastToVorUI)
            .field("name", &VorUIRegion::name)
            .method("resize", &VorUIRegion::resize);
        i.setFactory([](const runtime::Values& a) -> runtime::Ref<runtime::Object> {
            auto number = [&](std::size_t k, double otherwise) {
                const runtime::Value v = runtime::detail::argAt(a, k);
                return v.isNull() ? otherwise : v.asFloat();
            };
            // Null counts as omitted, and construct's minimum still applies: a width of 0 with no
            // height gives 1 by 16.
            return runtime::make<VorUIRegion>(number(0, 0), number(1, 0), number(2, 16), number(3, 16));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
