/*
 * Converts between C++ types and Value through a specialisation picked at compile time; a type
 * that has none does not compile, since the general template is only declared. The converters for
 * optionals, vectors and functions hand each inner value to the converter of its own type, so they
 * nest. toValue and fromValue are the short ways in. functionOf and methodOf build on the function
 * converter and add an identity to its result.
 */
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace runtime {

// Conversions between typed C++ values and Values, used by the by-name tables and the dynamic
// boundaries. `from` is lenient: a Value of another kind gives the type's empty value.
template <class T, class Enable = void>
struct ValueConv;

template <>
struct ValueConv<Value> {
    static Value to(const Value& v) { return v; }
    static Value from(const Value& v) { return v; }
};
template <>
struct ValueConv<bool> {
    static Value to(bool v) { return Value(v); }
    static bool from(const Value& v) { return v.asBool(); }
};
template <>
struct ValueConv<int32_t> {
    static Value to(int32_t v) { return Value(v); }
    static int32_t from(const Value& v) { return v.asInt(); }
};
template <>
struct ValueConv<double> {
    static Value to(double v) { return Value(v); }
    static double from(const Value& v) { return v.isNull() ? 0.0 : v.asFloat(); }
};
template <>
struct ValueConv<std::string> {
    static Value to(const std::string& v) { return Value(v); }
    // Text passes unchanged and null becomes "", so the word for null never reaches a typed
    // string; other kinds give their printed form.
    static std::string from(const Value& v) { return v.isString() ? v.asString() : v.isNull() ? "" : v.toString(); }
};
template <class T>
struct ValueConv<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static Value to(const Ref<T>& v) { return Value(v); }
    static Ref<T> from(const Value& v) { return v.as<T>(); }
};
template <>
struct ValueConv<Ref<Function>> {
    static Value to(const Ref<Function>& v) { return Value(v); }
    static Ref<Function> from(const Value& v) { return v.asFunction(); }
};
template <>
struct ValueConv<Ref<Array>> {
    static Value to(const Ref<Array>& v) { return Value(v); }
    static Ref<Array> from(const Value& v) { return v.asArray(); }
};
template <>
struct ValueConv<Ref<AnonObject>> {
    static Value to(const Ref<AnonObject>& v) { return Value(v); }
    static Ref<AnonObject> from(const Value& v) { return v.asAnonObject(); }
};
template <>
struct ValueConv<Ref<EnumValue>> {
    static Value to(const Ref<EnumValue>& v) { return Value(v); }
    static Ref<EnumValue> from(const Value& v) { return v.asEnum(); }
};
template <DescribedEnum E>
struct ValueConv<E> {
    static Value to(E e) { return Value(enumValue(e)); }
    // Accepts a value of this very enumeration, told by the address of its descriptor, or a string
    // holding an enumerator's name. Everything else gives E{}, the enumerator numbered 0.
    static E from(const Value& v) {
        auto ev = v.asEnum();
        // The index is cast straight to E, so E's enumerators must be numbered as its EnumInfo
        // indexes them.
        if (ev && &ev->info() == &enumInfoOf(E{})) return static_cast<E>(ev->index());
        if (v.isString()) {
            int i = enumInfoOf(E{}).indexOf(v.asString());
            if (i >= 0) return static_cast<E>(i);
        }
        return E{};
    }
};
template <class T>
struct ValueConv<std::optional<T>> {
    static Value to(const std::optional<T>& v) { return v ? ValueConv<T>::to(*v) : Value(); }
    static std::optional<T> from(const Value& v) {
        // Tested before the inner converter, which would turn null into an ordinary value: for a
        // double, 0.0 instead of "absent".
        if (v.isNull()) return std::nullopt;
        return ValueConv<T>::from(v);
    }
};
template <class T>
struct ValueConv<std::vector<T>> {
    // Copies element by element into a new Array, so later changes to either side do not show in
    // the other.
    static Value to(const std::vector<T>& v) {
        auto a = Array::make();
        a->items.reserve(v.size());
        for (const auto& e : v) a->items.push_back(ValueConv<T>::to(e));
        return Value(a);
    }
    static std::vector<T> from(const Value& v) {
        std::vector<T> out;
        if (auto a = v.asArray())
            for (const auto& e : a->items) out.push_back(ValueConv<T>::from(e));
        return out;
    }
};
template <class R, class... A>
struct ValueConv<std::function<R(A...)>> {
    static Value to(const std::function<R(A...)>& f) {
        // An empty std::function becomes null, and `from` turns a null function back into an empty
        // one, so callers can still test for absence.
        if (!f) return Value();
        return Value(Function::make([f](const Values& args) -> Value {
            return invokeWith(f, args, std::index_sequence_for<A...>{});
        }));
    }
    static std::function<R(A...)> from(const Value& v) {
        auto fn = v.asFunction();
        if (!fn) return {};
        // The wrapper holds `fn` for as long as it exists. Each call converts the arguments to
        // Values and the result back to R; a void R drops the result.
        return [fn](A... args) -> R {
            Value result = fn->call(Values{ValueConv<std::decay_t<A>>::to(args)...});
            if constexpr (!std::is_void_v<R>) return ValueConv<std::decay_t<R>>::from(result);
        };
    }

private:
    template <std::size_t... I>
    static Value invokeWith(const std::function<R(A...)>& f, const Values& args,
                            std::index_sequence<I...>) {
        // Missing arguments are read as null and surplus ones are ignored. A function of (double,
        // std::string) called with just 2.5 receives 2.5 and "".
        auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : Value(); };
        // A void call has no result to convert, so it needs its own branch, which answers null.
        if constexpr (std::is_void_v<R>) {
            f(ValueConv<std::decay_t<A>>::from(arg(I))...);
            return Value();
        } else {
            return ValueConv<std::decay_t<R>>::to(f(ValueConv<std::decay_t<A>>::from(arg(I))...));
        }
    }
};

