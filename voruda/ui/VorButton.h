#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/text/VorText.h"
#include "voruda/ui/VorTypedButton.h"

namespace voruda::ui {

// The engine button with a text label: a small dark text centred across the button, whose
// field follows the button's width after every graphic load. Without a text there is no
// label; the empty text makes one. The status constants here are the whole button family's.
class VorButton : public VorTypedButton<text::VorText> {
    RUNTIME_CLASS(VorButton)

public:
    using OptString = std::optional<std::string>;

    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGHLIGHT = 1;
    static constexpr int32_t PRESSED = 2;

    void construct(double x = 0, double y = 0, OptString text = std::nullopt,
                   runtime::Ref<runtime::Function> onClick = nullptr);

    // The sprite's own reset, then the label's frame and field take the button's whole width.
    void resetHelpers() override;
    // A label at the NORMAL offset, 80 wide, size 8, colour 0x333333, centred, with the
    // status's alpha factor alone (the button's alpha is not multiplied in until the next
    // status or alpha change); nothing for a null text.
    void initLabel(OptString text);
    // Null without a label.
    OptString get_text() const;
    // Makes the label when there is none; a null text then leaves the button without one.
    OptString set_text(OptString value);
};

}  // namespace voruda::ui
