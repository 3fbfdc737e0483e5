#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorObject.h"
#include "voruda/math/VorMatrix.h"
#include "voruda/util/VorColor.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::graphics {
class VorGraphic;
namespace frames {
class VorFrame;
class VorFramesCollection;
}  // namespace frames
}  // namespace voruda::graphics

namespace voruda::animation {
class VorAnimationController;
}

namespace voruda {

class VorCamera;

// The engine's drawable object: a positioned object carrying a cached graphic, the frame
// collection cut from it, the frame shown, an animation controller and the display transform
// (origin, offset, scale, flips, facing, colour, alpha, blend).
//
// Ownership: the sprite owns its controller (which points back at it without owning it), its
// pooled points, its drawn frame copy `_frame` (never one of the collection's frames) and
// `framePixels`. It counts itself in on the graphic it holds through set_graphic; the bitmap
// cache owns the graphic. Subclasses may skip initVars (sprite groups do), so a sprite without
// a controller or pooled points stays callable.
//
// Drawing never tests the sprite's own `visible` and `exists`: the container that holds it does.
class VorSprite : public VorObject {
    RUNTIME_CLASS(VorSprite)

public:
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;
    using FrameRef = runtime::Ref<graphics::frames::VorFrame>;
    using FramesRef = runtime::Ref<graphics::frames::VorFramesCollection>;
    using GraphicRef = runtime::Ref<graphics::VorGraphic>;
    using OptString = std::optional<std::string>;
    using Blend = std::optional<platform::display::BlendMode>;
    using PointList = std::vector<runtime::Ref<math::VorPoint>>;

    // The flips set_facing applies for a registered direction.
    struct FacingFlip {
        bool x = false;
        bool y = false;
    };
    using FacingFlips = std::unordered_map<int32_t, FacingFlip>;

    static constexpr const char* DEFAULT_LOGO = "voruda/images/logo/default.png";
    static constexpr const char* STAMP_ERROR = "Cannot stamp to or from a VorSprite with no graphics.";

    // graphic: any graphic source (a VorGraphic, a BitmapData, or an asset key); null loads none.
    void construct(double x = 0, double y = 0, const runtime::Value& graphic = {});
    ~VorSprite() override;
    void initVars() override;
    std::size_t ownStorageBytes() const override;

    // ---- Graphics and frames ----
    // A copy sharing this sprite's frames, animations and clipping rectangle, at (0, 0).
    virtual runtime::Ref<VorSprite> clone();
    virtual VorSprite* loadGraphicFromSprite(const runtime::Ref<VorSprite>& sprite);
    // An unresolvable source leaves the sprite unchanged.
    virtual VorSprite* loadGraphic(const runtime::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                                   int32_t frameHeight = 0, bool unique = false, OptString key = std::nullopt);
    virtual VorSprite* loadRotatedGraphic(const runtime::Value& graphic, int32_t rotations = 16, int32_t frame = -1,
                                          bool antiAliasing = false, bool autoBuffer = false,
                                          OptString key = std::nullopt);
    virtual VorSprite* makeGraphic(int32_t width, int32_t height, util::VorColor color = util::VorColor(0xFFFFFFFFu),
                                   bool unique = false, OptString key = std::nullopt);
    // Runs whenever set_frames installs a collection; nothing here.
    virtual void graphicLoaded();
    virtual void resetHelpers();
    VorSprite* loadRotatedFrame(const FrameRef& frame, int32_t rotations = 16, bool antiAliasing = false,
                                bool autoBuffer = false);
    // keepAnimations: the controller's animations survive and the current one plays on from
    // its position.
    VorSprite* setFrames(const FramesRef& frames, bool keepAnimations = true);
    void resetSize();
    void resetFrameSize();
    void resetSizeFromFrame();
    void resetFrame();

    // ---- Hitbox and points ----
    // A frame side of 0 makes the call do nothing (no infinite scale is stored).
    void setGraphicSize(int32_t width = 0, int32_t height = 0);
    void updateHitbox();
    void centerOffsets(bool adjustPosition = false);
    void centerOrigin();
    // Into the given point, else into a new pooled one that the caller owns.
    runtime::Ref<math::VorPoint> getGraphicMidpoint(runtime::Ref<math::VorPoint> point = nullptr);

