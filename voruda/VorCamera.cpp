/*
 * Maps a rectangular view of the world onto nested display sprites and works out where that view
 * looks. Each update moves scroll towards the target, holds it within the scroll bounds, advances
 * the effects and places the outer sprite again. Size, zoom and game scale meet in the update*
 * placement methods, which read shared fields such as initialZoom, _flashOffset and totalScaleX,
 * so those fields have to be current before a placement runs. The setters store a value and then
 * call the placements that depend on it. The class table at the end exposes the same members by
 * name.
 */
#include "voruda/VorCamera.h"

#include <algorithm>

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "voruda/VorCameraInternal.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/graphics/tile/VorDrawTrianglesItem.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorValueConv.h"

namespace voruda {

using camera_detail::gameScale;
using camera_detail::Scale;
using math::VorPoint;
using math::VorRect;
using platform::display::Sprite;
using runtime::Ref;

double VorCamera::defaultZoom = 1;
// Starts as an empty list and not as null, because conversion by name treats the two differently:
// an empty list reads as an empty array, a null one as a null value.
VorCameraList VorCamera::defaultCameras = std::make_shared<std::vector<Ref<VorCamera>>>();

namespace {

// Steps per second; before the game sets its rate the engine's 60 applies, so nothing divides
// by zero.
double stepRate() { return VorG::updateFramerate > 0 ? static_cast<double>(VorG::updateFramerate) : 60.0; }

// The largest useful lerp, at which a follow step covers the whole distance: 1 at 60 steps per
// second, 0.5 at 120, 2 at 30.
double maxLerp() { return 60.0 / stepRate(); }

}  // namespace

// The points and the two outer sprites are made first because the position and size calls below
// already use them. canvas comes later, so until then updateInternalSpritePositions returns early.
void VorCamera::construct(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight, double newZoom) {
    _helperMatrix = std::make_unique<math::VorMatrix>();
    _bounds = VorRect::get();
    _scrollRect = runtime::make<Sprite>();
    initialZoom = 1;
    _point = VorPoint::get();
    _scrollTarget = VorPoint::get();
    _flashOffset = VorPoint::get();
    followLead = VorPoint::get();
    flashSprite = runtime::make<Sprite>();
    scroll = VorPoint::get();
    followLerp = maxLerp();
    targetOffset = VorPoint::get();

    VorBasic::construct();

    x = newX;
    updateFlashSpritePosition();
    y = newY;
    updateFlashSpritePosition();
    set_width(newWidth > 0 ? newWidth : VorG::width);
    set_height(newHeight > 0 ? newHeight : VorG::height);

    flashSprite->addChild(_scrollRect);
    // updateScrollRect only resizes a rectangle that is already there and returns when it finds
    // none, so an empty one is installed here for the later calls to fill in.
    _scrollRect->set_scrollRect(platform::geom::Rectangle());
    pixelPerfectRender = false;
    canvas = runtime::make<Sprite>();
    _scrollRect->addChild(canvas);

    // Has to follow the creation of canvas, since set_color applies the tint only when there is a
    // canvas to take it.
    set_color(static_cast<int32_t>(0xFFFFFFFFu));

    zoom = newZoom == 0 ? defaultZoom : newZoom;
    setScale(zoom, zoom);
    // The clip, the offset and the canvas position all depend on initialZoom, and setScale above
    // still ran with 1. They are therefore computed again below. With a width of 640, zoom 2 and
    // game scale 1, the clip grows from 640 to 1280 and the canvas x goes from -320 to 0.
    initialZoom = zoom;

    updateScrollRect();
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();

    bgColor = VorG::cameras ? static_cast<int32_t>(VorG::cameras->get_bgColor()) : static_cast<int32_t>(0xFF000000u);
}

void VorCamera::destroy() {
    // Set before the teardown so that follow and copyFrom refuse a new target from here on.
    // _flashOffset stays allocated, because updateFlashOffset uses it without a null test and
    // stays callable afterwards.
    _destroyed = true;
    util::VorDestroyUtil::removeChild(flashSprite, _scrollRect);
    util::VorDestroyUtil::removeChild(_scrollRect, canvas);
    if (canvas) {
        // The count is read once and index 0 is removed that many times, as the remaining children
        // move down after each removal.
        for (int32_t i = canvas->get_numChildren(); i > 0; --i) canvas->removeChildAt(0);
        canvas = nullptr;
    }
    if (_headOfDrawStackSet()) clearDrawStack();
    _helperMatrix.reset();
    _bounds = nullptr;
    scroll = util::VorDestroyUtil::put(scroll);
    targetOffset = util::VorDestroyUtil::put(targetOffset);
    deadzone = util::VorDestroyUtil::put(deadzone);
    target = nullptr;
    flashSprite = nullptr;
    _scrollRect = nullptr;
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    VorBasic::destroy();
}

// The order matters. Following comes before updateScroll so that the bounds have the last word on
// scroll, and the sprite's resting position is set before updateShake, because setting it
// afterwards would overwrite any displacement made by the shake.
void VorCamera::update(double elapsed) {
    if (target) updateFollow();
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    // Assigned again on every update, so a change of filtersEnabled shows at the next one.
    // _filters itself is kept while filters are off and comes back when they are turned on.
    if (flashSprite) flashSprite->set_filters(filtersEnabled ? _filters : runtime::Value());
    updateFlashSpritePosition();
    updateShake(elapsed);
}

bool VorCamera::set_visible(bool value) {
    if (flashSprite) flashSprite->set_visible(value);
    return VorBasic::set_visible(value);
}

double VorCamera::set_x(double value) {
    x = value;
    updateFlashSpritePosition();
    return value;
}

double VorCamera::set_y(double value) {
    y = value;
    updateFlashSpritePosition();
    return value;
}

void VorCamera::setPosition(double newX, double newY) {
    set_x(newX);
    set_y(newY);
}

// Returns the argument even when storeSize refuses it: set_width(0) returns 0 while width keeps
// its old value.
int32_t VorCamera::set_width(int32_t value) {
    if (storeSize(width, value)) announceResize(selfAs<VorCamera>());
    return value;
}

int32_t VorCamera::set_height(int32_t value) {
    if (storeSize(height, value)) announceResize(selfAs<VorCamera>());
    return value;
}

// The sprites are adjusted before the caller announces the change, so listeners find clip and
// canvas already fitted. flashSprite is not moved here; it takes the new offset at the next
// updateFlashSpritePosition, which update runs.
bool VorCamera::storeSize(int32_t& dimension, int32_t value) {
    if (value <= 0 || value == dimension) return false;
    dimension = value;
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    return true;
}

// Takes the reference from the caller so that the camera stays alive while listeners run. Without
// a front end or its signal the change goes unannounced.
void VorCamera::announceResize(const runtime::Ref<VorCamera>& self) {
    if (VorG::cameras && VorG::cameras->cameraResized) VorG::cameras->cameraResized->dispatch1(runtime::Value(self));
}

void VorCamera::setSize(int32_t newWidth, int32_t newHeight) {
    // Held from the start: the width's listeners may take this camera out and let go of it
    // before the height is stored and announced.
    const runtime::Ref<VorCamera> self = selfAs<VorCamera>();
    if (storeSize(width, newWidth)) announceResize(self);
    // Each changed dimension is announced separately, so going from 640x480 to 800x600 gives two
    // signals, and listeners to the first one still see a height of 480.
    if (storeSize(height, newHeight)) announceResize(self);
}

// Returns the zoom in force, which for an argument of 0 is defaultZoom. initialZoom is left alone,
// so the clip keeps its size and only the canvas is scaled.
double VorCamera::set_zoom(double value) {
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

// The scales are unchanged, but passing them through setScale again multiplies them by the current
// game scale. The offset is renewed first because setScale places flashSprite from it.
void VorCamera::onResize() {
    updateFlashOffset();
    setScale(scaleX, scaleY);
}

// The upper bound comes from the step rate at the time of the call and is not renewed when the
// rate changes. A lerp of 1 stored at 60 steps per second covers half the distance per step once
// the rate is 30.
double VorCamera::set_followLerp(double value) {
    followLerp = std::clamp(value, 0.0, maxLerp());
    return followLerp;
}

void VorCamera::follow(const Ref<VorObject>& newTarget, std::optional<VorCameraFollowStyle> newStyle,
                       std::optional<double> lerp) {
    if (_destroyed) return;
    // An empty style counts as LOCKON. A null target is accepted and ends the following, since
    // update calls updateFollow only when there is a target.
    style = newStyle ? newStyle : VorCameraFollowStyle::LOCKON;
    target = newTarget;
    set_followLerp(lerp ? *lerp : maxLerp());
    // This position belongs to the previous target. Keeping it would make the lead in updateFollow
    // count the gap between the two targets as movement.
    _lastTargetPosition = util::VorDestroyUtil::put(_lastTargetPosition);

    // The deadzone is relative to the view's top-left corner and is computed once from the present
    // size, so a later resize leaves it as it is until follow is called again.
    const double w = width;
    const double h = height;
    deadzone = util::VorDestroyUtil::put(deadzone);
    switch (*style) {
        // A zone of exactly the target's size leaves no slack, so every movement shifts the view.
        // For a 640x480 view and a 16x32 target it is (312, 216, 16, 32), a quarter of the
        // target's height above centre.
        case VorCameraFollowStyle::LOCKON: {
            const double tw = target ? target->get_width() : 0;
            const double th = target ? target->get_height() : 0;
            deadzone = VorRect::get((w - tw) * 0.5, (h - th) * 0.5 - th * 0.25, tw, th);
            break;
        }
        // An upright zone raised by a quarter of its height. In a 640x480 view it is (280, 120,
        // 80, 160).
        case VorCameraFollowStyle::PLATFORMER: {
            const double dw = w * 0.125;
            const double dh = h / 3;
            deadzone = VorRect::get((w - dw) * 0.5, (h - dh) * 0.5 - dh * 0.25, dw, dh);
            break;
        }
        case VorCameraFollowStyle::TOPDOWN:
        // A centred square based on the longer side. In a 640x480 view TOPDOWN gives (240, 160)
        // with side 160, and the tight form gives (280, 200) with side 80.
        case VorCameraFollowStyle::TOPDOWN_TIGHT: {
            const double s = std::max(w, h) * (*style == VorCameraFollowStyle::TOPDOWN ? 0.25 : 0.125);
            deadzone = VorRect::get((w - s) * 0.5, (h - s) * 0.5, s, s);
            break;
        }
        // updateFollow does not read these numbers for this style, but the rectangle must exist,
        // because a null deadzone would send it down the centring path.
        case VorCameraFollowStyle::SCREEN_BY_SCREEN:
            deadzone = VorRect::get(0, 0, w, h);
            break;
        case VorCameraFollowStyle::NO_DEAD_ZONE:
            break;
    }
}

void VorCamera::updateFollow() {
    if (!target || !targetOffset || !scroll || !_scrollTarget) return;
    // Without a deadzone the view is centred on the target's midpoint at once. This path writes
    // scroll directly and uses neither _scrollTarget, the lead nor the lerp.
    if (!deadzone) {
        target->getMidpoint(_point);
        _point->add(targetOffset->x, targetOffset->y);
        focusOn(_point);
        return;
    }
    const double tx = target->x + targetOffset->x;
    const double ty = target->y + targetOffset->y;
    // Moves at most one view per axis and call. With a width of 640 and a target at x 2000,
    // _scrollTarget goes from 0 to 640, 1280 and 1920 over three calls.
    if (style == VorCameraFollowStyle::SCREEN_BY_SCREEN) {
        // Against the scroll target, not the eased scroll: a lagging scroll would otherwise
        // push the target a whole view further every step.
        if (tx >= _scrollTarget->x + width)
            _scrollTarget->set_x(_scrollTarget->x + width);
        else if (tx < _scrollTarget->x)
            _scrollTarget->set_x(_scrollTarget->x - width);
        if (ty >= _scrollTarget->y + height)
            _scrollTarget->set_y(_scrollTarget->y + height);
        else if (ty < _scrollTarget->y)
            _scrollTarget->set_y(_scrollTarget->y - height);
    } else {
        // Each edge is the scroll at which one side of the target touches the same side of the
        // zone, and in between nothing moves. With a zone from 280 to 360 and a 16 wide target at
        // x 500, scroll may lie from 156 to 220, so 0 becomes 156. If the target is wider than the
        // zone, the second test wins and its right side decides.
        double edge = tx - deadzone->x;
        if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
        edge = tx + target->get_width() - deadzone->x - deadzone->width;
        if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);
        edge = ty - deadzone->y;
        if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
        edge = ty + target->get_height() - deadzone->y - deadzone->height;
        if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
    }
    // Only sprites get a lead. It is added after the deadzone test so that the test cannot take it
    // back in the same call: a move of 4 with a lead of 10 pushes the scroll target 40 further.
    // The first call only records the position and adds nothing.
    if (dynamic_cast<VorSprite*>(target.get())) {
        if (!_lastTargetPosition) _lastTargetPosition = VorPoint::get(target->x, target->y);
        _scrollTarget->set_x(_scrollTarget->x + (target->x - _lastTargetPosition->x) * followLead->x);
        _scrollTarget->set_y(_scrollTarget->y + (target->y - _lastTargetPosition->y) * followLead->y);
        _lastTargetPosition->set(target->x, target->y);
    }
    if (followLerp >= maxLerp()) {
        scroll->set_x(_scrollTarget->x);
        scroll->set_y(_scrollTarget->y);
    } else {
        // Turns the lerp into the share of the distance covered in this step. A lerp of 0.25 at
        // 120 steps per second gives 0.5, so a gap of 100 shrinks to 50. A lerp of 0 leaves scroll
        // where it is.
        const double k = followLerp * stepRate() / 60.0;
        scroll->set_x(scroll->x + (_scrollTarget->x - scroll->x) * k);
        scroll->set_y(scroll->y + (_scrollTarget->y - scroll->y) * k);
    }
}

// Scroll bounds are not applied here; the next updateScroll brings the result back inside them.
void VorCamera::snapToTarget() {
    if (!target || !scroll) return;
    updateFollow();
    scroll->set_x(_scrollTarget->x);
    scroll->set_y(_scrollTarget->y);
}

// Converts a centre into the top-left corner that scroll stores: (1000, 500) in a 640x480 view
// gives (680, 260). The point is handed back even when there is no scroll to set, so callers
// should not rely on a weak point afterwards.
void VorCamera::focusOn(const Ref<VorPoint>& point) {
    if (!point) return;
    if (scroll) scroll->set(point->x - width * 0.5, point->y - height * 0.5);
    point->putWeak();
}

void VorCamera::updateScroll() {
    if (!scroll) return;
    // The game's zoom is 0 until the game object starts; the camera then counts as unzoomed.
    const double gameZoom = VorG::initialZoom != 0 ? VorG::initialZoom : 1.0;
    const double z = zoom / gameZoom;
    // How far the visible edge lies inside the unzoomed view on each side. At 640 wide and z 2 it
    // is 160: the world from scroll + 160 to scroll + 480 shows, so scroll may go 160 below the
    // minimum. At z 0.5 it is -320, which tightens the limits instead.
    const double dx = width * (z - 1) / (2 * z);
    const double dy = height * (z - 1) / (2 * z);
    if (minScrollX && scroll->x < *minScrollX - dx) scroll->set_x(*minScrollX - dx);
    // Tested after the minimum, so the maximum wins when the bounds are narrower than the view.
    // With bounds 0 to 300, a width of 640 and no zoom, scroll ends at -340. An unset bound leaves
    // its side open.
    if (maxScrollX && scroll->x > *maxScrollX + dx - width) scroll->set_x(*maxScrollX + dx - width);
    if (minScrollY && scroll->y < *minScrollY - dy) scroll->set_y(*minScrollY - dy);
    if (maxScrollY && scroll->y > *maxScrollY + dy - height) scroll->set_y(*maxScrollY + dy - height);
}

// Replaces all four bounds, so an empty argument removes that limit, and holds scroll to the new
// ones at once without waiting for update.
void VorCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                                std::optional<double> maxY) {
    minScrollX = minX;
    maxScrollX = maxX;
    minScrollY = minY;
    maxScrollY = maxY;
    updateScroll();
}