template <class T>
Value toValue(const T& v) {
    return ValueConv<std::decay_t<T>>::to(v);
}
// T appears only in the return type, so callers must name it: fromValue<double>(v).
template <class T>
T fromValue(const Value& v) {
    return ValueConv<T>::from(v);
}

// Function values with stable identity: the same free function, or the same method of the same
// object, makes equal function values. A bound method holds its object weakly.
template <class R, class... A>
Ref<Function> functionOf(R (*fn)(A...), std::string name = {}) {
    // `fn` must not be null: an empty std::function converts to the null Value, which leaves no
    // body to call.
    std::function<R(A...)> f = fn;
    Value wrapped = ValueConv<std::function<R(A...)>>::to(f);
    auto body = wrapped.asFunction();
    // The converted function serves only as the body; the outer one carries the identity, made
    // from `fn` with no object.
    return Function::make([body](const Values& args) { return body->call(args); },
                          FunctionId::of(nullptr, fn), std::move(name));
}

// T is deduced from both the reference and the method pointer, and the two must agree. A method
// declared in a base class has the base's pointer type and is rejected, as is a const method.
template <class T, class R, class... A>
Ref<Function> methodOf(const Ref<T>& object, R (T::*method)(A...), std::string name = {}) {
    WeakRef<T> weak = object;
    std::function<R(A...)> f = [weak, method](A... args) -> R {
        // The lock keeps the object alive during the call. Once the object is gone, a void method
        // does nothing and others return R{}, so R must be default-constructible.
        auto self = weak.lock();
        if constexpr (std::is_void_v<R>) {
            if (self) ((*self).*method)(std::forward<A>(args)...);
        } else {
            if (!self) return R{};
            return ((*self).*method)(std::forward<A>(args)...);
        }
    };
    auto body = ValueConv<std::function<R(A...)>>::to(f).asFunction();
    // The identity pairs the object's address with the method, so the same method of two objects
    // gives unequal functions.
    return Function::make([body](const Values& args) { return body->call(args); },
                          FunctionId::of(object.get(), method), std::move(name));
}

}  // namespace runtime
