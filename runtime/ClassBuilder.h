/*
 * Turns typed member and function pointers into lambdas that a ClassInfo stores under names, so
 * code holding only Values can read, write, call and create. Incoming Values are converted with
 * fromValue and results go back through toValue. Methods, static methods and typed constructors
 * share detail::invoke for this. Registering calls return the builder so they chain, and the
 * lambdas copy the pointers they need, so the builder itself can be a temporary.
 */
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"

namespace runtime {

namespace detail {

// Left undefined, so a pointer that matches neither specialization, such as one to a noexcept
// method, fails to compile.
template <class M>
struct MethodTraits;
// Parameter types are decayed: a const std::string& parameter is converted as a std::string, a
// temporary that lives until the call ends.
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};
// A const method takes its traits from the non-const form, so the rest needs no second case.
template <class C, class R, class... A>
struct MethodTraits<R (C::*)(A...) const> : MethodTraits<R (C::*)(A...)> {};

template <class F>
struct FreeTraits;
template <class R, class... A>
struct FreeTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};

// When a two-parameter method gets one argument, index 1 reads as null here instead of running
// past the end.
inline Value argAt(const Values& args, std::size_t i) { return i < args.size() ? args[i] : Value(); }

// Expands one conversion per index in I, which covers the parameters and not the arguments passed,
// so surplus arguments are ignored.
template <class Args, class Call, std::size_t... I>
Value invoke(Call&& call, const Values& args, std::index_sequence<I...>) {
    using R = decltype(call(fromValue<std::tuple_element_t<I, Args>>(argAt(args, I))...));
    // A void result can't be handed to toValue, so such a call runs as a statement and answers
    // null.
    if constexpr (std::is_void_v<R>) {
        call(fromValue<std::tuple_element_t<I, Args>>(argAt(args, I))...);
        return Value();
    } else {
        return toValue(call(fromValue<std::tuple_element_t<I, Args>>(argAt(args, I))...));
    }
}

}  // namespace detail

// Typed registration of a class's by-name tables:
//   ClassBuilder<VorPoint>(info).property("x", &VorPoint::get_x, &VorPoint::set_x)
//                               .field("active", &VorPoint::active)
//                               .method("put", &VorPoint::put)
//                               .constructor<double, double>();
// Missing call arguments arrive as null and convert to the parameter type's empty value.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M>
    ClassBuilder& field(const std::string& name, M T::*member) {
        // The cast is unchecked, here and in the other instance lambdas: the object passed in must
        // be a T.
        info_.addField(
            name, [member](Object& o) { return toValue(static_cast<T&>(o).*member); },
            [member](Object& o, const Value& v) {
                static_cast<T&>(o).*member = fromValue<std::decay_t<M>>(v);
            });
        return *this;
    }

    template <class M>
    ClassBuilder& readOnlyField(const std::string& name, M T::*member) {
        info_.addProperty(name, [member](Object& o) { return toValue(static_cast<T&>(o).*member); });
        return *this;
    }

    // An accessor property without storage of its own (or whose storage is private).
    template <class G, class S = std::nullptr_t>
    ClassBuilder& property(const std::string& name, G getter, S setter = nullptr) {
        info_.addProperty(name, getterOf(getter), setterOf(setter));
        return *this;
    }

    // An accessor property backed by a field: by-name field access reaches `storage` directly.
    template <class G, class S, class M>
    ClassBuilder& property(const std::string& name, G getter, S setter, M T::*storage) {
        // The last two lambdas go around the accessors, so a write through them doesn't run the
        // setter or its side effects.
        info_.addProperty(
            name, getterOf(getter), setterOf(setter),
            [storage](Object& o) { return toValue(static_cast<T&>(o).*storage); },
            [storage](Object& o, const Value& v) {
                static_cast<T&>(o).*storage = fromValue<std::decay_t<M>>(v);
            });
        return *this;
    }

    template <class M>
    ClassBuilder& method(const std::string& name, M method) {
        using Traits = detail::MethodTraits<M>;
        // The stored lambda owns a copy of the method pointer. The inner call captures by
        // reference, which holds because invoke finishes with it before this lambda returns.
        info_.addMethod(name, [method](Object& o, const Values& args) {
            T& self = static_cast<T&>(o);
            auto call = [&](auto&&... a) -> decltype(auto) {
                return (self.*method)(std::forward<decltype(a)>(a)...);
            };
            return detail::invoke<typename Traits::Args>(
                call, args, std::make_index_sequence<std::tuple_size_v<typename Traits::Args>>{});
        });
        return *this;
    }

    template <class V>
    ClassBuilder& staticField(const std::string& name, V* storage) {
        // Only the pointer is kept, so the variable must outlive the registration; a read sees its
        // value at that moment.
        info_.addStatic(
            name, [storage] { return toValue(*storage); },
            [storage](const Value& v) { *storage = fromValue<std::decay_t<V>>(v); });
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    ClassBuilder& staticProperty(const std::string& name, G getter, S setter = nullptr) {
        ClassInfo::StaticSetter set;
        // Without a setter, S is nullptr_t, for which FreeTraits has no definition, so Arg may be
        // named only inside this branch.
        if constexpr (!std::is_null_pointer_v<S>) {
            using Arg = std::tuple_element_t<0, typename detail::FreeTraits<S>::Args>;
            set = [setter](const Value& v) { setter(fromValue<Arg>(v)); };
        }
        info_.addStatic(name, [getter] { return toValue(getter()); }, std::move(set));
        return *this;
    }

    template <class F>
    ClassBuilder& staticMethod(const std::string& name, F fn) {
        using Traits = detail::FreeTraits<F>;
        info_.addStaticMethod(name, [fn](const Values& args) {
            auto call = [&](auto&&... a) -> decltype(auto) { return fn(std::forward<decltype(a)>(a)...); };
            return detail::invoke<typename Traits::Args>(
                call, args, std::make_index_sequence<std::tuple_size_v<typename Traits::Args>>{});
        });
        return *this;
    }

    // By-name creation: make<T>(args...) with the listed parameter types.
    template <class... A>
    ClassBuilder& constructor() {
        // The parameter types are listed by the caller because a constructor has no pointer to
        // deduce them from. invoke wraps the new object in a Value, and asObject takes it out
        // again as the reference a factory returns.
        info_.setFactory([](const Values& args) -> Ref<Object> {
            auto call = [](auto&&... a) { return make<T>(std::forward<decltype(a)>(a)...); };
            return detail::invoke<std::tuple<A...>>(call, args, std::index_sequence_for<A...>{})
                .asObject();
        });
        return *this;
    }

    // Creation with member defaults only, for the serializer's data classes.
    ClassBuilder& emptyConstructor() {
        info_.setEmptyFactory([]() -> Ref<Object> { return detail::newObject<T>(); });
        return *this;
    }

    ClassInfo& info() { return info_; }

private:
    template <class G>
    static ClassInfo::Getter getterOf(G getter) {
        return [getter](Object& o) { return toValue((static_cast<T&>(o).*getter)()); };
    }
    template <class S>
    static ClassInfo::Setter setterOf(S setter) {
        // The default nullptr setter of property ends here as an empty Setter.
        if constexpr (std::is_null_pointer_v<S>) {
            return {};
        } else {
            using Arg = std::tuple_element_t<0, typename detail::MethodTraits<S>::Args>;
            return [setter](Object& o, const Value& v) { (static_cast<T&>(o).*setter)(fromValue<Arg>(v)); };
        }
    }

    // Held by reference, so the ClassInfo must outlive the builder.
    ClassInfo& info_;
};

}  // namespace runtime
