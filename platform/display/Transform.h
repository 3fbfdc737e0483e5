#pragma once

#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"

namespace platform::display {

class DisplayObject;

// A display object's `transform`: its matrix and colour transform, read as copies and written
// back through the object. Lives inside its object, so the back pointer never dangles.
class Transform {
public:
    explicit Transform(DisplayObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    geom::Matrix get_matrix() const;
    void set_matrix(const geom::Matrix& m);
    geom::ColorTransform get_colorTransform() const;
    void set_colorTransform(const geom::ColorTransform& ct);
    // From the object's coordinates to the stage's.
    geom::Matrix get_concatenatedMatrix() const;
    // The object's colour transform followed by its ancestors'.
    geom::ColorTransform get_concatenatedColorTransform() const;

private:
    DisplayObject* owner_;
};

}  // namespace platform::display
