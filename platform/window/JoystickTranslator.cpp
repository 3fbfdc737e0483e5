/*
 * Opens the joysticks and game controllers SDL announces and turns their events into reports.
 * feed() is the entry point: it passes arrivals and removals to added() and removed(), and for
 * input it looks the device up by SDL instance id, converts the values and fills a report with the
 * device's own small number. The device map is the shared state; it owns the open SDL handles and
 * the last known axis values. SDL sends both joystick and controller events for a game controller,
 * so each input case checks which kind of device it has and drops the duplicate. start() has to
 * succeed before SDL delivers such events through this class.
 */
#include "platform/window/JoystickTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <set>

namespace platform::window {

namespace {

constexpr uint32_t kJoystickSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

SDL_GameController* controllerOf(void* p) { return static_cast<SDL_GameController*>(p); }
SDL_Joystick* joystickOf(void* p) { return static_cast<SDL_Joystick*>(p); }

// The XInput button number of an SDL controller button; -1 for buttons XInput pads lack.
int32_t xinputButton(int32_t button) {
    // Buttons that fall to -1, such as paddles, are dropped by feed() and give no report.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 14;
        default: return -1;
    }
}

// The XInput axis index of an SDL controller axis, and whether it is a trigger.
int32_t xinputAxis(int32_t axis, bool* trigger) {
    *trigger = false;
    // SDL numbers both sticks before the triggers, while here each trigger follows its stick, so
    // the SDL value cannot be used as the index: the right stick's x is 2 in SDL and 3 here.
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return 0;
        case SDL_CONTROLLER_AXIS_LEFTY: return 1;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: *trigger = true; return 2;
        case SDL_CONTROLLER_AXIS_RIGHTX: return 3;
        case SDL_CONTROLLER_AXIS_RIGHTY: return 4;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: *trigger = true; return 5;
        default: return -1;
    }
}

// Has to stay one above the highest index xinputAxis() returns, because feed() writes into the
// axis array at that index without a bounds check.
constexpr int32_t kControllerAxes = 6;

}  // namespace

JoystickTranslator::~JoystickTranslator() {
    // The handles are closed while their subsystems are still up. The subsystems are quit only if
    // start() succeeded, because SDL counts each init and expects one matching quit.
    closeAll();
    if (started_) SDL_QuitSubSystem(kJoystickSubsystems);
}

bool JoystickTranslator::start() {
    if (started_) return true;
    // A failure leaves started_ false, so a later call tries again.
    started_ = SDL_InitSubSystem(kJoystickSubsystems) == 0;
    return started_;
}

double JoystickTranslator::stickValue(int32_t value) {
    // SDL's range is uneven, -32768 to 32767, so the lowest value would come out just below -1
    // without the clamp.
    return std::clamp(static_cast<double>(value) / 32767.0, -1.0, 1.0);
}

double JoystickTranslator::triggerValue(int32_t value) {
    // SDL triggers run from 0 to 32767: 0 gives -1, 16384 about 0 and 32767 gives 1.
    return std::clamp(static_cast<double>(value) / 32767.0 * 2.0 - 1.0, -1.0, 1.0);
}

int32_t JoystickTranslator::freeNumber() const {
    // Numbers freed by a removal are reused first: with 0 and 2 in use the result is 1. The new
    // device has to enter the map only after this call, or its default number 0 would count as
    // used.
    std::set<int32_t> used;
    for (const auto& [instance, device] : devices_) used.insert(device.number);
    int32_t number = 0;
    while (used.count(number)) ++number;
    return number;
}

JoystickTranslator::Device* JoystickTranslator::find(int32_t instanceID) {
    auto it = devices_.find(instanceID);
    return it == devices_.end() ? nullptr : &it->second;
}

std::vector<JoystickTranslator::Report> JoystickTranslator::added(int32_t deviceIndex) {
    Device device;
    SDL_Joystick* joystick = nullptr;
    // The controller interface is tried first; if it does not open, the device is treated as a
    // plain joystick.
    if (SDL_IsGameController(deviceIndex)) {
        if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
            device.controller = controller;
            joystick = SDL_GameControllerGetJoystick(controller);
        }
    }
    if (!joystick) joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) return {};  // gone again, or not ours to open
    device.joystick = joystick;
    // The device index is only valid for opening. Later events carry the instance id, so that is
    // the map's key.
    const int32_t instance = SDL_JoystickInstanceID(joystick);
    if (find(instance)) {
        // Announced twice: the open above only added a reference.
        if (device.controller)
            SDL_GameControllerClose(controllerOf(device.controller));
        else
            SDL_JoystickClose(joystick);
        return {};
    }
    if (device.controller) {
        device.axis.assign(kControllerAxes, 0.0);
        for (int32_t axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
            bool trigger = false;
            const int32_t index = xinputAxis(axis, &trigger);
            if (index < 0) continue;
            // The starting positions are read here, so the first axisMove already carries true
            // values for the axes that have not moved since.
            const int32_t value = SDL_GameControllerGetAxis(controllerOf(device.controller),
                                                            static_cast<SDL_GameControllerAxis>(axis));
            device.axis[static_cast<std::size_t>(index)] = trigger ? triggerValue(value) : stickValue(value);
        }
    } else {
        // SDL returns a negative count on failure, which becomes an empty array; feed() enlarges
        // it when an axis reports.
        const int32_t count = std::max(0, SDL_JoystickNumAxes(joystick));
        device.axis.assign(static_cast<std::size_t>(count), 0.0);
        for (int32_t axis = 0; axis < count; ++axis)
            device.axis[static_cast<std::size_t>(axis)] = stickValue(SDL_JoystickGetAxis(joystick, axis));
    }
    device.number = freeNumber();
    Report report;
    report.type = "deviceAdded";
    report.device = device.number;
    // In a deviceAdded report x carries the model code.
    report.x = device.controller ? 0 : 1;
    devices_.emplace(instance, std::move(device));
    return {report};
}

