/*
 * Draws a platform text field into the bitmap of a sprite, and draws it again only once the
 * picture is marked stale. Setters change the field or its default format and mark the picture;
 * regenGraphic, reached from draw, calcFrame and the size getters, then fits the bitmap to the
 * field and adds the border copies, their fade and the text, in that order. Formats for parts of
 * the text stay in `_formatRanges`, sorted by start, and are laid on the field anew for each
 * drawing pass. These passes share the field, `_matrix` and `_formatAdjusted`, so each relies on
 * the state the one before it left.
 */
#include "voruda/text/VorText.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetType.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/StableSort.h"
#include "runtime/Str.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorAssets.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/text/VorTextAlign.h"
#include "voruda/text/VorTextFormat.h"
#include "voruda/text/VorTextFormatMarkerPair.h"
#include "voruda/text/VorTextFormatRange.h"
#include "voruda/util/VorColorTransformUtil.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::text {

using platform::display::BitmapData;
using platform::text::TextField;
using platform::text::TextFieldAutoSize;
using platform::text::TextFormat;
using runtime::Ref;
using runtime::Value;
using util::VorColor;
using util::VorDestroyUtil;

namespace {

// Drops the alpha byte, since the text formats hold plain RGB: 0x80FF0000 gives 0xFF0000.
uint32_t rgbOf(VorColor c) { return static_cast<uint32_t>(c.value) & 0xFFFFFFu; }
// The top byte as a fraction from 0 to 1: 0x80FF0000 gives 128 / 255, about 0.502, while a colour
// whose top byte is zero, such as 0x00FF0000, gives 0 and so counts as fully clear.
double alphaOf(VorColor c) { return ((static_cast<uint32_t>(c.value) >> 24) & 0xFFu) / 255.0; }

// decode moves `i` past the character it reads, which is why the loop has no step of its own.
// Markup positions thus count characters, not bytes.
std::u32string codePoints(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) out.push_back(static_cast<char32_t>(runtime::Str::decode(s, i)));
    return out;
}

}  // namespace

// The text is set before the field exists, so set_text only stores it, and the field is given the
// text further down. An absent or empty text puts a single space in the field, while `text` itself
// stays empty.
void VorText::construct(double x_, double y_, double fieldWidth, OptString text_, int32_t size, bool embeddedFont) {
    VorSprite::construct(x_, y_);
    bool empty = !text_ || text_->empty();
    set_text(empty ? std::string() : *text_);

    textField = runtime::make<TextField>();
    textField->set_selectable(false);
    textField->set_multiline(true);
    textField->set_wordWrap(true);
    _defaultFormat = runtime::make<TextFormat>(std::nullopt, static_cast<double>(size), 0xFFFFFFu);
    // Needs `_defaultFormat`, without which set_font does nothing. It also switches embedded fonts
    // on, so the caller's `embeddedFont` may reach the field only after this.
    set_font(system::VorAssets::FONT_DEFAULT);
    _formatAdjusted = runtime::make<TextFormat>();
    textField->set_defaultTextFormat(_defaultFormat);
    textField->set_text(empty ? std::string(" ") : *text_);
    set_fieldWidth(fieldWidth);
    textField->set_embedFonts(embeddedFont);
    textField->set_height(10);

    set_allowCollisions(0);
    set_moves(false);
    // The picture's bitmap is made at its size now, as every later change finds it, but its
    // text waits for the first draw or measure: the settings that usually follow a
    // construction would each draw it again.
    fitPicture();
    // Raised after fitPicture and not before: new frames come in through set_frames, which lowers
    // the flag, and the text would then stay undrawn until its next change.
    _regen = true;
    dirty = true;
    shadowOffset = math::VorPoint::get(1, 1);
}

// ---- Formats and borders ----

void VorText::updateDefaultFormat() {
    // The default format alone counts only for text put in later, so the text already in the field
    // is formatted too; -1, -1 stands for all of it. This also covers the range formats on the
    // field, which applyFormats lays on again at the next drawing. Before construct has made both
    // objects, and after destroy, nothing happens.
    if (!textField || !_defaultFormat) return;
    textField->set_defaultTextFormat(_defaultFormat);
    textField->setTextFormat(_defaultFormat, -1, -1);
    markRegen();
}

// An absent font means the default font when `embeddedFont` is set; otherwise the current font and
// its embedding stay as they are. An absent alignment keeps the old one, but an absent style takes
// the border away.
VorText* VorText::setFormat(OptString font, int32_t size, VorColor color_, OptString alignment,
                            std::optional<VorTextBorderStyle> style, VorColor borderColor_, bool embeddedFont) {
    VorTextBorderStyle border = style.value_or(VorTextBorderStyle::NONE);
    if (embeddedFont) {
        set_font(font);
    } else if (font) {
        set_systemFont(*font);
    }
    set_size(size);
    set_color(color_);
    if (alignment) set_alignment(alignment);
    // Size and quality go back to 1 with each call, so a thicker border has to be set after
    // setFormat.
    setBorderStyle(border, borderColor_, 1, 1);
    updateDefaultFormat();
    return this;
}

// The style goes first because the setters of colour, size and quality look at it: they ask for a
// redraw only when it is not NONE.
VorText* VorText::setBorderStyle(VorTextBorderStyle style, VorColor color_, double size, double quality) {
    set_borderStyle(style);
    set_borderColor(color_);
    set_borderSize(size);
    set_borderQuality(quality);
    return this;
}

// ---- Range formats and markup ----

