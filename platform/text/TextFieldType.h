#pragma once

#include "runtime/EnumInfo.h"

namespace platform::text {

// DYNAMIC fields show text set by the program; INPUT fields are meant for typing. The field
// keeps the value; text entry itself is the toolkit's.
enum class TextFieldType {
    DYNAMIC,
    INPUT,
};

// "platform.text.TextFieldType", constructors in the order above.
const runtime::EnumInfo& enumInfoOf(TextFieldType);

}  // namespace platform::text
