#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/Convert.h"
#include "runtime/Value.h"

namespace voruda::util {

template <class Signature>
class VorCallbackSlot;

// A callback member that most objects leave empty: it holds its std::function in a block of its
// own, made when a callable is assigned, so an empty slot is one pointer instead of the
// function's 32 bytes. It is used as the function was: assigned from a callable or nullptr,
// tested as a bool, copied (the copy has its own function, as a copied std::function does) and
// turned into a std::function, which is how it is called.
template <class R, class... A>
class VorCallbackSlot<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    VorCallbackSlot() = default;
    VorCallbackSlot(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, VorCallbackSlot> &&
                                                std::is_constructible_v<Function, F&&>>>
    VorCallbackSlot(F&& f) {
        assign(Function(std::forward<F>(f)));
    }
    VorCallbackSlot(const VorCallbackSlot& other) {
        if (other.function_) function_ = std::make_unique<Function>(*other.function_);
    }
    VorCallbackSlot(VorCallbackSlot&&) noexcept = default;

    VorCallbackSlot& operator=(const VorCallbackSlot& other) {
        if (this != &other) function_ = other.function_ ? std::make_unique<Function>(*other.function_) : nullptr;
        return *this;
    }
    VorCallbackSlot& operator=(VorCallbackSlot&&) noexcept = default;
    VorCallbackSlot& operator=(std::nullptr_t) {
        function_.reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, VorCallbackSlot> &&
                                                std::is_constructible_v<Function, F&&>>>
    VorCallbackSlot& operator=(F&& f) {
        assign(Function(std::forward<F>(f)));
        return *this;
    }

    explicit operator bool() const { return function_ != nullptr; }
    // The slot is called through the function it gives. It has no call operator of its own, so
    // that a std::function made from it, in any form of initialisation, is this function (empty
    // for an empty slot) and not a wrapper around the slot.
    operator Function() const { return function_ ? *function_ : Function(); }
    Function function() const { return function_ ? *function_ : Function(); }

    friend bool operator==(const VorCallbackSlot& slot, std::nullptr_t) { return !slot.function_; }

private:
    // An empty function leaves the slot empty, so the slot is true exactly when it can be called.
    void assign(Function f) {
        if (f)
            function_ = std::make_unique<Function>(std::move(f));
        else
            function_.reset();
    }

    std::unique_ptr<Function> function_;
};

}  // namespace voruda::util

namespace runtime {

// By name a slot reads and writes as the std::function it holds.
template <class R, class... A>
struct ValueConv<voruda::util::VorCallbackSlot<R(A...)>> {
    static Value to(const voruda::util::VorCallbackSlot<R(A...)>& slot) {
        return ValueConv<std::function<R(A...)>>::to(slot.function());
    }
    static voruda::util::VorCallbackSlot<R(A...)> from(const Value& v) {
        return voruda::util::VorCallbackSlot<R(A...)>(ValueConv<std::function<R(A...)>>::from(v));
    }
};

}  // namespace runtime
