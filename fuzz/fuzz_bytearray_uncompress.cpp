// Uncompresses any input as zlib and as raw deflate: a failure must be a runtime::Error that
// leaves the array as it was, a success a length within the maximum that compresses and
// uncompresses back to itself.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/utils/ByteArray.h"
#include "runtime/Error.h"

using platform::utils::ByteArray;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    for (const char* algorithm : {"zlib", "deflate"}) {
        auto array = ByteArray::fromBytes(bytes);
        try {
            array->uncompress(algorithm);
        } catch (const runtime::Error&) {
            if (array->data() != std::vector<uint8_t>(bytes.begin(), bytes.end())) __builtin_trap();
            continue;
        }
        int32_t length = array->get_length();
        if (length < 0 || length > ByteArray::kMaxLength || array->get_position() != 0) __builtin_trap();
        std::vector<uint8_t> plain = array->data();
        array->compress(algorithm);
        array->uncompress(algorithm);
        if (array->data() != plain) __builtin_trap();
    }
    return 0;
}
