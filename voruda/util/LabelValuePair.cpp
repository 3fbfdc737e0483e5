/*
 * Hands out label and value records from one shared pool and describes the class by name. A pair
 * is taken and filled by weak, read, and given back through put; its holder must then let go of
 * it, since a later weak may fill the same object again.
 */
#include "voruda/util/LabelValuePair.h"

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::util {

// A local static is built at the first call, so the pool is ready even for code that runs during
// static initialisation.
VorPool<LabelValuePair>& LabelValuePair::_pool() {
    static VorPool<LabelValuePair> pool;
    return pool;
}

runtime::Ref<LabelValuePair> LabelValuePair::weak(std::string label, runtime::Value value) {
    auto pair = _pool().get();
    pair->create(std::move(label), std::move(value));
    return pair;
}

LabelValuePair* LabelValuePair::create(std::string label_, runtime::Value value_) {
    label = std::move(label_);
    value = std::move(value_);
    return this;
}

void LabelValuePair::put() { _pool().put(selfAs<LabelValuePair>()); }

// Drops the value as well, so a cleared pair keeps no object alive.
void LabelValuePair::destroy() {
    label.reset();
    value = runtime::Value();
}

runtime::ClassInfo& LabelValuePair::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.LabelValuePair", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<LabelValuePair>(i)
            .field("label", &LabelValuePair::label)
            .field("value", &LabelValuePair::value)
            .method("create", &LabelValuePair::create)
            .method("put", &LabelValuePair::put)
            .method("destroy", &LabelValuePair::destroy)
            .staticMethod("weak", &LabelValuePair::weak)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
