/*
 * Paints each visible, existing camera with one stretched pixel. construct makes that pixel, white
 * and opaque, under a key of its own, and draw sends the current frame straight to the cameras
 * instead of going through the base sprite's drawing.
 */
#include "voruda/system/VorBGSprite.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace voruda::system {

void VorBGSprite::construct() {
    VorSprite::construct();
    VorSprite::OptString key;
    if (VorG::bitmap) key = VorG::bitmap->getUniqueKey(std::string("bg_graphic_"));
    makeGraphic(1, 1, util::VorColor(0xFFFFFFFFu), true, key);
    if (scrollFactor) scrollFactor->set(0, 0);
}

void VorBGSprite::draw() {
    if (!_frame) return;
    VorCameraList cameras = get_cameras();
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); ++i) {
        runtime::Ref<VorCamera> camera = (*cameras)[i];
        if (!camera || !camera->visible || !camera->exists) continue;
        // Reset for each camera, since scale multiplies what is already there: a 640 × 480 camera
        // gets the 1 × 1 frame at 640 times 480.
        _matrix.identity();
        _matrix.scale(camera->width, camera->height);
        camera->drawPixels(_frame, _matrix, colorTransform ? &*colorTransform : nullptr);
    }
}

runtime::ClassInfo& VorBGSprite::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorBGSprite", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<VorBGSprite>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system
