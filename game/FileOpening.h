#pragma once

#include <cstdint>
#include <string>

#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/text/VorText.h"

namespace game {

// The case file, opened over the interrogation before the questioning starts: the map on the
// left, the suspect's data and the case in a box on the right. It fades in with a paper sound,
// takes a fresh left click from 1.3 s, fades out and closes itself 1 s after the click.
class FileOpening : public voruda::VorSubState {
    RUNTIME_CLASS(FileOpening)

public:
    void construct(int32_t level);

    // The case's text for a level; empty for every level but 1.
    static std::string getCaseText(int32_t level);
    // The click test, then the members' update.
    void update(double elapsed) override;

    runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> bg;
    runtime::Ref<voruda::VorSprite> map;
    runtime::Ref<voruda::text::VorText> text;
    bool hasClicked = false;
    bool isAnimating = false;
};

}  // namespace game