void VorCamera::setScrollBoundsRect(double bx, double by, double bw, double bh, bool updateWorld) {
    if (updateWorld && VorG::worldBounds) {
        VorG::worldBounds->x = bx;
        VorG::worldBounds->y = by;
        VorG::worldBounds->width = bw;
        VorG::worldBounds->height = bh;
    }
    // The bounds describe the world's edges, not scroll values. A rectangle 2000 wide at x 0 lets
    // an unzoomed 640 wide view scroll up to 1360.
    setScrollBounds(bx, bx + bw, by, by + bh);
}

VorCamera* VorCamera::copyFrom(const Ref<VorCamera>& camera) {
    if (!camera || _destroyed) return this;
    setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
    target = camera->target;
    // When the source has no target this camera loses its own too, but keeps its deadzone, which
    // has no effect while nothing is followed.
    if (target) {
        if (!camera->deadzone) {
            deadzone = nullptr;
        } else {
            // The numbers are copied into a rectangle of this camera's own. A shared one would be
            // released under the other camera when either calls follow or destroy.
            if (!deadzone) deadzone = VorRect::get();
            deadzone->set(camera->deadzone->x, camera->deadzone->y, camera->deadzone->width,
                          camera->deadzone->height);
            camera->deadzone->putWeak();
        }
    }
    return this;
}

