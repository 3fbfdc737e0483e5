#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/Sprite.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/util/VorCallbackSlot.h"

namespace platform::events {
class Event;
}

namespace voruda {

class VorState;
namespace effects::postprocess {
class PostProcess;
}
namespace system::ui {
class VorSoundTray;
class VorFocusLostScreen;
}  // namespace system::ui

// The engine's root display object and its clock. On every frame event it runs as many
// fixed-length update steps as the accumulated time allows (capped, so a slow frame never
// piles up work), then draws once. State switches and game resets take effect at the start of
// the next step; while the window has no focus (with VorG::autoPause) nothing is updated or
// drawn.
class VorGame : public platform::display::Sprite {
    RUNTIME_CLASS(VorGame)

public:
    // gameWidth/gameHeight 0 take the stage's size; a null initialState takes VorState itself.
    void construct(int32_t gameWidth = 0, int32_t gameHeight = 0,
                   const runtime::ClassInfo* initialState = nullptr, double zoom = 1.0,
                   int32_t updateFramerate = 60, int32_t drawFramerate = 60, bool skipSplash = false,
                   bool startFullscreen = false);

    void create(platform::events::Event& event);
    void onEnterFrame(platform::events::Event& event);
    // The first focus-in is ignored only when no focus-out came before it, so a platform that
    // starts without a focus-in can never leave the game paused.
    void onFocus(platform::events::Event& event);
    void onFocusLost(platform::events::Event& event);
    void onResize(platform::events::Event& event);
    // The program ends normally: a volume change the tray has not written yet is written now.
    void onExit(platform::events::Event& event);
    // The stage-less form used by the facade's scale-mode setter.
    void onResize();

    void step();
    void update();
    void draw();
    void switchState();
    void resetGame();
    void gameStart();
    void resizeGame(int32_t width, int32_t height);
    void updateElapsed();
    void updateInput();
    int32_t getTicks();
    void setFilters(const runtime::Value& filters);

    int32_t focusLostFramerate = 10;
    runtime::Ref<system::ui::VorSoundTray> soundTray;
    int32_t ticks = 0;
    bool filtersEnabled = true;
    bool _gameJustStarted = false;
    const runtime::ClassInfo* _initialState = nullptr;
    runtime::Ref<VorState> _state;
    int32_t _total = 0;
    int32_t _startTime = 0;
    double _accumulator = 0;
    double _elapsedMS = 0;
    double _stepMS = 0;
    double _stepSeconds = 0;
    double _maxAccumulation = 0;
    bool _lostFocus = false;
    runtime::Value _filters;
    bool _onFocusFiredOnce = false;
    runtime::Ref<system::ui::VorFocusLostScreen> _focusLostScreen;
    runtime::Ref<platform::display::Sprite> _inputContainer;
    // Classes made (without arguments) for the volume tray and the focus-lost screen.
    const runtime::ClassInfo* _customSoundTray = nullptr;
    const runtime::ClassInfo* _customFocusLostScreen = nullptr;
    bool _skipSplash = false;
    bool _startFullscreen = false;
    runtime::Ref<VorState> _requestedState;
    bool _resetGame = false;
    runtime::Ref<platform::display::Sprite> postProcessLayer;
    // The post-process chain, first effect first (VorG::addPostProcess). The first effect is
    // updated each step after the input managers and captured at the start of each draw; every
    // effect is rebuilt when the game is resized.
    std::vector<runtime::Ref<effects::postprocess::PostProcess>> postProcesses;
    // Integer milliseconds; replaceable (also by name) so tests can drive a clock of their own.
    util::VorCallbackSlot<int32_t()> getTimer;

private:
    void requestInitialState();
};

}  // namespace voruda
