/*
 * Tests, compares, formats and converts texts: numbers, hexadecimal, percentages, letter case,
 * build keywords and compass directions. The comparisons share uCompare, which takes the operator
 * as text, and the capitalising modes build on FU. Bad input is answered by false, NaN or an
 * unchanged text, except for hexadecimal digits, which throw.
 */
#include "voruda/addons/ui/U.h"

#include <limits>

#include "runtime/Num.h"
#include "runtime/Regex.h"
#include "runtime/Str.h"
#include "runtime/ThrownValue.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Ref;
using runtime::Str;

// Texts and numbers -------------------------------------------------------------------------------

namespace {

Ref<runtime::Regex> uRegex(const char* pattern) { return runtime::make<runtime::Regex>(pattern); }

// An operator not listed gives false, just as a failed comparison does. With acceptLoose, = and
// !== are also understood as equal and different.
template <class A, class B>
bool uCompare(A a, const std::string& op, B b, bool acceptLoose) {
    if (op == "!=" || (acceptLoose && op == "!==")) return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == "==" || (acceptLoose && op == "=")) return a == b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

}  // namespace

// Digits are optional on both sides of the point, so a lone minus sign or point passes as well.
// 1.2.3 fails because the scan stops at the second point.
bool U::isStrNum(const std::string& str) {
    if (str.empty()) return false;
    // A plain ASCII text is decided by a scan of the same grammar (sign, digits, point,
    // digits), which is what the pattern's first, greedy match covers; any other text keeps
    // the pattern's own answer.
    bool ascii = true;
    for (unsigned char c : str) ascii = ascii && c < 0x80;
    if (ascii) {
        size_t i = 0;
        auto digits = [&] {
            while (i < str.size() && str[i] >= '0' && str[i] <= '9') ++i;
        };
        if (str[i] == '-') ++i;
        digits();
        if (i < str.size() && str[i] == '.') ++i;
        digits();
        return i == str.size();
    }
    // Being static, the pattern is compiled on first use and shared by later calls.
    static const auto number = uRegex(R"(-?([0-9]+)?(\.)?([0-9]*)?)");
    return number->matchWhole(str);
}

// Takes digits alone: a sign makes it false, so -5 is not accepted.
bool U::isStrInt(const std::string& str) {
    static const auto digits = uRegex("[0-9]+");
    return digits->matchWhole(str);
}

// Needs digits on both sides of the point: 1.5 passes, while .5 and 5 do not.
bool U::isStrFloat(const std::string& str) {
    static const auto decimal = uRegex(R"([0-9]+\.[0-9]+)");
    return decimal->matchWhole(str);
}

// The strict set of operators applies here, so a single = gives false.
bool U::test_int(int32_t a, const std::string& op, int32_t b) { return uCompare(a, op, b, false); }

bool U::test_float(double a, const std::string& op, int32_t b) { return uCompare(a, op, double(b), false); }

// The type says how both texts are read before they are compared. An absent operator means equal,
// and an unknown type gives false.
bool U::compareStringVars(const std::string& a, const std::string& b, const std::string& type,
                          const std::optional<std::string>& op) {
    std::string o = op.value_or("==");
    bool equal = o == "==" || o == "=";
    bool different = o == "!==" || o == "!=";
    // Booleans and strings have no order here, so an operator such as < gives false for them.
    if (type == "bool") return equal ? boolify(a) == boolify(b) : different && boolify(a) != boolify(b);
    if (type == "float") return uCompare(Num::parseFloat(a), o, Num::parseFloat(b), true);
    // A text without a whole number counts as 0 on either side.
    if (type == "int") return uCompare(Num::parseInt(a).value_or(0), o, Num::parseInt(b).value_or(0), true);
    if (type == "string") return equal ? a == b : different && a != b;
    return false;
}

