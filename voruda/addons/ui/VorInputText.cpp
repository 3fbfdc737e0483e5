/*
 * Turns a text object into an editable field: stage events and the mouse change the text, caret
 * and selection, and extra sprites draw the frame, background, caret, selection and composition
 * around it. Edits end in set_text, which measures a rectangle per character; caret placement, hit
 * testing, scrolling and the selection picture read those rectangles. The selection range is held
 * by the platform text field, while caretIndex is kept here, so editing methods update both.
 * calcFieldPictures finishes in set_caretIndex, which places the caret and then the selection, the
 * composition and the input method's candidate rectangle.
 */
#include "voruda/addons/ui/VorInputText.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/TextEvent.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/TextInput.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/Regex.h"
#include "runtime/Str.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

using platform::events::KeyboardEvent;
using platform::events::TextEvent;
using platform::geom::Rectangle;
using runtime::Num;
using runtime::Ref;
using runtime::Str;
using runtime::Value;
using util::VorColor;
using VorKey = input::keyboard::VorKey;

namespace {

// The name becomes part of the caret's graphic key in calcFieldPictures, so carets with different
// border styles do not share one picture. Styles outside the three named ones read NONE, matching
// the default branch there that draws a plain caret.
std::string vorInputTextBorderName(text::VorTextBorderStyle style) {
    switch (style) {
        case text::VorTextBorderStyle::SHADOW: return "SHADOW";
        case text::VorTextBorderStyle::OUTLINE: return "OUTLINE";
        case text::VorTextBorderStyle::OUTLINE_FAST: return "OUTLINE_FAST";
        default: return "NONE";
    }
}

// Forces the alpha byte to full, so 0x00FF0000 becomes 0xFFFF0000. The OR is done unsigned because
// 0xFF000000 does not fit in a signed 32-bit integer.
int32_t vorInputTextOpaque(int32_t c) { return static_cast<int32_t>(static_cast<uint32_t>(c) | 0xFF000000u); }

// How many characters two texts share at their start.
int32_t vorInputTextSharedStart(std::string_view a, std::string_view b) {
    // The first differing byte bounds the search, and mismatch stops at the shorter text's end.
    // For "abc" and "abd" this gives 2 bytes, and the loop then counts 2 characters.
    const std::size_t bytes = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    int32_t count = 0;
    std::size_t i = 0;
    while (i < bytes) {
        std::size_t nextA = i, nextB = i;
        // A character cut by the first difference, or read apart at a text's end, is not shared.
        if (Str::decode(a, nextA) != Str::decode(b, nextB) || nextA != nextB || nextA > bytes) break;
        i = nextA;
        ++count;
    }
    return count;
}

// Keys go to the top screen only: a field beneath a pop-up hears nothing until the pop-up
// closes. An object in no screen hears its keys.
bool vorInputTextCovered(const VorBasic* field) { return VorState::isCovered(field); }

// Makes one of the field's solid pictures (its frame, background, caret, selection or
// composition underline) within the bitmap limits, as the text's own picture is: a frame around
// a field as wide as a bitmap may be, or a caret as tall as a font past the limits, is drawn as
// far as a bitmap holds it.
void vorInputTextSolid(VorSprite& sprite, double width, double height, VorColor color, bool unique = false,
                       std::optional<std::string> key = std::nullopt) {
    const auto fit = text::VorText::withinBitmapLimits(width, height);
    sprite.makeGraphic(Num::toInt(fit.width), Num::toInt(fit.height), color, unique, std::move(key));
}

}  // namespace

void VorInputText::construct(double x_, double y_, int32_t fieldWidth, OptString text_, int32_t size,
                             int32_t textColor, int32_t backgroundColor_, bool embeddedFont) {
    // These defaults are set ahead of the base construct and the setters below, because drawing
    // the field's pictures reads them.
    fieldBorderColor = static_cast<int32_t>(0xFF000000u);
    backgroundColor = static_cast<int32_t>(0xFFFFFFFFu);
    fieldBorderThickness = 1;
    caretWidth = 1;
    background = false;
    // The base gets no text here. The given text is set near the end, when the caret, the
    // selection picture and the frame exist for set_text to work with.
    text::VorText::construct(x_, y_, fieldWidth, std::nullopt, size, embeddedFont);
    set_backgroundColor(backgroundColor_);
    // A background color of 0 means no background. The frame and background sprites are made
    // further down under the same flag, which is why the other methods check both for null.
    if (backgroundColor_ != 0) background = true;
    set_color(VorColor(textColor));
    caretColor = textColor;
    caret = runtime::make<VorSprite>();
    vorInputTextSolid(*caret, caretWidth, size + 2.0, VorColor(caretColor));
    _caretTimer = runtime::make<util::VorTimer>();
    selectionSprite = runtime::make<VorSprite>();
    selectionSprite->set_visible(false);
    set_caretIndex(0);
    // Passing false runs the unfocused branch even when the field has no focus yet, and that
    // branch hides the newly made caret.
    set_hasFocus(false);
    if (background) {
        fieldBorderSprite = runtime::make<VorSprite>(x, y);
        backgroundSprite = runtime::make<VorSprite>(x, y);
    }
    set_lines(1);
    listen(true);
    set_text(text_.value_or(std::string()));
    calcFrame();
}

// Adding registers the three stage handlers and remembers the stage; without a current stage
// nothing is registered and _stage stays empty. Removing must name the same handlers, so a handler
// added in one half belongs in the other too.
void VorInputText::listen(bool add) {
    if (add) {
        auto root = platform::Lib::get_current();
        auto stage = root ? root->get_stage() : nullptr;
        if (!stage) return;
        _stage = stage;
        stage->addEventListener<VorInputText, KeyboardEvent>(KeyboardEvent::KEY_DOWN, this, &VorInputText::onKeyDown);
        stage->addEventListener<VorInputText, TextEvent>(TextEvent::TEXT_INPUT, this, &VorInputText::onTextInput);
        stage->addEventListener<VorInputText, TextEvent>(TextEvent::TEXT_COMPOSITION, this,
                                                         &VorInputText::onTextComposition);
        return;
    }
    // Removal uses the remembered stage instead of asking for the current one, so the handlers
    // come off the stage they were put on. The reference is weak: a stage that is already gone
    // needs no removal.
    if (auto stage = _stage.lock()) {
        stage->removeEventListener<VorInputText, KeyboardEvent>(KeyboardEvent::KEY_DOWN, this,
                                                                &VorInputText::onKeyDown);
        stage->removeEventListener<VorInputText, TextEvent>(TextEvent::TEXT_INPUT, this, &VorInputText::onTextInput);
        stage->removeEventListener<VorInputText, TextEvent>(TextEvent::TEXT_COMPOSITION, this,
                                                            &VorInputText::onTextComposition);
    }
    _stage.reset();
}

