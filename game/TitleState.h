#pragma once

#include "game/Tooltip.h"
#include "runtime/Ref.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/ui/VorButton.h"

namespace game {

// The title menu: the desk, the game's name and five case sheets, each a button with a
// speech-bubble label shown while the pointer is over it. Only the first case opens; the menu
// plays its introduction track once, then its loop as music.
class TitleState : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(TitleState)

public:
    void construct(const runtime::Ref<voruda::addons::transition::TransitionData>& transIn = nullptr,
                   const runtime::Ref<voruda::addons::transition::TransitionData>& transOut = nullptr);

    void create() override;
    void update(double elapsed) override;
    // The introduction's completion: the looping title music.
    void playLoop();

    // Case 1 starts the interrogation; cases 2 to 5 do nothing.
    void onClickBtn1();
    void onClickBtn2();
    void onClickBtn3();
    void onClickBtn4();
    void onClickBtn5();
    void onOverBtn1();
    void onOverBtn2();
    void onOverBtn3();
    void onOverBtn4();
    void onOverBtn5();
    void onOutBtn1();
    void onOutBtn2();
    void onOutBtn3();
    void onOutBtn4();
    void onOutBtn5();

    runtime::Ref<voruda::ui::VorButton> btn1, btn2, btn3, btn4, btn5;
    runtime::Ref<Tooltip> btn1Tooltip, btn2Tooltip, btn3Tooltip, btn4Tooltip, btn5Tooltip;

private:
    using Handler = void (TitleState::*)();
    runtime::Ref<voruda::ui::VorButton> addSheet(double x, double y, int32_t number, Handler onClick, Handler onOver,
                                                 Handler onOut);
};

}  // namespace game
