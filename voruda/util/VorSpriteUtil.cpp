/*
 * Draws vector shapes into sprite bitmaps and offers small helpers for masking, placing and fading
 * sprites. A shape call clears the shared surface, sets its line and fill, runs the shape's path
 * and then renders the surface into the sprite's pixels. Since all shapes share that surface,
 * beginDraw, the path and endDraw must run in this order without another shape in between. The
 * masking helpers work on cloned bitmaps instead, and the fades hand the change of alpha over to a
 * tween.
 */
#include "voruda/util/VorSpriteUtil.h"

#include <algorithm>
#include <functional>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorAssets.h"
#include "voruda/tweens/VorTween.h"

namespace voruda::util {

using platform::display::BitmapData;
using platform::display::Graphics;
using platform::geom::Point;
using platform::geom::Rectangle;
using runtime::Num;
using runtime::Ref;

// Both stay null until reset runs, either called directly or through the first use of gfx.
Ref<platform::display::Sprite> VorSpriteUtil::flashGfxSprite;
Ref<Graphics> VorSpriteUtil::flashGfx;

namespace {

// Colours hold alpha in the top byte and RGB below it, while the drawing calls take the two apart:
// 0x80FF0000 gives the colour 0xFF0000 here and an alpha of 128/255, about 0.5, in alphaOf.
uint32_t rgbOf(VorColor color) { return uint32_t(color.value) & 0xFFFFFF; }
double alphaOf(VorColor color) { return double((uint32_t(color.value) >> 24) & 255) / 255.0; }

// The null test has to come first, as get_pixels is called through the sprite.
bool drawable(const VorSpriteUtil::SpriteRef& sprite) { return sprite && sprite->get_pixels(); }

}  // namespace

// The two fields are replaced together because flashGfx must be the context of flashGfxSprite:
// paths are drawn through the one and rendered from the other.
void VorSpriteUtil::reset() {
    flashGfxSprite = runtime::make<platform::display::Sprite>();
    flashGfx = flashGfxSprite->get_graphics();
}

// Creates the surface on demand, so drawing works even if reset was never called.
Graphics& VorSpriteUtil::gfx() {
    if (!flashGfx) reset();
    return *flashGfx;
}

VorSpriteUtil::LineStyleRef VorSpriteUtil::getDefaultLineStyle(LineStyleRef lineStyle) {
    if (!lineStyle) lineStyle = runtime::make<LineStyle>();
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    // With white filled in here, the black fallback in setLineStyle does not come into play for
    // records that passed through this method.
    if (!lineStyle->color) lineStyle->color = VorColor::WHITE;
    return lineStyle;
}

void VorSpriteUtil::setLineStyle(const LineStyleRef& lineStyle) {
    // After the clear in beginDraw, leaving here means that the shape gets no outline.
    if (!lineStyle) return;
    const VorColor color = lineStyle->color.value_or(VorColor::BLACK);
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->pixelHinting) lineStyle->pixelHinting = false;
    if (!lineStyle->miterLimit) lineStyle->miterLimit = 3;
    gfx().lineStyle(*lineStyle->thickness, rgbOf(color), alphaOf(color), *lineStyle->pixelHinting,
                    lineStyle->scaleMode, lineStyle->capsStyle, lineStyle->jointStyle, *lineStyle->miterLimit);
}

void VorSpriteUtil::beginDraw(VorColor fillColor, const LineStyleRef& lineStyle) {
    // The surface still holds the previous shape, which would be rendered into this sprite as well
    // if it were not cleared.
    gfx().clear();
    setLineStyle(lineStyle);
    if (fillColor.value != 0) gfx().beginFill(rgbOf(fillColor), alphaOf(fillColor));
}

VorSpriteUtil::SpriteRef VorSpriteUtil::endDraw(const SpriteRef& sprite, DrawStyleRef drawStyle) {
    // The fill is ended before the surface is rendered, so the finished shape is what reaches the
    // bitmap.
    gfx().endFill();
    return updateSpriteGraphic(sprite, std::move(drawStyle));
}

