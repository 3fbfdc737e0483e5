#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/InteractiveObject.h"
#include "platform/text/AntiAliasType.h"
#include "platform/text/CharFormat.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFieldType.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLineMetrics.h"

namespace platform::display {
class BitmapData;
}

namespace platform::text {

// A box of formatted text on the display list. Every character carries its own format; text
// set or appended takes the default text format. A change marks the layout (TextLayout) out of
// date; it is laid out again at the first measure or draw after it, so many changes in a row
// cost one layout. (A field that sizes itself about its centre or right edge is laid out at
// once, since its position moves with the layout.) The picture is drawn again into a cached
// bitmap the next time it is shown.
//
// Character indices count code points. Ranges are [begin, end); -1 means the start for begin
// and the end of the text for end; other indices are clamped to the text.
//
// The field keeps a selection and a caret for whoever edits it, but neither edits itself nor
// draws them (also as an INPUT field): text entry, and the drawing of its caret and selection,
// are the toolkit's editable field.
class TextField : public display::InteractiveObject {
    RUNTIME_CLASS(TextField)
public:
    void construct();

    std::string get_text() const;
    std::string set_text(const std::string& v);
    void appendText(const std::string& v);
    int32_t get_length() const { return int32_t(text_.size()); }

    // The selection [selectionBeginIndex, selectionEndIndex) and the caret, the end where the
    // selection grows (both ends when nothing is selected). Code points, always within the
    // text: shortening the text pulls them back to its end.
    int32_t get_selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int32_t get_selectionEndIndex() const { return std::max(anchor_, caret_); }
    int32_t get_caretIndex() const { return caret_; }
    // Selects from begin to end, the caret at end; either may come first. Clamped to the text.
    void setSelection(int32_t begin, int32_t end);
    // The selection replaced by text (which takes the default format); nothing is selected
    // afterwards and the caret follows the new text.
    void replaceSelectedText(const std::string& text);
    // The characters [begin, end) replaced by text (in the default format); begin and end are
    // clamped to the text and taken in order. Selection ends after the range move with its
    // end, those inside it go to the end of the new text, those before it stay.
    void replaceText(int32_t begin, int32_t end, const std::string& text);

    // A copy holding every attribute; changing it changes nothing until it is assigned back.
    runtime::Ref<TextFormat> get_defaultTextFormat() const;
    // The attributes v holds replace the default's (absent ones stay); text already there
    // keeps its format.
    runtime::Ref<TextFormat> set_defaultTextFormat(runtime::Ref<TextFormat> v);
    // The attributes format holds, over [begin, end); paragraph attributes (align, margins,
    // indent, block indent, leading) reach the whole paragraphs the range touches.
    void setTextFormat(const runtime::Ref<TextFormat>& format, int32_t begin = -1, int32_t end = -1);
    // The attributes shared by every character of the range (others absent); the default
    // format for an empty range.
    runtime::Ref<TextFormat> getTextFormat(int32_t begin = -1, int32_t end = -1) const;

    // The box: setting a side changes the box, not the scale. Reading the sides (inherited)
    // gives the box in the parent's coordinates.
    double set_width(double v) override;
    double set_height(double v) override;
    // The box's own size, before scale.
    double boxWidth() const { return layOut().width_; }
    double boxHeight() const { return layOut().height_; }

    double get_textWidth() const { return layOut().layout_.textWidth(); }
    double get_textHeight() const { return layOut().layout_.textHeight(); }
    int32_t get_numLines() const { return layOut().layout_.numLines(); }
    // Throws runtime::Error for a line that does not exist.
    TextLineMetrics getLineMetrics(int32_t lineIndex) const;
    int32_t getLineIndexOfChar(int32_t charIndex) const;
    // The textWidth the field would measure holding only its first k characters, for each k
    // from `from` + 1 to its length (element k - from - 1), read from the one layout of its
    // whole text.
    std::vector<double> prefixTextWidths(int32_t from = 0) const;
    // The textHeight the field would measure holding only its first count characters.
    double prefixTextHeight(int32_t count) const;
    // Changes whenever something other than the text changes what a text set now would
    // measure (the default format, the box, wrapping, auto-size, password mode, and what the
    // font registry resolves a family name to: FontRegistry::revision), so a measure of a
    // text's start can be kept across edits after it.
    uint64_t measureGeneration() const;
    // The character's box in the field (scroll included); none outside the text or for a
    // paragraph break.
    std::optional<geom::Rectangle> getCharBoundaries(int32_t charIndex) const;

    bool get_multiline() const { return multiline_; }
    bool set_multiline(bool v) { return multiline_ = v; }
    bool get_wordWrap() const { return wordWrap_; }
    bool set_wordWrap(bool v);
    TextFieldAutoSize get_autoSize() const { return autoSize_; }
    TextFieldAutoSize set_autoSize(TextFieldAutoSize v);
    // Registered fonts are used whether or not this is set: a family nobody registered is
    // drawn with a system font or the fallback rather than not at all.
    bool get_embedFonts() const { return embedFonts_; }
    bool set_embedFonts(bool v) { return embedFonts_ = v; }
    bool get_selectable() const { return selectable_; }
    bool set_selectable(bool v) { return selectable_ = v; }
    TextFieldType get_type() const { return type_; }
    TextFieldType set_type(TextFieldType v) { return type_ = v; }
    bool get_displayAsPassword() const { return password_; }
    bool set_displayAsPassword(bool v);
    // Kept for text entry; the field itself never limits text set by the program.
    int32_t get_maxChars() const { return maxChars_; }
    int32_t set_maxChars(int32_t v) { return maxChars_ = v; }