// Listeners and the blink timer stop first, so neither can reach the field while its pictures are
// being freed. hasFocus is written directly, because set_hasFocus would call calcFrame on pictures
// that no longer exist. The base's destroy comes last.
void VorInputText::destroy() {
    listen(false);
    if (_caretTimer) _caretTimer->cancel();
    _caretTimer = nullptr;
    if (caret) caret->destroy();
    caret = nullptr;
    if (selectionSprite) selectionSprite->destroy();
    selectionSprite = nullptr;
    if (backgroundSprite) backgroundSprite->destroy();
    backgroundSprite = nullptr;
    if (fieldBorderSprite) fieldBorderSprite->destroy();
    fieldBorderSprite = nullptr;
    _composition.clear();
    if (_compositionText) _compositionText->destroy();
    _compositionText = nullptr;
    if (_compositionUnderline) _compositionUnderline->destroy();
    _compositionUnderline = nullptr;
    callback = nullptr;
    focusGained = nullptr;
    focusLost = nullptr;
    hasFocus = false;
    // Swapping with an empty vector releases the memory, where clear() would keep the capacity.
    std::vector<Rectangle>().swap(_charBoundaries);
    _hasCharBoundaries = false;
    text::VorText::destroy();
}

// ---- Focus ----

void VorInputText::update(double elapsed) {
    text::VorText::update(elapsed);
    auto mouse = VorG::mouse;
    if (!mouse || !textField) return;
    auto self = std::static_pointer_cast<VorBasic>(shared_from_this());
    if (mouse->get_justPressed()) {
        // _dragAnchor is the character index where a drag began, or -1 when none is running. A
        // press resets it, a press on the field sets it to the caret, holding the button selects
        // from it, and letting go clears it.
        _dragAnchor = -1;
        if (mouse->overlaps(self)) {
            // The old focus is read before set_hasFocus overwrites it, so focusGained runs just
            // for a press that brings the focus in. The callbacks are called from this method, so
            // focus changed by code through set_hasFocus does not call them.
            bool had = hasFocus;
            set_caretIndex(getCaretIndex());
            set_hasFocus(true);
            dropSelection();
            _dragAnchor = caretIndex;
            if (!had && focusGained) focusGained.call();
        } else {
            bool had = hasFocus;
            set_hasFocus(false);
            if (had && focusLost) focusLost.call();
        }
    } else if (_dragAnchor >= 0 && hasFocus && mouse->get_pressed()) {
        int32_t at = getCaretIndex();
        // setSelection runs set_text and redraws, so it is skipped on frames where the pointer is
        // still over the same character.
        if (at != caretIndex) {
            setSelection(_dragAnchor, at);
        }
    } else if (!mouse->get_pressed()) {
        _dragAnchor = -1;
    }
}

bool VorInputText::set_hasFocus(bool value) {
    // Gaining focus twice changes nothing: the caret keeps its place and the blink timer its
    // rhythm. Losing focus has no such shortcut, so false can be used to hide the caret at any
    // time.
    if (value && hasFocus) return value;
    if (value) {
        if (_caretTimer) _caretTimer->cancel();
        _caretTimer = runtime::make<util::VorTimer>();
        // The timer's function holds the field weakly, so a running blink timer does not keep a
        // dropped field alive.
        runtime::WeakRef<VorInputText> weak =
            std::static_pointer_cast<VorInputText>(shared_from_this());
        _caretTimer->start(0.5, runtime::Function::make([weak](const runtime::Values&) {
                               if (auto self = weak.lock()) self->toggleCaret(self->_caretTimer);
                               return Value();
                           }),
                           0);
        if (caret) caret->set_visible(true);
        set_caretIndex(Str::length(text));
    } else {
        if (caret) caret->set_visible(false);
        if (_caretTimer) _caretTimer->cancel();
        // An unfinished composition is thrown away with the focus and does not enter the text.
        // placeComposition then finds it empty and hides its two pictures.
        _composition.clear();
        placeComposition();
    }
    // hasFocus is stored before calcFrame on purpose. The picture pass ends in set_caretIndex, and
    // its followCandidateRect reports the caret's place for a focused field and returns at once
    // for others.
    bool changed = value != hasFocus;
    hasFocus = value;
    if (changed) calcFrame();
    return value;
}

void VorInputText::toggleCaret(const Ref<util::VorTimer>&) {
    if (caret) caret->set_visible(!caret->visible);
}

// ---- Measurement ----

std::string VorInputText::set_text(const std::string& value) {
    // The scroll is read before the text changes. onSetTextCheck starts from this value and either
    // puts it back or moves it just far enough to show the caret.
    if (textField) lastScroll = textField->get_scrollH();
    // The characters the new text shares with the measured one at its start.
    int32_t kept = 0;
    // Old rectangles are reused if they exist and the field's measure generation is still the one
    // they were taken at; otherwise kept stays 0 and the whole text is measured again. The limit
    // to the rectangle count keeps later indexes inside the vector. text still holds the old value
    // here.
    if (textField && _hasCharBoundaries && _measureGeneration == textField->measureGeneration())
        kept = std::min(vorInputTextSharedStart(text, value), static_cast<int32_t>(_charBoundaries.size()));
    text::VorText::set_text(value);
    if (!textField) return value;
    // A shorter text pulls the caret back to its end, as the platform field does its selection.
    caretIndex = std::min(caretIndex, Str::length(value));
    // One layout of the whole text gives each prefix's width: every rectangle is the growth of
    // the measured prefix (so kerning is included), and only those from the first changed
    // character on are measured again.
    const int32_t n = textField->get_length();
    prepareCharBoundaries(n);
    _measureGeneration = textField->measureGeneration();
    // Every character of the new text already has a rectangle, as when "hello" becomes "hell"
    // (kept 4, n 4) or the same text is set again. Callers rely on this: set_text(text) is a cheap
    // way to scroll and redraw.
    if (kept >= n) {
        onSetTextCheck();
        return value;
    }
    // Measuring begins one prefix early to learn where the first new character starts. From "abc"
    // to "abcd", kept is 3 and from is 2: widths[0] is the width of "abc", widths[1] that of
    // "abcd", and the new rectangle spans the difference.
    const int32_t from = std::max(0, kept - 1);
    const std::vector<double> widths = textField->prefixTextWidths(from);
    // The rectangles share one height, taken from the first character, so a reused first rectangle
    // spares measuring it again.
    const double h = kept > 0 ? _charBoundaries[0].height : textField->prefixTextHeight(1);
    double a = kept > 0 ? widths[0] : 0;
    for (int32_t i = kept; i < n; ++i) {
        const double b = widths[static_cast<std::size_t>(i - from)];
        _charBoundaries[static_cast<std::size_t>(i)] = Rectangle(a + 2, 2, b - a, h);
        a = b;
    }
    onSetTextCheck();
    return value;
}

