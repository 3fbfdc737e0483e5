#pragma once

namespace voruda::addons::ui::interfaces {

// A widget that reads the pointer itself and can be told not to (the layout silences every
// other clickable widget while a drop-down menu holds the focus).
class IVorUIClickable {
public:
    virtual ~IVorUIClickable() = default;
    virtual bool get_skipButtonUpdate() const = 0;
    virtual bool set_skipButtonUpdate(bool value) = 0;
};

}  // namespace voruda::addons::ui::interfaces
