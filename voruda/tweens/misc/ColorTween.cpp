/*
 * Blends a start colour into an end colour and hands the result to an optional sprite. `tween`
 * stores both ends and starts the tween; each `update` runs the base step first, because the blend
 * reads the `scale` it leaves behind, then rebuilds the whole colour from the two ends. No
 * rounding error builds up, since the previous colour is never an input.
 */
#include "voruda/tweens/misc/ColorTween.h"

#include <cstdint>

#include "runtime/ClassBuilder.h"
#include "voruda/VorSprite.h"
#include "voruda/tweens/VorTweenManager.h"
#include "runtime/Num.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tweens::misc {

void ColorTween::construct(const runtime::Value& options, const runtime::Ref<VorTweenManager>& manager) {
    VorTween::construct(options, manager);
}

// Nothing here writes to the sprite; `update` is where it receives the colour.
ColorTween* ColorTween::tween(double duration, util::VorColor fromColor, util::VorColor toColor,
                              const runtime::Ref<VorSprite>& sprite) {
    this->duration = duration;
    color = startColor = fromColor;
    endColor = toColor;
    _sprite = sprite;
    start();
    return this;
}

void ColorTween::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    VorTween::update(elapsed);
    // From 255 to 0 at scale 0.3 gives 178.5, cut to 178. The limits matter when an ease drives
    // `scale` outside 0..1: a channel above 255 or below 0 would spill into the neighbouring bytes
    // when packed.
    auto channel = [this](int32_t from, int32_t to) -> uint32_t {
        int32_t c = runtime::Num::toInt((to - from) * scale + from);
        return static_cast<uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c);
    };
    uint32_t red = channel(startColor.get_red(), endColor.get_red());
    uint32_t green = channel(startColor.get_green(), endColor.get_green());
    uint32_t blue = channel(startColor.get_blue(), endColor.get_blue());
    uint32_t alpha = channel(startColor.get_alpha(), endColor.get_alpha());
    // Alpha sits in the top byte, so alpha 255, red 178, green 0 and blue 0 pack to 0xFFB20000.
    color = util::VorColor(alpha << 24 | red << 16 | green << 8 | blue);
    // Locked after the base step, so a callback that destroyed the tween leaves the sprite
    // untouched.
    if (auto s = sprite()) {
        s->set_color(color);
        s->set_alpha(color.get_alpha() / 255.0);
    }
}

void ColorTween::destroy() {
    VorTween::destroy();
    _sprite.reset();
}

runtime::ClassInfo& ColorTween::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.misc.ColorTween", &VorTween::staticClassInfo());
        runtime::ClassBuilder<ColorTween>(i).constructor<runtime::Value, runtime::Ref<VorTweenManager>>();
        // Reflection sees the three colours as plain integers, so the accessors wrap and unwrap
        // the `VorColor` around its `value`.
        auto colorField = [&i](const char* name, util::VorColor ColorTween::*member) {
            i.addField(
                name, [member](runtime::Object& o) { return runtime::Value((static_cast<ColorTween&>(o).*member).value); },
                [member](runtime::Object& o, const runtime::Value& v) {
                    static_cast<ColorTween&>(o).*member = util::VorColor(v.asInt());
                });
        };
        colorField("color", &ColorTween::color);
        colorField("startColor", &ColorTween::startColor);
        colorField("endColor", &ColorTween::endColor);
        i.addProperty("sprite", [](runtime::Object& o) { return runtime::Value(static_cast<ColorTween&>(o).sprite()); });
        i.addMethod("tween", [](runtime::Object& o, const runtime::Values& a) {
            // Arguments left out at the end read as null instead of indexing past the list.
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : runtime::Value(); };
            return runtime::toValue(static_cast<ColorTween&>(o).tween(runtime::fromValue<double>(arg(0)),
                                                                      util::VorColor(arg(1).asInt()),
                                                                      util::VorColor(arg(2).asInt()), arg(3).as<VorSprite>()));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::misc
