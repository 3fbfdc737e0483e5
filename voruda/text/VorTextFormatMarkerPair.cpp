/*
 * Holds a markup rule's format and marker just as they are given, null included, and registers
 * both fields and the constructor by name.
 */
#include "voruda/text/VorTextFormatMarkerPair.h"

#include "runtime/ClassBuilder.h"
#include "voruda/text/VorTextFormat.h"

namespace voruda::text {

void VorTextFormatMarkerPair::construct(runtime::Ref<VorTextFormat> format_, std::optional<std::string> marker_) {
    // Only the reference moves; the format object stays shared with its other holders, so a later
    // change to it shows through this rule too.
    format = std::move(format_);
    marker = std::move(marker_);
}

runtime::ClassInfo& VorTextFormatMarkerPair::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.text.VorTextFormatMarkerPair", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorTextFormatMarkerPair>(i)
            .field("format", &VorTextFormatMarkerPair::format)
            .field("marker", &VorTextFormatMarkerPair::marker)
            .constructor<runtime::Ref<VorTextFormat>, std::optional<std::string>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::text
