#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/VorColor.h"

namespace platform::display {
class Stage;
}

namespace platform::events {
class KeyboardEvent;
class TextEvent;
}  // namespace platform::events

namespace runtime {
class Regex;
}

namespace voruda::util {
class VorTimer;
}

namespace voruda::addons::ui {

// An editable text field: a text sprite that a left click gives the keyboard focus. A caret
// blinks at the insertion point; the keys move it and edit the text, typed text arrives as the
// stage's "textInput" events, and every edit is reported through `onChange` to the callback.
// Typed text can be forced to one case, filtered by a character class or a pattern and
// limited in length; the text can show as a password; a field built with a background colour
// other than 0 draws a solid background with a border around it.
//
// The field measures every character's rectangle (field-local pixels, 2-pixel inner margin)
// so that a click places the caret between characters and a long line scrolls to keep the
// caret in view. The selection lives in the platform text field (its anchor and caret); Shift
// with the arrows, Home and End, a drag with the left button and Ctrl+A make it; typing
// replaces it; Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste through the clipboard.
//
// The key and text handlers are methods bound on the stage, which holds them weakly; a field
// made without a stage listens to nothing. Keys go to the top screen only: a focused field
// among the members of a screen that a sub-state covers (a pop-up, a transition) hears no keys
// and no text and reports nothing, and keeps its focus for when the sub-state closes. Ownership: the field owns its caret, selection
// highlight, blink timer, background and border sprites and character rectangles, and draws
// them itself; an input method's composition shows at the caret, underlined, until it is
// committed (it changes neither `text` nor the caret). By name "voruda.addons.ui.VorInputText",
// created with its constructor's eight arguments.
class VorInputText : public text::VorText {
    RUNTIME_CLASS(VorInputText)

public:
    static constexpr int32_t NO_FILTER = 0;
    static constexpr int32_t ONLY_ALPHA = 1;
    static constexpr int32_t ONLY_NUMERIC = 2;
    static constexpr int32_t ONLY_ALPHANUMERIC = 3;
    static constexpr int32_t CUSTOM_FILTER = 4;
    static constexpr int32_t ALL_CASES = 0;
    static constexpr int32_t UPPER_CASE = 1;
    static constexpr int32_t LOWER_CASE = 2;
    static constexpr const char* BACKSPACE_ACTION = "backspace";
    static constexpr const char* DELETE_ACTION = "delete";
    static constexpr const char* ENTER_ACTION = "enter";
    static constexpr const char* INPUT_ACTION = "input";
    // The colour behind selected characters.
    static constexpr uint32_t SELECTION_COLOR = 0xFF99C4F0u;

    void construct(double x = 0, double y = 0, int32_t fieldWidth = 150, OptString text = std::nullopt,
                   int32_t size = 8, int32_t textColor = static_cast<int32_t>(0xFF000000u),
                   int32_t backgroundColor = static_cast<int32_t>(0xFFFFFFFFu), bool embeddedFont = true);

    // ---- Sprite hooks ----
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    double set_x(double value) override;
    double set_y(double value) override;
    void calcFrame(bool runOnCpp = false) override;
    std::string set_text(const std::string& value) override;
    int32_t set_size(int32_t value) override;

    // Runs the callback (the text, the action) when one is set.
    virtual void onChange(const std::string& action);

    // ---- Measuring and placing ----
    // A copy of the character's rectangle (the last one at or past the end); absent for a
    // negative index, an empty text or no rectangles.
    std::optional<platform::geom::Rectangle> getCharBoundaries(int32_t charIndex) const;
    // The caret index for a field-local point; y is not used.
    int32_t getCharIndexAtPoint(double px, double py) const;
    // The index under the mouse's world position.
    int32_t getCaretIndex();
    static std::string insertSubstring(const std::string& text, const std::string& insertion, int32_t index);
    // The case rule, then the filter rule.
    std::string filter(const std::string& value) const;
    void prepareCharBoundaries(int32_t count);
    // Scrolls so that the caret's character stays in view.
    void onSetTextCheck();
    void toggleCaret(const runtime::Ref<util::VorTimer>& timer);
    std::string getAlignStr() const;
    void drawSprite(const runtime::Ref<VorSprite>& sprite);

    // ---- Stage handlers ----
    void onKeyDown(platform::events::KeyboardEvent& event);
    void onTextInput(platform::events::TextEvent& event);
    void onTextComposition(platform::events::TextEvent& event);

    // ---- Selection ----
    int32_t get_selectionBeginIndex() const;
    int32_t get_selectionEndIndex() const;
    // Selects [begin, end), the caret at end; clamped to the text.
    void setSelection(int32_t begin, int32_t end);
    std::string get_selectedText() const;

