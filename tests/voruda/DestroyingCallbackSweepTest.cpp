// A sweep of destroying callbacks over every hook of the engine, the calls that hand control to
// a game's code (see docs/architecture.md, "Calls that hand control to outside code"). A scene
// holds what a game would: groups of game sprites in its state, tweens, timers, paths, flickers,
// sounds, the music, a bar, a save, a signal of its own, a plugin, an input manager, a sub-state,
// a second camera with its effects, and listeners on the engine's signals. When a hook runs, its
// handler may strike: destroy or let go of the hook's own object, its owner (what holds it), its
// manager, or the whole screen, and then it goes on using its captures, as game code does. A
// freed object or function read under a running call stops the run under the sanitizers.
//
// Besides the deeds that let go of things, a handler may call its hook's own call again from
// inside it: a signal dispatched from its listener, a group updated from its member's update, a
// tween or a timer started again from its own callback, a camera's effect begun again from its
// completion.
//
// A scene may also keep its groups and its tween and timer managers only in its own fields, out
// of the state, updating and drawing them itself as a game does; a deed then lets go of the
// field (a fresh one in its place) from inside a call of the object it held, and the handler
// goes on with the object let go of: it reads its fields and calls its members.
//
// First every hook is struck with every deed it has, one pair a scene, and each pair must be
// reached; then random scenes strike random hooks with random deeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "tests/voruda/system/SoundFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/effects/VorFlicker.h"
#include "voruda/group/VorGroup.h"
#include "voruda/group/VorSpriteGroup.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/PluginFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/ui/VorBar.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorSave.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorSpriteUtil.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorTimerManager.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorBasic;
using voruda::VorCamera;
using voruda::VorG;
using voruda::VorObject;
using voruda::VorSprite;
using voruda::group::VorGroup;
using voruda::group::VorSpriteGroup;
using voruda::system::VorSound;
using voruda::tweens::VorTween;
using voruda::util::VorTimer;

namespace {

struct Rng {
    uint64_t state;
    uint32_t next(uint32_t range) {
        // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) % range);
    }
    bool oneIn(uint32_t n) { return next(n) == 0; }
};

// The hooks the sweep arms, each under the name it is listed with.
enum Hook {
    MEMBER_UPDATE, MEMBER_DRAW, MEMBER_KILL, MEMBER_REVIVE, MEMBER_DESTROY, SORT, GROUP_SETTER, FOR_EACH,
    RECYCLE_FACTORY, TWEEN_START, TWEEN_UPDATE, TWEEN_COMPLETE, TWEEN_EASE, TWEEN_FUNCTION, TWEEN_CHAIN,
    TWEEN_COMPLETE_ALL, TWEEN_FOR_EACH, TIMER, TIMER_FOR_EACH, TIMER_COMPLETE_ALL, SIGNAL_PRE_UPDATE,
    SIGNAL_POST_UPDATE, SIGNAL_PRE_DRAW, SIGNAL_POST_DRAW, SIGNAL_FOCUS_LOST, SIGNAL_FOCUS_GAINED,
    SIGNAL_GAME_RESIZED, SIGNAL_STATE_SWITCHED, SIGNAL_PRE_STATE_CREATE, SIGNAL_OWN, STATE_CREATE,
    STATE_SWITCH_TO, STATE_RESIZE, SUB_STATE_CREATE, SUB_STATE_CLOSE, CAMERA_FLASH, CAMERA_FADE, CAMERA_SHAKE,
    PLUGIN, PLUGIN_DRAW, INPUT_MANAGER, BAR_EMPTY, BAR_FILLED, FLICKER_PROGRESS, FLICKER_COMPLETE, SAVE, SPRITE_FADE,
    SOUND, MUSIC, PATH, ANIMATION_FRAME, ANIMATION_FINISH, OVERLAP_NOTIFY, OVERLAP_PROCESS, COLLIDE_NOTIFY,
    BUTTON_EVENT, kHooks
};

const char* const kHookNames[kHooks] = {
    "member update", "member draw", "member kill", "member revive", "member destroy", "sort comparator",
    "sprite group setter", "forEach", "recycle factory", "tween start", "tween update", "tween complete",
    "tween ease", "tween function", "tween chain", "tween completeAll", "tween forEach", "timer",
    "timer forEach", "timer completeAll", "signal preUpdate", "signal postUpdate", "signal preDraw",
    "signal postDraw", "signal focusLost", "signal focusGained", "signal gameResized", "signal stateSwitched",
    "signal preStateCreate", "signal of the game's own", "state create", "state switchTo", "state resize",
    "sub-state create", "sub-state close", "camera flash", "camera fade", "camera shake", "plugin",
    "plugin draw", "input manager", "bar empty", "bar filled", "flicker progress", "flicker complete", "save", "sprite fade",
    "sound", "music", "path", "animation frame", "animation finish", "overlap notify", "overlap process",
    "collide notify", "button event"};

enum Deed { OWN, OWNER, MANAGER, SCREEN, AGAIN, FIELD, kDeeds };
const char* const kDeedNames[kDeeds] = {"own object", "owner", "manager", "screen", "its call again",
                                        "its field let go of"};

// What each deed does for the hook that runs: to its own object, its owner, its manager, and
// its call made again from inside it (for the hooks that have one). The screen is the same for
// every hook.
struct Strike {
    using Act = std::function<void()>;
    Strike(Act o = {}, Act w = {}, Act m = {}, Act a = {})
        : own(std::move(o)), owner(std::move(w)), manager(std::move(m)), again(std::move(a)) {}
    Act own, owner, manager, again;
    // The field that alone holds the running object (its group, its manager) let go of.
    Act field;
};

// The hooks whose running object a scene can hold in a field of its own: the members' groups,
// the tween and timer managers.
bool hasField(int hook) {
    switch (hook) {
        case MEMBER_UPDATE: case MEMBER_DRAW: case MEMBER_KILL: case MEMBER_REVIVE: case SORT: case GROUP_SETTER:
        case FOR_EACH: case RECYCLE_FACTORY: case OVERLAP_NOTIFY: case OVERLAP_PROCESS: case COLLIDE_NOTIFY:
        case ANIMATION_FRAME: case ANIMATION_FINISH: case PATH: case TWEEN_START: case TWEEN_UPDATE:
        case TWEEN_COMPLETE: case TWEEN_EASE: case TWEEN_FUNCTION: case TWEEN_CHAIN: case TWEEN_COMPLETE_ALL:
        case TWEEN_FOR_EACH: case TIMER: case TIMER_FOR_EACH: case TIMER_COMPLETE_ALL: return true;
        default: return false;
    }
}

// The hooks whose handler can make their own call again.
bool hasAgain(int hook) {
    switch (hook) {
        case MEMBER_UPDATE: case MEMBER_DRAW: case TWEEN_START: case TWEEN_UPDATE: case TWEEN_COMPLETE:
        case TWEEN_EASE: case TWEEN_FUNCTION: case TWEEN_CHAIN: case TWEEN_COMPLETE_ALL: case TIMER:
        case TIMER_COMPLETE_ALL: case SIGNAL_PRE_UPDATE: case SIGNAL_POST_UPDATE: case SIGNAL_PRE_DRAW:
        case SIGNAL_POST_DRAW: case SIGNAL_FOCUS_LOST: case SIGNAL_FOCUS_GAINED: case SIGNAL_GAME_RESIZED:
        case SIGNAL_STATE_SWITCHED: case SIGNAL_PRE_STATE_CREATE: case SIGNAL_OWN: case CAMERA_FLASH:
        case CAMERA_FADE: case CAMERA_SHAKE: return true;
        default: return false;
    }
}

struct Scene;
struct SweepState;

// A member a game would write: its update, draw, kill, revive, destroy and a setter are its own.
struct SweepSprite : VorSprite {
    RUNTIME_CLASS(SweepSprite)
    std::weak_ptr<Scene> scene;
    bool destroyedOnce = false;
    void update(double elapsed) override;
    void draw() override;
    void kill() override;
    void revive() override;
    void destroy() override;
    double set_x(double value) override;
};

runtime::ClassInfo& SweepSprite::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.SweepSprite", &VorSprite::staticClassInfo());
        runtime::ClassBuilder<SweepSprite>(i).constructor<>();
        return i;
    }();
    return info;
}