// Half the view's size in screen units. flashSprite has its origin at the view's centre, so this
// is the distance from the view's corner to it: 640 wide at game scale 2 and initialZoom 1 gives
// 640.
void VorCamera::updateFlashOffset() {
    const Scale s = gameScale();
    _flashOffset->set_x(width * 0.5 * s.x * initialZoom);
    _flashOffset->set_y(height * 0.5 * s.y * initialZoom);
}

void VorCamera::updateFlashSpritePosition() {
    if (!flashSprite) return;
    const Scale s = gameScale();
    // x and y are in game units and are scaled, while the offset already is. An x of 10 at scale 2
    // with an offset of 640 puts the sprite at 660.
    flashSprite->set_x(x * s.x + _flashOffset->x);
    flashSprite->set_y(y * s.y + _flashOffset->y);
}

void VorCamera::updateScrollRect() {
    if (!_scrollRect) return;
    std::optional<platform::geom::Rectangle> rect = _scrollRect->get_scrollRect();
    if (!rect) return;
    const Scale s = gameScale();
    rect->x = 0;
    rect->y = 0;
    // Uses initialZoom and not the current zoom, so zooming changes what is seen through the clip
    // but not its size on screen.
    rect->width = width * initialZoom * s.x;
    rect->height = height * initialZoom * s.y;
    // rect is a local copy, so the new size takes effect only when it is set back.
    _scrollRect->set_scrollRect(rect);
    _scrollRect->set_x(-0.5 * rect->width);
    _scrollRect->set_y(-0.5 * rect->height);
}

void VorCamera::updateInternalSpritePositions() {
    if (!canvas) return;
    const Scale s = gameScale();
    // Shifts the scaled canvas so that zooming keeps the view's centre in place. At 640 wide with
    // scaleX 2, initialZoom 1 and game scale 1, x is -320, and the canvas point 320 lands at 320 *
    // 2 - 320 = 320, the middle of the clip.
    canvas->set_x(width * -0.5 * (scaleX - initialZoom) * s.x);
    canvas->set_y(height * -0.5 * (scaleY - initialZoom) * s.y);
    canvas->set_scaleX(totalScaleX);
    canvas->set_scaleY(totalScaleY);
}

// The four scale fields are stored first because updateInternalSpritePositions reads them. zoom is
// not changed, so updateScroll goes on using the old zoom for its bounds when this is called
// directly.
void VorCamera::setScale(double sx, double sy) {
    const Scale s = gameScale();
    scaleX = sx;
    scaleY = sy;
    totalScaleX = scaleX * s.x;
    totalScaleY = scaleY * s.y;
    updateFlashSpritePosition();
    updateScrollRect();
    updateInternalSpritePositions();
}

double VorCamera::set_alpha(double value) {
    alpha = std::clamp(value, 0.0, 1.0);
    if (canvas) canvas->set_alpha(value);
    return value;
}

