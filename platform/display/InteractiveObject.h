#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object that can receive mouse events (when mouseEnabled) and the keyboard focus.
// With mouseEnabled off the object is transparent to the pointer: what lies below it gets
// the events.
class InteractiveObject : public DisplayObject {
    RUNTIME_CLASS(InteractiveObject)
public:
    void construct() { DisplayObject::construct(); }

    bool get_mouseEnabled() const { return mouseEnabled_; }
    bool set_mouseEnabled(bool v) { return mouseEnabled_ = v; }
    bool get_doubleClickEnabled() const { return doubleClickEnabled_; }
    bool set_doubleClickEnabled(bool v) { return doubleClickEnabled_ = v; }
    bool get_tabEnabled() const { return tabEnabled_; }
    bool set_tabEnabled(bool v) { return tabEnabled_ = v; }
    int32_t get_tabIndex() const { return tabIndex_; }
    int32_t set_tabIndex(int32_t v) { return tabIndex_ = v; }

protected:
    HitResult hitLocal(const geom::Point& stagePoint, const geom::Matrix& world,
                       const geom::Point& point) override;

private:
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
    int32_t tabIndex_ = -1;
};

}  // namespace platform::display
