/*
 * Turns any alignment word, or none, into one of four fixed words through a single lookup that
 * serves both directions, and publishes the words and the two mappings by name.
 */
#include "voruda/text/VorTextAlign.h"

#include "runtime/ClassBuilder.h"

namespace voruda::text {

const std::string VorTextAlign::LEFT = "left";
const std::string VorTextAlign::CENTER = "center";
const std::string VorTextAlign::RIGHT = "right";
const std::string VorTextAlign::JUSTIFY = "justify";

namespace {

// The null test has to come first because the loop dereferences `align`. A word that matches none
// of the four falls through to the last return, so "Center" with a capital gives "left".
std::string mapped(const std::optional<std::string>& align) {
    if (!align) return VorTextAlign::LEFT;
    for (const std::string* word :
         {&VorTextAlign::CENTER, &VorTextAlign::JUSTIFY, &VorTextAlign::LEFT, &VorTextAlign::RIGHT})
        if (*align == *word) return *word;
    return VorTextAlign::LEFT;
}

}  // namespace

std::string VorTextAlign::fromplatform(const std::optional<std::string>& align) { return mapped(align); }

std::string VorTextAlign::toplatform(const std::optional<std::string>& align) { return mapped(align); }

runtime::ClassInfo& VorTextAlign::staticClassInfo() {
    // Built by the lambda on the first call and kept, so each later call returns a reference to
    // the same object.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.text._VorText.VorTextAlign_Impl_", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticProperty("LEFT", +[] { return LEFT; })
            .staticProperty("CENTER", +[] { return CENTER; })
            .staticProperty("RIGHT", +[] { return RIGHT; })
            .staticProperty("JUSTIFY", +[] { return JUSTIFY; })
            .staticMethod("fromplatform", &VorTextAlign::fromplatform)
            .staticMethod("toplatform", &VorTextAlign::toplatform);
        return i;
    }();
    return info;
}

}  // namespace voruda::text
