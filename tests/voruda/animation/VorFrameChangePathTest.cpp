// A frame change through an animation's step takes shorter ways where the classes keep the
// engine's own functions: the animation's set_curIndex done inline, the collection's frame handed
// to the sprite's own set_frame without a copy, the timer's common step tested first. Each case
// runs the same animation on a sprite that can take them and on a twin that cannot (its
// animation's set_curIndex and its set_frame are extended, only to count the calls), and asks
// for the same state after every step: indices, sizes, the frame copy bit for bit, callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Num.h"
#include "runtime/Value.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/math/VorMatrix.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRandom.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/util/VorDestroyUtil.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::animation::VorAnimation;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorFrame;
using voruda::graphics::frames::VorFramesCollection;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace frame_change_path {

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

struct ForwardingAnimation : VorAnimation {
    int32_t set_curIndex(int32_t v) override { return ++calls, VorAnimation::set_curIndex(v); }
    int calls = 0;
};
struct ForwardingSprite : VorSprite {
    FrameRef set_frame(const FrameRef& v) override { return ++calls, VorSprite::set_frame(v); }
    int calls = 0;
};

// One atlas frame: region, untrimmed size, offset in it, stored turn and mirrors, name.
struct FrameSpec {
    FrameSpec(double x_, double y_, double w_, double h_, double sourceW_, double sourceH_, double offsetX_,
              double offsetY_, int32_t angle_ = 0, bool flipX_ = false, bool flipY_ = false)
        : x(x_), y(y_), w(w_), h(h_), sourceW(sourceW_), sourceH(sourceH_), offsetX(offsetX_), offsetY(offsetY_),
          angle(angle_), flipX(flipX_), flipY(flipY_) {}
    double x, y, w, h, sourceW, sourceH, offsetX, offsetY;
    int32_t angle;
    bool flipX, flipY;
    std::optional<std::string> name;
};

Ref<VorFramesCollection> collectionOf(const std::vector<FrameSpec>& specs) {
    auto graphic = VorGraphic::fromBitmapData(make<BitmapData>(64, 32, true, 0xFF102030u));
    auto collection = make<VorFramesCollection>(graphic, nullptr);
    int unnamed = 0;
    for (const auto& f : specs)
        collection->addAtlasFrame(VorRect::get(f.x, f.y, f.w, f.h), VorPoint::get(f.sourceW, f.sourceH),
                                  VorPoint::get(f.offsetX, f.offsetY),
                                  f.name ? f.name : std::optional<std::string>("f" + std::to_string(unnamed++)),
                                  f.angle, f.flipX, f.flipY);
    return collection;
}

// Everything a frame change writes into the sprite and its frame copy, as bits.
std::vector<uint64_t> spriteState(const VorSprite& s) {
    std::vector<uint64_t> out;
    auto add = [&out](double v) { out.push_back(bits(v)); };
    out.push_back(static_cast<uint64_t>(static_cast<uint32_t>(s.frameWidth)) |
                  static_cast<uint64_t>(static_cast<uint32_t>(s.frameHeight)) << 32);
    add(s._halfSize ? s._halfSize->x : -1), add(s._halfSize ? s._halfSize->y : -1);
    add(s._flashRect.x), add(s._flashRect.y), add(s._flashRect.width), add(s._flashRect.height);
    add(s.get_width()), add(s.get_height());
    out.push_back(s.dirty);
    const VorFrame* f = s._frame.get();
    if (!f) return out;
    if (f->frame) add(f->frame->x), add(f->frame->y), add(f->frame->width), add(f->frame->height);
    if (f->uv) add(f->uv->x), add(f->uv->y), add(f->uv->width), add(f->uv->height);
    add(f->offset ? f->offset->x : -1), add(f->offset ? f->offset->y : -1);
    add(f->sourceSize ? f->sourceSize->x : -1), add(f->sourceSize ? f->sourceSize->y : -1);
    out.push_back(uint64_t(f->flipX) | uint64_t(f->flipY) << 1 | uint64_t(static_cast<uint32_t>(f->angle)) << 8 |
                  uint64_t(static_cast<int>(f->type)) << 40);
    out.push_back(std::hash<std::string>()(f->name.value_or("<none>")));
    for (double v : f->blitMatrix) add(v);
    for (double v : f->tileMatrix) add(v);
    add(f->matrix.a), add(f->matrix.b), add(f->matrix.c), add(f->matrix.d), add(f->matrix.tx), add(f->matrix.ty);
    return out;
}

using Log = std::vector<std::string>;

struct Case {
    const char* name;
    std::vector<FrameSpec> frames;
    std::vector<int32_t> sequence;
    int32_t rate;
    bool looped;
    bool reversed;
    std::vector<double> steps;
    // Run from the frame callback, with the call's frame number and index.
    std::function<void(VorSprite&, int32_t, int32_t)> onFrame;
    // Run between steps, with the step's number.
    std::function<void(VorSprite&, int)> between;
};

const std::vector<FrameSpec> kMixed = {
    {0, 0, 8, 8, 8, 8, 0, 0},
    {8, 0, 6, 5, 10, 9, 2, 3},       // trimmed
    {16, 0, 8, 12, 8, 12, 0, 0},     // another size
    {24, 0, 5, 7, 9.75, 7.5, 1.5, 0},  // fractional untrimmed size
    {32, 0, 6, 4, 6, 4, 0, 0, 0, true, false},   // stored mirrored
    {40, 0, 4, 6, 6, 4, 1, 0, 90},   // stored turned
    {48, 0, 8, 8, 8, 8, 0, 0, -90, false, true},
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"mixed sizes, looped", kMixed, {0, 1, 2, 3, 4, 5, 6}, 12, true, false,
         {1.0 / 60, 0.09, 0.09, 0.4, 0.001, 1.0}, nullptr, nullptr},
        {"same size repeated", kMixed, {0, 0, 6, 0, 2, 2}, 10, true, false, {0.11, 0.11, 0.35, 0.5}, nullptr, nullptr},
        {"reversed once", kMixed, {5, 1, 3, 4}, 8, false, true, {0.13, 0.26, 1, 0.2}, nullptr, nullptr},
        {"out of range entries", kMixed, {1, -1, 3}, 20, true, false, {0.06, 0.06, 0.06, 0.2}, nullptr, nullptr},
        {"callback selects another frame", kMixed, {0, 1, 2, 3}, 10, true, false, {0.1 * 5.0001, 0.11, 0.3},
         [](VorSprite& s, int32_t number, int32_t index) {
             if (number == 2 && index != 5) s.animation->set_frameIndex(5);
         },
         nullptr},
        {"callback loads another graphic", kMixed, {0, 1, 2, 3, 4}, 10, true, false, {0.1 * 4.0001, 0.11, 0.25},
         [](VorSprite& s, int32_t number, int32_t) {
             if (number == 1) s.loadGraphic(Value(make<BitmapData>(30, 10, true, 0xFF00FF00u)), true, 10, 10);
         },
         nullptr},
        {"graphic changes between steps", kMixed, {0, 1, 2, 3}, 12, true, false, {0.09, 0.09, 0.09, 0.2},
         nullptr,
         [](VorSprite& s, int step) {
             if (step == 1) s.setFrames(collectionOf({{0, 0, 3, 3, 3, 3, 0, 0}, {3, 0, 5, 2, 7, 2, 1, 0},
                                                     {8, 0, 3, 3, 3, 3, 0, 0}, {11, 0, 2, 2, 2, 2, 0, 0}}));
         }},
        {"half size point moved between steps", kMixed, {0, 0, 0}, 12, true, false, {0.09, 0.09},
         nullptr,
         [](VorSprite& s, int) {
             s._halfSize->set(-0.0, 99);
             s._flashRect.x = 7;
         }},
    };
    return all;
}

template <class S>
Ref<S> spriteFor(const Case& c, bool forwardingAnimation) {
    auto s = make<S>();
    s->set_frames(collectionOf(c.frames));
    auto list = std::make_shared<std::vector<int32_t>>(c.sequence);
    if (forwardingAnimation) {
        auto a = make<ForwardingAnimation>(s->animation, std::optional<std::string>("a"), list, c.rate, c.looped);
        s->animation->_animations->set("a", a);
    } else {
        s->animation->add("a", list, c.rate, c.looped);
    }
    s->animation->play(std::string("a"), true, c.reversed);
    return s;
}

void listen(VorSprite& s, Log& log, const Case& c) {
    VorSprite* raw = &s;
    s.animation->callback = [raw, &log, &c](const std::optional<std::string>& n, int32_t number, int32_t index) {
        log.push_back(n.value_or("null") + " " + std::to_string(number) + " " + std::to_string(index));
        if (c.onFrame) c.onFrame(*raw, number, index);
    };
    s.animation->finishCallback = [&log](const std::optional<std::string>& n) {
        log.push_back("finish " + n.value_or("null"));
    };
}

// The twins' playback after a step, and everything the frame change writes, alike.
void expectSameStep(const VorSprite& fast, const VorSprite& general, const char* name, int step) {
    const auto& fc = *fast.animation;
    const auto& gc = *general.animation;
    EXPECT_EQ(fc.frameIndex, gc.frameIndex) << name << ", step " << step;
    ASSERT_EQ(bool(fc._curAnim), bool(gc._curAnim)) << name;
    if (fc._curAnim) {
        EXPECT_EQ(fc._curAnim->curFrame, gc._curAnim->curFrame) << name << ", step " << step;
        EXPECT_EQ(fc._curAnim->curIndex, gc._curAnim->curIndex) << name << ", step " << step;
        EXPECT_EQ(fc._curAnim->finished, gc._curAnim->finished) << name << ", step " << step;
        EXPECT_EQ(bits(fc._curAnim->_frameTimer), bits(gc._curAnim->_frameTimer)) << name;
    }
    EXPECT_EQ(spriteState(fast), spriteState(general)) << name << ", step " << step;
}

class VorFrameChangePathTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::startCameraGame(1, 1, true); }
    void TearDown() override { testsupport::endCameraGame(); }
};

}  // namespace frame_change_path

// The tests stand in the helpers' namespace: a using-directive here could meet another test's
// in the same unity source.
namespace frame_change_path {

TEST_F(VorFrameChangePathTest, FrameChangesMatchTheGeneralWayBitForBit) {
    for (const auto& c : cases()) {
        auto fast = spriteFor<VorSprite>(c, false);
        auto general = spriteFor<ForwardingSprite>(c, true);
        Log fastLog, generalLog;
        listen(*fast, fastLog, c);
        listen(*general, generalLog, c);
        EXPECT_EQ(spriteState(*fast), spriteState(*general)) << c.name << ", before";
        int step = 0;
        for (double e : c.steps) {
            fast->update(e);
            general->update(e);
            expectSameStep(*fast, *general, c.name, step);
            const auto& fc = *fast->animation;
            // The shown frame is the collection's entry for the index (the first for none).
            if (fast->frames && !fast->frames->frames.empty()) {
                const int32_t index = fc.frameIndex;
                EXPECT_EQ(fast->frame, fast->frames->frames[static_cast<std::size_t>(index < 0 ? 0 : index)])
                    << c.name;
            }
            if (c.between) {
                c.between(*fast, step);
                c.between(*general, step);
            }
            ++step;
        }
        EXPECT_FALSE(fastLog.empty()) << c.name;
        EXPECT_EQ(fastLog, generalLog) << c.name;
        // The twin went the general way.
        EXPECT_GT(general->calls, 0) << c.name;
        auto* forwarding = dynamic_cast<ForwardingAnimation*>(general->animation->getByName("a").get());
        if (forwarding) {
            EXPECT_GT(forwarding->calls, 0) << c.name;
        }
        fast->destroy();
        general->destroy();
    }
}

// The timer's common step, tested first, against the rules written out: an animation that is
// finished, paused, without frames or rate, or given a non-finite step keeps its timer; any
// other adds the step and advances only past the delay.
TEST_F(VorFrameChangePathTest, TheTimersShortStepKeepsTheRules) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct TimerCase {
        const char* name;
        std::function<void(VorAnimation&)> setUp;
        double elapsed;
        double timerAfter;
        int32_t frameAfter;
    };
    const double delay = 1.0 / 10;
    const std::vector<TimerCase> timerCases = {
        {"within the delay", [](VorAnimation&) {}, 0.05, 0.05, 0},
        {"exactly the delay", [](VorAnimation&) {}, delay, delay, 0},
        {"past the delay", [](VorAnimation&) {}, 0.15, 0.15 - delay, 1},
        {"negative step", [](VorAnimation& a) { a._frameTimer = 0.02; }, -0.5, 0.02 - 0.5, 0},
        {"paused", [](VorAnimation& a) { a.pause(); }, 0.05, 0, 0},
        {"finished", [](VorAnimation& a) { a.finished = true; }, 0.05, 0, 0},
        {"no rate", [](VorAnimation& a) { a.set_frameRate(0); }, 0.05, 0, 0},
        {"NaN step", [](VorAnimation&) {}, kNaN, 0, 0},
        {"infinite step", [](VorAnimation&) {}, kInf, 0, 0},
        {"minus infinite step", [](VorAnimation&) {}, -kInf, 0, 0},
        {"NaN timer", [](VorAnimation& a) { a._frameTimer = kNaN; }, 0.05, kNaN, 0},
        {"minus infinite timer", [](VorAnimation& a) { a._frameTimer = -kInf; }, 0.05, -kInf, 0},
        {"NaN delay", [](VorAnimation& a) { a.delay = kNaN; }, 0.05, 0.05, 0},
    };
    for (const auto& c : timerCases) {
        auto s = make<VorSprite>();
        s->loadGraphic(Value(make<BitmapData>(16, 4, true, 0xFF000000u)), true, 4, 4);
        s->animation->add("a", std::vector<int32_t>{0, 1, 2, 3}, 10, true);
        s->animation->play(std::string("a"), true);
        auto a = s->animation->_curAnim;
        c.setUp(*a);
        a->update(c.elapsed);
        EXPECT_EQ(bits(a->_frameTimer), bits(c.timerAfter)) << c.name;
        EXPECT_EQ(a->curFrame, c.frameAfter) << c.name;
        s->destroy();
    }
}

// The collection's frame goes to an extended set_frame as a reference of its own: an override
// that swaps the sprite's frames while it runs still reads the frame it was given.
TEST_F(VorFrameChangePathTest, AnExtendedSetFrameMayReplaceTheCollectionWhileItRuns) {
    struct Swapping : VorSprite {
        FrameRef set_frame(const FrameRef& v) override {
            if (swap && v) {
                swap = false;
                set_frames(collectionOf({{0, 0, 3, 3, 3, 3, 0, 0}}));
                seen = v->name.value_or("");
                return VorSprite::set_frame(frames->frames.front());
            }
            return VorSprite::set_frame(v);
        }
        bool swap = false;
        std::string seen;
    };
    auto s = make<Swapping>();
    s->set_frames(collectionOf(kMixed));
    s->animation->add("a", std::vector<int32_t>{0, 1, 2}, 10, true);
    s->animation->play(std::string("a"), true);
    s->swap = true;
    s->animation->update(0.1 * 1.0001);
    EXPECT_EQ(s->seen, "f1");
    EXPECT_EQ(s->frameWidth, 3);
    s->destroy();
}


struct OwnPoint : VorPoint {};
struct OwnRect : VorRect {};

