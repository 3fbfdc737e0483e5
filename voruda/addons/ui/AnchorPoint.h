#pragma once

#include <string>

#include "runtime/Object.h"

namespace voruda::addons::ui {

// One axis of an anchor: the destination's side that is the reference point, the placed
// object's side (flush) that meets it, and an offset added afterwards. Side words: "left",
// "center", "right" on x; "top", "center", "bottom" on y.
class AnchorPoint : public runtime::Object {
    RUNTIME_CLASS(AnchorPoint)

public:
    void construct(double offset, const std::string& side, const std::string& flush);

    double offset = 0;
    std::string side;
    std::string flush;
};

}  // namespace voruda::addons::ui