std::vector<JoystickTranslator::Report> JoystickTranslator::removed(int32_t instanceID) {
    // An unknown id gives no report. This also absorbs the second of the two removal events SDL
    // sends for a game controller.
    auto it = devices_.find(instanceID);
    if (it == devices_.end()) return {};
    Report report;
    report.type = "deviceRemoved";
    report.device = it->second.number;
    // A controller owns its joystick handle, so only one of the two is closed.
    if (it->second.controller)
        SDL_GameControllerClose(controllerOf(it->second.controller));
    else
        SDL_JoystickClose(joystickOf(it->second.joystick));
    devices_.erase(it);
    return {report};
}

// Later events from these devices find no map entry and are ignored. started_ stays as it is, so
// the subsystems keep running.
void JoystickTranslator::closeAll() {
    for (auto& [instance, device] : devices_) {
        if (device.controller)
            SDL_GameControllerClose(controllerOf(device.controller));
        else
            SDL_JoystickClose(joystickOf(device.joystick));
    }
    devices_.clear();
}

std::vector<JoystickTranslator::Report> JoystickTranslator::feed(const SDL_Event& event) {
    switch (event.type) {
        // For an arrival `which` is a device index, but for a removal it is an instance id.
        case SDL_JOYDEVICEADDED: return added(event.jdevice.which);
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMOVED: return removed(event.jdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Device* device = find(event.cbutton.which);
            const int32_t button = xinputButton(event.cbutton.button);
            // Skips unknown devices, plain joysticks and buttons without an XInput number.
            if (!device || !device->controller || button < 0) return {};
            Report report;
            report.type = event.type == SDL_CONTROLLERBUTTONDOWN ? "buttonDown" : "buttonUp";
            report.device = device->number;
            report.id = button;
            return {report};
        }
        case SDL_CONTROLLERAXISMOTION: {
            Device* device = find(event.caxis.which);
            bool trigger = false;
            const int32_t index = xinputAxis(event.caxis.axis, &trigger);
            if (!device || !device->controller || index < 0) return {};
            const double value = trigger ? triggerValue(event.caxis.value) : stickValue(event.caxis.value);
            // The stored array is updated first, so the copy in the report includes this move.
            device->axis[static_cast<std::size_t>(index)] = value;
            Report report;
            report.type = "axisMove";
            report.device = device->number;
            report.id = index;
            report.x = value;
            report.axis = device->axis;
            return {report};
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            Device* device = find(event.jbutton.which);
            // A game controller's raw button events end here, as its controller events already
            // report the same press.
            if (!device || device->controller) return {};
            Report report;
            report.type = event.type == SDL_JOYBUTTONDOWN ? "buttonDown" : "buttonUp";
            report.device = device->number;
            report.id = event.jbutton.button;
            return {report};
        }
        case SDL_JOYAXISMOTION: {
            Device* device = find(event.jaxis.which);
            if (!device || device->controller) return {};
            const auto index = static_cast<std::size_t>(event.jaxis.axis);
            // An axis beyond the count read at opening enlarges the array, with zeros for any
            // skipped axes.
            if (index >= device->axis.size()) device->axis.resize(index + 1, 0.0);
            device->axis[index] = stickValue(event.jaxis.value);
            Report report;
            report.type = "axisMove";
            report.device = device->number;
            report.id = event.jaxis.axis;
            report.x = device->axis[index];
            report.axis = device->axis;
            return {report};
        }
        case SDL_JOYHATMOTION: {
            Device* device = find(event.jhat.which);
            // Only the first hat is reported.
            if (!device || device->controller || event.jhat.hat != 0) return {};
            const uint8_t hat = event.jhat.value;
            Report report;
            report.type = "hatMove";
            report.device = device->number;
            // The hat value is a set of direction bits, so a diagonal sets two: left and up
            // together give x -1 and y -1, and a centred hat gives 0 and 0.
            report.x = (hat & SDL_HAT_LEFT) ? -1 : (hat & SDL_HAT_RIGHT) ? 1 : 0;
            report.y = (hat & SDL_HAT_UP) ? -1 : (hat & SDL_HAT_DOWN) ? 1 : 0;
            return {report};
        }
        case SDL_JOYBALLMOTION: {
            Device* device = find(event.jball.which);
            if (!device || device->controller) return {};
            Report report;
            report.type = "ballMove";
            report.device = device->number;
            report.id = event.jball.ball;
            // Trackball values are movements since the last event and stay unscaled.
            report.x = event.jball.xrel;
            report.y = event.jball.yrel;
            return {report};
        }
        default: return {};
    }
}

}  // namespace platform::window
