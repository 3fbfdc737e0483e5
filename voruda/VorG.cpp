/*
 * Keeps the engine's settings and shared services in static storage and steers the running game
 * through them. initStatics makes the services that need no game; init then binds a game, adds the
 * input devices and makes the rest; reset restores defaults and derives the world bounds from the
 * size init stored. State switches and restarts are only noted on the game object, for it to act
 * on later. Frame rates become step lengths written into the game, and overlap tests go through a
 * quad tree whose walk state is saved and restored around each test.
 */
#include "voruda/VorG.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/net/URLRequest.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "runtime/Trace.h"
#include "voruda/VorGame.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/effects/postprocess/PostProcess.h"
#include "voruda/input/VorSwipe.h"
#include "voruda/input/gamepad/VorGamepadManager.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/BitmapLogFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/ConsoleFrontEnd.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/LogFrontEnd.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/frontEnds/VCRFrontEnd.h"
#include "voruda/system/frontEnds/WatchFrontEnd.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/system/scaleModes/RatioScaleMode.h"
#include "voruda/util/VorCollision.h"
#include "voruda/util/VorSave.h"

#include "voruda/VorCamera.h"

namespace voruda {

using runtime::Ref;

// These initial values are repeated in initStatics, so a changed default has to be changed in both
// places. The service references stay null until initStatics or init fills them.
bool VorG::autoPause = true;
bool VorG::fixedTimestep = true;
double VorG::timeScale = 1.0;
int32_t VorG::worldDivisions = 6;
Ref<VorCamera> VorG::camera;
Ref<system::VorVersion> VorG::VERSION;
Ref<VorGame> VorG::game;
int32_t VorG::updateFramerate = 0;
int32_t VorG::drawFramerate = 0;
// Empty until initRenderMethod chooses a method.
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

// Assigning the references lets go of the previous services. VorCamera::defaultZoom and
// VorObject::defaultPixelPerfectPosition are not touched here; they keep their values until init
// sets them again.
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
    // Null again, so the next set_mouse takes its first-mouse branch instead of replacing a mouse
    // in the old inputs.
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
    cameras = runtime::make<system::frontEnds::CameraFrontEnd>();
    // plugins, vcr and sound stay null from here until init makes them, which is why reset checks
    // sound before using it.
    plugins = nullptr;
    initialWidth = 0;
    initialHeight = 0;
    initialZoom = 0;
    sound = nullptr;
    signals = runtime::make<system::frontEnds::SignalFrontEnd>();
}

// Needs initStatics to have run, because inputs, save and scaleMode are used here without being
// created.
void VorG::init(const Ref<VorGame>& newGame, int32_t newWidth, int32_t newHeight, double zoom) {
    game = newGame;
    // Through 64 bits, so the lowest Int wraps instead of overflowing.
    width = static_cast<int32_t>(static_cast<uint32_t>(std::llabs(static_cast<long long>(newWidth))));
    height = static_cast<int32_t>(static_cast<uint32_t>(std::llabs(static_cast<long long>(newHeight))));
    initRenderMethod();
    // Taken after the sign is dropped, so a requested -640 is remembered as 640. Later changes to
    // width and height leave these starting values alone.
    initialWidth = width;
    initialHeight = height;
    initialZoom = zoom;
    // The zoom is also stored as the camera class's default.
    VorCamera::defaultZoom = zoom;
    // Comes after width and height are set. Without a stage there is no size to measure, and the
    // scale mode is left unmeasured by this call.
    if (auto stage = get_stage()) resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
    keys = inputs->add(runtime::make<input::keyboard::VorKeyboard>());
    // The mouse is given the game's input container, or null when init is called without a game.
    set_mouse(inputs->add(runtime::make<input::mouse::VorMouse>(newGame ? newGame->_inputContainer : nullptr)));
    gamepads = inputs->add(runtime::make<input::gamepad::VorGamepadManager>());
    save->bind("voruda");
    plugins = runtime::make<system::frontEnds::PluginFrontEnd>();
    vcr = runtime::make<system::frontEnds::VCRFrontEnd>();
    sound = runtime::make<system::frontEnds::SoundFrontEnd>();
}

