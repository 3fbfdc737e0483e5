#pragma once

#include <cstddef>

namespace runtime {

// The bounds of one serialized text, shared by the writer and the reader: Serializer refuses to
// write whatever Unserializer would refuse to read, so a text that was written can always be
// read back.
struct SerialLimits {
    // Containers and enum arguments nested inside one another.
    int maxDepth = 512;
    // Nulls produced by runs ("u" counts) in one text.
    std::size_t maxNullRun = std::size_t{1} << 20;
    // Bytes copied by string back-references in one text.
    std::size_t maxCopiedStringBytes = std::size_t{1} << 26;
    // Values one text produces (every value written or read, nested ones included; the nulls of
    // runs are counted by maxNullRun instead).
    std::size_t maxValues = std::size_t{1} << 18;
};

}  // namespace runtime