    // ---- Properties ----
    int32_t get_caretIndex() const { return caretIndex; }
    int32_t set_caretIndex(int32_t value);
    bool get_hasFocus() const { return hasFocus; }
    bool set_hasFocus(bool value);
    int32_t get_forceCase() const { return forceCase; }
    int32_t set_forceCase(int32_t value);
    int32_t get_filterMode() const { return filterMode; }
    // A mode outside 0 to 4 throws a runtime::Error naming it and keeps the old mode and text.
    int32_t set_filterMode(int32_t value);
    runtime::Ref<runtime::Regex> get_customFilterPattern() const { return customFilterPattern; }
    runtime::Ref<runtime::Regex> set_customFilterPattern(const runtime::Ref<runtime::Regex>& value);
    int32_t get_maxLength() const { return maxLength; }
    int32_t set_maxLength(int32_t value);
    int32_t get_lines() const { return lines; }
    int32_t set_lines(int32_t value);
    bool get_passwordMode() const;
    bool set_passwordMode(bool value);
    int32_t get_caretColor() const { return caretColor; }
    int32_t set_caretColor(int32_t value);
    int32_t get_caretWidth() const { return caretWidth; }
    int32_t set_caretWidth(int32_t value);
    int32_t get_fieldBorderColor() const { return fieldBorderColor; }
    int32_t set_fieldBorderColor(int32_t value);
    int32_t get_fieldBorderThickness() const { return fieldBorderThickness; }
    int32_t set_fieldBorderThickness(int32_t value);
    int32_t get_backgroundColor() const { return backgroundColor; }
    int32_t set_backgroundColor(int32_t value);
    runtime::Ref<runtime::Array> get_params() const { return params; }
    // Stores the array (an empty one for null) and appends {name: "value", value: text} to it.
    runtime::Ref<runtime::Array> set_params(const runtime::Ref<runtime::Array>& value);

    // The text the input method is composing (drawn at the caret, not part of `text`).
    const std::string& get_composition() const { return _composition; }
    // While a composition shows: the text as it would read with the composition at the caret,
    // drawn in the field's format in place of the field's own text, and the line under the
    // composition (null until the first composition).
    runtime::Ref<text::VorText> get_compositionText() const { return _compositionText; }
    runtime::Ref<VorSprite> get_compositionUnderline() const { return _compositionUnderline; }

    runtime::Ref<runtime::Regex> customFilterPattern;
    util::VorCallbackSlot<runtime::Function> callback;
    bool background = false;
    int32_t caretColor = static_cast<int32_t>(0xFF000000u);
    int32_t caretWidth = 1;
    runtime::Ref<runtime::Array> params;
    bool hasFocus = false;
    int32_t caretIndex = 0;
    util::VorCallbackSlot<runtime::Function> focusGained;
    util::VorCallbackSlot<runtime::Function> focusLost;
    int32_t forceCase = ALL_CASES;
    int32_t maxLength = 0;
    int32_t lines = 1;
    int32_t filterMode = NO_FILTER;
    int32_t fieldBorderColor = static_cast<int32_t>(0xFF000000u);
    int32_t fieldBorderThickness = 1;
    int32_t backgroundColor = static_cast<int32_t>(0xFFFFFFFFu);
    runtime::Ref<VorSprite> backgroundSprite;
    runtime::Ref<util::VorTimer> _caretTimer;
    runtime::Ref<VorSprite> caret;
    runtime::Ref<VorSprite> fieldBorderSprite;
    // Each character's rectangle in the field, plain values (a long text's measures are freed
    // with the field, not kept in a pool).
    std::vector<platform::geom::Rectangle> _charBoundaries;
    bool _hasCharBoundaries = false;
    int32_t lastScroll = 0;
    runtime::Ref<VorSprite> selectionSprite;

private:
    // The field's own pictures (frame, background, caret) at its size, made through makePictures.
    void calcFieldPictures();
    // Types text at the caret, over the selection: each code point filtered, cut to the
    // length limit; "input" is reported when anything was typed.
    void typeText(const std::string& typed);
    // The pattern of the filter rule, compiled (none without filtering); throws for an
    // unknown mode.
    runtime::Ref<runtime::Regex> filterPattern() const;
    // The case rule, then the pattern's matches removed.
    std::string filterWith(const std::string& value, const runtime::Ref<runtime::Regex>& pattern) const;
    // Removes the selection, the caret at its start.
    void removeSelection();
    void dropSelection();
    bool hasSelection() const;
    void moveCaret(int32_t index, bool extend);
    void placeSelection();
    void followCandidateRect();
    // The horizontal offset of the field's alignment for a text of that width.
    double alignOffset(double textWidth) const;
    // Lays out the composition's text and underline, or hides them when nothing is composed.
    void placeComposition();
    bool composing() const;
    void listen(bool add);

    std::string _composition;
    runtime::Ref<text::VorText> _compositionText;
    runtime::Ref<VorSprite> _compositionUnderline;
    runtime::WeakRef<platform::display::Stage> _stage;
    // A key-down the table ignores also ignores the text that follows it.
    bool _ignoreText = false;
    // The selection's fixed end while the left button drags in the field, -1 when not dragging.
    int32_t _dragAnchor = -1;
    double _alignOffset = 0;
    // The platform field's measure generation the rectangles were measured at.
    uint64_t _measureGeneration = 0;
};

}  // namespace voruda::addons::ui
