/*
 * A point that stores a new coordinate first and then passes itself to the matching callback, so
 * the callback reads the new value.
 */
#include "voruda/math/VorCallbackPoint.h"

#include "runtime/ClassBuilder.h"

namespace voruda::math {

void VorCallbackPoint::construct(Callback setXCallback, Callback setYCallback, Callback setXYCallback) {
    VorPoint::construct();
    _setXCallback = std::move(setXCallback);
    _setYCallback = std::move(setYCallback);
    _setXYCallback = std::move(setXYCallback);
    // The x callback fills only the slots left empty. Without one, the y and xy callbacks stay as
    // given, and a missing one is skipped.
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

VorPoint* VorCallbackPoint::set(double x_, double y_) {
    VorPoint::set(x_, y_);
    if (_setXYCallback) _setXYCallback.call(*this);
    return this;
}

double VorCallbackPoint::set_x(double value) {
    x = value;
    if (_setXCallback) _setXCallback.call(*this);
    return value;
}

double VorCallbackPoint::set_y(double value) {
    y = value;
    if (_setYCallback) _setYCallback.call(*this);
    return value;
}

// Once the slots are cleared, the setters still store values but call nothing, and whatever the
// callbacks captured is released.
void VorCallbackPoint::destroy() {
    VorPoint::destroy();
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

runtime::ClassInfo& VorCallbackPoint::staticClassInfo() {
    static runtime::ClassInfo info("voruda.math.VorCallbackPoint", &VorPoint::staticClassInfo());
    return info;
}

}  // namespace voruda::math
