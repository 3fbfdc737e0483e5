#include "voruda/VorG.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/BitmapLogFrontEnd.h"
#include "voruda/system/frontEnds/ConsoleFrontEnd.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/LogFrontEnd.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/frontEnds/WatchFrontEnd.h"
#include "voruda/system/scaleModes/RatioScaleMode.h"
#include "voruda/util/VorSave.h"

namespace voruda {

using runtime::Ref;

bool VorG::autoPause = true;
bool VorG::fixedTimestep = true;
double VorG::timeScale = 1.0;
int32_t VorG::worldDivisions = 6;
Ref<VorCamera> VorG::camera;
Ref<system::VorVersion> VorG::VERSION;
Ref<VorGame> VorG::game;
int32_t VorG::updateFramerate = 0;
int32_t VorG::drawFramerate = 0;
std::optional<system::VorRenderMethod> VorG::renderMethod;
bool VorG::renderBlit = false;
bool VorG::renderTile = false;
double VorG::elapsed = 0;
double VorG::maxElapsed = 0.1;
int32_t VorG::width = 0;
int32_t VorG::height = 0;
Ref<system::scaleModes::BaseScaleMode> VorG::scaleMode;
Ref<math::VorRect> VorG::worldBounds;
Ref<util::VorSave> VorG::save;
Ref<math::VorRandom> VorG::random;
Ref<input::mouse::VorMouse> VorG::mouse;
std::vector<Ref<input::VorSwipe>> VorG::swipes;
Ref<input::keyboard::VorKeyboard> VorG::keys;
Ref<input::gamepad::VorGamepadManager> VorG::gamepads;
Ref<system::frontEnds::InputFrontEnd> VorG::inputs;
Ref<system::frontEnds::ConsoleFrontEnd> VorG::console;
Ref<system::frontEnds::LogFrontEnd> VorG::log;
Ref<system::frontEnds::BitmapLogFrontEnd> VorG::bitmapLog;
Ref<system::frontEnds::WatchFrontEnd> VorG::watch;
Ref<system::frontEnds::DebuggerFrontEnd> VorG::debugger;
Ref<system::frontEnds::VCRFrontEnd> VorG::vcr;
Ref<system::frontEnds::BitmapFrontEnd> VorG::bitmap;
Ref<system::frontEnds::CameraFrontEnd> VorG::cameras;
Ref<system::frontEnds::PluginFrontEnd> VorG::plugins;
int32_t VorG::initialWidth = 0;
int32_t VorG::initialHeight = 0;
double VorG::initialZoom = 0;
Ref<system::frontEnds::SoundFrontEnd> VorG::sound;
Ref<system::frontEnds::SignalFrontEnd> VorG::signals;

void VorG::initStatics() {
    autoPause = true;
    fixedTimestep = true;
    timeScale = 1.0;
    worldDivisions = 6;
    camera = nullptr;
    VERSION = runtime::make<system::VorVersion>(4, 2, 1);
    game = nullptr;
    updateFramerate = 0;
    drawFramerate = 0;
    renderMethod.reset();
    renderBlit = false;
    renderTile = false;
    elapsed = 0;
    maxElapsed = 0.1;
    width = 0;
    height = 0;
    scaleMode = runtime::make<system::scaleModes::RatioScaleMode>();
    worldBounds = math::VorRect::get();
    save = runtime::make<util::VorSave>();
    random = runtime::make<math::VorRandom>();
    mouse = nullptr;
    swipes.clear();
    keys = nullptr;
    gamepads = nullptr;
    inputs = runtime::make<system::frontEnds::InputFrontEnd>();
    console = runtime::make<system::frontEnds::ConsoleFrontEnd>();
    log = runtime::make<system::frontEnds::LogFrontEnd>();
    bitmapLog = runtime::make<system::frontEnds::BitmapLogFrontEnd>();
    watch = runtime::make<system::frontEnds::WatchFrontEnd>();
    debugger = runtime::make<system::frontEnds::DebuggerFrontEnd>();
    vcr = nullptr;
    bitmap = runtime::make<system::frontEnds::BitmapFrontEnd>();
    plugins = nullptr;
    initialWidth = 0;
    initialHeight = 0;
    initialZoom = 0;
    sound = nullptr;
    signals = runtime::make<system::frontEnds::SignalFrontEnd>();
}

runtime::ClassInfo& VorG::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorG", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticField("autoPause", &VorG::autoPause)
            .staticField("fixedTimestep", &VorG::fixedTimestep)
            .staticField("timeScale", &VorG::timeScale)
            .staticField("worldDivisions", &VorG::worldDivisions)
            .staticField("VERSION", &VorG::VERSION)
            .staticField("renderBlit", &VorG::renderBlit)
            .staticField("renderTile", &VorG::renderTile)
            .staticField("elapsed", &VorG::elapsed)
            .staticField("maxElapsed", &VorG::maxElapsed)
            .staticField("width", &VorG::width)
            .staticField("height", &VorG::height)
            .staticField("scaleMode", &VorG::scaleMode)
            .staticField("worldBounds", &VorG::worldBounds)
            .staticField("save", &VorG::save)
            .staticField("random", &VorG::random)
            .staticField("inputs", &VorG::inputs)
            .staticField("console", &VorG::console)
            .staticField("log", &VorG::log)
            .staticField("bitmapLog", &VorG::bitmapLog)
            .staticField("watch", &VorG::watch)
            .staticField("debugger", &VorG::debugger)
            .staticField("bitmap", &VorG::bitmap)
            .staticField("plugins", &VorG::plugins)
            .staticField("initialWidth", &VorG::initialWidth)
            .staticField("initialHeight", &VorG::initialHeight)
            .staticField("initialZoom", &VorG::initialZoom)
            .staticField("signals", &VorG::signals);
        return i;
    }();
    return info;
}

}  // namespace voruda
