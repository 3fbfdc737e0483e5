#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/effects/VorFlicker.h"
#include "voruda/util/DrawStyle.h"
#include "voruda/util/LineStyle.h"
#include "voruda/util/VorColor.h"

namespace platform::display {
class Graphics;
class Sprite;
}  // namespace platform::display

namespace voruda {
class VorObject;
class VorSprite;
namespace math {
class VorPoint;
}
}  // namespace voruda

namespace voruda::util {

// Static operations on sprites: vector shapes drawn into a sprite's bitmap (built on one
// shared off-screen surface, then rendered into the bitmap its `pixels` gives, in bitmap
// pixels), fills, alpha masks, keeping a sprite on screen, spacing objects, alpha fades and
// the flicker shortcuts. A sprite without a bitmap, or no sprite, is returned unchanged. The
// shared surface makes the drawing operations non-reentrant.
//
// Line styles: drawLine and drawCurve always outline (completing the caller's record with
// thickness 1 and white); the other shapes outline only with a line style. A fill colour of 0
// fills nothing; a colour with alpha 0 but colour bits still begins a fill.
class VorSpriteUtil {
public:
    using SpriteRef = runtime::Ref<VorSprite>;
    using LineStyleRef = runtime::Ref<LineStyle>;
    using DrawStyleRef = runtime::Ref<DrawStyle>;
    using Points = std::vector<runtime::Ref<math::VorPoint>>;

    // The shared drawing surface, never on the display list, and its vector context.
    static runtime::Ref<platform::display::Sprite> flashGfxSprite;
    static runtime::Ref<platform::display::Graphics> flashGfx;
    // A fresh surface (start-up and test fixtures).
    static void reset();

    // Without a record, a new one with thickness 1 and white; otherwise the absent thickness
    // and colour written into it.
    static LineStyleRef getDefaultLineStyle(LineStyleRef lineStyle = nullptr);
    // Writes thickness 1, pixelHinting false and miterLimit 3 into the record where absent;
    // an absent colour draws black without being written. Null sets nothing.
    static void setLineStyle(const LineStyleRef& lineStyle);
    static void beginDraw(VorColor fillColor, const LineStyleRef& lineStyle = nullptr);
    static SpriteRef endDraw(const SpriteRef& sprite, DrawStyleRef drawStyle = nullptr);
    // Renders the surface into the sprite's bitmap (smoothing false written into the record
    // where absent) and marks the sprite dirty.
    static SpriteRef updateSpriteGraphic(const SpriteRef& sprite, DrawStyleRef drawStyle = nullptr);

    static SpriteRef drawLine(const SpriteRef& sprite, double startX, double startY, double endX, double endY,
                              LineStyleRef lineStyle = nullptr, DrawStyleRef drawStyle = nullptr);
    static SpriteRef drawCurve(const SpriteRef& sprite, double startX, double startY, double controlX,
                               double controlY, double endX, double endY, VorColor fillColor = VorColor::TRANSPARENT,
                               LineStyleRef lineStyle = nullptr, DrawStyleRef drawStyle = nullptr);
    static SpriteRef drawRect(const SpriteRef& sprite, double x, double y, double width, double height,
                              VorColor fillColor = VorColor::WHITE, LineStyleRef lineStyle = nullptr,
                              DrawStyleRef drawStyle = nullptr);
    static SpriteRef drawRoundRect(const SpriteRef& sprite, double x, double y, double width, double height,
                                   double ellipseWidth, double ellipseHeight, VorColor fillColor = VorColor::WHITE,
                                   LineStyleRef lineStyle = nullptr, DrawStyleRef drawStyle = nullptr);
    // A coordinate of -1 is the frame's centre; a radius below 1 half the frame's smaller side.
    static SpriteRef drawCircle(const SpriteRef& sprite, double x = -1, double y = -1, double radius = -1,
                                VorColor fillColor = VorColor::WHITE, LineStyleRef lineStyle = nullptr,
                                DrawStyleRef drawStyle = nullptr);
    static SpriteRef drawEllipse(const SpriteRef& sprite, double x, double y, double width, double height,
                                 VorColor fillColor = VorColor::WHITE, LineStyleRef lineStyle = nullptr,
                                 DrawStyleRef drawStyle = nullptr);
    // Apex up, base and height both `height`, the bounding box's top-left at (x, y).
    static SpriteRef drawTriangle(const SpriteRef& sprite, double x, double y, double height,
                                  VorColor fillColor = VorColor::WHITE, LineStyleRef lineStyle = nullptr,
                                  DrawStyleRef drawStyle = nullptr);
    // Lines from the first vertex through the others in order, not closed back to the first
    // (a fill closes its area). No vertices: the sprite unchanged.
    static SpriteRef drawPolygon(const SpriteRef& sprite, const Points& vertices,
                                 VorColor fillColor = VorColor::WHITE, LineStyleRef lineStyle = nullptr,
                                 DrawStyleRef drawStyle = nullptr);

