// A sweep of throwing handlers over the engine's hooks (the hooks of the destroying sweep that
// tell a game's code of an end or an event): each scene arms one hook whose handler throws once.
// The error goes on through "uncaughtError", which the game prevents, and the game goes on. The
// same scene played again without the throw must give the same frames, the frame of the throw
// included: the same calls, the same counts, nothing announced twice, nothing the throwing step
// owed its other handlers lost.
//
// Each scene holds the hook's object and a peer the same engine call serves (a second timer, a
// second listener, a second sound ending in the same poll), and nothing else that keeps time,
// so the part of the throwing frame the error cut short shifts nothing later. What the game
// looks at after its frame runs in a platform event of its own.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/display/BitmapData.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/media/SoundCompletion.h"
#include "runtime/AnonObject.h"
#include "runtime/Function.h"
#include "runtime/ThrownValue.h"
#include "tests/voruda/UncaughtErrorFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/effects/VorFlicker.h"
#include "voruda/group/VorGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorSound.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/ui/VorBar.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorSave.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorTimer.h"

using platform::Failure;
using runtime::Function;
using runtime::make;
using runtime::Ref;
using runtime::ThrownValue;
using runtime::Value;
using runtime::Values;
using voruda::VorG;
using voruda::VorSprite;

namespace {

// One play of a scene: what its handlers heard, frame by frame.
struct ThrowPlay {
    bool throws = false;
    bool thrown = false;
    int frame = 0;
    int throwFrame = -1;
    std::vector<std::vector<std::string>> frames;
    // Called first by every handler: records the call, and the armed one throws once.
    void heard(const std::string& entry, bool armed = false) {
        frames.back().push_back(entry);
        if (armed && throws && !thrown) {
            thrown = true;
            throwFrame = frame;
            throw ThrownValue("thrown by " + entry);
        }
    }
    Ref<Function> function(const std::string& entry, bool armed = false) {
        return Function::make([this, entry, armed](const Values&) {
            heard(entry, armed);
            return Value();
        });
    }
};

// A member of a group whose update is the game's own.
struct ThrowingMember : VorSprite {
    RUNTIME_CLASS(ThrowingMember)
    ThrowPlay* play = nullptr;
    std::string name;
    bool armed = false;
    void update(double elapsed) override {
        if (play) play->heard(name + " update", armed);
        VorSprite::update(elapsed);
    }
};

runtime::ClassInfo& ThrowingMember::staticClassInfo() {
    static runtime::ClassInfo info("test.ThrowingMember", &VorSprite::staticClassInfo());
    return info;
}

// The game's own code in each frame: what it does, and what it looks at afterwards (in an event
// of its own, so that a throw in the first does not hide the second).
struct ThrowFrame {
    std::function<void(int)> act, look;
};

struct ThrowScene {
    const char* hook;
    // True where the throwing call is one step of a walk the frame makes (the members' updates,
    // an overlap's pairs): the rest of that walk is the frame's own, cut short with it as the
    // platform cuts any frame's handler, so the frame of the throw is left out of the comparison.
    bool frameWalk;
    // Puts the scene together.
    std::function<ThrowFrame(ThrowPlay&)> build;
};

Ref<ThrowingMember> throwingMember(ThrowPlay& p, const std::string& name, bool armed) {
    auto m = make<ThrowingMember>();
    m->play = &p;
    m->name = name;
    m->armed = armed;
    m->makeGraphic(8, 8);
    return m;
}

const std::vector<ThrowScene>& throwScenes() {
    static const std::vector<ThrowScene> list = {
        {"member update", true,
         [](ThrowPlay& p) -> ThrowFrame {
             auto group = make<voruda::group::VorGroup>();
             group->add(throwingMember(p, "a", true));
             group->add(throwingMember(p, "b", false));
             VorG::get_state()->add(group);
             return {};
         }},
        {"tween completion", false,
         [](ThrowPlay& p) -> ThrowFrame {
             for (std::string name : {"a", "b"}) {
                 auto options = runtime::AnonObject::make();
                 options->set("onComplete", Value(p.function("tween " + name + " complete", name == "a")));
                 options->set("onUpdate", Value(p.function("tween " + name + " update")));
                 voruda::tweens::VorTween::num(0, 1, 0.1, Value(options));
             }
             return {};
         }},
        {"timer completion", false,
         [](ThrowPlay& p) -> ThrowFrame {
             for (std::string name : {"a", "b"})
                 make<voruda::util::VorTimer>()->start(0.05, p.function("timer " + name, name == "a"), 3);
             return {};
         }},
        {"a game's signal", false,
         [](ThrowPlay& p) -> ThrowFrame {
             auto signal = make<voruda::util::VorSignal1>();
             signal->add(p.function("listener a", true));
             signal->add(p.function("listener b"));
             return {[signal](int frame) {
                         if (frame % 3 == 1) signal->dispatch1(Value(frame));
                     },
                     {}};
         }},
        {"animation finish", false,
         [](ThrowPlay& p) -> ThrowFrame {
             // The unarmed one first in the state's walk, which the throw cuts short.
             for (std::string name : {"b", "a"}) {
                 auto s = make<VorSprite>();
                 s->loadGraphic(Value(make<platform::display::BitmapData>(16, 4, true, 0xFFFF0000u)), true, 4, 4);
                 s->animation->add("run", std::vector<int32_t>{0, 1, 2, 3}, 30, false);
                 s->animation->finishCallback = [&p, name](const std::optional<std::string>&) {
                     p.heard("animation " + name + " finished", name == "a");
                 };
                 s->animation->play("run");
                 VorG::get_state()->add(s);
             }
             return {};
         }},
        {"path completion", false,
         [](ThrowPlay& p) -> ThrowFrame {
             for (std::string name : {"b", "a"}) {
                 auto s = make<VorSprite>();
                 s->makeGraphic(8, 8);
                 VorG::get_state()->add(s);
                 auto nodes = std::make_shared<voruda::util::VorPath::Nodes>();
                 nodes->push_back(voruda::math::VorPoint::get(0, 0));
                 nodes->push_back(voruda::math::VorPoint::get(10, 5));
                 auto path = make<voruda::util::VorPath>();
                 path->onComplete = [&p, name](const Ref<voruda::util::VorPath>&) {
                     p.heard("path " + name + " complete", name == "a");
                 };
                 s->set_path(path);
                 path->start(nodes, 400);
             }
             return {};
         }},
        {"camera flash", false,
         [](ThrowPlay& p) -> ThrowFrame {
             VorG::camera->flash(static_cast<int32_t>(0xFFFFFFFFu), 0.05, p.function("flash complete", true));
             VorG::camera->fade(static_cast<int32_t>(0xFF000000u), 0.05, false, p.function("fade complete"));
             return {{}, [&p](int) { p.heard(VorG::camera->_fxFlashAlpha > 0 ? "flash on" : "flash off"); }};
         }},
        {"overlap", true,
         [](ThrowPlay& p) -> ThrowFrame {
             auto a = make<voruda::group::VorGroup>();
             auto b = make<voruda::group::VorGroup>();
             for (int k = 0; k < 2; ++k) {
                 auto s = make<VorSprite>(k * 2, 0);
                 s->makeGraphic(8, 8);
                 a->add(s);
                 auto t = make<VorSprite>(k * 2 + 1, 1);
                 t->makeGraphic(8, 8);
                 b->add(t);
             }
             VorG::get_state()->add(a);
             VorG::get_state()->add(b);
             return {[&p, a, b](int frame) {
                         if (frame % 2 == 0)
                             VorG::overlap(a, b, [&p](const Ref<voruda::VorObject>&, const Ref<voruda::VorObject>&) {
                                 p.heard("overlap", true);
                             });
                     },
                     {}};
         }},
        {"sound", false,
         [](ThrowPlay& p) -> ThrowFrame {
             for (std::string name : {"a", "b"}) {
                 auto sound = VorG::sound->play(Value("sfx/a"), 1, name == "a", nullptr, false,
                                                [&p, name] { p.heard("sound " + name + " complete", name == "a"); });
                 (void)sound;
             }
             return {{}, [&p](int) {
                 int playing = 0;
                 VorG::sound->list->forEachAlive([&playing](const Ref<voruda::VorBasic>& s) {
                     playing += runtime::cast<voruda::system::VorSound>(s)->get_playing();
                 });
                 p.heard("playing " + std::to_string(playing));
             }};
         }},
        {"flicker", false,
         [](ThrowPlay& p) -> ThrowFrame {
             std::vector<Ref<voruda::VorObject>> objects;
             for (std::string name : {"a", "b"}) {
                 auto object = make<voruda::VorObject>();
                 objects.push_back(object);
                 voruda::effects::VorFlicker::flicker(object, 0.1, 0.03, true, true,
                                                      [&p, name](const Ref<voruda::effects::VorFlicker>&) {
                                                          p.heard("flicker " + name + " complete", name == "a");
                                                      });
             }
             return {{}, [&p, objects](int) {
                 for (const auto& o : objects)
                     p.heard(std::string(voruda::effects::VorFlicker::isFlickering(o) ? "flickering " : "still ") +
                             (o->visible ? "shown" : "hidden"));
             }};
         }},
        {"a bar's empty callback", false,
         [](ThrowPlay& p) -> ThrowFrame {
             auto bar = make<voruda::ui::VorBar>();
             // Killed when emptied: the kill comes after the callback.
             bar->setCallbacks(p.function("bar empty", true), p.function("bar filled"), true);
             return {[bar](int frame) { bar->set_value(frame % 2 ? bar->min : bar->max); },
                     [&p, bar](int) {
                         p.heard(std::string(bar->alive ? "alive " : "dead ") + std::to_string(bar->get_percent()));
                     }};
         }},
        {"a save's completion", false,
         [](ThrowPlay& p) -> ThrowFrame {
             auto save = make<voruda::util::VorSave>();
             save->bind("throwing-sweep");
             // Written every third frame; asked to close after the tenth, which the callback hears.
             return {[&p, save](int frame) {
                         if (frame % 3 == 0) save->flush(0, [&p](bool ok) { p.heard(ok ? "saved" : "not saved"); });
                         if (frame == 10) save->close(0, [&p](bool ok) { p.heard(ok ? "closed" : "not closed", true); });
                     },
                     [&p, save](int) { p.heard(save->checkBinding() ? "bound" : "unbound"); }};
         }},
    };
    return list;
}

class ThrowingHookSweepTest : public testsupport::UncaughtErrorFixture {
protected:
    // Plays the scene from a fresh game; every platform event (the frame, the game's own code
    // in it, the sound poll) guarded as the platform guards it.
    void playScene(const ThrowScene& scene, ThrowPlay& p, int frames) {
        TearDown();
        SetUp();
        Failure::guard([this] { start(); });
        step();
        p.frames.emplace_back();
        ThrowFrame game;
        Failure::guard([&] { game = scene.build(p); });
        for (p.frame = 0; p.frame < frames; ++p.frame) {
            p.frames.emplace_back();
            frame(17);
            if (game.act) Failure::guard([&] { game.act(p.frame); });
            Failure::guard([] { platform::media::SoundCompletion::poll(); });
            if (game.look) Failure::guard([&] { game.look(p.frame); });
        }
        EXPECT_TRUE(exits.empty());
    }
};

}  // namespace

TEST_F(ThrowingHookSweepTest, EachHookThrowingOnceLeavesTheNextFramesAsWithoutTheThrow) {
    constexpr int kFrames = 40;
    for (const ThrowScene& scene : throwScenes()) {
        SCOPED_TRACE(scene.hook);
        ThrowPlay plain, throwing;
        throwing.throws = true;
        playScene(scene, plain, kFrames);
        EXPECT_EQ(uncaught, 0);
        playScene(scene, throwing, kFrames);
        ASSERT_TRUE(throwing.thrown) << "the hook was never reached";
        EXPECT_EQ(uncaught, 1);
        // frames[0] is the scene's building; frame f of the loop is frames[f + 1]. The frame of
        // the throw holds every call the throwing call owed its peers, unless the frame's own
        // walk was cut.
        for (int f = -1; f < kFrames; ++f) {
            if (f == throwing.throwFrame && scene.frameWalk) continue;
            EXPECT_EQ(throwing.frames[f + 1], plain.frames[f + 1])
                << "frame " << f << " (thrown in frame " << throwing.throwFrame << ")";
        }
    }
}
