#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace testsupport {

// What running a piece of code cost: the processor time of the calling thread (not wall time,
// so a busy machine does not make it fail) and, under AddressSanitizer, the most heap memory it
// held at once beyond what was held when it began.
struct Cost {
    double seconds = 0;
    std::optional<std::size_t> peakBytes;  // nothing when the heap cannot be watched
    // The heap memory still held at the end beyond what was held when it began (negative when
    // it freed more than it kept); nothing when the heap cannot be watched.
    std::optional<std::int64_t> keptBytes;
    // The heap allocations it made (on any thread); nothing when the heap cannot be watched.
    std::optional<std::int64_t> allocations;

    static Cost of(const std::function<void()>& run);

    // The bound for refusing hostile input of `inputBytes` bytes: within one second, and no
    // more than four times the input plus 16 MB.
    testing::AssertionResult refusesCheaply(std::size_t inputBytes) const;
};

}  // namespace testsupport
