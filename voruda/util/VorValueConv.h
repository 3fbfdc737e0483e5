#pragma once

#include <type_traits>

#include "runtime/Convert.h"

// By-name access to operations that return `this` as a plain pointer (chaining without a
// reference-count change): the pointer becomes a reference to the same object, or null when the
// object is not held by a Ref.
namespace runtime {

template <class T>
struct ValueConv<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Value to(T* v) {
        if (!v) return Value();
        return Value(std::static_pointer_cast<T>(v->weak_from_this().lock()));
    }
    static T* from(const Value& v) { return v.as<T>().get(); }
};

}  // namespace runtime