VorText* VorText::addFormat(const FormatRef& format, int32_t start, int32_t end) {
    // Kept by start, those of one start in the order they came: a range that starts at or
    // after the last one's start goes on the end as it is, so ranges added in order (a
    // markup's) cost no sort.
    const bool inOrder = _formatRanges.empty() || _formatRanges.back()->range->start <= start;
    _formatRanges.push_back(runtime::make<VorTextFormatRange>(format, start, end));
    // The order matters to applyFormats, which lays later ranges over earlier ones and stops at
    // the first that starts beyond the text. With starts 0 and 5 in the list, a new range at 3 is
    // put on the end and then sorted between them.
    if (!inOrder)
        runtime::StableSort::sort(_formatRanges, [](const Ref<VorTextFormatRange>& a, const Ref<VorTextFormatRange>& b) {
            // Negative when `a` comes first; the difference stays within int32 as long as both
            // starts are zero or more.
            return a->range->start - b->range->start;
        });
    markRegen();
    return this;
}

// With both bounds given, a range goes when it touches them, the ends included: bounds 5 and 8
// remove a range from 2 to 5, and as a whole, without cutting it. With one bound or none, each
// range of this format goes.
VorText* VorText::removeFormat(const FormatRef& format, std::optional<int32_t> start, std::optional<int32_t> end) {
    bool bounded = start && end;
    std::erase_if(_formatRanges, [&](const Ref<VorTextFormatRange>& r) {
        if (r->format != format) return false;
        return !bounded || (*start <= r->range->end && *end >= r->range->start);
    });
    markRegen();
    return this;
}

// Emptying the list does not change the field, which still wears the formats of the last drawing;
// updateDefaultFormat covers them with the default format and asks for a redraw.
VorText* VorText::clearFormats() {
    _formatRanges.clear();
    updateDefaultFormat();
    return this;
}

// Finds the blocks in the untouched input first, strips the markers second, and then turns the
// blocks' positions into positions in the stripped text. With the marker "*", "ab*cd*e" becomes
// "abcde"; its block runs from 2 to 5 in the input and from 2 to 4 in the result, which covers
// "cd".
VorText* VorText::applyMarkup(const std::string& input, const std::vector<Ref<VorTextFormatMarkerPair>>& rules) {
    // Without rules nothing is touched, the text and the present formats included.
    if (rules.empty()) return this;
    clearFormats();

    // An empty marker would match everywhere: it counts as no marker.
    auto markerOf = [](const Ref<VorTextFormatMarkerPair>& rule) -> std::u32string {
        return rule && rule->marker ? codePoints(*rule->marker) : std::u32string();
    };
    const std::u32string source = codePoints(input);

    // The blocks, by position in the input: every marker match opens or closes one, matches may
    // overlap. An end of -1 is a block left open.
    struct Block {
        FormatRef format;
        int32_t start;
        int32_t end;
    };
    std::vector<Block> blocks;
    for (const auto& rule : rules) {
        std::u32string marker = markerOf(rule);
        // A rule without a format opens no block, yet its marker is still stripped further down.
        if (marker.empty() || !rule->format || source.find(marker) == std::u32string::npos) continue;
        std::size_t open = 0;
        bool isOpen = false;
        for (std::size_t i = 0; i < source.size(); ++i) {
            // The loop moves on by one character and not by the marker's length, so "***" holds
            // two matches of "**", at 0 and at 1. Near the end compare sees only the shorter rest,
            // which cannot equal the marker.
            if (source.compare(i, marker.size(), marker) != 0) continue;
            // Matches take turns: the first opens a block, the second closes it, the third opens
            // another. Of three matches the last therefore leaves a block whose end is still -1.
            if (!isOpen) {
                open = blocks.size();
                blocks.push_back({rule->format, static_cast<int32_t>(i), -1});
            } else {
                blocks[open].end = static_cast<int32_t>(i);
            }
            isOpen = !isOpen;
        }
    }

    // Every occurrence of every rule's marker leaves the text, rule by rule; each character
    // remembers where it stood in the input, so positions move by exactly what was removed
    // before them.
    std::u32string cleaned = source;
    std::vector<int32_t> origin(source.size());
    for (std::size_t i = 0; i < origin.size(); ++i) origin[i] = static_cast<int32_t>(i);
    for (const auto& rule : rules) {
        std::u32string marker = markerOf(rule);
        if (marker.empty()) continue;
        std::u32string kept;
        std::vector<int32_t> keptOrigin;
        for (std::size_t i = 0; i < cleaned.size();) {
            // Compared with the text as the earlier rules left it, so stripping one marker can
            // bring another together: with the markers "b" and then "ac", "abc" ends up empty.
            // Such a marker opened no block, as the input did not hold it. Unlike the search for
            // blocks, this jumps over the whole marker.
            if (cleaned.compare(i, marker.size(), marker) == 0) {
                i += marker.size();
                continue;
            }
            kept.push_back(cleaned[i]);
            keptOrigin.push_back(origin[i]);
            ++i;
        }
        cleaned = std::move(kept);
        origin = std::move(keptOrigin);
    }
    // Counts the kept characters that stood before `position`. lower_bound needs `origin` in
    // ascending order, and it stays so because stripping only drops entries. The -1 of an open
    // block passes through unchanged.
    auto place = [&](int32_t position) {
        if (position < 0) return position;
        return static_cast<int32_t>(std::lower_bound(origin.begin(), origin.end(), position) - origin.begin());
    };

    std::string out;
    for (char32_t c : cleaned) runtime::Str::encode(out, static_cast<int32_t>(c));
    set_text(out);
    // Put in order of their starts in the text once (rule by rule they come unordered), so
    // that each is added in order.
    for (Block& b : blocks) {
        b.start = place(b.start);
        b.end = place(b.end);
    }
    // Being stable, the sort keeps blocks of one start in the order of their rules, so the later
    // rule's format is laid on last where they overlap.
    runtime::StableSort::sort(blocks, [](const Block& a, const Block& b) { return a.start - b.start; });
    for (const Block& b : blocks) addFormat(b.format, b.start, b.end);
    return this;
}

