#pragma once

namespace voruda::input {

// Anything that can be asked for a press state: a key, a mouse or gamepad button, a widget.
class IVorInput {
public:
    virtual ~IVorInput() = default;
    virtual bool get_justReleased() = 0;
    virtual bool get_released() = 0;
    virtual bool get_pressed() = 0;
    virtual bool get_justPressed() = 0;
};

}  // namespace voruda::input
