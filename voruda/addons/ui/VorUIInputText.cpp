/*
 * Puts an editable text field into the toolkit: construction ends by noting the field with VorUI,
 * and resizing and redrawing run their work through VorUI::makePictures under the labels "resize"
 * and "redraw". An edit reaches onChange as an action name, goes through the base field's handling
 * first, and is then translated into one or two VorUI events.
 */
#include "voruda/addons/ui/VorUIInputText.h"

#include "runtime/ClassBuilder.h"
#include "voruda/addons/ui/VorUI.h"

namespace voruda::addons::ui {

using runtime::Value;

void VorUIInputText::construct(double x_, double y_, int32_t fieldWidth, OptString text_, int32_t size,
                               int32_t textColor, int32_t backgroundColor_, bool embeddedFont) {
    // Set before the base's construct, so code run from there already sees the flag on, even where
    // it had been turned off.
    broadcastToVorUI = true;
    VorInputText::construct(x_, y_, fieldWidth, std::move(text_), size, textColor, backgroundColor_, embeddedFont);
    VorUI::noteMade(*this);
}

void VorUIInputText::resize(double w, double h) {
    VorUI::makePictures(*this, "resize", [&] {
        set_width(w);
        set_height(h);
        calcFrame();
    });
}

void VorUIInputText::onChange(const std::string& action) {
    // Held: the callback may take the field away; the events come after it.
    const Value sender(std::static_pointer_cast<runtime::Object>(shared_from_this()));
    VorInputText::onChange(action);
    // Tested after the base call, so a callback that clears the flag silences the events of this
    // same edit.
    if (!broadcastToVorUI) return;
    // Text and params are read at each report, not once: if a handler of the delete event alters
    // the text, the change event that follows carries the altered text.
    auto report = [&](const char* event) { VorUI::event(event, sender, Value(text), params); };
    if (action == ENTER_ACTION) {
        report(ENTER_EVENT);
    } else if (action == BACKSPACE_ACTION || action == DELETE_ACTION) {
        report(DELETE_EVENT);
        report(CHANGE_EVENT);
    } else if (action == INPUT_ACTION) {
        report(INPUT_EVENT);
        report(CHANGE_EVENT);
    }
}

bool VorUIInputText::makePictures(const std::function<void()>& make) {
    return VorUI::makePictures(*this, "redraw", make);
}

runtime::ClassInfo& VorUIInputText::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIInputText", &VorInputText::staticClassInfo());
        runtime::ClassBuilder<VorUIInputText> b(i);
        // The constructor's type list has to keep the order of construct's eight parameters.
        b.staticProperty("CHANGE_EVENT", [] { return std::string(CHANGE_EVENT); })
            .staticProperty("ENTER_EVENT", [] { return std::string(ENTER_EVENT); })
            .staticProperty("DELETE_EVENT", [] { return std::string(DELETE_EVENT); })
            .staticProperty("INPUT_EVENT", [] { return std::string(INPUT_EVENT); })
            .field("name", &VorUIInputText::name)
            .field("broadcastToVorUI", &VorUIInputText::broadcastToVorUI)
            .method("resize", &VorUIInputText::resize)
            .method("onChange", &VorUIInputText::onChange)
            .constructor<double, double, int32_t, OptString, int32_t, int32_t, int32_t, bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
