#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include <string>

namespace testsupport {

// "0xAARRGGBB".
std::string hexColor(uint32_t argb);

// Passes when each of the four channels of actual is within tolerance of expected's.
::testing::AssertionResult pixelNear(uint32_t actual, uint32_t expected, int tolerance = 0);

// Whole-image comparison of row-major ARGB32 pixels (width × height of them). On failure it
// names the number of differing pixels and the first few with their positions.
::testing::AssertionResult pixelsNear(const std::vector<uint32_t>& actual,
                                      const std::vector<uint32_t>& expected, int width,
                                      int tolerance = 0);

}  // namespace testsupport