// The cases without a frame callback, and more that change, between steps, what a frame
// change reads: the graphic's size, the clipping, points and regions of classes of their own,
// the frame shown before, the callback.
std::vector<Case> callbackFreeCases() {
    std::vector<Case> all;
    for (const auto& c : cases())
        if (!c.onFrame) all.push_back(c);
    auto add = [&all](const char* name, std::function<void(VorSprite&, int)> between) {
        all.push_back({name, kMixed, {0, 1, 2, 3, 6, 5}, 12, true, false, {0.09, 0.09, 0.09, 0.2, 0.09}, nullptr,
                       std::move(between)});
    };
    add("graphic resized between steps", [](VorSprite& s, int step) {
        if (step == 1) s.graphic->set_bitmap(make<BitmapData>(80, 48, true, 0xFF000000u));
    });
    add("clipping rectangle between steps", [](VorSprite& s, int step) {
        if (step == 1) s.set_clipRect(VorRect::get(1, 1, 4, 3));
    });
    add("half size point of its own class", [](VorSprite& s, int step) {
        if (step == 0) s._halfSize = make<OwnPoint>();
    });
    add("copy's offset of its own class", [](VorSprite& s, int step) {
        if (step == 0) s._frame->offset = make<OwnPoint>();
    });
    add("copy's region of its own class", [](VorSprite& s, int step) {
        if (step == 0) s._frame->frame = make<OwnRect>();
    });
    add("shown frame held by the sprite alone", [](VorSprite& s, int step) {
        if (step == 1) s.frame = s.frames->frames[3]->copyTo();
    });
    add("callback set between steps", [](VorSprite& s, int step) {
        if (step == 2) s.animation->callback = [](const std::optional<std::string>&, int32_t, int32_t) {};
    });
    return all;
}


// Without any callback a plain sprite's frame changes (the copy's texture coordinates from the
// graphic the sprite holds) match a twin whose overrides keep it on the general way, and the
// copy's texture coordinates always follow the region and the graphic's current size.
TEST_F(VorFrameChangePathTest, FrameChangesWithoutCallbacksMatchTheGeneralWayBitForBit) {
    for (const auto& c : callbackFreeCases()) {
        auto fast = spriteFor<VorSprite>(c, false);
        auto general = spriteFor<ForwardingSprite>(c, true);
        int step = 0;
        for (double e : c.steps) {
            fast->update(e);
            general->update(e);
            ASSERT_TRUE(fast->animation->_curAnim && general->animation->_curAnim) << c.name;
            expectSameStep(*fast, *general, c.name, step);
            for (const VorSprite* s : {static_cast<const VorSprite*>(fast.get()), static_cast<const VorSprite*>(general.get())}) {
                const VorFrame& f = *s->_frame;
                auto g = f.get_parent();
                ASSERT_TRUE(g && f.frame && f.uv) << c.name;
                EXPECT_EQ(bits(f.uv->x), bits(f.frame->x / g->width)) << c.name << ", step " << step;
                EXPECT_EQ(bits(f.uv->height), bits((f.frame->y + f.frame->height) / g->height)) << c.name;
            }
            if (c.between) {
                c.between(*fast, step);
                c.between(*general, step);
            }
            ++step;
        }
        EXPECT_GT(general->calls, 0) << c.name;
        fast->destroy();
        general->destroy();
    }
}

// A callback run by a frame change may let go of the sprite, its controller or the animation
// (the last holders among them); the step reads nothing it freed (the sanitizers watch).
TEST_F(VorFrameChangePathTest, CallbacksMayLetGoOfWhatTheStepRuns) {
    struct LetGo {
        const char* name;
        bool onFinish;
        std::function<void(Ref<VorSprite>&)> act;
    };
    const std::vector<LetGo> cases = {
        {"frame callback destroys and drops the sprite", false, [](Ref<VorSprite>& s) { s->destroy(), s.reset(); }},
        {"frame callback drops the controller", false, [](Ref<VorSprite>& s) { s->animation = nullptr; }},
        {"frame callback removes the animation", false, [](Ref<VorSprite>& s) { s->animation->remove("a"); }},
        {"finish callback destroys and drops the sprite", true, [](Ref<VorSprite>& s) { s->destroy(), s.reset(); }},
        {"finish callback removes the animation", true, [](Ref<VorSprite>& s) { s->animation->remove("a"); }},
    };
    // Within an event what is let go of waits for its end; outside one it goes at once.
    for (const bool inEvent : {false, true})
    for (const auto& c : cases) {
        std::optional<runtime::DeferredRelease::Body> event;
        if (inEvent) event.emplace();
        Ref<VorSprite> s = make<VorSprite>();
        s->set_frames(collectionOf(kMixed));
        s->animation->add("a", std::vector<int32_t>{0, 1, 2, 3}, 10, !c.onFinish);
        s->animation->play(std::string("a"), true);
        int calls = 0;
        auto act = [&s, &c, &calls] {
            if (calls++ == 0 && s) c.act(s);
        };
        if (c.onFinish)
            s->animation->finishCallback = [act](const std::optional<std::string>&) { act(); };
        else
            s->animation->callback = [act](const std::optional<std::string>&, int32_t, int32_t) { act(); };
        // The controller is held here as a game's group holds the sprite for its update.
        auto controller = s->animation;
        controller->update(0.1 * 5.0001);
        EXPECT_GE(calls, 1) << c.name << (inEvent ? ", in an event" : "");
        if (s) s->destroy();
    }
}

}  // namespace frame_change_path

namespace frame_change_path {

// An animation let go of by a frame callback, without being destroyed, is stepped on to the end
// of the step. The engine's own set_curIndex never names it; an extended one may (asks for its
// own reference), and gets it for every frame of the step, as before the callback.
TEST_F(VorFrameChangePathTest, AnExtendedSetCurIndexMayNameItsAnimationAfterItIsLetGo) {
    struct NamingAnimation : VorAnimation {
        int32_t set_curIndex(int32_t v) override {
            named.push_back(weak_from_this().lock() != nullptr);
            return VorAnimation::set_curIndex(v);
        }
        std::vector<bool> named;
    };
    for (const bool extended : {false, true}) {
        // As in the platform's event that runs the step.
        runtime::DeferredRelease::Body event;
        Ref<VorSprite> s = make<VorSprite>();
        s->set_frames(collectionOf(kMixed));
        auto list = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 1, 2, 3, 4, 5});
        std::weak_ptr<NamingAnimation> naming;
        if (extended) {
            auto a = make<NamingAnimation>(s->animation, std::optional<std::string>("a"), list, 10, true);
            naming = a;
            s->animation->_animations->set("a", a);
        } else {
            s->animation->add("a", list, 10, true);
        }
        s->animation->play(std::string("a"), true);
        VorAnimation* raw = s->animation->_curAnim.get();
        if (extended) static_cast<NamingAnimation*>(raw)->named.clear();
        std::vector<int32_t> frames;
        s->animation->callback = [&s, &frames](const std::optional<std::string>&, int32_t number, int32_t) {
            frames.push_back(number);
            // The controller's two references are its last: the animation is let go of.
            s->animation->_curAnim = nullptr;
            s->animation->_animations->set("a", nullptr);
        };
        auto controller = s->animation;
        controller->update(0.1 * 4.0001);
        // The step went on past the deed (the frames after it no longer reach the sprite).
        EXPECT_EQ(frames, std::vector<int32_t>{1}) << extended;
        EXPECT_EQ(raw->curFrame, 4) << extended;
        if (extended) {
            EXPECT_EQ(static_cast<NamingAnimation*>(raw)->named, std::vector<bool>(4, true));
        }
        EXPECT_TRUE(naming.expired());
        s->destroy();
    }
}

}  // namespace frame_change_path

