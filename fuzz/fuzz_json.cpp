// Reads any input with the JSON reader and walks whatever it read through the field and key
// readers; nothing may crash, hang or leak, and every failure must be a runtime::Exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    runtime::Value value;
    try {
        value = runtime::Json::parse(input);
    } catch (const runtime::Exception&) {
        return 0;
    }
    std::vector<runtime::Value> pending{value};
    while (!pending.empty()) {
        runtime::Value v = pending.back();
        pending.pop_back();
        if (auto array = v.asArray()) {
            for (const runtime::Value& item : array->items) pending.push_back(item);
        } else if (v.isAnonObject()) {
            for (const std::string& key : runtime::Json::keys(v)) {
                if (!v.asAnonObject()->has(key)) __builtin_trap();
                pending.push_back(runtime::Json::field(v, key));
            }
        } else {
            (void)v.toString();
        }
    }
    return 0;
}
