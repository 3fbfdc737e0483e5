// A seeded sweep of destroying callbacks. Each scene is small and random: animated and
// pre-rotated sprites in a plain group and a sprite group, a sound in the front end's list, the
// music cut by its end time, a sound held by a field, tweens, timers, paths, overlap and collide
// tests, group loops and recycle factories, signals, a sub-state and a second camera. Every
// callback they run may destroy, remove, replace or let go of a random one of the objects in
// play (its own object, its group, its sprite group, its animation's sprite, the sound, the
// camera), and the frames go on. A freed object read under a running call stops the run under
// the sanitizers; every frame must still run the state's update.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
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
#include "voruda/group/VorGroup.h"
#include "voruda/group/VorSpriteGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorTimer.h"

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

// Every kind of callback the scenes run; each scene arms a few of them to strike.
const std::vector<std::string>& callbackKinds() {
    static const std::vector<std::string> kinds = {
        "frame",          "finish",           "sound",           "music",          "held sound",
        "tween update",   "tween complete",   "timer",           "path",           "signal",
        "overlap notify", "overlap process",  "collide notify",  "forEach",        "recycle factory",
        "member update",  "member destroy",   "sub-state open",  "sub-state close"};
    return kinds;
}

struct Scene;

// A member a game would write: its update and destroy are the game's own.
struct SweepSprite : VorSprite {
    RUNTIME_CLASS(SweepSprite)
    std::weak_ptr<Scene> scene;
    bool struckOnDestroy = false;
    void update(double elapsed) override;
    void destroy() override;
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

// The objects in play. It holds strongly only what a game's fields would (the groups, a sound);
// the members, the sounds in the list, the tweens and the camera are held where the engine holds
// them, and reached here weakly.
struct Scene : std::enable_shared_from_this<Scene> {
    Rng rng{0};
    int strikesLeft = 0;
    std::vector<std::string> armed;
    std::vector<std::string> struck;
    std::weak_ptr<voruda::VorState> state;
    Ref<VorGroup> plain;
    Ref<VorSpriteGroup> sprites;
    Ref<VorSound> held;
    std::weak_ptr<VorSound> listed;
    std::weak_ptr<VorCamera> camera;
    std::weak_ptr<SweepSubState> subState;
    std::vector<std::weak_ptr<VorSprite>> all;
    std::vector<std::weak_ptr<voruda::tweens::VorTween>> tweens;
    std::vector<Ref<runtime::Function>> listeners;

    Ref<VorSprite> anySprite() {
        for (int attempt = 0; attempt < 4 && !all.empty(); ++attempt)
            if (auto s = all[rng.next(static_cast<uint32_t>(all.size()))].lock()) return s;
        return nullptr;
    }

    Ref<SweepSprite> makeSprite(bool animated) {
        auto s = make<SweepSprite>();
        s->scene = weak_from_this();
        s->setPosition(rng.next(40), rng.next(40));
        if (!animated) {
            s->makeGraphic(8, 8);
        } else if (rng.oneIn(3)) {
            s->loadRotatedGraphic(Value(make<platform::display::BitmapData>(8, 8, true, 0xFF00FF00u)), 8);
            s->angularVelocity = 400 + rng.next(800);
            if (rng.oneIn(2)) s->set_angle(rng.next(360));
        } else {
            s->loadGraphic(Value(make<platform::display::BitmapData>(16, 4, true, 0xFFFF0000u)), true, 4, 4);
            s->animation->add("run", std::vector<int32_t>{0, 1, 2, 3}, 20 + rng.next(40), rng.oneIn(2));
            s->animation->add("turn", std::vector<int32_t>{3, 2}, 30, false, true);
            s->animation->play(rng.oneIn(2) ? "run" : "turn");
        }
        if (animated) {
            std::weak_ptr<VorSprite> self = s;
            s->animation->callback = [scene = weak_from_this(), self](const std::optional<std::string>&, int32_t,
                                                                      int32_t) {
                if (auto sc = scene.lock()) sc->maybe("frame", self.lock());
            };
            s->animation->finishCallback = [scene = weak_from_this(), self](const std::optional<std::string>&) {
                if (auto sc = scene.lock()) sc->maybe("finish", self.lock());
            };
        }
        all.push_back(s);
        return s;
    }