// Every frame change held to the frame change computed afresh, which no short way takes: over
// seeded random runs of changes (animations played and stepped, frame indices set, frames of
// other sizes, sheets, graphics, types, turns and mirrors set directly, the graphic changed or
// resized, the copy, the sizes and the collection's frames written directly, frame pixels and
// clipping on and off, the sprite destroyed), within an event and outside one, each step's frame
// copy is compared bit for bit with the copy written out from the shown frame alone, the sizes
// with the ones that frame gives, and the drawn quad with that of a new sprite showing the same
// frame through a new copy.
namespace frame_change_sweep {

using voruda::VorG;
using voruda::graphics::frames::VorFrameType;
using voruda::math::VorMatrix;

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

struct SweepRect : VorRect {};
// Keeps what its setters were last given: a write that goes around them shows.
struct SweepPoint : VorPoint {
    double set_x(double v) override { return givenX = v, VorPoint::set_x(v); }
    double set_y(double v) override { return givenY = v, VorPoint::set_y(v); }
    double givenX = 0, givenY = 0;
};
// Whether the point's coordinates are what its setters were last given (a plain point: yes).
bool setThroughItsSetters(const Ref<VorPoint>& p) {
    const auto* own = dynamic_cast<const SweepPoint*>(p.get());
    return !own || (bits(own->x) == bits(own->givenX) && bits(own->y) == bits(own->givenY));
}

// An atlas sheet over a graphic of its own: region, untrimmed size, offset, stored turn and
// mirrors per frame, and one EMPTY frame.
// (The graphic is held here: a collection only refers to it.)
struct Sheet {
    Ref<VorGraphic> graphic;
    Ref<VorFramesCollection> frames;
};

Sheet atlas(int w, int h, double shift) {
    auto graphic = VorGraphic::fromBitmapData(make<BitmapData>(w, h, true, 0xFF2040A0u), true);
    auto collection = make<VorFramesCollection>(graphic, nullptr);
    struct F {
        double x, y, w, h, sw, sh, ox, oy;
        int32_t angle;
        bool fx, fy;
    };
    const std::vector<F> specs = {
        {0, 0, 8, 8, 8, 8, 0, 0, 0, false, false},
        {8, 0, 8, 8, 8, 8, 0, 0, 0, false, false},      // the same size and offset
        {16, 0, 6, 5, 10, 9, 2 + shift, 3, 0, false, false},  // trimmed
        {24, 0, 8, 12, 8, 12, 0, 0, 0, false, false},   // another size
        {32, 0, 5, 7, 9.75, 7.5, 1.5, 0, 0, false, false},    // fractional untrimmed size
        {40, 0, 8, 8, 8, 8, 0, 0, 0, true, false},      // stored mirrored
        {48, 0, 4, 6, 6, 4, 1, 0, 90, false, false},    // stored turned
        {0, 16, 8, 8, 8, 8, shift, 0, -90, false, true},
        {8, 16, 8, 8, 8, 8, 0, 0, 0, false, false},
    };
    int n = 0;
    for (const F& f : specs)
        collection->addAtlasFrame(VorRect::get(f.x, f.y, f.w, f.h), VorPoint::get(f.sw, f.sh),
                                  VorPoint::get(f.ox, f.oy), "f" + std::to_string(n++), f.angle, f.fx, f.fy);
    collection->addEmptyFrame(VorRect::get(0, 0, 7, 5));
    return {graphic, collection};
}

// A plain sprite sheet: every frame upright, 8 × 8, unnamed.
Sheet grid(int w, int h) {
    auto graphic = VorGraphic::fromBitmapData(make<BitmapData>(w, h, true, 0xFF80FF00u), true);
    auto collection = make<VorFramesCollection>(graphic, nullptr);
    for (int y = 0; y + 8 <= h; y += 8)
        for (int x = 0; x + 8 <= w; x += 8) collection->addSpriteSheetFrame(VorRect::get(x, y, 8, 8));
    return {graphic, collection};
}

// The frame copy's fields as bits (its graphic's address only when `withParent`). Its `rect` and
// `matrix` are scratch for the frame's own operations and are left out.
std::vector<uint64_t> copyState(const VorFrame& f, bool withParent = true) {
    std::vector<uint64_t> out;
    auto add = [&out](double v) { out.push_back(bits(v)); };
    auto rect = [&](const Ref<VorRect>& r) {
        out.push_back(r ? 1 : 0);
        if (r) add(r->x), add(r->y), add(r->width), add(r->height);
    };
    rect(f.frame);
    rect(f.uv);
    add(f.offset ? f.offset->x : -1), add(f.offset ? f.offset->y : -1);
    add(f.sourceSize ? f.sourceSize->x : -1), add(f.sourceSize ? f.sourceSize->y : -1);
    out.push_back(uint64_t(f.flipX) | uint64_t(f.flipY) << 1 | uint64_t(static_cast<uint32_t>(f.angle)) << 8 |
                  uint64_t(static_cast<int>(f.type)) << 40);
    out.push_back(withParent ? reinterpret_cast<uintptr_t>(f.parent.lock().get()) : 0);
    out.push_back(f.name ? std::hash<std::string>()(*f.name) : 0x5eed);
    for (double v : f.blitMatrix) add(v);
    for (double v : f.tileMatrix) add(v);
    return out;
}

// What copying the frame gives, written out from the frame alone: its region (none counts as
// (0, 0, 0, 0)), its region over its graphic's size as texture coordinates, its points, flips,
// turn, type, graphic and name, and the two matrices its general sums give.
std::vector<uint64_t> copyOf(VorFrame& source) {
    std::vector<uint64_t> out;
    auto add = [&out](double v) { out.push_back(bits(v)); };
    const double x = source.frame ? source.frame->x : 0, y = source.frame ? source.frame->y : 0;
    const double w = source.frame ? source.frame->width : 0, h = source.frame ? source.frame->height : 0;
    out.push_back(1), add(x), add(y), add(w), add(h);
    Ref<VorGraphic> parent = source.parent.lock();
    const double W = parent ? parent->width : 0, H = parent ? parent->height : 0;
    out.push_back(1), add(x / W), add(y / H), add((x + w) / W), add((y + h) / H);
    add(source.offset ? source.offset->x : 0), add(source.offset ? source.offset->y : 0);
    add(source.sourceSize ? source.sourceSize->x : 0), add(source.sourceSize ? source.sourceSize->y : 0);
    out.push_back(uint64_t(source.flipX) | uint64_t(source.flipY) << 1 |
                  uint64_t(static_cast<uint32_t>(source.angle)) << 8 | uint64_t(static_cast<int>(source.type)) << 40);
    out.push_back(reinterpret_cast<uintptr_t>(parent.get()));
    out.push_back(source.name ? std::hash<std::string>()(*source.name) : 0x5eed);
    for (bool useFramePosition : {true, false}) {
        VorMatrix m;
        source.prepareBlitMatrix(m, useFramePosition);
        add(m.a), add(m.b), add(m.c), add(m.d), add(m.tx), add(m.ty);
    }
    return out;
}

// What a camera's quad batches hold, in the stack's order.
struct Drawn {
    const void* graphic;
    bool colored;
    int32_t blending;
    std::vector<double> records;
};

std::vector<Drawn> drawnBy(VorSprite& s, bool ownGraphic) {
    auto camera = VorG::camera;
    camera->clearDrawStack();
    s.draw();
    std::vector<Drawn> out;
    for (auto item = camera->get__headOfDrawStack(); item; item = item->next)
        if (auto tiles = std::dynamic_pointer_cast<voruda::graphics::tile::VorDrawTilesItem>(item))
            out.push_back({ownGraphic ? nullptr : tiles->graphics.get(), tiles->colored, tiles->blending,
                           {tiles->drawData.begin(), tiles->drawData.begin() + tiles->position}});
    camera->clearDrawStack();
    return out;
}

void expectSameDrawn(const std::vector<Drawn>& a, const std::vector<Drawn>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].graphic, b[i].graphic);
        EXPECT_EQ(a[i].colored, b[i].colored);
        EXPECT_EQ(a[i].blending, b[i].blending);
        ASSERT_EQ(a[i].records.size(), b[i].records.size());
        if (a[i].records.empty()) continue;
        EXPECT_EQ(std::memcmp(a[i].records.data(), b[i].records.data(), a[i].records.size() * sizeof(double)), 0)
            << a[i].records[0] << ", " << a[i].records[1] << " against " << b[i].records[0] << ", "
            << b[i].records[1];
    }
}

