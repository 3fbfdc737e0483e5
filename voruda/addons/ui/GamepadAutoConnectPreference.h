#pragma once

#include <cstdint>

#include "runtime/EnumInfo.h"
#include "runtime/Value.h"

namespace voruda::addons::ui {

// Which pad the focus cursor takes when none is set: none (Never), the manager's first or last
// active pad, or the active pad at an index (GamepadID, which carries the index).
struct GamepadAutoConnectPreference {
    enum class Kind { Never, FirstActive, LastActive, GamepadID };

    static GamepadAutoConnectPreference Never() { return {Kind::Never, 0}; }
    static GamepadAutoConnectPreference FirstActive() { return {Kind::FirstActive, 0}; }
    static GamepadAutoConnectPreference LastActive() { return {Kind::LastActive, 0}; }
    static GamepadAutoConnectPreference GamepadID(int32_t id) { return {Kind::GamepadID, id}; }

    // The enumeration value by name ("GamepadID(2)"), and back: a value of another kind gives
    // FirstActive, the default.
    runtime::Value toValue() const;
    static GamepadAutoConnectPreference fromValue(const runtime::Value& value);

    bool operator==(const GamepadAutoConnectPreference& other) const {
        return kind == other.kind && (kind != Kind::GamepadID || id == other.id);
    }

    Kind kind = Kind::FirstActive;
    int32_t id = 0;
};

const runtime::EnumInfo& enumInfoOf(GamepadAutoConnectPreference);

}  // namespace voruda::addons::ui
