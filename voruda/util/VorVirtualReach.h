#pragma once

namespace voruda::util {

// Which implementation a virtual call on an object reaches, so a hot path can do inline what a
// class's own implementation does and still call through the virtual table for every class that
// extends it. The function is read from the object's virtual table with GCC's bound member
// function extension; where the extension is missing, nothing is known to be reached and every
// call goes through the table. On the sprite bench (a subclass of VorSprite) every read off costs
// 503.2 instructions a sprite a frame, 18.7 of them the frame change's three, the rest the class
// facts' (read once an object), on which the plain update and draw rest.
//
//     VORUDA_IMPLEMENTATION(kOwnSetX, &VorObject::set_x)      // at namespace scope
//     if (util::reaches(object, &VorObject::set_x, kOwnSetX)) ...   // VorObject::set_x's work inline
template <class T, class R, class... A>
using Implementation = R (*)(T*, A...);

namespace detail {
template <class>
struct MemberTraits;
template <class T, class R, class... A>
struct MemberTraits<R (T::*)(A...)> {
    using Function = Implementation<T, R, A...>;
};
}  // namespace detail

#if defined(__GNUC__) && !defined(__clang__)
inline constexpr bool kReadsVirtualTable = true;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// The very function a member function names (the constant as a template argument: a member
// function pointer held in a variable would give the table slot of a virtual one instead).
template <auto member>
inline typename detail::MemberTraits<decltype(member)>::Function implementation() {
    return reinterpret_cast<typename detail::MemberTraits<decltype(member)>::Function>(member);
}
// Whether a virtual call of member on the object runs that function.
template <class T, class R, class... A>
inline bool reaches(T& object, R (T::*member)(A...), Implementation<T, R, A...> expected) {
    return reinterpret_cast<Implementation<T, R, A...>>(object.*member) == expected;
}
#pragma GCC diagnostic pop
// Declares `const auto name`, the function implementation<member>() names. GCC warns of the
// conversion where the template is used, so the declaration carries the pragmas.
#define VORUDA_IMPLEMENTATION(name, member)                                                          \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wpmf-conversions\"") const auto \
        name = ::voruda::util::implementation<member>();                                            \
    _Pragma("GCC diagnostic pop")
#else
inline constexpr bool kReadsVirtualTable = false;
template <auto member>
inline typename detail::MemberTraits<decltype(member)>::Function implementation() {
    return nullptr;
}
template <class T, class R, class... A>
inline bool reaches(T&, R (T::*)(A...), Implementation<T, R, A...>) {
    return false;
}
#define VORUDA_IMPLEMENTATION(name, member) const auto name = ::voruda::util::implementation<member>();
#endif

}  // namespace voruda::util
