/*
 * Makes sprites at position 0, 0 from a graphic source and changes the caption of a button. The
 * caption may be a button's own text label or a text inside a sprite button's label group.
 */
#include "voruda/addons/ui/U.h"

#include "runtime/Object.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/text/VorText.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

// Sprites -----------------------------------------------------------------------------------------

Ref<VorSprite> U::fs(const Value& src) { return runtime::make<VorSprite>(0, 0, src); }

Ref<VorUISprite> U::fsx(const Value& src) { return runtime::make<VorUISprite>(0, 0, src); }

void U::setButtonLabel(const Ref<runtime::Object>& button, const std::string& labelText) {
    // A text button ends the search here, even when it has no label yet.
    if (auto textButton = runtime::cast<VorUIButton>(button)) {
        if (textButton->label) textButton->label->set_text(labelText);
        return;
    }
    // Each step passes null on, so another kind of object, a missing label or a label that is not
    // a group ends at the test of members.
    auto spriteButton = runtime::cast<VorUISpriteButton>(button);
    auto group = spriteButton ? runtime::cast<group::VorTypedSpriteGroup>(spriteButton->label) : nullptr;
    auto members = group ? group->get_members() : nullptr;
    if (!members) return;
    for (const auto& member : *members) {
        // Only the first text in the group is changed; null entries and other sprites are passed
        // over.
        if (auto* caption = dynamic_cast<text::VorText*>(member.get())) {
            caption->set_text(labelText);
            return;
        }
    }
}

}  // namespace voruda::addons::ui
