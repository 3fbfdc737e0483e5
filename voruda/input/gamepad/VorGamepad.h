#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/input/gamepad/VorGamepadAttachment.h"
#include "voruda/input/gamepad/VorGamepadDeadZoneMode.h"
#include "voruda/input/gamepad/VorGamepadModel.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda::math {
class VorPoint;
}

namespace voruda::input::gamepad {

class VorGamepadAnalogStick;
class VorGamepadButton;
class VorGamepadManager;
namespace mappings {
class VorGamepadMapping;
}
namespace lists {
class VorGamepadButtonList;
class VorGamepadAnalogList;
class VorGamepadMotionValueList;
class VorGamepadPointerValueList;
}  // namespace lists

// One gamepad: its buttons by raw id (made on first use), the device's axis values, hat and
// trackball, the mapping of its model between logical and raw ids, the dead zone, and the lists
// through which game code reads it. The manager feeds it the device's events and advances it
// once per step. Stick axes press their direction buttons at event time; stick and trigger
// axes beyond the dead zone hold their axis buttons from the step's update.
//
// Buttons are kept in raw-id order, negative raw ids included (only -1 names no button).
// A destroyed pad answers every query as an idle pad.
class VorGamepad : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorGamepad)

public:
    using Stick = runtime::Ref<VorGamepadAnalogStick>;
    using IDArray = std::vector<int32_t>;

    // A missing model is XINPUT, a missing attachment NONE; the mapping is made for the model
    // and then told the attachment.
    void construct(int32_t id, const runtime::Ref<VorGamepadManager>& manager,
                   std::optional<VorGamepadModel> model = std::nullopt,
                   std::optional<VorGamepadAttachment> attachment = std::nullopt);

    // The button of the raw id, made when missing; null for -1 (and on a destroyed pad).
    runtime::Ref<VorGamepadButton> getButton(int32_t rawID);
    double applyAxisFlip(double value, int32_t axisID);
    void update();
    // Every button released at once (no just-released step); axes, hat and ball zeroed.
    void reset();
    void destroy() override;

    // Whether the button exists and its state is exactly the one asked.
    bool checkStatus(int32_t id, int32_t status);
    bool checkStatusRaw(int32_t rawID, int32_t status);
    bool anyPressed(const IDArray& ids);
    bool anyPressedRaw(const IDArray& rawIDs);
    bool anyJustPressed(const IDArray& ids);
    bool anyJustPressedRaw(const IDArray& rawIDs);
    bool anyJustReleased(const IDArray& ids);
    bool anyJustReleasedRaw(const IDArray& rawIDs);
    int32_t firstPressedID();
    int32_t firstPressedRawID();
    int32_t firstJustPressedID();
    int32_t firstJustPressedRawID();
    int32_t firstJustReleasedID();
    int32_t firstJustReleasedRawID();

    // The value of a logical axis: 1 or 0 when the model reads it from a button.
    double getAxis(int32_t id);
    double getAxisRaw(int32_t axisIndex);
    bool isAxisForAnalogStick(int32_t axisIndex);
    Stick getAnalogStickByAxis(int32_t axisIndex);
    double getXAxis(int32_t stickID);
    double getXAxisRaw(const Stick& stick);
    double getYAxis(int32_t stickID);
    double getYAxisRaw(const Stick& stick);
    // hasState: PRESSED counts just pressed, RELEASED just released.
    bool anyButton(int32_t state = 1);
    bool anyInput();
    double getAxisValue(int32_t axisIndex);
    double getAnalogXAxisValue(const Stick& stick);
    double getAnalogYAxisValue(const Stick& stick);
    double getAnalogAxisValueCircular(const Stick& stick, int32_t axisIndex);
    double getAnalogAxisValueIndependant(int32_t axisIndex);
    // A stick axis moved: its direction buttons follow the threshold crossings.
    void handleAxisMove(int32_t axisIndex, double newValue, double oldValue);
    void handleAxisMoveSub(const Stick& stick, int32_t axisIndex, double value, double oldValue,
                           double sign = 1);
    runtime::Ref<mappings::VorGamepadMapping> createMappingForModel(VorGamepadModel model);

    VorGamepadModel set_model(VorGamepadModel value);
    VorGamepadModel get_model() const { return model; }
    // Null counts as NONE.
    VorGamepadAttachment set_attachment(std::optional<VorGamepadAttachment> value);
    VorGamepadAttachment get_attachment() const { return attachment; }
    double get_deadZone();
    double set_deadZone(double value);
    runtime::Ref<VorGamepadManager> get_manager() const { return manager.lock(); }
    // The existing buttons in raw-id order.
    std::vector<runtime::Ref<VorGamepadButton>> get_buttons() const;

    std::string toString() const override;

    int32_t id = 0;
    VorGamepadModel model = VorGamepadModel::XINPUT;
    VorGamepadModel detectedModel = VorGamepadModel::XINPUT;
    runtime::Ref<mappings::VorGamepadMapping> mapping;
    bool connected = true;
    VorGamepadAttachment attachment = VorGamepadAttachment::NONE;
    VorGamepadDeadZoneMode deadZoneMode = VorGamepadDeadZoneMode::INDEPENDENT_AXES;
    runtime::Ref<lists::VorGamepadButtonList> pressed;
    runtime::Ref<lists::VorGamepadButtonList> justPressed;
    runtime::Ref<lists::VorGamepadButtonList> justReleased;
    runtime::Ref<lists::VorGamepadAnalogList> analog;
    runtime::Ref<lists::VorGamepadMotionValueList> motion;
    runtime::Ref<lists::VorGamepadPointerValueList> pointer;
    runtime::Ref<math::VorPoint> hat;
    runtime::Ref<math::VorPoint> ball;
    std::vector<double> axis;
    bool axisActive = false;
    runtime::WeakRef<VorGamepadManager> manager;
    double _deadZone = 0.15;
    std::map<int32_t, runtime::Ref<VorGamepadButton>> buttons;

private:
    bool anyWithState(const IDArray& ids, bool logical, int32_t state, bool orJust);
    int32_t firstRawWithState(int32_t state, bool orJust) const;
    // Whether an axis may hold a button in update: a stick axis or a trigger axis of the model.
    bool drivesAxisButton(int32_t axisIndex);

    bool _destroyed = false;
};

}  // namespace voruda::input::gamepad