// ---- Sprite hooks ----

void VorText::draw() {
    // The base class draws the sprite's graphic, so the picture has to be current before it runs.
    regenGraphic();
    VorSprite::draw();
}

// The field goes before the base class is torn down: without it regenGraphic returns at once, so a
// width or height read on the way makes no new picture. The shadow offset came from VorPoint::get
// and is handed back through put.
void VorText::destroy() {
    textField = nullptr;
    _font = std::nullopt;
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    shadowOffset = VorDestroyUtil::put(shadowOffset);
    _borderPixels = nullptr;
    _borderColorTransform.reset();
    VorSprite::destroy();
}

// Measuring brings the picture up to date. Texts are only ever made through runtime::make, never
// as const objects, so regenerating from a const accessor is well defined.
double VorText::get_width() const {
    // A mere read can thus replace the graphic and its bitmap. measuredWidth works out the size
    // without making anything.
    const_cast<VorText*>(this)->regenGraphic();
    return VorSprite::get_width();
}

double VorText::get_height() const {
    const_cast<VorText*>(this)->regenGraphic();
    return VorSprite::get_height();
}

void VorText::drawFrame(bool force) {
    // A forced call draws the text itself again, and a picture that is already stale forces the
    // base class in turn.
    _regen = _regen || force;
    VorSprite::drawFrame(_regen);
}

void VorText::updateColorTransform() {
    // Only the alpha goes into the transform. The colour is already in the pixels, since the field
    // draws the text with it; as a multiplier here it would tint them a second time.
    if (!colorTransform) colorTransform.emplace();
    if (alpha == 1) {
        util::VorColorTransformUtil::setMultipliers(*colorTransform, 1, 1, 1, 1);
        useColorTransform = false;
    } else {
        util::VorColorTransformUtil::setMultipliers(*colorTransform, 1, 1, 1, alpha);
        useColorTransform = true;
    }
    dirty = true;
}

void VorText::calcFrame(bool runOnCpp) {
    if (!textField) return;
    // With tile rendering on, the frame is worked out only for a caller that asks for it through
    // `runOnCpp`.
    if (VorG::renderTile && !runOnCpp) return;
    regenGraphic();
    VorSprite::calcFrame(runOnCpp);
}

VorColor VorText::set_color(VorColor value) {
    if (!_defaultFormat) return value;
    // Compared by RGB alone, which is what the format holds: a value that differs from the present
    // one only in alpha changes nothing, and `color` stays as it was.
    if (_defaultFormat->color && *_defaultFormat->color == rgbOf(value)) return value;
    _defaultFormat->color = rgbOf(value);
    color = value;
    updateDefaultFormat();
    return value;
}

// The cache is asked about the old graphic after the swap, when this sprite no longer holds it;
// the local reference keeps it alive until then. Pictures get keys of their own, so without this
// step the replaced ones could pile up in the cache.
VorSprite::GraphicRef VorText::set_graphic(const GraphicRef& value) {
    GraphicRef old = graphic;
    VorSprite::set_graphic(value);
    if (VorG::bitmap) VorG::bitmap->removeIfNoUse(old);
    return value;
}

VorSprite::FramesRef VorText::set_frames(const FramesRef& value) {
    VorSprite::set_frames(value);
    // Frames that come from elsewhere, an atlas node's for instance, count as a current picture;
    // with the flag still up, the next draw would replace them. A later change to the text raises
    // it again.
    _regen = false;
    return value;
}

// ---- Properties ----

std::string VorText::set_text(const std::string& value) {
    // `text` keeps the value as given, whether or not there is a field. The redraw depends on the
    // field's own text before and after, so setting the same text twice costs none.
    text = value;
    if (textField) {
        std::string before = textField->get_text();
        textField->set_text(value);
        if (textField->get_text() != before) markRegen();
    }
    return value;
}

int32_t VorText::get_size() const {
    return _defaultFormat && _defaultFormat->size ? runtime::Num::toInt(*_defaultFormat->size) : 0;
}

// Does not compare with the old size, so a call with the present value asks for a redraw too.
int32_t VorText::set_size(int32_t value) {
    if (!_defaultFormat) return value;
    _defaultFormat->size = value;
    updateDefaultFormat();
    return value;
}

// Takes either the name of a font asset or a font family: a name the assets know as a font is
// replaced by that font's own name, and any other is used as it stands. An absent value means the
// default font. The result is the name that went into the format, which may differ from the one
// given.
VorText::OptString VorText::set_font(OptString value) {
    if (!_defaultFormat) return value;
    if (textField) textField->set_embedFonts(true);
    std::string family = value.value_or(system::VorAssets::FONT_DEFAULT);
    if (platform::assets::Assets::exists(family, platform::assets::AssetType::FONT)) {
        if (auto font = platform::assets::Assets::getFont(family)) family = font->get_fontName();
    }
    _defaultFormat->font = family;
    updateDefaultFormat();
    _font = _defaultFormat->font;
    return _font;
}

bool VorText::get_embedded() const { return textField && textField->get_embedFonts(); }

std::string VorText::get_systemFont() const {
    return _defaultFormat && _defaultFormat->font ? *_defaultFormat->font : std::string();
}

// Embedding goes off here, since with it on the field looks among the embedded fonts and not those
// of the system. `_font` is left alone and keeps the name set_font last gave it.
std::string VorText::set_systemFont(const std::string& value) {
    if (!_defaultFormat) return value;
    if (textField) textField->set_embedFonts(false);
    _defaultFormat->font = value;
    updateDefaultFormat();
    return value;
}

