#pragma once

#include <optional>
#include <string>

#include "runtime/ClassInfo.h"

namespace voruda::text {

// A text's horizontal alignment, held as one of four words (any other text is allowed and lays
// out as "left"). The words are the platform text format's own, so both mappings are the same:
// each of the four maps to itself, compared case-sensitively, and anything else, null included,
// to "left".
class VorTextAlign {
public:
    static const std::string LEFT;
    static const std::string CENTER;
    static const std::string RIGHT;
    static const std::string JUSTIFY;

    static std::string fromplatform(const std::optional<std::string>& align);
    static std::string toplatform(const std::optional<std::string>& align);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::text
