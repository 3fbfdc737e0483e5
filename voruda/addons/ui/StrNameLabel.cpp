/*
 * Holds two optional texts, copies and prints them, and orders such pairs for sorting. Both sort
 * functions reduce a null pair to an absent text and pass on to one comparison, so the rules for
 * absence and byte order live in one place.
 */
#include "voruda/addons/ui/StrNameLabel.h"

#include <vector>

#include "runtime/ClassBuilder.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::addons::ui {

namespace {

int32_t strNameLabelCompare(const StrNameLabel::OptString& a, const StrNameLabel::OptString& b) {
    // With one side absent the present one is greater; two absent texts are equal, which also
    // keeps the dereference below valid.
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    // std::string compares its bytes as unsigned char.
    const int c = a->compare(*b);
    // compare promises a sign but no magnitude, so the result is cut to -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

runtime::Value strNameLabelText(const StrNameLabel::OptString& s) { return s ? runtime::Value(*s) : runtime::Value(); }

}  // namespace

void StrNameLabel::construct(const OptString& name_, const OptString& label_) {
    // Both fields are present after this; a field becomes absent when it is assigned so later.
    name = name_.value_or("");
    label = label_.value_or("");
}

runtime::Ref<StrNameLabel> StrNameLabel::copy() const {
    auto pair = runtime::make<StrNameLabel>();
    // The fields are assigned directly because construct would turn an absent text into an empty
    // one.
    pair->name = name;
    pair->label = label;
    return pair;
}

std::string StrNameLabel::toString() const {
    return util::VorStringUtil::getDebugString({util::LabelValuePair::weak("name", strNameLabelText(name)),
                                                util::LabelValuePair::weak("label", strNameLabelText(label))});
}

int32_t StrNameLabel::sortByLabel(const runtime::Ref<StrNameLabel>& a, const runtime::Ref<StrNameLabel>& b) {
    return strNameLabelCompare(a ? a->label : std::nullopt, b ? b->label : std::nullopt);
}

int32_t StrNameLabel::sortByName(const runtime::Ref<StrNameLabel>& a, const runtime::Ref<StrNameLabel>& b) {
    return strNameLabelCompare(a ? a->name : std::nullopt, b ? b->name : std::nullopt);
}

runtime::ClassInfo& StrNameLabel::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.StrNameLabel", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<StrNameLabel>(i)
            .field("name", &StrNameLabel::name)
            .field("label", &StrNameLabel::label)
            .method("copy", &StrNameLabel::copy)
            .method("toString", &StrNameLabel::toString)
            .staticMethod("sortByLabel", &StrNameLabel::sortByLabel)
            .staticMethod("sortByName", &StrNameLabel::sortByName)
            .constructor<OptString, OptString>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
