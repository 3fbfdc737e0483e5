#pragma once

#include <string>

#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/text/VorText.h"

namespace game {

// What the case file and the report share: the map on the left, the 240 × 230 box on the right
// with its text, and the way the three fade in (map, box, text, 0.4 s apart) and out.
class PopupParts {
public:
    static constexpr double BOX_X = 230;
    static constexpr double BOX_Y = 30;
    static constexpr double BOX_WIDTH = 240;
    static constexpr double BOX_HEIGHT = 230;
    // Seconds of every pop-up fade.
    static constexpr double FADE = 0.5;

    // Each made transparent.
    static runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> makeBox();
    static runtime::Ref<voruda::VorSprite> makeMap();
    static runtime::Ref<voruda::text::VorText> makeText(const std::string& content);

    static void fadeIn(const runtime::Ref<voruda::VorSprite>& map,
                       const runtime::Ref<voruda::addons::ui::VorUI9SliceSprite>& box,
                       const runtime::Ref<voruda::text::VorText>& text);
    static void fadeOut(const runtime::Ref<voruda::VorSprite>& map,
                        const runtime::Ref<voruda::addons::ui::VorUI9SliceSprite>& box,
                        const runtime::Ref<voruda::text::VorText>& text);
};

}  // namespace game