// Resizing leaves the rectangles at the front untouched, which set_text depends on when it reuses
// them. Added ones are empty until set_text fills them, and a negative count is taken as 0.
void VorInputText::prepareCharBoundaries(int32_t count) {
    _hasCharBoundaries = true;
    const auto want = static_cast<std::size_t>(std::max(0, count));
    _charBoundaries.resize(want);
    // A text far shorter than the longest one measured gives its measures' room back.
    if (want < _charBoundaries.capacity() / 4) _charBoundaries.shrink_to_fit();
}

// An index past the end gives the last character's rectangle, while a negative index or an empty
// text gives none. Callers use both: the caret at the text's end scrolls by the last character,
// and the end of an empty selection at 0 asks for -1 and gets nothing.
std::optional<Rectangle> VorInputText::getCharBoundaries(int32_t charIndex) const {
    if (!_hasCharBoundaries || charIndex < 0 || text.empty() || _charBoundaries.empty()) return std::nullopt;
    const auto i = std::min(static_cast<std::size_t>(charIndex), _charBoundaries.size() - 1);
    return _charBoundaries[i];
}

void VorInputText::onSetTextCheck() {
    if (!textField) return;
    // A caretIndex of -1 stands for the end of the text, so the last character decides the scroll.
    auto r = getCharBoundaries(caretIndex == -1 ? Str::length(text) - 1 : caretIndex);
    if (!r) return;
    const double w = textField->get_width();
    int32_t scroll = lastScroll;
    // The view reaches from lastScroll to lastScroll + w - 2. With w 100, no scroll and a right
    // edge at 130, the scroll becomes 130 - 98 = 32. With lastScroll 50 and a left edge at 20 it
    // becomes 18, leaving two pixels before the character. A character already in view leaves the
    // scroll alone.
    if (r->get_right() > lastScroll + w - 2)
        scroll = -Num::toInt((w - 2) - r->get_right());
    else if (r->get_left() < lastScroll)
        scroll = Num::toInt(r->get_left()) - 2;
    textField->set_scrollH(scroll);
    // The caret and the selection are placed relative to the scroll, so a changed scroll needs
    // them placed again; this call leads there through calcFieldPictures.
    calcFrame();
}

// Without a platform field, a format or an alignment in that format the text counts as left
// aligned, which gives an alignOffset of 0.
std::string VorInputText::getAlignStr() const {
    if (!textField) return "left";
    auto format = textField->get_defaultTextFormat();
    if (!format || !format->align) return "left";
    return get_alignment();
}

// Stores the index and places everything that hangs on it. It also serves as a plain refresh:
// calling it with the current index puts the caret, selection and composition right after a change
// of scroll, size or text. Without a platform field or caret it just stores the number.
int32_t VorInputText::set_caretIndex(int32_t n) {
    if (!textField || !caret) {
        caretIndex = n;
        return n;
    }
    const double o = alignOffset(textField->get_textWidth());
    // placeSelection reads this stored offset, so it has to be set before the call further down.
    _alignOffset = o;
    const int32_t len = Str::length(text);
    // One past the length is tolerated; anything beyond is stored as -1, the mark for the end of
    // the text. For a text of 5 characters, 6 stays 6 and 7 becomes -1.
    caretIndex = n > len + 1 ? -1 : n;
    double cx = caret->x;
    double cy = caret->y;
    if (caretIndex != -1) {
        // In front of a character the caret takes that character's left edge. At the end it takes
        // the right edge of the last one, so index 3 in "abc" uses character 2. An empty text has
        // no rectangle, and the caret stands at the field's margin of 2.
        if (caretIndex < len) {
            if (auto r = getCharBoundaries(caretIndex)) {
                cx = o + r->get_left() + x;
                cy = r->get_top() + y;
            }
        } else if (auto r = getCharBoundaries(caretIndex - 1)) {
            cx = o + r->get_right() + x;
            cy = r->get_top() + y;
        } else if (text.empty()) {
            cx = x + o + 2;
            cy = y + 2;
        }
    }
    // The rectangles are measured in unscrolled text, so the scroll is taken off to get the place
    // on the field.
    cx -= textField->get_scrollH();
    // In a single-line field a caret that would pass the right edge is drawn two pixels inside it:
    // with x 10 and width 100 it stands at 108.
    if (lines == 1 && cx + caret->get_width() > x + get_width()) cx = x + get_width() - 2;
    caret->set_x(cx);
    caret->set_y(cy);
    // These run after the caret has moved, since followCandidateRect reads the caret's new
    // position.
    placeSelection();
    placeComposition();
    followCandidateRect();
    return caretIndex;
}

// Gives how far alignment pushes the text from the left. With a field 100 wide and a text of 40,
// right alignment gives 100 - 2 - 40 - 2 = 56 and centering gives (98 - 40) / 2 = 29 plus half the
// scroll. A text wider than the field gives 0 when right aligned, and a centered offset of 1 or
// less counts as 0.
double VorInputText::alignOffset(double textWidth) const {
    if (!textField) return 0;
    const std::string align = getAlignStr();
    const double w = textField->get_width();
    if (align == "right") return std::max(0.0, w - 2 - textWidth - 2);
    if (align == "center") {
        const double o = (w - 2 - textWidth) / 2 + textField->get_scrollH() / 2.0;
        return o <= 1 ? 0 : o;
    }
    return 0;
}

// Finds the character under a point by its horizontal place alone. A point right of the text gives
// the character count, which is the caret place after the last character; a point left of it gives
// 0.
int32_t VorInputText::getCharIndexAtPoint(double px, double) const {
    if (!textField) return 0;
    px += textField->get_scrollH() + 2;
    const double tw = textField->get_textWidth();
    const double w = textField->get_width();
    const bool has = _hasCharBoundaries && !_charBoundaries.empty();
    // A text that fits is shifted by its alignment, so the shift is undone before comparing with
    // the rectangles. Centered, with w 100 and tw 40, a px of 52 becomes 22, the middle of the
    // text. A longer text is compared as it is.
    if (has && tw <= w) {
        const std::string align = getAlignStr();
        if (align == "center")
            px = px - w / 2 + tw / 2;
        else if (align == "right")
            px = px - w + tw;
    }
    for (std::size_t i = 0; i < _charBoundaries.size() && has; ++i) {
        const Rectangle& r = _charBoundaries[i];
        // Both edges count as inside, so a point on the border between two characters goes to the
        // earlier one.
        if (r.get_left() <= px && px <= r.get_right()) return static_cast<int32_t>(i);
    }
    if (has && px > tw) return static_cast<int32_t>(_charBoundaries.size());
    return 0;
}

