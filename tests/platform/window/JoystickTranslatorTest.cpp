/*
 * Drives SDL virtual joysticks and checks the joystick events that come out of a stage. Tests set
 * buttons, axes and hats on a device handle, then call `pump`, which passes each SDL event to the
 * translator and its reports on to the stage; the stage's listeners copy the resulting events into
 * `seen`. Nothing set on a device shows up before the next `pump`, so a test clears `seen`, pumps,
 * and then inspects what arrived. Device numbers in the results are the translator's own, not
 * SDL's instance ids.
 */
#include "platform/window/JoystickTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/events/JoystickEvent.h"

using platform::events::JoystickEvent;
using platform::window::JoystickTranslator;

namespace {

// A plain copy of one event's fields, kept so that a test can compare them after dispatch is over.
struct Seen {
    std::string type;
    int32_t device;
    int32_t id;
    double x;
    double y;
    std::vector<double> axis;
};

// SDL's virtual joysticks (no display needed), pumped through the translator into a stage whose
// joystick events are recorded.
class JoystickTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!translator.start()) GTEST_SKIP() << "no joystick subsystem: " << SDL_GetError();
        stage = runtime::make<platform::display::Stage>(64, 64, 0);
        for (const char* type : {JoystickEvent::AXIS_MOVE, JoystickEvent::BALL_MOVE, JoystickEvent::BUTTON_DOWN,
                                 JoystickEvent::BUTTON_UP, JoystickEvent::HAT_MOVE, JoystickEvent::DEVICE_ADDED,
                                 JoystickEvent::DEVICE_REMOVED})
            stage->addEventListener(type, [this](platform::events::Event& e) {
                auto& j = static_cast<JoystickEvent&>(e);
                seen.push_back({j.type, j.device, j.id, j.x, j.y, j.axis});
            });
        // Drains whatever SDL queued when the subsystem started, so that a test begins with an
        // empty record.
        pump();
        seen.clear();
    }
    void TearDown() override {
        for (SDL_Joystick* handle : handles) {
            // The index is looked up before the close, because the handle must not be used
            // afterwards, and anew for each handle, because detaching one device can shift the
            // indices of the others.
            const int index = indexOf(handle);
            SDL_JoystickClose(handle);
            if (index >= 0) SDL_JoystickDetachVirtual(index);
        }
        pump();
    }

    // Attaches a virtual device and keeps a handle to drive it.
    SDL_Joystick* attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        // SDL counts the opens of a joystick, so this one needs its own close, made by `detach` or
        // by `TearDown`.
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        EXPECT_NE(handle, nullptr) << SDL_GetError();
        handles.push_back(handle);
        return handle;
    }
    void detach(SDL_Joystick* handle) {
        const int index = indexOf(handle);
        SDL_JoystickClose(handle);
        // Taken off the list so that `TearDown` doesn't close the same handle a second time.
        std::erase(handles, handle);
        ASSERT_GE(index, 0);
        SDL_JoystickDetachVirtual(index);
    }
    // Finds the device's present index by its instance id, which stays the same while it is
    // attached, whereas the index may change. Returns -1 if the device is no longer listed.
    static int indexOf(SDL_Joystick* handle) {
        const SDL_JoystickID instance = SDL_JoystickInstanceID(handle);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) return i;
        return -1;
    }
    // SDL applies the values set on virtual devices when it updates its joysticks, which happens
    // while events are pumped. One SDL event may give no report, one or several, and each is
    // handed to the stage in order.
    void pump() {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            for (auto& r : translator.feed(event)) stage->onJoystick(r.type, r.device, r.id, r.x, r.y, r.axis);
    }
    // Returns copies in order of arrival, so they remain usable after `seen` is cleared.
    std::vector<Seen> take(const std::string& type) {
        std::vector<Seen> out;
        for (const auto& s : seen)
            if (s.type == type) out.push_back(s);
        return out;
    }

    JoystickTranslator translator;
    runtime::Ref<platform::display::Stage> stage;
    std::vector<Seen> seen;
    std::vector<SDL_Joystick*> handles;
};

}  // namespace

// The raw range has one more step below zero than above it, yet both ends must give exactly -1 and
// 1 and the centre exactly 0. Triggers use only 0 to 32767, stretched over the whole range from -1
// to 1.
TEST(JoystickTranslatorValues, SticksAndTriggersReachTheirRanges) {
    EXPECT_EQ(JoystickTranslator::stickValue(-32768), -1);
    EXPECT_EQ(JoystickTranslator::stickValue(32767), 1);
    EXPECT_EQ(JoystickTranslator::stickValue(0), 0);
    EXPECT_EQ(JoystickTranslator::triggerValue(0), -1);
    EXPECT_EQ(JoystickTranslator::triggerValue(32767), 1);
}