bool VorText::get_bold() const { return _defaultFormat && _defaultFormat->bold.value_or(false); }

bool VorText::set_bold(bool value) {
    // An unset `bold` differs from false as well as from true, so the first call writes the format
    // even when it is given false.
    if (_defaultFormat && _defaultFormat->bold != value) {
        _defaultFormat->bold = value;
        updateDefaultFormat();
    }
    return value;
}

bool VorText::get_italic() const { return _defaultFormat && _defaultFormat->italic.value_or(false); }

bool VorText::set_italic(bool value) {
    if (_defaultFormat && _defaultFormat->italic != value) {
        _defaultFormat->italic = value;
        updateDefaultFormat();
    }
    return value;
}

bool VorText::get_wordWrap() const { return textField && textField->get_wordWrap(); }

bool VorText::set_wordWrap(bool value) {
    if (textField && textField->get_wordWrap() != value) {
        textField->set_wordWrap(value);
        markRegen();
    }
    return value;
}

std::string VorText::get_alignment() const {
    return VorTextAlign::fromplatform(_defaultFormat ? _defaultFormat->align : std::nullopt);
}

// The format holds the platform's alignment value: names are translated on the way in here and
// back again in get_alignment.
VorText::OptString VorText::set_alignment(OptString value) {
    if (!_defaultFormat) return value;
    _defaultFormat->align = VorTextAlign::toplatform(value);
    updateDefaultFormat();
    return value;
}

VorTextBorderStyle VorText::set_borderStyle(VorTextBorderStyle value) {
    if (value != borderStyle) markRegen();
    return borderStyle = value;
}

VorColor VorText::set_borderColor(VorColor value) {
    // Without a border style the colour shows nowhere, so a change costs no redraw; setting a
    // style later asks for one. Size and quality follow the same rule.
    if (value.value != borderColor.value && borderStyle != VorTextBorderStyle::NONE) markRegen();
    // Kept up to date without a style too, so that a style set later finds it right.
    // copyTextWithOffset chooses its target bitmap by it.
    _hasBorderAlpha = alphaOf(value) < 1;
    return borderColor = value;
}

double VorText::set_borderSize(double value) {
    if (value != borderSize && borderStyle != VorTextBorderStyle::NONE) markRegen();
    return borderSize = value;
}

double VorText::set_borderQuality(double value) {
    // Clamped before the comparison, so 3 given while the quality is 1 counts as no change.
    value = std::clamp(value, 0.0, 1.0);
    if (value != borderQuality && borderStyle != VorTextBorderStyle::NONE) markRegen();
    return borderQuality = value;
}

double VorText::get_fieldWidth() const { return textField ? textField->get_width() : 0; }

double VorText::set_fieldWidth(double value) {
    if (!textField) return value;
    // Zero or less means as wide as the text: no wrapping, and the field sizes itself. For a fixed
    // width that sizing goes off first, or a field coming from the other state would fit itself to
    // the text again.
    if (value <= 0) {
        set_wordWrap(false);
        set_autoSize(true);
    } else {
        set_autoSize(false);
        set_wordWrap(true);
        textField->set_width(value);
    }
    markRegen();
    return value;
}

bool VorText::get_autoSize() const { return textField && textField->get_autoSize() != TextFieldAutoSize::NONE; }

bool VorText::set_autoSize(bool value) {
    if (textField) {
        // LEFT holds the left edge in place while the field grows with its text; how lines are
        // aligned inside it is up to the format.
        textField->set_autoSize(value ? TextFieldAutoSize::LEFT : TextFieldAutoSize::NONE);
        markRegen();
    }
    return value;
}

// ---- The picture ----

bool VorText::stampOnAtlas(const Ref<graphics::atlas::VorAtlas>& atlas) {
    if (!atlas) return false;
    // The atlas is given the pixels as they stand, so they have to be current first. Without a
    // picture, or when the atlas gives no node, the result is false and no atlas frame is set.
    regenGraphic();
    if (!graphic || !graphic->bitmap) return false;
    auto node = atlas->addNode(Value(graphic->bitmap), graphic->key);
    auto image = node ? node->getImageFrame() : nullptr;
    if (!image) return false;
    // Through the frames setter: the picture is current, so nothing is left to regenerate.
    set_frames(image);
    return true;
}

// Returns true when it made a new bitmap and false when the present one already has the right
// size. measurePicture foretells the outcome by the same rules, so a change to the sizes here has
// to be made there too.
bool VorText::fitPicture() {
    double oldWidth = graphic ? graphic->width : 0;
    // With no picture yet, the old size counts as 0 by VERTICAL_GUTTER, so an empty text still
    // gets a height.
    double oldHeight = graphic ? graphic->height : VERTICAL_GUTTER;
    double newWidth = textField->get_width();
    double textHeight = textField->get_textHeight();
    // An emptied text keeps its picture's height.
    double newHeight = textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;
    // A text larger than a bitmap may be is drawn as far as a bitmap holds it.
    const PictureSize fit = withinBitmapLimits(newWidth, newHeight);
    // Holds the size the text would need, but only while the picture is cut; it is emptied once
    // the text fits again.
    if (fit.width != newWidth || fit.height != newHeight)
        _pictureCutFrom = PictureSize{newWidth, newHeight};
    else
        _pictureCutFrom.reset();
    newWidth = fit.width;
    newHeight = fit.height;
    if (oldWidth == newWidth && oldHeight == newHeight) return false;
    // The pixels of the old picture and of its copies' bitmap go before the new ones are made
    // (the picture's when nothing else uses it: its graphic goes once the new one is loaded), so
    // that the text never holds two pictures at once.
    _borderPixels = VorDestroyUtil::dispose(_borderPixels);
    // The pixels are thrown away early only if this text is the last user and the graphic would go
    // when unused anyway. A persistent or shared one still has to show them elsewhere.
    if (graphic && graphic->bitmap && graphic->key && !graphic->persist && graphic->get_destroyOnNoUse() &&
        graphic->get_useCount() <= 1)
        graphic->bitmap->dispose();
    set_height(newHeight);
    // A key of its own for each picture: under one common key, two texts could be handed the same
    // cached bitmap and draw into each other's picture.
    std::string key = VorG::bitmap ? VorG::bitmap->getUniqueKey(std::string("text")) : std::string("text");
    makeGraphic(runtime::Num::toInt(newWidth), runtime::Num::toInt(newHeight), VorColor(0), false, key);
    // Cloned while the picture is still blank, so the copies' bitmap starts blank and equal in
    // size.
    if (bordersThroughScratch() && graphic && graphic->bitmap)
        _borderPixels = graphic->bitmap->clone();
    else
        _borderPixels = nullptr;
    // The object's own height: the picture is current now (or could not be made).
    frameHeight = runtime::Num::toInt(VorSprite::get_height());
    // A fifth higher than the picture, so that the field's lower edge lies below the bitmap's: a
    // height of 50 gives the field 60.
    textField->set_height(VorSprite::get_height() * 1.2);
    // The area to wipe when a later regeneration keeps the size. applyBorderTransparency also
    // reads it to tell whether the picture was wiped as a whole.
    _flashRect = platform::geom::Rectangle(0, 0, newWidth, newHeight);
    return true;
}

// The flag makes this cheap to call from getters: several changes in a row cost one drawing, at
// the next call. Past this first test, each way out leaves the flag down, an exception included.
void VorText::regenGraphic() {
    if (!textField || !_regen) return;

    bool made = false;
    // Refused (makePictures), here or in a scope around it: nothing more is drawn, and nothing
    // is asked again until the text changes.
    auto refused = [this] {
        _borderPixels = VorDestroyUtil::dispose(_borderPixels);
        _regen = false;
    };
    try {
        made = makePictures([this] {
            // A bitmap just made is blank, and the copies' bitmap was renewed with it, so wiping
            // is needed only when the size stayed the same.
            if (fitPicture()) return;
            if (graphic && graphic->bitmap) graphic->bitmap->fillRect(_flashRect, 0u);
            if (bordersThroughScratch()) {
                // A scratch bitmap left from a picture of another size is made again.
                if (!_borderPixels || _borderPixels->get_width() != frameWidth ||
                    _borderPixels->get_height() != frameHeight) {
                    _borderPixels = runtime::make<BitmapData>(frameWidth, frameHeight, true, 0u);
                } else {
                    _borderPixels->fillRect(_flashRect, 0u);
                }
            }
        });
    } catch (...) {
        refused();
        // Thrown on after the clean-up, so the caller still learns of the failure while the text
        // is left as after a refusal.
        throw;
    }
    if (!made) {
        refused();
        return;
    }

    std::string shown = textField->get_text();
    // An empty text needs no drawing, as the wiped picture is already right for it.
    if (!shown.empty() && graphic && graphic->bitmap) {
        ++picturesMade_;
        // Takes the alignment along, which applyFormats leaves out of its copies;
        // `_formatAdjusted` so keeps the default alignment through all the ranges.
        copyTextFormat(_defaultFormat, _formatAdjusted, true);
        // The offsets of the border copies add up in this matrix, so each drawing has to start
        // from the identity.
        _matrix.identity();
        applyBorderStyle();
        // Has to come before the text is drawn, or the faded copies would lie over the text
        // instead of under it.
        applyBorderTransparency();
        // The border pass left the field in the border colours; this gives the text its own again
        // before the final draw.
        applyFormats(_formatAdjusted, false);
        drawTextFieldTo(graphic->bitmap);
        // The picture holds what the field drew: the field's own goes.
        textField->releasePicture();
    }

    // Lowered before set_frame: should that read the sprite's size while the flag is up, the
    // getters would start the regeneration over.
    _regen = false;
    set_frame(frame);
}

// Works out the size fitPicture would arrive at, without making a bitmap or changing the sprite.
// `from` is the picture to start from, and comes back as it is when no new one would be made;
// otherwise `remade` is set.
VorText::PictureSize VorText::measurePicture(PictureSize from) const {
    if (!textField || !_regen) return from;
    const double textHeight = textField->get_textHeight();
    const PictureSize fit =
        withinBitmapLimits(textField->get_width(), textHeight == 0 ? from.height : textHeight + VERTICAL_GUTTER);
    const double newWidth = fit.width, newHeight = fit.height;
    if (from.width == newWidth && from.height == newHeight) return from;
    PictureSize next{from.width, newHeight, true};
    // Without a bitmap cache nothing is made and the sprite keeps the height it is given.
    if (VorG::bitmap) {
        // Whole pixels, converted as fitPicture converts them for makeGraphic, and never below
        // zero.
        next.width = std::max(0, runtime::Num::toInt(newWidth));
        next.height = std::max(0, runtime::Num::toInt(newHeight));
    } else {
        next.height = from.height;
    }
    // Before the conversion to whole pixels, since this is the value fitPicture passes to
    // set_height.
    next.spriteHeight = newHeight;
    return next;
}

VorText::PictureSize VorText::sizeOnceMade() const {
    // The base class getters are named outright, because the overrides in this class would make
    // the picture.
    const PictureSize now{VorSprite::get_width(), VorSprite::get_height()};
    if (!textField || !_regen) return now;
    const PictureSize next = measurePicture({static_cast<double>(graphic ? graphic->width : 0),
                                            static_cast<double>(graphic ? graphic->height : VERTICAL_GUTTER)});
    // A picture of the same size keeps the sprite's size; a new one gives it the picture's.
    if (!next.remade) return now;
    // Without a bitmap cache the sprite gets only its new height, through set_height, so the width
    // stays the present one.
    return {VorG::bitmap ? next.width : now.width, VorG::bitmap ? next.height : next.spriteHeight};
}

double VorText::measuredWidth() const { return sizeOnceMade().width; }

double VorText::measuredHeight() const { return sizeOnceMade().height; }

// Cuts each side to the longest a bitmap may have, and then only the height, until the area fits
// too; the lines so keep their width and the text loses its end. If the limit were 1000 pixels, 50
// by 30 would make 1500 and become 50 by 1000 / 50 = 20.
VorText::PictureSize VorText::withinBitmapLimits(double width, double height) {
    const double side = BitmapData::maxSide();
    PictureSize fit{std::min(width, side), std::min(height, side)};
    const int64_t columns = runtime::Num::toInt(fit.width);
    // Multiplied in 64 bits, as two int32 sides can exceed int32: 65536 by 65536 is already 2^32.
    // The test for a positive width also guards the division below.
    if (columns > 0 && columns * int64_t{runtime::Num::toInt(fit.height)} > BitmapData::maxPixels())
        fit.height = static_cast<double>(BitmapData::maxPixels() / columns);
    return fit;
}

// Draws the field as it stands, so the formats have to be laid on beforehand and `_matrix` moved
// into place. Smoothing is on because border steps may be fractions of a pixel, such as 0.5. A
// missing bitmap is passed over, which copyTextWithOffset relies on.
void VorText::drawTextFieldTo(const BitmapRef& bitmap) {
    if (!bitmap || !textField) return;
    bitmap->draw(*textField, _matrix, nullptr, platform::display::BlendMode::NORMAL, nullptr, true);
}

void VorText::copyTextWithOffset(double x_, double y_) {
    // Moves on from the copy before it and not from the origin, so the callers give steps, not
    // positions.
    _matrix.translate(x_, y_);
    // Copies of a see-through border are gathered at full strength and faded together later. Faded
    // one by one, they would add up to a stronger colour where they overlap.
    drawTextFieldTo(_hasBorderAlpha ? _borderPixels : (graphic ? graphic->bitmap : nullptr));
}

// Size 4 at quality 0.5 gives 2 rings, and applyBorderStyle then sets them 4 / 2 = 2 pixels apart.
// A product below 1, as from size 0.4 at quality 1, still gives one ring, while an infinite or NaN
// size gives none and so no border.
int32_t VorText::borderRings(double size, double quality) {
    if (!std::isfinite(size)) return 0;
    const double product = size * quality;
    // Compared before converting: a product beyond int32 would wrap.
    if (product >= MAX_BORDER_RINGS) return MAX_BORDER_RINGS;
    return std::max(1, runtime::Num::toInt(product));
}

void VorText::applyBorderStyle() {
    if (borderStyle == VorTextBorderStyle::NONE) return;
    const int32_t iterations = borderRings(borderSize, borderQuality);
    if (iterations == 0) return;
    // The step that brings the last ring or copy out to the full border size, whatever the
    // quality: size 3 in 3 rings steps by 1, in 1 ring by 3.
    double delta = borderSize / iterations;
    // Colours the whole text for the copies, with each range in the border colour of its own
    // format.
    applyFormats(_formatAdjusted, true);
    switch (borderStyle) {
        case VorTextBorderStyle::SHADOW: {
            // The steps add up to a diagonal trail: size 3 in 3 steps puts copies at 1, 2 and 3
            // pixels right and down.
            for (int32_t i = 0; i < iterations; ++i) copyTextWithOffset(delta, delta);
            double ox = shadowOffset ? shadowOffset->x : 1;
            double oy = shadowOffset ? shadowOffset->y : 1;
            // The copies have moved the matrix by borderSize both ways, so an offset of 1 by 1
            // brings the text back to the origin. Any other offset moves the text and not the
            // shadow: size 2 with an x of 3 puts the text at 2 - 6 = -4.
            _matrix.translate(-ox * borderSize, -oy * borderSize);
            break;
        }
        case VorTextBorderStyle::OUTLINE:
            for (int32_t r = 1; r <= iterations; ++r) {
                double c = r * delta;
                // Goes clockwise round the centre from the top left. With c = 1 the eight copies
                // stand at (-1,-1), (0,-1), (1,-1), (1,0), (1,1), (0,1), (-1,1) and (-1,0); the
                // closing translate returns to the centre, where the next ring and finally the
                // text start.
                copyTextWithOffset(-c, -c);
                copyTextWithOffset(c, 0);
                copyTextWithOffset(c, 0);
                copyTextWithOffset(0, c);
                copyTextWithOffset(0, c);
                copyTextWithOffset(-c, 0);
                copyTextWithOffset(-c, 0);
                copyTextWithOffset(0, -c);
                _matrix.translate(c, 0);
            }
            break;
        case VorTextBorderStyle::OUTLINE_FAST:
            for (int32_t r = 1; r <= iterations; ++r) {
                double c = r * delta;
                // Visits the four corners only, half the copies of OUTLINE: (-c,-c), (c,-c), (c,c)
                // and (-c,c). The last translate again leads back to the centre.
                copyTextWithOffset(-c, -c);
                copyTextWithOffset(2 * c, 0);
                copyTextWithOffset(0, 2 * c);
                copyTextWithOffset(-2 * c, 0);
                _matrix.translate(c, -c);
            }
            break;
        case VorTextBorderStyle::NONE: break;
    }
}

void VorText::applyBorderTransparency() {
    // An opaque border was drawn straight into the picture, so there is nothing to fade.
    if (!_hasBorderAlpha || !_borderPixels || !graphic || !graphic->bitmap) return;
    if (!_borderColorTransform) _borderColorTransform = std::make_unique<platform::geom::ColorTransform>();
    // The other parts of the transform keep their defaults, which leave the colours as they are.
    _borderColorTransform->alphaMultiplier = alphaOf(borderColor);
    BitmapData& border = *_borderPixels;
    BitmapData& picture = *graphic->bitmap;
    const int32_t w = picture.get_width(), h = picture.get_height();
    // The picture as the regeneration leaves it: cleared over its whole size, and the copies'
    // bitmap as large. There the copies, faded, drawn over it under the identity are the faded
    // copies themselves where they show (drawing a pixel over a clear one gives that pixel,
    // smoothed or not, since every pixel centre falls on a texel centre) and clear elsewhere: one
    // pass, fading and drawing together.
    const bool clearPicture = _flashRect.x <= 0 && _flashRect.y <= 0 && _flashRect.x + _flashRect.width >= w &&
                              _flashRect.y + _flashRect.height >= h;
    // The pixel loop needs two bitmaps of one size, both with alpha and with their pixels still
    // there; in any other case the general calls at the end do the work.
    if (clearPicture && border.get_width() == w && border.get_height() == h && border.get_transparent() &&
        picture.get_transparent() && !border.disposed() && !picture.disposed()) {
        uint32_t* faded = border.pixelData();
        uint32_t* shown = picture.pixelData();
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        // A fade of the alpha alone leaves a clear pixel as it is: most of the copies' bitmap.
        const platform::geom::ColorTransform& fade = *_borderColorTransform;
        const bool alphaOnly = fade.redMultiplier == 1 && fade.greenMultiplier == 1 && fade.blueMultiplier == 1 &&
                               fade.redOffset == 0 && fade.greenOffset == 0 && fade.blueOffset == 0 &&
                               fade.alphaOffset == 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (alphaOnly && !(faded[i] >> 24)) continue;
            const uint32_t pixel = fade.apply(faded[i]);
            faded[i] = pixel;
            // A pixel faded to alpha 0 is not written, since the picture is already clear there.
            if (pixel >> 24) shown[i] = pixel;
        }
        // The pixels were written directly and not through the bitmaps' drawing methods, so both
        // have to be told of the change.
        border.touch();
        picture.touch();
        return;
    }
    // Fades the copies in place first and then blends them over whatever the picture holds, so it
    // does not depend on a wiped picture.
    border.colorTransform(border.get_rect(), *_borderColorTransform);
    picture.draw(border, platform::geom::Matrix(), nullptr, platform::display::BlendMode::NORMAL, nullptr, true);
}

// Lays the default format over the whole text and then the ranges over it. The one
// `formatAdjusted` serves them all: each copy overwrites font, bold, italic, size and colour, so
// nothing of these carries over from the range before.
void VorText::applyFormats(const TextFormatRef& formatAdjusted, bool useBorderColor) {
    if (!textField || !formatAdjusted || !_defaultFormat) return;
    copyTextFormat(_defaultFormat, formatAdjusted, false);
    formatAdjusted->color = useBorderColor ? std::optional<uint32_t>(rgbOf(borderColor)) : _defaultFormat->color;
    textField->setTextFormat(formatAdjusted, -1, -1);
    const int32_t length = textField->get_length();
    for (const auto& range : _formatRanges) {
        // The list is sorted by start, so no later range can reach the text either. In a text of 5
        // characters the last index is 4, and a start of 5 ends the loop. Such ranges stay listed
        // and count again when the text grows.
        if (range->range->start > length - 1) break;
        if (!range->format || !range->format->format) continue;
        const TextFormatRef& own = range->format->format;
        copyTextFormat(own, formatAdjusted, false);
        formatAdjusted->color =
            useBorderColor ? std::optional<uint32_t>(rgbOf(range->format->borderColor)) : own->color;
        // The end is cut to the text's length, as the text may have become shorter since the range
        // was added; an end of -1 goes through as it is.
        textField->setTextFormat(formatAdjusted, range->range->start, std::min(range->range->end, length));
    }
}

// Copies only what the drawing passes vary; underline, url and target are left alone. applyFormats
// replaces the colour right after the copy.
void VorText::copyTextFormat(const TextFormatRef& from, const TextFormatRef& to, bool withAlign) {
    if (!from || !to) return;
    to->font = from->font;
    to->bold = from->bold;
    to->italic = from->italic;
    to->size = from->size;
    to->color = from->color;
    if (withAlign) to->align = from->align;
}

// Makes a new object for each call, so the caller can change it without affecting the field.
// Without a field it is an empty format.
VorText::TextFormatRef VorText::dtfCopy() const {
    if (!textField) return runtime::make<TextFormat>();
    auto d = textField->get_defaultTextFormat();
    return runtime::make<TextFormat>(d->font, d->size, d->color, d->bold, d->italic, d->underline, d->url, d->target,
                                     d->align);
}

// ---- By name ----

