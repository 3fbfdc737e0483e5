#pragma once

// What the focus cursor's source files share that no caller sees. Part of the toolkit's own
// sources, not of its public headers.

#include <cstdint>

#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUICursor.h"

namespace voruda::addons::ui::detail {

inline int32_t cursorCount(const VorUICursor::Widgets* widgets) {
    return widgets ? static_cast<int32_t>(widgets->size()) : 0;
}

// The whole object's address, which names a widget whatever interface it is held by.
inline const void* cursorAddress(const VorUICursor::WidgetRef& widget) {
    return widget ? dynamic_cast<const void*>(widget.get()) : nullptr;
}

// Whether the widget was destroyed (its own destroy, a group's, a layout's).
inline bool cursorDestroyed(const VorUICursor::WidgetRef& widget) {
    auto* sprite = dynamic_cast<const VorSprite*>(widget.get());
    return sprite && sprite->isDestroyed();
}

}  // namespace voruda::addons::ui::detail
