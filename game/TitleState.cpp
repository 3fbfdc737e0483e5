/*
 * Builds the title menu, wires its five case sheets to their labels and starts the music. `create`
 * makes the buttons first and the labels second, because each label is placed from its finished
 * button. After that the scene is driven by callbacks: pointer over and out fade a label, a click
 * on the first sheet stores a scenario and switches scene, and the end of the introduction track
 * starts the loop.
 */
#include "game/TitleState.h"

#include <string>

#include "game/PlayState.h"
#include "game/Scenario1En.h"
#include "game/Sprites.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/ui/VorButtonEvent.h"

namespace game {

void TitleState::construct(const runtime::Ref<voruda::addons::transition::TransitionData>& transIn,
                           const runtime::Ref<voruda::addons::transition::TransitionData>& transOut) {
    VorUIState::construct(transIn, transOut);
}

// Makes one case sheet, binds its three handlers to this state and adds it to the scene. The
// number picks the image file, so 3 loads "lembaranmainmenu3.png". The caller must keep the
// returned button in the matching member, since the labels are placed from those members later.
runtime::Ref<voruda::ui::VorButton> TitleState::addSheet(double x, double y, int32_t number, Handler onClick,
                                                         Handler onOver, Handler onOut) {
    auto self = selfAs<TitleState>();
    auto button = runtime::make<voruda::ui::VorButton>(x, y, std::string(""), runtime::methodOf(self, onClick));
    button->onOver->callback = runtime::methodOf(self, onOver);
    button->onOut->callback = runtime::methodOf(self, onOut);
    // The whole image as the one frame, whatever the button's state: the sheet sets its size.
    button->loadGraphic(runtime::Value("assets/images/lembaranmainmenu" + std::to_string(number) + ".png"));
    add(button);
    return button;
}

void TitleState::create() {
    VorUIState::create();
    using voruda::addons::transition::VorTransitionableState;
    // Taken when the scene is created, so the defaults in force at that moment apply, whatever
    // transitions `construct` was handed.
    transIn = VorTransitionableState::defaultTransIn;
    transOut = VorTransitionableState::defaultTransOut;
    add(Sprites::image(0, 0, "assets/images/BGmainmenu.png"));
    add(Sprites::image(68, 50, "assets/images/logotitle.png"));
    // Created, added and drawn in this order: the sheets overlap, later ones on top.
    btn3 = addSheet(208, 218, 3, &TitleState::onClickBtn3, &TitleState::onOverBtn3, &TitleState::onOutBtn3);
    // The number, the handlers and the member must agree on each of these lines; nothing checks
    // that sheet 2 is stored in `btn2`.
    btn2 = addSheet(176, 222, 2, &TitleState::onClickBtn2, &TitleState::onOverBtn2, &TitleState::onOutBtn2);
    btn1 = addSheet(148, 208, 1, &TitleState::onClickBtn1, &TitleState::onOverBtn1, &TitleState::onOutBtn1);
    btn4 = addSheet(257, 212, 4, &TitleState::onClickBtn4, &TitleState::onOverBtn4, &TitleState::onOutBtn4);
    btn5 = addSheet(278, 207, 5, &TitleState::onClickBtn5, &TitleState::onOverBtn5, &TitleState::onOutBtn5);
    // Listed by case number, not in the drawing order above, so that index n stands for case n + 1
    // in both arrays.
    const runtime::Ref<voruda::ui::VorButton> buttons[] = {btn1, btn2, btn3, btn4, btn5};
    // Pointers to the members themselves: the loop fills `btn1Tooltip` to `btn5Tooltip` through
    // them.
    runtime::Ref<Tooltip>* labels[] = {&btn1Tooltip, &btn2Tooltip, &btn3Tooltip, &btn4Tooltip, &btn5Tooltip};
    for (int32_t n = 0; n < 5; ++n) {
        auto label = runtime::make<Tooltip>();
        *labels[n] = label;
        const auto& button = buttons[n];
        // Anchored at the middle of the sheet's top edge, which needs the width set by
        // `loadGraphic`. A sheet at x = 148 that is 100 wide would put the label's centre at 198.
        label->setTooltipText("Case " + std::to_string(n + 1), button->x + button->get_width() * 0.5, button->y);
        // Added after all the sheets, so the labels are drawn above them.
        add(label);
    }
    // The completion callback can outlive the menu, for instance when a case is opened during the
    // introduction. A weak reference neither keeps the state alive nor reaches it once it is gone.
    runtime::WeakRef<TitleState> self = selfAs<TitleState>();
    if (voruda::VorG::sound)
        voruda::VorG::sound->play(runtime::Value("assets/music/BGM_title_screen.wav"), 1, false, nullptr, true, [self] {
            if (auto title = self.lock()) title->playLoop();
        });
}

void TitleState::update(double elapsed) {
    VorUIState::update(elapsed);
}

void TitleState::playLoop() {
    if (voruda::VorG::sound) voruda::VorG::sound->playMusic(runtime::Value("assets/music/BGM_title_screen_loop.wav"), 1, true);
}

// The interrogation scene is built with the scene itself; until then case 1 opens nothing.
void TitleState::onClickBtn1() {
    // No guard: a second click before the out-transition ends stores another fresh scenario,
    // and the engine keeps the first switch asked for.
    PlayState::data = runtime::make<Scenario1En>();
    // The scenario is stored before the play state is even made, so it is in place whenever the
    // new scene reads it.
    voruda::VorG::switchState(runtime::make<PlayState>());
    if (voruda::VorG::sound) voruda::VorG::sound->play(runtime::Value("assets/sounds/SFX_click.wav"));
}
// Cases 2 to 5 have empty click handlers, yet their sheets still go through `addSheet` and show
// their labels.
void TitleState::onClickBtn2() {}
void TitleState::onClickBtn3() {}
void TitleState::onClickBtn4() {}
void TitleState::onClickBtn5() {}

// The over and out handlers use the labels without a null check, so they must not run before
// `create` has filled all five members.
void TitleState::onOverBtn1() { btn1Tooltip->show(); }
void TitleState::onOverBtn2() { btn2Tooltip->show(); }
void TitleState::onOverBtn3() { btn3Tooltip->show(); }
void TitleState::onOverBtn4() { btn4Tooltip->show(); }
void TitleState::onOverBtn5() { btn5Tooltip->show(); }
void TitleState::onOutBtn1() { btn1Tooltip->hide(); }
void TitleState::onOutBtn2() { btn2Tooltip->hide(); }
void TitleState::onOutBtn3() { btn3Tooltip->hide(); }
void TitleState::onOutBtn4() { btn4Tooltip->hide(); }
void TitleState::onOutBtn5() { btn5Tooltip->hide(); }

runtime::ClassInfo& TitleState::staticClassInfo() {
    // Built once, on the first call, and shared by all instances. The over and out handlers are
    // left out of the registration; `addSheet` binds them through member pointers instead.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.TitleState", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<TitleState>(i)
            .method("playLoop", &TitleState::playLoop)
            .method("onClickBtn1", &TitleState::onClickBtn1)
            .method("onClickBtn2", &TitleState::onClickBtn2)
            .method("onClickBtn3", &TitleState::onClickBtn3)
            .method("onClickBtn4", &TitleState::onClickBtn4)
            .method("onClickBtn5", &TitleState::onClickBtn5)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace game
