#pragma once

#include <optional>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::text {

class VorTextFormat;

// A markup rule: the text between two occurrences of `marker` takes `format`
// (VorText::applyMarkup). The marker's length counts characters.
class VorTextFormatMarkerPair : public runtime::Object {
    RUNTIME_CLASS(VorTextFormatMarkerPair)

public:
    void construct(runtime::Ref<VorTextFormat> format, std::optional<std::string> marker);

    runtime::Ref<VorTextFormat> format;
    std::optional<std::string> marker;
};

}  // namespace voruda::text
