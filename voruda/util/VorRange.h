#pragma once

#include <optional>
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Object.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::util {

// A start/end pair with a flag its users read and write. `end` is `start` when not given.
template <class T>
class VorRange : public runtime::Object {
public:
    static runtime::ClassInfo& staticClassInfo();
    const runtime::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void construct(T start_ = T{}, std::optional<T> end_ = std::nullopt) { set(std::move(start_), std::move(end_)); }

    VorRange* set(T start_, std::optional<T> end_ = std::nullopt) {
        start = start_;
        end = end_ ? *end_ : start_;
        return this;
    }

    // Numbers by value, texts by content, objects by identity; `active` is not compared.
    bool equals(const runtime::Ref<VorRange>& range) const {
        return range && start == range->start && end == range->end;
    }

    std::string toString() const override {
        return VorStringUtil::getDebugString(
            {LabelValuePair::weak("start", runtime::toValue(start)), LabelValuePair::weak("end", runtime::toValue(end))});
    }

    T start{};
    T end{};
    bool active = true;
};

// One descriptor per element type; the registry names the integer range, the type of the text
// formats' ranges.
template <class T>
runtime::ClassInfo& VorRange<T>::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorRange", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorRange>(i)
            .field("start", &VorRange::start)
            .field("end", &VorRange::end)
            .field("active", &VorRange::active)
            .method("set", &VorRange::set)
            .method("equals", &VorRange::equals)
            .method("toString", &VorRange::toString)
            .template constructor<T, std::optional<T>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::util
