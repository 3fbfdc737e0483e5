/*
 * Drives a sound object through loading, playing, pausing, looping, fading and destruction against
 * a test backend, and checks the state it reports and the values that reach its channel. Time
 * moves only when a test calls wait or step, so positions can be compared as exact numbers. Sounds
 * made by the fixture's own helper stand outside the front end's list, so a test has to call
 * update itself before reading a position or expecting an end-time cut. Tests that go through the
 * front end use step to run frames instead.
 */
#include "voruda/system/VorSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "runtime/Reflect.h"
#include "tests/voruda/system/SoundFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/system/VorSoundGroup.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"

using platform::assets::Assets;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::system::VorSound;
using voruda::system::VorSoundGroup;

namespace {

class VorSoundTest : public testsupport::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        start();
    }
    // A standalone sound (not in the front end's list) loaded with an asset id.
    Ref<VorSound> sound(const std::string& id = "sfx/b", bool looped = false, bool autoDestroy = false) {
        // The callback counts into the fixture's member, so sounds made here share one counter; a
        // test that runs several cases has to zero it between them.
        auto s = make<VorSound>();
        s->loadEmbedded(Value(id), looped, autoDestroy, [this] { ++completions; });
        return s;
    }
    // Dereferences the channel without a check, so call it only once play has obtained one. It
    // reads what the channel was given, not the sound's own volume.
    double voiceVolume(const Ref<VorSound>& s) { return s->_channel->get_soundTransform()->volume; }

    int completions = 0;
};

TEST_F(VorSoundTest, NewSoundIsEmptyAndReadsAsADebugString) {
    auto s = make<VorSound>();
    EXPECT_FALSE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(s->endTime, 0.0);
    EXPECT_EQ(s->toString(), "(playing: false | time: 0 | length: 0 | volume: 1)");
    // Not loaded: play is ignored.
    s->play();
    EXPECT_FALSE(s->get_playing());
}

TEST_F(VorSoundTest, VolumeIsTheProductOfGroupMasterOwnAndProximity) {
    struct Case {
        double master;
        bool muted;
        double group;
        double own;
        double expected;
        double storedOwn;
    };
    // The first row gives 0.5 × 0.8 × 0.5 = 0.2. Muting turns the result to 0 but leaves the
    // stored own volume at 0.5. The third row gives 1.0 × 2.0 × 0.5 = 1.0, where a group clamped
    // to 1 would give 0.5. The last two rows show the own volume clamped to 0..1 when it is set.
    for (const Case& c : std::vector<Case>{{0.5, false, 0.8, 0.5, 0.2, 0.5},
                                           {0.5, true, 0.8, 0.5, 0.0, 0.5},
                                           {1.0, false, 2.0, 0.5, 1.0, 0.5},  // the group is not clamped
                                           {1.0, false, 1.0, 1.5, 1.0, 1.0},
                                           {1.0, false, 1.0, -1.0, 0.0, 0.0}}) {
        SCOPED_TRACE(c.expected);
        VorG::sound->set_volume(c.master);
        VorG::sound->muted = c.muted;
        auto group = make<VorSoundGroup>(c.group);
        auto s = sound();
        s->set_group(group);
        s->set_volume(c.own);
        s->play();
        EXPECT_DOUBLE_EQ(s->get_volume(), c.storedOwn);
        EXPECT_DOUBLE_EQ(voiceVolume(s), c.expected);
        // Muting must not overwrite the master volume, or unmuting could not bring the old level
        // back.
        EXPECT_DOUBLE_EQ(VorG::sound->volume, c.master);
        s->stop();
    }
}

