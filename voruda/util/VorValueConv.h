#pragma once

#include <memory>
#include <type_traits>

#include "runtime/Convert.h"
#include "voruda/util/VorColor.h"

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

// By-name access to objects held through one of their interfaces (a widget as the toolkit's
// widget interface): the object itself travels, and an object that does not implement the
// interface reads back as null.
template <class T>
struct ValueConv<Ref<T>, std::enable_if_t<std::is_polymorphic_v<T> && !std::is_base_of_v<Object, T>>> {
    static Value to(const Ref<T>& v) { return Value(std::dynamic_pointer_cast<Object>(v)); }
    static Ref<T> from(const Value& v) { return std::dynamic_pointer_cast<T>(v.asObject()); }
};

// By-name access to colours: a colour travels as its 32-bit value (an Int; a Float such as
// 4278190080 wraps to the same bits).
template <>
struct ValueConv<voruda::util::VorColor> {
    static Value to(voruda::util::VorColor v) { return Value(v.value); }
    static voruda::util::VorColor from(const Value& v) { return voruda::util::VorColor(v.asInt()); }
};

}  // namespace runtime
