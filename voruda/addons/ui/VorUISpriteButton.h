#pragma once

#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUITypedButton.h"

namespace voruda::addons::ui {

// The toolkit's button whose label is any sprite (an icon, a picture, a sprite group) instead
// of a text. It keeps the engine button's default image until it is resized (then the
// toolkit's default skin at the new size), and its six state colours are white, so every
// status change resets the label's tint to white.
//
// A sprite-group label is centred member by member: the members are centred on one another in
// the box of their extent, measured from the group's own position (members keep world
// coordinates), empty slots skipped; then the group is centred on the button as any label is.
// By name "voruda.addons.ui.VorUISpriteButton", created with (x, y, label, callback).
class VorUISpriteButton : public VorUITypedButton<VorSprite> {
    RUNTIME_CLASS(VorUISpriteButton)

public:
    void construct(double x = 0, double y = 0, const runtime::Ref<VorSprite>& label = nullptr,
                   runtime::Ref<runtime::Function> onClick = nullptr);

    // The base's resize (which centres the label), then the centring once more.
    void resize(double w, double h) override;
    void autoCenterLabel() override;
};

}  // namespace voruda::addons::ui
