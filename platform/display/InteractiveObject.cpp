/*
 * Registers two mouse properties with the runtime, on top of DisplayObject's class info, and
 * answers the hit test of an object by its own content alone.
 */
#include "platform/display/InteractiveObject.h"

#include "runtime/ClassBuilder.h"

namespace platform::display {

runtime::ClassInfo& InteractiveObject::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.InteractiveObject", &DisplayObject::staticClassInfo());
        runtime::ClassBuilder<InteractiveObject>(i)
            .property("mouseEnabled", &InteractiveObject::get_mouseEnabled,
                      &InteractiveObject::set_mouseEnabled)
            .property("doubleClickEnabled", &InteractiveObject::get_doubleClickEnabled,
                      &InteractiveObject::set_doubleClickEnabled);
        return i;
    }();
    return info;
}

DisplayObject::HitResult InteractiveObject::hitLocal(const geom::Point&, const geom::Matrix&,
                                                     const geom::Point& point) {
    // Only the third point is tested, so the other two arguments go unnamed. With the mouse off,
    // hitContent is not called at all and the result stays empty.
    if (!mouseEnabled_ || !hitContent(point.x, point.y)) return {};
    return {true, this};
}

}  // namespace platform::display
