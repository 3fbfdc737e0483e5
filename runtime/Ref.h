#pragma once

#include <memory>
#include <utility>

#include "runtime/DeferredRelease.h"

namespace runtime {

// Shared ownership is the rule for every engine, toolkit, game and display object.
// References that point back up the ownership tree use WeakRef (or a raw pointer when the
// owner provably outlives the holder).
template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using WeakRef = std::weak_ptr<T>;

namespace detail {

// An object of the object model in memory from the given allocator, its C++ constructor given
// the arguments: the one way objects are made (make, allocateMake and the runtime's own classes
// whose constructors take their state). Its release waits while a call into the engine runs
// (DeferredRelease).
template <class T, class Alloc, class... CtorArgs>
Ref<T> allocateObject(const Alloc& alloc, CtorArgs&&... args) {
    using Inner = typename std::allocator_traits<Alloc>::template rebind_alloc<T>;
    return std::allocate_shared<T>(DeferringAllocator<Inner>(Inner(alloc)), std::forward<CtorArgs>(args)...);
}

// As allocateObject, from the ordinary heap.
template <class T, class... CtorArgs>
Ref<T> newObject(CtorArgs&&... args) {
    return allocateObject<T>(std::allocator<T>(), std::forward<CtorArgs>(args)...);
}

// Runs `construct(args...)` on a freshly allocated object (see make).
template <class T, class... Args>
Ref<T> constructMade(Ref<T> object, Args&&... args) {
    if constexpr (requires { object->construct(std::forward<Args>(args)...); }) {
        try {
            object->construct(std::forward<Args>(args)...);
        } catch (...) {
            if constexpr (requires { object->destroy(); }) {
                try {
                    object->destroy();
                } catch (...) {
                }
            }
            throw;
        }
    } else {
        static_assert(sizeof...(Args) == 0, "make<T>(args...) needs a matching T::construct");
    }
    return object;
}

}  // namespace detail

// Two-phase creation: the C++ constructor only sets member defaults, then `construct(args...)`
// runs the class's real initialisation, so virtual calls made there reach the most derived
// override. If `construct` throws, the half-built object is destroyed (when it can be) and the
// error goes on.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return detail::constructMade(detail::newObject<T>(), std::forward<Args>(args)...);
}

// As make, with the object and its reference counts in memory from the given allocator.
template <class T, class Alloc, class... Args>
Ref<T> allocateMake(const Alloc& alloc, Args&&... args) {
    return detail::constructMade(detail::allocateObject<T>(alloc), std::forward<Args>(args)...);
}

template <class T, class U>
Ref<T> cast(const Ref<U>& from) {
    return std::dynamic_pointer_cast<T>(from);
}

}  // namespace runtime