// The method is fixed to DRAW_TILES, so renderTile becomes true and renderBlit false. Both flags
// are derived from renderMethod to keep the three in agreement, and pixel-perfect positioning
// follows renderBlit, so it is off by default.
void VorG::initRenderMethod() {
    renderMethod = system::VorRenderMethod::DRAW_TILES;
    renderBlit = renderMethod == system::VorRenderMethod::BLITTING;
    renderTile = renderMethod == system::VorRenderMethod::DRAW_TILES;
    VorObject::defaultPixelPerfectPosition = renderBlit;
}

void VorG::reset() {
    random->resetInitialSeed();
    bitmap->reset();
    inputs->reset();
    // sound is made only at the end of init, so it may still be null here.
    if (sound) sound->destroy(true);
    timeScale = 1.0;
    autoPause = true;
    elapsed = 0;
    fixedTimestep = true;
    maxElapsed = 0.1;
    // The world reaches 10 pixels beyond the game on each side: a width of 640 gives x from -10 to
    // 650, which is 660 wide. This reads width and height, so init has to come first.
    worldBounds->x = -10;
    worldBounds->y = -10;
    worldBounds->width = width + 20;
    worldBounds->height = height + 20;
    worldDivisions = 6;
}

// The current state is asked through switchTo at the moment of the request, not when the switch
// happens. Before the first state exists there is nobody to refuse.
void VorG::switchState(const Ref<VorState>& nextState) {
    if (!game || !nextState) return;
    if (game->_state && !game->_state->switchTo(nextState)) return;
    // Only one request is held, so a second accepted one before the next step replaces the first.
    game->_requestedState = nextState;
}

// Goes through switchState, so the current state can refuse its own restart just as it can refuse
// any other switch.
void VorG::resetState() {
    if (!game || !game->_state) return;
    switchState(runtime::cast<VorState>(game->_state->classInfo().create()));
}

// Only raises a flag; the running step is not cut short.
void VorG::resetGame() {
    if (game) game->_resetGame = true;
}

void VorG::openURL(const std::string& url, const std::string& target) {
    // A copy, because the parameter is const and the prefix may have to be added.
    std::string address = url;
    if (!address.starts_with("http://") && !address.starts_with("https://")) address = "http://" + address;
    auto request = runtime::make<platform::net::URLRequest>(address);
    platform::Lib::getURL(*request, target);
}

// Tells the scale mode about a new window size without resizing the window; resizeWindow does the
// reverse and asks the stage for a new size.
void VorG::resizeGame(int32_t newWidth, int32_t newHeight) { scaleMode->onMeasure(newWidth, newHeight); }

void VorG::resizeWindow(int32_t newWidth, int32_t newHeight) {
    if (auto stage = get_stage()) stage->resize(newWidth, newHeight);
}

Ref<effects::postprocess::PostProcess> VorG::addPostProcess(const Ref<effects::postprocess::PostProcess>& postProcess) {
    // The effect is returned even when it is not chained, so the return value does not tell
    // whether it was added.
    if (!postProcess || !game) return postProcess;
    auto& chain = game->postProcesses;
    // Listed twice, an effect would draw into its own framebuffer while sampling it.
    if (std::find(chain.begin(), chain.end(), postProcess) != chain.end()) return postProcess;
    if (!postProcess->usable()) {
        runtime::Trace::trace(runtime::Value("VorG.addPostProcess: the effect's shader is unusable; it is not chained"),
                              {"voruda/VorG.cpp", __LINE__, "VorG", "addPostProcess", {}});
        return postProcess;
    }
    // Done before push_back, while back() is still the previous last effect. With A in the chain
    // and B added, A now draws into B.
    if (!chain.empty()) chain.back()->set_to(postProcess);
    game->postProcessLayer->addChild(postProcess);
    chain.push_back(postProcess);
    return postProcess;
}