    Ref<runtime::Function> function(const char* kind) {
        return runtime::Function::make([scene = weak_from_this(), kind](const runtime::Values&) {
            if (auto sc = scene.lock()) sc->maybe(kind, nullptr);
            return Value();
        });
    }

    // An armed kind strikes one time in two while strikes are left.
    void maybe(const char* kind, const Ref<VorBasic>& own) {
        if (strikesLeft <= 0 || std::find(armed.begin(), armed.end(), kind) == armed.end()) return;
        if (rng.oneIn(2)) strike(kind, own);
    }

    void strike(const char* kind, const Ref<VorBasic>& own) {
        if (strikesLeft <= 0) return;
        --strikesLeft;
        const uint32_t what = rng.next(15);
        struck.push_back(std::string(kind) + ":" + std::to_string(what));
        // Held by the strike itself only while it picks: what it lets go of may be freed.
        switch (what) {
            case 0:
                if (own) own->destroy();
                break;
            case 1:
                if (auto s = anySprite()) s->destroy();
                break;
            case 2:
                if (auto s = anySprite()) {
                    const bool splice = rng.oneIn(2);
                    if (plain) plain->remove(s, splice);
                    if (sprites) sprites->remove(s, splice);
                }
                break;
            case 3:
                if (auto s = anySprite()) {
                    auto fresh = makeSprite(rng.oneIn(2));
                    if (plain && plain->indexOf(s) >= 0) plain->replace(s, fresh);
                    else if (sprites) sprites->replace(s, fresh);
                }
                break;
            case 4:
                if (plain) plain->destroy();
                break;
            case 5:
                if (sprites) sprites->destroy();
                break;
            case 6:
                if (auto st = state.lock(); st && plain) st->remove(plain, true);
                plain = nullptr;
                break;
            case 7:
                if (auto st = state.lock(); st && sprites) st->remove(sprites, true);
                sprites = nullptr;
                break;
            case 8:
                if (auto s = listed.lock()) s->destroy();
                held = nullptr;
                break;
            case 9:
                VorG::sound->destroy(true);
                break;
            case 10:
                if (auto c = camera.lock()) VorG::cameras->remove(c, true);
                break;
            case 11:
                if (sprites) sprites->set_maxSize(1);
                if (plain) plain->set_maxSize(1);
                break;
            case 12:
                if (sprites) sprites->clear();
                if (plain) plain->clear();
                break;
            case 13:
                if (!tweens.empty())
                    if (auto t = tweens[rng.next(static_cast<uint32_t>(tweens.size()))].lock()) t->cancel();
                break;
            default:
                if (auto s = anySprite()) {
                    // The animation's sprite, reached from its controller.
                    if (s->animation) {
                        if (rng.oneIn(2)) s->animation->finish();
                        else s->animation->play(rng.oneIn(2) ? "run" : "turn", true);
                    }
                    s->kill();
                }
                break;
        }
    }