// Takes the mouse place relative to the field's corner, which is what getCharIndexAtPoint expects.
int32_t VorInputText::getCaretIndex() {
    if (!VorG::mouse) return 0;
    return getCharIndexAtPoint(VorG::mouse->x - x, VorG::mouse->y - y);
}

// ---- Frame and drawing ----

void VorInputText::calcFrame(bool runOnCpp) {
    text::VorText::calcFrame(runOnCpp);
    if (!textField) return;
    makePictures([this] { calcFieldPictures(); });
}

void VorInputText::calcFieldPictures() {
    const double w = get_width();
    const double h = get_height();
    if (fieldBorderSprite) {
        const int32_t t = fieldBorderThickness;
        // The frame is one solid rectangle behind the field, larger by the thickness on each side:
        // a width of 100 and a thickness of 2 give 104, placed at x - 2. The background drawn over
        // it leaves the rim showing.
        if (t >= 1) {
            vorInputTextSolid(*fieldBorderSprite, w + 2.0 * t, h + 2.0 * t, VorColor(fieldBorderColor));
            fieldBorderSprite->set_x(x - t);
            fieldBorderSprite->set_y(y - t);
            fieldBorderSprite->set_visible(true);
        } else if (t == 0) {
            fieldBorderSprite->set_visible(false);
        }
    }
    if (backgroundSprite) {
        if (background) {
            vorInputTextSolid(*backgroundSprite, w, h, VorColor(backgroundColor));
            backgroundSprite->set_x(x);
            backgroundSprite->set_y(y);
            backgroundSprite->set_visible(true);
        } else {
            backgroundSprite->set_visible(false);
        }
    }
    if (!caret) return;
    const int32_t size = get_size();
    int32_t cw = caretWidth;
    int32_t ch = size + 2;
    // Colors may come without an alpha part, as 0x000000 does, and would then fill with
    // transparent pixels; the caret and its border are made opaque first.
    const int32_t bc = vorInputTextOpaque(borderColor.value);
    const int32_t cc = vorInputTextOpaque(caretColor);
    // The key holds everything the caret's picture depends on, so equal carets can share a graphic
    // and a changed one gets its own. A new input to the drawing below must be added here as well.
    // The size in it is that of the bare caret; border style and size account for the growth.
    const std::string key = "caret" + std::to_string(cw) + "x" + std::to_string(ch) + "c:" +
                            std::to_string(cc) + "b:" + vorInputTextBorderName(borderStyle) + "," +
                            Num::format(borderSize) + "," + std::to_string(bc);
    const int32_t bs = Num::toInt(borderSize);
    // Paints one caret-sized block straight into the caret's bitmap. It uses caretWidth and size +
    // 2, not cw and ch, because those grow with the border.
    auto fill = [&](double rx, double ry, int32_t c) {
        if (caret->graphic && caret->graphic->bitmap)
            caret->graphic->bitmap->fillRect(Rectangle(rx, ry, caretWidth, size + 2), static_cast<uint32_t>(c));
    };
    switch (borderStyle) {
        case text::VorTextBorderStyle::SHADOW:
            // The picture starts transparent and grows by the border size. The shadow goes in
            // first, down and to the right, and the caret is painted over it at the corner. A 1 by
            // 10 caret with border size 1 gets a 2 by 11 picture.
            cw += bs;
            ch += bs;
            vorInputTextSolid(*caret, cw, ch, VorColor(0), false, key);
            fill(borderSize, borderSize, bc);
            fill(0, 0, cc);
            caret->offset->set(0, 0);
            break;
        case text::VorTextBorderStyle::OUTLINE:
        case text::VorTextBorderStyle::OUTLINE_FAST:
            // The whole picture takes the border color and the caret is painted in its middle, so
            // 1 by 10 with border size 1 becomes 3 by 12. The offset makes the caret's body, not
            // its outline, stand at the caret's position.
            cw += Num::toInt(2 * borderSize);
            ch += Num::toInt(2 * borderSize);
            vorInputTextSolid(*caret, cw, ch, VorColor(bc), false, key);
            fill(borderSize, borderSize, cc);
            caret->offset->set(borderSize, borderSize);
            break;
        default:
            vorInputTextSolid(*caret, cw, ch, VorColor(cc), false, key);
            caret->offset->set(0, 0);
            break;
    }
    // The fills above wrote to the bitmap behind the sprite's back, so the sprite is told that its
    // pixels changed.
    caret->dirty = true;
    caret->set_width(cw);
    caret->set_height(ch);
    // Placement depends on the caret's width at the field's right edge, so it is repeated once the
    // new size is known.
    set_caretIndex(caretIndex);
}

// Copies the field's scroll factor and cameras to the helper sprite just before drawing, so it
// moves with the field and shows on the same cameras without having to be told of changes. A
// missing or hidden sprite is skipped.
void VorInputText::drawSprite(const Ref<VorSprite>& sprite) {
    if (!sprite || !sprite->visible) return;
    if (sprite->scrollFactor && scrollFactor) sprite->scrollFactor->set(scrollFactor->x, scrollFactor->y);
    sprite->set_cameras(_cameras);
    sprite->draw();
}

// The order of the calls is the stacking order: frame, background, then selection and text or the
// composition, and the caret on top. The caret's blinking comes from its visible flag, which
// drawSprite checks.
void VorInputText::draw() {
    drawSprite(fieldBorderSprite);
    drawSprite(backgroundSprite);
    if (composing()) {
        // The composed text stands in for the field's own, so the text after the caret moves
        // aside for the composition; the selection's place is the committed text's.
        _compositionText->set_x(x);
        _compositionText->set_y(y);
        drawSprite(_compositionText);
        drawSprite(_compositionUnderline);
    } else {
        if (hasFocus) drawSprite(selectionSprite);
        text::VorText::draw();
    }
    if (!caret) return;
    if (caretColor != caret->color.value || caret->get_height() != get_size() + 2) caret->set_color(VorColor(caretColor));
    drawSprite(caret);
}

// Moves the frame and background without drawing them again, using the same offsets as
// calcFieldPictures; the two must agree or the frame would jump at the next redraw.
double VorInputText::set_x(double value) {
    if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_x(value - fieldBorderThickness);
    if (backgroundSprite && background) backgroundSprite->set_x(value);
    return text::VorText::set_x(value);
}

