/*
 * Shows a number within a range as a partly filled bar, either set directly or read from a field
 * of a parent object. Changes of the value go through set_value, which clamps, repaints and then
 * runs the callbacks. There are two ways of painting, chosen by VorG::renderBlit: with it, the
 * empty and filled bitmaps are copied into the sprite's own pixels; without it, the sprite's frame
 * is the empty part and draw lays a clipped front frame over it. In both, the empty part has to
 * come before the fill.
 */
#include "voruda/ui/VorBar.h"

#include <cmath>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/EnumInfo.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorGradient.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorOutsideCalls.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::ui {

using graphics::frames::VorFrameType;
using graphics::frames::VorImageFrame;
using platform::display::BitmapData;
using runtime::Num;
using runtime::Ref;
using runtime::Value;
using util::VorColor;
using util::VorDestroyUtil;

namespace {

std::string barHex(VorColor c) { return c.toHexString(true, true); }

util::VorGradient::Colors barGradientColors(const VorBar::Colors& colors) {
    util::VorGradient::Colors out;
    out.reserve(colors.size());
    for (VorColor c : colors) out.push_back(static_cast<uint32_t>(c.value));
    return out;
}

// An empty string counts as no picture, just as null does; the image methods then fall back to a
// plain colour.
bool barNoPicture(const Value& picture) { return picture.isNull() || (picture.isString() && picture.asString().empty()); }

}  // namespace

void VorBar::construct(double x_, double y_, Direction direction, int32_t width_, int32_t height_,
                       const Value& parentRef, const std::string& variable, double min_, double max_,
                       bool showBorder) {
    _maxPercent = 100;
    numDivisions = 100;
    killOnEmpty = false;
    fixedPosition = true;
    VorSprite::construct(x_, y_);
    // An absent direction means left to right.
    VorBarFillDirection dir = direction.value_or(VorBarFillDirection::LEFT_TO_RIGHT);
    barWidth = width_;
    barHeight = height_;
    _filledBarPoint = platform::geom::Point(0, 0);
    _filledBarRect = platform::geom::Rectangle(0, 0, 0, 0);
    if (VorG::renderBlit) {
        _zeroOffset = platform::geom::Point(0, 0);
        _emptyBarRect = platform::geom::Rectangle();
        // The canvas into which both parts are copied; it has to exist before the first image is
        // installed below.
        makeGraphic(width0(), height0(), VorColor(0), true);
    } else {
        _filledVorRect = math::VorRect::get(0, 0, 0, 0);
    }
    if (!parentRef.isNull()) {
        // Only the link is stored here. The parent's value is first read by update, and the bar
        // does not follow its position until trackParent is called.
        parent = parentRef;
        parentVariable = variable;
    }
    // The direction comes before setRange, which picks width or height by `_fillHorizontal`.
    set_fillDirection(dir);
    createFilledBar(VorColor(DEFAULT_EMPTY), VorColor(DEFAULT_FILLED), showBorder);
    // The range comes last, so its repaint finds both images in place. A bad range throws from
    // here, out of the construction.
    setRange(min_, max_);
}

// ---- Range, value and callbacks ----

double VorBar::clamped(double v) const {
    // Written out so that a value that is not a number passes through both tests unchanged.
    double c = v > max ? max : v;
    return c < min ? min : c;
}

void VorBar::setRange(double min_, double max_) {
    // A range without finite ends and width would make every fraction of it NaN or infinite.
    if (!(min_ < max_) || !std::isfinite(max_ - min_)) throw runtime::ThrownValue(RANGE_ERROR);
    min = min_;
    max = max_;
    // The derived values belong together and are refreshed here: for a range of 0 to 50 on a
    // horizontal bar 200 wide, `pct` is 0.5 units and `pxPerPercent` is 2 pixels.
    range = max - min;
    pct = range / _maxPercent;
    pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
    // The old value is kept as far as the new range allows. As this is a full set_value, changing
    // the range can run the callbacks: 80 in a range cut to 0 to 50 becomes 50, which counts as
    // filled.
    set_value(Num::isNaN(value) ? min : clamped(value));
}

double VorBar::set_value(double v) {
    // What is stored is clamped, while the return value is the number passed in: 120 on a range of
    // 0 to 100 stores 100 and returns 120.
    value = clamped(v);
    // The bar shows its value before anyone hears of it; a callback that throws keeps neither
    // the other callback nor the kill from their turn, and its error goes on after them. The
    // slots hold their functions: a callback that sets the value again runs this call again,
    // which shows its own value.
    updateEmptyBar();
    updateFilledBar();
    util::VorOutsideCalls calls;
    // The tests look at the value and not at a change, so setting the minimum twice calls back
    // twice. Each test reads the value afresh, so a callback that moves it off the minimum also
    // prevents the kill below.
    if (value == min && emptyCallback) calls.run([&] { emptyCallback.callWith({}); });
    if (value == max && filledCallback) calls.run([&] { filledCallback.callWith({}); });
    if (value == min && killOnEmpty) calls.run([&] { kill(); });
    // An error caught from one of the calls above is passed on here, after all of them have had
    // their turn.
    calls.finish();
    return v;
}

