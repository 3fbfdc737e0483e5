#pragma once

#include "runtime/Ref.h"

namespace voruda::addons::ui {
class VorUIText;
}

namespace voruda::addons::ui::interfaces {

// A widget with a text caption, shown by a text widget of its own.
class ILabeled {
public:
    virtual ~ILabeled() = default;
    // Null when there is no caption.
    virtual runtime::Ref<VorUIText> getLabel() = 0;
    // Answers the caption widget now in use.
    virtual runtime::Ref<VorUIText> setLabel(const runtime::Ref<VorUIText>& value) = 0;
};

}  // namespace voruda::addons::ui::interfaces
