/*
 * Builds the parts of a pop-up and runs their fades. No part is stored here, so the caller has to
 * keep the refs it gets and hand the same three back to fade them.
 */
#include "game/PopupParts.h"

#include "game/Fade.h"
#include "game/Sprites.h"
#include "runtime/Value.h"

namespace game {

runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> PopupParts::makeBox() {
    auto box = Sprites::box(BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT);
    box->set_alpha(0);
    return box;
}

runtime::Ref<voruda::VorSprite> PopupParts::makeMap() {
    auto map = Sprites::image(-4, 26, "assets/images/mapcase.png");
    map->set_alpha(0);
    return map;
}

runtime::Ref<voruda::text::VorText> PopupParts::makeText(const std::string& content) {
    // The text starts at 240, 40 and is 220 wide, which leaves a margin of 10 on both sides within
    // the box.
    auto text = runtime::make<voruda::text::VorText>(BOX_X + 10, BOX_Y + 10, BOX_WIDTH - 20, content);
    text->set_alpha(0);
    return text;
}

void PopupParts::fadeIn(const runtime::Ref<voruda::VorSprite>& map,
                        const runtime::Ref<voruda::addons::ui::VorUI9SliceSprite>& box,
                        const runtime::Ref<voruda::text::VorText>& text) {
    // Each fade starts 0.1 s before the previous one ends, and the whole entrance takes 0.8 + 0.5
    // = 1.3 s.
    Fade::easedTo(runtime::Value(map), 1, FADE, 0);
    Fade::easedTo(runtime::Value(box), 1, FADE, 0.4);
    Fade::easedTo(runtime::Value(text), 1, FADE, 0.8);
}

void PopupParts::fadeOut(const runtime::Ref<voruda::VorSprite>& map,
                         const runtime::Ref<voruda::addons::ui::VorUI9SliceSprite>& box,
                         const runtime::Ref<voruda::text::VorText>& text) {
    // All three share one default delay, so they fade together.
    Fade::easedTo(runtime::Value(map), 0, FADE);
    Fade::easedTo(runtime::Value(box), 0, FADE);
    Fade::easedTo(runtime::Value(text), 0, FADE);
}

}  // namespace game
