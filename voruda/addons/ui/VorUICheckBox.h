#pragma once

#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/ICursorPointable.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/ILabeled.h"
#include "voruda/addons/ui/interfaces/IVorUIClickable.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/VorColor.h"

namespace voruda::util {
class VorTimer;
}

namespace voruda::addons::ui {

class VorUIButton;
class VorUIText;

// The toolkit's check box: a widget group of a box, a check mark (shown exactly when checked)
// and a text button on top, whose label is the check box's text and whose transparent skin
// spans the box, a gap of box_space and the label width, so a click on the box or on the text
// toggles it. A click on a visible check box flips `checked`, calls the callback and reports
// "click_check_box" (data: the new state, with `params`); the inner button then reports its own
// "click_button". Each set_params appends one {name: "checked", value: false} record to the
// list it is given (the state travels as the event's data).
//
// The text is drawn box width + box_space + textX right of the button's edge (through the
// label's draw offset); textY moves the whole button. A text change re-lays out the text and
// makes only the box, the gap and the text clickable at the next update. Hiding the check box
// does not hide its members, so the mark survives hiding and showing.
//
// Made without label text, the inner button has no label: the label's formatting, placement
// and colour are skipped, `text` reads absent, and a text change only marks the layout dirty,
// which then stays set. The check box owns its three members; destroy ends them and after it
// getLabel and setLabel answer null. By name "voruda.addons.ui.VorUICheckBox", created with its
// eight constructor arguments (the box and the mark a VorSprite or an image).
class VorUICheckBox : public VorUIGroup,
                      public interfaces::ICursorPointable,
                      public interfaces::IVorUIClickable,
                      public interfaces::IHasParams,
                      public interfaces::ILabeled {
    RUNTIME_CLASS(VorUICheckBox)

public:
    static constexpr const char* CLICK_EVENT = "click_check_box";

    void construct(double x = 0, double y = 0, const runtime::Value& box = runtime::Value(VorUIAssets::IMG_CHECK_BOX),
                   const runtime::Value& mark = runtime::Value(VorUIAssets::IMG_CHECK_MARK),
                   std::optional<std::string> label = std::nullopt, double labelWidth = 100,
                   const runtime::Ref<runtime::Array>& params = nullptr,
                   runtime::Ref<runtime::Function> callback = nullptr);

    bool get_skipButtonUpdate() const override { return skipButtonUpdate; }
    bool set_skipButtonUpdate(bool value) override;
    runtime::Ref<runtime::Array> get_params() const override { return params; }
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value) override;
    util::VorColor set_color(util::VorColor value) override;
    runtime::Ref<VorUIText> setLabel(const runtime::Ref<VorUIText>& value) override;
    runtime::Ref<VorUIText> getLabel() override;
    // Only the check box's own flag; the members keep theirs.
    bool set_visible(bool value) override;
    void anchorTime(const runtime::Ref<util::VorTimer>& timer);
    double get_textX() const { return textX; }
    double set_textX(double value);
    double get_textY() const { return textY; }
    double set_textY(double value);
    void anchorLabelX();
    void anchorLabelY();
    void destroy() override;
    std::optional<std::string> get_text() const;
    std::string set_text(const std::string& value);
    void update(double elapsed) override;
    bool get_checked() const { return checked; }
    bool set_checked(bool value);
    void _clickCheck();

    runtime::Ref<VorSprite> box;
    runtime::Ref<VorSprite> mark;
    runtime::Ref<VorUIButton> button;
    double max_width = -1;
    bool checked = false;
    runtime::Ref<runtime::Array> params;
    bool textIsClickable = true;
    bool checkbox_dirty = false;
    double textX = 0;
    double textY = 0;
    double box_space = 2;
    bool skipButtonUpdate = false;
    util::VorCallbackSlot<runtime::Function> callback;
};

}  // namespace voruda::addons::ui
