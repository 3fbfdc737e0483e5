/*
 * Holds the offset, side and flush of one axis as plain data and registers them by name.
 */
#include "voruda/addons/ui/AnchorPoint.h"

#include "runtime/ClassBuilder.h"

namespace voruda::addons::ui {

// The words are stored unchecked; Anchor compares them when it places something, so an unknown
// word raises no error here.
void AnchorPoint::construct(double offset_, const std::string& side_, const std::string& flush_) {
    offset = offset_;
    side = side_;
    flush = flush_;
}

runtime::ClassInfo& AnchorPoint::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.AnchorPoint", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<AnchorPoint>(i)
            .field("offset", &AnchorPoint::offset)
            .field("side", &AnchorPoint::side)
            .field("flush", &AnchorPoint::flush)
            .constructor<double, std::string, std::string>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
