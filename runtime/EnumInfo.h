#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

class EnumValue;

// Describes one enumeration: its dotted name, its constructors in index order and the text
// form of its values. Constructors without arguments have one shared value each.
class EnumInfo {
public:
    struct Constructor {
        std::string name;
        int arity = 0;
    };

    // How a value reads as text: the constructor's name alone ("NONE"), or prefixed by the
    // enumeration's short name and a point ("VorTextBorderStyle.NONE"). Arguments follow in
    // parentheses either way.
    enum class TextForm { BARE, PREFIXED };

    EnumInfo(std::string name, std::vector<Constructor> constructors, TextForm form = TextForm::BARE);
    // Shorthand for an enumeration whose constructors take no arguments.
    EnumInfo(std::string name, std::vector<std::string> names, TextForm form = TextForm::BARE);

    const std::string& name() const { return name_; }
    std::string simpleName() const;
    TextForm textForm() const { return form_; }
    const std::vector<Constructor>& constructors() const { return constructors_; }
    int indexOf(const std::string& constructorName) const;  // -1 when absent

    // The shared value of an argument-less constructor.
    Ref<EnumValue> value(int index) const;
    // Resolution by name or index; errors: "Invalid enum constructor for ..." and
    // "Invalid enum arg count for ...".
    Ref<EnumValue> create(const std::string& constructorName, const Values& args = {}) const;
    Ref<EnumValue> createByIndex(int index, const Values& args = {}) const;

private:
    std::string name_;
    std::vector<Constructor> constructors_;
    TextForm form_ = TextForm::BARE;
    mutable std::vector<Ref<EnumValue>> shared_;
};

// One value of an enumeration: the constructor's index and its arguments.
// Its own weak reference lets its release wait for the next safe point (DeferredRelease).
class EnumValue : public std::enable_shared_from_this<EnumValue> {
public:
    EnumValue(const EnumInfo* info, int index, Values args)
        : info_(info), index_(index), args_(std::move(args)) {}

    const EnumInfo& info() const { return *info_; }
    int index() const { return index_; }
    const std::string& name() const { return info_->constructors()[index_].name; }
    const Values& args() const { return args_; }
    std::string toString() const;

private:
    const EnumInfo* info_;
    int index_;
    Values args_;
};

// Typed C++ enumerations tie themselves to their EnumInfo with a free function found by
// argument-dependent lookup: `const runtime::EnumInfo& enumInfoOf(MyEnum);`.
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { enumInfoOf(e) } -> std::same_as<const EnumInfo&>;
};

template <DescribedEnum E>
Ref<EnumValue> enumValue(E e) {
    return enumInfoOf(e).value(static_cast<int>(e));
}

}  // namespace runtime
