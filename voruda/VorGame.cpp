/*
 * Turns the stage's events into a running game. The constructor step stores the settings and sets
 * up VorG, then waits for addedToStage; create builds the overlays, makes the first state and
 * starts listening for frames, focus, resizing and exit. From then on a frame event measures the
 * time passed, runs the update steps and draws, all on _state. A switch or a reset is a request
 * held in _requestedState or _resetGame until a step picks it up, which keeps a state from being
 * replaced in the middle of its own update.
 */
#include "voruda/VorGame.h"

#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/effects/postprocess/PostProcess.h"
#include "voruda/graphics/tile/VorTilesheet.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/frontEnds/VCRFrontEnd.h"
#include "voruda/system/VorSplash.h"
#include "voruda/system/ui/VorFocusLostScreen.h"
#include "voruda/system/ui/VorSoundTray.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorOutsideCalls.h"
#include "voruda/util/VorSignal2.h"

#include "voruda/system/frontEnds/CameraFrontEnd.h"

namespace voruda {

using platform::events::Event;
using runtime::Ref;
using runtime::Value;

void VorGame::construct(int32_t gameWidth, int32_t gameHeight, const runtime::ClassInfo* initialState,
                        double zoom, int32_t updateFramerate, int32_t drawFramerate, bool skipSplash,
                        bool startFullscreen) {
    Sprite::construct();
    _customSoundTray = &system::ui::VorSoundTray::staticClassInfo();
    _customFocusLostScreen = &system::ui::VorFocusLostScreen::staticClassInfo();
    postProcessLayer = runtime::make<platform::display::Sprite>();
    getTimer = [] { return platform::Lib::getTimer(); };
    _startFullscreen = startFullscreen;
    _inputContainer = runtime::make<platform::display::Sprite>();
    // Not on the display list yet: the platform's stage gives the default size.
    auto stage = VorG::get_stage();
    // With no stage to ask, a size of 0 is passed on to VorG::init as it is.
    if (gameWidth == 0 && stage) gameWidth = stage->get_stageWidth();
    if (gameHeight == 0 && stage) gameHeight = stage->get_stageHeight();
    // shared_from_this needs this object to be owned by a shared pointer already, so this work
    // could not be done in the C++ constructor.
    VorG::init(std::static_pointer_cast<VorGame>(shared_from_this()), gameWidth, gameHeight, zoom);
    VorG::set_updateFramerate(updateFramerate);
    VorG::set_drawFramerate(drawFramerate);
    // One full step in hand lets the first frame update at once: with a step of 20 ms and 0 ms
    // elapsed, the accumulator holds 20 and passes the >= 20 test in onEnterFrame.
    _accumulator = _stepMS;
    _skipSplash = skipSplash;
    _initialState = initialState ? initialState : &VorState::staticClassInfo();
    addEventListener<VorGame, Event>("addedToStage", this, &VorGame::create);
}

// Runs the set-up once. Without a stage it returns with the listener still in place, so a later
// addedToStage can do the work; with one, the listener is removed first, and adding the game to a
// stage again does not build everything twice.
void VorGame::create(Event&) {
    auto stage = get_stage();
    if (!stage) return;
    removeEventListener<VorGame, Event>("addedToStage", this, &VorGame::create);
    // The zero point of getTicks. _total starts from the same clock, so the first frame's elapsed
    // time counts from here and not from the start of the program.
    _startTime = getTimer.call();
    _total = getTimer.call() - _startTime;
    VorG::set_fullscreen(_startFullscreen);
    stage->set_scaleMode(platform::display::StageScaleMode::NO_SCALE);
    stage->set_align(platform::display::StageAlign::TOP_LEFT);
    stage->set_frameRate(VorG::drawFramerate);
    addChild(_inputContainer);
    addChild(postProcessLayer);
    // The class is read here, so a replacement has to be set before the game reaches the stage. A
    // null class leaves the tray out, which is why later uses test soundTray first; the focus-lost
    // screen works the same way.
    if (_customSoundTray) soundTray = runtime::cast<system::ui::VorSoundTray>(_customSoundTray->create());
    if (soundTray) addChild(soundTray);
    if (_customFocusLostScreen)
        _focusLostScreen = runtime::cast<system::ui::VorFocusLostScreen>(_customFocusLostScreen->create());
    if (_focusLostScreen) addChild(_focusLostScreen);
    stage->addEventListener<VorGame, Event>("focusOut", this, &VorGame::onFocusLost);
    stage->addEventListener<VorGame, Event>("focusIn", this, &VorGame::onFocus);
    // The first state's outside code may throw: the game still gets its frames, and the error
    // goes on once it is set up.
    util::VorOutsideCalls calls;
    calls.run([&] { resetGame(); });
    // Called directly, since no frame is running yet: resetGame has only filled _requestedState,
    // and resizeGame below passes the size on to the state made here.
    calls.run([&] { switchState(); });
    stage->addEventListener<VorGame, Event>("enterFrame", this, &VorGame::onEnterFrame);
    stage->addEventListener<VorGame, Event>("resize", this, &VorGame::onResize);
    stage->addEventListener<VorGame, Event>(platform::events::Event::EXITING, this, &VorGame::onExit);
    // The resize listener only hears later changes, so the present size is applied once by hand.
    resizeGame(stage->get_stageWidth(), stage->get_stageHeight());
    // The weak reference keeps the asset listener from holding the bitmap front end alive; once
    // that object is gone the listener does nothing.
    runtime::WeakRef<system::frontEnds::BitmapFrontEnd> cache = VorG::bitmap;
    platform::assets::Assets::addEventListener("change", [cache](Event&) {
        if (auto bitmap = cache.lock()) bitmap->onAssetsReload();
    });
    calls.finish();
}

void VorGame::onEnterFrame(Event&) {
    ticks = getTicks();
    _elapsedMS = ticks - _total;
    // Moved on before the early returns below, so time spent unfocused or paused is dropped and
    // not caught up later. After 5000 ms of pause with a frame every 16 ms, the first running
    // frame adds 16 ms, not 5000.
    _total = ticks;
    // Ahead of the focus and pause checks, so a tray that is showing goes on being updated while
    // the game itself stands still.
    if (soundTray && soundTray->active) soundTray->update(_elapsedMS);
    if (_lostFocus && VorG::autoPause) return;
    // While paused a frame only runs for a requested step, or to let a state switch through.
    if (VorG::vcr && VorG::vcr->paused) {
        if (VorG::vcr->stepRequested)
            VorG::vcr->stepRequested = false;
        else if (_state == _requestedState)
            return;
    }
    if (VorG::fixedTimestep) {
        _accumulator += _elapsedMS;
        // Capped before the loop, so a long stall costs a bounded number of steps. With a step of
        // 20 ms and a cap of 50, a stall of 200 ms gives two steps and leaves 10 ms; the rest of
        // the time is lost.
        if (_accumulator > _maxAccumulation) _accumulator = _maxAccumulation;
        // What is left over waits for the next frame: 35 ms with a step of 16 runs two steps and
        // keeps 3 ms. A frame shorter than a step may run none. _stepMS has to be above zero for
        // the loop to end.
        while (_accumulator >= _stepMS) {
            step();
            _accumulator -= _stepMS;
        }
    } else {
        // Without a fixed step each frame is one step, and updateElapsed gives it the frame's real
        // length.
        step();
    }
    draw();
}

// A reset comes before the update, so the state it requests is switched to within this same step.
// The flag is cleared after the reset has run: a request made meanwhile counts as served, and a
// reset that throws is tried again at the next step.
void VorGame::step() {
    if (_resetGame) {
        resetGame();
        _resetGame = false;
    }
    update();
}

// Replaces nothing itself: it leaves a new state in _requestedState, and the caller goes on to the
// switch, create by calling switchState and step through update.
void VorGame::resetGame() {
    VorG::signals->preGameReset->dispatch0();
    requestInitialState();
    VorG::reset();
    VorG::signals->postGameReset->dispatch0();
}

// Chooses between the splash and the initial state. With _skipSplash false, the first call stores
// the class in VorSplash::nextState and requests the splash; a later reset finds _skipSplash true
// and requests a fresh instance of the class. Being a new object, it differs from _state, and that
// difference is what update takes as a switch.
void VorGame::requestInitialState() {
    // Tested again although construct fills the field, because _initialState can also be written
    // by name, with null too.
    const runtime::ClassInfo* cls = _initialState ? _initialState : &VorState::staticClassInfo();
    if (_skipSplash || system::VorSplash::nextState) {
        _requestedState = runtime::cast<VorState>(cls->create());
        // After the splash, the splash itself marks the game as just started.
        if (!system::VorSplash::nextState) _gameJustStarted = true;
        return;
    }
    // The splash is shown once; it switches to the initial state when it ends.
    system::VorSplash::nextState = cls;
    _requestedState = runtime::make<system::VorSplash>();
    _skipSplash = true;
}

void VorGame::update() {
    // An asked switch goes through whatever became of the running state: one destroyed, killed
    // or made inactive (by a button that asks for the switch and destroys its screen) would
    // otherwise hold it back for ever.
    if (_state != _requestedState) switchState();
    if (!_state || !_state->active || !_state->exists) return;
    // Comes first, because the listeners and managers below work with VorG::elapsed.
    updateElapsed();
    VorG::signals->preUpdate->dispatch0();
    // Input is read before the state runs, so the state sees this step's keys and not those of the
    // step before.
    updateInput();
    if (!postProcesses.empty() && postProcesses.front()) postProcesses.front()->update(VorG::elapsed);
    if (VorG::sound) VorG::sound->update(VorG::elapsed);
    VorG::plugins->update(VorG::elapsed);
    _state->tryUpdate(VorG::elapsed);
    // After the state, so the cameras work from the positions objects have reached in this step.
    if (VorG::cameras) VorG::cameras->update(VorG::elapsed);
    VorG::signals->postUpdate->dispatch0();
    // Cleared after postUpdate, so its listeners can still read the swipes of this step.
    VorG::swipes.clear();
    // Applied anew each step, which is how a change made through setFilters arrives. Switching
    // filtersEnabled off hands over an empty value but keeps _filters, so switching it on again
    // brings them back.
    set_filters(filtersEnabled ? _filters : Value());
}

void VorGame::updateElapsed() {
    if (VorG::fixedTimestep) {
        VorG::elapsed = VorG::timeScale * _stepSeconds;
    } else {
        VorG::elapsed = VorG::timeScale * _elapsedMS / 1000;
        // The limit is scaled as well, so it bounds real time whatever the time scale. With
        // timeScale 0.5 and maxElapsed 0.1, a frame of 200 ms gives 0.1 and is cut to 0.05, just
        // as a frame of 100 ms would give.
        if (VorG::elapsed > VorG::maxElapsed * VorG::timeScale) VorG::elapsed = VorG::maxElapsed * VorG::timeScale;
    }
}

void VorGame::updateInput() { VorG::inputs->update(); }

void VorGame::switchState() {
    // A request for no state (or for a class that is no state) is no switch.
    if (!_requestedState) return;
    // Each step hands control to outside code (the cameras' and the stateSwitched listeners,
    // the old state's destroy, the new one's create); one that throws does not stop the switch
    // half-way, to be made again at the next step: the error goes on once it is made.
    util::VorOutsideCalls calls;
    if (VorG::cameras) calls.run([] { VorG::cameras->reset(); });
    calls.run([] { VorG::inputs->onStateSwitch(); });
    if (VorG::sound) calls.run([] { VorG::sound->destroy(); });
    calls.run([] { VorG::signals->stateSwitched->dispatch0(); });
    if (_state) calls.run([&] { _state->destroy(); });
    // Placed between the old state's destroy and the new one's create: what the old state let go
    // can be cleared, and graphics the new state loads are not thrown away.
    VorG::bitmap->clearCache();
    // Read only now, so a request made by a stateSwitched listener or by the old state's destroy
    // replaces the one that began this switch.
    _state = _requestedState;
    // Held: a listener or the create may ask for another state, which the next step switches to.
    const Ref<VorState> state = _state;
    calls.run([&] { VorG::signals->preStateCreate->dispatch1(Value(state)); });
    calls.run([&] { state->create(); });
    // After create, so the gameStarted listeners find the state already built.
    if (_gameJustStarted) calls.run([&] { gameStart(); });
    calls.finish();
}

void VorGame::gameStart() {
    // Recorded first: a listener that throws, or switches state, hears it once.
    _gameJustStarted = false;
    VorG::signals->gameStarted->dispatch0();
}

void VorGame::draw() {
    // active is not asked here, unlike in update: a state that has been made inactive stands still
    // but is still drawn.
    if (!_state || !_state->visible || !_state->exists) return;
    VorG::signals->preDraw->dispatch0();
    if (VorG::renderTile) graphics::tile::VorTilesheet::_DRAWCALLS = 0;
    if (!postProcesses.empty() && postProcesses.front()) postProcesses.front()->capture();
    if (VorG::cameras) VorG::cameras->lock();
    VorG::plugins->draw();
    _state->draw();
    // Plugins and state draw between lock and unlock. Tile rendering needs render as well, after
    // the last of those draws and before the cameras are unlocked.
    if (VorG::cameras) {
        if (VorG::renderTile) VorG::cameras->render();
        VorG::cameras->unlock();
    }
    VorG::signals->postDraw->dispatch0();
}

// _lostFocus is set even without autoPause, and onEnterFrame looks at both. Signal and state are
// told in either case; only the overlay, the lower frame rate and the pausing of sound and input
// depend on autoPause.
void VorGame::onFocusLost(Event&) {
    _lostFocus = true;
    // A focus-in after this one is a real return of the focus, even if it is the first.
    _onFocusFiredOnce = true;
    VorG::signals->focusLost->dispatch0();
    if (_state) _state->onFocusLost();
    if (VorG::autoPause) {
        if (_focusLostScreen) _focusLostScreen->set_visible(true);
        if (auto stage = get_stage()) stage->set_frameRate(focusLostFramerate);
        if (VorG::sound) VorG::sound->onFocusLost();
        VorG::inputs->onFocusLost();
    }
}

void VorGame::onExit(Event&) {
    if (soundTray) soundTray->saveIfChanged();
}

// Undoes onFocusLost in the same order. A focus-in that arrives first is swallowed; in the
// sequence in, out, in, only the last one resumes the game.
void VorGame::onFocus(Event&) {
    if (!_onFocusFiredOnce) {
        _onFocusFiredOnce = true;
        return;
    }
    _lostFocus = false;
    VorG::signals->focusGained->dispatch0();
    if (_state) _state->onFocus();
    if (VorG::autoPause) {
        if (_focusLostScreen) _focusLostScreen->set_visible(false);
        if (auto stage = get_stage()) stage->set_frameRate(VorG::drawFramerate);
        if (VorG::sound) VorG::sound->onFocus();
        VorG::inputs->onFocus();
    }
}

void VorGame::onResize(Event&) { onResize(); }

void VorGame::onResize() {
    auto stage = VorG::get_stage();
    if (!stage) return;
    int32_t width = stage->get_stageWidth();
    int32_t height = stage->get_stageHeight();
    if (VorG::renderTile) VorG::bitmap->onContext();
    resizeGame(width, height);
}

void VorGame::resizeGame(int32_t width, int32_t height) {
    // The scale mode measures first, because the state, the cameras and the overlays below lay
    // themselves out by its result.
    VorG::scaleMode->onMeasure(width, height);
    if (_state) _state->onResize(width, height);
    VorG::signals->gameResized->dispatch2(Value(width), Value(height));
    if (VorG::cameras) VorG::cameras->resize();
    if (_focusLostScreen) _focusLostScreen->draw();
    if (soundTray) soundTray->screenCenter();
    // A copy: a rebuild must not see the chain change under it.
    auto chain = postProcesses;
    for (const auto& effect : chain)
        if (effect) effect->rebuild();
}

// Milliseconds since create ran. Before that _startTime is 0 and the raw timer value comes back.
int32_t VorGame::getTicks() { return getTimer.call() - _startTime; }

// Only stores the value; the next update hands it to set_filters.
void VorGame::setFilters(const Value& filters) { _filters = filters; }

// The table is built on the first call and shared afterwards. Its strings are the names by which
// members are looked up, so renaming a C++ member must leave them as they are.
runtime::ClassInfo& VorGame::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorGame", &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<VorGame>(i)
            .field("focusLostFramerate", &VorGame::focusLostFramerate)
            .field("soundTray", &VorGame::soundTray)
            .field("_focusLostScreen", &VorGame::_focusLostScreen)
            .field("ticks", &VorGame::ticks)
            .field("filtersEnabled", &VorGame::filtersEnabled)
            .field("_gameJustStarted", &VorGame::_gameJustStarted)
            .field("_state", &VorGame::_state)
            .field("_total", &VorGame::_total)
            .field("_startTime", &VorGame::_startTime)
            .field("_accumulator", &VorGame::_accumulator)
            .field("_elapsedMS", &VorGame::_elapsedMS)
            .field("_stepMS", &VorGame::_stepMS)
            .field("_stepSeconds", &VorGame::_stepSeconds)
            .field("_maxAccumulation", &VorGame::_maxAccumulation)
            .field("_lostFocus", &VorGame::_lostFocus)
            .field("_filters", &VorGame::_filters)
            .field("_onFocusFiredOnce", &VorGame::_onFocusFiredOnce)
            .field("_inputContainer", &VorGame::_inputContainer)
            .field("_skipSplash", &VorGame::_skipSplash)
            .field("_startFullscreen", &VorGame::_startFullscreen)
            .field("_requestedState", &VorGame::_requestedState)
            .field("_resetGame", &VorGame::_resetGame)
            .field("postProcessLayer", &VorGame::postProcessLayer)
            .field("postProcesses", &VorGame::postProcesses)
            .field("getTimer", &VorGame::getTimer)
            .method("step", &VorGame::step)
            .method("update", &VorGame::update)
            .method("draw", &VorGame::draw)
            .method("switchState", &VorGame::switchState)
            .method("resetGame", &VorGame::resetGame)
            .method("gameStart", &VorGame::gameStart)
            .method("resizeGame", &VorGame::resizeGame)
            .method("updateElapsed", &VorGame::updateElapsed)
            .method("updateInput", &VorGame::updateInput)
            .method("getTicks", &VorGame::getTicks)
            .method("setFilters", &VorGame::setFilters)
            .method("onResize", static_cast<void (VorGame::*)()>(&VorGame::onResize));
        // By-name creation takes the initial state as a class value; absent arguments take
        // their defaults.
        i.setFactory([](const runtime::Values& args) -> Ref<runtime::Object> {
            // An argument beyond the end reads as null, so short lists and explicit nulls take the
            // same defaults. Arguments of 320 and 240 alone give that size, zoom 1, both
            // framerates 60 and both flags false.
            auto arg = [&args](std::size_t n) { return n < args.size() ? args[n] : Value(); };
            auto intOr = [&arg](std::size_t n, int32_t fallback) {
                return arg(n).isNull() ? fallback : arg(n).asInt();
            };
            auto boolOr = [&arg](std::size_t n, bool fallback) {
                return arg(n).isNull() ? fallback : arg(n).asBool();
            };
            return runtime::make<VorGame>(intOr(0, 0), intOr(1, 0), arg(2).asClass(),
                                          arg(3).isNull() ? 1.0 : arg(3).asFloat(), intOr(4, 60), intOr(5, 60),
                                          boolOr(6, false), boolOr(7, false));
        });
        // Class pointers are wrapped and unwrapped by hand here and in the two fields below. The
        // static_cast is unchecked, so the object passed in must be a VorGame.
        i.addField(
            "_initialState", [](runtime::Object& o) { return Value(static_cast<VorGame&>(o)._initialState); },
            [](runtime::Object& o, const Value& v) { static_cast<VorGame&>(o)._initialState = v.asClass(); });
        i.addField(
            "_customSoundTray", [](runtime::Object& o) { return Value(static_cast<VorGame&>(o)._customSoundTray); },
            [](runtime::Object& o, const Value& v) { static_cast<VorGame&>(o)._customSoundTray = v.asClass(); });
        i.addField(
            "_customFocusLostScreen",
            [](runtime::Object& o) { return Value(static_cast<VorGame&>(o)._customFocusLostScreen); },
            [](runtime::Object& o, const Value& v) { static_cast<VorGame&>(o)._customFocusLostScreen = v.asClass(); });
        return i;
    }();
    return info;
}

}  // namespace voruda