double VorInputText::set_y(double value) {
    if (fieldBorderSprite && fieldBorderThickness > 0) fieldBorderSprite->set_y(value - fieldBorderThickness);
    if (backgroundSprite && background) backgroundSprite->set_y(value);
    return text::VorText::set_y(value);
}

int32_t VorInputText::set_size(int32_t value) {
    text::VorText::set_size(value);
    if (caret)
        makePictures([&] { vorInputTextSolid(*caret, 1, value + 2.0, VorColor(caretColor)); });
    return value;
}

// ---- Filtering ----

std::string VorInputText::insertSubstring(const std::string& value, const std::string& insertion, int32_t index) {
    const int32_t len = Str::length(value);
    // Indexes count characters. An index at or past the end appends; otherwise ("abc", "X", 1)
    // gives "aXbc".
    if (index >= len) return value + insertion;
    return Str::substr(value, 0, index) + insertion + Str::substr(value, index);
}

std::string VorInputText::filter(const std::string& value) const { return filterWith(value, filterPattern()); }

// The pattern describes what to remove, so the built-in modes match runs outside the allowed set:
// ONLY_NUMERIC turns "a1b2" into "12". A null result means that nothing is removed, and an unknown
// mode throws.
Ref<runtime::Regex> VorInputText::filterPattern() const {
    switch (filterMode) {
        case NO_FILTER: return nullptr;
        case ONLY_ALPHA: return runtime::make<runtime::Regex>("[^a-zA-Z]*", "g");
        case ONLY_NUMERIC: return runtime::make<runtime::Regex>("[^0-9]*", "g");
        case ONLY_ALPHANUMERIC: return runtime::make<runtime::Regex>("[^a-zA-Z0-9]*", "g");
        // No pattern: nothing to remove.
        case CUSTOM_FILTER: return customFilterPattern;
        default: throw runtime::Error("VorInputText: Unknown filterMode (" + std::to_string(filterMode) + ")");
    }
}

// Case is forced before the pattern runs, so a custom pattern sees the changed letters: with
// UPPER_CASE, a pattern for a-z finds nothing left to remove. The pattern is passed in so that
// typeText can use one for many characters.
std::string VorInputText::filterWith(const std::string& value, const Ref<runtime::Regex>& pattern) const {
    std::string out = value;
    if (forceCase == UPPER_CASE)
        out = Str::toUpperCase(out);
    else if (forceCase == LOWER_CASE)
        out = Str::toLowerCase(out);
    return pattern ? pattern->replace(out, "") : out;
}

// The new rule is applied at once to the text already in the field. Going through set_text
// measures and redraws it but does not call onChange, so the callback hears nothing of it.
int32_t VorInputText::set_forceCase(int32_t value) {
    forceCase = value;
    set_text(filter(text));
    return value;
}

int32_t VorInputText::set_filterMode(int32_t value) {
    // The check comes before anything is stored, so a refused mode leaves the old filter and text
    // as they were.
    if (value < NO_FILTER || value > CUSTOM_FILTER)
        throw runtime::Error("VorInputText: Unknown filterMode (" + std::to_string(value) + ")");
    filterMode = value;
    set_text(filter(text));
    return value;
}

// Setting a pattern also switches to CUSTOM_FILTER. A null pattern is accepted and removes
// nothing, though a forced case still applies.
Ref<runtime::Regex> VorInputText::set_customFilterPattern(const Ref<runtime::Regex>& value) {
    customFilterPattern = value;
    filterMode = CUSTOM_FILTER;
    set_text(filter(text));
    return value;
}

int32_t VorInputText::set_maxLength(int32_t value) {
    maxLength = value;
    // A maxLength of 0 means no limit. A limit below the current length cuts the text right away:
    // 3 turns "hello" into "hel".
    if (value != 0 && value < Str::length(text)) set_text(Str::substr(text, 0, value));
    return value;
}

int32_t VorInputText::set_lines(int32_t value) {
    // Zero is refused and leaves the field unchanged. Above 1 the platform field wraps and takes
    // several lines; at 1 both are off and set_caretIndex holds the caret inside the right edge.
    if (value == 0) return 0;
    if (textField) {
        textField->set_wordWrap(value > 1);
        textField->set_multiline(value > 1);
    }
    lines = value;
    calcFrame();
    return value;
}

bool VorInputText::get_passwordMode() const { return textField && textField->get_displayAsPassword(); }

bool VorInputText::set_passwordMode(bool value) {
    if (textField) textField->set_displayAsPassword(value);
    // The characters stay the same when masking changes, so the redraw is asked for explicitly
    // before calcFrame.
    _regen = true;
    calcFrame();
    return value;
}

int32_t VorInputText::set_caretColor(int32_t value) {
    caretColor = value;
    dirty = true;
    return value;
}

// Just stores the width and marks the field dirty. The caret gets its new shape when
// calcFieldPictures next runs.
int32_t VorInputText::set_caretWidth(int32_t value) {
    caretWidth = value;
    dirty = true;
    return value;
}

int32_t VorInputText::set_fieldBorderColor(int32_t value) {
    fieldBorderColor = value;
    calcFrame();
    return value;
}

int32_t VorInputText::set_fieldBorderThickness(int32_t value) {
    fieldBorderThickness = value;
    calcFrame();
    return value;
}

// Changes the color alone; whether a background is drawn is decided by the separate background
// flag.
int32_t VorInputText::set_backgroundColor(int32_t value) {
    backgroundColor = value;
    calcFrame();
    return value;
}

// Adds a record with the text as it is now to the end of the list, or to a new list when null is
// given. The record does not follow later edits, and setting the same list again adds another one.
Ref<runtime::Array> VorInputText::set_params(const Ref<runtime::Array>& value) {
    params = value ? value : runtime::Array::make();
    auto record = runtime::AnonObject::make();
    record->set("name", Value(std::string("value")));
    record->set("value", Value(text));
    params->push(Value(record));
    return value;
}

void VorInputText::onChange(const std::string& action) {
    // The callback receives the current text, so editing code must call onChange after set_text.
    if (callback) callback.call(text, action);
}

// ---- Selection ----

int32_t VorInputText::get_selectionBeginIndex() const {
    return textField ? textField->get_selectionBeginIndex() : 0;
}

int32_t VorInputText::get_selectionEndIndex() const { return textField ? textField->get_selectionEndIndex() : 0; }

bool VorInputText::hasSelection() const { return get_selectionBeginIndex() != get_selectionEndIndex(); }

std::string VorInputText::get_selectedText() const {
    // The end index is exclusive, so the length is their difference and an empty selection gives
    // an empty string.
    const int32_t b = get_selectionBeginIndex();
    return Str::substr(text, b, get_selectionEndIndex() - b);
}