void VorG::removePostProcess(const Ref<effects::postprocess::PostProcess>& postProcess) {
    if (!postProcess || !game) return;
    auto& chain = game->postProcesses;
    auto it = std::find(chain.begin(), chain.end(), postProcess);
    if (it == chain.end()) return;
    chain.erase(it);
    // Relinking after the erase makes the effect before the removed one point past it. Only then
    // is the removed effect's own target cleared, so it no longer refers into the chain.
    chainPostProcesses();
    postProcess->set_to(nullptr);
    // The effect is taken out of the layer only if it is still a child there; it may have been
    // given another parent since it was added.
    if (postProcess->get_parent() == game->postProcessLayer) game->postProcessLayer->removeChild(postProcess);
}

// Rewrites each link from the list order, so it can be called after any change to the list. For A,
// B, C it sets A to B, B to C and C to null.
void VorG::chainPostProcesses() {
    if (!game) return;
    auto& chain = game->postProcesses;
    for (std::size_t i = 0; i < chain.size(); ++i) chain[i]->set_to(i + 1 < chain.size() ? chain[i + 1] : nullptr);
}

// Derives the step length from the rate: 50 gives 20 ms and 0.02 seconds. std::abs drops the sign,
// so -50 gives the same step.
int32_t VorG::set_updateFramerate(int32_t framerate) {
    // 0 becomes 1 so that the division below stays finite.
    updateFramerate = framerate == 0 ? 1 : framerate;
    if (game) {
        game->_stepMS = std::abs(1000.0 / updateFramerate);
        game->_stepSeconds = game->_stepMS / 1000;
        // The limit has to hold at least one whole step. At a draw rate of 60 it is about 32.3 ms,
        // so an update rate of 30 with its 33.3 ms step raises it. A shorter step does not lower
        // it again; set_drawFramerate recomputes it.
        if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    }
    return framerate;
}

int32_t VorG::set_drawFramerate(int32_t framerate) {
    drawFramerate = static_cast<int32_t>(static_cast<uint32_t>(std::llabs(static_cast<long long>(framerate))));
    // Keeps the division below finite.
    if (drawFramerate == 0) drawFramerate = 1;
    if (game) {
        if (auto stage = game->get_stage()) stage->set_frameRate(drawFramerate);
        // Two drawn frames less one millisecond: a rate of 50 gives 40 - 1 = 39 ms. The next line
        // raises this to one update step when it is shorter, as in set_updateFramerate.
        game->_maxAccumulation = 2000.0 / drawFramerate - 1;
        if (game->_maxAccumulation < game->_stepMS) game->_maxAccumulation = game->_stepMS;
    }
    return framerate;
}

Ref<system::scaleModes::BaseScaleMode> VorG::set_scaleMode(const Ref<system::scaleModes::BaseScaleMode>& mode) {
    scaleMode = mode;
    // The new mode is stored first, so whatever the game does on resize already finds it in
    // scaleMode.
    if (game) game->onResize();
    return mode;
}

Ref<input::mouse::VorMouse> VorG::set_mouse(const Ref<input::mouse::VorMouse>& newMouse) {
    if (!mouse) {
        mouse = inputs->add(newMouse);
        return mouse;
    }
    if (!newMouse || newMouse == mouse) return mouse;
    // The inputs decide first; nothing has changed yet if they refuse, so the old mouse simply
    // stays in use.
    if (!inputs->replace(mouse, newMouse)) return mouse;
    // Holds the old mouse while the shared reference moves on, so that it is destroyed only after
    // mouse already names the new one.
    auto old = mouse;
    mouse = newMouse;
    old->destroy();
    if (!newMouse->_cursor) newMouse->load();
    return newMouse;
}

