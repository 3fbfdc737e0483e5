/*
 * Resizes a sprite by fetching a copy of its source picture at the new size instead of stretching
 * the one on display. Loading through loadGraphic records the source key in _originalKey; resize
 * reads that key and loads the copy through a path that leaves it alone, so repeated resizes start
 * from the source each time. A resize first corrects the ratio, then swaps the picture, and
 * finally moves the sprite so that its resize point stays put. Load a picture before resizing,
 * because without a source key there is nothing to scale.
 */
#include "voruda/addons/ui/VorUISprite.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/graphics/VorGraphic.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

// The fields are reset before the base construct runs, so a source key recorded by loadGraphic
// during it is not wiped afterwards. The sprite is announced last, once it is complete.
void VorUISprite::construct(double x_, double y_, const Value& graphic_) {
    broadcastToVorUI = true;
    recycled = false;
    resize_ratio = 0;
    resize_ratio_axis = RESIZE_RATIO_Y;
    _originalKey.clear();
    VorSprite::construct(x_, y_, graphic_);
    VorUI::noteMade(*this);
}

double VorUISprite::set_resize_ratio(double value) { return resize_ratio = value; }

Ref<math::VorPoint> VorUISprite::set_resize_point(const Ref<math::VorPoint>& value) {
    if (value) {
        // Keeping a copy means that later changes to the caller's point do not shift this sprite's
        // anchor.
        auto copy = math::VorPoint::get(0, 0);
        copy->set(value->x, value->y);
        resize_point = copy;
    }
    return resize_point;
}

void VorUISprite::recycle(const Value&) { recycled = true; }

void VorUISprite::resize(double w, double h) {
    VorUI::makePictures(*this, "resize", [&] {
        // The old size has to be read before the picture changes, since keepResizePoint works from
        // the difference.
        double oldWidth = get_width(), oldHeight = get_height();
        // The small tolerance keeps a size that already fits from being altered by rounding. On
        // RESIZE_RATIO_Y the height follows the width: ratio 2 with a request of 200 by 150
        // becomes 200 by 100.
        if (resize_ratio > 0 && std::fabs(w / h - resize_ratio) > 0.0001) {
            if (resize_ratio_axis == RESIZE_RATIO_Y)
                h = w * (1 / resize_ratio);
            else
                w = h * (1 / resize_ratio);
        }
        if (!_originalKey.empty()) {
            // A copy of another size is made: the sprite's own goes first.
            if (runtime::Num::toInt(w) != frameWidth || runtime::Num::toInt(h) != frameHeight) letGoOfPicture(*this);
            auto key = U::loadScaledPath(_originalKey, w, h, true);
            // Loading through loadGraphic here would replace _originalKey with the key of the
            // scaled copy, and the next resize would then scale a scaled picture.
            if (key && !key->empty()) loadFromScaledGraphic(Value(*key));
        }
        keepResizePoint(oldWidth, oldHeight);
    });
}

// Moves by the fraction of the growth that lies before the point. With the point at (0.5, 0.5) and
// a width going from 100 to 140, x drops by 20 and the centre stays in place; with (0, 0) the
// sprite does not move.
void VorUISprite::keepResizePoint(double oldWidth, double oldHeight) {
    if (!resize_point) return;
    double dw = get_width() - oldWidth, dh = get_height() - oldHeight;
    set_x(x - resize_point->x * dw);
    set_y(y - resize_point->y * dh);
}

VorSprite* VorUISprite::loadGraphic(const Value& graphic_, bool animated, int32_t frameWidth_, int32_t frameHeight_,
                                    bool unique, OptString key) {
    VorSprite::loadGraphic(graphic_, animated, frameWidth_, frameHeight_, unique, std::move(key));
    // If no graphic results from the load, the earlier source key is kept.
    if (graphic) _originalKey = graphic->assetsKey ? *graphic->assetsKey : graphic->key.value_or("");
    return this;
}

// The base class's load is named explicitly, which bypasses the override above and its recording
// of the key.
VorUISprite* VorUISprite::loadFromScaledGraphic(const Value& graphic_, bool animated, int32_t frameWidth_,
                                                int32_t frameHeight_, bool unique, OptString key) {
    VorSprite::loadGraphic(graphic_, animated, frameWidth_, frameHeight_, unique, std::move(key));
    return this;
}

// The order matters: resize scales whatever source key the load has just recorded.
void VorUISprite::loadGraphicAtScale(const std::string& src, double w, double h) {
    loadGraphic(Value(src));
    resize(w, h);
}

void VorUISprite::letGoOfPicture(VorSprite& sprite, const std::string& keep) {
    // Each condition protects a graphic that must stay: one without a key, the one about to be
    // loaded, one marked persistent or not set to go when unused, and one with a use count above
    // 1, which something else still shows.
    const auto& old = sprite.graphic;
    if (!old || !old->key || *old->key == keep || old->persist || !old->get_destroyOnNoUse() || old->get_useCount() > 1)
        return;
    // The last use counted out takes the graphic out of the cache and disposes its bitmap.
    sprite.set_frames(nullptr);
}

void VorUISprite::destroy() {
    ptr_owner = Value();
    VorSprite::destroy();
}

bool VorUISprite::makePictures(const std::function<void()>& make) {
    return VorUI::makePictures(*this, "picture", make);
}

runtime::ClassInfo& VorUISprite::staticClassInfo() {
    // The description is built once, on the first call, and shared from then on. It links to the
    // base class's description, which is therefore built first.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUISprite", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<VorUISprite>(i)
            .field("broadcastToVorUI", &VorUISprite::broadcastToVorUI)
            .field("name", &VorUISprite::name)
            .field("ptr_owner", &VorUISprite::ptr_owner)
            .field("recycled", &VorUISprite::recycled)
            .property("resize_ratio", &VorUISprite::get_resize_ratio, &VorUISprite::set_resize_ratio,
                      &VorUISprite::resize_ratio)
            .field("resize_ratio_axis", &VorUISprite::resize_ratio_axis)
            .property("resize_point", &VorUISprite::get_resize_point, &VorUISprite::set_resize_point,
                      &VorUISprite::resize_point)
            .field("_originalKey", &VorUISprite::_originalKey)
            .method("set_resize_ratio", &VorUISprite::set_resize_ratio)
            .method("set_resize_point", &VorUISprite::set_resize_point)
            .method("recycle", &VorUISprite::recycle)
            .method("resize", &VorUISprite::resize)
            .method("loadGraphicAtScale", &VorUISprite::loadGraphicAtScale)
            .method("destroy", &VorUISprite::destroy)
            .constructor<double, double, Value>();
        i.addStatic("RESIZE_RATIO_X", [] { return Value(RESIZE_RATIO_X); });
        i.addStatic("RESIZE_RATIO_Y", [] { return Value(RESIZE_RATIO_Y); });
        i.addStatic("RESIZE_RATIO_UNKNOWN", [] { return Value(RESIZE_RATIO_UNKNOWN); });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