// A new sprite showing the frame the sprite shows, through a copy made for it, with the
// sprite's place and draw settings (the playing animation's flips folded into its own).
std::vector<Drawn> drawnAfresh(const VorSprite& s) {
    auto fresh = make<VorSprite>(s.x, s.y);
    fresh->set_frames(s.frames);
    fresh->set_useFramePixels(s.useFramePixels);
    fresh->_frame = voruda::util::VorDestroyUtil::destroy(fresh->_frame);
    if (s.clipRect) fresh->set_clipRect(VorRect::get(s.clipRect->x, s.clipRect->y, s.clipRect->width, s.clipRect->height));
    fresh->showFrame(s.frame);
    const auto* playing = s.animation ? s.animation->_curAnim.get() : nullptr;
    fresh->flipX = s.flipX != (playing && playing->flipX);
    fresh->flipY = s.flipY != (playing && playing->flipY);
    fresh->dirty = true;
    fresh->origin->set(s.origin->x, s.origin->y);
    fresh->offset->set(s.offset->x, s.offset->y);
    auto drawn = drawnBy(*fresh, s.useFramePixels);
    fresh->destroy();
    return drawn;
}

// Runs body(random) once a seed, with the seed's generator; the odd seeds within an event, as
// the platform runs its frames, the even ones outside any.
template <class Body>
void sweepSeeds(std::initializer_list<uint64_t> seeds, Body body) {
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::optional<runtime::DeferredRelease::Body> event;
        if (seed % 2) event.emplace();
        std::mt19937_64 random(seed);
        body(random);
    }
}

class VorFrameChangeSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        VorG::cameras->reset();
    }
    void TearDown() override {
        VorG::camera->clearDrawStack();
        testsupport::endCameraGame();
    }
};

TEST_F(VorFrameChangeSweepTest, EveryFrameChangeGivesTheFrameComputedAfresh) {
    int64_t compared = 0, drawnRecords = 0;
    sweepSeeds({3u, 93u, 20261225u, 7u}, [&](std::mt19937_64& random) {
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        const std::vector<Sheet> sheets = {atlas(64, 32, 0), atlas(64, 32, 0.5), atlas(80, 48, 0), grid(32, 16),
                                           grid(24, 24)};
        auto anySheet = [&]() -> const Sheet& { return sheets[std::size_t(below(int(sheets.size())))]; };
        auto anyFrameOf = [&](const Ref<VorFramesCollection>& c) {
            return c->frames[std::size_t(below(int(c->frames.size())))];
        };

        Ref<VorSprite> s;
        bool shown = false;
        auto makeSprite = [&] {
            s = make<VorSprite>(100 + below(40), 50 + below(40));
            s->set_frames(anySheet().frames);
            const int count = s->numFrames;
            auto anyList = [&](int n) {
                std::vector<int32_t> list;
                for (int i = 0; i < n; ++i) list.push_back(below(count));
                return list;
            };
            s->animation->add("run", anyList(6), 12, true);
            s->animation->add("once", anyList(4), 30, false, true, false);
            s->animation->add("same", std::vector<int32_t>{0, 1, 0, 1, 8 % count}, 20, true, false, below(2) == 0);
            if (below(2)) s->animation->play(std::string("run"));
            // Every frame the controller shows is counted.
            s->animation->callback = [&shown](const std::optional<std::string>&, int32_t, int32_t) { shown = true; };
        };
        makeSprite();
        // The size the last frame given to the sprite set, which a missing frame leaves.
        int32_t width = s->frameWidth, height = s->frameHeight;
        auto showAny = [&] { s->set_frame(anyFrameOf(s->frames)); };
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // Whether a frame was given to the sprite (not only the collection's first for none).
            bool given = true;
            shown = false;
            const int deed = below(20);
            SCOPED_TRACE("deed " + std::to_string(deed));
            switch (deed) {
                case 0:
                    s->animation->play(std::vector<std::string>{"run", "once", "same"}[std::size_t(below(3))],
                                       below(2) == 0, below(3) == 0, below(3) - 1);
                    given = shown;
                    break;
                case 1:
                case 2:
                case 3:
                    s->update(std::vector<double>{1.0 / 60, 0.05, 0.1, 0.3, 1.0}[std::size_t(below(5))]);
                    given = shown;
                    break;
                case 4: s->animation->set_frameIndex(below(s->numFrames + 3)); break;
                case 5: showAny(); break;
                case 6: s->set_frame(anyFrameOf(anySheet().frames)); break;
                case 7:
                    // Nothing to show: the collection's first frame, the size left as it was.
                    if (below(2)) s->set_frame(nullptr);
                    else s->animation->set_frameIndex(-1);
                    given = false;
                    break;
                case 8:
                    if (below(2)) s->set_frames(anySheet().frames);
                    else s->setFrames(anySheet().frames, true);
                    break;
                case 9:
                    // The graphic resized: the texture coordinates follow its size.
                    s->frames->get_parent()->set_bitmap(make<BitmapData>(64 + 16 * below(3), 32 + 16 * below(2),
                                                                         true, 0xFF000000u));
                    showAny();
                    break;
                case 10:
                case 11: {
                    // The copy written directly, then the same frame shown again.
                    VorFrame& copy = *s->_frame;
                    switch (below(13)) {
                        case 9: copy.offset = below(2) ? VorPoint::get() : Ref<VorPoint>(make<SweepPoint>()); break;
                        case 10: copy.sourceSize = make<SweepPoint>(); break;
                        // The copy's region given back to its pool while the copy still holds it.
                        case 11: if (copy.frame) copy.frame->put(); break;
                        case 12: copy.name = std::nullopt; break;
                        case 0: copy.offset->x += 1; break;
                        case 1: copy.sourceSize->y = 3; break;
                        case 2: if (copy.frame) copy.frame->x += 2; break;
                        case 3: copy.flipX = !copy.flipX; break;
                        case 4: copy.type = copy.type == VorFrameType::EMPTY ? VorFrameType::REGULAR : VorFrameType::EMPTY; break;
                        case 5: copy.name = "written"; break;
                        case 6: copy.tileMatrix[4] = 99; copy.blitMatrix[0] = -1; break;
                        case 7: copy.frame = below(2) ? Ref<VorRect>(make<SweepRect>()) : nullptr; break;
                        default: copy.parent.reset(); copy.angle = 90; break;
                    }
                    if (below(3)) s->set_frame(s->frame);
                    else showAny();
                    break;
                }
                case 12: {
                    // A frame of the collection written directly, then shown.
                    Ref<VorFrame> f = anyFrameOf(s->frames);
                    switch (below(5)) {
                        case 0: f->offset->set(f->offset->x + 0.5, f->offset->y); break;
                        case 1: f->sourceSize->set(f->sourceSize->x + 1, f->sourceSize->y); break;
                        case 2: if (f->frame) f->frame->y += 1; break;
                        case 3: f->flipY = !f->flipY; break;
                        default: f->cacheFrameMatrix(); break;
                    }
                    s->set_frame(f);
                    break;
                }
                case 13:
                    // The sizes written directly, then a frame shown (often of the same size).
                    if (below(2)) s->frameWidth = 0;
                    else if (below(2)) s->_flashRect = {};
                    else if (below(2)) s->_halfSize->x = -4;
                    else s->_halfSize = below(2) ? VorPoint::get() : Ref<VorPoint>(make<SweepPoint>());
                    if (below(2)) s->set_frame(s->frame);
                    else showAny();
                    break;
                case 14:
                    s->set_useFramePixels(!s->useFramePixels);
                    showAny();
                    break;
                case 15:
                    s->set_clipRect(s->clipRect ? nullptr : VorRect::get(1, 1, 5, 4));
                    showAny();
                    break;
                case 16:
                    if (below(2)) s->set_flipX(!s->flipX);
                    else if (s->animation->_curAnim) s->animation->_curAnim->flipX = !s->animation->_curAnim->flipX;
                    given = false;
                    break;
                case 17:
                    given = s->animation->frameIndex >= 0;
                    s->animation->set_frameIndex(s->animation->frameIndex);
                    break;
                case 18:
                    s->origin->set(below(8), below(8));
                    given = false;
                    break;
                default:
                    s->destroy();
                    makeSprite();
                    break;
            }
            if (given && s->frame && s->frame->sourceSize) {
                width = runtime::Num::toInt(s->frame->sourceSize->x);
                height = runtime::Num::toInt(s->frame->sourceSize->y);
            }
            ASSERT_TRUE(s->frame && s->_frame);
            EXPECT_EQ(s->frameWidth, width);
            EXPECT_EQ(s->frameHeight, height);
            EXPECT_EQ(bits(s->_halfSize->x), bits(width * 0.5));
            EXPECT_EQ(bits(s->_halfSize->y), bits(height * 0.5));
            EXPECT_EQ(s->_flashRect, platform::geom::Rectangle(0, 0, width, height));
            // With frame pixels, the draw after a frame change makes the copy the baked picture's.
            if (!s->clipRect && !s->_frameGraphic) {
                EXPECT_EQ(copyState(*s->_frame), copyOf(*s->frame));
                // The points of a class of their own were written through their setters.
                EXPECT_TRUE(setThroughItsSetters(s->_frame->offset));
                EXPECT_TRUE(setThroughItsSetters(s->_frame->sourceSize));
                ++compared;
            }
            EXPECT_TRUE(setThroughItsSetters(s->_halfSize));
            const auto drawn = drawnBy(*s, s->useFramePixels);
            for (const Drawn& d : drawn) drawnRecords += int64_t(d.records.size());
            expectSameDrawn(drawn, drawnAfresh(*s));
            if (HasFailure()) return;
        }
        s->destroy();
    });
    EXPECT_GT(compared, 1000);
    EXPECT_GT(drawnRecords, 10000);
}