// Both full-screen display states count as full screen; without a stage the answer is false.
bool VorG::get_fullscreen() {
    auto stage = get_stage();
    if (!stage) return false;
    auto state = stage->get_displayState();
    return state == platform::display::StageDisplayState::FULL_SCREEN ||
           state == platform::display::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

// Returns the value asked for, whether or not there was a stage to apply it to; get_fullscreen
// reads the stage's real state.
bool VorG::set_fullscreen(bool value) {
    if (auto stage = get_stage())
        stage->set_displayState(value ? platform::display::StageDisplayState::FULL_SCREEN
                                      : platform::display::StageDisplayState::NORMAL);
    return value;
}

// Looks the stage up on each call instead of keeping it, so it is null as long as there is no
// current root.
Ref<platform::display::Stage> VorG::get_stage() {
    auto root = platform::Lib::get_current();
    return root ? root->get_stage() : nullptr;
}

Ref<VorState> VorG::get_state() { return game ? game->_state : nullptr; }

bool VorG::overlap(const Ref<VorBasic>& objectOrGroup1, const Ref<VorBasic>& objectOrGroup2,
                   OverlapNotify notifyCallback, OverlapProcess processCallback) {
    using system::VorQuadTree;
    Ref<VorBasic> first = objectOrGroup1 ? objectOrGroup1 : Ref<VorBasic>(get_state());
    // Giving the same object or group twice means testing it against itself, which the tree is
    // told by a null second. The comparison uses the resolved first, so null together with the
    // current state also counts as the same.
    Ref<VorBasic> second = objectOrGroup2 == first ? nullptr : objectOrGroup2;
    // A test started from a callback of another leaves that test's walk as it found it.
    VorQuadTree::WalkState outer = VorQuadTree::WalkState::save();
    // Set before the tree is made, so a changed worldDivisions applies from the next test on.
    VorQuadTree::divisions = worldDivisions;
    const Ref<math::VorRect>& bounds = worldBounds;
    // Without world bounds the tree gets an empty rectangle at the origin.
    Ref<VorQuadTree> tree = bounds ? VorQuadTree::recycle(bounds->x, bounds->y, bounds->width, bounds->height)
                                   : VorQuadTree::recycle(0, 0, 0, 0);
    // The callbacks are moved into the tree and must not be used here afterwards.
    tree->load(first, second, std::move(notifyCallback), std::move(processCallback));
    bool result = tree->execute();
    tree->destroy();
    // Comes after the tree is destroyed, so that whatever this test left in the shared walk state
    // is overwritten with the outer test's values.
    outer.restore();
    return result;
}

// A pair counts, and reaches notifyCallback, only when separate answers true for it; merely
// overlapping is not enough.
bool VorG::collide(const Ref<VorBasic>& objectOrGroup1, const Ref<VorBasic>& objectOrGroup2,
                   OverlapNotify notifyCallback) {
    return overlap(objectOrGroup1, objectOrGroup2, std::move(notifyCallback), &VorObject::separate);
}

bool VorG::get_onMobile() { return false; }

bool VorG::pixelPerfectOverlap(const Ref<VorSprite>& sprite1, const Ref<VorSprite>& sprite2, int32_t alphaTolerance,
                               const Ref<VorCamera>& camera) {
    return util::VorCollision::pixelPerfectCheck(sprite1, sprite2, alphaTolerance, camera);
}

// Builds the reflection table once, on the first call, and returns the same object afterwards.
// Entries registered as fields are bound straight to the static, while properties with a setter
// run it: writing scaleMode this way also resizes the game. Properties given only a getter, such
// as keys and vcr, have no setter registered.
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
            .staticField("renderMethod", &VorG::renderMethod)
            .staticField("camera", &VorG::camera)
            .staticField("elapsed", &VorG::elapsed)
            .staticField("maxElapsed", &VorG::maxElapsed)
            .staticField("width", &VorG::width)
            .staticField("height", &VorG::height)
            .staticProperty("scaleMode", [] { return VorG::scaleMode; }, &VorG::set_scaleMode)
            .staticField("worldBounds", &VorG::worldBounds)
            .staticField("save", &VorG::save)
            .staticField("random", &VorG::random)
            .staticField("inputs", &VorG::inputs)
            .staticProperty("keys", [] { return VorG::keys; })
            .staticProperty("mouse", [] { return VorG::mouse; }, &VorG::set_mouse)
            .staticProperty("gamepads", [] { return VorG::gamepads; })
            .staticProperty("swipes", [] { return VorG::swipes; })
            .staticProperty("vcr", [] { return VorG::vcr; })
            .staticField("console", &VorG::console)
            .staticField("log", &VorG::log)
            .staticField("bitmapLog", &VorG::bitmapLog)
            .staticField("watch", &VorG::watch)
            .staticField("debugger", &VorG::debugger)
            .staticField("bitmap", &VorG::bitmap)
            .staticField("cameras", &VorG::cameras)
            .staticField("plugins", &VorG::plugins)
            .staticField("initialWidth", &VorG::initialWidth)
            .staticField("initialHeight", &VorG::initialHeight)
            .staticField("initialZoom", &VorG::initialZoom)
            .staticField("signals", &VorG::signals)
            .staticField("sound", &VorG::sound)
            .staticField("game", &VorG::game)
            .staticProperty("updateFramerate", [] { return VorG::updateFramerate; }, &VorG::set_updateFramerate)
            .staticProperty("drawFramerate", [] { return VorG::drawFramerate; }, &VorG::set_drawFramerate)
            .staticProperty("fullscreen", &VorG::get_fullscreen, &VorG::set_fullscreen)
            .staticProperty("stage", &VorG::get_stage)
            .staticProperty("state", &VorG::get_state)
            .staticProperty("onMobile", &VorG::get_onMobile)
            .staticMethod("init", &VorG::init)
            .staticMethod("initRenderMethod", &VorG::initRenderMethod)
            .staticMethod("reset", &VorG::reset)
            .staticMethod("switchState", &VorG::switchState)
            .staticMethod("resetState", &VorG::resetState)
            .staticMethod("resetGame", &VorG::resetGame)
            .staticMethod("openURL", &VorG::openURL)
            .staticMethod("resizeGame", &VorG::resizeGame)
            .staticMethod("resizeWindow", &VorG::resizeWindow)
            .staticMethod("addPostProcess", &VorG::addPostProcess)
            .staticMethod("removePostProcess", &VorG::removePostProcess)
            .staticMethod("chainPostProcesses", &VorG::chainPostProcesses)
            .staticMethod("set_updateFramerate", &VorG::set_updateFramerate)
            .staticMethod("set_drawFramerate", &VorG::set_drawFramerate)
            .staticMethod("set_scaleMode", &VorG::set_scaleMode)
            .staticMethod("set_mouse", &VorG::set_mouse)
            .staticMethod("get_fullscreen", &VorG::get_fullscreen)
            .staticMethod("set_fullscreen", &VorG::set_fullscreen)
            .staticMethod("get_stage", &VorG::get_stage)
            .staticMethod("get_state", &VorG::get_state)
            .staticMethod("get_onMobile", &VorG::get_onMobile)
            .staticMethod("overlap", &VorG::overlap)
            .staticMethod("collide", &VorG::collide);
        // Unpacks the arguments by hand so that trailing ones may be left out: a missing argument
        // reads as a null value, and a null tolerance becomes 255, the default of the C++
        // declaration.
        i.addStaticMethod("pixelPerfectOverlap", [](const runtime::Values& a) {
            auto at = [&](std::size_t n) { return n < a.size() ? a[n] : runtime::Value(); };
            return runtime::Value(pixelPerfectOverlap(at(0).as<VorSprite>(), at(1).as<VorSprite>(),
                                                      at(2).isNull() ? 255 : at(2).asInt(), at(3).as<VorCamera>()));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda
