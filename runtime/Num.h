#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

// The runtime's number rules, in one place so every layer agrees:
// - conversions to int32 wrap modulo 2^32; NaN and the infinities give INT32_MIN;
// - integer arithmetic that the system relies on wrapping wraps (no C++ overflow);
// - integer division and remainder by zero give 0 instead of trapping;
// - text forms never depend on the locale.
class Num {
public:
    static int32_t wrap(int64_t value);
    // Truncation toward zero. Inline for a value whose truncation is a 32-bit integer (NaN
    // fails both tests); any other goes through the wrapping conversion.
    static int32_t toInt(double value) {
        if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int32_t>(value);
        return toIntWrapped(value);
    }
    static int32_t toIntWrapped(double value);
    static int32_t floorInt(double value);
    static int32_t ceilInt(double value);
    static int32_t roundInt(double value);  // floor(value + 0.5): halves round up

    static int32_t add(int32_t a, int32_t b) { return wrap(int64_t{a} + b); }
    static int32_t sub(int32_t a, int32_t b) { return wrap(int64_t{a} - b); }
    static int32_t mul(int32_t a, int32_t b) { return wrap(int64_t{a} * b); }
    static int32_t neg(int32_t a) { return wrap(-int64_t{a}); }
    static int32_t div(int32_t a, int32_t b);  // truncating; b == 0 gives 0
    static int32_t mod(int32_t a, int32_t b);  // sign of a; b == 0 gives 0
    static int32_t shl(int32_t a, int32_t n) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31));
    }
    static int32_t shr(int32_t a, int32_t n) { return a >> (n & 31); }
    static int32_t ushr(int32_t a, int32_t n) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) >> (n & 31));
    }

    // Integer parse: hexadecimal digits after a "0x"/"0X" that begins the text; otherwise leading
    // white space, optional sign and decimal digits. Stops at the first other character; no
    // digits gives nothing.
    static std::optional<int32_t> parseInt(std::string_view text);
    // Float parse: leading white space, a decimal number with optional fraction and exponent;
    // stops at the first other character; no number gives NaN. "inf" and "nan" are not numbers.
    static double parseFloat(std::string_view text);

    // The one number-to-text form: "%.15g" (2.0 is "2", 0.5 is "0.5"); NaN is "NaN" and the
    // infinities are "Infinity" and "-Infinity".
    static std::string format(double value);
    static std::string format(int32_t value) { return std::to_string(value); }
    // The shortest text that reads back to the same double (serializer form).
    static std::string shortest(double value);

    static bool isFinite(double value);
    static bool isNaN(double value) { return value != value; }
};

}  // namespace runtime