double VorBar::get_percent() const {
    // Reached when the value or the maximum was written directly, past the clamping of set_value.
    if (value > max) return _maxPercent;
    // Rounded down, so 100 is reported only at the very top: 12.75 of 0 to 50 is 25.5 and reads as
    // 25.
    return std::floor((value - min) / range * _maxPercent);
}

double VorBar::set_percent(double p) {
    // A percentage outside 0 to 100 is ignored and not clamped. With a range of 10 to 60, `pct` is
    // 0.5 and 30 percent sets the value to 25.
    if (p >= 0 && p <= _maxPercent) set_value(min + p * pct);
    return p;
}

int32_t VorBar::set_numDivisions(int32_t n) {
    // Zero or less falls back to one division per percent, which keeps the divisor in
    // updateFilledBar above zero. The return value is still the number passed in.
    numDivisions = n > 0 ? n : _maxPercent;
    updateFilledBar();
    return n;
}

VorBarFillDirection VorBar::set_fillDirection(VorBarFillDirection direction) {
    fillDirection = direction;
    // Kept in step with the direction, as the painting uses it to choose the side that grows.
    // Nothing is repainted here; the new direction shows with the next paint of the fill.
    _fillHorizontal = isHorizontal(direction);
    return direction;
}

void VorBar::setCallbacks(const FunctionRef& onEmpty, const FunctionRef& onFilled, bool kill_) {
    // A null callback keeps the one already set, so this call cannot remove one. The kill flag, by
    // contrast, is overwritten each time.
    if (onEmpty) emptyCallback = onEmpty;
    if (onFilled) filledCallback = onFilled;
    killOnEmpty = kill_;
}

// ---- Parent ----

Value VorBar::parentField(const std::string& name) const {
    // No parent, no name and no such field all come back as null, and each caller decides what
    // null stands for.
    if (parent.isNull() || name.empty() || !runtime::Reflect::hasField(parent, name)) return Value();
    return runtime::Reflect::getProperty(parent, name);
}

void VorBar::setParent(const Value& parentRef, const std::string& variable, bool track, int32_t offsetX,
                       int32_t offsetY) {
    // The parent has to be stored first: trackParent reads its scroll factor and
    // updateValueFromParent its variable.
    parent = parentRef;
    parentVariable = variable;
    if (track) trackParent(offsetX, offsetY);
    updateValueFromParent();
}

void VorBar::trackParent(int32_t offsetX, int32_t offsetY) {
    fixedPosition = false;
    // The offset of an earlier call goes back to the pool before a new one is taken.
    VorDestroyUtil::put(positionOffset);
    positionOffset = math::VorPoint::get(offsetX, offsetY);
    Value factor = parentField("scrollFactor");
    // Without a scroll factor on either side there is nothing to copy; the tracking set up above
    // still holds.
    if (factor.isNull() || !scrollFactor) return;
    // Reads one axis of the parent's scroll factor and keeps the bar's own value where the field
    // is missing or not a number. The factor is copied once, so a later change in the parent is
    // not followed.
    auto coordinate = [&](const char* axis, double otherwise) {
        Value v = runtime::Reflect::hasField(factor, axis) ? runtime::Reflect::getProperty(factor, axis) : Value();
        return v.isNumber() ? v.asFloat() : otherwise;
    };
    scrollFactor->set(coordinate("x", scrollFactor->x), coordinate("y", scrollFactor->y));
}

void VorBar::stopTrackingParent(int32_t posX, int32_t posY) {
    // Only the position is released. The parent stays linked, so update goes on reading the value
    // from it.
    fixedPosition = true;
    set_x(posX);
    set_y(posY);
}

void VorBar::updateValueFromParent() {
    Value v = parentField(parentVariable);
    // A missing field counts as 0, which set_value then moves into the range: with a range of 10
    // to 60 the bar shows 10.
    set_value(v.isNull() ? 0.0 : v.asFloat());
}

void VorBar::update(double elapsed) {
    if (!parent.isNull()) {
        Value v = parentField(parentVariable);
        // A missing field stands for the value its assignment stores, so it is assigned once.
        double seen = v.isNull() ? clamped(0) : v.asFloat();
        // Written as a negated equality so that NaN, which equals nothing, is treated as a change.
        if (!(seen == value)) updateValueFromParent();
        // The parent is tested again because the assignment above can run callbacks, and one that
        // destroys the bar clears it.
        if (!fixedPosition && !parent.isNull()) {
            double offX = positionOffset ? positionOffset->x : 0;
            double offY = positionOffset ? positionOffset->y : 0;
            Value px = parentField("x");
            Value py = parentField("y");
            // Each axis is followed on its own; one that is missing, not a number or NaN leaves
            // the bar's coordinate as it was.
            if (px.isNumber() && !Num::isNaN(px.asFloat())) set_x(px.asFloat() + offX);
            if (py.isNumber() && !Num::isNaN(py.asFloat())) set_y(py.asFloat() + offY);
        }
    }
    VorSprite::update(elapsed);
}

// ---- Painting ----

void VorBar::updateBar() {
    // The order matters: the empty image covers the whole bar, so painting it second would hide
    // the fill.
    updateEmptyBar();
    updateFilledBar();
}

void VorBar::updateEmptyBar() {
    // Without blitting the empty part is the sprite's own frame and needs no painting.
    if (!VorG::renderBlit) return;
    BitmapRef pixels = get_pixels();
    if (pixels && _emptyBar) pixels->copyPixels(*_emptyBar, _emptyBarRect, _zeroOffset, nullptr, nullptr, true);
    // Marks the sprite's pixels as changed, so that the copy becomes visible.
    dirty = true;
}

void VorBar::updateFilledBar() {
    const int32_t W = width0();
    const int32_t H = height0();
    platform::geom::Rectangle& R = _filledBarRect;
    platform::geom::Point& P = _filledBarPoint;
    // Every repaint starts from the bar's own edge, whatever an earlier direction moved.
    R.setTo(0, 0, W, H);
    P.setTo(0, 0);

    // The filled share of the range, 0 at the minimum and 1 at the maximum. A NaN fails the tests
    // below and leaves nothing filled.
    const double fraction = (value - min) / range;
    const double pctNow = fraction * _maxPercent;
    const int32_t L = _fillHorizontal ? W : H;
    double filled = 0;
    if (L > 0 && fraction > 0) {
        // The fill grows in whole divisions: at 200 pixels and 10 divisions a step is 20, so 37
        // percent is 3.7 steps, cut to 3, which is 60 pixels.
        const double step = static_cast<double>(L) / numDivisions;
        filled = Num::toInt(fraction * L / step) * step;
    }
    if (_fillHorizontal)
        R.width = Num::toInt(filled);
    else
        R.height = Num::toInt(filled);

    // At zero nothing is painted. With blitting the empty image stays as it is; without it the old
    // front frame is kept, and draw skips it by its own test of the percentage.
    if (pctNow > 0) {
        switch (fillDirection) {
            case VorBarFillDirection::LEFT_TO_RIGHT:
            case VorBarFillDirection::TOP_TO_BOTTOM:
                break;
            case VorBarFillDirection::RIGHT_TO_LEFT:
                // Source and target move together, so the fill shows the part of its image that
                // belongs there: 60 of 200 pixels start at 140.
                R.x = P.x = W - R.width;
                break;
            case VorBarFillDirection::BOTTOM_TO_TOP:
                R.y = P.y = H - R.height;
                break;
            case VorBarFillDirection::HORIZONTAL_INSIDE_OUT:
                // The fill is centred and grows both ways: 60 of 200 pixels start at 70.
                R.x = P.x = Num::toInt(W * 0.5 - R.width * 0.5);
                break;
            case VorBarFillDirection::HORIZONTAL_OUTSIDE_IN:
                // The strip here is the rest of the length and so shrinks as the value rises: 60
                // filled of 200 leave 140, which blitting places at 30.
                R.width = Num::toInt(L - filled);
                P.x = Num::toInt((W - R.width) * 0.5);
                break;
            case VorBarFillDirection::VERTICAL_INSIDE_OUT:
                R.y = P.y = Num::toInt(H * 0.5 - R.height * 0.5);
                break;
            case VorBarFillDirection::VERTICAL_OUTSIDE_IN:
                R.height = Num::toInt(L - filled);
                P.y = Num::toInt((H - R.height) * 0.5);
                break;
        }
        if (VorG::renderBlit) {
            BitmapRef pixels = get_pixels();
            // The target point is in the pixels of the bar, the rectangle in those of the filled
            // image; the fill is blended over the empty part painted before.
            if (pixels && _filledBar) pixels->copyPixels(*_filledBar, R, P, nullptr, nullptr, true);
        } else if (frontFrames && _filledVorRect) {
            _filledVorRect->set(Num::roundInt(R.x), Num::roundInt(R.y), Num::roundInt(R.width),
                                Num::roundInt(R.height));
            // The clip is cut from the whole image each time and not from the last clip, so the
            // fill can grow again after it has shrunk.
            auto whole = frontFrames->get_frame();
            // Below one percent the old clip stays. That does not show, since get_percent rounds
            // down to 0 there and draw leaves the fill out.
            if (Num::toInt(pctNow) > 0 && whole) _frontFrame = whole->clipTo(_filledVorRect, _frontFrame);
        }
    }
    if (VorG::renderBlit) dirty = true;
}

// ---- The images ----

std::string VorBar::sizeKey() const { return std::to_string(width0()) + "x" + std::to_string(height0()); }

std::string VorBar::gradientKey(const Colors& colors, int32_t chunkSize, int32_t rotation, bool showBorder,
                                VorColor border) const {
    // The key has to name whatever changes the picture, because installPart reuses a cached
    // graphic with the same key without painting anew. Empty and filled parts share these keys, as
    // the same settings give them the same picture.
    std::string key = "Gradient:" + sizeKey() + ",colors:[";
    for (VorColor c : colors) key += barHex(c) + ",";
    key += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
    if (showBorder) key += ",border: " + barHex(border);
    return key;
}

VorBar::BitmapRef VorBar::makePlain(VorColor color, bool showBorder, VorColor border) const {
    const int32_t W = width0(), H = height0();
    // With a border the whole bitmap takes the border colour first and the inside is painted over
    // it: at 20 by 10 the inside is 18 by 8, starting at (1,1). With a side of 2 or less no inside
    // is left and the border colour fills everything.
    auto bitmap = runtime::make<BitmapData>(W, H, true, static_cast<uint32_t>((showBorder ? border : color).value));
    if (showBorder && W > 2 && H > 2)
        bitmap->fillRect(platform::geom::Rectangle(1, 1, W - 2, H - 2), static_cast<uint32_t>(color.value));
    return bitmap;
}

VorBar::BitmapRef VorBar::makeGradient(const Colors& colors, int32_t chunkSize, int32_t rotation, bool showBorder,
                                       VorColor border) const {
    const int32_t W = width0(), H = height0();
    // A chunk size below 1 is raised to 1 before the unsigned conversion, which would turn a
    // negative number into a huge one.
    const uint32_t chunk = static_cast<uint32_t>(chunkSize > 1 ? chunkSize : 1);
    if (!showBorder) {
        // The gradient routine would widen a side of 0 to 1.
        if (W == 0 || H == 0) return runtime::make<BitmapData>(W, H, true, 0u);
        return util::VorGradient::createGradientBitmapData(static_cast<uint32_t>(W), static_cast<uint32_t>(H),
                                                           barGradientColors(colors), chunk, rotation);
    }
    auto bitmap = runtime::make<BitmapData>(W, H, true, static_cast<uint32_t>(border.value));
    // No inner rectangle: the border colour alone.
    if (W > 2 && H > 2)
        util::VorGradient::overlayGradientOnBitmapData(bitmap, static_cast<uint32_t>(W - 2),
                                                       static_cast<uint32_t>(H - 2), barGradientColors(colors), 1, 1,
                                                       chunk, rotation);
    return bitmap;
}

template <class Make>
void VorBar::installPart(bool filledPart, const std::string& key, Make make) {
    // Without blitting the picture is shared through the bitmap cache: `make` runs only when the
    // key is not known yet, and bars with equal settings use one graphic.
    if (!VorG::renderBlit) {
        if (!VorG::bitmap) return;
        GraphicRef cached = VorG::bitmap->get(key);
        if (!cached) cached = VorG::bitmap->add(Value(make()), false, key);
        if (!cached) return;
        if (filledPart)
            set_frontFrames(cached->get_imageFrame());
        else
            set_frames(cached->get_imageFrame());
        return;
    }
    if (filledPart) {
        // With blitting the bitmap belongs to this bar alone and the key is not used. The
        // rectangle is set to the full size before the repaint reads it.
        _filledBar = make();
        _filledBarRect.setTo(0, 0, barWidth, barHeight);
        updateFilledBar();
    } else {
        _emptyBar = make();
        _emptyBarRect.setTo(0, 0, barWidth, barHeight);
        updateEmptyBar();
    }
}

VorBar* VorBar::createFilledBar(VorColor empty, VorColor fill, bool showBorder, VorColor border) {
    // The empty part goes first: with blitting, installing it paints over the bar, and the fill
    // installed next goes on top.
    createColoredEmptyBar(empty, showBorder, border);
    createColoredFilledBar(fill, showBorder, border);
    return this;
}

VorBar* VorBar::createColoredEmptyBar(VorColor empty, bool showBorder, VorColor border) {
    // The size and the colours make up the key, and the word in front keeps the entries of empty
    // and filled bars apart.
    std::string key = "empty: " + sizeKey() + ":" + barHex(empty);
    if (showBorder) key += ",border: " + barHex(border);
    installPart(false, key, [&] { return makePlain(empty, showBorder, border); });
    return this;
}