TEST_F(VorSoundTest, ProximitySetsTheVolumeFactorAndPan) {
    struct Case {
        double targetX, targetY;
        double adjust, pan;
    };
    // The factor is 1 - distance / 100, never below 0: 50 px away gives 0.5, and exactly 100 px
    // gives 0. Pan is (250 - targetX) / 100, held to -1..1: a target at 300 gives -0.5, while one
    // at 50 gives 2, cut to 1. A purely vertical offset leaves the pan at 0.
    for (const Case& c : std::vector<Case>{{300, 0, 0.5, -0.5},  // 50 px to the right
                                           {250, 50, 0.5, 0.0},
                                           {250, 150, 0.0, 0.0},
                                           {50, 0, 0.0, 1.0},  // 200 px to the left
                                           {250, 0, 1.0, 0.0}}) {
        SCOPED_TRACE(std::to_string(c.targetX) + "," + std::to_string(c.targetY));
        auto target = make<voruda::VorObject>(c.targetX, c.targetY);
        auto s = sound();
        s->proximity(250, 0, target, 100, true);
        s->play();
        // Zero elapsed time runs a frame's work without moving the clock.
        s->update(0);
        EXPECT_DOUBLE_EQ(s->_volumeAdjust, c.adjust);
        EXPECT_DOUBLE_EQ(s->get_pan(), c.pan);
        EXPECT_DOUBLE_EQ(voiceVolume(s), c.adjust);
        EXPECT_DOUBLE_EQ(s->_channel->get_soundTransform()->pan, c.pan);
        s->stop();
    }
}

TEST_F(VorSoundTest, PlayOnAPlayingPausedOrForcedSound) {
    auto s = sound();
    s->play();
    wait(400);
    s->play(false, 1500);  // already playing: goes on where it is
    s->update(0);
    EXPECT_DOUBLE_EQ(s->get_time(), 400);
    s->play(true, 1500);  // forced: restarts at the start time
    s->update(0);
    EXPECT_DOUBLE_EQ(s->get_time(), 1500);
    wait(100);
    s->pause();
    EXPECT_FALSE(s->get_playing());
    EXPECT_FALSE(s->active);
    EXPECT_TRUE(s->exists);
    // No update comes between the wait and the pause, yet the time reads 1500 + 100, so pausing
    // has to take the channel's position itself.
    EXPECT_DOUBLE_EQ(s->get_time(), 1600);
    s->play(false, 0);  // paused: resumes at the paused position whatever the start time
    s->update(0);
    EXPECT_DOUBLE_EQ(s->get_time(), 1600);
    EXPECT_TRUE(s->get_playing());
}

TEST_F(VorSoundTest, TimeAndPitchReachThePlayingChannel) {
    auto s = sound();
    s->set_pitch(2);  // kept for the next channel
    s->set_time(700);  // not playing: only stored
    EXPECT_FALSE(s->get_playing());
    // Without arguments play starts from 0, not from the 700 stored above; otherwise the check
    // below would read 900.
    s->play();
    EXPECT_DOUBLE_EQ(s->_channel->get_pitch(), 2);
    wait(100);
    s->update(0);
    EXPECT_DOUBLE_EQ(s->get_time(), 200);  // twice as fast from 0
    s->set_time(1500);
    wait(100);
    s->update(0);
    // 100 ms at pitch 2 covers 200 ms of sound, so 1500 becomes 1700.
    EXPECT_DOUBLE_EQ(s->get_time(), 1700);
    s->set_pitch(1);
    EXPECT_DOUBLE_EQ(s->_channel->get_pitch(), 1);
}

TEST_F(VorSoundTest, LoopRestartsAtLoopTimeAndCallsOnCompleteEveryPass) {
    auto s = sound("sfx/a", true);
    s->loopTime = 100;
    s->play();
    wait(300);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(s->get_playing());
    s->update(0);
    EXPECT_DOUBLE_EQ(s->get_time(), 100);
    // The asset lasts 300 ms and this pass began at 100, so it ends after 200 ms.
    wait(200);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(s->get_playing());
    // Killed inside its own callback: no restart.
    s->onComplete = [&] { s->kill(); };
    // The choice to restart has to look at the sound again after the callback returns; one made
    // beforehand would revive a killed sound.
    wait(200);
    EXPECT_FALSE(s->get_playing());
    EXPECT_FALSE(s->exists);
}