struct SweepSubState : voruda::VorSubState {
    RUNTIME_CLASS(SweepSubState)
    std::weak_ptr<Scene> scene;
    void create() override;
};

runtime::ClassInfo& SweepSubState::staticClassInfo() {
    static runtime::ClassInfo info("test.SweepSubState", &voruda::VorSubState::staticClassInfo());
    return info;
}

// A plugin of the game's: its update is the game's own.
struct SweepPlugin : VorBasic {
    RUNTIME_CLASS(SweepPlugin)
    std::weak_ptr<Scene> scene;
    void update(double elapsed) override;
    void draw() override;
};

runtime::ClassInfo& SweepPlugin::staticClassInfo() {
    static runtime::ClassInfo info("test.SweepPlugin", &VorBasic::staticClassInfo());
    return info;
}

// An input manager of the game's.
struct SweepInput : voruda::input::IVorInputManager, std::enable_shared_from_this<SweepInput> {
    std::weak_ptr<Scene> scene;
    void reset() override {}
    void update() override;
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
};

// The objects in play. It holds strongly only what a game's fields would (the groups, a sound,
// the bar, the save, its own signal); the rest is held where the engine holds it, and reached
// here weakly.
struct Scene : std::enable_shared_from_this<Scene> {
    Rng rng{0};
    // One pair to strike (a table scene), or random strikes at the armed hooks.
    int targetHook = -1;
    Deed targetDeed = OWN;
    bool struckTarget = false;
    std::array<bool, kHooks> armed{};
    int strikesLeft = 0;
    std::vector<std::string> struck;
    // The handlers' captures, used after their deeds.
    std::string heard;

    std::weak_ptr<SweepState> state;
    Ref<VorGroup> plain;
    Ref<VorSpriteGroup> sprites;
    Ref<VorSound> held;
    Ref<voruda::ui::VorBar> bar;
    Ref<voruda::util::VorSave> save;
    Ref<voruda::util::VorSignal1> own;
    Ref<voruda::ui::VorButtonEvent> buttonEvent;
    std::weak_ptr<VorSound> listed;
    std::weak_ptr<VorCamera> camera;
    std::weak_ptr<SweepSubState> subState;
    std::weak_ptr<SweepPlugin> plugin;
    std::weak_ptr<SweepInput> input;
    std::vector<std::weak_ptr<VorSprite>> all;
    std::vector<std::weak_ptr<VorTween>> tweens;
    std::vector<std::weak_ptr<VorTimer>> timers;
    std::vector<std::pair<voruda::util::VorSignal0*, Ref<runtime::Function>>> listening;
    Ref<runtime::Function> switchedListener, createListener;

    // No strike while the scene is put together.
    bool building = false;
    // The groups and the tween and timer managers held by the fields alone (out of the state),
    // updated and drawn by the scene itself.
    bool fieldHeld = false;
    Ref<voruda::tweens::VorTweenManager> tweenField;
    Ref<voruda::util::VorTimerManager> timerField;
    // What the field deeds let go of: each is gone by the event's end, the field its only holder.
    std::vector<std::weak_ptr<const void>> letGo;
    voruda::tweens::VorTweenManager* tweenManager() const {
        return fieldHeld ? tweenField.get() : VorTween::globalManager.get();
    }
    voruda::util::VorTimerManager* timerManager() const {
        return fieldHeld ? timerField.get() : VorTimer::globalManager.get();
    }
    Ref<voruda::tweens::misc::NumTween> numTween(double from, double to, double duration, const Value& options = {},
                                                 const std::function<void(double)>& step = {}) {
        return tweenField ? tweenField->num(from, to, duration, options, step)
                          : VorTween::num(from, to, duration, options, step);
    }

    bool goes(int hook) {
        if (building) return false;
        if (targetHook >= 0) return hook == targetHook && !struckTarget;
        return armed[static_cast<std::size_t>(hook)] && strikesLeft > 0 && rng.oneIn(3);
    }