VorBar* VorBar::createColoredFilledBar(VorColor fill, bool showBorder, VorColor border) {
    std::string key = "filled: " + sizeKey() + ":" + barHex(fill);
    if (showBorder) key += ",border: " + barHex(border);
    // The lambda holds references to the arguments. That works because installPart runs it before
    // returning and does not store it.
    installPart(true, key, [&] { return makePlain(fill, showBorder, border); });
    return this;
}

VorBar* VorBar::createGradientBar(const Colors& empty, const Colors& fill, int32_t chunkSize, int32_t rotation,
                                  bool showBorder, VorColor border) {
    createGradientEmptyBar(empty, chunkSize, rotation, showBorder, border);
    createGradientFilledBar(fill, chunkSize, rotation, showBorder, border);
    return this;
}

VorBar* VorBar::createGradientEmptyBar(const Colors& empty, int32_t chunkSize, int32_t rotation, bool showBorder,
                                       VorColor border) {
    installPart(false, gradientKey(empty, chunkSize, rotation, showBorder, border),
                [&] { return makeGradient(empty, chunkSize, rotation, showBorder, border); });
    return this;
}

VorBar* VorBar::createGradientFilledBar(const Colors& fill, int32_t chunkSize, int32_t rotation, bool showBorder,
                                        VorColor border) {
    installPart(true, gradientKey(fill, chunkSize, rotation, showBorder, border),
                [&] { return makeGradient(fill, chunkSize, rotation, showBorder, border); });
    return this;
}

VorBar* VorBar::createImageBar(const Value& empty, const Value& fill, VorColor emptyBackground,
                               VorColor fillBackground) {
    // The order matters with blitting, since the empty picture sets the size of the bar and the
    // filled one is then fitted to that size.
    createImageEmptyBar(empty, emptyBackground);
    createImageFilledBar(fill, fillBackground);
    return this;
}

void VorBar::ensureBlitGraphic() {
    // The canvas is made anew only when there is none or its size no longer matches the bar, as
    // after a picture of another size was installed.
    if (!graphic || frameWidth != barWidth || frameHeight != barHeight)
        makeGraphic(width0(), height0(), VorColor(0), true);
}

VorBar* VorBar::createImageEmptyBar(const Value& empty, VorColor emptyBackground) {
    GraphicRef picture = barNoPicture(empty) || !VorG::bitmap ? nullptr : VorG::bitmap->add(empty);
    // No picture, or one without pixels, gives a bar in the plain background colour.
    if (!picture || !picture->bitmap) return createColoredEmptyBar(emptyBackground);
    if (!VorG::renderBlit) {
        set_frames(picture->get_imageFrame());
        return this;
    }
    // Cloned because the picture in the cache is shared, while destroy disposes of the bar's own
    // bitmap.
    _emptyBar = picture->bitmap->clone();
    // The bar takes the size of its empty picture, so the canvas has to be checked before the
    // picture is copied into it.
    barWidth = _emptyBar->get_width();
    barHeight = _emptyBar->get_height();
    _emptyBarRect.setTo(0, 0, barWidth, barHeight);
    ensureBlitGraphic();
    updateEmptyBar();
    return this;
}

VorBar* VorBar::createImageFilledBar(const Value& fill, VorColor fillBackground) {
    GraphicRef picture = barNoPicture(fill) || !VorG::bitmap ? nullptr : VorG::bitmap->add(fill);
    if (!picture || !picture->bitmap) return createColoredFilledBar(fillBackground);
    if (!VorG::renderBlit) {
        set_frontFrames(picture->get_imageFrame());
        return this;
    }
    _filledBar = picture->bitmap->clone();
    // The size stays that of the bar, not that of this picture; only createImageEmptyBar adopts a
    // new one.
    _filledBarRect.setTo(0, 0, barWidth, barHeight);
    ensureBlitGraphic();
    // An empty picture installed before may have changed the size of the bar, so the pixels per
    // percent are worked out again.
    pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
    updateFilledBar();
    return this;
}

// With blitting the fill is a bitmap and has no frames, so the answer is null.
VorBar::ImageFrameRef VorBar::get_frontFrames() const { return VorG::renderBlit ? nullptr : frontFrames; }

