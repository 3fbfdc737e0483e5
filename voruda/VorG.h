#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/math/VorRandom.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/VorRenderMethod.h"
#include "voruda/system/VorVersion.h"

namespace platform::display {
class Stage;
}

namespace voruda {
class VorBasic;
class VorObject;
class VorCamera;
class VorGame;
class VorSprite;
class VorState;
namespace util {
class VorSave;
}
namespace effects::postprocess {
class PostProcess;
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

    // Called once by the game object's constructor: binds the facade to it and makes the
    // services that need it. A negative size is taken by its absolute value.
    static void init(const runtime::Ref<VorGame>& game, int32_t width, int32_t height, double zoom);
    static void initRenderMethod();
    // The engine's defaults, at every game (re)start before the first state is created.
    static void reset();
    // Requests take effect at the start of the next update step; a refusal by the current
    // state's switchTo, or a null state, changes nothing.
    static void switchState(const runtime::Ref<VorState>& nextState);
    // A switch to a fresh state of the current state's class, made by the class's registered
    // constructor without arguments: nothing of the old state is carried over (fields set on it
    // before it was current take their defaults), so what must outlive a restart lives outside
    // the state. Nothing without a current state.
    static void resetState();
    // The game starts over from its first state at the start of its next step.
    static void resetGame();
    // Puts "http://" in front of an address without an http or https scheme (case-sensitive).
    static void openURL(const std::string& url, const std::string& target = "_blank");
    static void resizeGame(int32_t width, int32_t height);
    static void resizeWindow(int32_t width, int32_t height);

    // Appends the effect to the game's post-process chain: the last effect draws into it, and
    // it joins the post-process layer as its top child. Null, an effect already listed and an
    // unusable effect (its shader did not build; a trace line says so) are not chained.
    // Returns the effect given.
    static runtime::Ref<effects::postprocess::PostProcess> addPostProcess(
        const runtime::Ref<effects::postprocess::PostProcess>& postProcess);
    // Takes a listed effect out of the chain and the layer and chains the rest again; an
    // effect not listed changes nothing.
    static void removePostProcess(const runtime::Ref<effects::postprocess::PostProcess>& postProcess);
    // Each effect draws into the next; the last onto the window.
    static void chainPostProcesses();

    using OverlapNotify = std::function<void(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    using OverlapProcess = std::function<bool(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    // Every pair of objects from the two (or, with one, from the same) objects or groups whose
    // swept rectangles overlap inside worldBounds goes to process, and when that answers true
    // (or is absent) to notify; true when any pair did. A null first argument is the current
    // state. A pair can be reported more than once. Callbacks may run overlap tests themselves.
    static bool overlap(const runtime::Ref<VorBasic>& objectOrGroup1 = nullptr,
                        const runtime::Ref<VorBasic>& objectOrGroup2 = nullptr, OverlapNotify notifyCallback = {},
                        OverlapProcess processCallback = {});
    // overlap with VorObject::separate as the process callback.
    static bool collide(const runtime::Ref<VorBasic>& objectOrGroup1 = nullptr,
                        const runtime::Ref<VorBasic>& objectOrGroup2 = nullptr, OverlapNotify notifyCallback = {});

    // Rates take their absolute value, and a rate of 0 counts as 1, so no step or cap length is
    // ever infinite. Each returns the value given.
    static int32_t set_updateFramerate(int32_t framerate);
    static int32_t set_drawFramerate(int32_t framerate);
    static runtime::Ref<system::scaleModes::BaseScaleMode> set_scaleMode(
        const runtime::Ref<system::scaleModes::BaseScaleMode>& mode);
    // The first mouse joins the inputs; a later one takes the old one's place there, and the old
    // one is destroyed. A new mouse without a cursor image of its own gets the default arrow,
    // so a container shared with the old mouse keeps showing one image. Returns the mouse set;
    // when the inputs refuse the replacement (or it is null) the old mouse stays and is returned.
    static runtime::Ref<input::mouse::VorMouse> set_mouse(const runtime::Ref<input::mouse::VorMouse>& newMouse);
    static bool get_fullscreen();
    static bool set_fullscreen(bool value);
    // The platform's stage (null while there is none).
    static runtime::Ref<platform::display::Stage> get_stage();
    static runtime::Ref<VorState> get_state();
    static bool get_onMobile();
    // The pixel-exact test of two sprites on a camera (null: the default camera); by default
    // only fully opaque pixels count.
    static bool pixelPerfectOverlap(const runtime::Ref<VorSprite>& sprite1, const runtime::Ref<VorSprite>& sprite2,
                                    int32_t alphaTolerance = 255, const runtime::Ref<VorCamera>& camera = nullptr);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda
