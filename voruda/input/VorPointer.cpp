/*
 * Turns platform pointer coordinates into game pixels and then into screen and world positions.
 * Data flows one way: setGlobalScreenPositionUnsafe stores the global position, and
 * updatePositions derives the default camera's integer positions from it. Queries for a given
 * camera start again from the global position, so they don't depend on those stored results. A
 * single static scratch point is shared by all pointers, so its content lasts just until the next
 * method that fills it.
 */
#include "voruda/input/VorPointer.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::input {

using math::VorPoint;
using runtime::Ref;

const Ref<VorPoint>& VorPointer::_cachedPoint() {
    static const Ref<VorPoint> point = runtime::make<VorPoint>();
    return point;
}

// The camera's zoom is taken relative to its initial zoom, around the middle of its view. With
// width 640, x 0, zoom 2 and initialZoom 1, global x 320 gives (320 + 320) / 2 = 320, so the
// centre stays put, while global x 0 gives 320 / 2 = 160.
Ref<VorPoint> VorPointer::getScreenPosition(const Ref<VorCamera>& camera, Ref<VorPoint> point) {
    const Ref<VorCamera>& cam = camera ? camera : VorG::camera;
    if (!point) point = VorPoint::get();
    if (!cam) {
        // No camera to look through: the game's own pixels.
        point->set_x(_globalScreenX);
        point->set_y(_globalScreenY);
        return point;
    }
    double dz = cam->zoom - cam->initialZoom;
    point->set_x((dz * (cam->width * 0.5) + (_globalScreenX - cam->x)) / cam->zoom);
    point->set_y((dz * (cam->height * 0.5) + (_globalScreenY - cam->y)) / cam->zoom);
    return point;
}

Ref<VorPoint> VorPointer::getWorldPosition(const Ref<VorCamera>& camera, Ref<VorPoint> point) {
    const Ref<VorCamera>& cam = camera ? camera : VorG::camera;
    if (!point) point = VorPoint::get();
    // The caller may pass this same scratch point as the result, as updatePositions does. That
    // works because x is finished before y is read and neither depends on the other.
    const auto& cached = _cachedPoint();
    getScreenPosition(cam, cached);
    double scrollX = cam && cam->scroll ? cam->scroll->x : 0;
    double scrollY = cam && cam->scroll ? cam->scroll->y : 0;
    point->set_x(scrollX + cached->x);
    point->set_y(scrollY + cached->y);
    return point;
}

Ref<VorPoint> VorPointer::getPosition(Ref<VorPoint> point) {
    if (!point) point = VorPoint::get();
    point->set(x, y);
    return point;
}

// Groups recurse with the same camera, and one hit among the members is enough for true.
bool VorPointer::overlaps(const Ref<VorBasic>& objectOrGroup, const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    bool result = false;
    if (auto group = group::VorTypedGroup::resolveGroup(objectOrGroup)) {
        group->forEachExists([&](const Ref<VorBasic>& member) {
            if (overlaps(member, camera)) result = true;
        });
    } else if (auto object = runtime::cast<VorObject>(objectOrGroup)) {
        // Filled again for each object, since the scratch point may have been overwritten since
        // the last member was tested.
        getPosition(_cachedPoint());
        result = object->overlapsPoint(_cachedPoint(), true, camera);
    }
    return result;
}

// VorG::scaleMode must be set by now. At scale 2, a platform x of 101 becomes 50.5 and is stored
// as 50.
void VorPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
    const auto& scale = VorG::scaleMode->scale;
    _globalScreenX = runtime::Num::toInt(newX / scale->x);
    _globalScreenY = runtime::Num::toInt(newY / scale->y);
    updatePositions();
}

// Must run again after the default camera scrolls or zooms, as the stored positions don't follow
// it by themselves.
void VorPointer::updatePositions() {
    const auto& cached = _cachedPoint();
    getScreenPosition(nullptr, cached);
    screenX = runtime::Num::toInt(cached->x);
    screenY = runtime::Num::toInt(cached->y);
    getWorldPosition(nullptr, cached);
    x = runtime::Num::toInt(cached->x);
    y = runtime::Num::toInt(cached->y);
}

std::string VorPointer::toString() const {
    return util::VorStringUtil::getDebugString(
        {util::LabelValuePair::weak("x", runtime::Value(x)),
         util::LabelValuePair::weak("y", runtime::Value(y))});
}

runtime::ClassInfo& VorPointer::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.VorPointer", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorPointer>(i)
            .field("x", &VorPointer::x)
            .field("y", &VorPointer::y)
            .field("screenX", &VorPointer::screenX)
            .field("screenY", &VorPointer::screenY)
            .field("_globalScreenX", &VorPointer::_globalScreenX)
            .field("_globalScreenY", &VorPointer::_globalScreenY)
            .method("getScreenPosition", &VorPointer::getScreenPosition)
            .method("getWorldPosition", &VorPointer::getWorldPosition)
            .method("getPosition", &VorPointer::getPosition)
            .method("overlaps", &VorPointer::overlaps)
            .method("setGlobalScreenPositionUnsafe", &VorPointer::setGlobalScreenPositionUnsafe)
            .method("updatePositions", &VorPointer::updatePositions)
            .constructor<>();
        i.addStatic("_cachedPoint", [] { return runtime::Value(_cachedPoint()); });
        return i;
    }();
    return info;
}

}  // namespace voruda::input