    // Called by every handler before it goes on with its captures.
    void fire(int hook, const Strike& strike) {
        if (!goes(hook)) return;
        const Deed deed = targetHook >= 0 ? targetDeed : static_cast<Deed>(rng.next(fieldHeld ? kDeeds : FIELD));
        if (targetHook >= 0) struckTarget = true;
        else --strikesLeft;
        struck.push_back(std::string(kHookNames[hook]) + ": " + kDeedNames[deed]);
        const std::function<void()>& what = deed == OWN     ? strike.own
                                            : deed == OWNER ? strike.owner
                                            : deed == AGAIN ? strike.again
                                            : deed == FIELD ? strike.field
                                                            : strike.manager;
        if (deed == SCREEN) wholeScreen();
        else if (what) what();
    }

    // The state's members destroyed and let go of at once, and a switch to a fresh state asked.
    void wholeScreen();

    template <class Body>
    Ref<runtime::Function> function(int hook, Body strike) {
        return runtime::Function::make(
            [scene = weak_from_this(), hook, strike, tag = std::string(40, static_cast<char>('a' + hook % 26))](
                const runtime::Values&) {
                if (auto sc = scene.lock()) {
                    sc->fire(hook, strike());
                    sc->heard += tag.substr(0, 1);
                }
                return Value();
            });
    }
    template <class Body>
    std::function<void()> plainFunction(int hook, Body strike) {
        return [scene = weak_from_this(), hook, strike, tag = std::string(40, static_cast<char>('a' + hook % 26))] {
            if (auto sc = scene.lock()) {
                sc->fire(hook, strike());
                sc->heard += tag.substr(0, 1);
            }
        };
    }

    Ref<VorSprite> anySprite() {
        for (int attempt = 0; attempt < 4 && !all.empty(); ++attempt)
            if (auto s = all[rng.next(static_cast<uint32_t>(all.size()))].lock()) return s;
        return nullptr;
    }

    // A sprite's own object, its owner (the group it is in) and its manager (the state's list).
    Strike spriteStrike(const std::weak_ptr<VorSprite>& weak) {
        auto self = weak_from_this();
        Strike strike{[weak, self] {
                    auto sc = self.lock();
                    auto s = weak.lock();
                    if (!sc || !s) return;
                    // Out of its group and destroyed: the group's list was its last holder.
                    if (sc->plain) sc->plain->remove(s, true);
                    if (sc->sprites) sc->sprites->remove(s, true);
                    s->destroy();
                },
                [weak, self] {
                    auto sc = self.lock();
                    auto s = weak.lock();
                    if (!sc || !s) return;
                    auto st = sc->stateRef();
                    if (sc->plain && sc->plain->indexOf(s) >= 0) {
                        if (st) st->remove(sc->plain, true);
                        sc->plain->destroy();
                        sc->plain = nullptr;
                    } else if (sc->sprites) {
                        if (st) st->remove(sc->sprites, true);
                        sc->sprites->destroy();
                        sc->sprites = nullptr;
                    }
                },
                [self] {
                    if (auto sc = self.lock())
                        if (auto st = sc->stateRef()) st->clear();
                },
                [weak, self] {
                    // The member's group updated and drawn again, from inside its own call.
                    auto sc = self.lock();
                    auto s = weak.lock();
                    if (!sc || !s) return;
                    const Ref<VorBasic> group =
                        sc->plain && sc->plain->indexOf(s) >= 0 ? Ref<VorBasic>(sc->plain) : Ref<VorBasic>(sc->sprites);
                    if (!group) return;
                    group->update(0);
                    group->draw();
                }};
        strike.field = [weak, self] {
            auto sc = self.lock();
            if (!sc) return;
            VorSprite* sprite = nullptr;
            bool inPlain = false;
            if (auto s = weak.lock()) {
                sprite = s.get();
                inPlain = sc->plain && sc->plain->indexOf(s) >= 0;
            }
            sc->letGoOfGroup(inPlain || !sc->sprites);
            if (sprite) (void)sprite->x;
        };
        return strike;
    }

    // The field holding a group given a fresh group; the game goes on with the one let go of.
    void letGoOfGroup(bool plainOne) {
        if (plainOne) {
            VorGroup* old = plain.get();
            letGo.push_back(plain);
            plain = make<VorGroup>();
            if (old) (void)old->countLiving();
        } else if (VorSpriteGroup* old = sprites.get()) {
            letGo.push_back(sprites);
            sprites = make<VorSpriteGroup>();
            old->set_x(old->x);
        }
    }

    // A tween's own object, its owner (the sprite it moves, or the one the scene picks) and the
    // tween manager.
    Strike tweenStrike(const std::weak_ptr<VorTween>& weak) {
        auto self = weak_from_this();
        Strike strike{[weak] {
                    if (auto t = weak.lock()) {
                        t->cancel();
                        t->destroy();
                    }
                },
                [self] {
                    if (auto sc = self.lock())
                        if (auto s = sc->anySprite()) sc->spriteStrike(s).own();
                },
                [] {
                    if (VorTween::globalManager) VorTween::globalManager->clear();
                },
                [weak] {
                    // Started again from inside its own start, step or completion.
                    if (auto t = weak.lock()) t->start();
                }};
        strike.field = [weak, self] {
            if (auto sc = self.lock()) sc->letGoOfManager(&Scene::tweenField, weak);
        };
        return strike;
    }

    // A fresh manager in the field; the game goes on with the one let go of and its tween or timer.
    template <class Manager, class Member>
    void letGoOfManager(Ref<Manager> Scene::*field, const std::weak_ptr<Member>& weak) {
        if (!(this->*field)) return;
        Member* member = nullptr;
        if (auto m = weak.lock()) member = m.get();
        Manager* old = (this->*field).get();
        letGo.push_back(this->*field);
        this->*field = make<Manager>();
        (void)old->active;
        old->forEach([](const Ref<Member>& m) { (void)m->manager(); });
        if (member) (void)member->manager();
    }

    // A timer: cancelled; let go of by its manager's list; the manager emptied.
    Strike timerStrike(const std::weak_ptr<VorTimer>& weak) {
        Strike strike{[weak] {
                    if (auto t = weak.lock()) t->cancel();
                },
                [weak] {
                    if (auto t = weak.lock(); t && VorTimer::globalManager) VorTimer::globalManager->remove(t);
                },
                [] {
                    if (VorTimer::globalManager) VorTimer::globalManager->clear();
                },
                [weak] {
                    if (auto t = weak.lock()) t->reset();
                }};
        strike.field = [weak, self = weak_from_this()] {
            if (auto sc = self.lock()) sc->letGoOfManager(&Scene::timerField, weak);
        };
        return strike;
    }

