/*
 * Fills in the box of one widget list and registers the members by name; the box is stored as
 * given, not worked out from the widgets.
 */
#include "voruda/addons/ui/CursorWidgetList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

// The widgets are not touched here: a new object starts with none, and adding some later does not
// move or grow the box.
void CursorWidgetList::construct(int32_t x_, int32_t y_, int32_t width_, int32_t height_) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
}

runtime::ClassInfo& CursorWidgetList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.CursorWidgetList", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<CursorWidgetList>(i)
            .field("x", &CursorWidgetList::x)
            .field("y", &CursorWidgetList::y)
            .field("width", &CursorWidgetList::width)
            .field("height", &CursorWidgetList::height)
            .field("widgets", &CursorWidgetList::widgets)
            .constructor<int32_t, int32_t, int32_t, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
