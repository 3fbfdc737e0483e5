#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::addons::ui {

// An identifier and the text shown for it, as drop-down menus keep their entries. Either text
// may be absent (set by name); the comparisons sort an absent text before every present one
// and present texts byte by byte ("Apple" before "apple", "item10" before "item9").
class StrNameLabel : public runtime::Object {
    RUNTIME_CLASS(StrNameLabel)

public:
    using OptString = std::optional<std::string>;

    // An absent argument gives the empty text.
    void construct(const OptString& name = std::nullopt, const OptString& label = std::nullopt);

    runtime::Ref<StrNameLabel> copy() const;
    // "(name: a | label: b)".
    std::string toString() const override;

    // −1, 0 or 1, for ascending sorts.
    static int32_t sortByLabel(const runtime::Ref<StrNameLabel>& a, const runtime::Ref<StrNameLabel>& b);
    static int32_t sortByName(const runtime::Ref<StrNameLabel>& a, const runtime::Ref<StrNameLabel>& b);

    OptString name = std::string();
    OptString label = std::string();
};

}  // namespace voruda::addons::ui