// A sprite whose copy nothing reads held to a twin whose copy a game holds from the start, given
// the same deeds over seeded random runs (animations played and stepped, frame indices and frames
// of other sheets set, clipping rectangles, the sprite's and the animation's flips, frame pixels
// on and off, the copy painted, the graphic resized, the collection's frames written and then
// shown or not, the copy read and written by the game), within an event and outside one. After
// every deed both draw the same records and flips, and where the game reads the sprite's copy it
// is the twin's bit for bit: a frame change that treats a copy nothing has read in a way of its
// own (referring to the collection's frame until the copy is asked for, say) must still give
// what the copy made at the change gives, a write into the collection's frame after the change
// included.
TEST_F(VorFrameChangeSweepTest, TheFrameShownDrawsAsTheCopyAlwaysMadeWould) {
    int64_t compared = 0, reads = 0, drawnRecords = 0;
    sweepSeeds({5u, 11u, 20261226u, 8u}, [&](std::mt19937_64& random) {
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        const std::vector<Sheet> sheets = {atlas(64, 32, 0), atlas(64, 32, 0.5), grid(32, 16), grid(24, 24)};
        Ref<VorSprite> s, twin;
        // A position drawn at random (an animation played from a random frame) draws the same
        // for both.
        auto both = [&](const std::function<void(VorSprite&)>& deed) {
            const int32_t seed = 1 + below(1000000);
            for (VorSprite* t : {s.get(), twin.get()}) {
                if (VorG::random) VorG::random->set_currentSeed(seed);
                deed(*t);
            }
        };
        auto remake = [&] {
            if (s) s->destroy(), twin->destroy();
            const Sheet& sheet = sheets[std::size_t(below(int(sheets.size())))];
            const double x = 100 + below(40), y = 50 + below(40);
            s = make<VorSprite>(x, y);
            twin = make<VorSprite>(x, y);
            s->set_frames(sheet.frames);
            twin->set_frames(sheet.frames);
            // The twin's copy is a frame the game holds: its every frame change copies.
            twin->_frame = make<VorFrame>();
            twin->resetFrame();
            std::vector<int32_t> run, once;
            for (int i = 0; i < 6; ++i) run.push_back(below(s->numFrames));
            for (int i = 0; i < 4; ++i) once.push_back(below(s->numFrames));
            both([&](VorSprite& t) {
                t.animation->add("run", run, 12, true);
                t.animation->add("once", once, 30, false, true, false);
                t.animation->play(std::string("run"));
            });
        };
        remake();
        for (int step = 0; step < 500; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int deed = below(20);
            SCOPED_TRACE("deed " + std::to_string(deed));
            // Every number a deed uses is drawn once, for both.
            const int pick = below(1000), choice = below(8), other = below(int(sheets.size()));
            const bool flag = below(2) == 0;
            auto frameOf = [&](const Ref<VorFramesCollection>& c) { return c->frames[std::size_t(pick) % c->frames.size()]; };
            switch (deed) {
                case 0:
                    both([&](VorSprite& t) {
                        t.animation->play(std::string(flag ? "run" : "once"), choice < 4, choice % 3 == 0, choice % 3 - 1);
                    });
                    break;
                case 1:
                case 2:
                case 3: {
                    const double e = std::vector<double>{1.0 / 60, 0.05, 0.1, 0.3}[std::size_t(choice % 4)];
                    both([&](VorSprite& t) { t.update(e); });
                    break;
                }
                case 4: both([&](VorSprite& t) { t.animation->set_frameIndex(pick % (t.numFrames + 2)); }); break;
                case 5: both([&](VorSprite& t) { t.set_frame(frameOf(t.frames)); }); break;
                case 6:
                    // A frame of another sheet (another graphic than the sprite's).
                    both([&](VorSprite& t) { t.set_frame(frameOf(sheets[std::size_t(other)].frames)); });
                    break;
                case 7:
                    if (flag) both([](VorSprite& t) { t.set_frame(nullptr); });
                    else both([&](VorSprite& t) { t.setFrames(sheets[std::size_t(other)].frames, choice < 4); });
                    break;
                case 8: {
                    // The graphic resized; half the time a frame is shown after it, else the copy
                    // read later still has the texture coordinates of the size at its change.
                    auto graphic = s->frames->get_parent();
                    if (graphic)
                        graphic->set_bitmap(make<BitmapData>(64 + 16 * (choice % 3), 32 + 16 * (choice % 2), true,
                                                             0xFF000000u));
                    if (flag) both([&](VorSprite& t) { t.set_frame(frameOf(t.frames)); });
                    break;
                }
                case 9: {
                    const bool clip = !s->clipRect;
                    both([&](VorSprite& t) {
                        t.set_clipRect(clip ? VorRect::get(choice % 3, choice % 2, 3 + choice, 2 + choice % 5) : nullptr);
                    });
                    break;
                }
                case 10:
                    if (choice < 3) both([&](VorSprite& t) { t.set_flipX(!t.flipX); });
                    else if (choice < 5) both([&](VorSprite& t) { t.set_flipY(!t.flipY); });
                    else
                        both([&](VorSprite& t) {
                            if (auto* a = t.animation->_curAnim.get()) a->flipX = !a->flipX;
                        });
                    break;
                case 11: {
                    // A frame of the collection written directly (the two share it), then a frame
                    // shown: the written one or another.
                    Ref<VorFrame> f = frameOf(s->frames);
                    switch (choice) {
                        case 0: f->offset->set(f->offset->x + 0.5, f->offset->y); break;
                        case 1: f->sourceSize->set(f->sourceSize->x + 1, f->sourceSize->y); break;
                        case 2: if (f->frame) f->frame->y += 1; break;
                        case 3: f->flipY = !f->flipY; break;
                        case 4: f->tileMatrix[4] += 2; break;
                        case 5: if (f->uv) f->uv->x = -1; break;
                        case 6: f->type = f->type == VorFrameType::EMPTY ? VorFrameType::REGULAR : VorFrameType::EMPTY; break;
                        default: f->cacheFrameMatrix(); break;
                    }
                    const std::size_t at = std::size_t(pick / 7) % s->frames->frames.size();
                    both([&](VorSprite& t) { t.set_frame(flag ? f : t.frames->frames[at]); });
                    break;
                }
                case 12:
                case 13: {
                    // The game reads the copy: the twin's, bit for bit (each sprite's frame pixels
                    // are a graphic of its own).
                    ++reads;
                    ASSERT_TRUE(s->_frame && twin->_frame);
                    const bool ownGraphics = s->_frameGraphic || twin->_frameGraphic;
                    EXPECT_EQ(copyState(*s->_frame, !ownGraphics), copyState(*twin->_frame, !ownGraphics));
                    if (deed == 13) {
                        // And writes into it.
                        both([&](VorSprite& t) {
                            VorFrame& copy = *t._frame;
                            switch (choice % 4) {
                                case 0: copy.flipX = !copy.flipX; break;
                                case 1: copy.tileMatrix[5] += 3; break;
                                case 2: if (copy.frame) copy.frame->width -= 1; break;
                                default: copy.offset->x += 1; break;
                            }
                        });
                        if (flag) both([&](VorSprite& t) { t.set_frame(frameOf(t.frames)); });
                    }
                    break;
                }
                case 14:
                    both([](VorSprite& t) { t.set_useFramePixels(!t.useFramePixels); });
                    if (flag) both([&](VorSprite& t) { t.set_frame(frameOf(t.frames)); });
                    break;
                case 15: {
                    // The copy painted (drawFrame), and a pixel asked for (pixelsOverlapPoint).
                    both([](VorSprite& t) { t.drawFrame(); });
                    const double px = s->x + choice, py = s->y + pick % 9;
                    EXPECT_EQ(s->pixelsOverlapPoint(VorPoint::get(px, py), 1),
                              twin->pixelsOverlapPoint(VorPoint::get(px, py), 1));
                    if (flag) both([&](VorSprite& t) { t.set_frame(frameOf(t.frames)); });
                    break;
                }
                case 16: both([&](VorSprite& t) { t.origin->set(choice, pick % 5); }); break;
                case 17: both([](VorSprite& t) { t.resetFrame(); }); break;
                case 18: {
                    // The collection's frame the two show written directly, and no frame shown
                    // after: each draws, and its copy holds, what its frame change gave it.
                    if (!s->frame) break;
                    VorFrame& f = *s->frame;
                    switch (choice) {
                        case 0: f.offset->set(f.offset->x + 1, f.offset->y), f.cacheFrameMatrix(); break;
                        case 1: if (f.frame) f.frame->x += 1; break;
                        case 2: f.flipY = !f.flipY; break;
                        case 3: f.tileMatrix[5] -= 2; break;
                        case 4: f.type = f.type == VorFrameType::EMPTY ? VorFrameType::REGULAR : VorFrameType::EMPTY; break;
                        case 5: f.sourceSize->set(f.sourceSize->x + 2, f.sourceSize->y); break;
                        case 6: if (f.uv) f.uv->width = 2; break;
                        default: f.name = "written"; break;
                    }
                    break;
                }
                default: remake(); break;
            }
            ASSERT_TRUE(s->_frame && twin->_frame);
            ASSERT_EQ(s->frame, twin->frame);
            EXPECT_EQ(s->frameWidth, twin->frameWidth);
            EXPECT_EQ(s->frameHeight, twin->frameHeight);
            EXPECT_EQ(s->checkFlipX(), twin->checkFlipX());
            EXPECT_EQ(s->checkFlipY(), twin->checkFlipY());
            const auto drawn = drawnBy(*s, s->useFramePixels);
            for (const Drawn& d : drawn) drawnRecords += int64_t(d.records.size());
            expectSameDrawn(drawn, drawnBy(*twin, twin->useFramePixels));
            ++compared;
            if (HasFailure()) return;
        }
        s->destroy();
        twin->destroy();
    });
    EXPECT_EQ(compared, 2000);
    EXPECT_GT(reads, 100);
    EXPECT_GT(drawnRecords, 10000);
}

