/*
 * Compares ARGB pixels channel by channel for tests and words the failures in hex; single pixels
 * and whole pictures share one tolerance check, so alpha counts as much as colour.
 */
#include "tests/support/PixelAssert.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

std::string hexColor(uint32_t argb) {
    // Exactly fits 0x, eight digits and the terminating zero.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

namespace {

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Both channels become int before subtracting, since an unsigned difference would wrap:
        // 0x10 against 0x12 gives -2, which passes at tolerance 2 and fails at 1.
        int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(da) > tolerance) return false;
    }
    return true;
}

}  // namespace

::testing::AssertionResult pixelNear(uint32_t actual, uint32_t expected, int tolerance) {
    if (near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << hexColor(actual) << " differs from "
                                         << hexColor(expected) << " (tolerance " << tolerance
                                         << " per channel)";
}

::testing::AssertionResult pixelsNear(const std::vector<uint32_t>& actual,
                                      const std::vector<uint32_t>& expected, int width,
                                      int tolerance) {
    // Must come first, because the loop indexes expected by actual's size.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " pixels, expected " << expected.size();
    int bad = 0;
    std::string first;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (near(actual[i], expected[i], tolerance)) continue;
        // Every mismatch is counted, but only the first four are described, keeping the message
        // short.
        if (++bad <= 4) {
            // With width 960, index 965 reads (5, 1); a width of zero or less prints the plain
            // index in row 0 instead of dividing by it.
            first += "\n  (" + std::to_string(width > 0 ? int(i) % width : int(i)) + ", " +
                     std::to_string(width > 0 ? int(i) / width : 0) + "): " + hexColor(actual[i]) +
                     " expected " + hexColor(expected[i]);
        }
    }
    if (bad == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels differ (tolerance " << tolerance
                                         << " per channel):" << first;
}

}  // namespace testsupport
