#pragma once

#include <cstdint>
#include <string>

#include "runtime/Ref.h"
#include "voruda/VorBasic.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/text/VorText.h"

namespace game {

// The game's hover label: a speech bubble (a box sized to its text, the text centred in it and a
// pointer under the box) standing just above a point, normally a button's top centre. Its owner
// shows and hides it from the button's over and out callbacks; visibility is only alpha.
class Tooltip : public voruda::group::VorTypedGroup {
    RUNTIME_CLASS(Tooltip)

public:
    // The text, a placeholder box and the pointer, in that order, all transparent; disabled.
    void construct();

    // A new box of 6 × characters + 40 by 30 for the text, its pointer just above (x, y); the
    // previous box is taken out and destroyed. Enables the tooltip; alpha is left alone.
    void setTooltipText(const std::string& label, double x, double y);
    // Drawing order by y: order when a stands above b, -order when below, 0 when level.
    static int32_t sortFunc(int32_t order, const runtime::Ref<voruda::VorBasic>& a,
                            const runtime::Ref<voruda::VorBasic>& b);
    // Fades the bubble in, if the tooltip is enabled.
    void show();
    // Fades the bubble out, enabled or not.
    void hide();
    void disableTooltip();

    bool enableTooltip = false;
    runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> bg;
    runtime::Ref<voruda::VorSprite> dialogPointer;
    runtime::Ref<voruda::text::VorText> tf;

private:
    void fadeTo(double alpha);
};

}  // namespace game