runtime::ClassInfo& VorText::staticClassInfo() {
    // Built once, at the first call. The parent's info is asked for inside, so it exists before
    // this one in whatever order the classes are registered.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.text.VorText", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<VorText>(i)
            .staticProperty("VERTICAL_GUTTER", +[] { return VERTICAL_GUTTER; })
            .property("text", &VorText::get_text, &VorText::set_text, &VorText::text)
            .property("size", &VorText::get_size, &VorText::set_size)
            .property("font", &VorText::get_font, &VorText::set_font)
            .property("embedded", &VorText::get_embedded)
            .property("systemFont", &VorText::get_systemFont, &VorText::set_systemFont)
            .property("bold", &VorText::get_bold, &VorText::set_bold)
            .property("italic", &VorText::get_italic, &VorText::set_italic)
            .property("wordWrap", &VorText::get_wordWrap, &VorText::set_wordWrap)
            .property("alignment", &VorText::get_alignment, &VorText::set_alignment)
            .property("borderStyle", &VorText::get_borderStyle, &VorText::set_borderStyle, &VorText::borderStyle)
            .property("borderSize", &VorText::get_borderSize, &VorText::set_borderSize, &VorText::borderSize)
            .property("borderQuality", &VorText::get_borderQuality, &VorText::set_borderQuality,
                      &VorText::borderQuality)
            .field("textField", &VorText::textField)
            .property("fieldWidth", &VorText::get_fieldWidth, &VorText::set_fieldWidth)
            .property("autoSize", &VorText::get_autoSize, &VorText::set_autoSize)
            .field("shadowOffset", &VorText::shadowOffset)
            .field("_defaultFormat", &VorText::_defaultFormat)
            .field("_formatAdjusted", &VorText::_formatAdjusted)
            .field("_formatRanges", &VorText::_formatRanges)
            .field("_font", &VorText::_font)
            .field("_regen", &VorText::_regen)
            .field("_borderPixels", &VorText::_borderPixels)
            .field("_hasBorderAlpha", &VorText::_hasBorderAlpha)
            .method("addFormat", &VorText::addFormat)
            .method("removeFormat", &VorText::removeFormat)
            .method("clearFormats", &VorText::clearFormats)
            .method("applyMarkup", &VorText::applyMarkup)
            .method("draw", &VorText::draw)
            .method("destroy", &VorText::destroy)
            .method("drawFrame", &VorText::drawFrame)
            .method("updateColorTransform", &VorText::updateColorTransform)
            .method("calcFrame", &VorText::calcFrame)
            .method("set_text", &VorText::set_text)
            .method("set_size", &VorText::set_size)
            .method("set_font", &VorText::set_font)
            .method("set_graphic", &VorText::set_graphic)
            .method("set_frames", &VorText::set_frames)
            .method("regenGraphic", &VorText::regenGraphic)
            .method("stampOnAtlas", &VorText::stampOnAtlas)
            .method("drawTextFieldTo", &VorText::drawTextFieldTo)
            .method("applyBorderStyle", &VorText::applyBorderStyle)
            .method("applyBorderTransparency", &VorText::applyBorderTransparency)
            .method("copyTextWithOffset", &VorText::copyTextWithOffset)
            .method("applyFormats", &VorText::applyFormats)
            .method("dtfCopy", &VorText::dtfCopy)
            .method("updateDefaultFormat", &VorText::updateDefaultFormat)
            .constructor<double, double, double, OptString, int32_t, bool>();
        i.addStaticMethod("copyTextFormat", [](const runtime::Values& a) {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : Value(); };
            // By name the third argument may be left out: absent or null, it counts as true and
            // the alignment is copied.
            copyTextFormat(arg(0).as<TextFormat>(), arg(1).as<TextFormat>(), arg(2).isNull() || arg(2).asBool());
            return Value();
        });
        // Colours travel by name as their 32-bit value.
        i.addProperty(
            "borderColor", [](runtime::Object& o) { return Value(static_cast<VorText&>(o).borderColor.value); },
            [](runtime::Object& o, const Value& v) { static_cast<VorText&>(o).set_borderColor(VorColor(v.asInt())); },
            [](runtime::Object& o) { return Value(static_cast<VorText&>(o).borderColor.value); },
            [](runtime::Object& o, const Value& v) { static_cast<VorText&>(o).borderColor = VorColor(v.asInt()); });
        auto colorArg = [](const Value& v, uint32_t absent) { return VorColor(v.isNull() ? absent : v.asInt()); };
        // `colorArg` is captured by copy, because the registered method lives on after this
        // initialiser has returned.
        i.addMethod("setFormat", [colorArg](runtime::Object& o, const runtime::Values& a) {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : Value(); };
            // Arguments left out take these defaults: size 8, opaque white text, border colour 0
            // and embedded fonts on. The font, alignment and style stay absent, and setFormat
            // decides what that means.
            return runtime::toValue(static_cast<VorText&>(o).setFormat(
                runtime::fromValue<OptString>(arg(0)), arg(1).isNull() ? 8 : arg(1).asInt(),
                colorArg(arg(2), 0xFFFFFFFFu), runtime::fromValue<OptString>(arg(3)),
                runtime::fromValue<std::optional<VorTextBorderStyle>>(arg(4)), colorArg(arg(5), 0),
                arg(6).isNull() || arg(6).asBool()));
        });
        i.addMethod("setBorderStyle", [colorArg](runtime::Object& o, const runtime::Values& a) {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : Value(); };
            // A size or quality left out counts as 1, and a missing colour as 0, which has no
            // alpha.
            return runtime::toValue(static_cast<VorText&>(o).setBorderStyle(
                runtime::fromValue<VorTextBorderStyle>(arg(0)), colorArg(arg(1), 0),
                arg(2).isNull() ? 1.0 : arg(2).asFloat(), arg(3).isNull() ? 1.0 : arg(3).asFloat()));
        });
        i.addMethod("set_color", [](runtime::Object& o, const runtime::Values& a) {
            Value v = a.empty() ? Value() : a[0];
            return Value(static_cast<VorText&>(o).set_color(VorColor(v.asInt())).value);
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::text
