#pragma once

#include "runtime/Ref.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/VorUIState.h"

namespace game {

// The first screen: a fiction and content notice on the olive background and a prompt; from
// 5 s a fresh left click or key press goes on to the title menu, after the tile transition out.
// The first one made also builds the default tile transitions every later screen plays.
class DisclaimerState : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(DisclaimerState)

public:
    // The default transitions have been built.
    static bool hasInit;
    // hasInit back to false, for test fixtures.
    static void reset();

    void construct(const runtime::Ref<voruda::addons::transition::TransitionData>& transIn = nullptr,
                   const runtime::Ref<voruda::addons::transition::TransitionData>& transOut = nullptr);

    void create() override;
    void update(double elapsed) override;

    bool ready = false;
    bool hasClicked = false;
};

}  // namespace game
