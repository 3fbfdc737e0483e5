#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/OrderedMap.h"

namespace voruda::input::keyboard {

// The keyboard's key codes. ANY and NONE name no key; every other name is one key with one
// input on the keyboard. The name maps are filled once, on first use, and iterate in the
// declaration order below (the keyboard's order of keys).
class VorKey {
public:
    static constexpr int32_t ANY = -2;
    static constexpr int32_t NONE = -1;
    static constexpr int32_t A = 65, B = 66, C = 67, D = 68, E = 69, F = 70, G = 71, H = 72, I = 73,
                             J = 74, K = 75, L = 76, M = 77, N = 78, O = 79, P = 80, Q = 81, R = 82,
                             S = 83, T = 84, U = 85, V = 86, W = 87, X = 88, Y = 89, Z = 90;
    static constexpr int32_t ZERO = 48, ONE = 49, TWO = 50, THREE = 51, FOUR = 52, FIVE = 53,
                             SIX = 54, SEVEN = 55, EIGHT = 56, NINE = 57;
    static constexpr int32_t PAGEUP = 33, PAGEDOWN = 34, HOME = 36, END = 35, INSERT = 45,
                             ESCAPE = 27, MINUS = 189, PLUS = 187, DELETE = 46, BACKSPACE = 8,
                             LBRACKET = 219, RBRACKET = 221, BACKSLASH = 220, CAPSLOCK = 20,
                             SEMICOLON = 186, QUOTE = 222, ENTER = 13, SHIFT = 16, COMMA = 188,
                             PERIOD = 190, SLASH = 191, GRAVEACCENT = 192, CONTROL = 17, ALT = 18,
                             SPACE = 32, UP = 38, DOWN = 40, LEFT = 37, RIGHT = 39, TAB = 9,
                             PRINTSCREEN = 301;
    static constexpr int32_t F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116, F6 = 117, F7 = 118,
                             F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
    static constexpr int32_t NUMPADZERO = 96, NUMPADONE = 97, NUMPADTWO = 98, NUMPADTHREE = 99,
                             NUMPADFOUR = 100, NUMPADFIVE = 101, NUMPADSIX = 102, NUMPADSEVEN = 103,
                             NUMPADEIGHT = 104, NUMPADNINE = 105, NUMPADMINUS = 109,
                             NUMPADPLUS = 107, NUMPADPERIOD = 110, NUMPADMULTIPLY = 106;

    // All 95 names with their codes, in declaration order.
    static const std::vector<std::pair<std::string, int32_t>>& names();
    // Every name but NONE (94 entries, ANY among them).
    static const runtime::OrderedMap<std::string, int32_t>& fromStringMap();
    // The same pairs the other way round.
    static const runtime::OrderedMap<int32_t, std::string>& toStringMap();

    // The code of the name, compared in upper case (ASCII letters only); NONE when unknown.
    static int32_t fromString(const std::string& s);
    // The code's name; absent for a code without one.
    static std::optional<std::string> toString(int32_t code);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::keyboard
