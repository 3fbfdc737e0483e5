/*
 * Passes every read and write straight to the owning display object and caches nothing, so
 * changing a returned matrix has no effect until it is set back.
 */
#include "platform/display/Transform.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform::display {

geom::Matrix Transform::get_matrix() const { return owner_->localMatrix(); }

void Transform::set_matrix(const geom::Matrix& m) { owner_->setLocalMatrix(m); }

geom::ColorTransform Transform::get_colorTransform() const { return owner_->colorTransform(); }

void Transform::set_colorTransform(const geom::ColorTransform& ct) { owner_->setColorTransform(ct); }

geom::Matrix Transform::get_concatenatedMatrix() const { return owner_->concatenatedMatrix(); }

geom::ColorTransform Transform::get_concatenatedColorTransform() const {
    geom::ColorTransform ct = owner_->colorTransform();
    // Goes from the nearest parent up to the root; an object without a parent yields its own
    // transform unchanged.
    for (auto p = owner_->get_parent(); p; p = p->get_parent()) ct.concat(p->colorTransform());
    return ct;
}

}  // namespace platform::display
