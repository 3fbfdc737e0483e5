// The object's own storage (util::VorPartBlock): its points and its rectangle made in one block
// with it instead of taken from their pools.
#include "voruda/VorObject.h"

#include "voruda/util/VorPartBlock.h"

namespace voruda {

using math::VorPoint;
using math::VorRect;
using runtime::Ref;

Ref<VorPoint> VorObject::ownPoint(double x_, double y_) {
    Ref<VorPoint> point = _ownStorage ? _ownStorage->make<VorPoint>() : nullptr;
    if (!point) return VorPoint::get(x_, y_);
    _ownStorageExtent = static_cast<uint16_t>(_ownStorage->extent());
    point->_partOfObject = true;
    point->set(x_, y_);
    return point;
}

Ref<VorRect> VorObject::ownRect() {
    Ref<VorRect> rect = _ownStorage ? _ownStorage->make<VorRect>() : nullptr;
    if (!rect) return VorRect::get();
    _ownStorageExtent = static_cast<uint16_t>(_ownStorage->extent());
    rect->_partOfObject = true;
    return rect;
}

// The object's seven points and its rectangle.
std::size_t VorObject::ownStorageBytes() const {
    return 7 * util::VorPartBlock::bytesFor<VorPoint>() + util::VorPartBlock::bytesFor<VorRect>();
}

// The parts made there that nobody holds are gone with their references; those a caller holds
// keep the storage until they go too.
void VorObject::releaseOwnStorage() {
    if (!_ownStorage) return;
    util::VorPartBlock* storage = _ownStorage;
    _ownStorage = nullptr;
    _ownStorageExtent = 0;
    storage->release();
}

}  // namespace voruda
