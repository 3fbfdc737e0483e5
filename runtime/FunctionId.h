#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace runtime {

// What makes two callbacks "the same function": the same free function, or the same method
// bound to the same object, compare equal however often they are bound. Anything else (a lambda)
// gets a fresh identity of its own.
class FunctionId {
public:
    FunctionId() = default;

    static FunctionId unique();

    template <class F>
    static FunctionId of(const void* target, F code) {
        static_assert(sizeof(F) <= kCodeSize, "callable pointer too large for a function id");
        static_assert(std::is_trivially_copyable_v<F>);
        FunctionId id;
        id.target_ = target;
        std::memcpy(id.code_.data(), &code, sizeof(F));
        return id;
    }

    bool empty() const { return target_ == nullptr && serial_ == 0 && code_ == Code{}; }
    const void* target() const { return target_; }
    // Equal ids give equal hashes.
    std::size_t hash() const {
        std::size_t h = std::hash<const void*>{}(target_) ^ (std::hash<std::uint64_t>{}(serial_) * 0x9E3779B97F4A7C15ull);
        for (unsigned char c : code_) h = (h ^ c) * 0x100000001B3ull;
        return h;
    }

    friend bool operator==(const FunctionId& a, const FunctionId& b) {
        return a.target_ == b.target_ && a.serial_ == b.serial_ && a.code_ == b.code_;
    }

private:
    static constexpr std::size_t kCodeSize = 16;
    using Code = std::array<unsigned char, kCodeSize>;
    const void* target_ = nullptr;
    std::uint64_t serial_ = 0;
    Code code_{};
};

}  // namespace runtime