double VorCamera::set_angle(double value) {
    angle = value;
    if (flashSprite) flashSprite->set_rotation(value);
    return value;
}

int32_t VorCamera::set_color(int32_t value) {
    color = value;
    if (canvas) {
        const auto argb = static_cast<uint32_t>(value);
        // The transform is read, changed and written back so that its other components survive.
        // The top byte of the colour is ignored: 0xFFFF8000 gives multipliers of 1, about 0.502
        // and 0.
        platform::geom::ColorTransform transform = canvas->get_transform().get_colorTransform();
        transform.redMultiplier = ((argb >> 16) & 0xFF) / 255.0;
        transform.greenMultiplier = ((argb >> 8) & 0xFF) / 255.0;
        transform.blueMultiplier = (argb & 0xFF) / 255.0;
        canvas->get_transform().set_colorTransform(transform);
    }
    return value;
}

bool VorCamera::set_antialiasing(bool value) { return antialiasing = value; }

// Built once, on the first call, and shared from then on. Members listed as properties go through
// their setters when written by name, so sprites follow; those listed as fields are written
// directly, and a new scaleX places nothing until a placement method runs.
runtime::ClassInfo& VorCamera::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorCamera", &VorBasic::staticClassInfo());
        runtime::ClassBuilder<VorCamera>(i)
            .property("x", &VorCamera::get_x, &VorCamera::set_x)
            .property("y", &VorCamera::get_y, &VorCamera::set_y)
            .property("width", &VorCamera::get_width, &VorCamera::set_width)
            .property("height", &VorCamera::get_height, &VorCamera::set_height)
            .property("zoom", &VorCamera::get_zoom, &VorCamera::set_zoom)
            .property("followLerp", &VorCamera::get_followLerp, &VorCamera::set_followLerp)
            .property("alpha", &VorCamera::get_alpha, &VorCamera::set_alpha)
            .property("angle", &VorCamera::get_angle, &VorCamera::set_angle)
            .property("color", &VorCamera::get_color, &VorCamera::set_color)
            .property("antialiasing", &VorCamera::get_antialiasing, &VorCamera::set_antialiasing)
            .field("scaleX", &VorCamera::scaleX)
            .field("scaleY", &VorCamera::scaleY)
            .field("totalScaleX", &VorCamera::totalScaleX)
            .field("totalScaleY", &VorCamera::totalScaleY)
            .field("target", &VorCamera::target)
            .field("targetOffset", &VorCamera::targetOffset)
            .field("deadzone", &VorCamera::deadzone)
            .field("scroll", &VorCamera::scroll)
            .field("bgColor", &VorCamera::bgColor)
            .field("useBgAlphaBlending", &VorCamera::useBgAlphaBlending)
            .field("flashSprite", &VorCamera::flashSprite)
            .field("pixelPerfectRender", &VorCamera::pixelPerfectRender)
            .field("followLead", &VorCamera::followLead)
            .field("filtersEnabled", &VorCamera::filtersEnabled)
            .field("initialZoom", &VorCamera::initialZoom)
            .field("canvas", &VorCamera::canvas)
            .method("setPosition", &VorCamera::setPosition)
            .method("setSize", &VorCamera::setSize)
            .method("onResize", &VorCamera::onResize)
            .method("updateFollow", &VorCamera::updateFollow)
            .method("snapToTarget", &VorCamera::snapToTarget)
            .method("focusOn", &VorCamera::focusOn)
            .method("updateScroll", &VorCamera::updateScroll)
            .method("setScrollBoundsRect", &VorCamera::setScrollBoundsRect)
            .method("clearDrawStack", &VorCamera::clearDrawStack)
            .method("render", &VorCamera::render)
            .method("stopFX", &VorCamera::stopFX)
            .method("drawFX", &VorCamera::drawFX)
            .method("setFilters", &VorCamera::setFilters)
            .method("shake", &VorCamera::shake)
            .method("flash", &VorCamera::flash)
            .method("fade", &VorCamera::fade)
            .field("style", &VorCamera::style)
            .field("minScrollX", &VorCamera::minScrollX)
            .field("maxScrollX", &VorCamera::maxScrollX)
            .field("minScrollY", &VorCamera::minScrollY)
            .field("maxScrollY", &VorCamera::maxScrollY)
            .field("_flashOffset", &VorCamera::_flashOffset)
            .field("_fxFlashColor", &VorCamera::_fxFlashColor)
            .field("_fxFlashDuration", &VorCamera::_fxFlashDuration)
            .field("_fxFlashComplete", &VorCamera::_fxFlashComplete)
            .field("_fxFlashAlpha", &VorCamera::_fxFlashAlpha)
            .field("_fxFadeColor", &VorCamera::_fxFadeColor)
            .field("_lastTargetPosition", &VorCamera::_lastTargetPosition)
            .field("_scrollTarget", &VorCamera::_scrollTarget)
            .field("_fxFadeDuration", &VorCamera::_fxFadeDuration)
            .field("_fxFadeIn", &VorCamera::_fxFadeIn)
            .field("_fxFadeComplete", &VorCamera::_fxFadeComplete)
            .field("_fxFadeCompleted", &VorCamera::_fxFadeCompleted)
            .field("_fxFadeAlpha", &VorCamera::_fxFadeAlpha)
            .field("_fxShakeIntensity", &VorCamera::_fxShakeIntensity)
            .field("_fxShakeDuration", &VorCamera::_fxShakeDuration)
            .field("_fxShakeComplete", &VorCamera::_fxShakeComplete)
            .field("_fxShakeAxes", &VorCamera::_fxShakeAxes)
            .field("_point", &VorCamera::_point)
            .field("_filters", &VorCamera::_filters)
            .field("_scrollRect", &VorCamera::_scrollRect)
            .field("_bounds", &VorCamera::_bounds)
            .property("_currentDrawItem", &VorCamera::get__currentDrawItem)
            .property("_headOfDrawStack", &VorCamera::get__headOfDrawStack)
            .property("_headTiles", &VorCamera::get__headTiles)
            .property("_headTriangles", &VorCamera::get__headTriangles)
            .method("set_x", &VorCamera::set_x)
            .method("set_y", &VorCamera::set_y)
            .method("set_width", &VorCamera::set_width)
            .method("set_height", &VorCamera::set_height)
            .method("set_zoom", &VorCamera::set_zoom)
            .method("set_followLerp", &VorCamera::set_followLerp)
            .method("set_alpha", &VorCamera::set_alpha)
            .method("set_angle", &VorCamera::set_angle)
            .method("set_color", &VorCamera::set_color)
            .method("set_antialiasing", &VorCamera::set_antialiasing)
            .method("follow", &VorCamera::follow)
            .method("setScrollBounds", &VorCamera::setScrollBounds)
            .method("copyFrom", &VorCamera::copyFrom)
            .method("updateFlashOffset", &VorCamera::updateFlashOffset)
            .method("updateFlashSpritePosition", &VorCamera::updateFlashSpritePosition)
            .method("updateScrollRect", &VorCamera::updateScrollRect)
            .method("updateInternalSpritePositions", &VorCamera::updateInternalSpritePositions)
            .method("setScale", &VorCamera::setScale)
            .method("startQuadBatch", &VorCamera::startQuadBatch)
            .method("startTrianglesBatch", &VorCamera::startTrianglesBatch)
            .method("getNewDrawTrianglesItem", &VorCamera::getNewDrawTrianglesItem)
            .method("updateFlash", &VorCamera::updateFlash)
            .method("updateFade", &VorCamera::updateFade)
            .method("updateShake", &VorCamera::updateShake)
            .method("completeFade", &VorCamera::completeFade)
            .staticField("defaultZoom", &VorCamera::defaultZoom)
            .staticField("defaultCameras", &VorCamera::defaultCameras)
            .staticField("_storageTilesHead", &graphics::tile::VorDrawStack::_storageTilesHead)
            .staticField("_storageTrianglesHead", &graphics::tile::VorDrawStack::_storageTrianglesHead)
            .constructor<int32_t, int32_t, int32_t, int32_t, double>();
        // The background fill by name; the target graphics is not given by name.
        i.addMethod("fill", [](runtime::Object& o, const runtime::Values& args) {
            // The cast is unchecked and relies on the entry being registered for this class, so
            // that it is reached with a camera as the object.
            auto& camera = static_cast<VorCamera&>(o);
            // Missing arguments after the colour take the defaults of the C++ declaration,
            // blending on and alpha 1. A null alpha also counts as 1.
            camera.fill(runtime::detail::argAt(args, 0).asInt(),
                        args.size() > 1 ? args[1].asBool() : true,
                        args.size() > 2 && !args[2].isNull() ? args[2].asFloat() : 1.0);
            return runtime::Value();
        });
        return i;
    }();
    return info;
}

}  // namespace voruda