VorSpriteUtil::SpriteRef VorSpriteUtil::updateSpriteGraphic(const SpriteRef& sprite, DrawStyleRef drawStyle) {
    if (!drawStyle) drawStyle = runtime::make<DrawStyle>();
    // This default is written before the bitmap test, so a direct call changes the caller's record
    // even when nothing is drawn. Shapes that come through drawShape have been tested earlier.
    if (!drawStyle->smoothing) drawStyle->smoothing = false;
    if (!drawable(sprite)) return sprite;
    // Called only for its effect: it makes sure the surface exists before flashGfxSprite is
    // dereferenced below.
    gfx();
    const DrawStyle& s = *drawStyle;
    // An absent matrix becomes a default-constructed one and an absent blend mode NORMAL. The
    // colour transform and clip rectangle are passed as pointers into the record, null when
    // absent.
    sprite->get_pixels()->draw(*flashGfxSprite, s.matrix.value_or(platform::geom::Matrix()),
                               s.colorTransform ? &*s.colorTransform : nullptr,
                               s.blendMode.value_or(platform::display::BlendMode::NORMAL),
                               s.clipRect ? &*s.clipRect : nullptr, *s.smoothing);
    sprite->dirty = true;
    return sprite;
}

namespace {

// The frame every shape shares: a sprite without a bitmap is left as it is, before any default
// reaches the caller's records.
VorSpriteUtil::SpriteRef drawShape(const VorSpriteUtil::SpriteRef& sprite, VorColor fillColor,
                                   const VorSpriteUtil::LineStyleRef& lineStyle,
                                   const VorSpriteUtil::DrawStyleRef& drawStyle,
                                   const std::function<void(Graphics&)>& path) {
    if (!drawable(sprite)) return sprite;
    // Goes through gfx, which creates the surface if needed, so flashGfx can be dereferenced on
    // the next line.
    VorSpriteUtil::beginDraw(fillColor, lineStyle);
    // The path runs before this function returns, which is why the callers' lambdas may capture
    // their parameters by reference.
    path(*VorSpriteUtil::flashGfx);
    return VorSpriteUtil::endDraw(sprite, drawStyle);
}

}  // namespace

