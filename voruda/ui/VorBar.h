#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorSprite.h"
#include "voruda/ui/VorBarFillDirection.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/VorColor.h"

namespace voruda::graphics::frames {
class VorImageFrame;
}

namespace voruda::ui {

// The engine's progress bar: a sprite showing a value between min and max as a filled part over
// an empty part, growing in one of eight directions. The value is set directly, as a
// percentage, or read on every update from a named field of a parent object (through its getter
// where it has one), whose position the bar can also follow. Assignments that land on min or
// max call the callbacks (every time), and with killOnEmpty the bar kills itself on min.
//
// Drawing modes. In tile batching (the engine's mode) the empty part is the sprite's own frame
// and the filled part (`frontFrames`) is drawn over it as a second frame clipped to the fill;
// both images live in the bitmap cache under keys built from everything that shaped them, so
// bars of one look share them. In blitting mode both parts are private bitmaps copied into the
// sprite's pixels. The fill length is quantised to numDivisions steps of the fill axis; every
// repaint starts the fill from the bar's own edge.
//
// Ownership: the bar owns positionOffset and _filledVorRect (pooled), _frontFrame and its
// blitting bitmaps; the cached images belong to the cache. The bar counts itself in on the
// filled image's graphic as the sprite does on its own, so the cache never drops a picture the
// bar still shows. `parent` is held until destroy.
//
// Sizes below 0 count as 0: the fill is then empty on that axis and no image is negative. A
// value that is not a number stays one (the clamp keeps it), calls nothing and draws no fill.
class VorBar : public VorSprite {
    RUNTIME_CLASS(VorBar)

public:
    using Colors = std::vector<util::VorColor>;
    using Direction = std::optional<VorBarFillDirection>;
    using ImageFrameRef = runtime::Ref<graphics::frames::VorImageFrame>;
    using FunctionRef = runtime::Ref<runtime::Function>;

    static constexpr const char* RANGE_ERROR = "VorBar: max cannot be less than or equal to min";
    static constexpr uint32_t DEFAULT_EMPTY = 0xFF005100u;
    static constexpr uint32_t DEFAULT_FILLED = 0xFF00F400u;
    static constexpr uint32_t DEFAULT_BORDER = 0xFFFFFFFFu;
    static constexpr uint32_t IMAGE_EMPTY_BACKGROUND = 0xFF000000u;
    static constexpr uint32_t IMAGE_FILLED_BACKGROUND = 0xFF00FF00u;

    // A null direction is LEFT_TO_RIGHT. A range with max not above min fails with RANGE_ERROR.
    void construct(double x = 0, double y = 0, Direction direction = std::nullopt, int32_t width = 100,
                   int32_t height = 10, const runtime::Value& parentRef = {}, const std::string& variable = "",
                   double min = 0, double max = 100, bool showBorder = false);

    // ---- Range, value and callbacks ----
    // Unless min < max and max - min is finite: throws RANGE_ERROR and changes nothing. Repaints through the value
    // setter (min for a value that is not a number).
    void setRange(double min, double max);
    // Null arguments keep the callbacks there are.
    void setCallbacks(const FunctionRef& onEmpty, const FunctionRef& onFilled, bool killOnEmpty = false);

    // ---- Parent ----
    void setParent(const runtime::Value& parentRef, const std::string& variable, bool track = false,
                   int32_t offsetX = 0, int32_t offsetY = 0);
    // Follows the parent's "x" and "y" plus the offset on every update; takes the parent's
    // scroll factor once. A coordinate the parent lacks, or that is no number, stays where it is.
    void trackParent(int32_t offsetX, int32_t offsetY);
    void stopTrackingParent(int32_t posX, int32_t posY);
    // A missing or null field assigns 0.
    void updateValueFromParent();

    // ---- Painting ----
    void updateBar();
    void updateEmptyBar();
    void updateFilledBar();

    // ---- The images (every one answers the bar) ----
    VorBar* createFilledBar(util::VorColor empty, util::VorColor fill, bool showBorder = false,
                            util::VorColor border = util::VorColor(DEFAULT_BORDER));
    VorBar* createColoredEmptyBar(util::VorColor empty, bool showBorder = false,
                                  util::VorColor border = util::VorColor(DEFAULT_BORDER));
    VorBar* createColoredFilledBar(util::VorColor fill, bool showBorder = false,
                                   util::VorColor border = util::VorColor(DEFAULT_BORDER));
    VorBar* createGradientBar(const Colors& empty, const Colors& fill, int32_t chunkSize = 1, int32_t rotation = 180,
                              bool showBorder = false, util::VorColor border = util::VorColor(DEFAULT_BORDER));
    VorBar* createGradientEmptyBar(const Colors& empty, int32_t chunkSize = 1, int32_t rotation = 180,
                                   bool showBorder = false, util::VorColor border = util::VorColor(DEFAULT_BORDER));
    VorBar* createGradientFilledBar(const Colors& fill, int32_t chunkSize = 1, int32_t rotation = 180,
                                    bool showBorder = false, util::VorColor border = util::VorColor(DEFAULT_BORDER));
    // A picture is anything the bitmap cache adds (an asset key, a bitmap, a graphic). Null, the
    // empty text, or a picture the cache cannot add, give the plain part of the background
    // colour without border.
    VorBar* createImageBar(const runtime::Value& empty = {}, const runtime::Value& fill = {},
                           util::VorColor emptyBackground = util::VorColor(IMAGE_EMPTY_BACKGROUND),
                           util::VorColor fillBackground = util::VorColor(IMAGE_FILLED_BACKGROUND));
    VorBar* createImageEmptyBar(const runtime::Value& empty = {},
                                util::VorColor emptyBackground = util::VorColor(IMAGE_EMPTY_BACKGROUND));
    VorBar* createImageFilledBar(const runtime::Value& fill = {},
                                 util::VorColor fillBackground = util::VorColor(IMAGE_FILLED_BACKGROUND));

