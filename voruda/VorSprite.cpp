#include "voruda/VorSprite.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObjectMotion.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/graphics/tile/VorDrawTilesRecord.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/VorBitmapDataUtil.h"
#include "voruda/util/VorColorTransformUtil.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorPartBlock.h"
#include "voruda/util/VorValueConv.h"
#include "voruda/util/VorVirtualReach.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define VORUDA_SPRITE_SSE2 1
#endif

namespace voruda {

using graphics::VorGraphic;
using graphics::frames::VorFrameType;
using graphics::frames::VorTileFrames;
using math::VorPoint;
using math::VorRect;
using platform::display::BitmapData;
using runtime::Ref;
using runtime::Value;
using util::VorColor;
using util::VorColorTransformUtil;
using util::VorDestroyUtil;

namespace {

// The circle that holds a rotated or scaled sprite is measured with this value of √2, not a
// more precise one, so the culling edge stays where it always was.
constexpr double kSqrt2 = 1.41421356237;

// Where the frame copy is painted into `framePixels`.
const platform::geom::Point kZeroPoint;

// The facing flips of the sprites that registered any, by sprite. Made on first use and never
// destroyed, so sprites that outlive the static destructors at exit can still take theirs out.
std::unordered_map<const VorSprite*, VorSprite::FacingFlips>& facingFlipTable() {
    static auto* table = new std::unordered_map<const VorSprite*, VorSprite::FacingFlips>();
    return *table;
}

struct View {
    double scrollX = 0;
    double scrollY = 0;
    double width = 0;
    double height = 0;
};

// Without any camera the view is the game area, unscrolled.
View cameraView(const Ref<VorCamera>& camera) {
    if (!camera) return {0, 0, static_cast<double>(VorG::width), static_cast<double>(VorG::height)};
    View v{0, 0, static_cast<double>(camera->get_width()), static_cast<double>(camera->get_height())};
    if (camera->scroll) {
        v.scrollX = camera->scroll->x;
        v.scrollY = camera->scroll->y;
    }
    return v;
}

// What a baked copy is drawn with: it already carries the colour.
const platform::geom::ColorTransform& identityTransform() {
    static const platform::geom::ColorTransform identity;
    return identity;
}

int32_t colorByte(double multiplier) { return std::clamp(runtime::Num::roundInt(multiplier * 255), 0, 255); }

std::string keyOf(const Ref<VorGraphic>& graphic) { return graphic->key.value_or(std::string()); }

}  // namespace

void VorSprite::construct(double x_, double y_, const Value& graphic_) {
    VorObject::construct(x_, y_);
    set_useFramePixels(VorG::renderBlit);
    if (!graphic_.isNull()) loadGraphic(graphic_);
}

std::size_t VorSprite::facingFlipSpriteCount() { return facingFlipTable().size(); }

VorSprite::~VorSprite() {
    if (_hasFacingFlips) facingFlipTable().erase(this);
    // Let go without destroy (a widget a layout loader gave up on part-built, say): no longer a
    // user of its graphic, which the cache's clears could otherwise never take out.
    if (graphic) graphic->countOutDroppedUser();
}

void VorSprite::initVars() {
    VorObject::initVars();
    animation = runtime::make<animation::VorAnimationController>(
        std::static_pointer_cast<VorSprite>(weak_from_this().lock()));
    _flashRect = platform::geom::Rectangle();
    offset = ownPoint(0, 0);
    origin = ownPoint(0, 0);
    scale = ownPoint(1, 1);
    _halfSize = ownPoint(0, 0);
    _matrix.identity();
    colorTransform.emplace();
}

// The object's own and the sprite's four: offset, origin, scale and the half size.
std::size_t VorSprite::ownStorageBytes() const {
    return VorObject::ownStorageBytes() + 4 * util::VorPartBlock::bytesFor<VorPoint>();
}

// ---- Graphics and frames ----

Ref<VorSprite> VorSprite::clone() {
    auto copy = runtime::make<VorSprite>();
    copy->loadGraphicFromSprite(std::static_pointer_cast<VorSprite>(shared_from_this()));
    return copy;
}

VorSprite* VorSprite::loadGraphicFromSprite(const Ref<VorSprite>& sprite) {
    if (!sprite) return this;
    set_frames(sprite->frames);
    bakedRotationAngle = sprite->bakedRotationAngle;
    if (bakedRotationAngle > 0) {
        set_width(sprite->get_width());
        set_height(sprite->get_height());
        centerOffsets(false);
    }
    set_antialiasing(sprite->antialiasing);
    if (animation && sprite->animation) animation->copyFrom(sprite->animation);
    graphicLoaded();
    set_clipRect(sprite->clipRect);
    return this;
}

VorSprite* VorSprite::loadGraphic(const Value& source, bool animated, int32_t frameWidth_, int32_t frameHeight_,
                                  bool unique, OptString key) {
    makePictures([&] {
        if (!VorG::bitmap) return;
        GraphicRef graph = VorG::bitmap->add(source, unique, std::move(key));
        if (!graph) return;

        if (frameWidth_ == 0) {
            frameWidth_ = animated ? graph->height : graph->width;
            frameWidth_ = std::min(frameWidth_, graph->width);
        }
        if (frameHeight_ == 0) {
            frameHeight_ = animated ? frameWidth_ : graph->height;
            frameHeight_ = std::min(frameHeight_, graph->height);
        }

        // A grid of zero-sized cells would have no frames at all: the whole image stands in for it.
        if (animated && frameWidth_ > 0 && frameHeight_ > 0) {
            set_frames(VorTileFrames::fromGraphic(graph, VorPoint::get(frameWidth_, frameHeight_)));
        } else {
            set_frames(graph->get_imageFrame());
        }
    });
    return this;
}

VorSprite* VorSprite::loadRotatedGraphic(const Value& source, int32_t rotations, int32_t frame_, bool antiAliasing,
                                         bool autoBuffer, OptString key) {
    makePictures([&] {
        if (!VorG::bitmap) return;
        GraphicRef brushGraphic = VorG::bitmap->add(source, false, std::move(key));
        if (!brushGraphic || !brushGraphic->bitmap) return;
        rotations = std::max(rotations, 1);

        BitmapRef brush = brushGraphic->bitmap;
        std::string k = keyOf(brushGraphic);
        BitmapRef cut;
        if (frame_ >= 0) {
            int32_t size = brush->get_height();
            int32_t count = size > 0 ? brush->get_width() / size : 0;
            if (count <= 0) {
                // No whole square frame in the strip: the whole bitmap is the one frame.
                frame_ = 0;
            } else {
                if (count <= frame_) frame_ = frame_ % count;
                cut = runtime::make<BitmapData>(size, size, true, 0u);
                _flashRect = platform::geom::Rectangle(frame_ * size, 0, size, size);
                cut->copyPixels(*brush, _flashRect, platform::geom::Point(), nullptr, nullptr, false);
                brush = cut;
            }
            k += ":" + std::to_string(frame_);
        }
        k += ":" + std::to_string(rotations) + ":" + (autoBuffer ? "true" : "false");

        GraphicRef sheet = VorG::bitmap->get(k);
        if (!sheet) {
            BitmapRef rotated = util::VorBitmapDataUtil::generateRotations(brush, rotations, antiAliasing, autoBuffer);
            sheet = VorGraphic::fromBitmapData(rotated, false, k);
        }

        int32_t brushWidth = brush->get_width();
        int32_t brushHeight = brush->get_height();
        int32_t cell = brushHeight > brushWidth ? brushHeight : brushWidth;
        if (autoBuffer) cell = runtime::Num::toInt(cell * 1.5);
        // The cut-out square only served to make the sheet.
        if (cut) cut->dispose();

        if (sheet && cell > 0) set_frames(VorTileFrames::fromGraphic(sheet, VorPoint::get(cell, cell)));
        if (autoBuffer) {
            set_width(brushWidth);
            set_height(brushHeight);
            centerOffsets(false);
        }
        bakedRotationAngle = 360.0 / rotations;
        if (animation) animation->createPrerotated();
    });
    return this;
}

VorSprite* VorSprite::loadRotatedFrame(const FrameRef& frame_, int32_t rotations, bool antiAliasing,
                                       bool autoBuffer) {
    if (!frame_ || !VorG::bitmap) return this;
    GraphicRef parent = frame_->get_parent();
    std::string k = parent ? keyOf(parent) : std::string();
    if (frame_->name) {
        k += ":" + *frame_->name;
    } else {
        k += ":" + (frame_->frame ? frame_->frame->toString() : VorRect().toString());
    }
    GraphicRef rotatedSource = VorG::bitmap->get(k);
    if (!rotatedSource) rotatedSource = VorGraphic::fromBitmapData(frame_->paint(), false, k);
    if (!rotatedSource) return this;
    return loadRotatedGraphic(Value(rotatedSource), rotations, -1, antiAliasing, autoBuffer);
}

VorSprite* VorSprite::makeGraphic(int32_t width_, int32_t height_, VorColor color_, bool unique, OptString key) {
    makePictures([&] {
        if (!VorG::bitmap) return;
        GraphicRef graph = VorG::bitmap->create(width_, height_, static_cast<uint32_t>(color_.value), unique,
                                                std::move(key));
        if (graph) set_frames(graph->get_imageFrame());
    });
    return this;
}

void VorSprite::graphicLoaded() {}

bool VorSprite::makePictures(const std::function<void()>& make) {
    make();
    return true;
}

void VorSprite::resetHelpers() {
    resetFrameSize();
    resetSizeFromFrame();
    centerOrigin();
}

VorSprite* VorSprite::setFrames(const FramesRef& frames_, bool keepAnimations) {
    if (!keepAnimations || !frames_ || !animation) {
        set_frames(frames_);
        return this;
    }
    const Ref<animation::VorAnimationController> controller = animation;
    const FramesRef given = frames_;
    auto animations = controller->_animations;
    int32_t index = controller->frameIndex;
    bool reversed = false;
    int32_t position = 0;
    std::optional<std::string> name;
    if (auto current = controller->_curAnim) {
        reversed = current->reversed;
        position = current->curFrame;
        name = current->name;
    }
    // Nothing for the frame change to destroy while the map is out.
    controller->_animations = nullptr;
    set_frames(given);
    if (_destroyed || animation != controller) return this;
    set_frame(given->getByIndex(index));
    controller->_animations = animations;
    if (name) controller->play(name, false, reversed, position);
    return this;
}

void VorSprite::resetSize() {
    _flashRect = platform::geom::Rectangle(0, 0, frameWidth, frameHeight);
}

void VorSprite::resetFrameSize() {
    resetFrameSizeInline();
}

[[gnu::always_inline]] inline void VorSprite::resetFrameSizeInline() {
    if (const graphics::frames::VorFrame* shown = frame.get(); shown && shown->sourceSize) {
        const VorPoint& size = *shown->sourceSize;
        frameWidth = runtime::Num::toInt(size.x);
        frameHeight = runtime::Num::toInt(size.y);
    }
    if (VorPoint* half = _halfSize.get()) {
        if (isPlainPoint(*half)) {
            half->x = frameWidth * 0.5;
            half->y = frameHeight * 0.5;
        } else {
            half->set(frameWidth * 0.5, frameHeight * 0.5);
        }
    }
    resetSize();
}

void VorSprite::resetSizeFromFrame() {
    set_width(frameWidth);
    set_height(frameHeight);
}

void VorSprite::resetFrame() { set_frame(frame); }

// ---- Hitbox and points ----

void VorSprite::setGraphicSize(int32_t width_, int32_t height_) {
    if (width_ <= 0 && height_ <= 0) return;
    // A frame side of 0 would store an infinite or undefined scale.
    if (frameWidth == 0 || frameHeight == 0 || !scale) return;
    double sx = width_ / static_cast<double>(frameWidth);
    double sy = height_ / static_cast<double>(frameHeight);
    scale->set(sx, sy);
    if (width_ <= 0) {
        scale->set_x(sy);
    } else if (height_ <= 0) {
        scale->set_y(sx);
    }
}

void VorSprite::updateHitbox() {
    if (!scale) return;
    set_width(std::fabs(scale->x) * frameWidth);
    set_height(std::fabs(scale->y) * frameHeight);
    if (offset) offset->set(-0.5 * (get_width() - frameWidth), -0.5 * (get_height() - frameHeight));
    centerOrigin();
}

void VorSprite::centerOffsets(bool adjustPosition) {
    if (!offset) return;
    offset->set_x((frameWidth - get_width()) * 0.5);
    offset->set_y((frameHeight - get_height()) * 0.5);
    if (adjustPosition) {
        set_x(x + offset->x);
        set_y(y + offset->y);
    }
}

void VorSprite::centerOrigin() {
    if (origin) origin->set(frameWidth * 0.5, frameHeight * 0.5);
}

Ref<VorPoint> VorSprite::getGraphicMidpoint(Ref<VorPoint> point) {
    if (!point) point = VorPoint::get();
    point->set(x + frameWidth * 0.5, y + frameHeight * 0.5);
    return point;
}

// ---- Facing, flips, angle ----

void VorSprite::setFacingFlip(int32_t direction, bool flipX_, bool flipY_) {
    facingFlipTable()[this][direction] = FacingFlip{flipX_, flipY_};
    _hasFacingFlips = true;
}

const VorSprite::FacingFlips* VorSprite::facingFlips() const {
    if (!_hasFacingFlips) return nullptr;
    auto found = facingFlipTable().find(this);
    return found == facingFlipTable().end() ? nullptr : &found->second;
}

int32_t VorSprite::set_facing(int32_t direction) {
    if (const FacingFlips* flipsOf = facingFlips()) {
        auto found = flipsOf->find(direction);
        if (found != flipsOf->end()) {
            FacingFlip flips = found->second;
            set_flipX(flips.x);
            set_flipY(flips.y);
        }
    }
    return facing = direction;
}

bool VorSprite::set_flipX(bool value) {
    _facingHorizontalMult = value ? -1 : 1;
    if (flipX != value) dirty = true;
    return flipX = value;
}

bool VorSprite::set_flipY(bool value) {
    _facingVerticalMult = value ? -1 : 1;
    if (flipY != value) dirty = true;
    return flipY = value;
}

bool VorSprite::checkFlipX() const {
    bool doFlip = _frame ? flipX != _frame->flipX : flipX;
    if (animation && animation->_curAnim) doFlip = doFlip != animation->_curAnim->flipX;
    return doFlip;
}

bool VorSprite::checkFlipY() const {
    bool doFlip = _frame ? flipY != _frame->flipY : flipY;
    if (animation && animation->_curAnim) doFlip = doFlip != animation->_curAnim->flipY;
    return doFlip;
}

double VorSprite::set_angle(double value) {
    // A NaN on either side counts as a change.
    bool changed = !(value == angle);
    VorObject::set_angle(value);
    if (changed) {
        _angleChanged = true;
        if (animation) animation->update(0);
    }
    return value;
}

void VorSprite::updateTrig() {
    if (!_angleChanged) return;
    double radians = angle * (std::numbers::pi / 180);
    _sinAngle = std::sin(radians);
    _cosAngle = std::cos(radians);
    _angleChanged = false;
}

// ---- Life cycle ----

// The object's update with its plain way inline (VorObjectMotion.h). Where the plain way stops,
// the rest of the object's update and the animation's step are one call out of line, so that the
// plain way needs no frame of its own.
void VorSprite::update(double elapsed) {
    if (const UpdateStage stage = updatePlainly(elapsed); stage != UpdateStage::kDone) [[unlikely]] {
        [](VorSprite& sprite, UpdateStage from, double time) __attribute__((noinline, cold)) {
            sprite.updateFrom(from, time);
            sprite.updateAnimation(time);
        }(*this, stage, elapsed);
        return;
    }
    updateAnimation(elapsed);
}

void VorSprite::updateAnimation(double elapsed) {
    if (animation) animation->update(elapsed);
}

void VorSprite::destroy() {
    _destroyed = true;
    VorObject::destroy();
    animation = VorDestroyUtil::destroy(animation);
    offset = VorDestroyUtil::put(offset);
    origin = VorDestroyUtil::put(origin);
    scale = VorDestroyUtil::put(scale);
    _halfSize = VorDestroyUtil::put(_halfSize);
    framePixels = VorDestroyUtil::dispose(framePixels);
    _flashRect = platform::geom::Rectangle();
    _matrix.identity();
    colorTransform.reset();
    set_blend(std::nullopt);
    set_frames(nullptr);
    set_graphic(nullptr);
    _frame = VorDestroyUtil::destroy(_frame);
    _frameGraphic = VorDestroyUtil::destroy(_frameGraphic);
    shader = nullptr;
}

// ---- Frame properties ----

VorSprite::FramesRef VorSprite::set_frames(const FramesRef& value) {
    if (animation) animation->destroyAnimations();
    if (value) {
        set_graphic(value->get_parent());
        frames = value;
        set_frame(value->frames.empty() ? nullptr : value->frames.front());
        numFrames = value->get_numFrames();
        if (numFrames == 0) {
            // An empty collection leaves nothing to draw; the next draw falls back to the logo.
            frame = nullptr;
            _frame = VorDestroyUtil::destroy(_frame);
            _frameGraphic = VorDestroyUtil::destroy(_frameGraphic);
        }
        resetHelpers();
        bakedRotationAngle = 0;
        if (animation) animation->set_frameIndex(0);
        graphicLoaded();
    } else {
        frames = nullptr;
        set_frame(nullptr);
        // The drawn copy would still point into the graphic released below.
        frame = nullptr;
        _frame = VorDestroyUtil::destroy(_frame);
        _frameGraphic = VorDestroyUtil::destroy(_frameGraphic);
        numFrames = 0;
        set_graphic(nullptr);
    }
    set_clipRect(nullptr);
    return value;
}

VorSprite::FrameRef VorSprite::set_frame(const FrameRef& value) {
    return showFrame(value) ? frame : nullptr;
}

bool VorSprite::showFrame(const FrameRef& value) {
    frame = value;
    if (frame) {
        resetFrameSizeInline();
        dirty = true;
    } else if (frames && numFrames > 0 && !frames->frames.empty()) {
        frame = frames->frames.front();
        dirty = true;
    } else {
        return false;
    }
    if (_frameGraphic) _frameGraphic = VorDestroyUtil::destroy(_frameGraphic);
    // The drawn copy is refilled where it stands (copyTo into the same object).
    // The sprite holds its graphic: when that is the frame's parent, the copy reads its size
    // without locking the frame's reference to it.
    if (_frame && !clipRect) frame->copyInto(*_frame, graphic);
    else _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
    return true;
}

VorSprite::GraphicRef VorSprite::set_graphic(const GraphicRef& value) {
    // Counting in before counting out keeps a graphic that is handed over to itself alive.
    if (value && value != graphic) value->set_useCount(value->get_useCount() + 1);
    if (graphic && graphic != value) {
        GraphicRef old = graphic;
        old->set_useCount(old->get_useCount() - 1);
    }
    return graphic = value;
}

// ---- Drawing ----

namespace {
VORUDA_IMPLEMENTATION(kOwnIsOnScreen, &VorSprite::isOnScreen)
VORUDA_IMPLEMENTATION(kOwnCalcFrame, &VorSprite::calcFrame)
}  // namespace

// Both are inlined into draw, their only caller, where the loads they share are read once:
// `scrolledX` and `scrolledY` are the camera's scroll times the scroll factor, the same product
// isOnScreen and screenPositionInto form.
[[gnu::always_inline]] inline bool VorSprite::onScreenUnturned(const VorCamera& camera, double scrolledX,
                                                               double scrolledY) const {
    const VorPoint& moved = *offset;
    const double minX = x - moved.x - scrolledX;
    const double minY = y - moved.y - scrolledY;
    return minX <= double(camera.get_width()) && minX + frameWidth >= 0 && minY <= double(camera.get_height()) &&
           minY + frameHeight >= 0;
}

[[gnu::always_inline]] inline void VorSprite::drawUntransformed(VorCamera& camera, double scrolledX,
                                                                double scrolledY) {
    // The screen position less the offset, then plus the origin, by the sums of
    // screenPositionInto and drawComplex, so every value keeps its bits.
    double px = x;
    double py = y;
    if (pixelPerfectPosition) {
        px = runtime::Num::floorInt(px);
        py = runtime::Num::floorInt(py);
    }
    VorPoint& point = *_point;
    VorPoint& moved = *offset;
    double pointX = px - scrolledX - moved.x;
    double pointY = py - scrolledY - moved.y;
    point.x = pointX;
    point.y = pointY;
    if (moved._weak) moved.putWeak();
    graphics::frames::VorFrame& frame = *_frame;
    const bool baked = _frameGraphic != nullptr;
    // prepareMatrix is asked for the flips checkFlipX/Y give (none for a baked copy), and leaves
    // the stored matrix as it is when they equal the frame's own. checkFlipX is the sprite's
    // flip, the frame's and the animation's taken together (each one reverses it), so it equals
    // the frame's exactly when the sprite's and the animation's are equal.
    const animation::VorAnimation* playing = animation ? animation->_curAnim.get() : nullptr;
    const bool stored = baked ? !frame.flipX && !frame.flipY
                              : flipX == (playing && playing->flipX) && flipY == (playing && playing->flipY);
    double tx;
    double ty;
    if (stored) {
        // What prepareMatrix gives unflipped and unturned: the frame's tile matrix as stored,
        // read whole before it is written (the two cannot overlap, which the compiler cannot
        // know), so the copy goes in pairs.
        const graphics::frames::VorFrame::Matrix6 tile = frame.tileMatrix;
        _matrix.a = tile[0];
        _matrix.b = tile[1];
        _matrix.c = tile[2];
        _matrix.d = tile[3];
        tx = tile[4];
        ty = tile[5];
    } else {
        frame.prepareMatrix(_matrix, 0, baked ? false : checkFlipX(), baked ? false : checkFlipY());
        tx = _matrix.tx;
        ty = _matrix.ty;
    }
    if (_angleChanged && bakedRotationAngle <= 0) updateTrig();
    const VorPoint& pivot = *origin;
    tx = tx - pivot.x;
    ty = ty - pivot.y;
    pointX = pointX + pivot.x;
    pointY = pointY + pivot.y;
    point.x = pointX;
    point.y = pointY;
    tx += pointX;
    ty += pointY;
    if (pixelPerfectRender ? *pixelPerfectRender : camera.pixelPerfectRender) {
        tx = std::floor(tx);
        ty = std::floor(ty);
    }
    _matrix.tx = tx;
    _matrix.ty = ty;
    const platform::geom::ColorTransform* transform = baked            ? &identityTransform()
                                                      : colorTransform ? &*colorTransform
                                                                       : nullptr;
    // The batch in progress takes the record here; any other case goes through the camera.
    if (!graphics::tile::record::appendToCurrent(camera.drawStack(), frame, _matrix, transform,
                                                 graphics::tile::VorDrawBaseItem::blendToInt(blend), antialiasing,
                                                 shader.get()))
        camera.drawPixels(_frame, _matrix, transform, blend, antialiasing, shader);
}

[[gnu::always_inline]] inline bool VorSprite::unturnedUnscaled() const {
    // Unscaled, and unturned (either zero angle) or turned by a baked copy.
    return scale->x == 1 && scale->y == 1 && (angle == 0 || bakedRotationAngle > 0);
}

// Read from the virtual table (util::reaches), which lets a subclass such as the sprite bench's
// take the plain draw: without it the draw costs 217.9 instructions a sprite a frame more.
void VorSprite::readSpriteClassFacts() {
    uint8_t facts = kSpriteFactsKnown;
    if (cullsByDefault()) facts |= kCullsByDefault;
    if (util::reaches(*this, &VorSprite::calcFrame, kOwnCalcFrame)) facts |= kKeepsCalcFrame;
    _classFacts = static_cast<uint8_t>(_classFacts | facts);
}

// The plain draw, through the cameras from `from` on: a sprite whose class keeps this class's
// calcFrame and isOnScreen, neither turned nor scaled, drawn from its frame copy (no frame pixels,
// no baked copy) with the flips its frame copy already carries (the sprite's equal the playing
// animation's) and its angle's trigonometry up to date, into a plain point (draw proves all of
// it): through each camera, the on-screen test and one record, by the sums of the full draw's
// untransformed way (drawUntransformed), so every value keeps its bits. Only the engine's own
// code runs: the camera list and its cameras are read in place. `pixelsFirst`: camera `from` has
// its matrix written already and goes to the camera's own draw (its batch in progress did not
// take the record).
// kHot: the way that makes no call at all, so that draw saves few registers; as soon as a camera
// needs a call (the offset's weak mark, the floors, the camera's own draw) it hands that camera
// and the rest of the list to drawPlainlyFrom, which is this way with the calls. Camera `from`
// is then drawn again from its start, which writes the same values (nothing else ran).
template <bool kHot>
[[gnu::always_inline]] inline void VorSprite::drawPlainlyThrough(std::size_t from, bool pixelsFirst) {
    graphics::frames::VorFrame* const shown = _frame.get();
    VorPoint* const point = _point.get();
    VorPoint* const moved = offset.get();
    const VorPoint* const pivot = origin.get();
    const VorCameraList& list = _cameras ? _cameras : VorCamera::defaultCameras;
    const VorPoint* const factor = scrollFactor.get();
    const platform::geom::ColorTransform* const transform = colorTransform ? &*colorTransform : nullptr;
    if (kHot && (pixelPerfectPosition || moved->_weak)) return drawPlainlyFrom(from, false);
    if (!kHot && pixelsFirst) {
        (*list)[from]->drawPixels(_frame, _matrix, transform, blend, antialiasing, shader);
        ++from;
    }
    // Without a call nothing can change the list: its length and storage are read once.
    const std::vector<Ref<VorCamera>>& cameras = *list;
    const Ref<VorCamera>* const first = cameras.data();
    const std::size_t count = cameras.size();
    for (std::size_t i = from; i < (kHot ? count : cameras.size()); ++i) {
        VorCamera* const camera = (kHot ? first[i] : cameras[i]).get();
        if (!camera || !camera->visible || !camera->exists) continue;
        const bool floors = pixelPerfectRender ? *pixelPerfectRender : camera->pixelPerfectRender;
        if (kHot && floors) return drawPlainlyFrom(i, false);
        const VorPoint* scroll = camera->scroll.get();
        const double scrolledX = (scroll ? scroll->x : 0) * (factor ? factor->x : 1);
        const double scrolledY = (scroll ? scroll->y : 0) * (factor ? factor->y : 1);
#if defined(VORUDA_SPRITE_SSE2)
        // isOnScreen's four comparisons as two of pairs, each of the same values: cmple is `<=`
        // with its rule for a NaN (false), and `a >= 0` is `0 <= a`. Saves 18.0 instructions a
        // sprite a frame against onScreenUnturned's four (the sprite bench's count).
        const __m128d least =
            _mm_sub_pd(_mm_sub_pd(_mm_set_pd(y, x), _mm_set_pd(moved->y, moved->x)), _mm_set_pd(scrolledY, scrolledX));
        const __m128d view = _mm_set_pd(double(camera->get_height()), double(camera->get_width()));
        const __m128d size = _mm_set_pd(double(frameHeight), double(frameWidth));
        const __m128d inside =
            _mm_and_pd(_mm_cmple_pd(least, view), _mm_cmple_pd(_mm_setzero_pd(), _mm_add_pd(least, size)));
        if (_mm_movemask_pd(inside) != 3) continue;
#else
        const double minX = x - moved->x - scrolledX;
        const double minY = y - moved->y - scrolledY;
        if (!(minX <= double(camera->get_width()) && minX + frameWidth >= 0 && minY <= double(camera->get_height()) &&
              minY + frameHeight >= 0))
            continue;
#endif
        double px = x;
        double py = y;
        if (!kHot && pixelPerfectPosition) {
            px = runtime::Num::floorInt(px);
            py = runtime::Num::floorInt(py);
        }
        double pointX = px - scrolledX - moved->x;
        double pointY = py - scrolledY - moved->y;
        point->x = pointX;
        point->y = pointY;
        if (!kHot && moved->_weak) moved->putWeak();
        // The frame's tile matrix as stored, read whole before it is written (the two cannot
        // overlap, which the compiler cannot know), so the copy goes in pairs.
        const graphics::frames::VorFrame::Matrix6 tile = shown->tileMatrix;
        _matrix.a = tile[0];
        _matrix.b = tile[1];
        _matrix.c = tile[2];
        _matrix.d = tile[3];
        double tx = tile[4] - pivot->x;
        double ty = tile[5] - pivot->y;
        pointX = pointX + pivot->x;
        pointY = pointY + pivot->y;
        point->x = pointX;
        point->y = pointY;
        tx += pointX;
        ty += pointY;
        if (!kHot && floors) {
            tx = std::floor(tx);
            ty = std::floor(ty);
        }
        _matrix.tx = tx;
        _matrix.ty = ty;
        if (!graphics::tile::record::appendToCurrent(camera->drawStack(), *shown, _matrix, transform,
                                                     graphics::tile::VorDrawBaseItem::blendToInt(blend), antialiasing,
                                                     shader.get())) {
            if (kHot) return drawPlainlyFrom(i, true);
            camera->drawPixels(_frame, _matrix, transform, blend, antialiasing, shader);
        }
    }
}

[[gnu::noinline]] void VorSprite::drawPlainlyFrom(std::size_t from, bool pixelsFirst) {
    drawPlainlyThrough<false>(from, pixelsFirst);
}

// The class facts not yet read, or a class the plain draw does not take.
[[gnu::noinline]] void VorSprite::drawOtherClass() {
    if (!(_classFacts & kSpriteFactsKnown)) {
        readSpriteClassFacts();
        // This class's draw, not the virtual one: a subclass extending draw is in it already.
        if ((_classFacts & kPlainClass) == kPlainClass) return VorSprite::draw();
    }
    drawInFull();
}

// Whether the plain draw takes the sprite is proved here, every frame, from the fields anyone
// may write (each read once) and the kept class facts; any other sprite takes the full draw.
// Every way out is a tail call, so the plain way
// saves few registers. Not inlined, nor split into a head inlined into drawOtherClass, which
// calls it again.
[[gnu::noinline]] void VorSprite::draw() {
    if (_destroyed) return;
    const graphics::frames::VorFrame* const shown = _frame.get();
    if (!shown) return drawInFull();
    if (alpha == 0 || shown->type == VorFrameType::EMPTY) return;
    const VorPoint* const point = _point.get();
    if (!point || !offset || !origin || !scale) return drawInFull();
    if (_frameGraphic || useFramePixels) return drawInFull();
    if ((_classFacts & kPlainClass) != kPlainClass) return drawOtherClass();
    if (!unturnedUnscaled()) return drawInFull();
    if (_angleChanged && bakedRotationAngle <= 0) return drawInFull();
    // The sprite's flips and the playing animation's (none without one).
    const animation::VorAnimation* playing = animation ? animation->_curAnim.get() : nullptr;
    if (flipX != (playing && playing->flipX) || flipY != (playing && playing->flipY)) return drawInFull();
    // A point of the sprite's own storage is exactly a VorPoint (isPlainPoint); one from
    // elsewhere is asked by the full draw.
    if (!isOwnPart(point)) return drawInFull();
    if (!(_cameras ? _cameras : VorCamera::defaultCameras)) return;
    drawPlainlyThrough<true>(0, false);
}

[[gnu::noinline]] void VorSprite::drawInFull() {
    if (_destroyed) return;
    if (!_frame) checkEmptyFrame();
    // Even the default logo may be missing: then there is nothing to draw.
    if (!_frame) return;
    if (alpha == 0 || _frame->type == VorFrameType::EMPTY) return;
    if (dirty) {
        // This class's own calcFrame is done here, without the call through the table: its
        // empty-frame test has nothing to do (the frame copy is there), so only the frame's
        // pixels are brought up to date, where they are in use.
        if (spriteClassFacts() & kKeepsCalcFrame) {
            if (useFramePixels) updateFramePixels();
        } else {
            calcFrame(useFramePixels);
        }
    }
    if (!_point || !offset || !origin || !scale) return;
    const VorCameraList& list = _cameras ? _cameras : VorCamera::defaultCameras;
    if (!list) return;
    // Neither turned nor scaled, into a point of exactly VorPoint: the record is the frame's
    // own matrix moved, written without the general path. A sprite whose class keeps this
    // class's isOnScreen is tested against the camera here without the virtual call; a
    // subclass that answers isOnScreen itself is asked.
    const bool untransformed = unturnedUnscaled() && isPlainPoint(*_point);
    const bool ownCulling = (spriteClassFacts() & kCullsByDefault) != 0;
    // The draw through one camera.
    auto drawThrough = [&](const Ref<VorCamera>& camera, bool untransformedWay, bool ownWay)
                           __attribute__((always_inline)) {
        if (!camera || !camera->visible || !camera->exists) return;
        if (untransformedWay) {
            if (!ownWay && !isOnScreen(camera)) return;
            VorCamera& view = *camera;
            const VorPoint* scroll = view.scroll.get();
            const VorPoint* factor = scrollFactor.get();
            const double scrolledX = (scroll ? scroll->x : 0) * (factor ? factor->x : 1);
            const double scrolledY = (scroll ? scroll->y : 0) * (factor ? factor->y : 1);
            if (ownWay && !onScreenUnturned(view, scrolledX, scrolledY)) return;
            drawUntransformed(view, scrolledX, scrolledY);
            return;
        }
        if (ownWay ? !VorSprite::isOnScreen(camera) : !isOnScreen(camera)) return;
        screenPositionInto(*_point, camera);
        if (isPlainPoint(*_point)) {
            _point->x = _point->x - offset->x;
            _point->y = _point->y - offset->y;
            offset->putWeak();
        } else {
            _point->subtractPoint(offset);
        }
        drawComplex(camera);
    };
    if (untransformed && ownCulling) {
        // Only the engine's own code runs here: the list and its cameras are read in place.
        for (std::size_t i = 0; i < list->size(); ++i) drawThrough((*list)[i], true, true);
        return;
    }
    // Another class's code runs here (its isOnScreen, a point's setters), which may add a camera
    // (the list's storage moves) or give the sprite another list: the list and each camera are
    // held for the loop.
    const VorCameraList held = list;
    for (std::size_t i = 0; i < held->size(); ++i) {
        const Ref<VorCamera> camera = (*held)[i];
        drawThrough(camera, untransformed, ownCulling);
    }
}

// The function a virtual call would run for this object, read from its class's virtual table,
// so the answer holds for every subclass, however deep; where the table cannot be read, only a
// sprite of exactly this class is known to keep it.
bool VorSprite::cullsByDefault() const {
    auto& self = const_cast<VorSprite&>(*this);
    if constexpr (util::kReadsVirtualTable) return util::reaches(self, &VorSprite::isOnScreen, kOwnIsOnScreen);
    return typeid(*this) == typeid(VorSprite);
}

void VorSprite::drawComplex(const Ref<VorCamera>& camera) {
    if (!camera || !_frame || !origin || !scale || !_point) return;
    // The baked copy already carries the flips and the colour: it is drawn as it is.
    bool baked = _frameGraphic != nullptr;
    _frame->prepareMatrix(_matrix, 0, baked ? false : checkFlipX(), baked ? false : checkFlipY());
    if (bakedRotationAngle <= 0) updateTrig();
    const bool turned = bakedRotationAngle <= 0 && angle != 0;
    // A plain point takes the sum directly, any other through its setters.
    auto addOrigin = [this] {
        if (isPlainPoint(*_point)) {
            _point->x = _point->x + origin->x;
            _point->y = _point->y + origin->y;
        } else {
            _point->add(origin->x, origin->y);
        }
    };
    if (scale->x == 1 && scale->y == 1 && !turned) {
        // Neither scaled nor turned: the frame's matrix only moves, by the same sums as below
        // (scaling by exactly 1 changes no bit), so the pixels are the same.
        _matrix.tx = _matrix.tx - origin->x;
        _matrix.ty = _matrix.ty - origin->y;
        addOrigin();
        _matrix.tx += _point->x;
        _matrix.ty += _point->y;
    } else {
        _matrix.translate(-origin->x, -origin->y);
        _matrix.scale(scale->x, scale->y);
        if (turned) _matrix.rotateWithTrig(_cosAngle, _sinAngle);
        addOrigin();
        _matrix.translate(_point->x, _point->y);
    }
    if (isPixelPerfectRender(camera)) {
        _matrix.tx = std::floor(_matrix.tx);
        _matrix.ty = std::floor(_matrix.ty);
    }
    const platform::geom::ColorTransform* transform =
        baked ? &identityTransform() : colorTransform ? &*colorTransform : nullptr;
    camera->drawPixels(_frame, _matrix, transform, blend, antialiasing, shader);
}

bool VorSprite::isOnScreen(const Ref<VorCamera>& camera) {
    if (!offset || !origin || !scale) return false;
    const Ref<VorCamera>& seen = camera ? camera : VorG::camera;
    View view = cameraView(seen);
    double factorX = scrollFactor ? scrollFactor->x : 1;
    double factorY = scrollFactor ? scrollFactor->y : 1;
    double minX = x - offset->x - view.scrollX * factorX;
    double minY = y - offset->y - view.scrollY * factorY;

    if (unturnedUnscaled()) {
        return minX <= view.width && minX + frameWidth >= 0 && minY <= view.height && minY + frameHeight >= 0;
    }

    double halfX = _halfSize ? _halfSize->x : frameWidth * 0.5;
    double halfY = _halfSize ? _halfSize->y : frameHeight * 0.5;
    double rx = halfX;
    if (origin->x != rx) rx = std::max(std::fabs(origin->x), std::fabs(frameWidth - origin->x));
    double ry = halfY;
    if (origin->y != ry) ry = std::max(std::fabs(origin->y), std::fabs(frameHeight - origin->y));
    rx *= std::fabs(scale->x);
    ry *= std::fabs(scale->y);
    double radius = std::max(rx, ry) * kSqrt2;
    double cx = minX + origin->x;
    double cy = minY + origin->y;
    return cx + radius >= 0 && cx - radius <= view.width && cy + radius >= 0 && cy - radius <= view.height;
}

void VorSprite::checkEmptyFrame() {
    if (!_frame && !_destroyed) loadGraphic(Value(std::string(DEFAULT_LOGO)));
}

bool VorSprite::isSimpleRender(const Ref<VorCamera>&) const { return false; }

bool VorSprite::isSimpleRenderBlit(const Ref<VorCamera>& camera) {
    bool result = (angle == 0 || bakedRotationAngle > 0) && scale && scale->x == 1 && scale->y == 1 && !blend;
    if (!result) return false;
    if (camera) return isPixelPerfectRender(camera);
    return pixelPerfectRender.value_or(false);
}

// ---- Pixels and the frame copy ----

void VorSprite::stamp(const Ref<VorSprite>& brush, int32_t x_, int32_t y_) {
    if (brush) brush->drawFrame();
    if (!brush || !graphic || !brush->graphic) throw runtime::ThrownValue(STAMP_ERROR);
    BitmapRef source = brush->framePixels;
    BitmapRef target = graphic->bitmap;
    if (!source || !target) return;
    double frameX = frame && frame->frame ? frame->frame->x : 0;
    double frameY = frame && frame->frame ? frame->frame->y : 0;

    if (isSimpleRenderBlit()) {
        const platform::geom::Rectangle whole(0, 0, source->get_width(), source->get_height());
        target->copyPixels(*source, whole, platform::geom::Point(x_ + frameX, y_ + frameY), nullptr, nullptr, true);
        return;
    }

    double originX = brush->origin ? brush->origin->x : 0;
    double originY = brush->origin ? brush->origin->y : 0;
    _matrix.identity();
    _matrix.translate(-originX, -originY);
    if (brush->scale) _matrix.scale(brush->scale->x, brush->scale->y);
    if (brush->angle != 0) _matrix.rotate(brush->angle * std::numbers::pi / 180);
    _matrix.translate(x_ + frameX + originX, y_ + frameY + originY);
    target->draw(*source, _matrix, nullptr, brush->blend.value_or(platform::display::BlendMode::NORMAL), nullptr,
                 brush->antialiasing);
}

void VorSprite::drawFrame(bool) {
    dirty = true;
    calcFrame(true);
}

std::optional<VorSprite::PointList> VorSprite::replaceColor(VorColor color_, VorColor newColor,
                                                            bool fetchPositions) {
    if (!graphic || !graphic->bitmap) return std::nullopt;
    auto result = util::VorBitmapDataUtil::replaceColor(graphic->bitmap, static_cast<uint32_t>(color_.value),
                                                        static_cast<uint32_t>(newColor.value), fetchPositions);
    if (result) dirty = true;
    return result;
}

void VorSprite::updateColorTransform() {
    if (!colorTransform) colorTransform.emplace();
    useColorTransform = alpha != 1 || color.value != 0xFFFFFF;
    if (useColorTransform) {
        VorColorTransformUtil::setMultipliers(*colorTransform, color.get_red() / 255.0, color.get_green() / 255.0,
                                              color.get_blue() / 255.0, alpha);
    } else {
        VorColorTransformUtil::setMultipliers(*colorTransform, 1, 1, 1, 1);
    }
    dirty = true;
}

bool VorSprite::pixelsOverlapPoint(const Ref<VorPoint>& point, int32_t mask, const Ref<VorCamera>& camera) {
    if (!point) return false;
    Ref<VorCamera> view = camera ? camera : VorG::camera;
    if (!_point || !offset) {
        point->putWeak();
        return false;
    }
    getScreenPosition(_point, view);
    _point->subtractPoint(offset);
    View v = cameraView(view);
    const platform::geom::Point at(point->x - v.scrollX - _point->x, point->y - v.scrollY - _point->y);
    point->putWeak();
    if (at.x < 0 || at.x > frameWidth || at.y < 0 || at.y > frameHeight) return false;
    BitmapRef bitmap = updateFramePixels();
    if (!bitmap) return false;
    uint32_t pixel = bitmap->getPixel32(runtime::Num::toInt(at.x), runtime::Num::toInt(at.y));
    return static_cast<double>(pixel >> 24) * alpha >= mask;
}

void VorSprite::calcFrame(bool runOnCpp) {
    checkEmptyFrame();
    if (runOnCpp) updateFramePixels();
}

VorSprite::BitmapRef VorSprite::updateFramePixels() {
    if (!_frame || !dirty) return framePixels;
    if (_frameGraphic) {
        // Every frame change drops the copy, so only a change of its look (flips, colour, alpha,
        // pixels) leaves it dirty: it is painted again from the selected frame, as drawing
        // applies neither flips nor colour to it.
        if (!frame) {
            dirty = false;
            return framePixels;
        }
        _frameGraphic = VorDestroyUtil::destroy(_frameGraphic);
        _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
    }
    bool doFlipX = checkFlipX();
    bool doFlipY = checkFlipY();
    if (!doFlipX && !doFlipY && _frame->type == VorFrameType::REGULAR) {
        framePixels = _frame->paint(framePixels, &kZeroPoint, false, true);
    } else {
        framePixels = _frame->paintRotatedAndFlipped(framePixels, &kZeroPoint, 0, doFlipX, doFlipY, false, true);
    }
    if (framePixels && useColorTransform && colorTransform) framePixels->colorTransform(_flashRect, *colorTransform);

    if (useFramePixels && framePixels) {
        _frameGraphic = VorDestroyUtil::destroy(_frameGraphic);
        _frameGraphic = VorGraphic::fromBitmapData(framePixels, false, std::nullopt, false);
        if (_frameGraphic) {
            auto whole = _frameGraphic->get_imageFrame();
            if (whole && !whole->frames.empty()) _frame = whole->frames.front()->copyTo(_frame);
        }
    }
    dirty = false;
    return framePixels;
}

void VorSprite::setColorTransform(double redMultiplier, double greenMultiplier, double blueMultiplier,
                                  double alphaMultiplier, int32_t redOffset, int32_t greenOffset, int32_t blueOffset,
                                  int32_t alphaOffset) {
    set_color(VorColor((colorByte(redMultiplier) << 16) | (colorByte(greenMultiplier) << 8) |
                       colorByte(blueMultiplier)));
    set_alpha(alphaMultiplier);
    if (!colorTransform) colorTransform.emplace();
    VorColorTransformUtil::setMultipliers(*colorTransform, redMultiplier, greenMultiplier, blueMultiplier,
                                          alphaMultiplier);
    VorColorTransformUtil::setOffsets(*colorTransform, redOffset, greenOffset, blueOffset, alphaOffset);
    useColorTransform =
        alpha != 1 || color.value != 0xFFFFFF || VorColorTransformUtil::hasRGBOffsets(*colorTransform);
    dirty = true;
}

// ---- Properties ----

VorSprite::BitmapRef VorSprite::get_pixels() const { return graphic ? graphic->bitmap : nullptr; }

VorSprite::BitmapRef VorSprite::set_pixels(const BitmapRef& pixels) {
    if (!pixels || !VorG::bitmap) return pixels;
    GraphicRef graph;
    if (auto key = VorG::bitmap->findKeyForBitmap(pixels)) {
        graph = VorG::bitmap->get(key);
    } else {
        graph = VorG::bitmap->add(Value(pixels), false, VorG::bitmap->getUniqueKey(std::string("pixels")));
    }
    set_graphic(graph);
    if (graph) set_frames(graph->get_imageFrame());
    return pixels;
}

double VorSprite::set_alpha(double value) {
    if (value == alpha) return alpha;
    alpha = value > 1 ? 1 : value < 0 ? 0 : value;
    updateColorTransform();
    return alpha;
}

VorColor VorSprite::set_color(VorColor value) {
    if (value.value == color.value) return color;
    color = value;
    updateColorTransform();
    return color;
}

VorSprite::Blend VorSprite::set_blend(Blend value) { return blend = value; }

Ref<VorRect> VorSprite::set_clipRect(const Ref<VorRect>& rect) {
    if (rect) rect->round();
    clipRect = rect;
    if (frames) set_frame(frames->getByIndex(animation ? animation->frameIndex : 0));
    return rect;
}

bool VorSprite::set_antialiasing(bool value) { return antialiasing = value; }

bool VorSprite::set_useFramePixels(bool value) {
    if (value != useFramePixels) {
        useFramePixels = value;
        set_frame(frame);
        if (value) updateFramePixels();
    }
    return value;
}

// ---- By name ----

runtime::ClassInfo& VorSprite::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorSprite", &VorObject::staticClassInfo());
        runtime::ClassBuilder<VorSprite>(i)
            .field("animation", &VorSprite::animation)
            .field("framePixels", &VorSprite::framePixels)
            .property("useFramePixels", &VorSprite::get_useFramePixels, &VorSprite::set_useFramePixels,
                      &VorSprite::useFramePixels)
            .property("antialiasing", &VorSprite::get_antialiasing, &VorSprite::set_antialiasing,
                      &VorSprite::antialiasing)
            .field("dirty", &VorSprite::dirty)
            .property("frame", &VorSprite::get_frame, &VorSprite::set_frame, &VorSprite::frame)
            .field("frameWidth", &VorSprite::frameWidth)
            .field("frameHeight", &VorSprite::frameHeight)
            .field("numFrames", &VorSprite::numFrames)
            .property("frames", &VorSprite::get_frames, &VorSprite::set_frames, &VorSprite::frames)
            .property("graphic", &VorSprite::get_graphic, &VorSprite::set_graphic, &VorSprite::graphic)
            .field("bakedRotationAngle", &VorSprite::bakedRotationAngle)
            .property("alpha", &VorSprite::get_alpha, &VorSprite::set_alpha, &VorSprite::alpha)
            .property("facing", &VorSprite::get_facing, &VorSprite::set_facing, &VorSprite::facing)
            .property("flipX", &VorSprite::get_flipX, &VorSprite::set_flipX, &VorSprite::flipX)
            .property("flipY", &VorSprite::get_flipY, &VorSprite::set_flipY, &VorSprite::flipY)
            .field("origin", &VorSprite::origin)
            .field("offset", &VorSprite::offset)
            .field("scale", &VorSprite::scale)
            .property("blend", &VorSprite::get_blend, &VorSprite::set_blend, &VorSprite::blend)
            .field("useColorTransform", &VorSprite::useColorTransform)
            .property("clipRect", &VorSprite::get_clipRect, &VorSprite::set_clipRect, &VorSprite::clipRect)
            .field("shader", &VorSprite::shader)
            .field("_frame", &VorSprite::_frame)
            .field("_frameGraphic", &VorSprite::_frameGraphic)
            .field("_facingHorizontalMult", &VorSprite::_facingHorizontalMult)
            .field("_facingVerticalMult", &VorSprite::_facingVerticalMult)
            .field("_halfSize", &VorSprite::_halfSize)
            .field("_sinAngle", &VorSprite::_sinAngle)
            .field("_cosAngle", &VorSprite::_cosAngle)
            .field("_angleChanged", &VorSprite::_angleChanged)
            .property("pixels", &VorSprite::get_pixels, &VorSprite::set_pixels)
            .method("initVars", &VorSprite::initVars)
            .method("clone", &VorSprite::clone)
            .method("loadGraphicFromSprite", &VorSprite::loadGraphicFromSprite)
            .method("loadGraphic", &VorSprite::loadGraphic)
            .method("loadRotatedGraphic", &VorSprite::loadRotatedGraphic)
            .method("loadRotatedFrame", &VorSprite::loadRotatedFrame)
            .method("graphicLoaded", &VorSprite::graphicLoaded)
            .method("resetHelpers", &VorSprite::resetHelpers)
            .method("setFrames", &VorSprite::setFrames)
            .method("resetSize", &VorSprite::resetSize)
            .method("resetFrameSize", &VorSprite::resetFrameSize)
            .method("resetSizeFromFrame", &VorSprite::resetSizeFromFrame)
            .method("resetFrame", &VorSprite::resetFrame)
            .method("setGraphicSize", &VorSprite::setGraphicSize)
            .method("updateHitbox", &VorSprite::updateHitbox)
            .method("centerOffsets", &VorSprite::centerOffsets)
            .method("centerOrigin", &VorSprite::centerOrigin)
            .method("getGraphicMidpoint", &VorSprite::getGraphicMidpoint)
            .method("setFacingFlip", &VorSprite::setFacingFlip)
            .method("checkFlipX", &VorSprite::checkFlipX)
            .method("checkFlipY", &VorSprite::checkFlipY)
            .method("updateTrig", &VorSprite::updateTrig)
            .method("update", &VorSprite::update)
            .method("updateAnimation", &VorSprite::updateAnimation)
            .method("draw", &VorSprite::draw)
            .method("destroy", &VorSprite::destroy)
            .method("isOnScreen", &VorSprite::isOnScreen)
            .method("checkEmptyFrame", &VorSprite::checkEmptyFrame)
            .method("drawComplex", &VorSprite::drawComplex)
            .method("isSimpleRender", &VorSprite::isSimpleRender)
            .method("isSimpleRenderBlit", &VorSprite::isSimpleRenderBlit)
            .method("stamp", &VorSprite::stamp)
            .method("drawFrame", &VorSprite::drawFrame)
            .method("updateColorTransform", &VorSprite::updateColorTransform)
            .method("pixelsOverlapPoint", &VorSprite::pixelsOverlapPoint)
            .method("calcFrame", &VorSprite::calcFrame)
            .method("updateFramePixels", &VorSprite::updateFramePixels)
            .method("setColorTransform", &VorSprite::setColorTransform)
            .method("get_pixels", &VorSprite::get_pixels)
            .method("set_pixels", &VorSprite::set_pixels)
            .method("set_frame", &VorSprite::set_frame)
            .method("set_facing", &VorSprite::set_facing)
            .method("set_alpha", &VorSprite::set_alpha)
            .method("set_blend", &VorSprite::set_blend)
            .method("set_graphic", &VorSprite::set_graphic)
            .method("set_frames", &VorSprite::set_frames)
            .method("set_flipX", &VorSprite::set_flipX)
            .method("set_flipY", &VorSprite::set_flipY)
            .method("set_angle", &VorSprite::set_angle)
            .method("set_clipRect", &VorSprite::set_clipRect)
            .method("set_antialiasing", &VorSprite::set_antialiasing)
            .method("set_useFramePixels", &VorSprite::set_useFramePixels)
            .constructor<double, double, Value>();
        // Colours travel by name as their 32-bit value.
        i.addProperty(
            "color", [](runtime::Object& o) { return Value(static_cast<VorSprite&>(o).color.value); },
            [](runtime::Object& o, const Value& v) { static_cast<VorSprite&>(o).set_color(VorColor(v.asInt())); },
            [](runtime::Object& o) { return Value(static_cast<VorSprite&>(o).color.value); },
            [](runtime::Object& o, const Value& v) { static_cast<VorSprite&>(o).color = VorColor(v.asInt()); });
        i.addMethod("set_color", [](runtime::Object& o, const runtime::Values& a) {
            Value v = a.empty() ? Value() : a[0];
            return Value(static_cast<VorSprite&>(o).set_color(VorColor(v.asInt())).value);
        });
        i.addMethod("replaceColor", [](runtime::Object& o, const runtime::Values& a) {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : Value(); };
            return runtime::toValue(static_cast<VorSprite&>(o).replaceColor(
                VorColor(arg(0).asInt()), VorColor(arg(1).asInt()), arg(2).isNull() ? false : arg(2).asBool()));
        });
        i.addMethod("makeGraphic", [](runtime::Object& o, const runtime::Values& a) {
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : Value(); };
            VorColor c = arg(2).isNull() ? VorColor(0xFFFFFFFFu) : VorColor(arg(2).asInt());
            return runtime::toValue(static_cast<VorSprite&>(o).makeGraphic(
                arg(0).asInt(), arg(1).asInt(), c, arg(3).isNull() ? false : arg(3).asBool(),
                runtime::fromValue<OptString>(arg(4))));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda
