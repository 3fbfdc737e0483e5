/*
 * Keeps the data of a finished swipe and works out its distance, angle and duration on demand.
 * Nothing derived is stored, so a later change to one of the shared points shows in the next
 * distance or angle. The duration depends just on the two tick values set in construct.
 */
#include "voruda/input/VorSwipe.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::input {

using runtime::Value;

// Must be called when the swipe ends, because the end time is read from the game clock here.
// Without a game the end time is 0.
void VorSwipe::construct(int32_t id, const runtime::Ref<math::VorPoint>& start,
                         const runtime::Ref<math::VorPoint>& end, double startTimeInTicks) {
    ID = id;
    startPosition = start;
    endPosition = end;
    _startTimeInTicks = startTimeInTicks;
    _endTimeInTicks = VorG::game ? VorG::game->ticks : 0;
}

// A swipe made without one of its points measures from (0, 0).
double VorSwipe::get_distance() const {
    // Each missing point counts as (0, 0) by itself: a start of (3, 4) with no end gives sqrt(9 +
    // 16) = 5.
    double dx = (startPosition ? startPosition->x : 0) - (endPosition ? endPosition->x : 0);
    double dy = (startPosition ? startPosition->y : 0) - (endPosition ? endPosition->y : 0);
    return std::sqrt(dx * dx + dy * dy);
}

// Unlike the distance, the angle needs both points and is 0 when either is missing.
double VorSwipe::get_angle() const {
    if (!startPosition || !endPosition) return 0;
    return startPosition->angleBetween(endPosition);
}

// Ticks are milliseconds, so a swipe from tick 1500 to tick 2250 lasts 0.75.
double VorSwipe::get_duration() const {
    return (_endTimeInTicks - _startTimeInTicks) / 1000;
}

std::string VorSwipe::toString() const {
    using util::LabelValuePair;
    return util::VorStringUtil::getDebugString(
        {LabelValuePair::weak("ID", Value(ID)), LabelValuePair::weak("start", Value(startPosition)),
         LabelValuePair::weak("end", Value(endPosition)),
         LabelValuePair::weak("distance", Value(get_distance())),
         LabelValuePair::weak("angle", Value(get_angle())),
         LabelValuePair::weak("duration", Value(get_duration()))});
}

// The info is built on the first call and the same object is returned afterwards. Distance, angle
// and duration are registered with a getter alone, as they have no stored field behind them.
runtime::ClassInfo& VorSwipe::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.VorSwipe", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorSwipe>(i)
            .field("ID", &VorSwipe::ID)
            .field("startPosition", &VorSwipe::startPosition)
            .field("endPosition", &VorSwipe::endPosition)
            .field("_startTimeInTicks", &VorSwipe::_startTimeInTicks)
            .field("_endTimeInTicks", &VorSwipe::_endTimeInTicks)
            .property("distance", &VorSwipe::get_distance)
            .property("angle", &VorSwipe::get_angle)
            .property("duration", &VorSwipe::get_duration)
            .constructor<int32_t, runtime::Ref<math::VorPoint>, runtime::Ref<math::VorPoint>,
                         double>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input