TEST_F(JoystickTranslatorTest, AGameControllerInXInputNumberingAndAPlainJoystickInItsOwn) {
    // A virtual game controller: buttons in SDL's order a b x y back guide start leftstick
    // rightstick leftshoulder rightshoulder dpad(up down left right); axes left x, left y,
    // right x, right y, left trigger, right trigger.
    SDL_Joystick* pad = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_Joystick* plain = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 4, 1);
    pump();
    auto added = take("deviceAdded");
    ASSERT_EQ(added.size(), 2u);
    // Numbers are handed out in order of attachment from 0, and a deviceAdded event carries the
    // kind of device in `x`.
    EXPECT_EQ(added[0].device, 0);
    EXPECT_EQ(added[0].x, 0);  // XINPUT
    EXPECT_EQ(added[1].device, 1);
    EXPECT_EQ(added[1].x, 1);  // UNKNOWN
    EXPECT_EQ(translator.openDevices(), 2u);

    seen.clear();
    SDL_JoystickSetVirtualButton(pad, 6, 1);   // start
    SDL_JoystickSetVirtualButton(pad, 9, 1);   // left shoulder
    SDL_JoystickSetVirtualButton(pad, 12, 1);  // d-pad down
    SDL_JoystickSetVirtualButton(pad, 5, 1);   // guide
    pump();
    std::vector<int32_t> ids;
    for (const auto& s : seen) {
        EXPECT_EQ(s.type, "buttonDown");  // each input once, no joystick echo
        EXPECT_EQ(s.device, 0);
        ids.push_back(s.id);
    }
    // Sorted because the order of arrival need not be the order in which the buttons were set.
    std::sort(ids.begin(), ids.end());
    // SDL's buttons 9, 6, 5 and 12 become 4, 7, 10 and 12: left shoulder, start, guide and d-pad
    // down.
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 7, 10, 12}));

    seen.clear();
    SDL_JoystickSetVirtualButton(pad, 6, 0);
    // The raw virtual axis rests at its minimum, not at 0, and that must come out as -1 like any
    // released trigger.
    SDL_JoystickSetVirtualAxis(pad, 4, -32768);  // left trigger at rest
    SDL_JoystickSetVirtualAxis(pad, 5, 32767);   // right trigger fully in
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);  // left stick up
    SDL_JoystickSetVirtualAxis(pad, 2, 32767);   // right stick right
    pump();
    auto ups = take("buttonUp");
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].id, 7);
    auto moves = take("axisMove");
    ASSERT_FALSE(moves.empty());
    // An axisMove carries all the axes, so the last one shows the combined result of the four
    // changes. The order differs from SDL's: each trigger follows its own stick, so SDL's axis 4
    // is found at slot 2 and its axis 2 at slot 3.
    const auto& last = moves.back().axis;
    ASSERT_EQ(last.size(), 6u);
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(last[1], -1);  // up is negative
    EXPECT_EQ(last[2], -1);  // left trigger
    EXPECT_EQ(last[3], 1);   // right x
    EXPECT_EQ(last[4], 0);
    EXPECT_EQ(last[5], 1);   // right trigger
    for (const auto& m : moves) EXPECT_EQ(m.device, 0);

    // The plain joystick: its own numbers, axes scaled, the hat in steps of one.
    seen.clear();
    SDL_JoystickSetVirtualButton(plain, 3, 1);
    SDL_JoystickSetVirtualAxis(plain, 2, -16384);
    SDL_JoystickSetVirtualHat(plain, 0, SDL_HAT_LEFTUP);
    pump();
    auto downs = take("buttonDown");
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].device, 1);
    EXPECT_EQ(downs[0].id, 3);
    auto plainMoves = take("axisMove");
    ASSERT_EQ(plainMoves.size(), 1u);
    ASSERT_EQ(plainMoves[0].axis.size(), 3u);
    // The tolerance admits a divisor of 32768 or 32767, since 16384 / 32767 is about 0.500015.
    EXPECT_NEAR(plainMoves[0].axis[2], -0.5, 1e-4);
    auto hats = take("hatMove");
    ASSERT_EQ(hats.size(), 1u);
    // Left and up are both negative, so a diagonal gives -1 in both fields; plain right then gives
    // 1 and 0.
    EXPECT_EQ(hats[0].x, -1);
    EXPECT_EQ(hats[0].y, -1);
    SDL_JoystickSetVirtualHat(plain, 0, SDL_HAT_RIGHT);
    // Clearing after the hat was set loses nothing, since the change is only reported by the pump
    // that follows.
    seen.clear();
    pump();
    hats = take("hatMove");
    ASSERT_EQ(hats.size(), 1u);
    EXPECT_EQ(hats[0].x, 1);
    EXPECT_EQ(hats[0].y, 0);
}

TEST_F(JoystickTranslatorTest, DeviceNumbersAreFreedOnRemovalAndReused) {
    SDL_Joystick* first = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    // The pad takes number 0 and this joystick number 1, which it must keep while 0 is freed and
    // given out again.
    SDL_Joystick* second = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    pump();
    seen.clear();
    detach(first);
    pump();
    auto removed = take("deviceRemoved");
    ASSERT_EQ(removed.size(), 1u);  // SDL's two removal events are one report
    EXPECT_EQ(removed[0].device, 0);
    EXPECT_EQ(translator.openDevices(), 1u);

    seen.clear();
    attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    pump();
    auto added = take("deviceAdded");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].device, 0);  // the freed number, not SDL's new instance id
    SDL_JoystickSetVirtualButton(second, 1, 1);
    seen.clear();
    pump();
    auto downs = take("buttonDown");
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].device, 1);

    translator.closeAll();
    EXPECT_EQ(translator.openDevices(), 0u);
}
