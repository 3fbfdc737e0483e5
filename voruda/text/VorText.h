#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "voruda/util/VorColor.h"

namespace platform::display {
class BitmapData;
}

namespace platform::geom {
class ColorTransform;
}

namespace platform::text {
class TextField;
class TextFormat;
}  // namespace platform::text

namespace voruda::math {
class VorPoint;
}

namespace voruda::graphics::atlas {
class VorAtlas;
}

namespace voruda::text {

class VorTextFormat;
class VorTextFormatMarkerPair;
class VorTextFormatRange;

// The engine's text sprite: a sprite whose picture is a platform text field drawn into a
// cached bitmap. The field is never on the display list; it only lays out and draws the text.
//
// A default format covers the whole text (font, size, colour, bold, italic, alignment); range
// formats (addFormat, applyMarkup) change spans of it. Borders are copies of the text drawn
// under it: a drop shadow, an outline of eight copies per ring or a fast outline of four; a
// translucent border colour gives a border of that opacity under an opaque text.
//
// Every change that affects the picture sets `_regen`; the picture is rebuilt the next time the
// sprite is drawn, measured (width, height) or its frame is computed. A new text has its
// picture's bitmap at its size, but the text is first drawn into it then, so settings made right
// after construction cost no drawing of their own. A picture of the same size
// is redrawn in its own bitmap; a new size takes a new graphic under a new "text…" key and the
// old one leaves the bitmap cache once nothing uses it. Alpha reaches the text only through the
// colour transform; its colour lives in the text format.
//
// A new size re-centres the origin: the new graphic's frames put it at (frameWidth / 2,
// frameHeight / 2), as every new graphic of a sprite does, so an origin set between a change and
// the next draw or measure is lost, and a text scaled or rotated then turns about its middle. To
// keep an origin, set it once the size is known (after get_width(), which makes the picture);
// a text whose size stays the same keeps its origin.
//
// Ownership: the sprite owns its field, its formats, its range list (whose formats it shares
// with the callers), its border scratch bitmap and transform, and its pooled shadow offset. After
// destroy the field is gone and the text no longer regenerates.
class VorText : public VorSprite {
    RUNTIME_CLASS(VorText)

public:
    using TextFormatRef = runtime::Ref<platform::text::TextFormat>;
    using FormatRef = runtime::Ref<VorTextFormat>;
    using OptString = std::optional<std::string>;

    // Pixels added to the field's text height to give the picture's height.
    static constexpr int32_t VERTICAL_GUTTER = 4;
    // A border draws at most this many rings of copies, spread over its whole size, so that a
    // huge border size (a layout may give any number) costs no more than 16 rings.
    static constexpr int32_t MAX_BORDER_RINGS = 16;

    // fieldWidth > 0 wraps the text at that width; otherwise the field follows the text. A null
    // or empty text is stored as "" while the field shows one blank, so the picture is one line
    // high.
    void construct(double x = 0, double y = 0, double fieldWidth = 0, OptString text = std::nullopt,
                   int32_t size = 8, bool embeddedFont = true);

    // ---- Formats and borders ----
    // A null font selects the default font when embeddedFont is true and keeps the current one
    // otherwise; a null border style is NONE.
    VorText* setFormat(OptString font = std::nullopt, int32_t size = 8,
                       util::VorColor color = util::VorColor(0xFFFFFFFFu), OptString alignment = std::nullopt,
                       std::optional<VorTextBorderStyle> borderStyle = std::nullopt,
                       util::VorColor borderColor = util::VorColor(0), bool embeddedFont = true);
    // Through the setters, so the quality is clamped to 0 … 1.
    VorText* setBorderStyle(VorTextBorderStyle style, util::VorColor color = util::VorColor(0), double size = 1,
                            double quality = 1);

    // ---- Range formats and markup ----
    // A range from start up to end (-1: the text's start or end); the list stays sorted by start,
    // ranges of equal starts in the order they were added, and later ones win where they overlap.
    VorText* addFormat(const FormatRef& format, int32_t start = -1, int32_t end = -1);
    // Every range of that format object; with both bounds given only those overlapping
    // start … end, bounds inclusive.
    VorText* removeFormat(const FormatRef& format, std::optional<int32_t> start = std::nullopt,
                          std::optional<int32_t> end = std::nullopt);
    // Also re-applies the default format to the whole text.
    VorText* clearFormats();
    // Each rule's marker pairs mark spans that take its format; every marker of every rule is
    // removed from the text (rules without a format included) and the spans are placed in the
    // cleaned text. A block left open runs to the end of the text. Without rules nothing changes.
    VorText* applyMarkup(const std::string& input,
                         const std::vector<runtime::Ref<VorTextFormatMarkerPair>>& rules);

    // ---- Sprite hooks ----
    void draw() override;
    void destroy() override;
    // Both bring the picture up to date first.
    double get_width() const override;
    double get_height() const override;
    void drawFrame(bool force = false) override;
    void updateColorTransform() override;
    void calcFrame(bool runOnCpp = false) override;
    // The same red, green and blue with another alpha changes nothing, not even `color`.
    util::VorColor set_color(util::VorColor value) override;
    GraphicRef set_graphic(const GraphicRef& value) override;
    FramesRef set_frames(const FramesRef& value) override;

    // ---- Properties ----
    const std::string& get_text() const { return text; }
    virtual std::string set_text(const std::string& value);
    int32_t get_size() const;
    virtual int32_t set_size(int32_t value);
    OptString get_font() const { return _font; }
    // An asset id of a font becomes that font's family; any other name is used as it stands.
    OptString set_font(OptString value);
    // Whether the field draws with embedded fonts (reported only).
    bool get_embedded() const;
    std::string get_systemFont() const;
    std::string set_systemFont(const std::string& value);
    bool get_bold() const;
    bool set_bold(bool value);
    bool get_italic() const;
    bool set_italic(bool value);
    bool get_wordWrap() const;
    bool set_wordWrap(bool value);
    std::string get_alignment() const;
    OptString set_alignment(OptString value);
    VorTextBorderStyle get_borderStyle() const { return borderStyle; }
    VorTextBorderStyle set_borderStyle(VorTextBorderStyle value);
    util::VorColor get_borderColor() const { return borderColor; }
    util::VorColor set_borderColor(util::VorColor value);
    double get_borderSize() const { return borderSize; }
    double set_borderSize(double value);
    double get_borderQuality() const { return borderQuality; }
    // Returns the value clamped to 0 … 1.
    double set_borderQuality(double value);
    double get_fieldWidth() const;
    double set_fieldWidth(double value);
    bool get_autoSize() const;
    bool set_autoSize(bool value);

    // ---- The picture ----
    void regenGraphic();
    // A picture's size in pixels; `remade` when bringing it up to date made a new bitmap, which
    // also gives the sprite the height `spriteHeight`.
    struct PictureSize {
        double width = 0;
        double height = 0;
        bool remade = false;
        double spriteHeight = 0;
    };
    // The size the picture would have once brought up to date if it were `from` now, found
    // without making or drawing anything.
    PictureSize measurePicture(PictureSize from) const;
    // What get_width and get_height give, found without making the picture: the size bringing
    // the picture up to date gives the sprite. A button centring its label measures it so while
    // its settings are still coming, and the picture is made once, after them.
    double measuredWidth() const;
    double measuredHeight() const;
    // Pictures drawn by regenGraphic since the program began: a count of work for the tests.
    static uint64_t picturesMade() { return picturesMade_; }
    // A picture of the width and height asked for within what a bitmap may hold
    // (BitmapData::maxSide, maxPixels): each side cut to the longest side, then the height to the
    // pixels the width leaves.
    static PictureSize withinBitmapLimits(double width, double height);
    // The size the last picture made would have had, when it was cut to the bitmap limits (a
    // text taller or wider than a bitmap may be, drawn as far as it fits); nothing otherwise.
    const std::optional<PictureSize>& get_pictureCutFrom() const { return _pictureCutFrom; }
    // Brings the picture up to date and moves it into the atlas, showing it from there; false,
    // with nothing changed, when the atlas has no room for it (or there is no picture).
    bool stampOnAtlas(const runtime::Ref<graphics::atlas::VorAtlas>& atlas);
    void drawTextFieldTo(const BitmapRef& bitmap);
    void applyBorderStyle();
    // The rings of copies a border of this size and quality draws: the product truncated, at
    // least 1 and at most MAX_BORDER_RINGS; 0 (no copies) for a size that is not finite.
    static int32_t borderRings(double size, double quality);
    void applyBorderTransparency();
    void copyTextWithOffset(double x, double y);
    void applyFormats(const TextFormatRef& formatAdjusted, bool useBorderColor = false);
    static void copyTextFormat(const TextFormatRef& from, const TextFormatRef& to, bool withAlign = true);
    // A new format of the field's default font, size, colour, bold, italic, underline, url,
    // target and alignment.
    TextFormatRef dtfCopy() const;
    void updateDefaultFormat();

    std::string text;
    VorTextBorderStyle borderStyle = VorTextBorderStyle::NONE;
    util::VorColor borderColor = util::VorColor(0);
    double borderSize = 1;
    double borderQuality = 1;
    runtime::Ref<platform::text::TextField> textField;
    // Shadow displacement in units of borderSize.
    runtime::Ref<math::VorPoint> shadowOffset;
    TextFormatRef _defaultFormat;
    TextFormatRef _formatAdjusted;
    // Sorted by range start.
    std::vector<runtime::Ref<VorTextFormatRange>> _formatRanges;
    OptString _font;
    bool _regen = true;
    // Sets `_regen` and tells a watcher of the size, which may change with the picture.
    void markRegen() {
        _regen = true;
        geometryChanged();
    }
    // Receives the border copies while the border colour is translucent and a border is drawn;
    // a text without a border has none.
    BitmapRef _borderPixels;
    bool bordersThroughScratch() const { return _hasBorderAlpha && borderStyle != VorTextBorderStyle::NONE; }
    std::unique_ptr<platform::geom::ColorTransform> _borderColorTransform;
    bool _hasBorderAlpha = false;
    std::optional<PictureSize> _pictureCutFrom;

private:
    // Gives the picture a new bitmap when the text's size changed: true when it did so.
    bool fitPicture();
    // The sprite's size once the picture is up to date.
    PictureSize sizeOnceMade() const;
    static inline uint64_t picturesMade_ = 0;
};

}  // namespace voruda::text
