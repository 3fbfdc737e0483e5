/*
 * Plays the start-up logo sequence as a game state and then hands over to another state. create
 * saves and changes the global settings, starts the timers and builds the display objects. Each
 * timer call draws one part and advances _curPart, and the fifth starts two fades. The logo's fade
 * ends in onComplete, which puts the settings back, clears the stage and switches state. destroy
 * only drops references, so onComplete has to come before it.
 */
#include "voruda/system/VorSplash.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/media/Sound.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/system/VorAssets.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/tweens/VorEase.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/util/VorTimer.h"

namespace voruda::system {

using runtime::Ref;
using runtime::Value;

namespace {

// Must equal the number of entries in _times, _colors and _functions: timerCallback starts the
// fades when its count reaches this value.
constexpr int32_t kSplashParts = 5;
constexpr double kSplashFadeSeconds = 3;
const char* const kSplashText = "VemoVoruda";

struct SplashVertex {
    double x, y;
};

// One part of the logo: a solid polygon in the part's colour, closed back at its first vertex.
void fillSplashPart(platform::display::Graphics* gfx, int32_t color, std::initializer_list<SplashVertex> vertices) {
    if (!gfx) return;
    gfx->beginFill(static_cast<uint32_t>(color));
    // The first vertex is read without a test, so the list must hold at least one.
    const SplashVertex& first = *vertices.begin();
    gfx->moveTo(first.x, first.y);
    for (auto it = vertices.begin() + 1; it != vertices.end(); ++it) gfx->lineTo(it->x, it->y);
    gfx->lineTo(first.x, first.y);
    gfx->endFill();
}

// Builds the property and option objects handed to VorTween, such as one with alpha set to 0.
Ref<runtime::AnonObject> splashObject(std::initializer_list<std::pair<const char*, Value>> fields) {
    auto object = runtime::AnonObject::make();
    for (const auto& [name, value] : fields) object->set(name, value);
    return object;
}

}  // namespace

// Belongs to the class, so it outlives a splash: destroy and onComplete leave it set, and reset
// clears it.
const runtime::ClassInfo* VorSplash::nextState = nullptr;

void VorSplash::reset() { nextState = nullptr; }

void VorSplash::construct(int32_t maxSize) {
    _curPart = 0;
    VorState::construct(maxSize);
}

void VorSplash::destroy() {
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times.clear();
    _colors.clear();
    // Also disarms timers still due: timerCallback then sees a size of 0 and returns.
    _functions.clear();
    VorState::destroy();
}

void VorSplash::create() {
    if (VorG::cameras) {
        _cachedBgColor = VorG::cameras->get_bgColor();
        VorG::cameras->set_bgColor(static_cast<int32_t>(0xFF000000u));
    }
    // Both settings are saved before they are changed, since onComplete writes the cached values
    // back. The keyboard flag is not saved; it is simply set to true at the end.
    _cachedTimestep = VorG::fixedTimestep;
    VorG::fixedTimestep = false;
    _cachedAutoPause = VorG::autoPause;
    VorG::autoPause = false;
    if (VorG::keys) VorG::keys->enabled = false;

    auto self = std::static_pointer_cast<VorSplash>(shared_from_this());
    // The three tables share an index: entry 0 is green at 0.041 s, entry 4 light blue at 0.636 s.
    // The colours repeat those in the draw methods and are used for the text.
    _times = {0.041, 0.184, 0.334, 0.495, 0.636};
    _colors = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    _functions = {runtime::methodOf(self, &VorSplash::drawGreen), runtime::methodOf(self, &VorSplash::drawYellow),
                  runtime::methodOf(self, &VorSplash::drawRed), runtime::methodOf(self, &VorSplash::drawBlue),
                  runtime::methodOf(self, &VorSplash::drawLightBlue)};
    // All at once: each part appears at its own absolute time.
    for (double seconds : _times)
        runtime::make<util::VorTimer>()->start(seconds, runtime::methodOf(self, &VorSplash::timerCallback));

    // Without a stage the sizes are 0, and the sprite and text are still built but not attached.
    auto stage = VorG::get_stage();
    int32_t stageWidth = stage ? stage->get_stageWidth() : 0;
    int32_t stageHeight = stage ? stage->get_stageHeight() : 0;

    _sprite = runtime::make<platform::display::Sprite>();
    if (stage) stage->addChild(_sprite);
    // Has to be set before the first timer call, as fillSplashPart draws nothing on a null target.
    _gfx = _sprite->get_graphics();

    _text = runtime::make<platform::text::TextField>();
    _text->set_selectable(false);
    _text->set_embedFonts(true);
    auto format = runtime::make<platform::text::TextFormat>(VorAssets::FONT_DEFAULT, 16.0, 0xFFFFFFu);
    format->align = "center";
    _text->set_defaultTextFormat(format);
    _text->set_text(kSplashText);
    if (stage) stage->addChild(_text);

    // Sprite and text both exist by now, so this call gives them their first position and scale.
    onResize(stageWidth, stageHeight);

    // The sound is optional: the splash runs on without it if the asset, the sound front end or
    // the loaded sound is null.
    if (auto sound = VorAssets::getSound("voruda/sounds/voruda"); sound && VorG::sound)
        if (auto loaded = VorG::sound->load(Value(sound))) loaded->play();
}

void VorSplash::timerCallback(const Ref<util::VorTimer>&) {
    // Nothing left to show (all shown, or the splash is destroyed).
    if (_curPart < 0 || _curPart >= static_cast<int32_t>(_functions.size())) return;
    // Held: the last part hands the splash to its fade, and a drawer may let go of it.
    const auto held = weak_from_this().lock();
    // The timers pass no part number, so _curPart counts the calls: the third runs index 2,
    // drawRed, and colours the text 0xF5274E. An empty slot draws nothing but still counts.
    if (const auto& drawer = _functions[static_cast<std::size_t>(_curPart)]) drawer.callWith({});
    if (_text) {
        if (_curPart < static_cast<int32_t>(_colors.size()))
            _text->set_textColor(static_cast<uint32_t>(_colors[_curPart]));
        _text->set_text(kSplashText);
    }
    // Raised after the tables are read. The fifth call takes it from 4 to 5, which equals
    // kSplashParts and leads on to the fades; a later call stops at the range test above.
    ++_curPart;
    if (_curPart != kSplashParts) return;
    // Named from the hold: a drawer may have let go of the splash.
    const auto self = std::static_pointer_cast<VorSplash>(held);
    if (!self) return;
    Value ease(runtime::functionOf(&tweens::VorEase::quadOut));
    Value done(runtime::methodOf(self, &VorSplash::onComplete));
    // Of the two tweens only this one carries onComplete, so the hand-over happens once. With the
    // last part at 0.636 s and a 3 s fade, it comes after about 3.6 s.
    tweens::VorTween::tween(Value(_sprite), Value(splashObject({{"alpha", Value(0)}})), kSplashFadeSeconds,
                            Value(splashObject({{"ease", ease}, {"onComplete", done}})));
    tweens::VorTween::tween(Value(_text), Value(splashObject({{"alpha", Value(0)}})), kSplashFadeSeconds,
                            Value(splashObject({{"ease", ease}})));
}

// A diamond with blunted corners, 74 units across. The four corner parts reuse its slanted edges:
// the one from (0, -37) to (-37, 0) is also in drawYellow, so moving a vertex here alone opens a
// gap or an overlap there.
void VorSplash::drawGreen() {
    fillSplashPart(_gfx.get(), 0x00B922, {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}});
}

// Upper left corner: y grows downward, so negative values lie above the sprite's origin.
void VorSplash::drawYellow() {
    fillSplashPart(_gfx.get(), 0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}});
}

// Upper right corner. It meets the green part at x = 1 where drawYellow meets it at 0, which
// matches the one-unit flat top of the diamond.
void VorSplash::drawRed() {
    fillSplashPart(_gfx.get(), 0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}});
}

void VorSplash::drawBlue() {
    fillSplashPart(_gfx.get(), 0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}});
}

// Lower right corner and the last table entry, so the fades start right after it is drawn.
void VorSplash::drawLightBlue() {
    fillSplashPart(_gfx.get(), 0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}});
}

void VorSplash::onResize(int32_t width, int32_t height) {
    VorState::onResize(width, height);
    double sx = VorG::game ? VorG::game->get_scaleX() : 1.0;
    double sy = VorG::game ? VorG::game->get_scaleY() : 1.0;
    if (_sprite) {
        _sprite->set_x(width * 0.5);
        // The logo sits 20 scaled units above the middle: a 640 × 480 stage puts it at (320, 220)
        // at scale 1 and at (320, 200) at scale 2.
        _sprite->set_y(height * 0.5 - 20 * sy);
    }
    if (_text) {
        // A field's width is written in its parent's units, through its current scale: with
        // the new scale in place first, the box is width / sx of its own units and spans the
        // stage at every size and scale.
        _text->set_scaleX(sx);
        _text->set_scaleY(sy);
        _text->set_width(width);
        _text->set_x(0);
        // Measured from the logo's y, so the sprite has to be placed first. The logo reaches 50
        // units down, which leaves 30 above the text: on that stage y is 300 at scale 1 and 360 at
        // scale 2.
        _text->set_y((_sprite ? _sprite->get_y() : height * 0.5 - 20 * sy) + 80 * sy);
    }
    if (_sprite) {
        _sprite->set_scaleX(sx);
        _sprite->set_scaleY(sy);
    }
}