    void build(voruda::VorState& st, uint32_t seed) {
        rng.state = seed;
        strikesLeft = 2 + static_cast<int>(rng.next(5));
        const auto& kinds = callbackKinds();
        for (const auto& kind : kinds)
            if (rng.oneIn(5)) armed.push_back(kind);
        if (armed.empty()) armed.push_back(kinds[rng.next(static_cast<uint32_t>(kinds.size()))]);
        state = std::static_pointer_cast<voruda::VorState>(st.shared_from_this());
        plain = make<VorGroup>();
        sprites = make<VorSpriteGroup>();
        st.add(plain);
        st.add(sprites);
        for (int k = 0, n = 1 + static_cast<int>(rng.next(4)); k < n; ++k) plain->add(makeSprite(rng.oneIn(2)));
        for (int k = 0, n = 1 + static_cast<int>(rng.next(4)); k < n; ++k) sprites->add(makeSprite(true));

        auto c = make<VorCamera>(0, 0, 120, 120);
        VorG::cameras->add(c);
        camera = c;

        auto sound = VorG::sound->play(Value("sfx/a"), 1, rng.oneIn(2), nullptr, false,
                                       [scene = weak_from_this()] {
                                           if (auto sc = scene.lock()) sc->maybe("sound", sc->listed.lock());
                                       });
        listed = sound;
        if (rng.oneIn(2)) {
            VorG::sound->playMusic(Value("music/one"), 1, rng.oneIn(2));
            VorG::sound->music->endTime = 100.0 + rng.next(300);
            VorG::sound->music->onComplete = [scene = weak_from_this()] {
                if (auto sc = scene.lock()) sc->maybe("music", nullptr);
            };
        }
        held = make<VorSound>();
        held->loadEmbedded(Value("sfx/b"), rng.oneIn(2), false, [scene = weak_from_this()] {
            if (auto sc = scene.lock()) sc->maybe("held sound", nullptr);
        });
        held->play(false, 0, 100.0 + rng.next(300));

        auto options = [this](bool looping) {
            auto o = runtime::AnonObject::make();
            o->set("type", Value(looping ? voruda::tweens::VorTween::LOOPING : voruda::tweens::VorTween::ONESHOT));
            o->set("onUpdate", Value(function("tween update")));
            o->set("onComplete", Value(function("tween complete")));
            return Value(o);
        };
        tweens.push_back(voruda::tweens::VorTween::num(0, 1, 0.05 + rng.next(20) / 100.0, options(rng.oneIn(2))));
        if (auto s = anySprite()) {
            auto values = runtime::AnonObject::make();
            values->set("x", Value(80.0));
            tweens.push_back(voruda::tweens::VorTween::tween(Value(s), Value(values), 0.1 + rng.next(20) / 100.0,
                                                             options(rng.oneIn(3))));
        }
        make<voruda::util::VorTimer>()->start(0.05 + rng.next(20) / 100.0, function("timer"),
                                               1 + static_cast<int32_t>(rng.next(3)));
        if (auto s = anySprite()) {
            auto nodes = std::make_shared<voruda::util::VorPath::Nodes>();
            nodes->push_back(voruda::math::VorPoint::get(s->x, s->y));
            nodes->push_back(voruda::math::VorPoint::get(s->x + 20, s->y + 5));
            auto path = make<voruda::util::VorPath>();
            path->onComplete = [scene = weak_from_this(), weak = std::weak_ptr<VorSprite>(s)](
                                   const Ref<voruda::util::VorPath>&) {
                if (auto sc = scene.lock()) sc->maybe("path", weak.lock());
            };
            s->set_path(path);
            path->start(nodes, 200 + rng.next(400), rng.oneIn(2) ? voruda::util::VorPath::FORWARD
                                                                 : voruda::util::VorPath::YOYO);
        }
        for (auto* signal : {VorG::signals->preUpdate.get(), VorG::signals->postUpdate.get()}) {
            listeners.push_back(function("signal"));
            signal->add(listeners.back());
        }
    }

