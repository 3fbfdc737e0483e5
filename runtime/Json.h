#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

// The JSON reader. Objects become AnonObjects that keep their keys in document order (a key
// written twice keeps its first place and its last value), arrays become Arrays, numbers
// written as integers that fit an int32 become Int and all others Float, true/false Bool and
// null null. Strings are UTF-8; a \u escape of a lone surrogate reads as U+FFFD.
//
// Malformed text throws a ThrownValue whose text says what was found and where
// ("JSON parse error: unexpected '}' at line 1, column 9"). Nesting deeper than kMaxDepth
// arrays and objects is refused the same way.
class Json {
public:
    static constexpr int kMaxDepth = 512;

    // Reads one value from the start of text (a byte order mark and white space before it
    // skipped); whatever follows that first complete value is not examined.
    static Value parse(std::string_view text);

    // A field of a parsed object by name; null when the value is no object or has no such field.
    static Value field(const Value& object, const std::string& name);
    // The keys of a parsed object in document order; empty for any other value.
    static std::vector<std::string> keys(const Value& object);
};

}  // namespace runtime
