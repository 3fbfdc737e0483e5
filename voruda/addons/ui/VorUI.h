#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/addons/ui/VorUIGroup.h"

namespace voruda::addons::ui {

namespace interfaces {
class IFireTongue;
class IVorUIState;
class IVorUIWidget;
}  // namespace interfaces

// The layout engine. Its static hook is how every toolkit widget reports events and asks
// questions: they go straight to the leaf UI state, the deepest open sub-state of the game's
// current state, when that one is a UI state. A plain sub-state in front means no leaf, even
// when the state behind it is a UI state; events are then dropped.
class VorUI : public VorUIGroup {
    RUNTIME_CLASS(VorUI)

public:
    // Null when there is no game, no state, or the deepest open screen is no UI state.
    static runtime::Ref<interfaces::IVorUIState> getLeafUIState();
    static void event(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                      const runtime::Ref<runtime::Array>& params = nullptr);
    // The leaf's answer, or null.
    static runtime::Value request(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                                  const runtime::Ref<runtime::Array>& params = nullptr);
    static void forceFocus(bool on, const runtime::Ref<interfaces::IVorUIWidget>& thing);
    // The leaf's "_tongue", read by name; null without a leaf, a tongue, or such a field.
    static runtime::Ref<interfaces::IFireTongue> __getTongue();
};

}  // namespace voruda::addons::ui
