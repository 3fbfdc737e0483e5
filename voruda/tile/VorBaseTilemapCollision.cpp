// The tilemap's overlap questions: objects and groups against its colliding tiles, and points.
#include "voruda/tile/VorBaseTilemap.h"

#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObjectInternal.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::tile {

using math::VorPoint;
using math::VorRect;
using object_detail::kTilemapType;
using runtime::Ref;

namespace {

// Answers overlap questions by reducing them to two tests: an object goes to overlapsWithCallback,
// a point to the collision flags of the tile under it. Groups are walked by
// VorTypedGroup::overlaps, whose lambda hands members to a per-member method; that method calls
// overlaps or overlapsAt again for a nested group, so the search descends until it meets objects.
// The At variants test the map as if it stood at a given position, passed in the shared scratch
// point _point.
bool isObjectKind(const VorBasic& basic) { return basic.vorudaType == 1 || basic.vorudaType == kTilemapType; }

}  // namespace

bool VorBaseTilemap::overlaps(const Ref<VorBasic>& objectOrGroup, bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (auto group = group::VorTypedGroup::resolveGroup(objectOrGroup)) {
        // The group search is handed no camera. The lambda carries the caller's by capture, so it
        // still reaches groups nested in this one.
        return group::VorTypedGroup::overlaps(
            [this, camera](const Ref<VorBasic>& member, double px, double py, bool screen, const Ref<VorBasic>&) {
                return tilemapOverlapsCallback(member, px, py, screen, camera);
            },
            group, 0, 0, inScreenSpace, nullptr);
    }
    return tilemapOverlapsCallback(objectOrGroup, 0, 0, false, nullptr);
}

bool VorBaseTilemap::overlapsAt(double px, double py, const Ref<VorBasic>& objectOrGroup, bool inScreenSpace,
                                const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (auto group = group::VorTypedGroup::resolveGroup(objectOrGroup)) {
        return group::VorTypedGroup::overlaps(
            [this, camera](const Ref<VorBasic>& member, double mx, double my, bool screen, const Ref<VorBasic>&) {
                return tilemapOverlapsAtCallback(member, mx, my, screen, camera);
            },
            group, px, py, inScreenSpace, nullptr);
    }
    return tilemapOverlapsAtCallback(objectOrGroup, px, py, false, nullptr);
}

bool VorBaseTilemap::tilemapOverlapsCallback(const Ref<VorBasic>& objectOrGroup, double, double,
                                             bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (isObjectKind(*objectOrGroup))
        if (auto object = runtime::cast<VorObject>(objectOrGroup)) return overlapsWithCallback(object);
    // A nested group is searched in turn; anything else has no rectangle.
    if (!group::VorTypedGroup::resolveGroup(objectOrGroup)) return false;
    return overlaps(objectOrGroup, inScreenSpace, camera);
}

bool VorBaseTilemap::tilemapOverlapsAtCallback(const Ref<VorBasic>& objectOrGroup, double px, double py,
                                               bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!objectOrGroup) return false;
    if (isObjectKind(*objectOrGroup)) {
        if (auto object = runtime::cast<VorObject>(objectOrGroup)) {
            // The scratch point is created once and reused, so it has to be set again before each
            // test.
            if (!_point) _point = VorPoint::get();
            _point->set(px, py);
            return overlapsWithCallback(object, {}, false, _point);
        }
    }
    if (!group::VorTypedGroup::resolveGroup(objectOrGroup)) return false;
    return overlapsAt(px, py, objectOrGroup, inScreenSpace, camera);
}

bool VorBaseTilemap::overlapsPoint(const Ref<VorPoint>& point, bool inScreenSpace, const Ref<VorCamera>& camera) {
    if (!point) return false;
    if (inScreenSpace) {
        Ref<VorCamera> view = camera ? camera : VorG::camera;
        if (view && view->scroll) point->subtract(view->scroll->x, view->scroll->y);
    }
    // The weak mark is lowered during the lookup so that getTileIndexByCoords cannot give the
    // point back to the pool while it is in use here. A point that came in weak is put back only
    // after the answer is known.
    bool weak = point->_weak;
    point->_weak = false;
    bool result = tileAtPointAllowsCollisions(point);
    if (weak) point->put();
    return result;
}

bool VorBaseTilemap::tileAtPointAllowsCollisions(const Ref<VorPoint>& point) {
    int32_t index = getTileIndexByCoords(point);
    // This check has to come before the cell is read: cell gives 0 outside the grid, and the
    // answer would then be that of tile 0.
    if (index < 0 || index >= cellCount()) return false;
    return getTileCollisions(cell(index)) > 0;
}

Ref<VorRect> VorBaseTilemap::getBounds(Ref<VorRect> bounds) {
    // A rectangle passed in is overwritten and returned; otherwise one is taken from VorRect::get.
    if (!bounds) bounds = VorRect::get();
    bounds->set(x, y, get_width(), get_height());
    return bounds;
}

}  // namespace voruda::tile
