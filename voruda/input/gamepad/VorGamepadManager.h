#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/input/gamepad/VorGamepadModel.h"

namespace platform::display {
class Stage;
}
namespace platform::events {
class JoystickEvent;
}
namespace voruda::math {
class VorPoint;
}

namespace voruda::input::gamepad {

class VorGamepad;
class VorGamepadAnalogStick;

// The gamepad input manager (VorG::gamepads). It learns of a device from the first joystick
// event that names it and keeps one pad per device id: in `_gamepads` by the id (any id takes
// the same room; the pads are walked in id order), and in `_activeGamepads` at its creation
// slot (a removed pad leaves a hole that the next new pad fills). Events change the pads at
// once; `update` advances them once per step.
//
// Negative device ids are ignored. After `destroy` the pads are gone, the stage listeners
// removed, and later events and calls change nothing. Without a platform stage it listens to
// nothing.
class VorGamepadManager : public runtime::Object, public IVorInputManager {
    RUNTIME_CLASS(VorGamepadManager)

public:
    using Pads = std::vector<runtime::Ref<VorGamepad>>;
    using PadsByID = std::map<int32_t, runtime::Ref<VorGamepad>>;

    void construct();

    // The pad at that creation slot (not a device id), or null.
    runtime::Ref<VorGamepad> getByID(int32_t id);
    void removeByID(int32_t deviceID);
    // The device's pad, made (with the model) when missing; lastActive moves to it. Null for a
    // negative id or after destroy.
    runtime::Ref<VorGamepad> createByID(int32_t deviceID, std::optional<VorGamepadModel> model = std::nullopt);
    // Appends to the given array (not cleared first), or to a new one, in device-id order.
    std::vector<int32_t> getActiveGamepadIDs(std::optional<std::vector<int32_t>> ids = std::nullopt);
    Pads getActiveGamepads(std::optional<Pads> pads = std::nullopt);
    // The first pad, in device-id order, with input now (a button held, an axis, the hat or the
    // ball off rest), or null (-1): a connected pad at rest is not active. Whether a pad is
    // connected: get_numActiveGamepads() > 0.
    int32_t getFirstActiveGamepadID();
    runtime::Ref<VorGamepad> getFirstActiveGamepad();
    bool anyButton(int32_t state = 1);
    bool anyInput();
    bool anyPressed(int32_t id);
    bool anyJustPressed(int32_t id);
    bool anyJustReleased(int32_t id);
    // Exact state of the raw id each pad's mapping gives for the logical id.
    bool anyHasState(int32_t id, int32_t state);
    double anyMovedXAxis(const runtime::Ref<VorGamepadAnalogStick>& stick);
    double anyMovedYAxis(const runtime::Ref<VorGamepadAnalogStick>& stick);
    void destroy() override;
    void reset() override;
    // The model of a "deviceAdded" code: the nearest whole number, 0 XINPUT, 2 PS4, 3 OUYA,
    // 4 MAYFLASH_WII_REMOTE, 5 WII_REMOTE, anything else UNKNOWN.
    static VorGamepadModel getModelFromJoystick(double value);
    void handleButtonDownEvent(platform::events::JoystickEvent& event);
    void handleButtonDown(int32_t deviceID, int32_t rawID);
    void handleButtonUpEvent(platform::events::JoystickEvent& event);
    void handleButtonUp(int32_t deviceID, int32_t rawID);
    void handleAxisMove(platform::events::JoystickEvent& event);
    void copyToPointWithDeadzone(const runtime::Ref<VorGamepad>& gamepad,
                                 const runtime::Ref<math::VorPoint>& point,
                                 platform::events::JoystickEvent& event);
    void handleBallMove(platform::events::JoystickEvent& event);
    void handleHatMove(platform::events::JoystickEvent& event);
    void checkDpadAxisChange(int32_t deviceID, double oldValue, double newValue, int32_t negativeID,
                             int32_t positiveID);
    void handleDeviceAdded(platform::events::JoystickEvent& event);
    void handleDeviceRemoved(platform::events::JoystickEvent& event);
    void update() override;
    void onFocus() override;
    void onFocusLost() override;
    // The pads made (at a device's connection, or at its first event) and not removed, with
    // input or without.
    int32_t get_numActiveGamepads() const;
    // The pads in device-id order (what `_gamepads` reads as by name).
    Pads padsInIdOrder() const;

    runtime::Ref<VorGamepad> firstActive;
    runtime::Ref<VorGamepad> lastActive;
    std::optional<double> globalDeadZone;
    PadsByID _gamepads;
    Pads _activeGamepads;

private:
    void listen(platform::display::Stage& stage, bool add);
    // The existing pad of a device id, or null.
    runtime::Ref<VorGamepad> findPad(int32_t deviceID) const;

    runtime::WeakRef<platform::display::Stage> _stage;
    bool _destroyed = false;
};

}  // namespace voruda::input::gamepad
