/*
 * Checks how each controller model's mapping translates between raw button numbers, logical ids
 * and axis indexes. A test builds a mapping, lists the expected answers as rows, and checkTable
 * puts each row to the mapping through ask(). Pairs that hold both ways are written once and
 * expanded by both(), while answers that hold one way only are written as single rows. The Wii
 * mappings choose their table by attachment, so they are tested once per attachment; the last
 * tests cover changing the attachment and the sticks shared through the raw-id classes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "voruda/EngineClasses.h"
#include "voruda/input/gamepad/VorGamepadAnalogStick.h"
#include "voruda/input/gamepad/VorGamepadInputID.h"
#include "voruda/input/gamepad/id/LogitechID.h"
#include "voruda/input/gamepad/id/MFiID.h"
#include "voruda/input/gamepad/id/MayflashWiiRemoteID.h"
#include "voruda/input/gamepad/id/OUYAID.h"
#include "voruda/input/gamepad/id/PS4ID.h"
#include "voruda/input/gamepad/id/PSVitaID.h"
#include "voruda/input/gamepad/id/WiiRemoteID.h"
#include "voruda/input/gamepad/id/XInputID.h"
#include "voruda/input/gamepad/mappings/LogitechMapping.h"
#include "voruda/input/gamepad/mappings/MFiMapping.h"
#include "voruda/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "voruda/input/gamepad/mappings/OUYAMapping.h"
#include "voruda/input/gamepad/mappings/PS4Mapping.h"
#include "voruda/input/gamepad/mappings/PSVitaMapping.h"
#include "voruda/input/gamepad/mappings/WiiRemoteMapping.h"
#include "voruda/input/gamepad/mappings/XInputMapping.h"

using runtime::Ref;
using voruda::input::gamepad::VorGamepadAttachment;
using voruda::input::gamepad::mappings::VorGamepadMapping;
namespace mappings = voruda::input::gamepad::mappings;
namespace gid = voruda::input::gamepad::id;
using ID = voruda::input::gamepad::VorGamepadInputID;

namespace {

// One row of a model's table: the operation, its argument and the answer.
enum class Op { GET_ID, GET_RAW, AXIS_TO_RAW, MOTION, FLIPPED, FAKE };
// A row is one question with one integer answer, which lets lookups and yes-or-no queries share a
// table.
struct Row {
    Op op;
    int32_t arg;
    int32_t expected;  // bools as 0 and 1
};

// Gives the method name for failure messages, so a failing row reads like the call it made, for
// example getRawID(17).
std::string opName(Op op) {
    switch (op) {
        case Op::GET_ID: return "getID";
        case Op::GET_RAW: return "getRawID";
        case Op::AXIS_TO_RAW: return "axisIndexToRawID";
        case Op::MOTION: return "isAxisForMotion";
        case Op::FLIPPED: return "isAxisFlipped";
        case Op::FAKE: return "checkForFakeAxis";
    }
    return "";
}

// Puts the row's question to the mapping. The yes-or-no answers turn into 1 or 0 on return, which
// is why the tables write them that way.
int32_t ask(VorGamepadMapping& m, const Row& row) {
    switch (row.op) {
        case Op::GET_ID: return m.getID(row.arg);
        case Op::GET_RAW: return m.getRawID(row.arg);
        case Op::AXIS_TO_RAW: return m.axisIndexToRawID(row.arg);
        case Op::MOTION: return m.isAxisForMotion(row.arg);
        case Op::FLIPPED: return m.isAxisFlipped(row.arg);
        case Op::FAKE: return m.checkForFakeAxis(row.arg);
    }
    // Reached only by an Op outside the enum; the function must still return a value.
    return 0;
}

// Rows of `raw <-> id` in both directions.
std::vector<Row> both(std::initializer_list<std::pair<int32_t, int32_t>> pairs) {
    // The pair {0, ID::A} becomes two rows: getID(0) must give A, and getRawID(A) must give 0. A
    // pair whose reverse gives something else must not go in here but be written as a single row.
    std::vector<Row> rows;
    for (auto [raw, id] : pairs) {
        rows.push_back({Op::GET_ID, raw, id});
        rows.push_back({Op::GET_RAW, id, raw});
    }
    return rows;
}

// Every mapping: -1 names nothing, NONE and ANY have no raw id, DPAD has no stick.
std::vector<Row> common() {
    // -1 is the answer for an id without a raw number, so asking for the id of -1 has to lead back
    // to NONE.
    return {{Op::GET_ID, -1, ID::NONE}, {Op::GET_RAW, ID::NONE, -1}, {Op::GET_RAW, ID::ANY, -1}};
}

// Uses EXPECT, so a wrong row does not stop the rest, and one run shows all the mismatches of a
// model.
void checkTable(VorGamepadMapping& mapping, const std::vector<std::vector<Row>>& parts) {
    for (const auto& part : parts)
        for (const Row& row : part)
            EXPECT_EQ(ask(mapping, row), row.expected)
                << mapping.classInfo().name() << "." << opName(row.op) << "(" << row.arg << ")";
    // The d-pad is looked up as buttons, so asking for it as a stick gives null, even on a Wii
    // Remote whose d-pad fills the left stick slot.
    EXPECT_EQ(mapping.getAnalogStick(ID::DPAD), nullptr);
}

}  // namespace

TEST(GamepadMappingTables, XInput) {
    auto m = runtime::make<mappings::XInputMapping>();
    // Buttons driven by axes get numbers of their own: the sticks' axes 0, 1, 3 and 4 become 15 to
    // 18 and the trigger axes 2 and 5 become 19 and 20. That places them between the named
    // buttons, which end at 14, and the stick directions, which start at 21, so an axis never
    // presses a named button by accident.
    checkTable(*m, {common(),
                    both({{0, ID::A}, {1, ID::B}, {2, ID::X}, {3, ID::Y}, {4, ID::LEFT_SHOULDER},
                          {5, ID::RIGHT_SHOULDER}, {6, ID::BACK}, {7, ID::START}, {8, ID::LEFT_STICK_CLICK},
                          {9, ID::RIGHT_STICK_CLICK}, {10, ID::GUIDE}, {11, ID::DPAD_UP}, {12, ID::DPAD_DOWN},
                          {13, ID::DPAD_LEFT}, {14, ID::DPAD_RIGHT},
                          // The stick directions: left 21-24, right 25-28 (up, down, left, right).
                          {21, ID::LEFT_STICK_DIGITAL_UP}, {22, ID::LEFT_STICK_DIGITAL_DOWN},
                          {23, ID::LEFT_STICK_DIGITAL_LEFT}, {24, ID::LEFT_STICK_DIGITAL_RIGHT},
                          {25, ID::RIGHT_STICK_DIGITAL_UP}, {26, ID::RIGHT_STICK_DIGITAL_DOWN},
                          {27, ID::RIGHT_STICK_DIGITAL_LEFT}, {28, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {// The trigger buttons are named by getID; getRawID of the triggers gives axes.
                     {Op::GET_ID, 19, ID::LEFT_TRIGGER}, {Op::GET_ID, 20, ID::RIGHT_TRIGGER},
                     {Op::GET_RAW, ID::LEFT_TRIGGER, 2}, {Op::GET_RAW, ID::RIGHT_TRIGGER, 5},
                     {Op::GET_RAW, ID::LEFT_TRIGGER_FAKE, 19}, {Op::GET_RAW, ID::RIGHT_TRIGGER_FAKE, 20},
                     {Op::GET_RAW, ID::LEFT_TRIGGER_BUTTON, -1}, {Op::GET_RAW, ID::RIGHT_TRIGGER_BUTTON, -1},
                     {Op::GET_RAW, ID::LEFT_ANALOG_STICK, -1}, {Op::GET_ID, 15, ID::NONE},
                     {Op::AXIS_TO_RAW, 0, 15}, {Op::AXIS_TO_RAW, 1, 16}, {Op::AXIS_TO_RAW, 3, 17},
                     {Op::AXIS_TO_RAW, 4, 18}, {Op::AXIS_TO_RAW, 2, 19}, {Op::AXIS_TO_RAW, 5, 20},
                     // An axis that is neither a stick nor a trigger passes through.
                     {Op::AXIS_TO_RAW, 6, 6}, {Op::AXIS_TO_RAW, -3, -3},
                     {Op::MOTION, 2, 0}, {Op::FLIPPED, 1, 0}, {Op::FAKE, ID::LEFT_TRIGGER, -1}}});
    // Compares object identity: the mapping hands out the stick shared by the id class, not one
    // with equal values.
    EXPECT_EQ(m->getAnalogStick(ID::RIGHT_ANALOG_STICK), gid::XInputID::RIGHT_ANALOG_STICK());
    EXPECT_FALSE(m->supportsMotion);
    EXPECT_FALSE(m->supportsPointer);
}

TEST(GamepadMappingTables, PS4) {
    auto m = runtime::make<mappings::PS4Mapping>();
    // The face buttons are numbered differently from XInput: raw 0 is X and raw 1 is A. The right
    // stick uses axes 2 and 5 with the triggers on 3 and 4 between them, so axis 3 becomes 25
    // while axis 5 becomes 24. Unlike on XInput, getID does not name the trigger buttons 25 and
    // 26, so they appear as single rows. Raw 13, the touchpad click, has no logical id.
    checkTable(*m, {common(),
                    both({{0, ID::X}, {1, ID::A}, {2, ID::B}, {3, ID::Y}, {4, ID::LEFT_SHOULDER},
                          {5, ID::RIGHT_SHOULDER}, {8, ID::BACK}, {9, ID::START}, {10, ID::LEFT_STICK_CLICK},
                          {11, ID::RIGHT_STICK_CLICK}, {12, ID::GUIDE}, {15, ID::DPAD_LEFT},
                          {16, ID::DPAD_RIGHT}, {17, ID::DPAD_DOWN}, {18, ID::DPAD_UP},
                          {27, ID::LEFT_STICK_DIGITAL_UP}, {28, ID::LEFT_STICK_DIGITAL_DOWN},
                          {29, ID::LEFT_STICK_DIGITAL_LEFT}, {30, ID::LEFT_STICK_DIGITAL_RIGHT},
                          {31, ID::RIGHT_STICK_DIGITAL_UP}, {32, ID::RIGHT_STICK_DIGITAL_DOWN},
                          {33, ID::RIGHT_STICK_DIGITAL_LEFT}, {34, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {{Op::GET_ID, 13, ID::NONE}, {Op::GET_ID, 25, ID::NONE}, {Op::GET_ID, 26, ID::NONE},
                     {Op::GET_RAW, ID::LEFT_TRIGGER, 3}, {Op::GET_RAW, ID::RIGHT_TRIGGER, 4},
                     {Op::GET_RAW, ID::LEFT_TRIGGER_FAKE, 25}, {Op::GET_RAW, ID::RIGHT_TRIGGER_FAKE, 26},
                     {Op::AXIS_TO_RAW, 0, 21}, {Op::AXIS_TO_RAW, 1, 22}, {Op::AXIS_TO_RAW, 2, 23},
                     {Op::AXIS_TO_RAW, 5, 24}, {Op::AXIS_TO_RAW, 3, 25}, {Op::AXIS_TO_RAW, 4, 26},
                     {Op::AXIS_TO_RAW, 7, 7}, {Op::FLIPPED, 5, 0}, {Op::FAKE, ID::RIGHT_TRIGGER, -1}}});
}

TEST(GamepadMappingTables, PSVita) {
    auto m = runtime::make<mappings::PSVitaMapping>();
    // This model has no triggers, guide button or stick clicks, so those ids answer -1. The stick
    // directions 21 to 28 are still named both ways, although the axes themselves drive no button.
    checkTable(*m, {common(),
                    both({{6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y}, {10, ID::BACK}, {12, ID::START},
                          {15, ID::LEFT_SHOULDER}, {16, ID::RIGHT_SHOULDER}, {17, ID::DPAD_UP},
                          {18, ID::DPAD_DOWN}, {19, ID::DPAD_LEFT}, {20, ID::DPAD_RIGHT},
                          {21, ID::LEFT_STICK_DIGITAL_UP}, {22, ID::LEFT_STICK_DIGITAL_DOWN},
                          {23, ID::LEFT_STICK_DIGITAL_LEFT}, {24, ID::LEFT_STICK_DIGITAL_RIGHT},
                          {25, ID::RIGHT_STICK_DIGITAL_UP}, {26, ID::RIGHT_STICK_DIGITAL_DOWN},
                          {27, ID::RIGHT_STICK_DIGITAL_LEFT}, {28, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {{Op::GET_RAW, ID::LEFT_TRIGGER, -1}, {Op::GET_RAW, ID::GUIDE, -1},
                     {Op::GET_RAW, ID::LEFT_STICK_CLICK, -1}, {Op::GET_ID, 0, ID::NONE},
                     // No axis drives a button; both vertical axes are flipped.
                     {Op::AXIS_TO_RAW, 0, -1}, {Op::AXIS_TO_RAW, 3, -1}, {Op::FLIPPED, 1, 1},
                     {Op::FLIPPED, 3, 1}, {Op::FLIPPED, 0, 0}, {Op::FLIPPED, 2, 0}, {Op::MOTION, 1, 0}}});
}

TEST(GamepadMappingTables, OUYA) {
    auto m = runtime::make<mappings::OUYAMapping>();
    // The triggers are real buttons here, raw 8 and 9, so they translate both ways and the fake
    // trigger ids answer -1. The right stick sits on axes 11 and 14, which become 21 and 22; axis
    // 2 belongs to neither stick and passes through unchanged.
    checkTable(*m, {common(),
                    both({{0, ID::A}, {1, ID::B}, {3, ID::X}, {4, ID::Y}, {6, ID::LEFT_SHOULDER},
                          {7, ID::RIGHT_SHOULDER}, {8, ID::LEFT_TRIGGER}, {9, ID::RIGHT_TRIGGER},
                          {10, ID::LEFT_STICK_CLICK}, {11, ID::RIGHT_STICK_CLICK}, {2, ID::GUIDE},
                          {16, ID::DPAD_UP}, {15, ID::DPAD_DOWN}, {13, ID::DPAD_LEFT}, {14, ID::DPAD_RIGHT},
                          {23, ID::LEFT_STICK_DIGITAL_UP}, {26, ID::LEFT_STICK_DIGITAL_RIGHT},
                          {27, ID::RIGHT_STICK_DIGITAL_UP}, {30, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {{Op::GET_RAW, ID::BACK, -1}, {Op::GET_RAW, ID::START, -1},
                     {Op::GET_ID, 17, ID::NONE}, {Op::GET_RAW, ID::LEFT_TRIGGER_FAKE, -1},
                     {Op::AXIS_TO_RAW, 0, 19}, {Op::AXIS_TO_RAW, 1, 20}, {Op::AXIS_TO_RAW, 11, 21},
                     {Op::AXIS_TO_RAW, 14, 22}, {Op::AXIS_TO_RAW, 2, 2}, {Op::FLIPPED, 14, 0},
                     {Op::FAKE, ID::LEFT_TRIGGER, -1}}});
}

TEST(GamepadMappingTables, Logitech) {
    auto m = runtime::make<mappings::LogitechMapping>();
    // Because the guide button is -5, a negative raw id does not by itself mean "none"; code that
    // tests for below zero instead of for -1 would lose it. The fake trigger ids give the same
    // buttons as the real ones, 6 and 7. The four stick axes become 20 to 23, between the last
    // d-pad button, 19, and the first stick direction, 24.
    checkTable(*m, {common(),
                    both({{0, ID::X}, {1, ID::A}, {2, ID::B}, {3, ID::Y}, {4, ID::LEFT_SHOULDER},
                          {5, ID::RIGHT_SHOULDER}, {6, ID::LEFT_TRIGGER}, {7, ID::RIGHT_TRIGGER}, {8, ID::BACK},
                          {9, ID::START}, {10, ID::LEFT_STICK_CLICK}, {11, ID::RIGHT_STICK_CLICK},
                          {16, ID::DPAD_UP}, {17, ID::DPAD_DOWN}, {18, ID::DPAD_LEFT}, {19, ID::DPAD_RIGHT},
                          // The guide button's raw id is negative.
                          {-5, ID::GUIDE}, {24, ID::LEFT_STICK_DIGITAL_UP}, {31, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {{Op::GET_RAW, ID::LEFT_TRIGGER_FAKE, 6}, {Op::GET_RAW, ID::RIGHT_TRIGGER_FAKE, 7},
                     {Op::GET_ID, 20, ID::NONE}, {Op::AXIS_TO_RAW, 0, 20}, {Op::AXIS_TO_RAW, 1, 21},
                     {Op::AXIS_TO_RAW, 2, 22}, {Op::AXIS_TO_RAW, 3, 23}, {Op::AXIS_TO_RAW, 4, 4},
                     {Op::MOTION, 0, 0}, {Op::FLIPPED, 3, 0}, {Op::FAKE, ID::LEFT_TRIGGER, -1}}});
}

TEST(GamepadMappingTables, MFi) {
    auto m = runtime::make<mappings::MFiMapping>();
    // Both trigger ids lead to 4 and 5, but getID(4) gives NONE, so the triggers can be looked up
    // in one direction only and stay out of both().
    checkTable(*m, {common(),
                    both({{6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y}, {15, ID::LEFT_SHOULDER},
                          {16, ID::RIGHT_SHOULDER}, {10, ID::BACK}, {12, ID::START}, {13, ID::LEFT_STICK_CLICK},
                          {14, ID::RIGHT_STICK_CLICK}, {11, ID::GUIDE}, {17, ID::DPAD_UP}, {18, ID::DPAD_DOWN},
                          {19, ID::DPAD_LEFT}, {20, ID::DPAD_RIGHT}, {21, ID::LEFT_STICK_DIGITAL_UP},
                          {28, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {{Op::GET_RAW, ID::LEFT_TRIGGER, 4}, {Op::GET_RAW, ID::LEFT_TRIGGER_FAKE, 4},
                     {Op::GET_RAW, ID::RIGHT_TRIGGER, 5}, {Op::GET_RAW, ID::RIGHT_TRIGGER_FAKE, 5},
                     {Op::GET_ID, 4, ID::NONE},
                     // Every axis drives the button of its own number.
                     {Op::AXIS_TO_RAW, 0, 0}, {Op::AXIS_TO_RAW, 4, 4}, {Op::AXIS_TO_RAW, 7, 7},
                     {Op::FLIPPED, 1, 0}, {Op::FAKE, ID::RIGHT_TRIGGER, -1}}});
}

// With nothing attached, the remote's own buttons and tilt axes are in use. The same raw number
// means something else under each attachment: raw 0 is X here, A with the Nunchuk and B with the
// Classic Controller.
TEST(GamepadMappingTables, WiiRemoteAlone) {
    auto m = runtime::make<mappings::WiiRemoteMapping>(VorGamepadAttachment::NONE);
    // Axes 0 and 1 carry the d-pad and become 18 and 19. Axes 2 and 3 are tilt, so they count as
    // motion and axis 2 passes through unchanged. Axis 4 is flipped and gives -1, so it presses no
    // button.
    checkTable(*m, {common(),
                    both({{0, ID::X}, {1, ID::Y}, {2, ID::A}, {3, ID::B}, {4, ID::START}, {5, ID::BACK},
                          {6, ID::GUIDE}, {14, ID::DPAD_UP}, {15, ID::DPAD_DOWN}, {16, ID::DPAD_LEFT},
                          {17, ID::DPAD_RIGHT}}),
                    {{Op::GET_RAW, ID::TILT_PITCH, 2}, {Op::GET_RAW, ID::TILT_ROLL, 3},
                     {Op::GET_RAW, ID::LEFT_TRIGGER, -1}, {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_UP, -1},
                     {Op::MOTION, 2, 1}, {Op::MOTION, 3, 1}, {Op::MOTION, 0, 0}, {Op::FLIPPED, 4, 1},
                     {Op::FLIPPED, 1, 0}, {Op::AXIS_TO_RAW, 4, -1}, {Op::AXIS_TO_RAW, 0, 18},
                     {Op::AXIS_TO_RAW, 1, 19}, {Op::AXIS_TO_RAW, 2, 2}, {Op::FAKE, ID::LEFT_TRIGGER, -1}}});
    // The d-pad takes the place of the left stick. Its directions, 14 to 17, are named as DPAD
    // ids, which is why LEFT_STICK_DIGITAL_UP has no raw id here.
    EXPECT_EQ(m->leftStick, gid::WiiRemoteID::REMOTE_DPAD());
    EXPECT_EQ(m->rightStick, nullptr);
    EXPECT_TRUE(m->supportsMotion);
    EXPECT_FALSE(m->supportsPointer);
}

TEST(GamepadMappingTables, WiiRemoteWithNunchuk) {
    auto m = runtime::make<mappings::WiiRemoteMapping>(VorGamepadAttachment::WII_NUNCHUCK);
    // Pitch and roll change places compared with the remote alone: pitch is now axis 3 and roll
    // axis 2. The left trigger is button 3, so checkForFakeAxis sends that trigger to 3, while the
    // right trigger has no such button and gives -1. The stick directions have raw ids 32 to 35,
    // but getID(32) gives NONE.
    checkTable(*m, {common(),
                    both({{0, ID::A}, {1, ID::B}, {2, ID::LEFT_SHOULDER}, {3, ID::LEFT_TRIGGER}, {4, ID::X},
                          {5, ID::Y}, {6, ID::START}, {7, ID::BACK}, {8, ID::GUIDE}, {28, ID::DPAD_DOWN},
                          {29, ID::DPAD_UP}, {30, ID::DPAD_LEFT}, {31, ID::DPAD_RIGHT}}),
                    {{Op::GET_RAW, ID::TILT_PITCH, 3}, {Op::GET_RAW, ID::TILT_ROLL, 2},
                     // The stick directions only one way.
                     {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_UP, 32}, {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_RIGHT, 35},
                     {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_DOWN, 33}, {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_LEFT, 34},
                     {Op::GET_RAW, ID::RIGHT_STICK_DIGITAL_UP, -1}, {Op::GET_ID, 32, ID::NONE},
                     {Op::FAKE, ID::LEFT_TRIGGER, 3}, {Op::FAKE, ID::RIGHT_TRIGGER, -1},
                     {Op::MOTION, 3, 1}, {Op::MOTION, 2, 1}, {Op::FLIPPED, 4, 1}, {Op::AXIS_TO_RAW, 4, -1},
                     {Op::AXIS_TO_RAW, 0, 20}, {Op::AXIS_TO_RAW, 1, 21}, {Op::AXIS_TO_RAW, 2, 2}}});
    EXPECT_EQ(m->leftStick, gid::WiiRemoteID::LEFT_ANALOG_STICK());
    EXPECT_EQ(m->rightStick, nullptr);
}

TEST(GamepadMappingTables, WiiRemoteWithClassicController) {
    auto m = runtime::make<mappings::WiiRemoteMapping>(VorGamepadAttachment::WII_CLASSIC_CONTROLLER);
    // Axes 2 and 3 now belong to the right stick, so they no longer count as motion and become 22
    // and 23. Axis 4 is still flipped, but passes through as 4 instead of giving -1 as it does
    // under the other two attachments. The stick directions are named both ways here.
    checkTable(*m, {common(),
                    both({{0, ID::B}, {1, ID::A}, {2, ID::X}, {3, ID::Y}, {4, ID::LEFT_TRIGGER},
                          {5, ID::RIGHT_TRIGGER}, {6, ID::LEFT_SHOULDER}, {7, ID::RIGHT_SHOULDER}, {8, ID::START},
                          {9, ID::BACK}, {10, ID::GUIDE}, {11, ID::EXTRA_0}, {12, ID::EXTRA_1},
                          {24, ID::DPAD_DOWN}, {25, ID::DPAD_UP}, {26, ID::DPAD_LEFT}, {27, ID::DPAD_RIGHT},
                          {32, ID::LEFT_STICK_DIGITAL_UP}, {35, ID::LEFT_STICK_DIGITAL_RIGHT},
                          {36, ID::RIGHT_STICK_DIGITAL_UP}, {39, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {{Op::MOTION, 2, 0}, {Op::MOTION, 3, 0}, {Op::FLIPPED, 4, 1}, {Op::AXIS_TO_RAW, 0, 20},
                     {Op::AXIS_TO_RAW, 1, 21}, {Op::AXIS_TO_RAW, 2, 22}, {Op::AXIS_TO_RAW, 3, 23},
                     {Op::AXIS_TO_RAW, 4, 4}, {Op::FAKE, ID::LEFT_TRIGGER, -1}}});
    EXPECT_EQ(m->rightStick, gid::WiiRemoteID::RIGHT_ANALOG_STICK());
}

TEST(GamepadMappingTables, MayflashAdapterAlone) {
    auto m = runtime::make<mappings::MayflashWiiRemoteMapping>(VorGamepadAttachment::NONE);
    // The adapter numbers things differently from a remote connected directly: raw 4 is BACK and 5
    // is START, the other way round, and the d-pad directions are 22 to 25 instead of 14 to 17.
    // Axis 4 has no special role and passes through.
    checkTable(*m, {common(),
                    both({{0, ID::X}, {1, ID::Y}, {2, ID::A}, {3, ID::B}, {4, ID::BACK}, {5, ID::START},
                          {11, ID::GUIDE}, {22, ID::DPAD_UP}, {23, ID::DPAD_DOWN}, {24, ID::DPAD_LEFT},
                          {25, ID::DPAD_RIGHT}}),
                    {{Op::AXIS_TO_RAW, 0, 16}, {Op::AXIS_TO_RAW, 1, 17}, {Op::AXIS_TO_RAW, 4, 4},
                     {Op::MOTION, 2, 0}, {Op::FLIPPED, 4, 0}, {Op::FAKE, ID::LEFT_TRIGGER, -1},
                     {Op::GET_RAW, ID::POINTER_X, -1}}});
    // The pointer flag describes the model: it is set here although POINTER_X has no axis while
    // nothing is attached.
    EXPECT_TRUE(m->supportsPointer);
    EXPECT_FALSE(m->supportsMotion);
    EXPECT_EQ(m->leftStick, gid::MayflashWiiRemoteID::REMOTE_DPAD());
}

TEST(GamepadMappingTables, MayflashAdapterWithNunchuk) {
    auto m = runtime::make<mappings::MayflashWiiRemoteMapping>(VorGamepadAttachment::WII_NUNCHUCK);
    // The pointer takes axes 2 and 3, whose numbers are also those of the A and B buttons; only
    // the id asked for tells which is meant. The left trigger is button 6, and checkForFakeAxis
    // sends the trigger's analog query to that same button.
    checkTable(*m, {common(),
                    both({{0, ID::X}, {1, ID::Y}, {2, ID::A}, {3, ID::B}, {4, ID::BACK}, {5, ID::START},
                          {6, ID::LEFT_TRIGGER}, {7, ID::LEFT_SHOULDER}, {11, ID::GUIDE}, {12, ID::DPAD_DOWN},
                          {13, ID::DPAD_UP}, {14, ID::DPAD_LEFT}, {15, ID::DPAD_RIGHT}}),
                    {// An axis index and a button number with the same value.
                     {Op::GET_RAW, ID::POINTER_X, 2}, {Op::GET_RAW, ID::POINTER_Y, 3},
                     {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_UP, 26}, {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_RIGHT, 29},
                     {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_DOWN, 27}, {Op::GET_RAW, ID::LEFT_STICK_DIGITAL_LEFT, 28},
                     {Op::GET_ID, 26, ID::NONE}, {Op::FAKE, ID::LEFT_TRIGGER, 6}, {Op::FAKE, ID::RIGHT_TRIGGER, -1},
                     {Op::AXIS_TO_RAW, 0, 18}, {Op::AXIS_TO_RAW, 1, 19}, {Op::AXIS_TO_RAW, 2, 2}}});
}

TEST(GamepadMappingTables, MayflashAdapterWithClassicController) {
    auto m = runtime::make<mappings::MayflashWiiRemoteMapping>(VorGamepadAttachment::WII_CLASSIC_CONTROLLER);
    // Both triggers are buttons, 4 and 5, so checkForFakeAxis redirects both; the directly
    // connected remote gives -1 for the left one with this attachment. The extra buttons have no
    // raw id on the adapter. Axes 2 and 3 drive the right stick and become 20 and 21.
    checkTable(*m, {common(),
                    both({{0, ID::X}, {1, ID::Y}, {2, ID::A}, {3, ID::B}, {4, ID::LEFT_TRIGGER},
                          {5, ID::RIGHT_TRIGGER}, {6, ID::LEFT_SHOULDER}, {7, ID::RIGHT_SHOULDER}, {8, ID::BACK},
                          {9, ID::START}, {11, ID::GUIDE}, {12, ID::DPAD_DOWN}, {13, ID::DPAD_UP},
                          {14, ID::DPAD_LEFT}, {15, ID::DPAD_RIGHT}, {26, ID::LEFT_STICK_DIGITAL_UP},
                          {29, ID::LEFT_STICK_DIGITAL_RIGHT}, {30, ID::RIGHT_STICK_DIGITAL_UP},
                          {33, ID::RIGHT_STICK_DIGITAL_RIGHT}}),
                    {{Op::GET_RAW, ID::EXTRA_0, -1}, {Op::GET_RAW, ID::EXTRA_1, -1},
                     {Op::FAKE, ID::LEFT_TRIGGER, 4}, {Op::FAKE, ID::RIGHT_TRIGGER, 5},
                     {Op::AXIS_TO_RAW, 0, 18}, {Op::AXIS_TO_RAW, 1, 19}, {Op::AXIS_TO_RAW, 2, 20},
                     {Op::AXIS_TO_RAW, 3, 21}, {Op::AXIS_TO_RAW, 4, 4}}});
}

// Made without an argument, the mapping reports NONE but has no sticks, whereas NONE passed to the
// constructor, as in WiiRemoteAlone, gives it the d-pad stick.
TEST(GamepadMapping, AWiiMappingMadeWithoutAnAttachmentHasNoSticksUntilOneIsSet) {
    auto m = runtime::make<mappings::WiiRemoteMapping>();
    EXPECT_EQ(m->attachment, VorGamepadAttachment::NONE);
    EXPECT_EQ(m->getAnalogStick(ID::LEFT_ANALOG_STICK), nullptr);
    // Without a left stick, axis 0 is not recognised and passes through as 0. Axis 4 gives -1 even
    // so, because that answer does not depend on the sticks.
    EXPECT_EQ(m->axisIndexToRawID(0), 0);
    EXPECT_EQ(m->axisIndexToRawID(4), -1);
    // The value equals the current one, yet the setter must do its work. Returning early when
    // nothing changes would leave the sticks null and axis 0 at 0 instead of 18.
    m->set_attachment(VorGamepadAttachment::NONE);
    EXPECT_EQ(m->getAnalogStick(ID::LEFT_ANALOG_STICK), gid::WiiRemoteID::REMOTE_DPAD());
    EXPECT_EQ(m->axisIndexToRawID(0), 18);
    // The tables follow a later change of attachment at once.
    m->set_attachment(VorGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(m->getID(0), ID::B);
}

TEST(GamepadMapping, FixedLayoutsKeepTheirSticksWithAnAttachment) {
    // Each mapping is made with an attachment that would change a Wii mapping's table, so a fixed
    // layout that reacted to it would show up.
    std::vector<Ref<VorGamepadMapping>> fixed = {
        runtime::make<mappings::XInputMapping>(VorGamepadAttachment::WII_CLASSIC_CONTROLLER),
        runtime::make<mappings::PS4Mapping>(VorGamepadAttachment::WII_NUNCHUCK),
        runtime::make<mappings::OUYAMapping>(VorGamepadAttachment::WII_NUNCHUCK),
        runtime::make<mappings::LogitechMapping>(VorGamepadAttachment::WII_CLASSIC_CONTROLLER),
        runtime::make<mappings::MFiMapping>(VorGamepadAttachment::WII_NUNCHUCK),
        runtime::make<mappings::PSVitaMapping>(VorGamepadAttachment::WII_NUNCHUCK)};
    for (const auto& m : fixed) {
        // Taken before the attachment changes, so the comparison below shows that the very same
        // stick objects are kept.
        auto left = m->leftStick;
        auto right = m->rightStick;
        // The attachment is stored even though the layout ignores it.
        EXPECT_NE(m->attachment, VorGamepadAttachment::NONE) << m->classInfo().name();
        m->set_attachment(VorGamepadAttachment::NONE);
        EXPECT_EQ(m->leftStick, left);
        EXPECT_EQ(m->rightStick, right);
        EXPECT_NE(left, nullptr);
        EXPECT_FALSE(m->supportsMotion || m->supportsPointer);
    }
}

TEST(GamepadMapping, ClassSticksAreSharedAndReplaceableByName) {
    // The lookup by name further down needs the classes registered; the direct calls such as
    // PS4ID::LEFT_ANALOG_STICK() are compiled in.
    voruda::registerEngineClasses();
    auto ps4 = runtime::make<mappings::PS4Mapping>();
    EXPECT_EQ(ps4->leftStick, gid::PS4ID::LEFT_ANALOG_STICK());
    EXPECT_EQ(gid::PS4ID::RIGHT_ANALOG_STICK()->x, 2);
    EXPECT_EQ(gid::PS4ID::RIGHT_ANALOG_STICK()->y, 5);
    EXPECT_EQ(gid::WiiRemoteID::REMOTE_DPAD()->mode, voruda::input::gamepad::VorAnalogToDigitalMode::ONLY_DIGITAL);

    const auto* cls = runtime::ClassRegistry::find("voruda.input.gamepad.id.XInputID");
    ASSERT_NE(cls, nullptr);
    runtime::Value klass(cls);
    EXPECT_EQ(runtime::Reflect::field(klass, "RIGHT_TRIGGER").asInt(), 5);
    // The settings run up, down, left, right, so 40 is the new raw id for up. Axes 6 and 7 and
    // buttons 40 to 43 match nothing in the default layout.
    auto replacement = runtime::make<voruda::input::gamepad::VorGamepadAnalogStick>(
        6, 7, voruda::input::gamepad::VorGamepadAnalogStick::settings(40, 41, 42, 43));
    // This changes the stick for the whole process, and stays in force until reset() below.
    runtime::Reflect::setField(klass, "LEFT_ANALOG_STICK", runtime::Value(replacement));
    // getRawID reads the class's stick; getID the mapping's own (still the old one).
    auto x = runtime::make<mappings::XInputMapping>();
    EXPECT_EQ(x->getRawID(ID::LEFT_STICK_DIGITAL_UP), 40);
    gid::XInputID::reset();
    // The same mapping object answers 21 again without being rebuilt, so getRawID looks up the
    // class's stick on each call and keeps no number of its own.
    EXPECT_EQ(x->getRawID(ID::LEFT_STICK_DIGITAL_UP), 21);
}