    // ---- Facing, flips, angle ----
    void setFacingFlip(int32_t direction, bool flipX, bool flipY);
    bool checkFlipX() const;
    bool checkFlipY() const;
    void updateTrig();

    // ---- Life cycle ----
    void update(double elapsed) override;
    void updateAnimation(double elapsed);
    void draw() override;
    void destroy() override;

    // ---- Drawing ----
    bool isOnScreen(const runtime::Ref<VorCamera>& camera = nullptr) override;
    void checkEmptyFrame();
    void drawComplex(const runtime::Ref<VorCamera>& camera);
    bool isSimpleRender(const runtime::Ref<VorCamera>& camera = nullptr) const;
    bool isSimpleRenderBlit(const runtime::Ref<VorCamera>& camera = nullptr);

    // ---- Pixels and the frame copy ----
    virtual void stamp(const runtime::Ref<VorSprite>& brush, int32_t x = 0, int32_t y = 0);
    virtual void drawFrame(bool force = false);
    // Positions are handed over as pooled points when fetched; no list when nothing changed.
    virtual std::optional<PointList> replaceColor(util::VorColor color, util::VorColor newColor,
                                                  bool fetchPositions = false);
    virtual void updateColorTransform();
    // Right and bottom frame edges count as inside; consumes a weak point.
    virtual bool pixelsOverlapPoint(const runtime::Ref<math::VorPoint>& point, int32_t mask = 0xFF,
                                    const runtime::Ref<VorCamera>& camera = nullptr);
    virtual void calcFrame(bool runOnCpp = false);
    BitmapRef updateFramePixels();
    void setColorTransform(double redMultiplier = 1.0, double greenMultiplier = 1.0, double blueMultiplier = 1.0,
                           double alphaMultiplier = 1.0, int32_t redOffset = 0, int32_t greenOffset = 0,
                           int32_t blueOffset = 0, int32_t alphaOffset = 0);

    // ---- Properties ----
    virtual BitmapRef get_pixels() const;
    virtual BitmapRef set_pixels(const BitmapRef& pixels);
    FrameRef get_frame() const { return frame; }
    virtual FrameRef set_frame(const FrameRef& value);
    // set_frame's work without the returned reference (for callers that drop it): false where
    // set_frame returns null.
    bool showFrame(const FrameRef& value);
    int32_t get_facing() const { return facing; }
    virtual int32_t set_facing(int32_t direction);
    double get_alpha() const { return alpha; }
    virtual double set_alpha(double value);
    util::VorColor get_color() const { return color; }
    virtual util::VorColor set_color(util::VorColor value);
    Blend get_blend() const { return blend; }
    virtual Blend set_blend(Blend value);
    GraphicRef get_graphic() const { return graphic; }
    virtual GraphicRef set_graphic(const GraphicRef& value);
    FramesRef get_frames() const { return frames; }
    virtual FramesRef set_frames(const FramesRef& value);
    bool get_flipX() const { return flipX; }
    virtual bool set_flipX(bool value);
    bool get_flipY() const { return flipY; }
    virtual bool set_flipY(bool value);
    double set_angle(double value) override;
    runtime::Ref<math::VorRect> get_clipRect() const { return clipRect; }
    // Rounds the caller's rectangle in place and keeps that very object.
    virtual runtime::Ref<math::VorRect> set_clipRect(const runtime::Ref<math::VorRect>& rect);
    bool get_antialiasing() const { return antialiasing; }
    virtual bool set_antialiasing(bool value);
    bool get_useFramePixels() const { return useFramePixels; }
    virtual bool set_useFramePixels(bool value);

    // The small fields first: they take the bytes after VorObject's own small fields, and the
    // eight-byte ones follow without padding between them.
    // Starts true so that construction's switch to the render method's value is a change.
    bool useFramePixels = true;
    bool antialiasing = false;
    bool dirty = true;
    bool flipX = false;
    bool flipY = false;
    bool useColorTransform = false;
    bool _angleChanged = true;

