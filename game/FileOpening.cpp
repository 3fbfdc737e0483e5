/*
 * Shows the case papers before the questioning and reports back by closing itself. construct
 * builds and fades in everything at once, and a timer clears isAnimating when clicks may be taken.
 * The click in update starts the fade-out and a second timer that calls close, which lets the
 * opener's closeCallback carry on with the dialogue.
 */
#include "game/FileOpening.h"

#include "game/Fade.h"
#include "game/PopupParts.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

namespace game {

void FileOpening::construct(int32_t level) {
    hasClicked = false;
    VorSubState::construct(voruda::util::VorColor::TRANSPARENT);
    bg = PopupParts::makeBox();
    map = PopupParts::makeMap();
    text = PopupParts::makeText(getCaseText(level));
    // The box is added before the text, so the text draws over it.
    add(bg);
    add(map);
    add(text);
    PopupParts::fadeIn(map, bg, text);
    if (voruda::VorG::sound) voruda::VorG::sound->play(runtime::Value("assets/sounds/SFX_paper.wav"));
    // Blocks clicks while the parts fade in; only the timer below clears it.
    isAnimating = true;
    runtime::WeakRef<FileOpening> self = selfAs<FileOpening>();
    Fade::after(1.3, [self] {
        if (auto popup = self.lock()) popup->isAnimating = false;
    });
}

std::string FileOpening::getCaseText(int32_t level) {
    // PlayState passes level 0 when it has no scenario data, which gives an empty box.
    if (level != 1) return "";
    return "SUSPECT DATA\n"
           "Name : Gorrivan\n"
           "Age : 71 y/o\n"
           "Address : Brennoc Village\n"
           "Occupation : Local Shaman\n"
           "\n"
           "On Friday, December 12, 1986, a badly injured woman was found dead in the forest north of Brennoc.\n"
           "Some ritual tools were found lying at the crime scene.\n"
           "The forensic report gives the cause of death as heavy injuries all over the woman's body.\n"
           "Two days after the finding, the village head filed a report against Gorrivan.";
}

void FileOpening::update(double elapsed) {
    auto& mouse = voruda::VorG::mouse;
    if (mouse && mouse->get_justPressed() && !hasClicked && !isAnimating) {
        // Latched on the first click, so another click during the fade does not start a second
        // fade and a second close.
        hasClicked = true;
        PopupParts::fadeOut(map, bg, text);
        runtime::WeakRef<FileOpening> self = selfAs<FileOpening>();
        // Closing waits for the fade. The weak reference covers a pop-up that has gone before the
        // second is over.
        Fade::after(1, [self] {
            if (auto popup = self.lock()) popup->close();
        });
    }
    VorSubState::update(elapsed);
}

runtime::ClassInfo& FileOpening::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.FileOpening", &voruda::VorSubState::staticClassInfo());
        runtime::ClassBuilder<FileOpening>(i)
            .field("hasClicked", &FileOpening::hasClicked)
            .field("isAnimating", &FileOpening::isAnimating)
            .staticMethod("getCaseText", &FileOpening::getCaseText)
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace game