// A frame of a collection written directly reaches a sprite showing it at its next frame change
// only: until then the sprite draws, and its copy holds, what the change gave it, whether or not
// anything read the copy before the write.
TEST_F(VorFrameChangeSweepTest, AWriteIntoTheFrameShownReachesTheSpriteAtItsNextFrameChange) {
    struct Write {
        const char* name;
        std::function<void(VorFrame&)> write;
    };
    const std::vector<Write> writes = {
        {"offset, matrices cached", [](VorFrame& f) { f.offset->set(3, 1), f.cacheFrameMatrix(); }},
        {"region", [](VorFrame& f) { f.frame->x += 8; }},
        {"flips", [](VorFrame& f) { f.flipX = !f.flipX; }},
        {"tile matrix", [](VorFrame& f) { f.tileMatrix[4] += 2; }},
        {"type", [](VorFrame& f) { f.type = VorFrameType::EMPTY; }},
        {"texture coordinates", [](VorFrame& f) { f.uv->x = 0.5; }},
        {"destroyed, as its collection's destroy does", [](VorFrame& f) { f.destroy(); }},
    };
    for (const Write& w : writes) {
        for (const bool readFirst : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (readFirst ? ", the copy read first" : ""));
            const Sheet sheet = grid(32, 16);
            auto s = make<VorSprite>(40, 20);
            s->set_frames(sheet.frames);
            s->set_frame(sheet.frames->frames[1]);
            VorFrame& shown = *s->frame;
            const std::vector<uint64_t> copied = copyOf(shown);
            const std::vector<Drawn> drawn = drawnBy(*s, false);
            ASSERT_FALSE(drawn.empty());
            if (readFirst) {
                EXPECT_EQ(copyState(*s->_frame), copied);
            }
            w.write(shown);
            expectSameDrawn(drawnBy(*s, false), drawn);
            EXPECT_EQ(copyState(*s->_frame), copied);
            s->set_frame(sheet.frames->frames[2]);
            if (shown.frame) {
                // Shown again, the frame gives what it holds now.
                s->set_frame(s->frames->frames[1]);
                EXPECT_EQ(copyState(*s->_frame), copyOf(shown));
                expectSameDrawn(drawnBy(*s, false), drawnAfresh(*s));
            }
            s->destroy();
        }
    }
}

}  // namespace frame_change_sweep

