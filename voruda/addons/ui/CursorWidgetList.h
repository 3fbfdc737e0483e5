#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace voruda::addons::ui {

// One widget list of the focus cursor: the whole-pixel bounding box of its widgets when the
// list was registered, and the widgets, kept sorted.
class CursorWidgetList : public runtime::Object {
    RUNTIME_CLASS(CursorWidgetList)

public:
    void construct(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<runtime::Ref<interfaces::IVorUIWidget>> widgets;
};

}  // namespace voruda::addons::ui
