/*
 * Builds and runs the notice screen that leads to the title menu. create sets up the shared tile
 * transitions the first time, lays down the background and two texts, and leaves the waiting and
 * fading to Fade's timers and tweens. One of those timers sets ready, and from then on update
 * polls mouse and keyboard and asks for the next state. ready and hasClicked work as a pair: the
 * first opens the gate for input and the second closes it after one press.
 */
#include "game/DisclaimerState.h"

#include <string>

#include "game/Fade.h"
#include "game/TitleState.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/transition/GraphicTransTileDiamond.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/input/VorKeyManager.h"
#include "voruda/input/keyboard/VorKeyList.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"

namespace game {

namespace {

using voruda::addons::transition::TransitionData;

// The default tile transition: its own data and tile description, sharing the direction and the
// tile graphic.
runtime::Ref<TransitionData> disclaimerTiles(const runtime::Ref<voruda::math::VorPoint>& direction,
                                             const runtime::Ref<voruda::graphics::VorGraphic>& tile) {
    return runtime::make<TransitionData>("tiles", voruda::util::VorColor(0xFF545D3Eu), 1.0, direction,
                                         TransitionData::tileDescription(runtime::Value(tile), 32, 32));
}

runtime::Ref<voruda::text::VorText> disclaimerText(double y, const std::string& content) {
    // A tenth of the width stays free on each side: on a screen 480 wide the field starts at 48
    // and is 384 wide, so text centred in the field is also centred on the screen.
    const double w = voruda::VorG::width;
    auto text = runtime::make<voruda::text::VorText>(0.1 * w, y, 0.8 * w, content);
    text->set_color(voruda::util::VorColor(0xD2DBB5u));
    text->set_alignment(std::string("center"));
    return text;
}

}  // namespace

bool DisclaimerState::hasInit = false;

void DisclaimerState::reset() {
    // Only the flag goes back; defaults already built stay in place until the next create replaces
    // them.
    hasInit = false;
}

void DisclaimerState::construct(const runtime::Ref<TransitionData>& transIn,
                                const runtime::Ref<TransitionData>& transOut) {
    ready = hasClicked = false;
    VorUIState::construct(transIn, transOut);
}

void DisclaimerState::create() {
    VorUIState::create();
    ready = false;
    using voruda::addons::transition::VorTransitionableState;
    if (!hasInit) {
        hasInit = true;
        // Made outside the pool and kept for the program's life: nothing puts it back.
        auto direction = runtime::make<voruda::math::VorPoint>(1, 1);
        auto tile = voruda::graphics::VorGraphic::fromClass(
            &voruda::addons::transition::GraphicTransTileDiamond::staticClassInfo());
        // Both stored defaults keep naming this graphic after the screen is gone, so it is marked
        // to persist and not to be destroyed when unused; later transitions still draw with it.
        tile->persist = true;
        tile->set_destroyOnNoUse(false);
        VorTransitionableState::defaultTransIn = disclaimerTiles(direction, tile);
        VorTransitionableState::defaultTransOut = disclaimerTiles(direction, tile);
    }
    auto bg = runtime::make<voruda::VorSprite>(0, 0);
    bg->makeGraphic(voruda::VorG::width, voruda::VorG::height, voruda::util::VorColor(0xFF727C58u));
    add(bg);
    // The first screen is constructed before the defaults exist, so they are picked up here. This
    // also replaces any transitions that were given to construct.
    transIn = VorTransitionableState::defaultTransIn;
    transOut = VorTransitionableState::defaultTransOut;
    // The timer can fire after the screen is gone, so it holds a weak reference and does nothing
    // when the lock fails.
    runtime::WeakRef<DisclaimerState> self = selfAs<DisclaimerState>();
    Fade::after(5, [self] {
        if (auto state = self.lock()) state->ready = true;
    });

    const double h = voruda::VorG::height;
    auto notice = disclaimerText(0.3 * h,
                                 "This is a work of fiction. Names, characters, businesses, places, events and "
                                 "incidents are either the products of the author\u2019s imagination or used in a "
                                 "fictitious manner. Any resemblance to actual persons, living or dead, or to actual "
                                 "events is entirely coincidental. \n\n This game contains some violence. Viewer "
                                 "discretion is advised.");
    add(notice);
    notice->set_alpha(0);
    // Starts at 0.5 s and is fully opaque at 3.5 s.
    Fade::easedTo(runtime::Value(notice), 1, 3, 0.5);
    auto prompt = disclaimerText(0.7 * h, "Press any key to continue.");
    add(prompt);
    prompt->set_alpha(0);
    // Runs from 4 s to 7 s, so a press is already taken while the prompt is still fading in.
    Fade::easedTo(runtime::Value(prompt), 1, 3, 4);
}

void DisclaimerState::update(double elapsed) {
    // hasClicked stays set once a press is taken, so a second press during the transition out
    // cannot ask for another TitleState.
    if (ready && !hasClicked) {
        // A missing mouse or keyboard counts as not pressed.
        const bool clicked = voruda::VorG::mouse && voruda::VorG::mouse->get_justPressed();
        const bool pressed = voruda::VorG::keys && voruda::VorG::keys->justPressed->get_ANY();
        if (clicked || pressed) {
            hasClicked = true;
            voruda::VorG::switchState(runtime::make<TitleState>());
        }
    }
    VorUIState::update(elapsed);
}

runtime::ClassInfo& DisclaimerState::staticClassInfo() {
    // The lambda runs once, on the first call; later calls return the same descriptor.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.DisclaimerState", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<DisclaimerState>(i)
            .field("ready", &DisclaimerState::ready)
            .field("hasClicked", &DisclaimerState::hasClicked)
            .staticField("hasInit", &DisclaimerState::hasInit)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace game
