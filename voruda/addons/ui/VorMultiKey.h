#pragma once

#include "voruda/addons/ui/VorBaseMultiInput.h"

namespace voruda::addons::ui {

// A keyboard binding: a key code with combo and forbidden key codes, read from the engine's
// keyboard (no keyboard: never pressed).
class VorMultiKey : public VorBaseMultiInput {
    RUNTIME_CLASS(VorMultiKey)

public:
    bool checkJustPressed() override;
    bool checkJustReleased() override;
    // The keyboard counts a key in its just-pressed step as pressed too.
    bool checkPressed() override;
    bool checkCombos(bool value) override;
    bool checkForbiddens(bool value) override;
};

}  // namespace voruda::addons::ui