// The platform field decides where the caret ends up, and caretIndex is copied from it. Setting
// the same text again then scrolls to that caret and redraws the selection without measuring
// characters that have not changed.
void VorInputText::setSelection(int32_t begin, int32_t end) {
    if (!textField) return;
    textField->setSelection(begin, end);
    caretIndex = textField->get_caretIndex();
    set_text(text);
}

// Collapses the selection at the caret, which stays where it is. A caller that moves the caret
// must do so first.
void VorInputText::dropSelection() {
    if (!textField || !hasSelection()) return;
    textField->setSelection(caretIndex, caretIndex);
    placeSelection();
}

// Expects a platform field, which onKeyDown checks before calling. Both ends are read before the
// selection collapses, and it collapses before set_text, whose redraw would otherwise use the old
// range. Removing 1 to 3 from "hello" leaves "hlo" with the caret at 1.
void VorInputText::removeSelection() {
    const int32_t b = get_selectionBeginIndex();
    const int32_t e = get_selectionEndIndex();
    textField->setSelection(b, b);
    caretIndex = b;
    set_text(Str::substr(text, 0, b) + Str::substr(text, e));
    // An emptied text has no rectangle for the scroll rule to place the caret by.
    set_caretIndex(b);
}

void VorInputText::moveCaret(int32_t index, bool extend) {
    if (extend && textField) {
        // When extending, the end opposite the caret stays fixed. With 2 to 5 selected and the
        // caret at 5, moving to 4 keeps 2 and selects 2 to 4; with the caret at 2 the fixed end is
        // 5. With no selection the caret's present place becomes the anchor, so it is read before
        // set_caretIndex.
        const int32_t anchor = hasSelection() ? (textField->get_caretIndex() == get_selectionEndIndex()
                                                     ? get_selectionBeginIndex()
                                                     : get_selectionEndIndex())
                                              : caretIndex;
        textField->setSelection(anchor, index);
    } else if (textField) {
        textField->setSelection(index, index);
    }
    set_caretIndex(index);
    // Setting the unchanged text runs the scroll rule, which brings the caret's new place into
    // view.
    set_text(text);
}

void VorInputText::placeSelection() {
    if (!selectionSprite || !textField) return;
    const int32_t b = get_selectionBeginIndex();
    const int32_t e = get_selectionEndIndex();
    auto first = getCharBoundaries(b);
    // The end is exclusive, so the last selected character is the one before it.
    auto last = getCharBoundaries(e - 1);
    if (b == e || !first || !last) {
        selectionSprite->set_visible(false);
        return;
    }
    const double left = _alignOffset + first->get_left() - textField->get_scrollH();
    const double right = _alignOffset + last->get_right() - textField->get_scrollH();
    // The highlight is cut to the field's inner margins: in a field 100 wide, a selection from -30
    // to 50 is drawn from 2 to 50. One scrolled wholly out of view leaves no width and is hidden.
    const double l = std::max(left, 2.0);
    const double r = std::min(right, get_width() - 2);
    if (r <= l) {
        selectionSprite->set_visible(false);
        return;
    }
    vorInputTextSolid(*selectionSprite, Num::toInt(r - l), Num::toInt(first->height), VorColor(SELECTION_COLOR));
    selectionSprite->set_x(x + l);
    selectionSprite->set_y(y + first->get_top());
    selectionSprite->set_visible(true);
}

// Tells the platform where the caret is on the window, so an input method can show its candidates
// there. The world position goes through the camera's scroll, zoom and place, then the scale mode.
// A caret at 110 with scroll 10, zoom 2 and scale 1.5 with offset 20 gives (110 - 10) * 2 * 1.5 +
// 20 = 320, for a camera at 0 and scroll factor 1.
void VorInputText::followCandidateRect() {
    if (!hasFocus || !caret || !VorG::camera) return;
    auto cam = VorG::camera;
    double sx = (caret->x - cam->scroll->x * (scrollFactor ? scrollFactor->x : 1)) * cam->zoom + cam->x;
    double sy = (caret->y - cam->scroll->y * (scrollFactor ? scrollFactor->y : 1)) * cam->zoom + cam->y;
    double scaleX = 1, scaleY = 1, offX = 0, offY = 0;
    if (auto mode = VorG::scaleMode) {
        scaleX = mode->scale->x;
        scaleY = mode->scale->y;
        offX = mode->offset->x;
        offY = mode->offset->y;
    }
    platform::ui::TextInput::setCandidateRect(Rectangle(sx * scaleX + offX, sy * scaleY + offY,
                                                        caret->get_width() * cam->zoom * scaleX,
                                                        caret->get_height() * cam->zoom * scaleY));
}

// ---- Keys and text ----

void VorInputText::typeText(const std::string& typed) {
    // Each character filtered on its own, through one pattern for the whole text.
    const Ref<runtime::Regex> pattern = filterPattern();
    std::string n;
    if (filterMode != CUSTOM_FILTER || !pattern) {
        // The classes remove what they remove character by character: one pass does the same.
        n = filterWith(typed, pattern);
    } else {
        // A custom pattern may match several characters together, so pasted text is fed to it one
        // character at a time, as typing would. A pattern for "ab" therefore leaves a pasted "ab"
        // alone.
        for (std::size_t i = 0; i < typed.size();) {
            const std::size_t at = i;
            Str::decode(typed, i);
            n += filterWith(typed.substr(at, i - at), pattern);
        }
    }
    // When the filter removes everything, the selection and the text stay untouched and the
    // callback is not called.
    if (n.empty()) return;
    const int32_t b = get_selectionBeginIndex();
    const int32_t e = get_selectionEndIndex();
    // Selected characters are about to be replaced, so they do not count against the limit. With
    // maxLength 5 and 2 characters of "hello" selected, kept is 3 and room is 2, so pasting "xyz"
    // enters "xy".
    const int32_t kept = Str::length(text) - (e - b);
    if (maxLength != 0) {
        const int32_t room = maxLength - kept;
        if (room <= 0) return;
        if (Str::length(n) > room) n = Str::substr(n, 0, room);
    }
    std::string base = text;
    int32_t at = caretIndex;
    if (b != e) {
        base = Str::substr(text, 0, b) + Str::substr(text, e);
        at = b;
    }
    at = std::clamp(at, 0, Str::length(base));
    const int32_t after = at + Str::length(n);
    if (textField) textField->setSelection(after, after);
    // The caret moves before set_text, because the scroll rule inside it follows caretIndex.
    caretIndex = after;
    set_text(insertSubstring(base, n, at));
    set_caretIndex(after);
    onChange(INPUT_ACTION);
}

