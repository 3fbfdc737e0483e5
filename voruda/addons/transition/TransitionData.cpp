/*
 * Holds the settings of a transition and makes them reachable by name at run time. construct fills
 * in a direction and a region when none is given and makes a fresh record of tween options, which
 * the fade later completes and hands to its tween. Creation by name goes through
 * createTransitionData, which supplies the same defaults as construct before calling it. After
 * destroy the direction, region and options are null, and code that reads them has to allow for
 * that.
 */
#include "voruda/addons/transition/TransitionData.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::addons::transition {

using runtime::AnonObject;
using runtime::Ref;
using runtime::Value;

void TransitionData::construct(const std::string& type_, util::VorColor color_, double duration_,
                               const Ref<math::VorPoint>& direction_, const Ref<AnonObject>& tileData_,
                               const Ref<math::VorRect>& region_) {
    type = type_;
    color = color_;
    duration = duration_;
    // A point passed in is shared, not copied: later changes to it show through this data.
    direction = direction_ ? direction_ : runtime::make<math::VorPoint>(0, 0);
    tileData = tileData_;
    region = region_ ? region_ : runtime::make<math::VorRect>(0, 0, VorG::width, VorG::height);
    tweenOptions = AnonObject::make();
    tweenOptions->set("onComplete", Value());
}

Ref<AnonObject> TransitionData::tileDescription(const Value& asset, int32_t width, int32_t height,
                                                int32_t frameRate) {
    auto description = AnonObject::make();
    description->set("asset", asset);
    description->set("width", Value(width));
    description->set("height", Value(height));
    // The tiles test for the key itself, so it must be absent, not null, for their default rate to
    // apply.
    if (frameRate >= 0) description->set("frameRate", Value(frameRate));
    return description;
}

void TransitionData::destroy() {
    tileData = nullptr;
    direction = nullptr;
    // Null after a first destroy. The callback is cleared because a tween may still hold this
    // record.
    if (tweenOptions) {
        tweenOptions->set("onComplete", Value());
        tweenOptions->set("ease", Value());
    }
    tweenOptions = nullptr;
    region = nullptr;
}

namespace {

// By-name creation with the constructor's defaults for the arguments left out.
Ref<runtime::Object> createTransitionData(const runtime::Values& args) {
    // Arguments left out and null ones are treated alike: no arguments at all gives a white fade
    // of 1 second.
    auto at = [&](std::size_t i) { return i < args.size() ? args[i] : Value(); };
    const Value type = at(0), color = at(1), duration = at(2);
    return runtime::make<TransitionData>(
        type.isNull() ? std::string("fade") : runtime::fromValue<std::string>(type),
        color.isNull() ? util::VorColor(0xFFFFFFFFu) : util::VorColor(runtime::fromValue<int32_t>(color)),
        duration.isNull() ? 1.0 : runtime::fromValue<double>(duration),
        runtime::fromValue<Ref<math::VorPoint>>(at(3)), runtime::fromValue<Ref<AnonObject>>(at(4)),
        runtime::fromValue<Ref<math::VorRect>>(at(5)));
}

}  // namespace

runtime::ClassInfo& TransitionData::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.TransitionData", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<TransitionData>(i)
            .field("type", &TransitionData::type)
            .field("tileData", &TransitionData::tileData)
            .field("duration", &TransitionData::duration)
            .field("direction", &TransitionData::direction)
            .field("tweenOptions", &TransitionData::tweenOptions)
            .field("region", &TransitionData::region)
            .method("destroy", &TransitionData::destroy);
        // The colour travels as a signed 32-bit integer, so opaque white, 0xFFFFFFFF, reads as -1,
        // and writing -1 restores it.
        i.addField(
            "color", [](runtime::Object& o) { return Value(int32_t(static_cast<TransitionData&>(o).color)); },
            [](runtime::Object& o, const Value& v) {
                static_cast<TransitionData&>(o).color = util::VorColor(runtime::fromValue<int32_t>(v));
            });
        i.setFactory(createTransitionData);
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
