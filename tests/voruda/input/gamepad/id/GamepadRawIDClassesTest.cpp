/*
 * Checks the raw-id classes by name through reflection against a table written as text. Each table
 * row is parsed into integer constants and stick layouts, which are compared with the static
 * fields found in the class registry, so the engine classes must be registered before a lookup.
 * The sticks are shared, replaceable objects: the second test swaps them one by one and then calls
 * the class's reset(), which also leaves the defaults in place for tests that run later in the
 * same process.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "voruda/EngineClasses.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/id/LogitechID.h"
#include "voruda/input/gamepad/id/MFiID.h"
#include "voruda/input/gamepad/id/MayflashWiiRemoteID.h"
#include "voruda/input/gamepad/id/OUYAID.h"
#include "voruda/input/gamepad/id/PS4ID.h"
#include "voruda/input/gamepad/id/PSVitaID.h"
#include "voruda/input/gamepad/id/WiiRemoteID.h"
#include "voruda/input/gamepad/id/XInputID.h"

using runtime::Ref;
using runtime::Value;
using voruda::input::gamepad::VorAnalogToDigitalMode;
using voruda::input::gamepad::VorGamepadAnalogStick;
namespace gid = voruda::input::gamepad::id;

namespace {

// A raw-id class as the controllers report it: every int constant ("NAME value") and every
// shared stick ("NAME x y up down left right").
struct RawIDClassCase {
    // The short class name; the tests put the package prefix "voruda.input.gamepad.id." before it
    // for the registry lookup.
    const char* name;
    // Makes the class's shared sticks anew with their default layout.
    void (*reset)();
    // Adjacent literals are joined with nothing between them, so a piece that continues on the
    // next line must end in a space. In the sticks of WiiRemoteID, "36 37 " followed by "38 39"
    // would otherwise be read as 36 3738 39.
    const char* constants;
    const char* sticks;
};

// Names are unique within a row but numbers are not, because buttons and axes are numbered
// separately: in XInputID, 2 is both the X button and the left trigger's axis. Values may also be
// negative, such as LOGITECH -5.
const RawIDClassCase kRawIDClasses[] = {
    {"XInputID", &gid::XInputID::reset,
     "A 0 B 1 X 2 Y 3 LB 4 RB 5 BACK 6 START 7 LEFT_STICK_CLICK 8 RIGHT_STICK_CLICK 9 GUIDE 10 "
     "DPAD_UP 11 DPAD_DOWN 12 DPAD_LEFT 13 DPAD_RIGHT 14 LEFT_TRIGGER 2 RIGHT_TRIGGER 5",
     "LEFT_ANALOG_STICK 0 1 21 22 23 24 RIGHT_ANALOG_STICK 3 4 25 26 27 28"},
    {"PS4ID", &gid::PS4ID::reset,
     "SQUARE 0 X 1 CIRCLE 2 TRIANGLE 3 L1 4 R1 5 SHARE 8 OPTIONS 9 LEFT_STICK_CLICK 10 "
     "RIGHT_STICK_CLICK 11 PS 12 TOUCHPAD_CLICK 13 L2 3 R2 4 DPAD_LEFT 15 DPAD_RIGHT 16 "
     "DPAD_DOWN 17 DPAD_UP 18",
     "LEFT_ANALOG_STICK 0 1 27 28 29 30 RIGHT_ANALOG_STICK 2 5 31 32 33 34"},
    {"PSVitaID", &gid::PSVitaID::reset,
     "X 6 CIRCLE 7 SQUARE 8 TRIANGLE 9 SELECT 10 START 12 L 15 R 16 DPAD_UP 17 DPAD_DOWN 18 "
     "DPAD_LEFT 19 DPAD_RIGHT 20",
     "LEFT_ANALOG_STICK 0 1 21 22 23 24 RIGHT_ANALOG_STICK 2 3 25 26 27 28"},
    {"OUYAID", &gid::OUYAID::reset,
     "O 0 U 3 Y 4 A 1 LB 6 RB 7 LEFT_STICK_CLICK 10 RIGHT_STICK_CLICK 11 HOME 2 LEFT_TRIGGER 8 "
     "RIGHT_TRIGGER 9 DPAD_LEFT 13 DPAD_RIGHT 14 DPAD_DOWN 15 DPAD_UP 16 "
     "LEFT_TRIGGER_ANALOG 17 RIGHT_TRIGGER_ANALOG 18",
     "LEFT_ANALOG_STICK 0 1 23 24 25 26 RIGHT_ANALOG_STICK 11 14 27 28 29 30"},
    {"LogitechID", &gid::LogitechID::reset,
     "ONE 0 TWO 1 THREE 2 FOUR 3 FIVE 4 SIX 5 SEVEN 6 EIGHT 7 NINE 8 TEN 9 LEFT_STICK_CLICK 10 "
     "RIGHT_STICK_CLICK 11 DPAD_UP 16 DPAD_DOWN 17 DPAD_LEFT 18 DPAD_RIGHT 19 LOGITECH -5",
     "LEFT_ANALOG_STICK 0 1 24 25 26 27 RIGHT_ANALOG_STICK 2 3 28 29 30 31"},
    {"MFiID", &gid::MFiID::reset,
     "A 6 B 7 X 8 Y 9 LB 15 RB 16 BACK 10 START 12 LEFT_STICK_CLICK 13 RIGHT_STICK_CLICK 14 "
     "GUIDE 11 DPAD_UP 17 DPAD_DOWN 18 DPAD_LEFT 19 DPAD_RIGHT 20 LEFT_TRIGGER 4 "
     "RIGHT_TRIGGER 5",
     "LEFT_ANALOG_STICK 0 1 21 22 23 24 RIGHT_ANALOG_STICK 2 3 25 26 27 28"},
    {"WiiRemoteID", &gid::WiiRemoteID::reset,
     "REMOTE_ONE 0 REMOTE_TWO 1 REMOTE_A 2 REMOTE_B 3 REMOTE_PLUS 4 REMOTE_MINUS 5 "
     "REMOTE_HOME 6 NUNCHUK_A 0 NUNCHUK_B 1 NUNCHUK_C 2 NUNCHUK_Z 3 NUNCHUK_ONE 4 "
     "NUNCHUK_TWO 5 NUNCHUK_PLUS 6 NUNCHUK_MINUS 7 NUNCHUK_HOME 8 CLASSIC_A 0 CLASSIC_B 1 "
     "CLASSIC_Y 2 CLASSIC_X 3 CLASSIC_L 4 CLASSIC_R 5 CLASSIC_ZL 6 CLASSIC_ZR 7 "
     "CLASSIC_START 8 CLASSIC_SELECT 9 CLASSIC_HOME 10 CLASSIC_ONE 11 CLASSIC_TWO 12 "
     "REMOTE_TILT_PITCH 2 REMOTE_TILT_ROLL 3 NUNCHUK_TILT_PITCH 3 NUNCHUK_TILT_ROLL 2 "
     "REMOTE_NULL_AXIS 4 NUNCHUK_NULL_AXIS 4 LEFT_TRIGGER_FAKE 4 RIGHT_TRIGGER_FAKE 5 "
     "REMOTE_DPAD_UP 14 REMOTE_DPAD_DOWN 15 REMOTE_DPAD_LEFT 16 REMOTE_DPAD_RIGHT 17 "
     "REMOTE_DPAD_X 18 REMOTE_DPAD_Y 19 CLASSIC_DPAD_DOWN 24 CLASSIC_DPAD_UP 25 "
     "CLASSIC_DPAD_LEFT 26 CLASSIC_DPAD_RIGHT 27 NUNCHUK_DPAD_DOWN 28 NUNCHUK_DPAD_UP 29 "
     "NUNCHUK_DPAD_LEFT 30 NUNCHUK_DPAD_RIGHT 31",
     "REMOTE_DPAD 0 1 14 15 16 17 LEFT_ANALOG_STICK 0 1 32 33 34 35 RIGHT_ANALOG_STICK 2 3 36 37 "
     "38 39"},
    {"MayflashWiiRemoteID", &gid::MayflashWiiRemoteID::reset,
     "REMOTE_ONE 0 REMOTE_TWO 1 REMOTE_A 2 REMOTE_B 3 REMOTE_MINUS 4 REMOTE_PLUS 5 "
     "REMOTE_HOME 11 NUNCHUK_Z 6 NUNCHUK_C 7 NUNCHUK_DPAD_DOWN 12 NUNCHUK_DPAD_UP 13 "
     "NUNCHUK_DPAD_LEFT 14 NUNCHUK_DPAD_RIGHT 15 NUNCHUK_MINUS 4 NUNCHUK_PLUS 5 "
     "NUNCHUK_HOME 11 NUNCHUK_ONE 0 NUNCHUK_TWO 1 NUNCHUK_A 2 NUNCHUK_B 3 CLASSIC_Y 0 "
     "CLASSIC_X 1 CLASSIC_B 2 CLASSIC_A 3 CLASSIC_L 4 CLASSIC_R 5 CLASSIC_ZL 6 CLASSIC_ZR 7 "
     "CLASSIC_SELECT 8 CLASSIC_START 9 CLASSIC_HOME 11 CLASSIC_DPAD_DOWN 12 CLASSIC_DPAD_UP 13 "
     "CLASSIC_DPAD_LEFT 14 CLASSIC_DPAD_RIGHT 15 CLASSIC_ONE -1 CLASSIC_TWO -1 "
     "NUNCHUK_POINTER_X 2 NUNCHUK_POINTER_Y 3 LEFT_TRIGGER_FAKE 4 RIGHT_TRIGGER_FAKE 5 "
     "REMOTE_DPAD_UP 22 REMOTE_DPAD_DOWN 23 REMOTE_DPAD_LEFT 24 REMOTE_DPAD_RIGHT 25",
     "REMOTE_DPAD 0 1 22 23 24 25 LEFT_ANALOG_STICK 0 1 26 27 28 29 RIGHT_ANALOG_STICK 2 3 30 31 "
     "32 33"},
};

struct StickCase {
    std::string name;
    // One tuple lets a whole layout be compared at once; its order must match both the text and
    // the tuple built in expectStick.
    std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>
        layout;  // x y up down left right
};

// Splits the stick text into groups of one name and six numbers. "LEFT_ANALOG_STICK 0 1 21 22 23
// 24" gives that name with x 0, y 1, up 21, down 22, left 23 and right 24. The loop ends at the
// first read that fails, so an incomplete last group is dropped, and an empty text gives an empty
// list.
std::vector<StickCase> sticksOf(const RawIDClassCase& c) {
    std::vector<StickCase> sticks;
    std::istringstream in(c.sticks);
    StickCase s;
    // The names are bound by reference, so reading into them fills s.layout itself; bound by
    // value, they would fill a copy and the layouts pushed would stay unset.
    auto& [x, y, up, down, left, right] = s.layout;
    while (in >> s.name >> x >> y >> up >> down >> left >> right) sticks.push_back(s);
    return sticks;
}

// Reads the static field afresh on each call, so a stick replaced or reset since the last call is
// seen.
Ref<VorGamepadAnalogStick> stickByName(const Value& klass, const std::string& name) {
    return runtime::fromValue<Ref<VorGamepadAnalogStick>>(runtime::Reflect::field(klass, name));
}

// The stick read by name has the layout listed; the d-pads of the Wii models report digitally only.
void expectStick(const Value& klass, const StickCase& s) {
    // A failed ASSERT returns from this helper alone; the calling test goes on with its next
    // stick.
    auto stick = stickByName(klass, s.name);
    ASSERT_NE(stick, nullptr) << s.name;
    EXPECT_EQ(std::tuple(stick->x, stick->y, stick->rawUp, stick->rawDown, stick->rawLeft,
                         stick->rawRight),
              s.layout)
        << s.name;
    EXPECT_EQ(stick->digitalThreshold, 0.5) << s.name;
    EXPECT_EQ(stick->mode, s.name == "REMOTE_DPAD" ? VorAnalogToDigitalMode::ONLY_DIGITAL
                                                   : VorAnalogToDigitalMode::BOTH)
        << s.name;
}

}  // namespace

TEST(GamepadRawIDClasses, EveryConstantAndStickIsReachableByNameWithItsValue) {
    // Must come before the lookups, which search the registry by full class name.
    voruda::registerEngineClasses();
    for (const auto& c : kRawIDClasses) {
        SCOPED_TRACE(c.name);
        const auto* info =
            runtime::ClassRegistry::find(std::string("voruda.input.gamepad.id.") + c.name);
        ASSERT_NE(info, nullptr);
        // A Value made from the class info stands for the class itself, so the field reads below
        // reach its static members.
        Value klass(info);
        // A multiset keeps repeated names, so a name entered twice in the table is not silently
        // merged.
        std::multiset<std::string> listed;
        std::istringstream constants(c.constants);
        std::string name;
        int32_t value = 0;
        while (constants >> name >> value) {
            listed.insert(name);
            EXPECT_EQ(runtime::Reflect::field(klass, name), Value(value)) << name;
        }
        const auto sticks = sticksOf(c);
        for (const auto& s : sticks) {
            listed.insert(s.name);
            expectStick(klass, s);
        }
        // Nothing by name beyond what is listed, and nothing listed twice.
        const auto names = info->staticNames();
        // Comparing as multisets ignores order but catches both a class member absent from the
        // table and a table name absent from the class.
        EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()), listed);
        // The set drops repeats, so the sizes agree only if every listed name is unique.
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    }
}

TEST(GamepadRawIDClasses, EachStickIsReplacedByNameAloneAndMadeAnewByReset) {
    voruda::registerEngineClasses();
    for (const auto& c : kRawIDClasses) {
        SCOPED_TRACE(c.name);
        Value klass(runtime::ClassRegistry::find(std::string("voruda.input.gamepad.id.") + c.name));
        const auto sticks = sticksOf(c);
        // Holding the old sticks keeps them alive, so a stick made by reset() cannot land at a
        // freed address and pass for an old one.
        std::vector<Ref<VorGamepadAnalogStick>> before;
        for (const auto& s : sticks) before.push_back(stickByName(klass, s.name));
        for (std::size_t i = 0; i < sticks.size(); ++i) {
            // No stick in the table uses axes 6 and 7, so a replacement left behind by reset()
            // would fail the layout check.
            auto replacement = runtime::make<VorGamepadAnalogStick>(6, 7);
            runtime::Reflect::setField(klass, sticks[i].name, Value(replacement));
            // After each swap all sticks are read again: the one at i must be the replacement, the
            // others the objects they were before.
            for (std::size_t j = 0; j < sticks.size(); ++j)
                EXPECT_EQ(stickByName(klass, sticks[j].name), j == i ? replacement : before[j])
                    << sticks[j].name;
            // Later rounds expect this replacement to stay. With two sticks, round 1 still checks
            // that stick 0 holds the one set in round 0.
            before[i] = replacement;
        }
        c.reset();
        for (std::size_t i = 0; i < sticks.size(); ++i) {
            // A new object is required, not just the old values written back; expectStick then
            // confirms the default layout.
            EXPECT_NE(stickByName(klass, sticks[i].name), before[i]) << sticks[i].name;
            expectStick(klass, sticks[i]);
        }
    }
}