void VorInputText::onTextInput(TextEvent& event) {
    if (!hasFocus || !textField || vorInputTextCovered(this)) return;
    // onKeyDown raises this flag for modifier keys, Escape and backslash. It swallows one text
    // event and is lowered again, and a key down outside that list lowers it too.
    if (_ignoreText) {
        _ignoreText = false;
        return;
    }
    // The committed text replaces the composition, so the composition is cleared before typeText
    // redraws. The call afterwards hides its pictures even when typeText returned early on a
    // filtered or full field.
    _composition.clear();
    typeText(Str::valid(event.text));
    placeComposition();
}

void VorInputText::onTextComposition(TextEvent& event) {
    if (!hasFocus || vorInputTextCovered(this)) return;
    // Each event carries the whole composition so far and replaces the last one. The field's own
    // text is left alone until onTextInput commits.
    _composition = Str::valid(event.text);
    placeComposition();
}

bool VorInputText::composing() const {
    return hasFocus && !_composition.empty() && _compositionText && _compositionText->visible;
}

void VorInputText::placeComposition() {
    // Hides both pictures when there is nothing to compose, the focus is gone or the field has no
    // platform text. They are kept for the next composition instead of being freed.
    if (_composition.empty() || !hasFocus || !textField) {
        if (_compositionText) _compositionText->set_visible(false);
        if (_compositionUnderline) _compositionUnderline->set_visible(false);
        return;
    }
    if (!_compositionText) {
        _compositionText = runtime::make<text::VorText>(x, y, textField->get_width(), std::nullopt, get_size(),
                                                        get_embedded());
        _compositionUnderline = runtime::make<VorSprite>();
    }
    auto& shown = *_compositionText;
    auto& field = *shown.textField;
    // The field's format, wrapping, password mode and border.
    shown._defaultFormat = dtfCopy();
    shown.updateDefaultFormat();
    field.set_embedFonts(textField->get_embedFonts());
    field.set_width(textField->get_width());
    field.set_wordWrap(textField->get_wordWrap());
    field.set_multiline(textField->get_multiline());
    field.set_displayAsPassword(textField->get_displayAsPassword());
    shown.setBorderStyle(borderStyle, borderColor, borderSize, borderQuality);
    // Where the composition starts and ends in the composed text.
    const int32_t len = Str::length(text);
    const int32_t at = caretIndex < 0 ? len : std::min(caretIndex, len);
    const std::string before = Str::substr(text, 0, at);
    // The helper field is used as a ruler before it gets its final text. With "abc", the caret at
    // 2 and "xy" composed, it measures "xy" for the line height, "ab" for the start and "abxy" for
    // the end, then shows "abxyc". The full text has to be set last.
    field.set_text(_composition);
    const double lineHeight = field.get_textHeight();
    field.set_text(before);
    const double from = before.empty() ? 0 : field.get_textWidth();
    field.set_text(before + _composition);
    const double to = field.get_textWidth();
    shown.set_text(before + _composition + Str::substr(text, at));
    field.set_scrollH(textField->get_scrollH());
    // The ruler work and the format changes went straight to the inner field, so the text object
    // is told to draw its picture again.
    shown._regen = true;
    shown.set_x(x);
    shown.set_y(y);
    shown.set_visible(true);
    // The underline: the line's last row under the composition, inside the field's margin.
    const double o = alignOffset(field.get_textWidth()) + 2 - textField->get_scrollH();
    const double left = std::max(o + from, 2.0);
    const double right = std::min(o + to, get_width() - 2);
    auto& underline = *_compositionUnderline;
    // A composition that is scrolled out of view or narrower than a pixel gets no underline.
    if (right - left < 1) {
        underline.set_visible(false);
        return;
    }
    vorInputTextSolid(underline, Num::toInt(right - left), 1, VorColor(vorInputTextOpaque(color.value)));
    underline.set_x(x + left);
    // The line begins at the margin of 2, so a line height of 12 puts the one-pixel underline at y
    // + 13, its last row.
    underline.set_y(y + 2 + std::max(1.0, lineHeight) - 1);
    underline.set_visible(true);
}

void VorInputText::onKeyDown(KeyboardEvent& event) {
    if (!hasFocus || !textField || vorInputTextCovered(this)) return;
    const int32_t key = event.keyCode;
    const int32_t len = Str::length(text);
    _ignoreText = false;
    // These keys change nothing themselves, but the flag makes onTextInput drop a text event that
    // follows them directly.
    if (key == VorKey::SHIFT || key == VorKey::CONTROL || key == VorKey::ESCAPE || key == VorKey::BACKSLASH ||
        key == VorKey::ALT) {
        _ignoreText = true;
        return;
    }
    if (event.ctrlKey) {
        switch (key) {
            // The first move collapses the selection at 0 and so makes 0 the anchor; the second
            // extends it to the end. The caret finishes after the last character.
            case VorKey::A: moveCaret(0, false); moveCaret(len, true); return;
            case VorKey::C:
                // Copying and cutting do nothing in password mode, so masked text does not reach
                // the clipboard as plain characters.
                if (hasSelection() && !get_passwordMode()) platform::ui::Clipboard::setText(get_selectedText());
                return;
            case VorKey::X:
                if (hasSelection() && !get_passwordMode()) {
                    platform::ui::Clipboard::setText(get_selectedText());
                    removeSelection();
                    onChange(DELETE_ACTION);
                }
                return;
            // Pasting takes the same way as typing: it is filtered, cut to maxLength, replaces the
            // selection and reports INPUT_ACTION.
            case VorKey::V: typeText(Str::valid(platform::ui::Clipboard::getText())); return;
            // Other control combinations go on to the switch below, so the arrows, Home and End
            // still work with control held.
            default: break;
        }
    }
    const bool shift = event.shiftKey;
    switch (key) {
        case VorKey::LEFT:
            // With shift the selection must survive, because moveCaret finds its anchor in it.
            // Without shift it is dropped at the caret and the caret then moves one character.
            if (shift) {
                if (caretIndex > 0) moveCaret(caretIndex - 1, true);
                return;
            }
            dropSelection();
            if (caretIndex > 0) moveCaret(caretIndex - 1, false);
            return;
        case VorKey::RIGHT:
            if (shift) {
                if (caretIndex < len) moveCaret(caretIndex + 1, true);
                return;
            }
            dropSelection();
            if (caretIndex < len) moveCaret(caretIndex + 1, false);
            return;
        case VorKey::END: moveCaret(len, shift); return;
        case VorKey::HOME: moveCaret(0, shift); return;
        case VorKey::BACKSPACE:
            if (hasSelection()) {
                removeSelection();
                onChange(BACKSPACE_ACTION);
                return;
            }
            if (caretIndex > 0) {
                // With "abc" and the caret at 2, at is 1: the text becomes "ac" and the caret
                // stands at 1. Caret and selection move first so that set_text scrolls to the new
                // place.
                const int32_t at = caretIndex - 1;
                set_caretIndex(at);
                textField->setSelection(at, at);
                set_text(Str::substr(text, 0, at) + Str::substr(text, at + 1));
                set_caretIndex(at);
                onChange(BACKSPACE_ACTION);
            }
            return;
        case VorKey::DELETE:
            if (hasSelection()) {
                removeSelection();
                onChange(DELETE_ACTION);
                return;
            }
            if (!text.empty() && caretIndex < len) {
                set_text(Str::substr(text, 0, caretIndex) + Str::substr(text, caretIndex + 1));
                // The caret keeps its index but has another character after it, or none. An
                // emptied text has no rectangle for the scroll rule, so the caret is placed here
                // explicitly.
                set_caretIndex(caretIndex);
                onChange(DELETE_ACTION);
            }
            return;
        case VorKey::ENTER:
            // Enter puts no line break in the text; it reports the current text to the callback
            // with ENTER_ACTION.
            dropSelection();
            onChange(ENTER_ACTION);
            return;
        default:
            // Character keys type through the text input that follows them.
            return;
    }
}