std::string U::padDigits(int32_t number, int32_t digits, const std::string& pad) {
    int32_t count = 0;
    // Zero needs its own case, since the loop below would count no digits for it.
    if (number == 0) {
        count = 1;
    } else {
        // Counts how often the number can be divided by ten before it drops below 1: 250, 25, 2.5
        // makes three.
        for (double n = number; n >= 1; n /= 10) ++count;
    }
    std::string out;
    // Adds the pad once for each missing digit: 7 with three digits and pad 0 gives 007. A number
    // that is already long enough is not cut.
    for (int32_t i = count; i < digits; ++i) out += pad;
    return out + Num::format(number);
}

int32_t U::hexChar2dec(const std::string& hexChar) {
    if (hexChar.size() == 1) {
        char c = hexChar[0];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    }
    throw runtime::ThrownValue("U.hexChar2dec() illegal char(" + hexChar + ")");
}

// Works from the last digit, each place worth sixteen times the one before: 1FF is 15 + 240 + 256
// = 511. An empty text gives 0, and a prefix such as 0x throws at the x.
int32_t U::hex2dec(const std::string& hexStr) {
    uint32_t result = 0;
    uint32_t place = 1;
    for (int32_t i = Str::length(hexStr) - 1; i >= 0; --i) {
        result += static_cast<uint32_t>(hexChar2dec(Str::charAt(hexStr, i))) * place;
        // Unsigned arithmetic lets the bits wrap without undefined behaviour, so FFFFFFFF comes
        // out as -1. After eight digits place is 0, and further digits to the left add nothing but
        // must still be valid.
        place <<= 4;
    }
    return static_cast<int32_t>(result);
}

// 45% gives 0.45. A missing percent sign or a minus sign gives NaN, which callers must test with
// isnan because it equals nothing, itself included.
double U::perc_to_float(const std::string& str) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (str.empty() || str.back() != '%') return nan;
    std::string number = str.substr(0, str.size() - 1);
    static const auto unsignedNumber = uRegex(R"(([0-9]+)?(\.)?([0-9]*)?)");
    if (!unsignedNumber->matchWhole(number)) return nan;
    return Num::parseFloat(number) / 100;
}

std::string U::FU(const std::string& str) {
    if (str.empty()) return str;
    return Str::toUpperCase(str.substr(0, 1)) + str.substr(1);
}

std::string U::FUL(const std::string& str) {
    if (str.empty()) return str;
    return Str::toUpperCase(str.substr(0, 1)) + Str::toLowerCase(str.substr(1));
}

// Empty words from doubled spaces pass through FU unchanged, so the spacing survives the split and
// join.
std::string U::FU_(const std::string& str) {
    auto words = Str::split(str, " ");
    for (auto& word : words) word = FU(word);
    return Str::join(words, " ");
}

// The mode names are matched in lower case as written; an unknown mode returns the text untouched.
std::string U::strCase(const std::string& str, const std::string& mode) {
    if (mode == "fu") return FU(str);
    if (mode == "fu_") return FU_(str);
    if (mode == "l") return Str::toLowerCase(str);
    if (mode == "u") return Str::toUpperCase(str);
    return str;
}

bool U::checkVemodef(const std::string& def) {
    // The layouts' keywords for the build they were written for, and for this program's own
    // native build ("cxx"). Every other keyword ("linux" and "bytecode" among them) is false.
    static const char* const ours[] = {"desktop", "windows", "sys", "legacy", "platform_native", "cxx"};
    std::string key = Str::toLowerCase(def);
    for (const char* k : ours)
        if (key == k) return true;
    return false;
}

// The table is indexed by x first and then y, with y of -1 meaning north: (1, -1) reads
// column[2][0], NE. The range tests keep the indices inside it; x is tested first, so (5, 5) gives
// NONE.
std::string U::dirStr(int32_t xi, int32_t yi) {
    const char* const column[3][3] = {{"NW", "W", "SW"}, {"N", "NONE", "S"}, {"NE", "E", "SE"}};
    if (xi < -1 || xi > 1) return "NONE";
    if (yi < -1 || yi > 1) return "";
    return column[xi + 1][yi + 1];
}

}  // namespace voruda::addons::ui
