#pragma once

#include <exception>
#include <utility>

namespace voruda::util {

// Calls into outside code (a callback, a listener, a member a game overrides) that must not
// leave the engine half-way when they throw (docs/architecture.md, decision 1).
//
// A step that hands control to several of them runs each through `run`: one that throws does
// not stop the rest, and the first error goes on from `finish`, once the step has ended. A call
// whose outside code is to see the step before its end (a completion that reads the object it is
// given) ends it through `thenEnd`, which records the end however the outside code leaves.
class VorOutsideCalls {
public:
    VorOutsideCalls() = default;
    VorOutsideCalls(const VorOutsideCalls&) = delete;
    VorOutsideCalls& operator=(const VorOutsideCalls&) = delete;

    template <class Call>
    void run(Call&& call) noexcept {
        try {
            std::forward<Call>(call)();
        } catch (...) {
            if (!first_) first_ = std::current_exception();
        }
    }

    // Throws the first error a call of `run` gave, if any.
    void finish();

    // Runs `outside`, then `end`; when `outside` throws, `end` runs before the error goes on.
    template <class Outside, class End>
    static void thenEnd(Outside&& outside, End&& end) {
        try {
            std::forward<Outside>(outside)();
        } catch (...) {
            end();
            throw;
        }
        end();
    }

private:
    std::exception_ptr first_;
};

}  // namespace voruda::util