// Builds the class description once, on the first call, with the text class as its parent.
// Properties name a getter, a setter and usually the backing field; passwordMode has no backing
// field because its value lives in the platform text field.
runtime::ClassInfo& VorInputText::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorInputText", &text::VorText::staticClassInfo());
        runtime::ClassBuilder<VorInputText> b(i);
        b.staticProperty("NO_FILTER", [] { return NO_FILTER; })
            .staticProperty("ONLY_ALPHA", [] { return ONLY_ALPHA; })
            .staticProperty("ONLY_NUMERIC", [] { return ONLY_NUMERIC; })
            .staticProperty("ONLY_ALPHANUMERIC", [] { return ONLY_ALPHANUMERIC; })
            .staticProperty("CUSTOM_FILTER", [] { return CUSTOM_FILTER; })
            .staticProperty("ALL_CASES", [] { return ALL_CASES; })
            .staticProperty("UPPER_CASE", [] { return UPPER_CASE; })
            .staticProperty("LOWER_CASE", [] { return LOWER_CASE; })
            .staticProperty("BACKSPACE_ACTION", [] { return std::string(BACKSPACE_ACTION); })
            .staticProperty("DELETE_ACTION", [] { return std::string(DELETE_ACTION); })
            .staticProperty("ENTER_ACTION", [] { return std::string(ENTER_ACTION); })
            .staticProperty("INPUT_ACTION", [] { return std::string(INPUT_ACTION); })
            .property("customFilterPattern", &VorInputText::get_customFilterPattern,
                      &VorInputText::set_customFilterPattern, &VorInputText::customFilterPattern)
            .field("callback", &VorInputText::callback)
            .field("background", &VorInputText::background)
            .property("caretColor", &VorInputText::get_caretColor, &VorInputText::set_caretColor,
                      &VorInputText::caretColor)
            .property("caretWidth", &VorInputText::get_caretWidth, &VorInputText::set_caretWidth,
                      &VorInputText::caretWidth)
            .property("params", &VorInputText::get_params, &VorInputText::set_params, &VorInputText::params)
            .property("hasFocus", &VorInputText::get_hasFocus, &VorInputText::set_hasFocus, &VorInputText::hasFocus)
            .property("caretIndex", &VorInputText::get_caretIndex, &VorInputText::set_caretIndex,
                      &VorInputText::caretIndex)
            .field("focusGained", &VorInputText::focusGained)
            .field("focusLost", &VorInputText::focusLost)
            .property("forceCase", &VorInputText::get_forceCase, &VorInputText::set_forceCase,
                      &VorInputText::forceCase)
            .property("maxLength", &VorInputText::get_maxLength, &VorInputText::set_maxLength,
                      &VorInputText::maxLength)
            .property("lines", &VorInputText::get_lines, &VorInputText::set_lines, &VorInputText::lines)
            .property("filterMode", &VorInputText::get_filterMode, &VorInputText::set_filterMode,
                      &VorInputText::filterMode)
            .property("fieldBorderColor", &VorInputText::get_fieldBorderColor, &VorInputText::set_fieldBorderColor,
                      &VorInputText::fieldBorderColor)
            .property("fieldBorderThickness", &VorInputText::get_fieldBorderThickness,
                      &VorInputText::set_fieldBorderThickness, &VorInputText::fieldBorderThickness)
            .property("backgroundColor", &VorInputText::get_backgroundColor, &VorInputText::set_backgroundColor,
                      &VorInputText::backgroundColor)
            .field("backgroundSprite", &VorInputText::backgroundSprite)
            .field("caret", &VorInputText::caret)
            .field("fieldBorderSprite", &VorInputText::fieldBorderSprite)
            .field("lastScroll", &VorInputText::lastScroll)
            .property("passwordMode", &VorInputText::get_passwordMode, &VorInputText::set_passwordMode)
            .method("filter", &VorInputText::filter)
            .staticMethod("insertSubstring", &VorInputText::insertSubstring)
            .method("getCharIndexAtPoint", &VorInputText::getCharIndexAtPoint)
            .method("getCaretIndex", &VorInputText::getCaretIndex)
            .method("prepareCharBoundaries", &VorInputText::prepareCharBoundaries)
            .method("onSetTextCheck", &VorInputText::onSetTextCheck)
            .method("getAlignStr", &VorInputText::getAlignStr)
            .method("onChange", &VorInputText::onChange)
            .method("setSelection", &VorInputText::setSelection)
            .method("set_caretIndex", &VorInputText::set_caretIndex)
            .method("set_hasFocus", &VorInputText::set_hasFocus)
            .method("set_forceCase", &VorInputText::set_forceCase)
            .method("set_filterMode", &VorInputText::set_filterMode)
            .method("set_maxLength", &VorInputText::set_maxLength)
            .method("set_lines", &VorInputText::set_lines)
            .method("set_params", &VorInputText::set_params)
            .method("set_caretColor", &VorInputText::set_caretColor)
            .method("set_fieldBorderColor", &VorInputText::set_fieldBorderColor)
            .method("set_fieldBorderThickness", &VorInputText::set_fieldBorderThickness)
            .method("set_backgroundColor", &VorInputText::set_backgroundColor)
            .method("destroy", &VorInputText::destroy)
            .constructor<double, double, int32_t, OptString, int32_t, int32_t, int32_t, bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
