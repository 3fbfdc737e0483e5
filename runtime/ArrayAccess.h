#pragma once

#include <cstdint>
#include <vector>

namespace runtime {

// Array reads and writes with the system's out-of-range rules: a read outside the array gives
// the element type's empty value (0, false, null), a write past the end grows the array and
// fills the gap with empty values. A negative write index is ignored.
class ArrayAccess {
public:
    template <class T>
    static T get(const std::vector<T>& v, int64_t index) {
        if (index < 0 || index >= static_cast<int64_t>(v.size())) return T{};
        return v[static_cast<std::size_t>(index)];
    }

    template <class T, class U>
    static void set(std::vector<T>& v, int64_t index, U&& value) {
        if (index < 0) return;
        auto i = static_cast<std::size_t>(index);
        if (i >= v.size()) v.resize(i + 1);
        v[i] = std::forward<U>(value);
    }
};

}  // namespace runtime
