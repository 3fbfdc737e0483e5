/*
 * Converts between doubles, 32-bit integers and text with results defined for every input,
 * including overflow, NaN and a zero divisor. Integer work is done in unsigned or 64-bit form and
 * narrowed at the end, because signed overflow is undefined in C++. The two parsers scan by hand
 * for the longest numeric prefix.
 */
#include "runtime/Num.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace runtime {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int hexDigitOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The unsigned step keeps the low 32 bits, so 2147483648 becomes -2147483648.
int32_t Num::wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

int32_t Num::toIntWrapped(double value) {
    if (!std::isfinite(value)) return std::numeric_limits<int32_t>::min();
    double t = std::trunc(value);
    if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int32_t>(t);
    // fmod keeps the sign of t, so a negative remainder is lifted into 0 to 2^32 before the
    // unsigned cast. For example, -2147483649 becomes 2147483647, and 4294967297 becomes 1.
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

int32_t Num::floorInt(double value) { return toInt(std::floor(value)); }
int32_t Num::ceilInt(double value) { return toInt(std::ceil(value)); }
// Halves go toward positive infinity: 2.5 gives 3, while -2.5 gives -2.
int32_t Num::roundInt(double value) { return toInt(std::floor(value + 0.5)); }

int32_t Num::div(int32_t a, int32_t b) {
    if (b == 0) return 0;
    // INT32_MIN / -1 does not fit an int32 and can trap; neg wraps it back to INT32_MIN.
    if (b == -1) return neg(a);
    return a / b;
}

int32_t Num::mod(int32_t a, int32_t b) {
    // The remainder by -1 is zero for every a, and returning early avoids the undefined INT32_MIN
    // % -1.
    if (b == 0 || b == -1) return 0;
    return a % b;
}

std::optional<int32_t> Num::parseInt(std::string_view text) {
    uint32_t acc = 0;
    bool any = false;
    // Hexadecimal only at the very start: no white space or sign before the "0x".
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        for (std::size_t i = 2; i < text.size(); ++i) {
            const int d = hexDigitOf(text[i]);
            if (d < 0) break;
            // Unsigned accumulation wraps on overflow, so "0xFFFFFFFF" reads as -1.
            acc = acc * 16u + static_cast<uint32_t>(d);
            any = true;
        }
        if (!any) return std::nullopt;
        return static_cast<int32_t>(acc);
    }
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size() && isDigit(text[i]); ++i) {
        acc = acc * 10u + static_cast<uint32_t>(text[i] - '0');
        any = true;
    }
    if (!any) return std::nullopt;
    // Negating while still unsigned lets "-2147483648" through: 2^31 negated modulo 2^32 is
    // itself, which casts to INT32_MIN.
    if (negative) acc = 0u - acc;
    return static_cast<int32_t>(acc);
}

double Num::parseFloat(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Conversion starts after the sign, since from_chars rejects a leading plus.
    std::size_t digitsStart = i;
    bool any = false;
    while (i < text.size() && isDigit(text[i])) ++i, any = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, any = true;
    }
    if (!any) return std::numeric_limits<double>::quiet_NaN();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is taken only if a digit follows it; "1e+" therefore reads as 1, with i
        // still at the 'e'.
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && isDigit(text[e])) {
            i = e;
            while (i < text.size() && isDigit(text[i])) ++i;
        }
    }
    double result = 0;
    auto r = std::from_chars(text.data() + digitsStart, text.data() + i, result,
                             std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow gives infinity, underflow zero, as the C library would.
        bool tiny = false;
        for (std::size_t k = digitsStart; k < i && !tiny; ++k)
            if (text[k] == 'e' || text[k] == 'E') tiny = k + 1 < i && text[k + 1] == '-';
        result = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Applying the sign last makes "-0" yield negative zero.
    return negative ? -result : result;
}

std::string Num::format(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3", whereas
    // shortest gives "0.30000000000000004".
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

std::string Num::shortest(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool Num::isFinite(double value) { return std::isfinite(value); }

}  // namespace runtime
