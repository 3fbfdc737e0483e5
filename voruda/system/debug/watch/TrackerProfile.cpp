/*
 * Keeps a class and two arrays together as one record and exposes them to the runtime. Both ways
 * of making a profile, from C++ or through the factory, end in construct, which only stores
 * references.
 */
#include "voruda/system/debug/watch/TrackerProfile.h"

#include "runtime/ClassBuilder.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::system::debug::watch {

using runtime::Ref;
using runtime::Value;

void TrackerProfile::construct(const runtime::ClassInfo* objectClass_, const Ref<runtime::Array>& variables_,
                               const Ref<runtime::Array>& extensions_) {
    objectClass = objectClass_;
    // The array is shared with the caller: a later change to its contents shows up in the profile
    // and in toString.
    variables = variables_;
    extensions = extensions_;
}

std::string TrackerProfile::toString() const {
    return util::VorStringUtil::getDebugString({util::LabelValuePair::weak("variables", Value(variables)),
                                                util::LabelValuePair::weak("extensions", Value(extensions))});
}

runtime::ClassInfo& TrackerProfile::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.watch.TrackerProfile", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<TrackerProfile>(i)
            .field("variables", &TrackerProfile::variables)
            .field("extensions", &TrackerProfile::extensions)
            .method("toString", &TrackerProfile::toString);
        // The class is a bare ClassInfo pointer, so it is registered by a getter and a setter that
        // convert it to and from a class value, unlike the two arrays.
        auto getClass = [](runtime::Object& o) { return Value(static_cast<TrackerProfile&>(o).objectClass); };
        auto setClass = [](runtime::Object& o, const Value& v) {
            static_cast<TrackerProfile&>(o).objectClass = v.asClass();
        };
        i.addField("objectClass", getClass, setClass);
        i.setFactory([](const runtime::Values& args) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(args, k); };
            // Arguments by position: class, variables, extensions.
            return runtime::make<TrackerProfile>(arg(0).asClass(), arg(1).asArray(), arg(2).asArray());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::watch
