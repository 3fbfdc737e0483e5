/*
 * Lays a dimmed backdrop and a fixed caption over the screen, then polls the keyboard each update
 * and closes itself on a P press, from its second update on.
 */
#include "examples/PauseSubState.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/text/VorText.h"

namespace examples {

void PauseSubState::construct() {
    // The top byte is alpha: 0x99 is 153 of 255, so black at 60% leaves the maze visible.
    VorSubState::construct(voruda::util::VorColor(0x99000000u));
}

void PauseSubState::create() {
    auto text = runtime::make<voruda::text::VorText>(0, 130, voruda::VorG::width,
                                                     std::string("Paused - P to go on"), 16);
    text->set_alignment(std::string("center"));
    // Factor 0 ignores camera scroll, which follows the player in the maze.
    text->scrollFactor->set(0, 0);
    add(text);
}

void PauseSubState::update(double elapsed) {
    VorSubState::update(elapsed);
    // The press that opened the pause is still "just pressed" in its first update.
    if (armed && voruda::VorG::keys->anyJustPressed({{voruda::input::keyboard::VorKey::P}}))
        close();
    // Set after the check, so the first update can't close.
    armed = true;
}

runtime::ClassInfo& PauseSubState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("examples.PauseSubState", &voruda::VorSubState::staticClassInfo());
        runtime::ClassBuilder<PauseSubState>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace examples