TEST_F(VorSoundTest, EndTimeCutsAtTheFirstStepPastIt) {
    for (bool looped : {false, true}) {
        SCOPED_TRACE(looped);
        completions = 0;
        auto s = sound("sfx/b", looped);
        s->loopTime = 200;
        s->play(false, 0, 1000);
        // The asset is 2000 ms long, so an end at 1000 comes from the sound's update and not from
        // the channel running out. At 990 the limit is not reached yet.
        wait(990);
        s->update(0);
        EXPECT_EQ(completions, 0);
        wait(20);  // 1010: the step that sees it
        s->update(0);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(s->get_playing(), looped);
        if (looped) {
            // One more update is needed to read the position of the restarted pass. The end time
            // stays set, so later passes are cut too.
            s->update(0);
            EXPECT_DOUBLE_EQ(s->get_time(), 200);
            EXPECT_EQ(s->endTime, 1000.0);
        } else {
            EXPECT_TRUE(s->exists);
            EXPECT_DOUBLE_EQ(s->get_time(), 0);
        }
        s->stop();
    }
}

TEST_F(VorSoundTest, NoChannelTakesTheSoundOutOfPlay) {
    // This backend has a single voice, so the second of two simultaneous plays gets no channel. It
    // reads the fixture's clock through the captured pointer.
    platform::media::SoundBackend::install(
        std::make_shared<platform::media::FakeSoundBackend>([this] { return double(now); }, 1));
    auto first = sound();
    auto second = sound();
    first->play();
    second->play();
    EXPECT_TRUE(first->get_playing());
    EXPECT_FALSE(second->get_playing());
    EXPECT_FALSE(second->exists);
    EXPECT_FALSE(second->active);
    EXPECT_TRUE(second->_sound);  // still loaded
}

TEST_F(VorSoundTest, FocusLossKeepsAGamePausedSoundPaused) {
    auto playing = sound();
    auto paused = sound();
    playing->play();
    paused->play();
    wait(300);
    paused->pause();
    for (const auto& s : {playing, paused}) s->onFocusLost();
    EXPECT_FALSE(playing->get_playing());
    wait(1000);
    // Focus resumes only what the loss of focus stopped. The explicit pause must be remembered
    // separately, or returning to the window would start a sound the game wanted silent.
    for (const auto& s : {playing, paused}) s->onFocus();
    EXPECT_TRUE(playing->get_playing());
    playing->update(0);
    // The 1000 ms spent without focus do not count: the position is still the 300 reached before.
    EXPECT_DOUBLE_EQ(playing->get_time(), 300);
    EXPECT_FALSE(paused->get_playing());
    EXPECT_TRUE(paused->_paused);
}

TEST_F(VorSoundTest, GroupProtocolListsASoundInOneGroupOnly) {
    auto one = make<VorSoundGroup>();
    auto two = make<VorSoundGroup>(0.5);
    auto s = sound();
    EXPECT_TRUE(one->add(s));
    EXPECT_FALSE(one->add(s));
    EXPECT_EQ(one->get_sounds().size(), 1u);
    EXPECT_EQ(s->group, one);
    s->set_group(two);
    EXPECT_TRUE(one->get_sounds().empty());
    EXPECT_EQ(two->get_sounds(), std::vector<Ref<VorSound>>{s});
    // The transform follows at once, with no update in between: 0.5 from the new group times 1 for
    // the other factors. Leaving the group takes that factor out again.
    EXPECT_DOUBLE_EQ(s->_transform->volume, 0.5);
    two->set_volume(0.25);
    EXPECT_DOUBLE_EQ(s->_transform->volume, 0.25);
    EXPECT_TRUE(two->remove(s));
    EXPECT_EQ(s->group, nullptr);
    EXPECT_DOUBLE_EQ(s->_transform->volume, 1);
    EXPECT_FALSE(two->remove(s));
    // By name too.
    runtime::Reflect::setProperty(Value(s), "group", Value(one));
    // Setting the property by name has to go through the setter; a bare field write would leave
    // the group's list empty.
    EXPECT_EQ(one->get_sounds().size(), 1u);
}

TEST_F(VorSoundTest, DestroyedSoundTakesVolumePanAndGroupChangesSafely) {
    auto group = make<VorSoundGroup>();
    auto s = sound();
    s->set_group(group);
    s->play();
    // The sound is destroyed while playing and listed in a group, so later calls from either side
    // meet an object without a transform.
    s->destroy();
    EXPECT_EQ(s->_transform, nullptr);
    EXPECT_DOUBLE_EQ(s->set_volume(0.5), 0.5);
    s->set_pan(0.3);
    EXPECT_DOUBLE_EQ(s->get_pan(), 0);
    group->set_volume(0.2);
    s->set_group(nullptr);
    EXPECT_FALSE(s->get_playing());
    // The next load resets it and gives it a transform again.
    s->loadEmbedded(Value("sfx/a"));
    ASSERT_TRUE(s->_transform);
    s->set_pan(0.3);
    EXPECT_DOUBLE_EQ(s->get_pan(), 0.3);
}

