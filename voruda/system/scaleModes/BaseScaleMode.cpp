/*
 * Turns a window size into the game's size on screen, its scale and its offset, then moves the
 * game object there. onMeasure runs the steps in a fixed order, because the scale reads gameSize,
 * the offsets read both sizes and the position reads the offset. updateGameSize is the virtual
 * step: a subclass that picks another size gets the remaining steps unchanged. The alignment
 * setters redo just their own axis and the move.
 */
#include "voruda/system/scaleModes/BaseScaleMode.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"

namespace voruda::system::scaleModes {

void BaseScaleMode::construct() {
    deviceSize = math::VorPoint::get();
    gameSize = math::VorPoint::get();
    scale = math::VorPoint::get();
    offset = math::VorPoint::get();
}

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
    // Reset before the steps below, since updateScaleOffset divides by these two values and an
    // override of updateGameSize may read them.
    VorG::width = VorG::initialWidth;
    VorG::height = VorG::initialHeight;
    width = std::max(width, 1);
    height = std::max(height, 1);
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) {
    gameSize->set(width, height);
}

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) {
    deviceSize->set(width, height);
}

void BaseScaleMode::updateScaleOffset() {
    // Window pixels per game pixel, with the initial zoom taken out: a gameSize of 1280 for a
    // width of 320 and a zoom of 2 gives 1280 / 640 = 2.
    scale->set_x(gameSize->x / (VorG::width * VorG::initialZoom));
    scale->set_y(gameSize->y / (VorG::height * VorG::initialZoom));
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
    // The room left beside the game area; it is negative when the area is wider than the window.
    double slack = deviceSize->x - gameSize->x;
    switch (horizontalAlign) {
        case util::VorHorizontalAlign::LEFT:
            offset->set_x(0);
            break;
        case util::VorHorizontalAlign::CENTER:
            // Rounding up keeps the offset on a whole pixel: 801 - 640 leaves 161, half is 80.5,
            // so the offset is 81. A slack of -213 gives -106.
            offset->set_x(std::ceil(slack * 0.5));
            break;
        case util::VorHorizontalAlign::RIGHT:
            offset->set_x(slack);
            break;
    }
}

void BaseScaleMode::updateOffsetY() {
    // Same rule as for x: a window 600 high with a game area of 451 leaves 149, so CENTER gives 75
    // and BOTTOM 149.
    double slack = deviceSize->y - gameSize->y;
    switch (verticalAlign) {
        case util::VorVerticalAlign::TOP:
            offset->set_y(0);
            break;
        case util::VorVerticalAlign::CENTER:
            offset->set_y(std::ceil(slack * 0.5));
            break;
        case util::VorVerticalAlign::BOTTOM:
            offset->set_y(slack);
            break;
    }
}

void BaseScaleMode::updateGamePosition() {
    if (!VorG::game) return;
    VorG::game->set_x(offset->x);
    VorG::game->set_y(offset->y);
}

// Works from the sizes of the last measurement, so no new onMeasure is needed, but construct must
// have supplied the points.
util::VorHorizontalAlign BaseScaleMode::set_horizontalAlign(util::VorHorizontalAlign value) {
    horizontalAlign = value;
    updateOffsetX();
    updateGamePosition();
    return value;
}

util::VorVerticalAlign BaseScaleMode::set_verticalAlign(util::VorVerticalAlign value) {
    verticalAlign = value;
    updateOffsetY();
    updateGamePosition();
    return value;
}

runtime::ClassInfo& BaseScaleMode::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.scaleModes.BaseScaleMode",
                             &runtime::Object::staticClassInfo());
        // The alignments are registered together with their setters, because a bare field write
        // would leave the offset and the game's position stale.
        runtime::ClassBuilder<BaseScaleMode>(i)
            .field("deviceSize", &BaseScaleMode::deviceSize)
            .field("gameSize", &BaseScaleMode::gameSize)
            .field("scale", &BaseScaleMode::scale)
            .field("offset", &BaseScaleMode::offset)
            .property("horizontalAlign", &BaseScaleMode::get_horizontalAlign,
                      &BaseScaleMode::set_horizontalAlign, &BaseScaleMode::horizontalAlign)
            .property("verticalAlign", &BaseScaleMode::get_verticalAlign,
                      &BaseScaleMode::set_verticalAlign, &BaseScaleMode::verticalAlign)
            .method("onMeasure", &BaseScaleMode::onMeasure)
            .method("updateGameSize", &BaseScaleMode::updateGameSize)
            .method("updateDeviceSize", &BaseScaleMode::updateDeviceSize)
            .method("updateScaleOffset", &BaseScaleMode::updateScaleOffset)
            .method("updateOffsetX", &BaseScaleMode::updateOffsetX)
            .method("updateOffsetY", &BaseScaleMode::updateOffsetY)
            .method("updateGamePosition", &BaseScaleMode::updateGamePosition)
            .method("set_horizontalAlign", &BaseScaleMode::set_horizontalAlign)
            .method("set_verticalAlign", &BaseScaleMode::set_verticalAlign)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::scaleModes