    // Whether destroy has run (a destroyed sprite may still be referenced).
    bool isDestroyed() const { return _destroyed; }

protected:
    // Runs make, the part of a call that makes the sprite's pictures (makeGraphic, loadGraphic,
    // loadRotatedGraphic, a text's picture); false when a picture budget refused one (make
    // stopped there), which leaves the sprite without the new picture. Here it only runs make;
    // a toolkit widget made for a layout document charges its pictures to the document.
    virtual bool makePictures(const std::function<void()>& make);

private:
    // Set by destroy: a destroyed sprite draws nothing and takes no default graphic.
    bool _destroyed = false;
    // Whether the table of facing flips holds an entry for this sprite; the destructor takes
    // it out.
    bool _hasFacingFlips = false;

public:
    // What the update and the draw of a plain sprite read every frame comes first, so that it
    // takes as few cache lines as it can: the frame's size, the controller, the frame copy, the
    // draw's points, its numbers, the colour transform and the matrix written. The rest follows.
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    runtime::Ref<animation::VorAnimationController> animation;
    FrameRef _frame;
    GraphicRef _frameGraphic;
    runtime::Ref<math::VorPoint> origin;
    runtime::Ref<math::VorPoint> offset;
    runtime::Ref<math::VorPoint> scale;
    // Handed unchanged to the camera with every quad.
    runtime::Ref<runtime::Object> shader;
    double bakedRotationAngle = 0;
    double alpha = 1;
    Blend blend;
    // Absent only after destroy; updateColorTransform makes it again. Kept inside the sprite.
    std::optional<platform::geom::ColorTransform> colorTransform;
    math::VorMatrix _matrix;
    int32_t numFrames = 0;
    int32_t facing = RIGHT;
    util::VorColor color = util::VorColor(0xFFFFFF);
    int32_t _facingHorizontalMult = 1;
    int32_t _facingVerticalMult = 1;
    BitmapRef framePixels;
    FrameRef frame;
    FramesRef frames;
    GraphicRef graphic;
    runtime::Ref<math::VorRect> clipRect;
    // The frame's area in `framePixels` that the colour transform covers (resetSize).
    platform::geom::Rectangle _flashRect;
    runtime::Ref<math::VorPoint> _halfSize;
    double _sinAngle = 0;
    double _cosAngle = 1;

    // The flips registered by setFacingFlip for this sprite, or null when none was. Most sprites
    // register none, so they live in a table beside the sprites (VorSprite.cpp), not in each one.
    const FacingFlips* facingFlips() const;
    // Sprites the table of facing flips holds an entry for, for tests and measurements.
    static std::size_t facingFlipSpriteCount();

private:
    // resetFrameSize's work, inline in showFrame, which every frame change runs.
    inline void resetFrameSizeInline();
    // Neither turned (or turned by a baked copy) nor scaled.
    inline bool unturnedUnscaled() const;
    // isOnScreen's test for such a sprite against a camera.
    bool onScreenUnturned(const VorCamera& camera, double scrolledX, double scrolledY) const;
    // The draw of such a sprite into a plain point: its record is the frame's matrix moved.
    void drawUntransformed(VorCamera& camera, double scrolledX, double scrolledY);
    // Whether the object's class keeps this class's isOnScreen, so that the draw may cull it
    // without the virtual call.
    bool cullsByDefault() const;
    // The sprite's bits of the class facts (VorObject::_classFacts): its class keeps this class's
    // isOnScreen, its calcFrame.
    static constexpr uint8_t kSpriteFactsKnown = 1u << 4;
    static constexpr uint8_t kCullsByDefault = 1u << 5;
    static constexpr uint8_t kKeepsCalcFrame = 1u << 6;
    uint8_t spriteClassFacts() {
        return classFacts(kSpriteFactsKnown, [this] { readSpriteClassFacts(); });
    }
    void readSpriteClassFacts();
    // The class facts the plain draw asks for.
    static constexpr uint8_t kPlainClass = kSpriteFactsKnown | kCullsByDefault | kKeepsCalcFrame;
    // The plain draw through the cameras from `from` on (see there): kHot, the way without a
    // call, hands the rest to drawPlainlyFrom, the way with them.
    template <bool kHot>
    void drawPlainlyThrough(std::size_t from, bool pixelsFirst);
    void drawPlainlyFrom(std::size_t from, bool pixelsFirst);
    void drawOtherClass();
    void drawInFull();
};

}  // namespace voruda