VorSpriteUtil::SpriteRef VorSpriteUtil::drawLine(const SpriteRef& sprite, double startX, double startY, double endX,
                                                 double endY, LineStyleRef lineStyle, DrawStyleRef drawStyle) {
    // Tested here as well as in drawShape, because getDefaultLineStyle runs while the arguments
    // are evaluated and would otherwise write into the caller's record for a sprite that cannot be
    // drawn on.
    if (!drawable(sprite)) return sprite;
    return drawShape(sprite, VorColor::TRANSPARENT, getDefaultLineStyle(lineStyle), drawStyle, [&](Graphics& g) {
        g.moveTo(startX, startY);
        g.lineTo(endX, endY);
    });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::drawCurve(const SpriteRef& sprite, double startX, double startY,
                                                  double controlX, double controlY, double endX, double endY,
                                                  VorColor fillColor, LineStyleRef lineStyle, DrawStyleRef drawStyle) {
    // Same early test as in drawLine, for the same reason: the line style is completed before
    // drawShape is entered.
    if (!drawable(sprite)) return sprite;
    return drawShape(sprite, fillColor, getDefaultLineStyle(lineStyle), drawStyle, [&](Graphics& g) {
        g.moveTo(startX, startY);
        // A single control point makes this a quadratic curve.
        g.curveTo(controlX, controlY, endX, endY);
    });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::drawRect(const SpriteRef& sprite, double x, double y, double width,
                                                 double height, VorColor fillColor, LineStyleRef lineStyle,
                                                 DrawStyleRef drawStyle) {
    // The line style goes through as given, without getDefaultLineStyle, so null stays null and
    // leaves the rectangle without an outline.
    return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](Graphics& g) { g.drawRect(x, y, width, height); });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::drawRoundRect(const SpriteRef& sprite, double x, double y, double width,
                                                      double height, double ellipseWidth, double ellipseHeight,
                                                      VorColor fillColor, LineStyleRef lineStyle,
                                                      DrawStyleRef drawStyle) {
    return drawShape(sprite, fillColor, lineStyle, drawStyle,
                     [&](Graphics& g) { g.drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight); });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::drawCircle(const SpriteRef& sprite, double x, double y, double radius,
                                                   VorColor fillColor, LineStyleRef lineStyle,
                                                   DrawStyleRef drawStyle) {
    if (!drawable(sprite)) return sprite;
    // Each coordinate is checked on its own, so x = -1 with y = 10 centres horizontally only. A
    // circle centred on exactly -1 therefore cannot be asked for.
    if (x == -1 || y == -1) {
        Ref<math::VorPoint> midpoint = sprite->getGraphicMidpoint();
        // The midpoint is in the sprite's own coordinate space while drawing is in bitmap pixels,
        // so the position is subtracted: a midpoint of 116 for a sprite at 100 gives 16.
        if (x == -1) x = midpoint->x - sprite->x;
        if (y == -1) y = midpoint->y - sprite->y;
        // Hands the point back, so both coordinates must have been read by now.
        midpoint->put();
    }
    // Zero, negative and fractional radii below 1 all land here; a frame of 32 by 20 gives a
    // radius of 10.
    if (radius < 1) radius = std::min(sprite->frameWidth, sprite->frameHeight) * 0.5;
    return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](Graphics& g) { g.drawCircle(x, y, radius); });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::drawEllipse(const SpriteRef& sprite, double x, double y, double width,
                                                    double height, VorColor fillColor, LineStyleRef lineStyle,
                                                    DrawStyleRef drawStyle) {
    return drawShape(sprite, fillColor, lineStyle, drawStyle,
                     [&](Graphics& g) { g.drawEllipse(x, y, width, height); });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::drawTriangle(const SpriteRef& sprite, double x, double y, double height,
                                                     VorColor fillColor, LineStyleRef lineStyle,
                                                     DrawStyleRef drawStyle) {
    return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](Graphics& g) {
        // For x = 10, y = 20 and height = 8 the path runs from the apex (14, 20) to (18, 28), then
        // (10, 28) and back to (14, 20). The last line is needed for the outline to show its third
        // side.
        g.moveTo(x + height / 2, y);
        g.lineTo(x + height, y + height);
        g.lineTo(x, y + height);
        g.lineTo(x + height / 2, y);
    });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::drawPolygon(const SpriteRef& sprite, const Points& vertices,
                                                    VorColor fillColor, LineStyleRef lineStyle,
                                                    DrawStyleRef drawStyle) {
    // The first vertex is where the path starts and is dereferenced without a further test, so a
    // null one also leaves the sprite unchanged.
    if (vertices.empty() || !vertices.front()) return sprite;
    return drawShape(sprite, fillColor, lineStyle, drawStyle, [&](Graphics& g) {
        g.moveTo(vertices.front()->x, vertices.front()->y);
        // A null vertex after the first is skipped, which joins its neighbours with a straight
        // line.
        for (std::size_t i = 1; i < vertices.size(); ++i)
            if (vertices[i]) g.lineTo(vertices[i]->x, vertices[i]->y);
    });
}

VorSpriteUtil::SpriteRef VorSpriteUtil::fill(const SpriteRef& sprite, VorColor fillColor) {
    if (!drawable(sprite)) return sprite;
    auto pixels = sprite->get_pixels();
    // The colour is written whole, alpha byte included, and 0 is not skipped as it is in
    // beginDraw: it fills the bitmap with transparent pixels.
    pixels->fillRect(pixels->get_rect(), uint32_t(fillColor.value));
    if (pixels != sprite->framePixels) sprite->dirty = true;
    return sprite;
}

VorSpriteUtil::SpriteRef VorSpriteUtil::alphaMask(const SpriteRef& output, const runtime::Value& source,
                                                  const runtime::Value& mask) {
    auto sourceBitmap = system::VorAssets::resolveBitmapData(source);
    auto maskBitmap = system::VorAssets::resolveBitmapData(mask);
    // A null output also gives null here, whereas alphaMaskVorSprite hands back its output
    // argument when it cannot work.
    if (!output || !sourceBitmap || !maskBitmap) return nullptr;
    auto masked = sourceBitmap->clone();
    // The mask's alpha replaces the source's own and is not multiplied with it: a source alpha of
    // 128 under a mask alpha of 255 becomes 255.
    masked->copyChannel(*maskBitmap, Rectangle(0, 0, masked->get_width(), masked->get_height()), Point(0, 0),
                        BitmapData::ALPHA, BitmapData::ALPHA);
    output->set_pixels(masked);
    return output;
}

VorSpriteUtil::SpriteRef VorSpriteUtil::alphaMaskVorSprite(const SpriteRef& sprite, const SpriteRef& mask,
                                                           const SpriteRef& output) {
    if (!output || !drawable(sprite) || !drawable(mask)) return output;
    // Redraws the sprite before its pixels are cloned, so the copy is taken from the redrawn
    // bitmap.
    sprite->drawFrame();
    auto masked = sprite->get_pixels()->clone();
    // Only the area of the sprite's width and height, counted from the bitmap's top-left corner,
    // takes the mask's alpha; pixels beyond it keep their own.
    masked->copyChannel(*mask->get_pixels(), Rectangle(0, 0, sprite->get_width(), sprite->get_height()),
                        Point(0, 0), BitmapData::ALPHA, BitmapData::ALPHA);
    output->set_pixels(masked);
    return output;
}

VorSpriteUtil::SpriteRef VorSpriteUtil::screenWrap(const SpriteRef& sprite, bool left, bool right, bool top,
                                                   bool bottom) {
    if (!sprite) return sprite;
    // A frame 32 wide wraps to the right edge once x reaches -16. The else matters: without it the
    // right test would see the new x, equal to the game's width, and move the sprite to 0 in the
    // same call.
    if (left && sprite->x + sprite->frameWidth * 0.5 <= 0) sprite->set_x(VorG::width);
    else if (right && sprite->x >= VorG::width) sprite->set_x(0);
    if (top && sprite->y + sprite->frameHeight * 0.5 <= 0) sprite->set_y(VorG::height);
    else if (bottom && sprite->y >= VorG::height) sprite->set_y(0);
    return sprite;
}

VorSpriteUtil::SpriteRef VorSpriteUtil::bound(const SpriteRef& sprite, double minX, double maxX, double minY,
                                              double maxY) {
    if (!sprite) return sprite;
    if (maxX <= 0) maxX = VorG::width;
    if (maxY <= 0) maxY = VorG::height;
    // Turns the bound for the frame's far edge into one for its position: a maximum of 640 with a
    // frame 32 wide allows x up to 608.
    maxX -= sprite->frameWidth;
    maxY -= sprite->frameHeight;
    double x = sprite->x < minX ? minX : sprite->x;
    // Applied after the minimum, so it has the last word: minX 0 and maxX 20 with a frame 32 wide
    // put x at -12.
    if (x > maxX) x = maxX;
    double y = sprite->y < minY ? minY : sprite->y;
    if (y > maxY) y = maxY;
    sprite->set_x(x);
    sprite->set_y(y);
    return sprite;
}

void VorSpriteUtil::space(const std::vector<Ref<VorObject>>& objects, int32_t startX, int32_t startY,
                          std::optional<int32_t> horizontalSpacing, std::optional<int32_t> verticalSpacing, bool) {
    const int32_t dx = horizontalSpacing.value_or(0), dy = verticalSpacing.value_or(0);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // A null entry still uses up its place, as the position comes from the index: with startX
        // 5 and a spacing of 10, the third object lands at 25 whether or not the second is null.
        if (!objects[i]) continue;
        const int32_t n = Num::wrap(int64_t(i));
        objects[i]->set_x(Num::add(startX, Num::mul(n, dx)));
        objects[i]->set_y(Num::add(startY, Num::mul(n, dy)));
    }
}

