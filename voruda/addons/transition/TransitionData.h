#pragma once

#include <cstdint>
#include <string>

#include "runtime/AnonObject.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorColor.h"

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::addons::transition {

// What a screen transition looks like: its kind ("fade", "tiles", or "none" for no transition),
// colour, length, sweep direction, the tile sheet for tiles, the fade's tween options and the
// area the tiles cover. The transitions that play it write into it: the tiles fill in a missing
// tile description, the fade stores its completion callback in the tween options.
//
// The tile description is a record read by name: "asset" (anything a sprite's loadGraphic takes;
// null for the diamond tiles), "width" and "height" (the frame size) and, optionally,
// "frameRate" (frames per second of the tile animations, 40 without the key).
class TransitionData : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(TransitionData)

public:
    // A null direction becomes a new point (0, 0); a null region a new rectangle over the game
    // area as it is now (a later resize does not change it).
    void construct(const std::string& type = "fade", util::VorColor color = util::VorColor(0xFFFFFFFFu),
                   double duration = 1.0, const runtime::Ref<math::VorPoint>& direction = nullptr,
                   const runtime::Ref<runtime::AnonObject>& tileData = nullptr,
                   const runtime::Ref<math::VorRect>& region = nullptr);

    // A tile description with the given keys; a frame rate below 0 leaves "frameRate" out.
    static runtime::Ref<runtime::AnonObject> tileDescription(const runtime::Value& asset, int32_t width,
                                                              int32_t height, int32_t frameRate = -1);

    // Drops the description, the direction and the region, and clears the tween options'
    // "onComplete" and "ease" before dropping them too.
    void destroy() override;

    std::string type = "fade";
    runtime::Ref<runtime::AnonObject> tileData;
    util::VorColor color = util::VorColor(0xFFFFFFFFu);
    double duration = 1.0;
    runtime::Ref<math::VorPoint> direction;
    runtime::Ref<runtime::AnonObject> tweenOptions;
    runtime::Ref<math::VorRect> region;
};

}  // namespace voruda::addons::transition
