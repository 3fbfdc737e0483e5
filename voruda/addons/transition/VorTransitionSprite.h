#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Value.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/transition/TransitionStatus.h"

namespace voruda::addons::transition {

// One tile of a tiles transition. Its sheet of n frames gives four animations: "empty" (frame
// 0) and "full" (frame n - 1), both at frame rate 0 so that they end the moment they play, and
// "in" (1 … n - 2) and "out" (n - 2 … 1) at the tile frame rate. After `start` the tile waits
// `_delay` seconds of its own updates, then plays the status it was started with; when that
// animation ends it settles at FULL (after "in") or EMPTY (after "out"). Only the first
// animation end after construction or `start` is acted on.
//
// Tile pixels are white or transparent, so the colour tint gives the tile its colour.
class VorTransitionSprite : public VorSprite {
    RUNTIME_CLASS(VorTransitionSprite)

public:
    static constexpr int32_t DEFAULT_FRAME_RATE = 40;

    // Without a graphic the tile takes the cached diamond sheet, 32 × 32 frames, whatever
    // frame size was passed. The loaded graphic persists across state switches.
    void construct(double x = 0, double y = 0, double delay = 0, const runtime::Value& graphic = {},
                   int32_t graphicWidth = 32, int32_t graphicHeight = 32,
                   int32_t frameRate = DEFAULT_FRAME_RATE);

    void update(double elapsed) override;
    void start(int32_t status);
    void startStatus(int32_t status);
    // Plays the status's animation before `status` changes, so an animation that ends at once
    // reports its end while `status` still holds the previous value.
    void setStatus(int32_t status);
    void onFinishAnim(const std::optional<std::string>& name);
    void onTime();

    double _delay = 0;
    double _count = 0;
    bool _starting = true;
    bool _finished = false;
    int32_t status = TransitionStatus::IN;
    int32_t _newStatus = TransitionStatus::NONE;

private:
    void listenForAnimationEnd();
};

}  // namespace voruda::addons::transition
