/*
 * Copies four mouse numbers into a record as they come, with no range check, and registers them
 * for access by name.
 */
#include "voruda/system/replay/MouseRecord.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::replay {

void MouseRecord::construct(int32_t x_, int32_t y_, int32_t button_, int32_t wheel_) {
    x = x_;
    y = y_;
    button = button_;
    wheel = wheel_;
}

runtime::ClassInfo& MouseRecord::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.replay.MouseRecord",
                             &runtime::Object::staticClassInfo());
        // The four constructor types stand for x, y, button and wheel in the order of construct;
        // being all int32_t, they give the compiler no way to notice a changed order.
        runtime::ClassBuilder<MouseRecord>(i)
            .field("x", &MouseRecord::x)
            .field("y", &MouseRecord::y)
            .field("button", &MouseRecord::button)
            .field("wheel", &MouseRecord::wheel)
            .constructor<int32_t, int32_t, int32_t, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::replay
