#pragma once

#include <cstdint>
#include <string>

#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/text/VorText.h"

namespace game {

// A speech panel: a box, its line of text and a small pointer under the box, placed and faded
// together. A line types itself out one character (code point) per update step, with a typing
// tick at most every five steps; a click completes a line that is still typing. The panel knows
// nothing of dialogue nodes.
class DialogPanel : public voruda::group::VorTypedGroup {
    RUNTIME_CLASS(DialogPanel)

public:
    // Seconds of the show and hide fades.
    static constexpr double TWEEN_DURATION = 0.25;
    // Position codes: the interrogator's panel at the bottom, the suspect's at the top.
    static constexpr double PLAYER = 1;
    static constexpr double ENEMY = 2;

    // The box (300 × 60), the text (280 wide) and the pointer, fully opaque, at (0, 0).
    void construct();

    // Clears the visible text and starts typing `line` from the next update step.
    void startText(const std::string& line);
    // Completes a line that is typing and answers true; false, changing nothing, otherwise.
    bool clickText();
    // Completes the line whatever the panel is doing.
    void forceFinish();
    // Types the remembered line again from its start, without clearing the visible text.
    void startAnimate();
    // The members' update, then one typewriter step.
    void update(double elapsed) override;
    void addTo(const runtime::Ref<voruda::group::VorTypedGroup>& group);
    // Fade all three members in or out over TWEEN_DURATION, or set them at once. Neither
    // touches visibility or typing, and a new fade leaves a running one alone.
    void show(bool instant = false);
    void hide(bool instant = false);
    // Puts the box's top-left corner at (x, y) and the text and pointer beside it.
    void setPos(double x, double y);
    // Centred across the game; at the top for ENEMY (2), at the bottom for anything else.
    void setToMiddle(int32_t pos);

    runtime::Ref<voruda::text::VorText> text;
    std::string stringText;
    std::string stringTextTemp;
    runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> bg;
    bool isAnimating = false;
    bool isFinishedAnimating = false;
    runtime::Ref<voruda::VorSprite> dialogPointer;
    int32_t soundCooldown = 0;

private:
    void finishLine();
    void fadeTo(double alpha, bool instant);
};

}  // namespace game