    // ---- Sprite hooks ----
    std::string toString() const override;
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    // Ignored in tile batching.
    BitmapRef set_pixels(const BitmapRef& pixels) override;

    // ---- Properties ----
    double get_value() const { return value; }
    // Answers v itself, not the clamped value.
    double set_value(double v);
    // 100 above max, else floor((value - min) / range * 100).
    double get_percent() const;
    // A percentage outside 0…100 changes nothing.
    double set_percent(double p);
    int32_t get_numDivisions() const { return numDivisions; }
    // 0 or below stores 100.
    int32_t set_numDivisions(int32_t n);
    VorBarFillDirection get_fillDirection() const { return fillDirection; }
    // Repaints nothing; pxPerPercent stays.
    VorBarFillDirection set_fillDirection(VorBarFillDirection direction);
    // Null in blitting mode.
    ImageFrameRef get_frontFrames() const;
    ImageFrameRef set_frontFrames(const ImageFrameRef& frames);
    ImageFrameRef get_backFrames() const;
    ImageFrameRef set_backFrames(const ImageFrameRef& frames);

    // A direction by name: an enumeration value or a constructor's name; null is LEFT_TO_RIGHT,
    // a name that is no constructor the enumeration's error.
    static VorBarFillDirection directionOf(const runtime::Value& v);
    // make<B> with a bar constructor's arguments given by name, in order, with its defaults.
    template <class B>
    static runtime::Ref<B> makeFromValues(const runtime::Values& args);

    bool fixedPosition = true;
    double pxPerPercent = 0;
    runtime::Ref<math::VorPoint> positionOffset;
    bool killOnEmpty = false;
    double value = 0;
    double min = 0;
    double max = 100;
    double range = 100;
    double pct = 1;
    int32_t numDivisions = 100;
    util::VorCallbackSlot<runtime::Function> emptyCallback;
    util::VorCallbackSlot<runtime::Function> filledCallback;
    runtime::Value parent;
    std::string parentVariable;
    int32_t barWidth = 100;
    int32_t barHeight = 10;
    ImageFrameRef frontFrames;
    VorBarFillDirection fillDirection = VorBarFillDirection::LEFT_TO_RIGHT;
    bool _fillHorizontal = true;
    FrameRef _frontFrame;
    runtime::Ref<math::VorRect> _filledVorRect;
    BitmapRef _emptyBar;
    platform::geom::Rectangle _emptyBarRect;
    BitmapRef _filledBar;
    platform::geom::Point _zeroOffset;
    platform::geom::Rectangle _filledBarRect;
    platform::geom::Point _filledBarPoint;
    int32_t _maxPercent = 100;

private:
    // v clamped to [min, max]; a value that is not a number stays one.
    double clamped(double v) const;
    int32_t width0() const { return barWidth > 0 ? barWidth : 0; }
    int32_t height0() const { return barHeight > 0 ? barHeight : 0; }
    // The parent's field, through its getter; null when there is no parent, no name or no
    // such field.
    runtime::Value parentField(const std::string& name) const;
    // Installs a plain or gradient part: cached under key in tile batching, private otherwise.
    template <class Make>
    void installPart(bool filledPart, const std::string& key, Make make);
    BitmapRef makePlain(util::VorColor color, bool showBorder, util::VorColor border) const;
    BitmapRef makeGradient(const Colors& colors, int32_t chunkSize, int32_t rotation, bool showBorder,
                           util::VorColor border) const;
    std::string sizeKey() const;
    std::string gradientKey(const Colors& colors, int32_t chunkSize, int32_t rotation, bool showBorder,
                            util::VorColor border) const;
    // Blitting: a unique transparent graphic of the bar's size unless the sprite has one.
    void ensureBlitGraphic();

    // The graphic of frontFrames this bar is counted in on.
    GraphicRef _frontGraphic;
};

template <class B>
runtime::Ref<B> VorBar::makeFromValues(const runtime::Values& a) {
    auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : runtime::Value(); };
    auto number = [&](std::size_t k, double otherwise) { return arg(k).isNull() ? otherwise : arg(k).asFloat(); };
    auto integer = [&](std::size_t k, int32_t otherwise) { return arg(k).isNull() ? otherwise : arg(k).asInt(); };
    return runtime::make<B>(number(0, 0), number(1, 0), Direction(directionOf(arg(2))), integer(3, 100),
                            integer(4, 10), arg(5), arg(6).isNull() ? std::string() : arg(6).toString(),
                            number(7, 0), number(8, 100), arg(9).asBool());
}

}  // namespace voruda::ui
