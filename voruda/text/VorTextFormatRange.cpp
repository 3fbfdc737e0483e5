/*
 * Ties a shared format to a pair of bounds and registers both, with the constructor, by name.
 */
#include "voruda/text/VorTextFormatRange.h"

#include "runtime/ClassBuilder.h"
#include "voruda/text/VorTextFormat.h"

namespace voruda::text {

void VorTextFormatRange::construct(runtime::Ref<VorTextFormat> format_, int32_t start, int32_t end) {
    // Each range gets a bounds object of its own, so moving one leaves others with the same format
    // alone. The bounds are passed on as given, -1 included.
    range = runtime::make<util::VorRange<int32_t>>(start, end);
    format = std::move(format_);
}

runtime::ClassInfo& VorTextFormatRange::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.text._VorText.VorTextFormatRange", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorTextFormatRange>(i)
            .field("range", &VorTextFormatRange::range)
            .field("format", &VorTextFormatRange::format)
            .constructor<runtime::Ref<VorTextFormat>, int32_t, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::text
