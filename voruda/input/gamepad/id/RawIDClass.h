#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace voruda::input::gamepad {
class VorGamepadAnalogStick;
}

namespace voruda::input::gamepad::id {

// One int constant of a raw-id class as it is reached by name.
struct RawIDConstant {
    const char* name;
    int32_t value;
};

// One shared stick of a raw-id class: its name, its two axis indices and the raw ids of its four
// digital directions. A digital-only stick (the Wii d-pads) reports its directions alone, from
// half its travel.
struct RawIDStick {
    const char* name;
    int32_t x;
    int32_t y;
    int32_t up;
    int32_t down;
    int32_t left;
    int32_t right;
    bool digitalOnly = false;
};

// The stick a raw-id class starts with (and gets again on reset).
runtime::Ref<VorGamepadAnalogStick> makeRawIDStick(const RawIDStick& stick);

// The by-name class of a raw-id class: its int constants, then its sticks, which can be read and
// replaced; `slots` are the sticks' storage, in the order of `sticks`.
using RawIDStickSlot = runtime::Ref<VorGamepadAnalogStick>& (*)();
runtime::ClassInfo makeRawIDClassInfo(const char* name, std::span<const RawIDConstant> constants,
                                      std::span<const RawIDStick> sticks,
                                      std::span<const RawIDStickSlot> slots);

// A model's raw-id class is written as one list of its int constants and its sticks, from which
// both its C++ constants and its by-name class are made, so that the two cannot part:
//   #define VORUDA_PAD_IDS(ID, STICK) ID(A, 0) ID(B, 1) STICK(LEFT_ANALOG_STICK, 0, 1, 2, 3, 4, 5)
//   class PadID : public RawIDClass<PadID> {
//   public:
//       VORUDA_PAD_IDS(VORUDA_RAW_ID_CONSTANT, VORUDA_RAW_ID_SKIP)
//   private:
//       VORUDA_RAW_ID_TABLES(PadID, VORUDA_PAD_IDS)
//   };
// A STICK entry reads as a RawIDStick: name, x axis, y axis, raw up, down, left, right, and
// `true` for a digital-only stick.
#define VORUDA_RAW_ID_CONSTANT(name, value) static constexpr int32_t name = value;
#define VORUDA_RAW_ID_SKIP(...)
#define VORUDA_RAW_ID_CONSTANT_ENTRY(name, value) {#name, value},
#define VORUDA_RAW_ID_STICK_ENTRY(name, ...) {#name, __VA_ARGS__},
#define VORUDA_RAW_ID_TABLES(Class, LIST)                                    \
    friend RawIDClass<Class>;                                                \
    static constexpr const char* byName = "voruda.input.gamepad.id." #Class; \
    static constexpr RawIDConstant constantsByName[] = {                     \
        LIST(VORUDA_RAW_ID_CONSTANT_ENTRY, VORUDA_RAW_ID_SKIP)};             \
    static constexpr RawIDStick sticksByName[] = {                           \
        LIST(VORUDA_RAW_ID_SKIP, VORUDA_RAW_ID_STICK_ENTRY)};

// What every raw-id class shares: the sticks, made on first use and shared by every mapping of
// the model, `reset`, which makes them anew, and the by-name class.
template <class Model>
class RawIDClass {
public:
    static runtime::Ref<VorGamepadAnalogStick>& LEFT_ANALOG_STICK() {
        return stickAt<indexOf("LEFT_ANALOG_STICK")>();
    }
    static runtime::Ref<VorGamepadAnalogStick>& RIGHT_ANALOG_STICK() {
        return stickAt<indexOf("RIGHT_ANALOG_STICK")>();
    }
    static void reset() { resetSticks(std::make_index_sequence<stickCount()>{}); }

    static runtime::ClassInfo& staticClassInfo() {
        static runtime::ClassInfo info =
            makeRawIDClassInfo(Model::byName, Model::constantsByName, Model::sticksByName,
                               slots(std::make_index_sequence<stickCount()>{}));
        return info;
    }

protected:
    static constexpr std::size_t stickCount() { return std::size(Model::sticksByName); }

    static constexpr std::size_t indexOf(std::string_view name) {
        for (std::size_t i = 0; i < stickCount(); ++i)
            if (name == Model::sticksByName[i].name) return i;
        throw "the model has no stick of that name";  // not a constant expression: fails to compile
    }

    template <std::size_t I>
    static runtime::Ref<VorGamepadAnalogStick>& stickAt() {
        static runtime::Ref<VorGamepadAnalogStick> stick = makeRawIDStick(Model::sticksByName[I]);
        return stick;
    }

private:
    template <std::size_t... I>
    static void resetSticks(std::index_sequence<I...>) {
        ((stickAt<I>() = makeRawIDStick(Model::sticksByName[I])), ...);
    }

    template <std::size_t... I>
    static const std::array<RawIDStickSlot, sizeof...(I)>& slots(std::index_sequence<I...>) {
        static constexpr std::array<RawIDStickSlot, sizeof...(I)> table = {&stickAt<I>...};
        return table;
    }
};

}  // namespace voruda::input::gamepad::id