    // Horizontal scroll in pixels, clamped to 0 … maxScrollH.
    int32_t get_scrollH() const { return layOut().scrollH_; }
    int32_t set_scrollH(int32_t v);
    int32_t get_maxScrollH() const;

    bool get_border() const { return border_; }
    bool set_border(bool v);
    uint32_t get_borderColor() const { return borderColor_; }
    uint32_t set_borderColor(uint32_t v);
    bool get_background() const { return background_; }
    bool set_background(bool v);
    uint32_t get_backgroundColor() const { return backgroundColor_; }
    uint32_t set_backgroundColor(uint32_t v);
    // The default format's colour; setting it colours the whole text too.
    uint32_t get_textColor() const { return default_.color; }
    uint32_t set_textColor(uint32_t v);

    AntiAliasType get_antiAliasType() const { return antiAlias_; }
    AntiAliasType set_antiAliasType(AntiAliasType v) { return antiAlias_ = v; }
    double get_sharpness() const { return sharpness_; }
    double set_sharpness(double v) { return sharpness_ = v; }

    // The field's picture (background, text, border) at its box size, drawn again only after
    // a change; null while the box is empty. The renderers draw it at the field's origin.
    runtime::Ref<display::BitmapData> renderedBitmap();
    // Lets go of that picture; it is drawn again when next asked for. A field drawn into a
    // picture of its owner's (the engine's text sprite) keeps no second one beside it.
    void releasePicture();
    const TextLayout& layout() const { return layOut().layout_; }

    geom::Rectangle contentBounds() const override;

    // Drawn into a bitmap under a whole-pixel move (the engine's text sprite draws its picture
    // and its border's copies so), the field is painted a few rows at a time into a scratch
    // bitmap of at most kBandPixels pixels and each band drawn in its place, the same pixels as
    // through its picture: no picture of the field's whole size is made beside the one drawn
    // into. Under any other matrix it is drawn through its picture, as the renderers draw it.
    static constexpr int64_t kBandPixels = int64_t{1} << 16;
    // The band's pixels in force: kBandPixels unless a test sets fewer (at least one row).
    static int64_t bandPixels();
    static void setBandPixels(int64_t pixels);
    void drawInto(display::BitmapData& target, const geom::Matrix& matrix, const geom::ColorTransform* colorTransform,
                  display::BlendMode blend, const geom::Rectangle* clipRect, bool smoothing) override;

protected:
    void renderContent(render::Renderer& renderer, const geom::Matrix& world,
                       const geom::ColorTransform& color, display::BlendMode blend) override;

private:
    using FormatRef = std::shared_ptr<const CharFormat>;

    // Marks the layout out of date.
    void relayout();
    // The field, laid out if its layout is out of date (an automatic size changes the box).
    const TextField& layOut() const;
    void runLayout();
    TextLayout::Box layoutBox() const;
    std::vector<const CharFormat*> formatPointers(std::size_t count) const;
    void paint(display::BitmapData& target);
    // The picture's size in whole pixels, within the bitmap limits.
    std::pair<int32_t, int32_t> pictureSize() const;
    // Paints the picture's pixels from (fromX, fromY) on into the target, the picture being
    // fieldW x fieldH, with the glyphs of `glyphs` (indices into the layout's, in its order).
    void paintWindow(display::BitmapData& target, int32_t fromX, int32_t fromY, int32_t fieldW, int32_t fieldH,
                     const std::vector<std::size_t>* glyphs);
    void changed() { pictureDirty_ = true; }
    std::pair<int32_t, int32_t> range(int32_t begin, int32_t end) const;
    int32_t clampIndex(int32_t index) const;
    // The selection ends pulled back within the text after it changed.
    void clampSelection();

    std::u32string text_;
    std::vector<FormatRef> formats_;
    CharFormat default_;
    TextLayout layout_;

    double width_ = 100;
    double height_ = 100;
    bool multiline_ = false;
    bool wordWrap_ = false;
    TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
    bool embedFonts_ = false;
    bool selectable_ = true;
    TextFieldType type_ = TextFieldType::DYNAMIC;
    bool password_ = false;
    int32_t maxChars_ = 0;
    int32_t scrollH_ = 0;
    int32_t anchor_ = 0;  // the selection's fixed end
    int32_t caret_ = 0;   // its moving end
    bool border_ = false;
    uint32_t borderColor_ = 0x000000;
    bool background_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF;
    AntiAliasType antiAlias_ = AntiAliasType::NORMAL;
    double sharpness_ = 0;

    runtime::Ref<display::BitmapData> picture_;
    bool pictureDirty_ = true;
    bool layoutDirty_ = true;
    uint64_t measureGeneration_ = 0;
};

}  // namespace platform::text