void VorSplash::onComplete(const Ref<tweens::VorTween>&) {
    // The settings go back before the next state is created below, so its construction already
    // sees the restored values.
    if (VorG::cameras) VorG::cameras->set_bgColor(_cachedBgColor);
    VorG::fixedTimestep = _cachedTimestep;
    VorG::autoPause = _cachedAutoPause;
    if (VorG::keys) VorG::keys->enabled = true;
    for (const Ref<platform::display::DisplayObject>& shown :
         {Ref<platform::display::DisplayObject>(_sprite), Ref<platform::display::DisplayObject>(_text)}) {
        if (!shown) continue;
        if (auto parent = shown->get_parent()) parent->removeChild(shown);
    }
    // nextState is read only now, so it can still be changed while the splash runs.
    Ref<VorState> next = nextState ? runtime::cast<VorState>(nextState->create()) : nullptr;
    // A missing (or non-state) class switches to a plain state, as the game object does.
    if (!next) next = runtime::make<VorState>();
    VorG::switchState(next);
    if (VorG::game) VorG::game->_gameJustStarted = true;
}

runtime::ClassInfo& VorSplash::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorSplash", &VorState::staticClassInfo());
        runtime::ClassBuilder<VorSplash>(i)
            .field("_sprite", &VorSplash::_sprite)
            .field("_gfx", &VorSplash::_gfx)
            .field("_text", &VorSplash::_text)
            .field("_times", &VorSplash::_times)
            .field("_colors", &VorSplash::_colors)
            .field("_functions", &VorSplash::_functions)
            .field("_curPart", &VorSplash::_curPart)
            .field("_cachedTimestep", &VorSplash::_cachedTimestep)
            .field("_cachedAutoPause", &VorSplash::_cachedAutoPause)
            .method("timerCallback", &VorSplash::timerCallback)
            .method("drawGreen", &VorSplash::drawGreen)
            .method("drawYellow", &VorSplash::drawYellow)
            .method("drawRed", &VorSplash::drawRed)
            .method("drawBlue", &VorSplash::drawBlue)
            .method("drawLightBlue", &VorSplash::drawLightBlue)
            .method("onComplete", &VorSplash::onComplete)
            .staticMethod("reset", &VorSplash::reset)
            .constructor<int32_t>();
        // A colour reads and writes as its 32-bit integer.
        i.addField(
            "_cachedBgColor",
            [](runtime::Object& o) { return Value(static_cast<int32_t>(static_cast<VorSplash&>(o)._cachedBgColor)); },
            [](runtime::Object& o, const Value& v) {
                static_cast<VorSplash&>(o)._cachedBgColor = util::VorColor(runtime::fromValue<int32_t>(v));
            });
        // Kept as a raw ClassInfo pointer, so it is registered with its own accessors; asClass
        // turns a written value back into that pointer.
        i.addStatic(
            "nextState", [] { return Value(nextState); }, [](const Value& v) { nextState = v.asClass(); });
        return i;
    }();
    return info;
}

}  // namespace voruda::system
