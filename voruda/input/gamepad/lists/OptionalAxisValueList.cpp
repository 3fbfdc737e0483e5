/*
 * Reads axis values through a weakly held pad, and lets them through only if the mapping flag
 * selected at construction is set.
 */
#include "voruda/input/gamepad/lists/OptionalAxisValueList.h"

#include "voruda/input/gamepad/VorGamepad.h"
#include "voruda/input/gamepad/mappings/VorGamepadMapping.h"

namespace voruda::input::gamepad::lists {

void OptionalAxisValueList::construct(const runtime::Ref<VorGamepad>& gamepad_) {
    gamepad = gamepad_;
}

double OptionalAxisValueList::getAxis(int32_t id) {
    auto pad = gamepad.lock();
    // The member pointer picks the flag out of the pad's current mapping, so a changed mapping
    // takes effect on the next call.
    return pad && (*pad->mapping).*supported_ ? pad->getAxis(id) : 0;
}

bool OptionalAxisValueList::get_isSupported() {
    auto pad = gamepad.lock();
    return pad && (*pad->mapping).*supported_;
}

}  // namespace voruda::input::gamepad::lists
