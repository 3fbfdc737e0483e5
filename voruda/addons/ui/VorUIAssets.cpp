/*
 * Publishes the default skin ids, grids and layout ids to the runtime's class system, so that code
 * holding only a name can read them. The class info is built on the first call of staticClassInfo
 * and shared from then on. Its text and size entries are getters over constants, while index_size
 * is the one piece of changeable state, registered by its address and cleared by reset.
 */
#include "voruda/addons/ui/VorUIAssets.h"

#include "runtime/ClassBuilder.h"

namespace voruda::addons::ui {

runtime::Ref<runtime::StringMap> VorUIAssets::index_size;

void VorUIAssets::reset() { index_size = nullptr; }

runtime::ClassInfo& VorUIAssets::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIAssets", &runtime::Object::staticClassInfo());
        // Written out by hand, as C++ cannot list a class's constants: a text added to the header
        // needs a row here too before it can be read by name.
        const std::pair<const char*, const char*> texts[] = {
            {"IMG_BUTTON", IMG_BUTTON},
            {"IMG_BUTTON_ARROW_DOWN", IMG_BUTTON_ARROW_DOWN},
            {"IMG_BUTTON_ARROW_LEFT", IMG_BUTTON_ARROW_LEFT},
            {"IMG_BUTTON_ARROW_RIGHT", IMG_BUTTON_ARROW_RIGHT},
            {"IMG_BUTTON_ARROW_UP", IMG_BUTTON_ARROW_UP},
            {"IMG_BUTTON_THIN", IMG_BUTTON_THIN},
            {"IMG_BUTTON_TOGGLE", IMG_BUTTON_TOGGLE},
            {"IMG_CHECK_MARK", IMG_CHECK_MARK},
            {"IMG_CHECK_BOX", IMG_CHECK_BOX},
            {"IMG_CHROME", IMG_CHROME},
            {"IMG_CHROME_LIGHT", IMG_CHROME_LIGHT},
            {"IMG_CHROME_FLAT", IMG_CHROME_FLAT},
            {"IMG_CHROME_INSET", IMG_CHROME_INSET},
            {"IMG_RADIO", IMG_RADIO},
            {"IMG_RADIO_DOT", IMG_RADIO_DOT},
            {"IMG_TAB", IMG_TAB},
            {"IMG_TAB_BACK", IMG_TAB_BACK},
            {"IMG_BOX", IMG_BOX},
            {"IMG_DROPDOWN", IMG_DROPDOWN},
            {"IMG_PLUS", IMG_PLUS},
            {"IMG_MINUS", IMG_MINUS},
            {"IMG_HILIGHT", IMG_HILIGHT},
            {"IMG_INVIS", IMG_INVIS},
            {"IMG_SWATCH", IMG_SWATCH},
            {"IMG_TOOLTIP_ARROW", IMG_TOOLTIP_ARROW},
            {"IMG_FINGER_SMALL", IMG_FINGER_SMALL},
            {"IMG_FINGER_BIG", IMG_FINGER_BIG},
            {"SLICE9_BUTTON", SLICE9_BUTTON},
            {"SLICE9_BUTTON_THIN", SLICE9_BUTTON_THIN},
            {"SLICE9_BUTTON_TOGGLE", SLICE9_BUTTON_TOGGLE},
            {"SLICE9_TAB", SLICE9_TAB},
            {"XML_DEFAULTS_ID", XML_DEFAULTS_ID},
            {"XML_DEFAULT_POPUP_ID", XML_DEFAULT_POPUP_ID},
            {"XML_DEFAULT_LOADING_SCREEN_ID", XML_DEFAULT_LOADING_SCREEN_ID},
        };
        for (const auto& [name, text] : texts) {
            // The table dies with this initialiser, so each getter holds its own copy of the text
            // and not a reference to the loop's variable.
            std::string value = text;
            i.addStatic(name, [value] { return runtime::Value(value); });
        }
        i.addStatic("IMG_BUTTON_SIZE", [] { return runtime::Value(IMG_BUTTON_SIZE); });
        runtime::ClassBuilder<VorUIAssets>(i).staticField("index_size", &index_size);
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