// The sprite must not be null, since its alpha is read at once as the tween's starting value;
// fadeIn and fadeOut test for that before calling.
VorSpriteUtil::SpriteRef VorSpriteUtil::fade(const SpriteRef& sprite, double duration, double to,
                                             const Ref<runtime::Function>& onComplete) {
    auto options = runtime::AnonObject::make();
    options->set("onComplete", onComplete ? runtime::Value(onComplete) : runtime::Value());
    // The tween's callback holds the sprite weakly, so a running fade does not keep it alive; once
    // the sprite is gone, the remaining steps do nothing.
    runtime::WeakRef<VorSprite> target = sprite;
    tweens::VorTween::num(sprite->alpha, to, duration, runtime::Value(options), [target](double value) {
        if (auto s = target.lock()) s->set_alpha(value);
    });
    return sprite;
}

VorSpriteUtil::SpriteRef VorSpriteUtil::fadeIn(const SpriteRef& sprite, double duration,
                                               std::optional<bool> resetAlpha,
                                               const Ref<runtime::Function>& onComplete) {
    if (!sprite) return sprite;
    // Has to happen before fade reads the current alpha. Without the reset, a sprite already at
    // alpha 1 would tween from 1 to 1 and show no change.
    if (resetAlpha.value_or(false)) sprite->set_alpha(0);
    return fade(sprite, duration, 1, onComplete);
}

VorSpriteUtil::SpriteRef VorSpriteUtil::fadeOut(const SpriteRef& sprite, double duration,
                                                const Ref<runtime::Function>& onComplete) {
    if (!sprite) return sprite;
    return fade(sprite, duration, 0, onComplete);
}

// Sets the alpha at once and starts no tween; a null sprite is ignored.
void VorSpriteUtil::alphaTween(const SpriteRef& sprite, double value) {
    if (sprite) sprite->set_alpha(value);
}

Ref<effects::VorFlicker> VorSpriteUtil::flicker(const Ref<VorObject>& object, double duration, double interval,
                                                bool endVisibility, bool forceRestart,
                                                effects::VorFlicker::Callback completionCallback,
                                                effects::VorFlicker::Callback progressCallback) {
    return effects::VorFlicker::flicker(object, duration, interval, endVisibility, forceRestart,
                                        std::move(completionCallback), std::move(progressCallback));
}

bool VorSpriteUtil::isFlickering(const Ref<VorObject>& object) { return effects::VorFlicker::isFlickering(object); }

// Returns the object it was given, so that calls can be chained.
Ref<VorObject> VorSpriteUtil::stopFlickering(const Ref<VorObject>& object) {
    effects::VorFlicker::stopFlickering(object);
    return object;
}

runtime::ClassInfo& VorSpriteUtil::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorSpriteUtil", &runtime::Object::staticClassInfo());
        // The builder is typed on Object because VorSpriteUtil has only static members and does
        // not derive from it. The two property getters read the fields when asked, so after a
        // reset they give the new surface. The shape, mask and fade methods are not registered
        // here.
        runtime::ClassBuilder<runtime::Object>(i)
            .staticProperty("flashGfxSprite", [] { return VorSpriteUtil::flashGfxSprite; })
            .staticProperty("flashGfx", [] { return VorSpriteUtil::flashGfx; })
            .staticMethod("getDefaultLineStyle", &VorSpriteUtil::getDefaultLineStyle)
            .staticMethod("setLineStyle", &VorSpriteUtil::setLineStyle)
            .staticMethod("alphaTween", &VorSpriteUtil::alphaTween)
            .staticMethod("isFlickering", &VorSpriteUtil::isFlickering)
            .staticMethod("stopFlickering", &VorSpriteUtil::stopFlickering);
        return i;
    }();
    return info;
}

}  // namespace voruda::util
