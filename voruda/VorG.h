#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/math/VorRandom.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/VorRenderMethod.h"
#include "voruda/system/VorVersion.h"

namespace voruda {
class VorCamera;
class VorGame;
namespace util {
class VorSave;
}
namespace input {
class VorSwipe;
namespace mouse {
class VorMouse;
}
namespace keyboard {
class VorKeyboard;
}
namespace gamepad {
class VorGamepadManager;
}
}  // namespace input
namespace system::scaleModes {
class BaseScaleMode;
}
namespace system::frontEnds {
class InputFrontEnd;
class ConsoleFrontEnd;
class LogFrontEnd;
class BitmapLogFrontEnd;
class WatchFrontEnd;
class DebuggerFrontEnd;
class VCRFrontEnd;
class BitmapFrontEnd;
class CameraFrontEnd;
class PluginFrontEnd;
class SoundFrontEnd;
class SignalFrontEnd;
}  // namespace system::frontEnds

// The engine facade: engine-wide settings and the shared services, all static. `initStatics`
// plays the part of the static initialiser: the start-up sequence calls it once, and test
// fixtures call it again to start from fresh services.
class VorG {
public:
    static bool autoPause;
    static bool fixedTimestep;
    static double timeScale;
    static int32_t worldDivisions;
    static runtime::Ref<VorCamera> camera;
    static runtime::Ref<system::VorVersion> VERSION;
    static runtime::Ref<VorGame> game;
    static int32_t updateFramerate;
    static int32_t drawFramerate;
    static std::optional<system::VorRenderMethod> renderMethod;
    static bool renderBlit;
    static bool renderTile;
    static double elapsed;
    static double maxElapsed;
    static int32_t width;
    static int32_t height;
    static runtime::Ref<system::scaleModes::BaseScaleMode> scaleMode;
    static runtime::Ref<math::VorRect> worldBounds;
    static runtime::Ref<util::VorSave> save;
    static runtime::Ref<math::VorRandom> random;
    static runtime::Ref<input::mouse::VorMouse> mouse;
    static std::vector<runtime::Ref<input::VorSwipe>> swipes;
    static runtime::Ref<input::keyboard::VorKeyboard> keys;
    static runtime::Ref<input::gamepad::VorGamepadManager> gamepads;
    static runtime::Ref<system::frontEnds::InputFrontEnd> inputs;
    static runtime::Ref<system::frontEnds::ConsoleFrontEnd> console;
    static runtime::Ref<system::frontEnds::LogFrontEnd> log;
    static runtime::Ref<system::frontEnds::BitmapLogFrontEnd> bitmapLog;
    static runtime::Ref<system::frontEnds::WatchFrontEnd> watch;
    static runtime::Ref<system::frontEnds::DebuggerFrontEnd> debugger;
    static runtime::Ref<system::frontEnds::VCRFrontEnd> vcr;
    static runtime::Ref<system::frontEnds::BitmapFrontEnd> bitmap;
    static runtime::Ref<system::frontEnds::CameraFrontEnd> cameras;
    static runtime::Ref<system::frontEnds::PluginFrontEnd> plugins;
    static int32_t initialWidth;
    static int32_t initialHeight;
    static double initialZoom;
    static runtime::Ref<system::frontEnds::SoundFrontEnd> sound;
    static runtime::Ref<system::frontEnds::SignalFrontEnd> signals;

    // Every static back to its initial value; the services that need no game object are made
    // anew, in declaration order.
    static void initStatics();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda
