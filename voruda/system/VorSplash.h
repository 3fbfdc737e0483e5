#pragma once

#include <cstdint>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/VorState.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorCallbackSlot.h"

namespace platform::display {
class Graphics;
class Sprite;
}  // namespace platform::display
namespace platform::text {
class TextField;
}
namespace voruda::tweens {
class VorTween;
}
namespace voruda::util {
class VorTimer;
}

namespace voruda::system {

// The engine's start-up splash: the logo drawn in five coloured parts on fixed timers, the
// "VemoVoruda" text below it in the colour of the latest part, the start-up sound, then a
// three-second fade of logo and text, after which it switches to `nextState`. Logo and text are
// platform display objects on the stage, above the game and outside the cameras. While it runs
// the cameras' background is black, the fixed time step and auto-pause are off and the
// keyboard is disabled; at the end the three settings are restored and the keyboard enabled.
class VorSplash : public VorState {
    RUNTIME_CLASS(VorSplash)

public:
    // The state made when the splash ends (null: a plain VorState). The game object sets it
    // when it shows the splash.
    static const runtime::ClassInfo* nextState;
    static void reset();

    void construct(int32_t maxSize = 0);

    // Drops the display objects and tables; the stage was cleaned by `onComplete`.
    void destroy() override;
    void create() override;
    // Places the logo and text for a stage of that size at the game's current scale.
    void onResize(int32_t width, int32_t height) override;

    // Shows the next part; after the fifth it starts the fades.
    void timerCallback(const runtime::Ref<util::VorTimer>& timer);
    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();
    // Restores the settings, takes logo and text off the stage and switches to `nextState`.
    void onComplete(const runtime::Ref<tweens::VorTween>& tween);

    runtime::Ref<platform::display::Sprite> _sprite;
    runtime::Ref<platform::display::Graphics> _gfx;
    runtime::Ref<platform::text::TextField> _text;
    std::vector<double> _times;
    std::vector<int32_t> _colors;
    std::vector<util::VorCallbackSlot<runtime::Function>> _functions;
    int32_t _curPart = 0;
    util::VorColor _cachedBgColor;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;
};

}  // namespace voruda::system