// The controller's step of most frames (the sprite's test read from the reference first, the
// timer's common step with the delay tested on its bits, a step past the delay handed straight
// to the animation's rest of update) held to the animation's whole update written as one call,
// which takes none of them: a twin whose animations' update is stepPastDelay alone, so the
// controller sends it the general way. Over seeded random runs of steps of every kind of number,
// with the timer, delay, flags, frame list and current animation written directly and the
// controller's sprite let go of, reset or replaced, within an event and outside one, each step's
// playback, timer bits, shown frame, callbacks and controller state are the twin's.
namespace animation_step_sweep {

using voruda::VorG;
using voruda::animation::VorAnimationController;

uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

// Its class does not keep VorAnimation's update: the controller calls it through the table.
struct WholeStepAnimation : VorAnimation {
    void update(double elapsed) override { stepPastDelay(elapsed); }
};

struct Twin {
    Ref<VorSprite> sprite;
    Ref<VorSprite> other;
    Ref<VorAnimationController> controller;
    std::vector<std::string> log;
};

Ref<VorSprite> sheetSprite() {
    auto s = make<VorSprite>();
    s->loadGraphic(Value(make<BitmapData>(32, 4, true, 0xFF000000u)), true, 4, 4);
    return s;
}

void makeTwin(Twin& t, bool whole, const std::vector<int32_t>& a, const std::vector<int32_t>& b, int32_t rate) {
    t.sprite = sheetSprite();
    t.other = sheetSprite();
    t.controller = t.sprite->animation;
    t.log.clear();
    auto& c = *t.controller;
    for (const auto& [name, list, looped] :
         {std::tuple{"a", a, true}, std::tuple{"b", b, false}}) {
        if (whole)
            c._animations->set(name, make<WholeStepAnimation>(t.controller, std::optional<std::string>(name),
                                                              std::make_shared<std::vector<int32_t>>(list), rate,
                                                              looped));
        else
            c.add(name, list, rate, looped);
    }
    std::vector<std::string>* log = &t.log;
    c.callback = [log](const std::optional<std::string>& n, int32_t number, int32_t index) {
        log->push_back(n.value_or("null") + " " + std::to_string(number) + " " + std::to_string(index));
    };
    c.finishCallback = [log](const std::optional<std::string>& n) { log->push_back("finish " + n.value_or("null")); };
    c.play(std::string("a"));
}

std::vector<uint64_t> stateOf(const Twin& t) {
    const auto& c = *t.controller;
    std::vector<uint64_t> out = {uint64_t(uint32_t(c.frameIndex)), c._animations != nullptr, c._curAnim != nullptr,
                                 c._sprite.expired()};
    if (const VorAnimation* a = c._curAnim.get()) {
        out.insert(out.end(), {uint64_t(uint32_t(a->curFrame)), uint64_t(uint32_t(a->curIndex)), a->finished,
                               a->paused, a->reversed, bits(a->_frameTimer), bits(a->delay), a->frames != nullptr});
    }
    if (auto s = c._sprite.lock(); s && s->frame && s->frame->frame) out.push_back(bits(s->frame->frame->x));
    return out;
}

class VorAnimationStepSweepTest : public frame_change_path::VorFrameChangePathTest {};

TEST_F(VorAnimationStepSweepTest, TheControllersStepIsTheWholeUpdate) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // (A delay written below 0, or too small for a step to move the timer, or an infinite timer,
    // steps for ever or nearly: they are left out.)
    const std::vector<double> steps = {1.0 / 60, 1.0 / 60, 0.05, 0.1, 0.3, 0, -0.0, -0.05, 5e-324, -5e-324,
                                       kNaN, kInf, -kInf, 2.5};
    const std::vector<double> delays = {0, -0.0, kNaN, kInf, 0.05, 0.1, 1.0 / 30};
    const std::vector<double> timers = {0, -0.0, kNaN, -kInf, 0.099, 0.1, -1, 5e-324};
    int64_t steppedPast = 0, compared = 0;
    frame_change_sweep::sweepSeeds({1u, 93u, 4u, 20261225u}, [&](std::mt19937_64& random) {
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        auto any = [&](const std::vector<double>& v) { return v[std::size_t(below(int(v.size())))]; };
        Twin twins[2];
        auto remake = [&] {
            std::vector<int32_t> a, b;
            for (int i = 0, n = 1 + below(6); i < n; ++i) a.push_back(below(9) - 1);
            for (int i = 0, n = 1 + below(4); i < n; ++i) b.push_back(below(8));
            const int32_t rate = std::vector<int32_t>{10, 12, 30, 0, 60}[std::size_t(below(5))];
            makeTwin(twins[0], false, a, b, rate);
            makeTwin(twins[1], true, a, b, rate);
        };
        remake();
        for (int step = 0; step < 1500; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int deed = below(27);
            SCOPED_TRACE("deed " + std::to_string(deed));
            // The deed's numbers are drawn once and given to both twins.
            const double e = any(steps), d = any(delays), timer = any(timers);
            const int choice = below(12), frame = below(10) - 2;
            const bool flag = below(2) == 0;
            const std::size_t logged = twins[0].log.size();
            // A position drawn at random (a negative start or frame) draws the same for both.
            const int32_t randomSeed = 1 + below(1000000);
            for (Twin& t : twins) {
                if (VorG::random) VorG::random->set_currentSeed(randomSeed);
                auto& c = *t.controller;
                VorAnimation* a = c._curAnim.get();
                if (deed < 12) {
                    c.update(e);
                } else if (deed < 14) {
                    if (t.sprite && t.sprite->animation == t.controller) t.sprite->update(e);
                    else c.update(e);
                } else if (deed < 18) {
                    if (!a) continue;
                    // A timer that grew while nothing was due (a delay of NaN or infinity) is
                    // brought back before the delay may become finite: past it, every delay of
                    // it is a frame.
                    a->_frameTimer = std::min(a->_frameTimer, 1.0);
                    switch (choice) {
                        case 0:
                        case 1:
                            // Then often a step back in time, which stays within any delay but 0.
                            a->delay = d;
                            if (flag) c.update(-0.05);
                            break;
                        case 2: case 3: a->_frameTimer = timer; break;
                        case 4: a->finished = !a->finished; break;
                        case 5: a->paused = !a->paused; break;
                        case 6: a->frames = flag ? nullptr : std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{2, 5}); break;
                        case 7: a->looped = !a->looped; break;
                        case 8: a->reversed = !a->reversed; break;
                        case 9: a->set_frameRate(frame * 7); break;
                        case 10: a->curFrame = frame; break;
                        default: a->_frameTimer = a->delay; break;
                    }
                } else if (deed < 21) {
                    switch (choice % 6) {
                        case 0: c.play(std::string(flag ? "a" : "b"), frame > 3, frame % 2 != 0, frame); break;
                        case 1: c.stop(); break;
                        case 2: c.pause(); break;
                        case 3: c.resume(); break;
                        case 4: c.reverse(); break;
                        default: c.set_frameIndex(frame); break;
                    }
                } else if (deed < 22) {
                    c._curAnim = flag ? nullptr : c.getByName(choice % 2 ? "a" : "b");
                } else if (deed < 23) {
                    // The controller's sprite let go of (the controller held here), its reference
                    // reset, or another sprite put in its place, directly.
                    switch (choice % 6) {
                        case 0: t.sprite = nullptr; break;
                        case 1: c._sprite.reset(); break;
                        case 2: c._sprite = t.other; break;
                        default: c.play(std::string("a"), true); break;
                    }
                } else {
                    if (&t == &twins[0]) remake();
                    break;
                }
            }
            const auto fast = stateOf(twins[0]);
            const auto whole = stateOf(twins[1]);
            ASSERT_EQ(fast, whole);
            ASSERT_EQ(twins[0].log, twins[1].log);
            ++compared;
            // Steps that showed a frame.
            if (deed < 14 && twins[0].log.size() > logged) ++steppedPast;
            if (twins[0].log.size() > 200) twins[0].log.clear(), twins[1].log.clear();
        }
        for (Twin& t : twins) {
            if (t.sprite) t.sprite->destroy();
            t.other->destroy();
            t.controller->destroy();
        }
    });
    EXPECT_EQ(compared, 6000);
    EXPECT_GT(steppedPast, 300);
}

}  // namespace animation_step_sweep