    // An engine signal: emptied; destroyed; every per-step signal emptied; dispatched again from
    // inside its listener.
    Strike signalStrike(voruda::util::IVorSignal* signal) {
        return {[signal] { signal->removeAll(); }, [signal] { signal->destroy(); },
                [] {
                    for (auto* s : {VorG::signals->preUpdate.get(), VorG::signals->postUpdate.get(),
                                    VorG::signals->preDraw.get(), VorG::signals->postDraw.get()})
                        s->removeAll();
                },
                [signal] { dispatchAgain(signal); }};
    }
    // A signal's dispatch with values of the kinds it passes (the state about to be made, a frame
    // number, the window's size).
    static void dispatchAgain(voruda::util::IVorSignal* signal) {
        if (!signal || !signal->dispatch) return;
        if (signal == VorG::signals->preStateCreate.get())
            signal->dispatch.call(VorG::game ? Value(VorG::game->_requestedState) : Value());
        else if (dynamic_cast<voruda::util::VorSignal1*>(signal))
            signal->dispatch.call(-1);
        else if (dynamic_cast<voruda::util::VorSignal0*>(signal))
            signal->dispatch.call();
        else
            signal->dispatch.call(480, 270);
    }

    // The second camera: taken out and destroyed; taken out and let go of; the cameras reset.
    Strike cameraStrike() {
        auto self = weak_from_this();
        return {[self] {
                    if (auto sc = self.lock())
                        if (auto c = sc->camera.lock()) VorG::cameras->remove(c, true);
                },
                [self] {
                    if (auto sc = self.lock())
                        if (auto c = sc->camera.lock()) VorG::cameras->remove(c, false);
                },
                [] { VorG::cameras->reset(); },
                [self] {
                    // Its effects begun again from inside one of them.
                    if (auto sc = self.lock())
                        if (auto c = sc->camera.lock()) {
                            c->flash(static_cast<int32_t>(0xFFFFFFFFu), 0.03, nullptr, true);
                            c->shake(0.01, 0.03, nullptr, true);
                        }
                }};
    }

    // An object only the scene's field holds: destroyed; the field let go of; both.
    template <class T>
    Strike fieldStrike(Ref<T> Scene::*field) {
        auto self = weak_from_this();
        return {[self, field] {
                    if (auto sc = self.lock())
                        if (auto o = (*sc).*field) o->destroy();
                },
                [self, field] {
                    if (auto sc = self.lock()) ((*sc).*field) = nullptr;
                },
                [self, field] {
                    if (auto sc = self.lock())
                        if (auto o = std::exchange((*sc).*field, nullptr)) o->destroy();
                }};
    }

    Ref<voruda::VorState> stateRef() const;

    Ref<SweepSprite> makeSprite(bool animated) {
        auto s = make<SweepSprite>();
        s->scene = weak_from_this();
        // Close together, so that the overlap and collide tests find pairs.
        s->setPosition(rng.next(4), rng.next(4));
        if (!animated) {
            s->makeGraphic(8, 8);
        } else if (rng.oneIn(3)) {
            s->loadRotatedGraphic(Value(make<platform::display::BitmapData>(8, 8, true, 0xFF00FF00u)), 8);
            s->angularVelocity = 400 + rng.next(800);
        } else {
            s->loadGraphic(Value(make<platform::display::BitmapData>(16, 4, true, 0xFFFF0000u)), true, 4, 4);
            s->animation->add("run", std::vector<int32_t>{0, 1, 2, 3}, 30 + rng.next(30), rng.oneIn(2));
            s->animation->add("turn", std::vector<int32_t>{3, 2}, 40, false, true);
            s->animation->play(rng.oneIn(2) ? "run" : "turn");
            std::weak_ptr<VorSprite> weak = s;
            auto self = weak_from_this();
            s->animation->callback = [self, weak, tag = std::string(40, 'f')](const std::optional<std::string>&,
                                                                             int32_t, int32_t) {
                if (auto sc = self.lock()) {
                    sc->fire(ANIMATION_FRAME, sc->spriteStrike(weak));
                    sc->heard += tag.substr(0, 1);
                }
            };
            s->animation->finishCallback = [self, weak, tag = std::string(40, 'g')](const std::optional<std::string>&) {
                if (auto sc = self.lock()) {
                    sc->fire(ANIMATION_FINISH, sc->spriteStrike(weak));
                    sc->heard += tag.substr(0, 1);
                }
            };
        }
        all.push_back(s);
        return s;
    }

    using TweenRef = std::shared_ptr<std::weak_ptr<VorTween>>;
    Value tweenOptions(bool looping, const TweenRef& weak) {
        auto o = runtime::AnonObject::make();
        o->set("type", Value(looping ? VorTween::LOOPING : VorTween::ONESHOT));
        auto strike = [this, weak] { return tweenStrike(*weak); };
        o->set("onStart", Value(function(TWEEN_START, strike)));
        o->set("onUpdate", Value(function(TWEEN_UPDATE, strike)));
        o->set("onComplete", Value(function(TWEEN_COMPLETE, strike)));
        auto ease = runtime::Function::make(
            [self = weak_from_this(), weak, tag = std::string(40, 'e')](const runtime::Values& args) {
                if (auto sc = self.lock()) {
                    sc->fire(TWEEN_EASE, sc->tweenStrike(*weak));
                    sc->heard += tag.substr(0, 1);
                }
                return args.empty() ? Value(0.0) : args[0];
            });
        o->set("ease", Value(ease));
        return Value(o);
    }

    void build(SweepState& st, uint32_t seed);
    void perFrame(SweepState& st, int frame);
    void end();
};