    // What the game's own code calls in its state's update.
    void perFrame(voruda::VorState& st, int frame) {
        if (held) held->update(0);
        auto notify = [this](const Ref<VorObject>& a, const Ref<VorObject>&) { maybe("overlap notify", a); };
        auto process = [this](const Ref<VorObject>& a, const Ref<VorObject>&) {
            maybe("overlap process", a);
            return true;
        };
        auto member = [this](const Ref<VorBasic>& m) { maybe("forEach", m); };
        switch (rng.next(9)) {
            case 0:
                VorG::overlap(plain, sprites, notify, process);
                break;
            case 1:
                VorG::collide(sprites, plain, [this](const Ref<VorObject>& a, const Ref<VorObject>&) {
                    maybe("collide notify", a);
                });
                break;
            case 2:
                if (sprites) sprites->forEach(member, true);
                break;
            case 3:
                if (sprites) rng.oneIn(2) ? sprites->forEachAlive(member) : sprites->forEachDead(member);
                break;
            case 4:
                if (sprites)
                    rng.oneIn(2) ? sprites->forEachExists(member)
                                 : sprites->forEachOfType(&VorSprite::staticClassInfo(), member);
                break;
            case 5:
                if (plain) rng.oneIn(2) ? plain->forEach(member) : plain->forEachAlive(member);
                break;
            case 6:
                if (sprites)
                    sprites->recycle(&SweepSprite::staticClassInfo(), [this]() -> Ref<VorBasic> {
                        maybe("recycle factory", nullptr);
                        return makeSprite(true);
                    });
                break;
            case 7:
                if (plain)
                    plain->recycle(nullptr, [this]() -> Ref<VorBasic> {
                        maybe("recycle factory", nullptr);
                        return makeSprite(false);
                    });
                break;
            default:
                break;
        }
        if (frame == 5) {
            auto sub = make<SweepSubState>();
            sub->scene = weak_from_this();
            sub->closeCallback = [scene = weak_from_this()] {
                if (auto sc = scene.lock()) sc->maybe("sub-state close", nullptr);
            };
            subState = sub;
            st.openSubState(sub);
        }
        if (frame == 12)
            if (auto sub = subState.lock()) sub->close();
    }

    void end() {
        for (const auto& listener : listeners) {
            VorG::signals->preUpdate->remove(listener);
            VorG::signals->postUpdate->remove(listener);
        }
        listeners.clear();
        strikesLeft = 0;
        held = nullptr;
        if (auto c = camera.lock()) VorG::cameras->remove(c, true);
    }
};

void SweepSprite::update(double elapsed) {
    if (auto sc = scene.lock(); sc && sc->rng.oneIn(20))
        sc->maybe("member update", std::static_pointer_cast<VorBasic>(shared_from_this()));
    VorSprite::update(elapsed);
}

void SweepSprite::destroy() {
    VorSprite::destroy();
    if (struckOnDestroy) return;
    struckOnDestroy = true;
    if (auto sc = scene.lock()) sc->maybe("member destroy", nullptr);
}

void SweepSubState::create() {
    if (auto sc = scene.lock()) sc->maybe("sub-state open", std::static_pointer_cast<VorBasic>(shared_from_this()));
}

// The state a scene plays in; it counts its updates, and updates under its sub-state too.
struct SweepState : voruda::VorState {
    RUNTIME_CLASS(SweepState)
    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    int updates = 0;
    int frame = 0;
    void update(double elapsed) override {
        ++updates;
        voruda::VorState::update(elapsed);
        scene->perFrame(*this, frame++);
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

class DestroyingCallbackSweepTest : public testsupport::SoundFixture {};

}  // namespace

TEST_F(DestroyingCallbackSweepTest, ScenesWhoseCallbacksDestroyWhatIsInPlayGoOnFrameAfterFrame) {
    start(SweepState::staticClassInfo());
    step();
    // VORUDA_SWEEP_SCENES plays more scenes when hunting by hand.
    const char* more = std::getenv("VORUDA_SWEEP_SCENES");
    const uint32_t kScenes = more ? static_cast<uint32_t>(std::strtoul(more, nullptr, 10)) : 160;
    constexpr int kFrames = 30;
    // VORUDA_SWEEP_TRACE names each scene as it starts, to tell which one a report came from.
    const bool trace = std::getenv("VORUDA_SWEEP_TRACE") != nullptr;
    for (uint32_t seed = 1; seed <= kScenes; ++seed) {
        if (trace) std::fprintf(stderr, "scene %u\n", seed);
        auto st = runtime::cast<SweepState>(game->_state);
        ASSERT_TRUE(st);
        st->persistentUpdate = true;
        st->scene->build(*st, seed);
        for (int f = 0; f < kFrames; ++f) {
            const int before = st->updates;
            step();
            ASSERT_GT(st->updates, before) << "seed " << seed << ", frame " << f;
        }
        if (trace) {
            for (const auto& s : st->scene->struck) std::fprintf(stderr, "  %s\n", s.c_str());
        }
        VorG::switchState(make<SweepState>());
        step();
        ASSERT_NE(game->_state, st) << "seed " << seed;
    }
}