TEST_F(VorSoundTest, FadesStartFromTheVolumeAndASecondCancelsTheFirst) {
    auto s = sound();
    s->play();
    s->set_volume(0.8);
    s->fadeOut(1, 0);
    auto first = s->fadeTween;
    step();
    EXPECT_LT(s->get_volume(), 0.8);
    EXPECT_GT(s->get_volume(), 0.7);
    // The first tween must be finished here, or two tweens would write the same volume in each
    // frame.
    s->fadeIn(1, 0, 1);
    EXPECT_NE(s->fadeTween, first);
    EXPECT_TRUE(first->finished);
    for (int i = 0; i < 70; ++i) step();
    EXPECT_DOUBLE_EQ(s->get_volume(), 1);
    EXPECT_TRUE(s->get_playing());  // a fade never stops the sound
}

TEST_F(VorSoundTest, FadeOfAnAutoDestroyedSoundNeverReachesItsNextLife) {
    auto s = VorG::sound->play(Value("sfx/a"));
    s->fadeOut(2, 0);
    auto fade = s->fadeTween;
    step();
    // The two-second fade is still running when this 300 ms asset ends, so the reset has to cancel
    // it and clear the field.
    wait(300);  // the end: reset, ready to be recycled
    EXPECT_FALSE(s->exists);
    EXPECT_EQ(s->fadeTween, nullptr);
    auto next = VorG::sound->play(Value("sfx/b"), 0.9);
    // The front end hands back the same object, which is what makes a leftover fade dangerous: it
    // would pull the new 0.9 down during the steps below.
    ASSERT_EQ(next, s);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_DOUBLE_EQ(next->get_volume(), 0.9);
    for (const auto& t : voruda::tweens::VorTween::globalManager->tweens()) EXPECT_NE(t, fade);
}

TEST_F(VorSoundTest, ReachableByName) {
    auto s = sound();
    runtime::Reflect::setProperty(Value(s), "volume", Value(2.0));
    // The write by name is clamped like a direct call: 2.0 is stored as 1.
    EXPECT_DOUBLE_EQ(s->get_volume(), 1);
    EXPECT_EQ(runtime::Reflect::getProperty(Value(s), "length").asFloat(), 2000);
}

}  // namespace

// A completion that lets go of its sound ends the sound's own call on a held sound: the front
// end's music cut by its end time, whose callback destroys the sounds (the music slot was the
// last holder), and a sound held only by a field the callback empties; looped or not, the
// frames then go on.
TEST_F(VorSoundTest, ACompletionThatLetsGoOfItsSoundEndsTheCallSafely) {
    // The looped case matters because a restart would follow the callback, on a sound that has
    // just been let go.
    for (bool looped : {false, true}) {
        SCOPED_TRACE(looped);
        VorG::sound->playMusic(Value("music/one"), 1, looped);
        ASSERT_TRUE(VorG::sound->music);
        VorG::sound->music->endTime = 500.0;
        int calls = 0;
        VorG::sound->music->onComplete = [&calls] {
            ++calls;
            VorG::sound->destroy(true);
        };
        // 600 ms passes the 500 ms limit, but the cut happens in the step that follows, when the
        // front end updates its music.
        wait(600);
        step();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(VorG::sound->music);
        step();

        Ref<VorSound> field = sound("sfx/b", looped);
        field->play(false, 0, 1000);
        // The capture is by reference, so the callback empties the very variable through which
        // update was called. The sound must keep itself alive until that call returns.
        field->onComplete = [&field, &calls] {
            ++calls;
            field = nullptr;
        };
        wait(1010);
        field->update(0);
        // The counter carries on from the music half, so 2 means one completion for each sound,
        // with no second one from a loop.
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(field);
        step();
    }
}
