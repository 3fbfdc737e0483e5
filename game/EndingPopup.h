#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorTimer.h"

namespace game {

// The interrogation report that ends a case, opened over the still running scene: after 5 s
// the map, the box with one row of small icons per kind of choice (soft questions, table
// smashes, punches) and the report fade in; from 10 s a fresh left click fades it out, and
// 1 s later the game goes back to the title menu. It is never closed as a sub-state.
class EndingPopup : public voruda::VorSubState {
    RUNTIME_CLASS(EndingPopup)

public:
    // The counters come soft, punch, smash; `init` runs 5 s later.
    void construct(const std::string& id, int32_t softCount, int32_t punchCount, int32_t smashCount);

    // Builds the report and fades it in; the rows are soft, smash, punch.
    void init(const std::string& id, int32_t softCount, int32_t punchCount, int32_t smashCount);
    // The report takes its click from now.
    void endFlag(const runtime::Ref<voruda::util::VorTimer>& timer);
    // The ending's text; "ID NOT FOUND:" followed by the id for an id of no ending.
    static std::string getEndingText(const std::string& id);
    // The click test, then the members' update.
    void update(double elapsed) override;

    runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> bg;
    runtime::Ref<voruda::VorSprite> map;
    runtime::Ref<voruda::text::VorText> text;
    bool hasClicked = false;
    std::vector<runtime::Ref<voruda::VorSprite>> iconArray;
    bool flag = false;

private:
    void addIconRow(int32_t count, double y, const char* image);
};

}  // namespace game