// The state a scene plays in; it counts its updates, and updates under its sub-state too.
struct SweepState : voruda::VorState {
    RUNTIME_CLASS(SweepState)
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    // The scene before the one this state plays, for the hooks of the switch to it.
    std::weak_ptr<Scene> previous;
    int updates = 0;
    // Updated under its sub-state too, so that every frame runs the scene.
    void construct() {
        voruda::VorState::construct();
        persistentUpdate = true;
    }
    int frame = 0;
    // The screen's own hooks: the deeds empty this state, destroy its members, reset the cameras.
    Strike screenStrike() {
        return {[this] { clear(); },
                [this] {
                    forEach([](const Ref<VorBasic>& m) { m->destroy(); });
                },
                [] { VorG::cameras->reset(); }};
    }
    void create() override {
        if (auto sc = previous.lock()) sc->fire(STATE_CREATE, screenStrike());
    }
    bool switchTo(const Ref<voruda::VorState>& next) override {
        scene->fire(STATE_SWITCH_TO, screenStrike());
        return voruda::VorState::switchTo(next);
    }
    void onResize(int32_t w, int32_t h) override {
        scene->fire(STATE_RESIZE, screenStrike());
        voruda::VorState::onResize(w, h);
    }
    void update(double elapsed) override {
        ++updates;
        voruda::VorState::update(elapsed);
        const auto keep = scene;
        keep->perFrame(*this, frame++);
    }
    void draw() override {
        voruda::VorState::draw();
        // The game's own draw of the groups only its fields hold.
        if (!scene->fieldHeld) return;
        if (scene->plain) scene->plain->draw();
        if (scene->sprites) scene->sprites->draw();
    }
    void destroy() override {
        scene->end();
        voruda::VorState::destroy();
    }
};

runtime::ClassInfo& SweepState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.SweepState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<SweepState>(i).constructor<>();
        return i;
    }();
    return info;
}

Ref<voruda::VorState> Scene::stateRef() const { return state.lock(); }

void Scene::wholeScreen() {
    if (auto st = state.lock()) {
        auto next = make<SweepState>();
        next->previous = weak_from_this();
        VorG::switchState(next);
        st->forEach([](const Ref<VorBasic>& m) { m->destroy(); });
        st->clear();
    }
    plain = nullptr;
    sprites = nullptr;
}

void Scene::build(SweepState& st, uint32_t seed) {
    building = true;
    rng.state = seed;
    state = std::static_pointer_cast<SweepState>(st.shared_from_this());
    plain = make<VorGroup>();
    sprites = make<VorSpriteGroup>();
    if (fieldHeld) {
        tweenField = make<voruda::tweens::VorTweenManager>();
        timerField = make<voruda::util::VorTimerManager>();
    } else {
        st.add(plain);
        st.add(sprites);
    }
    for (int k = 0, n = 2 + static_cast<int>(rng.next(3)); k < n; ++k) plain->add(makeSprite(rng.oneIn(2)));
    for (int k = 0, n = 2 + static_cast<int>(rng.next(3)); k < n; ++k) sprites->add(makeSprite(true));

    auto c = make<VorCamera>(0, 0, 120, 120);
    VorG::cameras->add(c);
    camera = c;
    c->flash(0xFFFFFFFF, 0.03 + rng.next(5) / 100.0, function(CAMERA_FLASH, [this] { return cameraStrike(); }));
    c->fade(0xFF000000, 0.03 + rng.next(5) / 100.0, rng.oneIn(2),
            function(CAMERA_FADE, [this] { return cameraStrike(); }));
    c->shake(0.01, 0.03 + rng.next(5) / 100.0, function(CAMERA_SHAKE, [this] { return cameraStrike(); }));

    auto soundStrike = [this] {
        return Strike{[self = weak_from_this()] {
                          if (auto sc = self.lock())
                              if (auto s = sc->listed.lock()) s->destroy();
                      },
                      [self = weak_from_this()] {
                          if (auto sc = self.lock()) sc->held = nullptr;
                      },
                      [] { VorG::sound->destroy(true); }};
    };
    listed = VorG::sound->play(Value("sfx/a"), 1, false, nullptr, false, plainFunction(SOUND, soundStrike));
    VorG::sound->playMusic(Value("music/one"), 1, rng.oneIn(2));
    VorG::sound->music->endTime = 30.0 + rng.next(60);
    VorG::sound->music->onComplete = plainFunction(MUSIC, soundStrike);
    held = make<VorSound>();
    held->loadEmbedded(Value("sfx/b"), false, false, plainFunction(SOUND, soundStrike));
    held->play(false, 0, 30.0 + rng.next(60));

    // Tweens of every kind of hook: two plain ones, an eased one, a number function, a chain.
    for (int k = 0; k < 2; ++k) {
        auto weak = std::make_shared<std::weak_ptr<VorTween>>();
        auto t = numTween(0, 1, 0.03 + rng.next(6) / 100.0, tweenOptions(rng.oneIn(2), weak));
        *weak = t;
        tweens.push_back(t);
    }
    {
        auto weak = std::make_shared<std::weak_ptr<VorTween>>();
        auto self = weak_from_this();
        auto t = numTween(0, 1, 0.04, Value(), [self, weak, tag = std::string(40, 'n')](double) {
            if (auto sc = self.lock()) {
                sc->fire(TWEEN_FUNCTION, sc->tweenStrike(*weak));
                sc->heard += tag.substr(0, 1);
            }
        });
        *weak = t;
        tweens.push_back(t);
        auto next = numTween(0, 1, 0.03);
        auto weakNext = std::weak_ptr<VorTween>(next);
        next->onComplete = function(TWEEN_CHAIN, [this, weakNext] { return tweenStrike(weakNext); });
        t->then(next);
        tweens.push_back(next);
    }
    if (auto s = anySprite()) {
        auto values = runtime::AnonObject::make();
        values->set("x", Value(80.0));
        tweens.push_back(VorTween::tween(Value(s), Value(values), 0.05, Value()));
        std::weak_ptr<VorSprite> weak = s;
        voruda::util::VorSpriteUtil::fadeOut(s, 0.04, function(SPRITE_FADE, [this, weak] { return spriteStrike(weak); }));
    }

    for (int k = 0; k < 2; ++k) {
        auto t = make<VorTimer>(timerField);
        std::weak_ptr<VorTimer> weak = t;
        t->start(0.02 + rng.next(4) / 100.0, function(TIMER, [this, weak] { return timerStrike(weak); }),
                 1 + static_cast<int32_t>(rng.next(3)));
        timers.push_back(t);
    }

    if (auto s = anySprite()) {
        auto nodes = std::make_shared<voruda::util::VorPath::Nodes>();
        nodes->push_back(voruda::math::VorPoint::get(s->x, s->y));
        nodes->push_back(voruda::math::VorPoint::get(s->x + 10, s->y + 5));
        auto path = make<voruda::util::VorPath>();
        std::weak_ptr<VorSprite> weak = s;
        path->onComplete = [self = weak_from_this(), weak, tag = std::string(40, 'p')](
                               const Ref<voruda::util::VorPath>&) {
            if (auto sc = self.lock()) {
                sc->fire(PATH, sc->spriteStrike(weak));
                sc->heard += tag.substr(0, 1);
            }
        };
        s->set_path(path);
        path->start(nodes, 400 + rng.next(400),
                    rng.oneIn(2) ? voruda::util::VorPath::FORWARD : voruda::util::VorPath::YOYO);
    }
    if (auto s = anySprite()) {
        std::weak_ptr<VorSprite> weak = s;
        auto self = weak_from_this();
        auto onFlicker = [self, weak](int hook) {
            return [self, weak, hook, tag = std::string(40, 'k')](const Ref<voruda::effects::VorFlicker>& f) {
                if (auto sc = self.lock()) {
                    std::weak_ptr<voruda::effects::VorFlicker> wf = f;
                    Strike strike = sc->spriteStrike(weak);
                    strike.own = [wf] {
                        if (auto fl = wf.lock()) fl->stop();
                    };
                    sc->fire(hook, strike);
                    sc->heard += tag.substr(0, 1);
                }
            };
        };
        voruda::effects::VorFlicker::flicker(s, 0.06, 0.02, true, true, onFlicker(FLICKER_COMPLETE),
                                             onFlicker(FLICKER_PROGRESS));
    }

    auto listen = [this](voruda::util::VorSignal0* signal, int hook) {
        auto f = function(hook, [this, signal] { return signalStrike(signal); });
        signal->add(f);
        listening.emplace_back(signal, f);
    };
    listen(VorG::signals->preUpdate.get(), SIGNAL_PRE_UPDATE);
    listen(VorG::signals->postUpdate.get(), SIGNAL_POST_UPDATE);
    listen(VorG::signals->preDraw.get(), SIGNAL_PRE_DRAW);
    listen(VorG::signals->postDraw.get(), SIGNAL_POST_DRAW);
    listen(VorG::signals->focusLost.get(), SIGNAL_FOCUS_LOST);
    listen(VorG::signals->focusGained.get(), SIGNAL_FOCUS_GAINED);
    listen(VorG::signals->stateSwitched.get(), SIGNAL_STATE_SWITCHED);
    auto resized = function(SIGNAL_GAME_RESIZED, [this] { return signalStrike(VorG::signals->gameResized.get()); });
    VorG::signals->gameResized->add(resized);
    createListener = function(SIGNAL_PRE_STATE_CREATE, [this] { return signalStrike(VorG::signals->preStateCreate.get()); });
    VorG::signals->preStateCreate->add(createListener);
    switchedListener = resized;
    own = make<voruda::util::VorSignal1>();
    own->add(function(SIGNAL_OWN, [this] {
        Strike strike = fieldStrike(&Scene::own);
        strike.again = [self = weak_from_this()] {
            if (auto sc = self.lock()) dispatchAgain(sc->own.get());
        };
        return strike;
    }));

    bar = make<voruda::ui::VorBar>();
    bar->setCallbacks(function(BAR_EMPTY, [this] { return fieldStrike(&Scene::bar); }),
                      function(BAR_FILLED, [this] { return fieldStrike(&Scene::bar); }));
    save = make<voruda::util::VorSave>();
    save->bind("sweep");

    auto p = make<SweepPlugin>();
    p->scene = weak_from_this();
    VorG::plugins->add(p);
    plugin = p;
    auto in = std::make_shared<SweepInput>();
    in->scene = weak_from_this();
    VorG::inputs->list.push_back(in);
    input = in;
    building = false;
}

void Scene::perFrame(SweepState& st, int frame) {
    if (fieldHeld) {
        // The game's own update of what only its fields hold.
        if (plain) plain->update(VorG::elapsed);
        if (sprites) sprites->update(VorG::elapsed);
        if (tweenField) tweenField->update(VorG::elapsed);
        if (timerField) timerField->update(VorG::elapsed);
    }
    if (held) held->update(0);
    auto notify = [this](const Ref<VorObject>& a, const Ref<VorObject>&) {
        std::weak_ptr<VorSprite> weak = std::dynamic_pointer_cast<VorSprite>(a);
        fire(OVERLAP_NOTIFY, spriteStrike(weak));
        heard += "o";
    };
    auto process = [this](const Ref<VorObject>& a, const Ref<VorObject>&) {
        std::weak_ptr<VorSprite> weak = std::dynamic_pointer_cast<VorSprite>(a);
        fire(OVERLAP_PROCESS, spriteStrike(weak));
        heard += "q";
        return true;
    };
    auto member = [this](const Ref<VorBasic>& m) {
        fire(FOR_EACH, spriteStrike(std::dynamic_pointer_cast<VorSprite>(m)));
        heard += "m";
    };
    // Every hook the game's own code calls, each frame.
    VorG::overlap(plain, sprites, notify, process);
    VorG::collide(sprites, plain, [this](const Ref<VorObject>& a, const Ref<VorObject>&) {
        fire(COLLIDE_NOTIFY, spriteStrike(std::dynamic_pointer_cast<VorSprite>(a)));
        heard += "c";
    });
    if (sprites) rng.oneIn(2) ? sprites->forEach(member, true) : sprites->forEachAlive(member);
    if (plain) plain->forEach(member);
    if (plain)
        plain->sort([this](int32_t order, const Ref<VorBasic>& a, const Ref<VorBasic>& b) {
            fire(SORT, spriteStrike(std::dynamic_pointer_cast<VorSprite>(a)));
            heard += "s";
            return a.get() < b.get() ? order : -order;
        });
    if (sprites) sprites->set_x(sprites->x + 1);
    if (frame % 4 == 1) {
        if (plain) plain->kill();
    } else if (frame % 4 == 2) {
        if (plain) plain->revive();
    }
    if (frame == 3 && plain) plain->set_maxSize(2);
    if (sprites)
        sprites->recycle(&SweepSprite::staticClassInfo(), [this]() -> Ref<VorBasic> {
            Strike strike{[this] {
                              if (sprites) sprites->clear();
                          },
                          [this] {
                              if (auto s = stateRef(); s && sprites) s->remove(sprites, true);
                              if (sprites) sprites->destroy();
                              sprites = nullptr;
                          },
                          [this] {
                              if (auto s = stateRef()) s->clear();
                          }};
            strike.field = [this] { letGoOfGroup(false); };
            fire(RECYCLE_FACTORY, strike);
            heard += "r";
            return makeSprite(true);
        });
    if (tweenManager()) {
        tweenManager()->forEach([this](const Ref<VorTween>& t) {
            fire(TWEEN_FOR_EACH, tweenStrike(t));
            heard += "w";
        });
        if (frame == 6) {
            // A completion through completeAll: a long tween whose update strikes.
            auto weak = std::make_shared<std::weak_ptr<VorTween>>();
            auto t = numTween(0, 1, 5, Value(), [self = weak_from_this(), weak, tag = std::string(40, 'a')](double) {
                if (auto sc = self.lock()) {
                    sc->fire(TWEEN_COMPLETE_ALL, sc->tweenStrike(*weak));
                    sc->heard += tag.substr(0, 1);
                }
            });
            *weak = t;
            if (tweenManager()) tweenManager()->completeAll();
        }
    }
    if (timerManager()) {
        timerManager()->forEach([this](const Ref<VorTimer>& t) {
            fire(TIMER_FOR_EACH, timerStrike(t));
            heard += "t";
        });
        if (frame == 5) {
            auto t = make<VorTimer>(timerField);
            std::weak_ptr<VorTimer> weak = t;
            t->start(10, function(TIMER_COMPLETE_ALL, [this, weak] { return timerStrike(weak); }), 2);
            if (timerManager()) timerManager()->completeAll();
        }
    }
    if (own) own->dispatch1(Value(frame));
    if (bar) bar->set_value(frame % 2 ? 0 : 100);
    if (save && frame % 3 == 0)
        save->flush(0, [self = weak_from_this(), tag = std::string(40, 'v')](bool) {
            if (auto sc = self.lock()) {
                sc->fire(SAVE, {[sc] {
                                    if (sc->save) sc->save->destroy();
                                },
                                [sc] { sc->save = nullptr; },
                                [sc] {
                                    if (sc->save) sc->save->bind("sweep other");
                                }});
                sc->heard += tag.substr(0, 1);
            }
        });
    if (frame % 5 == 4) {
        auto event = make<voruda::ui::VorButtonEvent>();
        std::weak_ptr<voruda::ui::VorButtonEvent> weak = event;
        // Held by this frame only while it fires: the callback may destroy it or let go of it.
        event->callback = function(BUTTON_EVENT, [this, weak] {
            return Strike{[weak] {
                              if (auto e = weak.lock()) e->destroy();
                          },
                          [weak] {
                              if (auto e = weak.lock()) e->callback = nullptr;
                          },
                          [this] { buttonEvent = nullptr; }};
        });
        // A sound only the event holds: an event freed under its call leaves it dangling.
        event->sound = make<VorSound>();
        voruda::ui::VorButtonEvent* firing = event.get();
        buttonEvent = std::move(event);
        firing->fire();
        buttonEvent = nullptr;
    }
    if (frame == 4 && VorG::game) {
        platform::events::Event lost("deactivate"), gained("activate");
        VorG::game->onFocusLost(lost);
        VorG::game->onFocus(gained);
        VorG::game->resizeGame(480, 270);
    }
    if (frame == 2) {
        auto sub = make<SweepSubState>();
        sub->scene = weak_from_this();
        std::weak_ptr<SweepSubState> weak = sub;
        sub->closeCallback = plainFunction(SUB_STATE_CLOSE, [this, weak] {
            return Strike{[weak] {
                              if (auto s = weak.lock()) s->destroy();
                          },
                          [this] {
                              if (auto s = stateRef()) s->openSubState(make<SweepSubState>());
                          },
                          [weak] {
                              if (auto s = weak.lock()) s->closeCallback = nullptr;
                          }};
        });
        subState = sub;
        st.openSubState(sub);
    }
    if (frame == 8)
        if (auto sub = subState.lock()) sub->close();
}

void Scene::end() {
    for (const auto& [signal, listener] : listening) signal->remove(listener);
    listening.clear();
    if (switchedListener) VorG::signals->gameResized->remove(switchedListener);
    // The create listener stays for the switch this end is part of; the sweep takes it out.
    strikesLeft = 0;
    held = nullptr;
    bar = nullptr;
    save = nullptr;
    own = nullptr;
    if (auto c = camera.lock()) VorG::cameras->remove(c, true);
    if (auto p = plugin.lock()) VorG::plugins->remove(p);
    if (auto in = input.lock()) {
        auto& list = VorG::inputs->list;
        list.erase(std::remove(list.begin(), list.end(), Ref<voruda::input::IVorInputManager>(in)), list.end());
    }
}

void SweepSprite::update(double elapsed) {
    if (auto sc = scene.lock()) {
        const std::string tag(40, 'u');
        sc->fire(MEMBER_UPDATE, sc->spriteStrike(std::static_pointer_cast<VorSprite>(shared_from_this())));
        sc->heard += tag.substr(0, 1);
    }
    VorSprite::update(elapsed);
}

void SweepSprite::draw() {
    if (auto sc = scene.lock()) sc->fire(MEMBER_DRAW, sc->spriteStrike(std::static_pointer_cast<VorSprite>(shared_from_this())));
    VorSprite::draw();
}

void SweepSprite::kill() {
    if (auto sc = scene.lock()) sc->fire(MEMBER_KILL, sc->spriteStrike(std::static_pointer_cast<VorSprite>(shared_from_this())));
    VorSprite::kill();
}

void SweepSprite::revive() {
    if (auto sc = scene.lock()) sc->fire(MEMBER_REVIVE, sc->spriteStrike(std::static_pointer_cast<VorSprite>(shared_from_this())));
    VorSprite::revive();
}

double SweepSprite::set_x(double value) {
    if (auto sc = scene.lock()) sc->fire(GROUP_SETTER, sc->spriteStrike(std::static_pointer_cast<VorSprite>(shared_from_this())));
    return VorSprite::set_x(value);
}

void SweepSprite::destroy() {
    VorSprite::destroy();
    if (destroyedOnce) return;
    destroyedOnce = true;
    if (auto sc = scene.lock()) sc->fire(MEMBER_DESTROY, sc->spriteStrike(std::static_pointer_cast<VorSprite>(shared_from_this())));
}

void SweepSubState::create() {
    if (auto sc = scene.lock())
        sc->fire(SUB_STATE_CREATE, {[this] { destroy(); }, [this] { close(); }, [sc] {
                                        if (auto st = sc->stateRef()) st->closeSubState();
                                    }});
}

void SweepPlugin::update(double elapsed) {
    if (auto sc = scene.lock())
        sc->fire(PLUGIN, {[this] { destroy(); }, [this] { VorG::plugins->remove(selfAs<VorBasic>()); },
                          [] { VorG::plugins->removeType(&SweepPlugin::staticClassInfo()); }});
    VorBasic::update(elapsed);
}

void SweepPlugin::draw() {
    if (auto sc = scene.lock())
        sc->fire(PLUGIN_DRAW, {[this] { destroy(); }, [this] { VorG::plugins->remove(selfAs<VorBasic>()); },
                               [] { VorG::plugins->removeType(&SweepPlugin::staticClassInfo()); }});
    VorBasic::draw();
}

void SweepInput::update() {
    if (auto sc = scene.lock()) {
        auto self = shared_from_this();
        sc->fire(INPUT_MANAGER, {[self] {
                                     auto& list = VorG::inputs->list;
                                     for (auto& m : list)
                                         if (m.get() == self.get()) m = std::make_shared<SweepInput>();
                                 },
                                 {}, [] { VorG::inputs->reset(); }});
    }
}

class DestroyingCallbackSweepTest : public testsupport::SoundFixture {
protected:
    // Plays one scene in the current state; false when a frame ran no update of the state.
    void play(const std::function<void(Scene&)>& setUp, uint32_t seed, int frames, std::string& struck) {
        auto st = runtime::cast<SweepState>(game->_state);
        ASSERT_TRUE(st);
        // Focus comes and goes in the scenes for its signals: the step rate stays.
        VorG::autoPause = false;
        setUp(*st->scene);
        st->scene->build(*st, seed);
        auto scene = st->scene;
        for (int f = 0; f < frames; ++f) {
            auto current = runtime::cast<SweepState>(game->_state);
            const int before = current ? current->updates : 0;
            step();
            auto after = runtime::cast<SweepState>(game->_state);
            ASSERT_TRUE(after) << "frame " << f;
            if (after == current) {
                ASSERT_GT(after->updates, before) << "frame " << f;
            }
            if (scene->targetHook >= 0 && scene->struckTarget && f > 12) break;
        }
        // The switch away: the scene's state, create and signal hooks.
        auto next = make<SweepState>();
        next->previous = scene;
        VorG::switchState(next);
        step();
        // A switch a strike asked for during the last one goes through before the next scene.
        for (int k = 0; k < 3 && game->_state != game->_requestedState; ++k) step();
        if (scene->createListener) VorG::signals->preStateCreate->remove(scene->createListener);
        for (const auto& s : scene->struck) struck += s + "\n";
        for (const auto& gone : scene->letGo) EXPECT_TRUE(gone.expired()) << "a field was its object's only holder";
        ASSERT_TRUE(runtime::cast<SweepState>(game->_state));
    }
};

}  // namespace

TEST_F(DestroyingCallbackSweepTest, EveryHookStruckWithEveryDeedGoesOn) {
    start(SweepState::staticClassInfo());
    step();
    const bool trace = std::getenv("VORUDA_SWEEP_TRACE") != nullptr;
    std::vector<std::string> missed;
    for (int hook = 0; hook < kHooks; ++hook) {
        for (int deed = 0; deed < kDeeds; ++deed) {
            if (deed == AGAIN && !hasAgain(hook)) continue;
            if (deed == FIELD && !hasField(hook)) continue;
            if (trace) std::fprintf(stderr, "%s × %s\n", kHookNames[hook], kDeedNames[deed]);
            if (const char* only = std::getenv("VORUDA_SWEEP_ONLY"); only && std::atoi(only) != hook * kDeeds + deed) continue;
            bool reached = false;
            std::string struck;
            play(
                [&](Scene& sc) {
                    sc.targetHook = hook;
                    sc.targetDeed = static_cast<Deed>(deed);
                    sc.fieldHeld = deed == FIELD;
                },
                // The seeds of the first four deeds as they were before the fifth came.
                deed == FIELD   ? 30000u + static_cast<uint32_t>(hook)
                : deed == AGAIN ? 20000u + static_cast<uint32_t>(hook)
                                : static_cast<uint32_t>(1 + hook * 4 + deed),
                30,
                struck);
            if (HasFatalFailure()) return;
            reached = !struck.empty();
            if (!reached) missed.push_back(std::string(kHookNames[hook]) + " × " + kDeedNames[deed]);
        }
    }
    EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
}

TEST_F(DestroyingCallbackSweepTest, RandomScenesStrikeRandomHooksAndGoOn) {
    start(SweepState::staticClassInfo());
    step();
    // VORUDA_SWEEP_SCENES plays more scenes when hunting by hand.
    const char* more = std::getenv("VORUDA_SWEEP_SCENES");
    const uint32_t kScenes = more ? static_cast<uint32_t>(std::strtoul(more, nullptr, 10)) : 60;
    const bool trace = std::getenv("VORUDA_SWEEP_TRACE") != nullptr;
    // The scenes as they were first, then scenes whose groups and managers only the scene's
    // fields hold, every deed in play.
    for (const bool fieldHeld : {false, true}) {
        for (uint32_t seed = 1; seed <= (fieldHeld ? kScenes / 3 : kScenes); ++seed) {
            if (trace) std::fprintf(stderr, "%sscene %u\n", fieldHeld ? "field " : "", seed);
            std::string struck;
            play(
                [seed, fieldHeld](Scene& sc) {
                    Rng pick{seed * (fieldHeld ? 104729u : 7919u)};
                    for (auto& a : sc.armed) a = pick.oneIn(4);
                    sc.strikesLeft = 2 + static_cast<int>(pick.next(5));
                    sc.fieldHeld = fieldHeld;
                },
                fieldHeld ? 40000u + seed : seed, 24, struck);
            if (HasFatalFailure()) return;
            if (trace) std::fprintf(stderr, "%s", struck.c_str());
        }
    }
}