VorBar::ImageFrameRef VorBar::set_frontFrames(const ImageFrameRef& value_) {
    if (VorG::renderBlit) {
        auto whole = value_ ? value_->get_frame() : nullptr;
        // The frame is painted into a bitmap and takes the route of a filled picture. Without a
        // frame the null value leads to the plain background colour.
        createImageFilledBar(whole ? Value(whole->paint()) : Value());
        return value_;
    }
    // Counting in before counting out keeps a graphic handed over again alive.
    GraphicRef next = value_ ? value_->get_parent() : nullptr;
    // A graphic that is already held is neither counted up nor down, so setting the same one twice
    // leaves its count unchanged.
    if (next && next != _frontGraphic) next->set_useCount(next->get_useCount() + 1);
    if (_frontGraphic && _frontGraphic != next) {
        GraphicRef old = _frontGraphic;
        old->set_useCount(old->get_useCount() - 1);
    }
    _frontGraphic = next;
    frontFrames = value_;
    auto whole = value_ ? value_->get_frame() : nullptr;
    if (whole)
        _frontFrame = whole->copyTo(_frontFrame);
    else
        _frontFrame = VorDestroyUtil::destroy(_frontFrame);
    // A new filled image shows only the current fill.
    updateFilledBar();
    return value_;
}

VorBar::ImageFrameRef VorBar::get_backFrames() const {
    if (VorG::renderBlit) return nullptr;
    return runtime::cast<VorImageFrame>(frames);
}

VorBar::ImageFrameRef VorBar::set_backFrames(const ImageFrameRef& value_) {
    if (VorG::renderBlit) {
        auto whole = value_ ? value_->get_frame() : nullptr;
        // As with the filled part, the frame is painted into a bitmap first, and null ends in the
        // plain background colour.
        createImageEmptyBar(whole ? Value(whole->paint()) : Value());
    } else {
        set_frames(value_);
    }
    return value_;
}

// ---- Sprite hooks ----

VorBar::BitmapRef VorBar::set_pixels(const BitmapRef& pixels) {
    // Without blitting the picture comes from frames, so the new pixels are ignored and only
    // handed back.
    if (!VorG::renderBlit) return pixels;
    return VorSprite::set_pixels(pixels);
}

void VorBar::draw() {
    VorSprite::draw();
    // With blitting the fill is already part of the pixels the sprite has just drawn.
    if (VorG::renderBlit) return;
    // Nothing shows at alpha 0 or below one percent. This test also hides a front frame left over
    // from a higher value, which updateFilledBar does not clear.
    if (alpha == 0 || !(get_percent() > 0) || !_frontFrame || _frontFrame->type == VorFrameType::EMPTY) return;
    if (!_point || !offset) return;
    // Held for the loop, as the sprite's draw holds them: isOnScreen may change the list.
    const VorCameraList cameras = _cameras ? _cameras : VorCamera::defaultCameras;
    if (!cameras) return;
    // The clipped fill takes the place the sprite's own draw gives its frame, so it lies over
    // the empty part; the frame is put back when done.
    struct Restore {
        // A reference to the sprite's frame slot next to a copy of its content, taken before the
        // slot is overwritten. The destructor puts the copy back on every way out, an exception
        // included.
        FrameRef& slot;
        FrameRef own;
        ~Restore() { slot = std::move(own); }
    } restore{_frame, _frame};
    _frame = _frontFrame;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        // The copy keeps the camera alive through the body, and the size is read anew on each
        // turn, so a list that shrinks meanwhile is not overrun.
        const Ref<VorCamera> camera = (*cameras)[i];
        if (!camera || !camera->visible || !camera->exists || !isOnScreen(camera)) continue;
        screenPositionInto(*_point, camera);
        // The same point is reused for each camera and has to be shifted by the offset after each
        // new screen position.
        _point->subtractPoint(offset);
        drawComplex(camera);
    }
}

std::string VorBar::toString() const {
    using util::LabelValuePair;
    // The entry "%" shows `pct`, the units of value per percent, and not the current percentage.
    return util::VorStringUtil::getDebugString({LabelValuePair::weak("min", Value(min)),
                                                LabelValuePair::weak("max", Value(max)),
                                                LabelValuePair::weak("range", Value(range)),
                                                LabelValuePair::weak("%", Value(pct)),
                                                LabelValuePair::weak("px/%", Value(pxPerPercent)),
                                                LabelValuePair::weak("value", Value(value))});
}

void VorBar::destroy() {
    positionOffset = VorDestroyUtil::put(positionOffset);
    _frontFrame = VorDestroyUtil::destroy(_frontFrame);
    _filledVorRect = VorDestroyUtil::put(_filledVorRect);
    frontFrames = nullptr;
    if (_frontGraphic) {
        GraphicRef old = _frontGraphic;
        // The member is cleared before the count drops, so whatever the change of the count sets
        // off finds the graphic already let go.
        _frontGraphic = nullptr;
        old->set_useCount(old->get_useCount() - 1);
    }
    _emptyBarRect = platform::geom::Rectangle();
    _zeroOffset = platform::geom::Point();
    // These bitmaps were made or cloned for this bar, so disposing of them does not touch the
    // graphics in the cache.
    _emptyBar = VorDestroyUtil::dispose(_emptyBar);
    _filledBar = VorDestroyUtil::dispose(_filledBar);
    _filledBarRect = platform::geom::Rectangle();
    _filledBarPoint = platform::geom::Point();
    // With the parent gone, update no longer reads or follows it.
    parent = Value();
    emptyCallback = nullptr;
    filledCallback = nullptr;
    // The base class comes last, after the bar has let go of its own parts.
    VorSprite::destroy();
}

