#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "runtime/Convert.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace voruda::util {

template <class Signature>
class VorCallbackSlot;

// The one type for a function the game stores in an object: a completion, a close callback, a
// listener. It holds its std::function in a block of its own, made when a callable is assigned,
// so an empty slot is one pointer instead of the function's 32 bytes.
//
// It is called through call(), which holds the block until the call returns: a callback that
// clears or replaces its slot, or destroys the slot's owner, frees nothing that still runs, and
// goes on using its captures. The hold is a count in the block, so a call allocates nothing.
// A block belongs to one slot (a copied slot copies the function, as a copied std::function
// does); the calls in progress are its only other holders, so the count needs no atomics.
//
// Besides it is used as the function was: assigned from a callable or nullptr, tested as a bool,
// and turned into a std::function (a copy of its own). It has no call operator, so that a
// std::function made from it, in any form of initialisation, is this function (empty for an
// empty slot) and not a wrapper around the slot.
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
        if (other.block_) block_ = new Block{other.block_->function};
    }
    VorCallbackSlot(VorCallbackSlot&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ~VorCallbackSlot() { release(std::exchange(block_, nullptr)); }

    VorCallbackSlot& operator=(const VorCallbackSlot& other) {
        if (this != &other) replace(other.block_ ? new Block{other.block_->function} : nullptr);
        return *this;
    }
    VorCallbackSlot& operator=(VorCallbackSlot&& other) noexcept {
        if (this != &other) replace(std::exchange(other.block_, nullptr));
        return *this;
    }
    VorCallbackSlot& operator=(std::nullptr_t) {
        replace(nullptr);
        return *this;
    }
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, VorCallbackSlot> &&
                                                std::is_constructible_v<Function, F&&>>>
    VorCallbackSlot& operator=(F&& f) {
        assign(Function(std::forward<F>(f)));
        return *this;
    }

    explicit operator bool() const { return block_ != nullptr; }

    // Runs the function, held until it returns; an empty slot throws std::bad_function_call, as
    // an empty std::function does.
    template <class... Args>
    R call(Args&&... args) const {
        if (!block_) throw std::bad_function_call();
        const Hold hold(block_);
        return hold.block->function(std::forward<Args>(args)...);
    }

    operator Function() const { return block_ ? block_->function : Function(); }
    Function function() const { return block_ ? block_->function : Function(); }

    friend bool operator==(const VorCallbackSlot& slot, std::nullptr_t) { return !slot.block_; }

private:
    struct Block {
        Function function;
        std::size_t holds = 1;
    };
    struct Hold {
        explicit Hold(Block* b) : block(b) { ++block->holds; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { release(block); }
        Block* block;
    };

    // GCC 12's optimiser, inlining a hold's release and then the slot's own on one block, sees
    // a path where the first deletes what the second reads; the counts rule it out (each holder
    // counts itself, so the first release leaves the block to the second), so that false report
    // is silenced here only.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    static void release(Block* block) {
        if (block && --block->holds == 0) delete block;
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

    // The slot holds its new block before the old one goes: the old function's captures may
    // run outside code as they are destroyed, and that code sees the slot as it now is.
    void replace(Block* block) { release(std::exchange(block_, block)); }

    // An empty function leaves the slot empty, so the slot is true exactly when it can be called.
    void assign(Function f) { replace(f ? new Block{std::move(f)} : nullptr); }

    Block* block_ = nullptr;
};

// The slot for a function value (runtime::Function), the form a callback set by name takes. A
// function value has an identity and is shared, so a copied slot shares it. It reads as a copy
// of the reference it holds (passed on, compared, tested), never as the reference itself: what
// is read holds the function, so even a call through it cannot free what runs. It is called
// through call() or callWith(), which hold the function until it returns.
template <>
class VorCallbackSlot<runtime::Function> {
public:
    using Function = runtime::Ref<runtime::Function>;

    VorCallbackSlot() = default;
    VorCallbackSlot(std::nullptr_t) {}
    VorCallbackSlot(Function f) : function_(std::move(f)) {}

    VorCallbackSlot& operator=(std::nullptr_t) {
        replace(nullptr);
        return *this;
    }
    VorCallbackSlot& operator=(Function f) {
        replace(std::move(f));
        return *this;
    }
    VorCallbackSlot(const VorCallbackSlot&) = default;
    VorCallbackSlot(VorCallbackSlot&&) noexcept = default;
    VorCallbackSlot& operator=(const VorCallbackSlot& other) {
        if (this != &other) replace(other.function_);
        return *this;
    }
    VorCallbackSlot& operator=(VorCallbackSlot&& other) noexcept {
        if (this != &other) replace(std::exchange(other.function_, nullptr));
        return *this;
    }

    explicit operator bool() const { return function_ != nullptr; }
    operator Function() const { return function_; }
    Function function() const { return function_; }

    // Runs the function, held until it returns; an empty slot throws std::bad_function_call.
    template <class... Args>
    runtime::Value call(Args&&... args) const {
        return callWith(runtime::Values{runtime::Value(std::forward<Args>(args))...});
    }
    runtime::Value callWith(const runtime::Values& args) const {
        if (!function_) throw std::bad_function_call();
        const Function held = function_;
        return held->call(args);
    }

    friend bool operator==(const VorCallbackSlot& slot, std::nullptr_t) { return !slot.function_; }
    friend bool operator==(const VorCallbackSlot& slot, const Function& f) { return slot.function_ == f; }
    friend bool operator==(const VorCallbackSlot& a, const VorCallbackSlot& b) {
        return a.function_ == b.function_;
    }

private:
    // As above: the slot holds its new function before the old one goes.
    void replace(Function f) { std::exchange(function_, std::move(f)); }

    Function function_;
};

}  // namespace voruda::util

namespace runtime {

template <>
struct ValueConv<voruda::util::VorCallbackSlot<Function>> {
    static Value to(const voruda::util::VorCallbackSlot<Function>& slot) {
        return ValueConv<Ref<Function>>::to(slot.function());
    }
    static voruda::util::VorCallbackSlot<Function> from(const Value& v) { return ValueConv<Ref<Function>>::from(v); }
};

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
