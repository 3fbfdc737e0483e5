#pragma once

namespace voruda::addons::ui::interfaces {

// Marks the widgets on which the keyboard and gamepad focus cursor may rest; it has no
// operations.
class ICursorPointable {
public:
    virtual ~ICursorPointable() = default;
};

}  // namespace voruda::addons::ui::interfaces
