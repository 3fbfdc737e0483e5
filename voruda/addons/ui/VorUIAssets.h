#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/StringMap.h"

namespace voruda::addons::ui {

// The toolkit's default skins: the ids of the embedded images widgets use when given none, the
// nine-slice grids of the default button and tab skins (x1, y1, x2, y2 inside one 18 × 18
// frame) and the ids of the three default layouts (without ".xml"). Widgets use these texts as
// they stand.
class VorUIAssets : public runtime::Object {
    RUNTIME_CLASS(VorUIAssets)

public:
    static constexpr const char* IMG_BUTTON = "voruda/voruda-ui/img/button.png";
    static constexpr const char* IMG_BUTTON_ARROW_DOWN = "voruda/voruda-ui/img/button_arrow_down.png";
    static constexpr const char* IMG_BUTTON_ARROW_LEFT = "voruda/voruda-ui/img/button_arrow_left.png";
    static constexpr const char* IMG_BUTTON_ARROW_RIGHT = "voruda/voruda-ui/img/button_arrow_right.png";
    static constexpr const char* IMG_BUTTON_ARROW_UP = "voruda/voruda-ui/img/button_arrow_up.png";
    static constexpr const char* IMG_BUTTON_THIN = "voruda/voruda-ui/img/button_thin.png";
    static constexpr const char* IMG_BUTTON_TOGGLE = "voruda/voruda-ui/img/button_toggle.png";
    static constexpr int32_t IMG_BUTTON_SIZE = 18;
    static constexpr const char* IMG_CHECK_MARK = "voruda/voruda-ui/img/check_mark.png";
    static constexpr const char* IMG_CHECK_BOX = "voruda/voruda-ui/img/check_box.png";
    static constexpr const char* IMG_CHROME = "voruda/voruda-ui/img/chrome.png";
    static constexpr const char* IMG_CHROME_LIGHT = "voruda/voruda-ui/img/chrome_light.png";
    static constexpr const char* IMG_CHROME_FLAT = "voruda/voruda-ui/img/chrome_flat.png";
    static constexpr const char* IMG_CHROME_INSET = "voruda/voruda-ui/img/chrome_inset.png";
    static constexpr const char* IMG_RADIO = "voruda/voruda-ui/img/radio.png";
    static constexpr const char* IMG_RADIO_DOT = "voruda/voruda-ui/img/radio_dot.png";
    static constexpr const char* IMG_TAB = "voruda/voruda-ui/img/tab.png";
    static constexpr const char* IMG_TAB_BACK = "voruda/voruda-ui/img/tab_back.png";
    static constexpr const char* IMG_BOX = "voruda/voruda-ui/img/box.png";
    static constexpr const char* IMG_DROPDOWN = "voruda/voruda-ui/img/dropdown_mark.png";
    static constexpr const char* IMG_PLUS = "voruda/voruda-ui/img/plus_mark.png";
    static constexpr const char* IMG_MINUS = "voruda/voruda-ui/img/minus_mark.png";
    static constexpr const char* IMG_HILIGHT = "voruda/voruda-ui/img/hilight.png";
    static constexpr const char* IMG_INVIS = "voruda/voruda-ui/img/invis.png";
    static constexpr const char* IMG_SWATCH = "voruda/voruda-ui/img/swatch.png";
    static constexpr const char* IMG_TOOLTIP_ARROW = "voruda/voruda-ui/img/tooltip_arrow.png";
    static constexpr const char* IMG_FINGER_SMALL = "voruda/voruda-ui/img/finger_small.png";
    static constexpr const char* IMG_FINGER_BIG = "voruda/voruda-ui/img/finger_big.png";

    static constexpr const char* SLICE9_BUTTON = "6,6,11,11";
    static constexpr const char* SLICE9_BUTTON_THIN = "2,2,15,15";
    static constexpr const char* SLICE9_BUTTON_TOGGLE = "6,6,11,11";
    static constexpr const char* SLICE9_TAB = "6,6,11,11";

    static constexpr const char* XML_DEFAULTS_ID = "voruda/voruda-ui/xml/defaults";
    static constexpr const char* XML_DEFAULT_POPUP_ID = "voruda/voruda-ui/xml/default_popup";
    static constexpr const char* XML_DEFAULT_LOADING_SCREEN_ID = "voruda/voruda-ui/xml/default_loading_screen";

    // Kept for layouts that read or write it by name; nothing here uses it. Absent at start.
    static runtime::Ref<runtime::StringMap> index_size;

    // Back to the start-up value (index_size absent).
    static void reset();
};

}  // namespace voruda::addons::ui
