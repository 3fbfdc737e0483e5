/*
 * Drives a sprite's animation controller on real sprites cut from small in-memory bitmaps: a test
 * registers frame lists, plays and steps them, then reads back the frame index, the current
 * animation and the callback log. The fixture starts a game before each test, and its helpers
 * record the sprites they build so that teardown can destroy them before the game ends. Lists hold
 * indices into the sprite's frames, so a position in a list and the frame index it selects are
 * different numbers. The last tests cover lifetime: a controller outliving its sprite, and
 * callbacks that destroy or release the sprite mid-call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Function.h"
#include "runtime/Value.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/animation/VorPrerotatedAnimation.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRandom.h"
#include "voruda/math/VorRect.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorSprite;
using voruda::animation::VorAnimation;
using voruda::animation::VorAnimationController;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorFramesCollection;
using voruda::graphics::frames::VorTileFrames;
using Frames = std::vector<int32_t>;

namespace {

// Shared by the game's generator and by a second one built in the callback test, which repeats the
// draw to learn which random frame to expect.
constexpr int32_t kControllerSeed = 777;

class VorAnimationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        // A fresh generator for each test makes the first draw independent of the tests that ran
        // before.
        VorG::random = make<voruda::math::VorRandom>(kControllerSeed);
    }
    void TearDown() override {
        // Sprites go before the game they were made in. A sprite that a callback already destroyed
        // is destroyed a second time here, so destroy must accept repeated calls.
        for (auto& s : sprites) s->destroy();
        testsupport::endCameraGame();
    }

    // Adds a second owner and hands the same sprite back. A kept sprite therefore survives the
    // test dropping its own reference, which matters wherever a test needs the sprite to be really
    // freed.
    Ref<VorSprite> keep(Ref<VorSprite> s) {
        sprites.push_back(s);
        return s;
    }
    // count unnamed 4 × 4 frames in a strip.
    Ref<VorSprite> strip(int count) {
        // Frame indices run from left to right: strip(5) makes a 20 × 4 bitmap with frames 0 to 4.
        auto s = keep(make<VorSprite>());
        s->loadGraphic(Value(make<BitmapData>(4 * count, 4, true, 0xFF000000u)), true, 4, 4);
        return s;
    }
    // One 4 × 4 frame per name, in the given order.
    Ref<VorSprite> named(const std::vector<std::string>& names) {
        // A name's position in the list is its frame index: the third name is cut at x = 8 and
        // becomes frame 2. The pattern tests rely on this to work out their expected indices.
        auto bmp = make<BitmapData>(4 * static_cast<int>(names.size()), 4, true, 0xFF000000u);
        auto collection = make<VorFramesCollection>(VorGraphic::fromBitmapData(bmp), nullptr);
        for (std::size_t i = 0; i < names.size(); ++i)
            collection->addAtlasFrame(voruda::math::VorRect::get(4.0 * i, 0, 4, 4),
                                      voruda::math::VorPoint::get(4, 4),
                                      voruda::math::VorPoint::get(), names[i]);
        auto s = keep(make<VorSprite>());
        s->set_frames(collection);
        return s;
    }
    // A missing animation and one whose list is gone both read as empty, so a test that must tell
    // them apart checks the animation itself.
    static Frames framesOf(const Ref<VorAnimation>& a) {
        return a && a->frames ? *a->frames : Frames{};
    }
    // Just over one delay of the current animation.
    static void step(const Ref<VorSprite>& s) {
        // The small excess carries the timer past the delay without depending on how an exact tie
        // is rounded or compared, and is far too small to reach a second frame. There must be a
        // current animation, as it is dereferenced unchecked.
        s->animation->update(s->animation->_curAnim->delay * 1.0001);
    }

    std::vector<Ref<VorSprite>> sprites;
};

}  // namespace

TEST_F(VorAnimationControllerTest, AddDropsIndicesAtOrAboveTheFrameCountIntoACopy) {
    auto s = strip(4);
    auto& c = *s->animation;
    auto given = std::make_shared<Frames>(Frames{0, 1, 2, 9});
    // The strip has frames 0 to 3, so 9 is dropped. The shorter list is a new vector, which leaves
    // the caller's own list with its four entries.
    c.add("filtered", given);
    EXPECT_EQ(framesOf(c.getByName("filtered")), (Frames{0, 1, 2}));
    EXPECT_NE(c.getByName("filtered")->frames, given);
    EXPECT_EQ(*given, (Frames{0, 1, 2, 9}));

    // Only the upper bound is checked, so -1 stays. With nothing to drop no copy is made, and the
    // animation shares the caller's vector: a later change to that vector would reach the
    // animation.
    auto kept = std::make_shared<Frames>(Frames{0, -1, 1});
    c.add("shared", kept, 12, false, true, true);
    auto shared = c.getByName("shared");
    EXPECT_EQ(shared->frames, kept);
    EXPECT_EQ(shared->frameRate, 12);
    EXPECT_FALSE(shared->looped);
    EXPECT_TRUE(shared->flipX && shared->flipY);

    // When filtering leaves no index, no animation is stored under the name, and playing that name
    // is the same as playing an unknown one.
    c.add("none", Frames{7, 8});
    EXPECT_FALSE(c.getByName("none"));
    c.play("none");
    EXPECT_FALSE(c._curAnim);

    // A sprite with no graphic has a frame count of zero, so 0 and 3 are both at or above it and
    // go, while the negative indices pass.
    auto bare = keep(make<VorSprite>());
    bare->animation->add("negatives", Frames{-2, 0, 3, -1});
    EXPECT_EQ(framesOf(bare->animation->getByName("negatives")), (Frames{-2, -1}));
    bare->animation->addByPrefix("p", "");
    EXPECT_FALSE(bare->animation->getByName("p"));
}

TEST_F(VorAnimationControllerTest, CollectsFramesByNamePatternAndPrefix) {
    // Frame indices by position: run2 is 0, run10 is 1, run1 is 2, idle0 is 3, a07 is 4, a7 is 5
    // and walk is 6.
    auto s = named({"run2.png", "run10.png", "run1.png", "idle0.png", "a07.png", "a7.png", "walk"});
    auto& c = *s->animation;
    // Matches are ordered by the number in the name, not by text or sheet position: 1, 2, 10 give
    // frames 2, 0, 1. Text order would put run10 before run2.
    c.addByPrefix("run", "run");
    // Names are looked up in the order given and a missing one is skipped, which gives 3, 2.
    c.addByNames("names", {"idle0.png", "missing", "run1.png"});
    // String indices are matched as text, so "7" finds a7.png (5) and "07" finds a07.png (4),
    // while "9" finds nothing.
    c.addByStringIndices("strings", "a", {"7", "9", "07"}, ".png");
    // Numbers here are parts of names, not frame indices: 10 finds run10.png (1), 3 finds nothing
    // and 1 finds run1.png (2).
    c.addByIndices("indices", "run", {10, 3, 1}, ".png");
    c.addByPrefix("nothing", "jump");
    // A name without an extension can still be found by its prefix.
    c.addByPrefix("noDot", "wal");
    struct Case {
        const char* name;
        Frames frames;
    };
    for (const Case& k : {Case{"run", {2, 0, 1}}, Case{"names", {3, 2}}, Case{"strings", {5, 4}},
                          Case{"indices", {1, 2}}, Case{"nothing", {}}, Case{"noDot", {6}}})
        EXPECT_EQ(framesOf(c.getByName(k.name)), k.frames) << k.name;

    EXPECT_EQ(c.findSpriteFrame("a", 7, ".png"), 4);  // "a07.png" reads 7 and comes first
    EXPECT_EQ(c.findSpriteFrame("run", 10, ".png"), 1);
    EXPECT_EQ(c.findSpriteFrame("a", 8, ".png"), -1);

    // Appending filters as adding does: with seven frames, 99 goes while 6 and -1 stay.
    c.append("run", {6, 99, -1});
    c.appendByNames("run", {"a7.png"});
    c.appendByPrefix("run", "idle");
    // The 2 selects run2.png, which is frame 0, so it is 0 that joins the list.
    c.appendByIndices("run", "run", {2}, ".png");
    c.appendByStringIndices("run", "a", {"07"}, ".png");
    // Appending to an unknown name does not create the animation.
    c.append("unknown", {0});
    EXPECT_EQ(framesOf(c.getByName("run")), (Frames{2, 0, 1, 6, -1, 5, 3, 0, 4}));
    EXPECT_FALSE(c.getByName("unknown"));
}

TEST_F(VorAnimationControllerTest, RemoveAndReplace) {
    auto s = strip(4);
    auto& c = *s->animation;
    c.add("a", Frames{0, 1});
    c.add("b", Frames{2, 3});
    auto a = c.getByName("a");
    // Removal also destroys the animation, which the reference taken beforehand shows: the object
    // is still there but its frame list is gone.
    c.remove("a");
    EXPECT_FALSE(c.getByName("a"));
    EXPECT_FALSE(a->frames);
    c.play("a");
    EXPECT_FALSE(c._curAnim);

    // The current animation removed is no longer current, so the next update has nothing to do.
    c.play("b");
    auto b = c._curAnim;
    c.remove("b");
    EXPECT_FALSE(c._curAnim);
    // With no current animation the controller counts as finished.
    EXPECT_TRUE(c.get_finished());
    c.update(1.0);
    EXPECT_FALSE(b->frames);

    // A taken name: only the map entry changes. The animation stored before is not destroyed
    // and, being current, plays on until the next play.
    c.add("c", Frames{0, 1, 2});
    auto old = c.getByName("c");
    c.play("c");
    c.add("c", {3, 2});
    EXPECT_EQ(framesOf(old), (Frames{0, 1, 2}));
    EXPECT_EQ(c._curAnim, old);
    EXPECT_EQ(framesOf(c.getByName("c")), (Frames{3, 2}));
    // The replaced animation is still the one being stepped: position 1 of 0, 1, 2 gives frame 1,
    // where the new list would have given 2.
    step(s);
    EXPECT_EQ(c.frameIndex, 1);
    // Although the name has not changed, the stored animation is a different object now, so it
    // starts from its own first frame, 3.
    c.play("c");
    EXPECT_EQ(c._curAnim, c.getByName("c"));
    EXPECT_EQ(c.frameIndex, 3);
    step(s);
    EXPECT_EQ(c.frameIndex, 2);
    // The old animation stays where its single step left it, as updates now go to the new one.
    EXPECT_EQ(old->curFrame, 1);
    c.remove("missing");
}

TEST_F(VorAnimationControllerTest, FrameIndexTakesATruncatingRemainder) {
    auto s = strip(5);
    auto& c = *s->animation;
    EXPECT_EQ(c.frameIndex, 0);
    struct Case {
        int32_t given;
        int32_t index;
        int32_t shown;  // position of the sprite's frame
    };
    // With five frames, 7 gives 2 and 10 gives 0. The remainder keeps the sign of the input, so -7
    // gives -2, and a negative index shows the first frame. Putting -1 right after 4 proves that
    // frame 0 is really selected and not just left over.
    for (Case k :
         {Case{7, 2, 2}, Case{4, 4, 4}, Case{-1, -1, 0}, Case{-7, -2, 0}, Case{10, 0, 0}}) {
        EXPECT_EQ(c.set_frameIndex(k.given), k.index) << k.given;
        EXPECT_EQ(c.frameIndex, k.index) << k.given;
        EXPECT_EQ(s->frame, s->frames->frames[static_cast<std::size_t>(k.shown)]) << k.given;
    }

    auto bare = keep(make<VorSprite>());
    EXPECT_EQ(bare->animation->set_frameIndex(3), -1);

    // A collection without frames has nothing to select.
    auto empty = make<VorFramesCollection>(
        VorGraphic::fromBitmapData(make<BitmapData>(4, 4, true, 0u)), nullptr);
    auto e = keep(make<VorSprite>());
    e->set_frames(empty);
    // A count of zero cannot serve as a divisor, so this case has to be settled before the
    // remainder is taken.
    EXPECT_EQ(e->animation->set_frameIndex(3), -1);
    EXPECT_FALSE(e->frame);
}

TEST_F(VorAnimationControllerTest, CallbacksFireForEveryFrameThenTheFinish) {
    auto s = strip(5);
    auto& c = *s->animation;
    std::vector<std::string> log;
    // Each entry holds the animation name, the position in its list and the frame index. The name
    // is absent when no animation is current.
    c.callback = [&log](const std::optional<std::string>& name, int32_t number, int32_t index) {
        log.push_back(name.value_or("null") + " " + std::to_string(number) + " " +
                      std::to_string(index));
    };
    c.finishCallback = [&log](const std::optional<std::string>& name) {
        log.push_back("finish " + name.value_or("null"));
    };

    c.add("loop", Frames{4, 2, 3}, 10);
    c.play("loop");
    // Playing reports the first frame at once, so three steps give four entries, the last being
    // the wrap back to position 0.
    for (int i = 0; i < 3; ++i) step(s);
    EXPECT_EQ(log, (std::vector<std::string>{"loop 0 4", "loop 1 2", "loop 2 3", "loop 0 4"}));

    log.clear();
    c.add("once", Frames{1, 3}, 10, false);
    c.play("once");
    // A single update can cross several frames: the first delay moves to position 1, the second
    // runs past the end, and the remaining half delay changes nothing more.
    c.update(c._curAnim->delay * 2.5);
    // The end frame is assigned once more when the animation steps past it, then the finish comes.
    EXPECT_EQ(log, (std::vector<std::string>{"once 0 1", "once 1 3", "once 1 3", "finish once"}));
    EXPECT_TRUE(c.get_finished());

    log.clear();
    c.randomFrame();
    // A second generator with the same seed repeats the controller's draw, provided nothing else
    // in this test draws from the game's generator first. The bounds include both ends, 0 to 4 for
    // five frames.
    int32_t drawn = make<voruda::math::VorRandom>(kControllerSeed)->int_(0, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"null " + std::to_string(drawn) + " " +
                                             std::to_string(drawn)}));
    EXPECT_FALSE(c._curAnim);
}

TEST_F(VorAnimationControllerTest, PlayByName) {
    auto s = strip(6);
    auto& c = *s->animation;
    c.add("walk", Frames{0, 1, 2}, 10);
    c.add("flipped", Frames{3, 4}, 10, true, true);

    c.play("walk");
    step(s);
    // An unknown name leaves the running animation as it was.
    c.play("unknown");
    EXPECT_EQ(c.get_name(), std::optional<std::string>("walk"));
    c.play("walk");  // running, same direction: not restarted
    EXPECT_EQ(c._curAnim->curFrame, 1);
    c.play("walk", true);
    EXPECT_EQ(c._curAnim->curFrame, 0);
    // The requested start position 2 is ignored too, because without force a running animation is
    // not restarted.
    c.play("walk", false, false, 2);
    EXPECT_EQ(c._curAnim->curFrame, 0);
    // Played in reverse, the default start is counted from the end of the list, so the first frame
    // shown is 2.
    c.play("walk", true, true);
    EXPECT_EQ(c.frameIndex, 2);

    // Different flips mark the sprite dirty. The same flips do not, though any frame change does
    // (so the last case plays the running animation again, which changes no frame).
    struct Case {
        const char* name;
        bool dirty;
    };
    for (Case k :
         {Case{"flipped", true}, Case{"flipped", true}, Case{"walk", true}, Case{"walk", false}}) {
        s->dirty = false;
        // The flag is cleared before each play so that a case sees only its own effect. Repeating
        // the mirrored animation still marks the sprite dirty, while repeating the unmirrored one
        // does not.
        c.play(k.name);
        EXPECT_EQ(s->dirty, k.dirty) << k.name;
        EXPECT_EQ(c.frameIndex, (*c._curAnim->frames)[0]) << k.name;
    }

    // The reference is taken first because playing no name clears the current animation, and the
    // stopped one must still be inspected.
    auto walk = c._curAnim;
    c.play(std::nullopt);
    EXPECT_FALSE(c._curAnim);
    EXPECT_TRUE(walk->finished && walk->paused);
    EXPECT_TRUE(c.get_finished());
    // Without a current animation the two states differ: finished reads true but paused reads
    // false.
    EXPECT_FALSE(c.get_paused());
    EXPECT_FALSE(c.get_name());
}

TEST_F(VorAnimationControllerTest, PropertiesByName) {
    auto s = named({"f0", "f1", "f2", "f3"});
    auto& c = *s->animation;
    c.add("walk", Frames{2, 3}, 10);
    c.add("idle", Frames{1}, 10);

    // Setting the name by property plays that animation, so the index moves to the first entry of
    // its list.
    c.setProperty("name", Value("walk"));
    EXPECT_EQ(c.frameIndex, 2);
    c.setProperty("paused", Value(true));
    EXPECT_TRUE(c._curAnim->paused);
    EXPECT_TRUE(c.getProperty("paused").asBool());
    c.setProperty("paused", Value(false));
    EXPECT_FALSE(c._curAnim->paused);
    // Setting finished jumps to the last entry of the list, frame 3, rather than just raising a
    // flag.
    c.setProperty("finished", Value(true));
    EXPECT_EQ(c.frameIndex, 3);
    EXPECT_TRUE(c.getProperty("finished").asBool());
    EXPECT_EQ(c.getProperty("frameName").asString(), "f3");

    // curAnim plays before it becomes current: the sprite keeps its frame until the next step.
    auto idle = c.getByName("idle");
    c.setProperty("curAnim", Value(idle));
    EXPECT_EQ(c._curAnim, idle);
    EXPECT_EQ(c.frameIndex, 3);
    EXPECT_FALSE(idle->paused);

    // Choosing a frame by name drops the current animation, while an unknown name below changes
    // nothing.
    c.setProperty("frameName", Value("f1"));
    EXPECT_EQ(c.frameIndex, 1);
    EXPECT_FALSE(c._curAnim);
    c.setProperty("frameName", Value("missing"));
    EXPECT_EQ(c.frameIndex, 1);
    // The property goes through the setter, so 6 wraps over four frames to 2.
    c.setProperty("frameIndex", Value(6));
    EXPECT_EQ(c.frameIndex, 2);
    EXPECT_EQ(c.getProperty("frames").asInt(), 4);
    // A field write skips the setter: the stored index becomes 0 but the sprite goes on showing
    // f2.
    c.setField("frameIndex", Value(0));
    EXPECT_EQ(s->frame->name, std::optional<std::string>("f2"));

    // Callbacks given as function values.
    std::vector<std::string> calls;
    // A function value receives its arguments as a list of values, in the same order as the typed
    // callback: name, position, frame index. An absent name arrives as null.
    c.setField("callback", Value(runtime::Function::make([&calls](const runtime::Values& args) {
                   calls.push_back(args[0].isNull() ? "null" : args[0].asString());
                   calls.push_back(std::to_string(args[1].asInt()) + " " +
                                   std::to_string(args[2].asInt()));
                   return Value();
               })));
    c.setField("finishCallback",
               Value(runtime::Function::make([&calls](const runtime::Values& args) {
                   calls.push_back("finish " + args[0].asString());
                   return Value();
               })));
    c.play("walk", true);
    // Finishing first assigns the last frame, which runs the frame callback with position 1 and
    // frame 3, and only then reports the finish.
    c.finish();
    EXPECT_EQ(calls, (std::vector<std::string>{"walk", "0 2", "walk", "1 3", "finish walk"}));
}

TEST_F(VorAnimationControllerTest, CopyFromTakesAnimationsAndFrameIndex) {
    auto source = strip(6);
    auto list = std::make_shared<Frames>(Frames{1, 2, 3});
    source->animation->add("walk", list, 10, false, true);
    source->animation->add("far", Frames{5}, 10);
    // Starting at position 2 puts the source on frame 3, so a copied frame index can be told from
    // a freshly started animation.
    source->animation->play("walk", false, false, 2);

    // One frame fewer than the source, so the list holding just frame 5 filters down to nothing
    // and that animation is not copied.
    auto target = strip(5);
    target->animation->add("mine", Frames{0});
    target->animation->copyFrom(source->animation);
    auto& c = *target->animation;
    EXPECT_FALSE(c.getByName("mine"));
    EXPECT_FALSE(c.getByName("far"));
    auto walk = c.getByName("walk");
    ASSERT_TRUE(walk);
    EXPECT_NE(walk, source->animation->getByName("walk"));
    // The animation is a new object but its list is shared, as 1, 2 and 3 all exist in the target
    // and nothing had to be filtered.
    EXPECT_EQ(walk->frames, list);
    EXPECT_FALSE(walk->looped);
    // The source was added with a horizontal flip. Looping carries over to the copy but the flip
    // does not.
    EXPECT_FALSE(walk->flipX);
    EXPECT_EQ(c._curAnim, walk);
    // The copy starts at position 0, whose entry is frame 1, yet the frame index is taken from the
    // source and is 3. Position and frame disagree until the animation next moves.
    EXPECT_EQ(walk->curFrame, 0);
    EXPECT_EQ(c.frameIndex, source->animation->frameIndex);
    EXPECT_EQ(c.frameIndex, 3);
}

TEST_F(VorAnimationControllerTest, DestroyKeepsTheFinishCallback) {
    auto s = strip(3);
    auto& c = *s->animation;
    int finishes = 0;
    c.callback = [](const std::optional<std::string>&, int32_t, int32_t) {};
    c.finishCallback = [&finishes](const std::optional<std::string>&) { ++finishes; };
    c.add("walk", Frames{0, 1});
    c.play("walk");
    auto walk = c._curAnim;
    // Destroying also destroys the stored animations, so the one held here loses its list. Of the
    // two callbacks, only the frame one is dropped.
    c.destroy();
    EXPECT_TRUE(c.finishCallback);
    EXPECT_FALSE(c.callback);
    EXPECT_FALSE(c._sprite.lock());
    EXPECT_FALSE(c._animations);
    EXPECT_FALSE(c._curAnim);
    EXPECT_FALSE(walk->frames);
    // Calls on a destroyed controller do nothing, and setting an index returns the old one
    // unchanged. A second destroy is accepted as well.
    c.add("again", Frames{0});
    c.play("again");
    c.update(1);
    c.randomFrame();
    int32_t before = c.frameIndex;
    EXPECT_EQ(c.set_frameIndex(2), before);
    c.destroy();
    EXPECT_EQ(finishes, 0);
}

// The controller is a public field anyone may hold: once its sprite is gone (dropped without
// destroy) it acts as a destroyed controller, and reading the freed sprite would stop the run.
TEST_F(VorAnimationControllerTest, AControllerThatOutlivesItsSpriteActsAsDestroyed) {
    Ref<VorAnimationController> held;
    int frameCalls = 0;
    int finishes = 0;
    {
        // Deliberately not handed to the fixture: this local is the test's only reference to the
        // sprite, so leaving the block lets it go.
        auto s = make<VorSprite>();
        s->loadGraphic(Value(make<BitmapData>(16, 4, true, 0xFF000000u)), true, 4, 4);
        held = s->animation;
        held->add("walk", Frames{0, 1, 2, 3}, 30, false);
        held->callback = [&frameCalls](const std::optional<std::string>&, int32_t, int32_t) { ++frameCalls; };
        held->finishCallback = [&finishes](const std::optional<std::string>&) { ++finishes; };
        held->play("walk");
        ASSERT_EQ(held->_sprite.lock(), s);
        ASSERT_EQ(frameCalls, 1);
        // Playing has just reported the first frame. Resetting the count means a later nonzero
        // value could only come from a call made after the sprite was gone.
        frameCalls = 0;
    }
    held->update(1);
    held->play("walk", true);
    held->set_frameIndex(2);
    held->randomFrame();
    held->add("run", Frames{0});
    held->addByPrefix("run", "");
    held->createPrerotated();
    held->set_frameName(std::string("walk"));
    // The controller was not destroyed explicitly, yet its animations and frame callback are gone
    // after these calls, and adding a new animation did not bring the map back.
    EXPECT_FALSE(held->_animations);
    EXPECT_FALSE(held->_curAnim);
    EXPECT_FALSE(held->_prerotated);
    EXPECT_FALSE(held->callback);
    EXPECT_EQ(held->get_frames(), 0);
    EXPECT_EQ(held->get_frameName(), std::nullopt);
    EXPECT_EQ(frameCalls, 0);
    EXPECT_EQ(finishes, 0);
}

TEST_F(VorAnimationControllerTest, PrerotatedFramesFollowTheSpriteAngle) {
    auto s = keep(make<VorSprite>());
    // Sixteen rotations are 22.5 degrees apart.
    s->loadRotatedGraphic(Value(make<BitmapData>(10, 20, true, 0xFF00FF00u)), 16);
    auto& c = *s->animation;
    ASSERT_TRUE(c._prerotated);
    EXPECT_EQ(c._prerotated->rotations, 16);
    EXPECT_EQ(c.frameIndex, 0);
    // 70 / 22.5 is about 3.1, which selects frame 3. For -30, the equal angle 330 gives about 14.7
    // and selects 15, so the nearest rotation is taken, not the one below.
    s->set_angle(70);
    EXPECT_EQ(c.frameIndex, 3);
    EXPECT_EQ(s->frame, s->frames->frames[3]);
    s->set_angle(-30);
    EXPECT_EQ(c.frameIndex, 15);

    // A current frame animation takes over from the angle.
    c.add("spin", Frames{1});
    c.play("spin");
    // By angle alone this would select frame 9, but the index stays at the animation's frame. The
    // pre-rotated set remains installed meanwhile.
    s->set_angle(200);
    EXPECT_TRUE(c._prerotated);
    EXPECT_EQ(c.frameIndex, 1);

    // Made for another controller, it drives that controller's frame index.
    auto other = strip(16);
    other->bakedRotationAngle = 22.5;
    c.createPrerotated(other->animation);
    EXPECT_EQ(c._prerotated->get_parent(), other->animation);
    // The angle still comes from this sprite; only the frame index it sets belongs to the other
    // controller.
    s->set_angle(70);
    EXPECT_EQ(other->animation->frameIndex, 3);

    // A baked angle that leaves no rotation installs nothing.
    for (double baked : {0.0, -5.0, 1000.0}) {
        s->bakedRotationAngle = baked;
        c.createPrerotated();
        EXPECT_FALSE(c._prerotated) << baked;
    }
}

TEST_F(VorAnimationControllerTest, OnlyTheCurrentAnimationMovesTheSprite) {
    auto s = strip(4);
    auto& c = *s->animation;
    c.add("current", Frames{0, 1}, 10, false);
    c.add("aside", Frames{2, 3}, 10);
    c.play("current");
    auto aside = c.getByName("aside");
    aside->play(true, false, 1);
    aside->update(1.0);
    // Proves that the other animation did advance by itself, so the unchanged controller index
    // below is not merely the result of nothing having happened.
    EXPECT_NE(aside->curIndex, 0);
    EXPECT_EQ(c.frameIndex, 0);

    // A finished current animation starts again when played by name without force.
    c.finish();
    EXPECT_EQ(c.frameIndex, 1);
    c.play("current");
    EXPECT_FALSE(c.get_finished());
    EXPECT_EQ(c.frameIndex, 0);
}

// A frame callback may destroy its sprite, which drops the controller's only owner: every way
// of setting the frame that runs the callback holds the controller until it is done with it
// (the sanitizer stops the run at the first read of a freed controller otherwise), and the
// sprite is left destroyed.
TEST_F(VorAnimationControllerTest, ACallbackThatDestroysItsSpriteEndsTheFrameChangeSafely) {
    // As in the platform's event that runs a game's call: what the call lets go of waits.
    const runtime::DeferredRelease::Body event;
    struct Way {
        const char* name;
        std::function<void(VorSprite&)> set;  // shows frame index 2 through the controller
    };
    const std::vector<Way> ways = {
        {"set_frameIndex", [](VorSprite& s) { EXPECT_EQ(s.animation->set_frameIndex(2), 2); }},
        {"frameIndex by name", [](VorSprite& s) { s.animation->setProperty("frameIndex", Value(6)); }},
        {"set_frameIndex by name",
         [](VorSprite& s) { s.animation->callMethod("set_frameIndex", {Value(2)}); }},
        {"frameName", [](VorSprite& s) { s.animation->set_frameName(std::string("f2")); }},
        {"copyFrom",
         [this](VorSprite& s) {
             // Built through the fixture so that the source outlives this call; its index of 2 is
             // what the copy assigns, which sets off the callback.
             auto source = named({"f0", "f1", "f2", "f3"});
             source->animation->set_frameIndex(2);
             auto copied = s.animation->copyFrom(source->animation);
             // The call must still return a controller, although the sprite that owned it has been
             // destroyed by then.
             EXPECT_TRUE(copied);
         }},
        {"a playing animation",
         [](VorSprite& s) {
             s.animation->add("walk", Frames{1, 2, 3}, 10);
             s.animation->play("walk");
             // At a rate of 10, 0.15 seconds passes one 0.1 second delay and moves from frame 1 to
             // frame 2. Playing reports frame 1 first, which is why the callback acts on index 2
             // alone.
             s.animation->update(0.15);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto s = named({"f0", "f1", "f2", "f3"});
        // The callback is stored in a controller that the sprite owns, so capturing a counted
        // reference would make the sprite keep itself alive. The local and the fixture hold it for
        // the whole loop.
        VorSprite* raw = s.get();
        int calls = 0;
        s->animation->callback = [raw, &calls](const std::optional<std::string>&, int32_t, int32_t index) {
            ++calls;
            if (index == 2) raw->destroy();
        };
        way.set(*s);
        // Some ways report another frame before reaching index 2, so the number of calls is not
        // fixed.
        EXPECT_GE(calls, 1);
        EXPECT_FALSE(s->animation);
        EXPECT_FALSE(s->exists);
    }
}

// The calls past the frame change itself: a frame or finish callback that destroys the sprite
// leaves each of them on a held controller and animation (a first frame played with other
// flips, finish, reset, reverse, a pre-rotated angle, a skin swap keeping the animations); the
// sprite is left destroyed and callable.
TEST_F(VorAnimationControllerTest, ACallbackThatDestroysItsSpriteEndsEveryCallThatRanIt) {
    // As in the platform's event that runs a game's call: what the call lets go of waits.
    const runtime::DeferredRelease::Body event;
    struct Way {
        const char* name;
        bool onFinish;  // the finish callback destroys, else the frame one at frame index `at`
        int32_t at;
        std::function<void(VorSprite&)> prepare;  // before the callbacks are set
        std::function<void(VorSprite&)> run;
    };
    // Leaves the sprite on frame 0 of the unmirrored animation. The mirrored one starts at frame
    // 2, so a callback waiting for 2 acts during the first frame, while the play call still has
    // the changed flips to deal with.
    auto twoAnimations = [](VorSprite& s) {
        s.animation->add("plain", Frames{0, 1}, 10, false);
        s.animation->add("mirrored", Frames{2, 3}, 10, false, true);
        s.animation->play("plain");
    };
    const Ref<BitmapData> rotated = make<BitmapData>(10, 20, true, 0xFF00FF00u);
    const std::vector<Way> ways = {
        {"play with other flips", false, 2, twoAnimations,
         [](VorSprite& s) { s.animation->play("mirrored"); }},
        {"curAnim of a still animation", true, 0,
         [twoAnimations](VorSprite& s) {
             twoAnimations(s);
             // With a rate of 0 the animation finishes as soon as it is played, so the finish
             // callback runs inside the assignment of the current animation.
             s.animation->add("still", Frames{1}, 0);
         },
         [](VorSprite& s) { s.animation->set_curAnim(s.animation->getByName("still")); }},
        {"finish", true, 0, twoAnimations, [](VorSprite& s) { s.animation->finish(); }},
        {"finished", true, 0, twoAnimations, [](VorSprite& s) { s.animation->set_finished(true); }},
        {"finish by name", true, 0, twoAnimations,
         [](VorSprite& s) { s.animation->callMethod("finish", {}); }},
        {"reset", false, 0,
         [twoAnimations](VorSprite& s) {
             twoAnimations(s);
             // Moves off frame 0 so that the reset has to go back to it, which is the change the
             // callback waits for.
             s.animation->set_frameIndex(3);
         },
         [](VorSprite& s) { s.animation->reset(); }},
        {"reverse", false, 1,
         [twoAnimations](VorSprite& s) {
             twoAnimations(s);
             // Finished, the animation rests on its last frame, 1. Reversing it then plays from
             // that end and reports frame 1 again.
             s.animation->finish();
         },
         [](VorSprite& s) { s.animation->reverse(); }},
        {"pre-rotated angle", false, 4,
         [rotated](VorSprite& s) { s.loadRotatedGraphic(Value(rotated), 16); },
         [](VorSprite& s) { s.set_angle(90); }},
        {"pre-rotated spin", false, 2,
         [rotated](VorSprite& s) {
             s.loadRotatedGraphic(Value(rotated), 16);
             // 900 degrees a second over 0.05 seconds is 45 degrees, two rotations of 22.5, so the
             // first update should already reach index 2. The loop stops once the sprite no longer
             // exists.
             s.angularVelocity = 900;
         },
         [](VorSprite& s) {
             for (int i = 0; i < 10 && s.exists; ++i) s.update(0.05);
         }},
        {"pre-rotated made at an angle", false, 4, [](VorSprite& s) { s.set_angle(90); },
         [rotated](VorSprite& s) { s.loadRotatedGraphic(Value(rotated), 16); }},
        {"skin swap keeping the animations", false, 0,
         [twoAnimations](VorSprite& s) {
             twoAnimations(s);
             s.animation->set_frameIndex(1);
         },
         [](VorSprite& s) {
             // A 16 × 4 bitmap cut into 4 × 4 tiles gives four frames again, so the kept
             // animations still have valid indices.
             s.setFrames(VorTileFrames::fromGraphic(VorGraphic::fromBitmapData(make<BitmapData>(16, 4, true, 0u)),
                                                    voruda::math::VorPoint::get(4, 4)),
                         true);
         }},
        {"frames set anew", false, 0,
         [twoAnimations](VorSprite& s) {
             twoAnimations(s);
             s.animation->set_frameIndex(1);
         },
         [](VorSprite& s) {
             s.set_frames(VorTileFrames::fromGraphic(
                 VorGraphic::fromBitmapData(make<BitmapData>(16, 4, true, 0u)),
                 voruda::math::VorPoint::get(4, 4)));
         }},
        {"the animation's frame set", false, 1, twoAnimations,
         [](VorSprite& s) { s.animation->_curAnim->set_curFrame(1); }},
    };
    // The callback destroys the sprite, or lets go of its last holder.
    for (bool drop : {false, true}) {
        for (const Way& way : ways) {
            // The spin reads the sprite between its steps.
            if (drop && std::string(way.name) == "pre-rotated spin") continue;
            SCOPED_TRACE(testing::Message() << way.name << (drop ? ", dropped" : ", destroyed"));
            auto s = named({"f0", "f1", "f2", "f3"});
            // The test's own reference its only holder.
            if (drop) sprites.pop_back();
            // Runs before a callback is set, since preparing shows frames itself: playing the
            // first animation reports index 0 and would trigger the cases that wait for 0.
            way.prepare(*s);
            // In the dropping runs the counted reference becomes null in the middle of the call,
            // so the call is made through this pointer instead.
            VorSprite* raw = s.get();
            int calls = 0;
            // Captures the local reference by reference, so clearing it lets go of the very holder
            // the test owns. Doing so again on a later callback has no effect.
            auto deed = [&s, raw, drop, &calls] {
                ++calls;
                if (drop)
                    s = nullptr;
                else
                    raw->destroy();
            };
            if (way.onFinish)
                s->animation->finishCallback = [deed](const std::optional<std::string>&) {
                    deed();
                };
            else
                s->animation->callback = [deed, at = way.at](const std::optional<std::string>&,
                                                             int32_t, int32_t index) {
                    if (index == at) deed();
                };
            way.run(*raw);
            if (drop) {
                // The call goes on with the controller it holds, which may call back again.
                EXPECT_GE(calls, 1);
                EXPECT_FALSE(s);
                // The sprite may be freed by now, so the checks and calls below, which need it,
                // are skipped.
                continue;
            }
            // Destroying the sprite ends the callbacks: the rest of the interrupted call does not
            // report again.
            EXPECT_EQ(calls, 1);
            EXPECT_FALSE(s->animation);
            EXPECT_FALSE(s->exists);
            // Callable after: the frames go on.
            s->update(0.1);
            s->set_angle(45);
        }
    }
}
