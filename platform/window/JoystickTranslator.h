#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

union SDL_Event;

namespace platform::window {

// Turns SDL's joystick and game-controller events into the platform's joystick events.
//
// Every device SDL announces (it also announces those present at start) is opened and given
// the lowest device number not in use, kept until its removal; SDL's own instance ids grow with
// every reconnection. A device SDL knows as a game controller is reported in the XInput
// numbering with model code 0: buttons A 0, B 1, X 2, Y 3, LB 4, RB 5, BACK 6, START 7, the
// stick clicks 8 and 9, GUIDE 10, the d-pad 11 to 14; axes left x, left y, left trigger,
// right x, right y, right trigger, sticks from -1 to 1 (y negative upwards), triggers from -1 at
// rest to 1. Its own joystick events are not reported again. Any other joystick keeps SDL's
// numbering with model code 1: its buttons, its axes scaled to -1…1, its first hat as "hatMove"
// (x and y in {-1, 0, 1}, y negative upwards) and its trackballs as "ballMove". Every
// "axisMove" carries the device's whole axis array.
class JoystickTranslator {
public:
    struct Report {
        std::string type;
        int32_t device = 0;
        int32_t id = 0;
        double x = 0;
        double y = 0;
        std::vector<double> axis;
    };

    JoystickTranslator() = default;
    ~JoystickTranslator();
    JoystickTranslator(const JoystickTranslator&) = delete;
    JoystickTranslator& operator=(const JoystickTranslator&) = delete;

    // Starts SDL's joystick and game-controller subsystems; false (and no gamepad input) when
    // they cannot start. The destructor stops what this started.
    bool start();

    // Feeds one SDL event (events of other kinds are ignored); returns what it reports.
    std::vector<Report> feed(const SDL_Event& event);

    // Closes every open device (no reports).
    void closeAll();

    // The number of open devices.
    std::size_t openDevices() const { return devices_.size(); }

    // Raw SDL values to the platform's ranges.
    static double stickValue(int32_t value);
    static double triggerValue(int32_t value);

private:
    struct Device {
        int32_t number = 0;
        void* controller = nullptr;  // SDL_GameController, or null for a plain joystick
        void* joystick = nullptr;    // SDL_Joystick (the controller's own when it is one)
        std::vector<double> axis;
    };

    std::vector<Report> added(int32_t deviceIndex);
    std::vector<Report> removed(int32_t instanceID);
    int32_t freeNumber() const;
    Device* find(int32_t instanceID);

    std::map<int32_t, Device> devices_;  // by SDL instance id
    bool started_ = false;
};

}  // namespace platform::window