// ---- By name ----

VorBarFillDirection VorBar::directionOf(const Value& v) {
    // Takes a direction as null, as a value of this enumeration or as a name. The index is cast
    // straight to the C++ type, so the enumerators must stay in the order the enumeration's
    // description lists them.
    const runtime::EnumInfo& info = enumInfoOf(VorBarFillDirection{});
    if (v.isNull()) return VorBarFillDirection::LEFT_TO_RIGHT;
    if (auto e = v.asEnum(); e && &e->info() == &info) return static_cast<VorBarFillDirection>(e->index());
    // Anything else is a constructor's name; the enumeration refuses an unknown one.
    return static_cast<VorBarFillDirection>(info.create(v.toString())->index());
}

runtime::ClassInfo& VorBar::staticClassInfo() {
    // Built once, on the first call. A plain field is written by name without a setter, so
    // changing `min` or `max` that way leaves `range` and `pct` as they were; setRange is what
    // keeps them in step.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.ui.VorBar", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<VorBar>(i)
            .field("fixedPosition", &VorBar::fixedPosition)
            .field("pxPerPercent", &VorBar::pxPerPercent)
            .field("positionOffset", &VorBar::positionOffset)
            .field("killOnEmpty", &VorBar::killOnEmpty)
            .property("value", &VorBar::get_value, &VorBar::set_value, &VorBar::value)
            .field("min", &VorBar::min)
            .field("max", &VorBar::max)
            .field("range", &VorBar::range)
            .field("pct", &VorBar::pct)
            .property("numDivisions", &VorBar::get_numDivisions, &VorBar::set_numDivisions, &VorBar::numDivisions)
            .field("emptyCallback", &VorBar::emptyCallback)
            .field("filledCallback", &VorBar::filledCallback)
            .field("parent", &VorBar::parent)
            .field("parentVariable", &VorBar::parentVariable)
            .field("barWidth", &VorBar::barWidth)
            .field("barHeight", &VorBar::barHeight)
            .property("frontFrames", &VorBar::get_frontFrames, &VorBar::set_frontFrames, &VorBar::frontFrames)
            .field("_fillHorizontal", &VorBar::_fillHorizontal)
            .field("_frontFrame", &VorBar::_frontFrame)
            .field("_filledVorRect", &VorBar::_filledVorRect)
            .field("_emptyBar", &VorBar::_emptyBar)
            .field("_filledBar", &VorBar::_filledBar)
            .field("_maxPercent", &VorBar::_maxPercent)
            .property("percent", &VorBar::get_percent, &VorBar::set_percent)
            .property("backFrames", &VorBar::get_backFrames, &VorBar::set_backFrames)
            .method("setRange", &VorBar::setRange)
            .method("setParent", &VorBar::setParent)
            .method("trackParent", &VorBar::trackParent)
            .method("stopTrackingParent", &VorBar::stopTrackingParent)
            .method("updateValueFromParent", &VorBar::updateValueFromParent)
            .method("updateBar", &VorBar::updateBar)
            .method("updateEmptyBar", &VorBar::updateEmptyBar)
            .method("updateFilledBar", &VorBar::updateFilledBar)
            .method("toString", &VorBar::toString)
            .method("destroy", &VorBar::destroy)
            .method("update", &VorBar::update)
            .method("draw", &VorBar::draw)
            .method("set_pixels", &VorBar::set_pixels)
            .method("set_value", &VorBar::set_value)
            .method("set_percent", &VorBar::set_percent)
            .method("get_percent", &VorBar::get_percent)
            .method("set_numDivisions", &VorBar::set_numDivisions)
            .method("get_frontFrames", &VorBar::get_frontFrames)
            .method("set_frontFrames", &VorBar::set_frontFrames)
            .method("get_backFrames", &VorBar::get_backFrames)
            .method("set_backFrames", &VorBar::set_backFrames);

        // The direction by its enumeration value or its constructor's name.
        i.addProperty(
            "fillDirection", [](runtime::Object& o) { return runtime::toValue(static_cast<VorBar&>(o).fillDirection); },
            [](runtime::Object& o, const Value& v) { static_cast<VorBar&>(o).set_fillDirection(directionOf(v)); },
            [](runtime::Object& o) { return runtime::toValue(static_cast<VorBar&>(o).fillDirection); },
            [](runtime::Object& o, const Value& v) { static_cast<VorBar&>(o).fillDirection = directionOf(v); });
        // Answers with the direction as an enumeration value, whichever form the argument had.
        i.addMethod("set_fillDirection", [](runtime::Object& o, const runtime::Values& a) {
            return runtime::toValue(static_cast<VorBar&>(o).set_fillDirection(directionOf(runtime::detail::argAt(a, 0))));
        });

        // Operations whose omitted arguments take their defaults by name too.
        using runtime::Values;
        // The helpers are captured by copy in the operations below, because those run long after
        // this initializer has ended and references to its locals would dangle.
        auto arg = [](const Values& a, std::size_t k) { return runtime::detail::argAt(a, k); };
        auto color = [arg](const Values& a, std::size_t k, uint32_t otherwise) {
            Value v = arg(a, k);
            // Only null selects the default, so a given colour of 0 stays 0.
            return v.isNull() ? VorColor(otherwise) : VorColor(v.asInt());
        };
        auto integer = [arg](const Values& a, std::size_t k, int32_t otherwise) {
            Value v = arg(a, k);
            return v.isNull() ? otherwise : v.asInt();
        };
        auto colors = [arg](const Values& a, std::size_t k) { return runtime::fromValue<Colors>(arg(a, k)); };
        auto self = [](runtime::Object& o) -> VorBar& { return static_cast<VorBar&>(o); };
        auto answer = [](VorBar* bar) { return runtime::toValue(bar); };
        i.addMethod("setCallbacks", [arg, self](runtime::Object& o, const Values& a) {
            // Missing functions arrive as null, and setCallbacks then keeps the earlier ones; a
            // missing third argument turns the kill off.
            self(o).setCallbacks(arg(a, 0).asFunction(), arg(a, 1).asFunction(), arg(a, 2).asBool());
            return Value();
        });
        i.addMethod("createFilledBar", [=](runtime::Object& o, const Values& a) {
            return answer(self(o).createFilledBar(color(a, 0, 0), color(a, 1, 0), arg(a, 2).asBool(),
                                                  color(a, 3, DEFAULT_BORDER)));
        });
        i.addMethod("createColoredEmptyBar", [=](runtime::Object& o, const Values& a) {
            return answer(self(o).createColoredEmptyBar(color(a, 0, 0), arg(a, 1).asBool(), color(a, 2, DEFAULT_BORDER)));
        });
        i.addMethod("createColoredFilledBar", [=](runtime::Object& o, const Values& a) {
            return answer(self(o).createColoredFilledBar(color(a, 0, 0), arg(a, 1).asBool(), color(a, 2, DEFAULT_BORDER)));
        });
        i.addMethod("createGradientBar", [=](runtime::Object& o, const Values& a) {
            // Without further arguments the gradient has a chunk size of 1 and a rotation of 180.
            return answer(self(o).createGradientBar(colors(a, 0), colors(a, 1), integer(a, 2, 1), integer(a, 3, 180),
                                                    arg(a, 4).asBool(), color(a, 5, DEFAULT_BORDER)));
        });
        i.addMethod("createGradientEmptyBar", [=](runtime::Object& o, const Values& a) {
            return answer(self(o).createGradientEmptyBar(colors(a, 0), integer(a, 1, 1), integer(a, 2, 180),
                                                         arg(a, 3).asBool(), color(a, 4, DEFAULT_BORDER)));
        });
        i.addMethod("createGradientFilledBar", [=](runtime::Object& o, const Values& a) {
            return answer(self(o).createGradientFilledBar(colors(a, 0), integer(a, 1, 1), integer(a, 2, 180),
                                                          arg(a, 3).asBool(), color(a, 4, DEFAULT_BORDER)));
        });
        i.addMethod("createImageBar", [=](runtime::Object& o, const Values& a) {
            // The pictures are passed on as they come; the two colours count only where a picture
            // is missing.
            return answer(self(o).createImageBar(arg(a, 0), arg(a, 1), color(a, 2, IMAGE_EMPTY_BACKGROUND),
                                                 color(a, 3, IMAGE_FILLED_BACKGROUND)));
        });
        i.addMethod("createImageEmptyBar", [=](runtime::Object& o, const Values& a) {
            return answer(self(o).createImageEmptyBar(arg(a, 0), color(a, 1, IMAGE_EMPTY_BACKGROUND)));
        });
        i.addMethod("createImageFilledBar", [=](runtime::Object& o, const Values& a) {
            return answer(self(o).createImageFilledBar(arg(a, 0), color(a, 1, IMAGE_FILLED_BACKGROUND)));
        });
        i.setFactory([](const Values& a) -> Ref<runtime::Object> { return makeFromValues<VorBar>(a); });
        return i;
    }();
    return info;
}

}  // namespace voruda::ui
