/*
 * Looks up an enumeration's constructors by name or index and hands out their values. create turns
 * a name into an index for createByIndex, which checks the argument count, then takes the shared
 * value from value() for arity 0 or builds a new object otherwise. Each value points back at its
 * EnumInfo, without owning it, for its name and text form, so the EnumInfo must stay alive and in
 * place while its values are used.
 */
#include "runtime/EnumInfo.h"

#include "runtime/ThrownValue.h"

namespace runtime {

EnumInfo::EnumInfo(std::string name, std::vector<Constructor> constructors, TextForm form)
    : name_(std::move(name)), constructors_(std::move(constructors)), form_(form) {}

EnumInfo::EnumInfo(std::string name, std::vector<std::string> names, TextForm form)
    : name_(std::move(name)), form_(form) {
    for (auto& n : names) constructors_.push_back({std::move(n), 0});
}

std::string EnumInfo::simpleName() const {
    auto dot = name_.rfind('.');
    // "ui.Align" gives "Align"; a name without a point is returned whole.
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

int EnumInfo::indexOf(const std::string& constructorName) const {
    for (std::size_t i = 0; i < constructors_.size(); ++i)
        if (constructors_[i].name == constructorName) return static_cast<int>(i);
    return -1;
}

Ref<EnumValue> EnumInfo::value(int index) const {
    if (index < 0 || index >= static_cast<int>(constructors_.size()))
        throw ThrownValue("Invalid enum index for " + name_ + ": " + std::to_string(index));
    // The slots are made on the first request and filled one by one as each index is first asked
    // for, so repeated calls give the same object.
    if (shared_.empty()) shared_.resize(constructors_.size());
    auto& slot = shared_[static_cast<std::size_t>(index)];
    if (!slot) slot = detail::newObject<EnumValue>(this, index, Values{});
    return slot;
}

Ref<EnumValue> EnumInfo::create(const std::string& constructorName, const Values& args) const {
    int index = indexOf(constructorName);
    if (index < 0) throw ThrownValue("Invalid enum constructor for " + name_ + ": " + constructorName);
    return createByIndex(index, args);
}

Ref<EnumValue> EnumInfo::createByIndex(int index, const Values& args) const {
    if (index < 0 || index >= static_cast<int>(constructors_.size()))
        throw ThrownValue("Invalid enum index for " + name_ + ": " + std::to_string(index));
    const Constructor& c = constructors_[static_cast<std::size_t>(index)];
    if (static_cast<int>(args.size()) != c.arity)
        throw ThrownValue("Invalid enum arg count for " + c.name + ": expected " +
                          std::to_string(c.arity) + ", got " + std::to_string(args.size()));
    if (c.arity == 0) return value(index);
    return detail::newObject<EnumValue>(this, index, args);
}

std::string EnumValue::toString() const {
    std::string out = info_->textForm() == EnumInfo::TextForm::PREFIXED ? info_->simpleName() + "." + name() : name();
    // Without arguments there are no parentheses; two arguments 3 and 4 read as "Name(3,4)".
    if (args_.empty()) return out;
    out += "(";
    for (std::size_t i = 0; i < args_.size(); ++i) {
        if (i) out += ",";
        out += args_[i].toString();
    }
    return out + ")";
}

}  // namespace runtime
