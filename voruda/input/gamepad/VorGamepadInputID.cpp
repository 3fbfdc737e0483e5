/*
 * Translates gamepad input names to numeric ids and back. One table of pairs feeds everything:
 * reset() fills two static maps from it, the lookups have them filled on first need, and the class
 * info publishes the pairs as static members. NONE stands in the table but is kept out of the
 * maps. An unknown name therefore answers NONE, while an unknown id answers an empty optional.
 */
#include "voruda/input/gamepad/VorGamepadInputID.h"

#include "runtime/ClassBuilder.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace voruda::input::gamepad {

namespace {

struct VorGamepadInputIDMaps {
    runtime::OrderedMap<std::string, int32_t> from;
    runtime::OrderedMap<int32_t, std::string> to;
};

// Created at the first call, so code that runs during static initialization of another source file
// can already use the maps.
VorGamepadInputIDMaps& gamepadInputIDMaps() {
    static VorGamepadInputIDMaps maps;
    return maps;
}

}  // namespace

const std::vector<std::pair<const char*, int32_t>>& VorGamepadInputID::names() {
    static const std::vector<std::pair<const char*, int32_t>> table = {
        {"ANY", ANY},
        {"NONE", NONE},
        {"A", A},
        {"B", B},
        {"X", X},
        {"Y", Y},
        {"LEFT_SHOULDER", LEFT_SHOULDER},
        {"RIGHT_SHOULDER", RIGHT_SHOULDER},
        {"BACK", BACK},
        {"START", START},
        {"LEFT_STICK_CLICK", LEFT_STICK_CLICK},
        {"RIGHT_STICK_CLICK", RIGHT_STICK_CLICK},
        {"GUIDE", GUIDE},
        {"DPAD_UP", DPAD_UP},
        {"DPAD_DOWN", DPAD_DOWN},
        {"DPAD_LEFT", DPAD_LEFT},
        {"DPAD_RIGHT", DPAD_RIGHT},
        {"LEFT_TRIGGER_BUTTON", LEFT_TRIGGER_BUTTON},
        {"RIGHT_TRIGGER_BUTTON", RIGHT_TRIGGER_BUTTON},
        {"LEFT_TRIGGER", LEFT_TRIGGER},
        {"RIGHT_TRIGGER", RIGHT_TRIGGER},
        {"LEFT_ANALOG_STICK", LEFT_ANALOG_STICK},
        {"RIGHT_ANALOG_STICK", RIGHT_ANALOG_STICK},
        {"DPAD", DPAD},
        {"LEFT_TRIGGER_FAKE", LEFT_TRIGGER_FAKE},
        {"RIGHT_TRIGGER_FAKE", RIGHT_TRIGGER_FAKE},
        {"LEFT_STICK_FAKE", LEFT_STICK_FAKE},
        {"RIGHT_STICK_FAKE", RIGHT_STICK_FAKE},
        {"TILT_PITCH", TILT_PITCH},
        {"TILT_ROLL", TILT_ROLL},
        {"POINTER_X", POINTER_X},
        {"POINTER_Y", POINTER_Y},
        {"EXTRA_0", EXTRA_0},
        {"EXTRA_1", EXTRA_1},
        {"EXTRA_2", EXTRA_2},
        {"EXTRA_3", EXTRA_3},
        {"LEFT_STICK_DIGITAL_UP", LEFT_STICK_DIGITAL_UP},
        {"LEFT_STICK_DIGITAL_RIGHT", LEFT_STICK_DIGITAL_RIGHT},
        {"LEFT_STICK_DIGITAL_DOWN", LEFT_STICK_DIGITAL_DOWN},
        {"LEFT_STICK_DIGITAL_LEFT", LEFT_STICK_DIGITAL_LEFT},
        {"RIGHT_STICK_DIGITAL_UP", RIGHT_STICK_DIGITAL_UP},
        {"RIGHT_STICK_DIGITAL_RIGHT", RIGHT_STICK_DIGITAL_RIGHT},
        {"RIGHT_STICK_DIGITAL_DOWN", RIGHT_STICK_DIGITAL_DOWN},
        {"RIGHT_STICK_DIGITAL_LEFT", RIGHT_STICK_DIGITAL_LEFT},
    };
    return table;
}

void VorGamepadInputID::reset() {
    auto& maps = gamepadInputIDMaps();
    maps.from.clear();
    maps.to.clear();
    for (const auto& [name, id] : names()) {
        // With NONE left out, fromString("NONE") still yields NONE through the not-found path,
        // whereas toString(NONE) yields nullopt.
        if (id == NONE) continue;
        maps.from.set(name, id);
        maps.to.set(id, name);
    }
}

// The reference is to the live map, which a later reset() clears and refills in place; copy it to
// keep a snapshot.
const runtime::OrderedMap<std::string, int32_t>& VorGamepadInputID::fromStringMap() {
    // An empty map marks the tables as not yet filled. One reset() fills both, so whichever getter
    // runs first serves the other too.
    if (gamepadInputIDMaps().from.empty()) reset();
    return gamepadInputIDMaps().from;
}

const runtime::OrderedMap<int32_t, std::string>& VorGamepadInputID::toStringMap() {
    if (gamepadInputIDMaps().to.empty()) reset();
    return gamepadInputIDMaps().to;
}

// Upper-cases a copy, a to z only and so independent of locale, before the lookup: "dpad_up" is
// found as "DPAD_UP". Nothing is trimmed, so " A" gives NONE.
int32_t VorGamepadInputID::fromString(const std::string& s) {
    std::string upper = s;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const int32_t* id = fromStringMap().find(upper);
    return id ? *id : NONE;
}

// Returns a copy of the name, which stays valid after a reset().
std::optional<std::string> VorGamepadInputID::toString(int32_t id) {
    const std::string* name = toStringMap().find(id);
    if (!name) return std::nullopt;
    return *name;
}

runtime::ClassInfo& VorGamepadInputID::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.gamepad._VorGamepadInputID.VorGamepadInputID_Impl_",
                             &runtime::Object::staticClassInfo());
        // Walks the table and not the maps, so NONE is published as well.
        for (const auto& [name, id] : names()) {
            // A lambda cannot capture a structured binding before C++20, hence the plain local.
            int32_t value = id;
            i.addStatic(name, [value] { return runtime::Value(value); });
        }
        // By name the maps read as map objects of their own, copies of the tables.
        i.addStatic("fromStringMap", [] {
            auto map = runtime::make<runtime::StringMap>();
            for (const auto& [name, id] : fromStringMap()) map->set(name, runtime::Value(id));
            return runtime::Value(map);
        });
        i.addStatic("toStringMap", [] {
            auto map = runtime::make<runtime::IntMap>();
            for (const auto& [id, name] : toStringMap()) map->set(id, runtime::Value(name));
            return runtime::Value(map);
        });
        // Only static functions are bound and no constructor is listed, so typing the builder on
        // plain Object is enough.
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("fromString", &VorGamepadInputID::fromString)
            .staticMethod("toString", &VorGamepadInputID::toString);
        return i;
    }();
    return info;
}

}  // namespace voruda::input::gamepad
