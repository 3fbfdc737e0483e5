/*
 * Holds text as code points with one shared format per character, lays it out and paints it into
 * bitmaps. Edits change text_ and formats_ together, then call relayout, which marks the layout
 * stale; readers of measures go through layOut, which runs it only when needed. Painting goes
 * through paintWindow, either for a whole kept picture (renderedBitmap, used by renderContent) or
 * for one band at a time when drawInto can copy at a whole-pixel offset. paintWindow reads layout_
 * as it stands, so the layout must be brought up to date before it is called.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/display/BitmapData.h"
#include "platform/render/CpuRasteriser.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphFont.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Str.h"

namespace platform::text {

namespace {

bool isParagraphBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// Decodes to one element per code point, so that indices into the text count characters, not
// bytes. The loop has no increment of its own: decode moves i past what it read. The byte count
// reserved is enough, since a code point takes at least one byte.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(char32_t(runtime::Str::decode(s, i)));
    return out;
}

// NaN and infinities become 0, so that the stored sizes can later be rounded and converted to
// integers.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

// A picture side in whole pixels within what a BitmapData can hold.
int32_t pictureSide(double v) {
    // Rounds up so that a partly covered last pixel still gets a column or row: 100.2 becomes 101.
    // The cap is applied while the value is still a double, before the conversion could overflow.
    double side = std::ceil(std::max(0.0, v));
    return int32_t(std::min(side, double(display::BitmapData::maxSide())));
}

}  // namespace

runtime::ClassInfo& TextField::staticClassInfo() {
    // Built once, on the first call, and linked to the base class's info. A name registered here
    // must match a member with the same meaning; entries with a getter alone, such as textWidth,
    // have no setter registered.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.text.TextField", &display::InteractiveObject::staticClassInfo());
        runtime::ClassBuilder<TextField>(i)
            .property("text", &TextField::get_text, &TextField::set_text)
            .property("wordWrap", &TextField::get_wordWrap, &TextField::set_wordWrap)
            .property("multiline", &TextField::get_multiline, &TextField::set_multiline)
            .property("selectable", &TextField::get_selectable, &TextField::set_selectable)
            .property("embedFonts", &TextField::get_embedFonts, &TextField::set_embedFonts)
            .property("displayAsPassword", &TextField::get_displayAsPassword,
                      &TextField::set_displayAsPassword)
            .property("scrollH", &TextField::get_scrollH, &TextField::set_scrollH)
            .property("textWidth", &TextField::get_textWidth)
            .property("textHeight", &TextField::get_textHeight)
            .property("numLines", &TextField::get_numLines)
            .method("appendText", &TextField::appendText)
            .property("selectionBeginIndex", &TextField::get_selectionBeginIndex)
            .property("selectionEndIndex", &TextField::get_selectionEndIndex)
            .property("caretIndex", &TextField::get_caretIndex)
            .method("setSelection", &TextField::setSelection)
            .method("replaceSelectedText", &TextField::replaceSelectedText)
            .method("replaceText", &TextField::replaceText)
            .constructor<>();
        return i;
    }();
    return info;
}

void TextField::construct() {
    InteractiveObject::construct();
    relayout();
}

std::string TextField::get_text() const {
    std::string out;
    out.reserve(text_.size());
    for (char32_t c : text_) runtime::Str::encode(out, int32_t(c));
    return out;
}

std::string TextField::set_text(const std::string& v) {
    text_ = decodeUtf8(v);
    // One format object is shared by all the characters. formats_ must stay exactly as long as
    // text_, because both are indexed by the same character position.
    formats_.assign(text_.size(), std::make_shared<const CharFormat>(default_));
    clampSelection();
    relayout();
    return v;
}

// Existing characters keep their formats and the new ones take the default. The selection needs no
// clamping, as the text only grows.
void TextField::appendText(const std::string& v) {
    std::u32string more = decodeUtf8(v);
    if (more.empty()) return;
    text_ += more;
    formats_.insert(formats_.end(), more.size(), std::make_shared<const CharFormat>(default_));
    relayout();
}

// The text's length is itself a valid result: it is the caret position after the last character.
int32_t TextField::clampIndex(int32_t index) const {
    return std::clamp(index, 0, int32_t(text_.size()));
}

void TextField::clampSelection() {
    anchor_ = clampIndex(anchor_);
    caret_ = clampIndex(caret_);
}

// The order is kept rather than sorted, so the caret may stand before the anchor.
void TextField::setSelection(int32_t begin, int32_t end) {
    anchor_ = clampIndex(begin);
    caret_ = clampIndex(end);
}

void TextField::replaceSelectedText(const std::string& text) {
    // Read before the replacement, because replaceText moves anchor_ and caret_. Afterwards both
    // are put just behind the inserted text, counted in code points: a two-byte "é" moves them by
    // one.
    const int32_t begin = get_selectionBeginIndex();
    replaceText(begin, get_selectionEndIndex(), text);
    anchor_ = caret_ = clampIndex(begin + int32_t(decodeUtf8(text).size()));
}

// Replaces the characters from begin up to, not including, end; indices are clamped and may come
// in either order. Inserted characters take the default format, not that of their neighbours.
void TextField::replaceText(int32_t begin, int32_t end, const std::string& text) {
    int32_t b = clampIndex(begin), e = clampIndex(end);
    if (b > e) std::swap(b, e);
    std::u32string inserted = decodeUtf8(text);
    if (b == e && inserted.empty()) return;
    const int32_t added = int32_t(inserted.size());
    text_.replace(std::size_t(b), std::size_t(e - b), inserted);
    auto format = std::make_shared<const CharFormat>(default_);
    formats_.erase(formats_.begin() + b, formats_.begin() + e);
    formats_.insert(formats_.begin() + b, std::size_t(added), format);
    // Positions behind the replaced part shift by the change in length, positions inside it go to
    // the end of the insertion, and those at or before b stay. Replacing 2..5 with one character
    // moves 7 to 5 and 4 to 3. At a plain insertion, a position exactly at b stays in front of the
    // new text.
    auto follow = [&](int32_t& at) {
        if (at >= e && at > b) at += added - (e - b);
        else if (at > b) at = b + added;
    };
    follow(anchor_);
    follow(caret_);
    clampSelection();
    relayout();
}

runtime::Ref<TextFormat> TextField::get_defaultTextFormat() const { return default_.toTextFormat(); }

runtime::Ref<TextFormat> TextField::set_defaultTextFormat(runtime::Ref<TextFormat> v) {
    if (v) {
        // Lays the given format over the current default; characters already in the text keep
        // their own. The generation moves only when the result differs, so setting the same format
        // again leaves earlier measurements current.
        CharFormat next = default_.with(*v);
        if (!(next == default_)) ++measureGeneration_;
        default_ = std::move(next);
        // An empty text is measured with the default format.
        if (text_.empty()) relayout();
    }
    return v;
}

// A negative begin means the start and a negative end means the end of the text; the result never
// runs backwards. With 10 characters, (-1, -1) gives {0, 10} and (7, 3) gives the empty {7, 7}.
std::pair<int32_t, int32_t> TextField::range(int32_t begin, int32_t end) const {
    const int32_t len = int32_t(text_.size());
    int32_t b = begin < 0 ? 0 : std::min(begin, len);
    int32_t e = end < 0 ? len : std::min(end, len);
    return {b, std::max(b, e)};
}

void TextField::setTextFormat(const runtime::Ref<TextFormat>& format, int32_t begin, int32_t end) {
    if (!format) return;
    auto [b, e] = range(begin, end);
    if (b >= e) return;
    // A copy holding only the paragraph attributes, for characters that share a paragraph with the
    // range but lie outside it: they take its alignment and margins but not its character
    // attributes.
    auto paragraph = runtime::make<TextFormat>();
    paragraph->align = format->align;
    paragraph->leftMargin = format->leftMargin;
    paragraph->rightMargin = format->rightMargin;
    paragraph->indent = format->indent;
    paragraph->blockIndent = format->blockIndent;
    paragraph->leading = format->leading;
    const bool hasParagraph = paragraph->align || paragraph->leftMargin || paragraph->rightMargin ||
                              paragraph->indent || paragraph->blockIndent || paragraph->leading;
    // The range is widened to whole paragraphs only when a paragraph attribute is set. In
    // "ab\ncd", aligning 3..4 leaves ps at 3, just behind the break, and takes pe to 5, so that
    // "d" is aligned along with "c".
    int32_t ps = b, pe = e;
    if (hasParagraph) {
        const int32_t len = int32_t(text_.size());
        while (ps > 0 && !isParagraphBreak(text_[std::size_t(ps - 1)])) --ps;
        while (pe < len && !isParagraphBreak(text_[std::size_t(pe - 1)]) && !isParagraphBreak(text_[std::size_t(pe)])) ++pe;
    }
    // Characters that shared a format share the new one too.
    std::map<std::pair<const CharFormat*, bool>, FormatRef> merged;
    for (int32_t i = ps; i < pe; ++i) {
        const bool inside = i >= b && i < e;
        FormatRef& slot = formats_[std::size_t(i)];
        // The key includes whether the character is inside the range, since one old format can
        // lead to two new ones, one on each side of its edge.
        auto key = std::make_pair(slot.get(), inside);
        auto it = merged.find(key);
        if (it == merged.end())
            it = merged.emplace(key, std::make_shared<const CharFormat>(slot->with(inside ? *format : *paragraph))).first;
        slot = it->second;
    }
    relayout();
}

// Gives the attributes common to the range. An empty range gives the format of the character at
// its start, or the default at the end of the text.
runtime::Ref<TextFormat> TextField::getTextFormat(int32_t begin, int32_t end) const {
    auto [b, e] = range(begin, end);
    if (b >= e) return b < int32_t(text_.size()) ? formats_[std::size_t(b)]->toTextFormat() : default_.toTextFormat();
    auto out = runtime::make<TextFormat>();
    const CharFormat* last = nullptr;
    for (int32_t i = b; i < e; ++i) {
        const CharFormat* f = formats_[std::size_t(i)].get();
        // Neighbours often share one format object, so comparing pointers skips repeated
        // intersections. A null last marks the first format, which intersectInto is told about
        // because there is nothing yet to compare it with.
        if (f == last) continue;
        f->intersectInto(*out, last == nullptr);
        last = f;
    }
    return out;
}

double TextField::set_width(double v) {
    const double scale = get_scaleX();
    // Width is stored unscaled: setting 300 at a scaleX of 2 stores 150. The sign of the scale is
    // ignored, and a scale of 0 stores v as given instead of dividing by it.
    const double width = std::max(0.0, finiteOrZero(scale != 0 ? v / std::fabs(scale) : v));
    if (width != width_) ++measureGeneration_;
    width_ = width;
    relayout();
    return v;
}

double TextField::set_height(double v) {
    layOut();  // a pending automatic size must not overwrite this one
    const double scale = get_scaleY();
    height_ = std::max(0.0, finiteOrZero(scale != 0 ? v / std::fabs(scale) : v));
    changed();
    return v;
}

TextLineMetrics TextField::getLineMetrics(int32_t lineIndex) const {
    layOut();
    if (lineIndex < 0 || lineIndex >= layout_.numLines())
        throw runtime::Error("The line index is out of range: " + std::to_string(lineIndex));
    const TextLayoutLine& line = layout_.lines()[std::size_t(lineIndex)];
    return {line.x, line.width, line.height(), double(line.ascent), double(line.descent), line.leading};
}

// Gives -1 for an index outside the text, including the position after the last character, where
// getLineMetrics throws for a bad line.
int32_t TextField::getLineIndexOfChar(int32_t charIndex) const {
    if (charIndex < 0 || charIndex >= int32_t(text_.size())) return -1;
    return layOut().layout_.lineOf(charIndex);
}

uint64_t TextField::measureGeneration() const {
    // Both counts only grow, so their sum moves exactly when either does.
    return measureGeneration_ + FontRegistry::revision();
}

std::optional<geom::Rectangle> TextField::getCharBoundaries(int32_t charIndex) const {
    layOut();
    // A linear search, as glyphs are matched by their character index. An index that no glyph
    // carries gives nullopt. The x is moved by the scroll position, so it can be negative for text
    // scrolled out on the left.
    for (const TextLayoutGlyph& g : layout_.glyphs()) {
        if (g.index != charIndex) continue;
        const TextLayoutLine& line = layout_.lines()[std::size_t(g.line)];
        return geom::Rectangle(g.x - scrollH_, line.top, g.advance, line.height());
    }
    return std::nullopt;
}

bool TextField::set_wordWrap(bool v) {
    if (v != wordWrap_) ++measureGeneration_;
    wordWrap_ = v;
    relayout();
    return v;
}

TextFieldAutoSize TextField::set_autoSize(TextFieldAutoSize v) {
    if (v != autoSize_) ++measureGeneration_;
    autoSize_ = v;
    relayout();
    return v;
}

bool TextField::set_displayAsPassword(bool v) {
    if (v != password_) ++measureGeneration_;
    password_ = v;
    relayout();
    return v;
}

int32_t TextField::get_maxScrollH() const {
    layOut();
    // The gutter counts on both sides. When text and gutters fit in the width the difference is
    // not positive and the result is 0.
    return int32_t(std::max(0.0, std::ceil(layout_.textWidth() + 2 * TextLayout::kGutter - width_)));
}

int32_t TextField::set_scrollH(int32_t v) {
    layOut();
    // Only the stored position is clamped; v is returned as it was passed, as the other setters
    // do.
    int32_t clamped = std::clamp(v, 0, get_maxScrollH());
    if (clamped != scrollH_) changed();
    scrollH_ = clamped;
    return v;
}

bool TextField::set_border(bool v) {
    border_ = v;
    changed();
    return v;
}

uint32_t TextField::set_borderColor(uint32_t v) {
    borderColor_ = v & 0xFFFFFF;
    changed();
    return v;
}

bool TextField::set_background(bool v) {
    background_ = v;
    changed();
    return v;
}

uint32_t TextField::set_backgroundColor(uint32_t v) {
    backgroundColor_ = v & 0xFFFFFF;
    changed();
    return v;
}

uint32_t TextField::set_textColor(uint32_t v) {
    auto colour = runtime::make<TextFormat>();
    colour->color = v & 0xFFFFFF;
    default_ = default_.with(*colour);
    // setTextFormat returns early for an empty text, which is why changed() is also called here.
    // Colour does not alter measurements, so the generation is left alone.
    setTextFormat(colour);
    changed();
    return v;
}

// Layout normally waits until a measure is asked for. With CENTER or RIGHT and no word wrap it
// also moves the field's x, which must not wait for someone to ask for a measure, so it runs at
// once.
void TextField::relayout() {
    layoutDirty_ = true;
    changed();
    if (autoSize_ != TextFieldAutoSize::NONE && autoSize_ != TextFieldAutoSize::LEFT && !wordWrap_)
        runLayout();
}

const TextField& TextField::layOut() const {
    // Laying out only brings the cached measures up to date; the field stays the same text.
    if (layoutDirty_) const_cast<TextField*>(this)->runLayout();
    return *this;
}

TextLayout::Box TextField::layoutBox() const {
    TextLayout::Box box;
    box.width = width_;
    box.wordWrap = wordWrap_;
    // With word wrap the width is an input that lines are broken to, so automatic sizing may then
    // change only the height.
    box.autoWidth = autoSize_ != TextFieldAutoSize::NONE && !wordWrap_;
    box.password = password_;
    return box;
}

// The pointers are borrowed from formats_ and hold only until the formats are next changed, so
// callers use them at once and do not keep them.
std::vector<const CharFormat*> TextField::formatPointers(std::size_t count) const {
    std::vector<const CharFormat*> formats(std::min(count, formats_.size()));
    for (std::size_t i = 0; i < formats.size(); ++i) formats[i] = formats_[i].get();
    return formats;
}

std::vector<double> TextField::prefixTextWidths(int32_t from) const {
    layOut();
    return layout_.prefixWidths(text_, formatPointers(text_.size()), layoutBox(), from);
}

// Lays out the first count characters in a temporary layout with the same box, leaving layout_
// untouched. A negative count measures an empty text, and one past the end measures all of it.
double TextField::prefixTextHeight(int32_t count) const {
    const std::size_t n = std::min(std::size_t(std::max(0, count)), text_.size());
    TextLayout prefix;
    prefix.run(std::u32string_view(text_).substr(0, n), formatPointers(n), default_, layoutBox());
    return prefix.textHeight();
}

void TextField::runLayout() {
    // Cleared before the work, because get_maxScrollH below calls layOut: with the flag still set
    // it would start this method again without end.
    layoutDirty_ = false;
    const TextLayout::Box box = layoutBox();
    layout_.run(text_, formatPointers(formats_.size()), default_, box);
    if (autoSize_ != TextFieldAutoSize::NONE) {
        if (!wordWrap_) {
            // Taken before width_ is overwritten. Growing from 100 to 140 moves x by -20 for
            // CENTER and by -40 for RIGHT; LEFT keeps x.
            const double grown = layout_.boxWidth() - width_;
            width_ = layout_.boxWidth();
            if (autoSize_ == TextFieldAutoSize::CENTER) set_x(get_x() - grown / 2);
            if (autoSize_ == TextFieldAutoSize::RIGHT) set_x(get_x() - grown);
        }
        height_ = layout_.textHeight() + 2 * TextLayout::kGutter;
    }
    // A shorter text or a wider box lowers the greatest scroll position, so the old one may now
    // lie beyond it.
    scrollH_ = std::clamp(scrollH_, 0, get_maxScrollH());
    changed();
}

geom::Rectangle TextField::contentBounds() const {
    layOut();
    return {0, 0, width_, height_};
}

std::pair<int32_t, int32_t> TextField::pictureSize() const {
    int32_t w = pictureSide(width_);
    int32_t h = pictureSide(height_);
    // Both sides may be allowed while their product is not; the height then gives way and the
    // width is kept. The product is taken in 64 bits, since two 32-bit sides can overflow.
    if (w > 0 && int64_t(w) * h > display::BitmapData::maxPixels())
        h = int32_t(display::BitmapData::maxPixels() / w);
    return {w, h};
}

runtime::Ref<display::BitmapData> TextField::renderedBitmap() {
    layOut();
    const auto [w, h] = pictureSize();
    if (w <= 0 || h <= 0) {
        picture_.reset();
        return nullptr;
    }
    // The bitmap is reused while its size fits, and repainted only when dirty. A new one is marked
    // dirty so that it is never returned unpainted.
    if (!picture_ || picture_->get_width() != w || picture_->get_height() != h) {
        picture_ = runtime::make<display::BitmapData>(w, h, true, 0u);
        pictureDirty_ = true;
    }
    if (pictureDirty_) {
        paint(*picture_);
        pictureDirty_ = false;
    }
    return picture_;
}

void TextField::paint(display::BitmapData& target) {
    paintWindow(target, 0, 0, target.get_width(), target.get_height(), nullptr);
}

// Paints the part of the field's picture that starts at (fromX, fromY) and is as large as the
// target. fieldW and fieldH are the size of the whole picture, which places the border and the
// cut-off. When only is given, it lists the indices of the layout glyphs to paint, in painting
// order.
void TextField::paintWindow(display::BitmapData& target, int32_t fromX, int32_t fromY, int32_t fieldW,
                            int32_t fieldH, const std::vector<std::size_t>* only) {
    const int32_t w = target.get_width();
    const int32_t h = target.get_height();
    uint32_t* pixels = target.pixelData();
    std::fill(pixels, pixels + std::size_t(w) * std::size_t(h), background_ ? 0xFF000000u | backgroundColor_ : 0u);

    // The window within the picture, in the picture's pixels: what falls outside either is not
    // drawn, and each glyph's rows and columns are cut to it first.
    const int32_t left = std::max(0, fromX), top = std::max(0, fromY);
    // Added in 64 bits so that a window far to the right cannot overflow. With fromX 100, a target
    // 50 wide and a field 300 wide, columns 100 up to 150 are painted.
    const int32_t right = int32_t(std::min<int64_t>(fieldW, int64_t(fromX) + w));
    const int32_t bottom = int32_t(std::min<int64_t>(fieldH, int64_t(fromY) + h));
    // Takes picture coordinates and subtracts the window's origin only when addressing the target.
    // argbAt is called just for visible columns, and a result of 0 leaves the pixel as it is.
    auto blendRow = [&](int32_t y, int32_t x0, int32_t x1, auto&& argbAt) {
        if (y < top || y >= bottom) return;
        uint32_t* row = pixels + std::size_t(y - fromY) * std::size_t(w);
        for (int32_t x = std::max(x0, left), end = std::min(x1, right); x < end; ++x)
            if (const uint32_t argb = argbAt(x)) {
                uint32_t& dst = row[std::size_t(x - fromX)];
                dst = render::CpuRasteriser::sourceOver(dst, argb);
            }
    };
    // Overwrites instead of blending. The border is opaque, so corners set by both loops come out
    // the same.
    auto set = [&](int32_t x, int32_t y, uint32_t argb) {
        x -= fromX;
        y -= fromY;
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = argb;
    };
    const auto& lines = layout_.lines();
    const auto& glyphs = layout_.glyphs();
    const std::size_t count = only ? only->size() : glyphs.size();
    for (std::size_t k = 0; k < count; ++k) {
        const TextLayoutGlyph& g = glyphs[only ? (*only)[k] : k];
        const TextLayoutLine& line = lines[std::size_t(g.line)];
        // The pen and baseline are rounded to whole pixels here and in drawInto by the same
        // formulas. If they differed, drawInto would assign glyphs to the wrong bands and cut them
        // off.
        const int32_t penX = int32_t(std::lround(g.x)) - scrollH_;
        const int32_t baseline = int32_t(std::lround(line.baseline()));
        if (penX > fieldW || baseline - line.ascent > fieldH) continue;
        if (g.font) {
            // The reference holds only until another glyph may be drawn, so it is used up within
            // this pass and not carried to the next glyph.
            const GlyphFont::Coverage& c = g.font->coverage(g.code);
            const int32_t x0 = penX + c.left, y0 = baseline + c.top;
            // Cuts the rows before the loop: an image starting at y0 = -3 with top 0 begins at its
            // row 3.
            for (int32_t y = std::max(0, top - y0), yEnd = std::min(c.height, bottom - y0); y < yEnd; ++y) {
                const uint8_t* alpha = c.alpha.data() + std::size_t(y) * std::size_t(c.width);
                blendRow(y0 + y, x0, x0 + c.width, [&](int32_t x) {
                    const uint8_t a = alpha[x - x0];
                    // The coverage becomes the alpha byte above the glyph's colour: 128 with
                    // 0xFF0000 gives 0x80FF0000.
                    return a ? (uint32_t(a) << 24) | g.color : 0u;
                });
            }
        }
        if (g.underline) {
            // One pixel up to size 31, two from 32, three from 48. drawInto repeats this
            // calculation to find the rows an underline takes, so the two must stay equal.
            const int32_t thickness = g.font ? std::max(1, g.font->pixelSize() / 16) : 1;
            const int32_t endX = int32_t(std::lround(g.x + g.advance)) - scrollH_;
            for (int32_t y = baseline + 1; y < baseline + 1 + thickness; ++y)
                blendRow(y, penX, endX, [&](int32_t) { return 0xFF000000u | g.color; });
        }
    }
    if (border_ && fieldW > 0 && fieldH > 0) {
        const uint32_t c = 0xFF000000u | borderColor_;
        for (int32_t x = 0; x < fieldW; ++x) {
            set(x, 0, c);
            set(x, fieldH - 1, c);
        }
        for (int32_t y = 0; y < fieldH; ++y) {
            set(0, y, c);
            set(fieldW - 1, y, c);
        }
    }
    target.touch();
}

namespace {
// One setting shared by all text fields; setBandPixels keeps it between 1 and kBandPixels.
int64_t textFieldBandPixels = TextField::kBandPixels;
}  // namespace

int64_t TextField::bandPixels() { return textFieldBandPixels; }

void TextField::setBandPixels(int64_t pixels) { textFieldBandPixels = std::clamp<int64_t>(pixels, 1, kBandPixels); }

// For a move by whole pixels, paints the visible part in bands, without building the full picture.
// Scaled, turned or fractional placements, a scroll rectangle or a disposed target go to the base
// class.
void TextField::drawInto(display::BitmapData& target, const geom::Matrix& matrix,
                         const geom::ColorTransform* colorTransform, display::BlendMode blend,
                         const geom::Rectangle* clipRect, bool smoothing) {
    const geom::ColorTransform color = colorTransform ? *colorTransform : geom::ColorTransform();
    constexpr double kFar = double(int64_t{1} << 30);
    // The bound on tx and ty keeps the integer conversions and sums below in range; a NaN offset
    // fails the comparison and takes the base class's way.
    const bool whole = matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1 &&
                       std::fabs(matrix.tx) < kFar && std::fabs(matrix.ty) < kFar &&
                       matrix.tx == std::floor(matrix.tx) && matrix.ty == std::floor(matrix.ty);
    if (!whole || get_scrollRect() || target.disposed()) {
        display::InteractiveObject::drawInto(target, matrix, colorTransform, blend, clipRect, smoothing);
        return;
    }
    // Alpha is transformed linearly, so if neither 0 nor 255 comes out above 0, nothing between
    // them does. A multiplier of 0.5 with offset -128 gives -0.5 at 255, and nothing is drawn.
    if (color.alphaOffset <= 0 && color.alphaMultiplier * 255 + color.alphaOffset <= 0) return;
    layOut();
    const auto [w, h] = pictureSize();
    if (w <= 0 || h <= 0) return;
    geom::Rectangle clip = target.get_rect();
    if (clipRect) clip = clip.intersection(*clipRect);
    if (clip.isEmpty()) return;
    const int64_t tx = int64_t(matrix.tx), ty = int64_t(matrix.ty);
    // The picture's columns and rows that land inside the clip.
    const int64_t x0 = std::max<int64_t>(0, int64_t(std::floor(clip.x)) - tx);
    // With tx 10, a clip from 0 to 100 and a picture 200 wide, the columns are 0 up to 90.
    // Rounding outwards keeps pixels the clip covers only partly; the exact clip is still applied
    // in state.clip.
    const int64_t x1 = std::min<int64_t>(w, int64_t(std::ceil(clip.x + clip.width)) - tx);
    const int64_t y0 = std::max<int64_t>(0, int64_t(std::floor(clip.y)) - ty);
    const int64_t y1 = std::min<int64_t>(h, int64_t(std::ceil(clip.y + clip.height)) - ty);
    if (x0 >= x1 || y0 >= y1) return;
    const int32_t bandW = int32_t(x1 - x0);
    // As many rows as the pixel allowance holds, but at least one: 1000 pixels at a width of 300
    // give 3 rows. bandW is above 0 because empty ranges returned above.
    const int32_t bandH = int32_t(std::clamp<int64_t>(bandPixels() / bandW, 1, y1 - y0));

    // Each line's rows in the picture (its glyphs' images and underlines), read once; a band
    // paints the glyphs of the lines that reach it. The lines are swept down the bands in the
    // order of their first rows, each entering once and leaving once.
    const auto& lines = layout_.lines();
    const auto& glyphs = layout_.glyphs();
    struct Reach {
        // The inverted limits stand for no rows, so the first min and max take over the glyph's
        // own.
        int64_t top = INT64_MAX, bottom = INT64_MIN;
        std::vector<std::size_t> glyphs;
    };
    std::vector<Reach> reach(lines.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const TextLayoutGlyph& g = glyphs[i];
        const TextLayoutLine& line = lines[std::size_t(g.line)];
        const int32_t penX = int32_t(std::lround(g.x)) - scrollH_;
        const int32_t baseline = int32_t(std::lround(line.baseline()));
        if (penX > w || baseline - line.ascent > h) continue;
        int64_t top = INT64_MAX, bottom = INT64_MIN;
        if (g.font) {
            const GlyphFont::Coverage& c = g.font->coverage(g.code);
            if (c.height > 0 && c.width > 0) {
                top = int64_t(baseline) + c.top;
                bottom = top + c.height;
            }
        }
        if (g.underline) {
            const int32_t thickness = g.font ? std::max(1, g.font->pixelSize() / 16) : 1;
            top = std::min<int64_t>(top, int64_t(baseline) + 1);
            bottom = std::max<int64_t>(bottom, int64_t(baseline) + 1 + thickness);
        }
        // The first test drops glyphs with neither ink nor underline, whose limits are still
        // inverted; the others drop those wholly above or below the visible rows.
        if (top >= bottom || bottom <= y0 || top >= y1) continue;
        Reach& r = reach[std::size_t(g.line)];
        r.top = std::min(r.top, top);
        r.bottom = std::max(r.bottom, bottom);
        r.glyphs.push_back(i);
    }
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < reach.size(); ++i)
        if (!reach[i].glyphs.empty()) order.push_back(i);
    // The sweep below stops admitting lines at the first one that starts under the band, which is
    // right only when they are sorted by top.
    std::stable_sort(order.begin(), order.end(),
                     [&reach](std::size_t a, std::size_t b) { return reach[a].top < reach[b].top; });

    // One bitmap serves all the bands; paintWindow fills it completely each time, so nothing is
    // left over from the band before.
    auto band = runtime::make<display::BitmapData>(bandW, bandH, true, 0u);
    render::RasterState state;
    state.color = color;
    state.blend = blend;
    state.hasClip = true;
    state.clip = clip;
    state.smooth = false;
    std::vector<std::size_t> active, painted;
    std::size_t next = 0;
    for (int64_t top = y0; top < y1; top += bandH) {
        // The last band may be shorter: 10 rows in bands of 4 give 4, 4 and 2. Only these rows are
        // copied to the target.
        const int32_t rows = int32_t(std::min<int64_t>(bandH, y1 - top));
        const int64_t bottom = top + rows;
        while (next < order.size() && reach[order[next]].top < bottom) active.push_back(order[next++]);
        std::erase_if(active, [&](std::size_t line) { return reach[line].bottom <= top; });
        // The glyphs in the layout's order, as the whole picture paints them.
        painted.clear();
        for (std::size_t line : active)
            if (reach[line].top < bottom) painted.insert(painted.end(), reach[line].glyphs.begin(), reach[line].glyphs.end());
        // Lines can enter in an order other than the layout's, so the indices are sorted to make
        // overlapping glyphs blend in the same order as in the whole picture.
        std::sort(painted.begin(), painted.end());
        paintWindow(*band, int32_t(x0), int32_t(top), w, h, &painted);
        render::CpuRasteriser::drawQuad(target, *band, geom::Rectangle(0, 0, bandW, rows),
                                        geom::Matrix(1, 0, 0, 1, double(tx + x0), double(ty + top)), state);
    }
    // Its pixels go now, not at the end of the event.
    band->dispose();
}

// Drops this field's hold on the bitmap; the next renderedBitmap makes and paints a new one.
void TextField::releasePicture() {
    picture_.reset();
    pictureDirty_ = true;
}

void TextField::renderContent(render::Renderer& renderer, const geom::Matrix& world,
                              const geom::ColorTransform& color, display::BlendMode blend) {
    auto picture = renderedBitmap();
    // There is no picture when either side is 0, so there is nothing to draw.
    if (!picture) return;
    // Pixel-exact at whole-pixel positions; filtered when moved by fractions, scaled or turned.
    const bool aligned = world.a == 1 && world.b == 0 && world.c == 0 && world.d == 1 &&
                         world.tx == std::floor(world.tx) && world.ty == std::floor(world.ty);
    renderer.drawBitmap(*picture, picture->get_rect(), world, color, blend, !aligned);
}

}  // namespace platform::text