    // Fills the whole bitmap; dirty is set only when the bitmap is not the frame copy.
    static SpriteRef fill(const SpriteRef& sprite, VorColor fillColor);
    // The source (any graphic source) with the mask's alpha channel, as the output's pixels;
    // null when either does not give a bitmap. The source is not changed.
    static SpriteRef alphaMask(const SpriteRef& output, const runtime::Value& source, const runtime::Value& mask);
    // The sprite's redrawn bitmap with the mask sprite's alpha over the sprite's hitbox.
    static SpriteRef alphaMaskVorSprite(const SpriteRef& sprite, const SpriteRef& mask, const SpriteRef& output);

    // Wraps around the game area: the left and top tests use the frame's centre, the right and
    // bottom ones the position; at most one of left and right (and of top and bottom) applies.
    static SpriteRef screenWrap(const SpriteRef& sprite, bool left = true, bool right = true, bool top = true,
                                bool bottom = true);
    // Keeps the frame inside the bounds (a maximum of 0 or less: the game's size); where the
    // bounds cross, the maximum wins.
    static SpriteRef bound(const SpriteRef& sprite, double minX = 0, double maxX = 0, double minY = 0,
                           double maxY = 0);
    // Object i at (startX + i * horizontalSpacing, startY + i * verticalSpacing) in integers;
    // the last flag is accepted and not used.
    static void space(const std::vector<runtime::Ref<VorObject>>& objects, int32_t startX, int32_t startY,
                      std::optional<int32_t> horizontalSpacing = std::nullopt,
                      std::optional<int32_t> verticalSpacing = std::nullopt, bool spaceFromBounds = false);

    // Numeric tweens of the alpha to 1 and to 0, from the current alpha; the tween is not kept.
    static SpriteRef fadeIn(const SpriteRef& sprite, double duration = 1, std::optional<bool> resetAlpha = std::nullopt,
                            const runtime::Ref<runtime::Function>& onComplete = nullptr);
    static SpriteRef fadeOut(const SpriteRef& sprite, double duration = 1,
                             const runtime::Ref<runtime::Function>& onComplete = nullptr);
    static void alphaTween(const SpriteRef& sprite, double value);

    static runtime::Ref<effects::VorFlicker> flicker(const runtime::Ref<VorObject>& object, double duration = 1,
                                                     double interval = 0.04, bool endVisibility = true,
                                                     bool forceRestart = true,
                                                     effects::VorFlicker::Callback completionCallback = {},
                                                     effects::VorFlicker::Callback progressCallback = {});
    static bool isFlickering(const runtime::Ref<VorObject>& object);
    static runtime::Ref<VorObject> stopFlickering(const runtime::Ref<VorObject>& object);

    static runtime::ClassInfo& staticClassInfo();

private:
    static platform::display::Graphics& gfx();
    static SpriteRef fade(const SpriteRef& sprite, double duration, double to,
                          const runtime::Ref<runtime::Function>& onComplete);
};

}  // namespace voruda::util
