#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/OrderedMap.h"

namespace voruda::input::gamepad {

// The logical, model-independent ids of a gamepad's inputs. A pad's mapping translates them to
// and from the raw ids its device reports. ANY and NONE name no input. The stick directions run
// clockwise (up, right, down, left), unlike the d-pad's up, down, left, right.
class VorGamepadInputID {
public:
    static constexpr int32_t ANY = -2;
    static constexpr int32_t NONE = -1;
    static constexpr int32_t A = 0, B = 1, X = 2, Y = 3, LEFT_SHOULDER = 4, RIGHT_SHOULDER = 5,
                             BACK = 6, START = 7, LEFT_STICK_CLICK = 8, RIGHT_STICK_CLICK = 9,
                             GUIDE = 10, DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13,
                             DPAD_RIGHT = 14, LEFT_TRIGGER_BUTTON = 15, RIGHT_TRIGGER_BUTTON = 16,
                             LEFT_TRIGGER = 17, RIGHT_TRIGGER = 18, LEFT_ANALOG_STICK = 19,
                             RIGHT_ANALOG_STICK = 20, DPAD = 21, LEFT_TRIGGER_FAKE = 22,
                             RIGHT_TRIGGER_FAKE = 23, LEFT_STICK_FAKE = 24, RIGHT_STICK_FAKE = 25,
                             TILT_PITCH = 26, TILT_ROLL = 27, POINTER_X = 28, POINTER_Y = 29,
                             EXTRA_0 = 30, EXTRA_1 = 31, EXTRA_2 = 32, EXTRA_3 = 33,
                             LEFT_STICK_DIGITAL_UP = 34, LEFT_STICK_DIGITAL_RIGHT = 35,
                             LEFT_STICK_DIGITAL_DOWN = 36, LEFT_STICK_DIGITAL_LEFT = 37,
                             RIGHT_STICK_DIGITAL_UP = 38, RIGHT_STICK_DIGITAL_RIGHT = 39,
                             RIGHT_STICK_DIGITAL_DOWN = 40, RIGHT_STICK_DIGITAL_LEFT = 41;

    // All 44 names with their ids, in declaration order (NONE included).
    static const std::vector<std::pair<const char*, int32_t>>& names();
    // Name to id and id to name, 43 entries each (every name but NONE), in declaration order.
    static const runtime::OrderedMap<std::string, int32_t>& fromStringMap();
    static const runtime::OrderedMap<int32_t, std::string>& toStringMap();
    // Builds both maps anew.
    static void reset();

    // The id named by the text in upper case; NONE when no id has that name ("none" included).
    static int32_t fromString(const std::string& s);
    // The id's name; absent for NONE and for numbers outside the table.
    static std::optional<std::string> toString(int32_t id);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::input::gamepad
