/*
 * Holds a three-part version number and formats it for display. construct fills the numbers of one
 * object, while sha is static, so setting it changes the text of all of them.
 */
#include "voruda/system/VorVersion.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Str.h"

namespace voruda::system {

std::string VorVersion::sha;

void VorVersion::construct(int32_t major_, int32_t minor_, int32_t patch_) {
    major = major_;
    minor = minor_;
    patch = patch_;
}

std::string VorVersion::toString() const {
    std::string text = "VemoVoruda " + std::to_string(major) + "." + std::to_string(minor) + "." +
                       std::to_string(patch);
    // With sha 0123456789, version 1.2.3 prints as "VemoVoruda 1.2.3@0123456"; an empty sha leaves
    // out the "@" as well.
    if (!sha.empty()) text += "@" + runtime::Str::substr(sha, 0, 7);
    return text;
}

runtime::ClassInfo& VorVersion::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorVersion", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorVersion>(i)
            .constructor<int32_t, int32_t, int32_t>()
            .field("major", &VorVersion::major)
            .field("minor", &VorVersion::minor)
            .field("patch", &VorVersion::patch)
            .staticField("sha", &VorVersion::sha);
        return i;
    }();
    return info;
}

}  // namespace voruda::system
