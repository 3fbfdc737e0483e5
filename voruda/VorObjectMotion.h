#pragma once

// The inline parts of the object's update: its plain way and the motion step's short way, which
// VorObject::update and VorSprite::update both do inline (see VorObjectMotion.cpp for the rest).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "voruda/VorObject.h"
#include "voruda/util/VorPath.h"

namespace voruda {

// Whether two angles have the same bits (+0 and -0 differ; a NaN is equal only to the same NaN).
inline bool sameAngleBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The motion step of an object that only its velocity moves: no angular velocity, acceleration or
// drag (each +0), no acceleration or drag on either axis (zeros of either sign), a finite velocity
// within a cap it does not reach, in a point of exactly VorPoint, the object's own position and
// angle setters, and no geometry watcher. There computeVelocity gives each axis its velocity
// back, each half step is +0, the angle's setter would store the angle it holds, and nothing but
// the engine's own sums runs, so the full step comes down to these, bit for bit: the velocity
// plus +0 (a -0 comes out +0, as v + 0.5 * (v - v) gives it) and the position moved by it. False,
// with nothing changed, for anything else (a NaN or an infinity among the numbers included),
// which takes the full step. With `anyPlainPoint` false only one of the object's own points counts
// as a plain velocity (told without reading its class); another plain one is then refused too.
template <bool anyPlainPoint>
[[gnu::always_inline]] inline bool VorObject::movedByVelocityAlone(double elapsed) {
    if ((std::bit_cast<uint64_t>(angularVelocity) | std::bit_cast<uint64_t>(angularAcceleration) |
         std::bit_cast<uint64_t>(angularDrag)) != 0)
        return false;
    // The full step's turn with a +0 angular velocity (its bits are all zero here): the angle
    // back, unless the product is a NaN (an infinite or NaN step) or the sum turns a -0 angle
    // into +0.
    const double turned = angle + 0.0 * elapsed;
    if (!sameAngleBits(turned, angle) || turned != turned) return false;
    math::VorPoint* const moving = velocity.get();
    const math::VorPoint* const speeding = acceleration.get();
    const math::VorPoint* const slowing = drag.get();
    const math::VorPoint* const cap = maxVelocity.get();
    if (!moving || !speeding || !slowing || !cap) return false;
    // Zeros of either sign: nothing left of the four numbers' bits once their sign is shifted out.
    // Saves 7.0 instructions a sprite a frame against four plain comparisons (the sprite bench's count).
    if (((std::bit_cast<uint64_t>(speeding->x) | std::bit_cast<uint64_t>(speeding->y) |
          std::bit_cast<uint64_t>(slowing->x) | std::bit_cast<uint64_t>(slowing->y))
         << 1) != 0)
        return false;
    // Within the cap and finite at once: an infinite cap counts as the largest finite number, and
    // a NaN cap (std::min keeps its first argument) or velocity fails the comparison.
    constexpr double kLargest = std::numeric_limits<double>::max();
    const double vx = moving->x;
    const double vy = moving->y;
    if (!(std::fabs(vx) <= std::min(cap->x, kLargest) && std::fabs(vy) <= std::min(cap->y, kLargest))) return false;
    // Facts not yet read send the object the full way, which reads them.
    constexpr uint8_t kPlainStep = kClassFactsKnown | kKeepsSetX | kKeepsSetY | kSameAngleChangesNothing;
    if (_geometryWatched || (_classFacts & kPlainStep) != kPlainStep) return false;
    if (anyPlainPoint ? !isPlainPoint(*moving) : !isOwnPart(moving)) return false;
    const double halfX = vx + 0.0;
    const double halfY = vy + 0.0;
    moving->x = halfX;
    moving->y = halfY;
    x = x + halfX * elapsed;
    y = y + halfY * elapsed;
    return true;
}

// The update's plain way, as far as it goes: `last` set where it is one of the object's own
// points, then, without an active path, the short motion step (its velocity one of the object's
// own points, when it moves) and `touching` moved on. Where it stops it tells the stage the full
// update goes on from (updateFrom), nothing of that stage done; what it did the full update would
// have done the same way.
[[gnu::always_inline]] inline VorObject::UpdateStage VorObject::updatePlainly(double elapsed) {
    math::VorPoint* const start = last.get();
    if (!isOwnPart(start)) return UpdateStage::kFromStart;
    start->x = x;
    start->y = y;
    if (const util::VorPath* const steering = path.get(); steering && steering->active)
        return UpdateStage::kFromPath;
    if (moves && !movedByVelocityAlone<false>(elapsed)) return UpdateStage::kFromMotion;
    wasTouching = touching;
    touching = NONE;
    return UpdateStage::kDone;
}

}  // namespace voruda
