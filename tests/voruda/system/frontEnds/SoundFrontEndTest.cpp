/*
 * Runs SoundFrontEnd inside a started game, from saved preferences and volume keys through the
 * sound tray to the save file. A test prepares the store first, then calls start(), then moves
 * time forward with step() or wait(), because keys, the tray and state switches take effect only
 * as frames pass. Volume changes live in the front end at once, but reach the file when the tray
 * has slid away or the game exits. Several tests delete the file or make writes fail to pin down
 * when a save happens and what is reported if it can't.
 */
#include "voruda/system/frontEnds/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/SharedObject.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Reflect.h"
#include "runtime/Unserializer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/voruda/system/SoundFixture.h"
#include "voruda/VorG.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/VorSoundGroup.h"
#include "platform/display/Bitmap.h"
#include "voruda/system/ui/VorFocusLostScreen.h"
#include "voruda/system/ui/VorSoundTray.h"
#include "voruda/util/VorSave.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::input::keyboard::VorKey;
using voruda::system::VorSound;
using voruda::system::VorSoundGroup;

namespace {

class SoundFrontEndTest : public testsupport::SoundFixture {
protected:
    // What the last run left in the save store.
    void saved(const Value& volume, const Value& mute) {
        auto store = platform::net::SharedObject::getLocal("voruda");
        // Null means the field is left out, which is how a store without that preference is
        // simulated. Must run before start(), which reads the store.
        if (!volume.isNull()) store->get_data()->set("volume", volume);
        if (!mute.isNull()) store->get_data()->set("mute", mute);
        store->flush();
    }
    Value stored(const std::string& field) {
        return platform::net::SharedObject::getLocal("voruda")->get_data()->get(field);
    }
    std::string storeFile() const { return storageDir + "/voruda.sol"; }
    void release(int32_t code, int32_t charCode) {
        // Both events come with no step between them, so the game meets them as one quick tap.
        headless->keyDown(code, charCode);
        headless->keyUp(code, charCode);
    }
    // Counts list members whether or not they still exist, so a recycled sound does not raise it.
    int32_t members() const { return VorG::sound->list->length; }
    std::vector<double> barAlphas() const {
        std::vector<double> alphas;
        for (const auto& bar : game->soundTray->_bars) alphas.push_back(bar->get_alpha());
        return alphas;
    }
    int32_t litBars() const {
        int32_t lit = 0;
        // A lit bar has an alpha of exactly 1; the dim ones have 0.5.
        for (double a : barAlphas()) lit += a == 1;
        return lit;
    }
};

TEST_F(SoundFrontEndTest, StartsFromTheSavedPreferences) {
    struct Case {
        Value volume, mute;
        double expectedVolume;
        bool expectedMuted;
        int32_t expectedWarnings;
    };
    // Missing fields give volume 1, unmuted. Numbers out of range are clamped without a warning: 2
    // becomes 1 and -0.5 becomes 0. A value of the wrong type is warned about and replaced by the
    // default, so "loud" with a numeric mute gives two warnings.
    const std::vector<Case> cases = {{Value(), Value(), 1, false, 0},
                                     {Value(0.3), Value(true), 0.3, true, 0},
                                     {Value(2), Value(false), 1, false, 0},
                                     {Value(-0.5), Value(), 0, false, 0},
                                     {Value("loud"), Value(1), 1, false, 2}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // The first case runs in the game the fixture has already set up; each later one needs a
        // restart, as preferences are read at start.
        if (i > 0) {
            TearDown();
            SetUp();
        }
        saved(c.volume, c.mute);
        start();
        EXPECT_DOUBLE_EQ(front().volume, c.expectedVolume);
        EXPECT_EQ(front().muted, c.expectedMuted);
        EXPECT_EQ(warnings("saved"), c.expectedWarnings);
    }
    EXPECT_TRUE(front().soundTrayEnabled);
    EXPECT_EQ(front().volumeUpKeys, (std::vector<int32_t>{187, 107}));
    EXPECT_EQ(front().volumeDownKeys, (std::vector<int32_t>{189, 109}));
    EXPECT_EQ(front().muteKeys, (std::vector<int32_t>{48, 96}));
}

TEST_F(SoundFrontEndTest, VolumeKeyRoadFromReleaseToTheSavedStore) {
    // Starts muted, to show that a volume key also turns the sound back on.
    saved(Value(0.5), Value(true));
    start();
    step();
    headless->keyDown(VorKey::PLUS, '=');
    step();
    EXPECT_DOUBLE_EQ(front().volume, 0.5);  // held: nothing yet
    headless->keyUp(VorKey::PLUS, '=');
    step();
    EXPECT_DOUBLE_EQ(front().volume, 0.6);
    EXPECT_FALSE(front().muted);
    auto& tray = game->soundTray;
    EXPECT_TRUE(tray->get_visible());
    EXPECT_TRUE(tray->active);
    EXPECT_DOUBLE_EQ(tray->get_y(), 0);
    // Volume 0.6 lights six of the ten bars.
    EXPECT_EQ(barAlphas(), (std::vector<double>{1, 1, 1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5}));
    // The beep: a list member loaded without auto-destroy, playing.
    ASSERT_EQ(members(), 1);
    auto beep = runtime::cast<VorSound>((*front().list->members)[0]);
    EXPECT_TRUE(beep->get_playing());
    EXPECT_FALSE(beep->autoDestroy);

    // With the file gone, its return marks the moment at which the tray saves.
    std::filesystem::remove(storeFile());
    int frames = 0;
    // The tray rests at y 0 while it is held. The frame limit keeps a tray that never moves from
    // hanging the test.
    while (tray->get_y() == 0 && frames < 200) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);  // held for about one second
    // Starting to slide is not enough to save: the file is still absent here.
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    while (tray->active && frames < 400) {
        step();
        ++frames;
    }
    EXPECT_FALSE(tray->get_visible());
    EXPECT_LE(tray->get_y(), -tray->get_height());
    EXPECT_EQ(stored("mute"), Value(false));
    EXPECT_DOUBLE_EQ(stored("volume").asFloat(), 0.6);
    // Flushed once: nothing writes the store again.
    std::filesystem::remove(storeFile());
    for (int i = 0; i < 120; ++i) step();
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    // The beep stays in the list, existing, until the next state switch.
    EXPECT_TRUE(beep->exists);
    // The beep has finished, yet it still exists because auto-destroy is off.
    EXPECT_FALSE(beep->get_playing());
}

TEST_F(SoundFrontEndTest, OneKeyActionPerStepWithMuteFirst) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> keys;
        double volume;
        bool muted;
    };
    // Each case starts at 0.5 unmuted. When two keys are released in the same step only one acts:
    // mute goes before volume up, and up before down. Plus with zero therefore mutes and leaves
    // 0.5, and minus with plus gives 0.6, not 0.5.
    const std::vector<Case> cases = {{{{VorKey::PLUS, '='}}, 0.6, false},
                                     {{{VorKey::NUMPADPLUS, '+'}}, 0.6, false},
                                     {{{VorKey::MINUS, '-'}}, 0.4, false},
                                     {{{VorKey::NUMPADMINUS, '-'}}, 0.4, false},
                                     {{{VorKey::ZERO, '0'}}, 0.5, true},
                                     {{{VorKey::NUMPADZERO, '0'}}, 0.5, true},
                                     {{{VorKey::PLUS, '='}, {VorKey::ZERO, '0'}}, 0.5, true},
                                     {{{VorKey::MINUS, '-'}, {VorKey::PLUS, '='}}, 0.6, false}};
    start();
    step();
    for (const Case& c : cases) {
        // Labels a failure with the first key code and the number of further keys.
        SCOPED_TRACE(std::to_string(c.keys[0].first) + " +" + std::to_string(c.keys.size() - 1));
        // The front end is shared by all cases, so both values are put back before the keys are
        // sent.
        front().muted = false;
        front().set_volume(0.5);
        for (auto [code, ch] : c.keys) release(code, ch);
        step();  // a quick tap: this step sees the keys pressed, the next one released
        EXPECT_NEAR(front().volume, 0.5, 1e-12);
        EXPECT_FALSE(front().muted);
        step();
        EXPECT_NEAR(front().volume, c.volume, 1e-12);
        EXPECT_EQ(front().muted, c.muted);
        step();  // the keys are released for good: nothing more
        EXPECT_NEAR(front().volume, c.volume, 1e-12);
        EXPECT_EQ(front().muted, c.muted);
    }
}

TEST_F(SoundFrontEndTest, VolumeStepsDriftWithoutRounding) {
    start();
    // Keeps changeVolume from bringing up the tray; the test shows it by hand where it wants to
    // read the bars.
    front().soundTrayEnabled = false;
    // 0.1 has no exact binary form, so ten steps down from 1 end at a tiny positive number and not
    // at 0.
    for (int i = 0; i < 10; ++i) front().changeVolume(-0.1);
    EXPECT_GT(front().volume, 0);
    EXPECT_LT(front().volume, 1e-15);
    game->soundTray->show(true);
    EXPECT_EQ(litBars(), 0);
    // One more step would go below zero and is clamped to exactly 0, which gives the climb that
    // follows an exact starting point.
    front().changeVolume(-0.1);
    EXPECT_EQ(front().volume, 0);
    for (int i = 0; i < 10; ++i) front().changeVolume(0.1);
    EXPECT_EQ(front().volume, 0.9999999999999999);
    game->soundTray->show(true);
    // The bar count must round: cutting 9.999999999999999 down to a whole number would light only
    // nine.
    EXPECT_EQ(litBars(), 10);
}

TEST_F(SoundFrontEndTest, PlayRecyclesFinishedSoundsAndAMissingIdPlaysNothing) {
    start();
    auto first = front().play(Value("sfx/a"));
    // The first sound is still in use, so a second member is needed.
    auto second = front().play(Value("sfx/a"));
    EXPECT_NE(first, second);
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(first->group, front().defaultSoundGroup);
    wait(300);
    EXPECT_FALSE(first->exists);
    EXPECT_FALSE(second->exists);
    // Finished sounds no longer exist and are taken up again in list order: first, then second.
    // The list stays at two members.
    EXPECT_EQ(front().play(Value("sfx/b")), first);
    EXPECT_EQ(front().play(Value("sfx/b")), second);
    EXPECT_EQ(members(), 2);

    // A killed member still holds its sound; a missing id must not play it again.
    first->kill();
    second->kill();
    auto missing = front().play(Value("sfx/none"));
    EXPECT_EQ(missing, first);
    EXPECT_FALSE(missing->get_playing());
    EXPECT_FALSE(missing->exists);
    // The old sound data is let go, so a later play of this member can't bring the earlier effect
    // back.
    EXPECT_EQ(missing->_sound, nullptr);
    EXPECT_EQ(warnings("\"sfx/none\""), 1);
    EXPECT_EQ(backend->activeVoices(), 0u);
    // Also on a member destroyed by a state switch (it has no transform until reset).
    second->destroy();
    EXPECT_EQ(front().play(Value("sfx/none"), 0.5), missing);
    // The same member comes back again, because a failed play leaves it not existing and therefore
    // free.
    EXPECT_EQ(front().play(Value("sfx/none"), 0.5), missing);
    EXPECT_EQ(backend->activeVoices(), 0u);
}

TEST_F(SoundFrontEndTest, LoadedSoundsStayAndStreamsJoinTheirGroup) {
    start();
    auto loaded = front().load(Value("sfx/a"), 0.5);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->exists);
    // load only prepares the sound; nothing is heard until play is called.
    EXPECT_FALSE(loaded->get_playing());
    EXPECT_DOUBLE_EQ(loaded->get_volume(), 0.5);
    loaded->play();
    wait(300);
    // Unlike a sound from play, a loaded one survives its own end and can be started again by
    // whoever holds it.
    EXPECT_TRUE(loaded->exists);
    EXPECT_EQ(front().list->members->at(0), loaded);
    EXPECT_EQ(front().load(), nullptr);

    auto group = make<VorSoundGroup>(0.5);
    std::string path = testsupport::makeTestDir("stream") + "/s.wav";
    auto bytes = testsupport::wavBytes(100);
    // The stream is read from a real file, so one is written first.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto streamed = front().stream(path, 1, false, group);
    EXPECT_TRUE(streamed->get_playing());
    EXPECT_EQ(streamed->group, group);
    // Without a group argument the stream falls into the default sound group.
    EXPECT_EQ(front().stream(path)->group, front().defaultSoundGroup);
}

TEST_F(SoundFrontEndTest, MusicSlotSurvivesStateSwitchesUntilForced) {
    start();
    front().playMusic(Value("music/one"), 0.7);
    auto music = front().music;
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->persist);
    EXPECT_TRUE(music->looped);
    EXPECT_EQ(music->group, front().defaultMusicGroup);
    // Music sits in its own slot and not in the list, so recycling can't take it for an effect.
    EXPECT_EQ(members(), 0);
    auto effect = front().play(Value("sfx/b"));
    wait(1000);
    front().playMusic(Value("music/two"));
    // The second track plays through the same sound object; the slot is not given a new one.
    EXPECT_EQ(front().music, music);
    // One voice is the effect and the other is the new track.
    EXPECT_EQ(backend->activeVoices(), 2u);  // the first track stopped
    VorG::switchState(make<testsupport::RecordingState>());
    // The switch is carried out by the next step, not by the call itself.
    step();
    EXPECT_EQ(front().music, music);
    EXPECT_TRUE(music->get_playing());
    // The effect is not persistent, so the state switch ends it while the music plays on.
    EXPECT_FALSE(effect->exists);
    EXPECT_FALSE(effect->get_playing());

    // Destroyed by its user, the music stays in the slot and plays again.
    music->destroy();
    front().playMusic(Value("music/one"));
    EXPECT_EQ(front().music, music);
    EXPECT_TRUE(music->get_playing());
    // The forced form also takes down persistent music and empties the slot.
    front().destroy(true);
    EXPECT_EQ(front().music, nullptr);
    EXPECT_FALSE(music->get_playing());
}

TEST_F(SoundFrontEndTest, VolumeHandlerHearsTheEffectiveVolume) {
    start();
    std::vector<double> heard;
    front().volumeHandler = [&heard](double v) { heard.push_back(v); };
    // Set directly, which does not call the handler; the first value heard comes from set_volume.
    front().muted = true;
    front().set_volume(0.4);
    EXPECT_DOUBLE_EQ(front().volume, 0.4);
    front().toggleMuted();
    runtime::Reflect::setProperty(Value(VorG::sound), "volume", Value(7));
    // While muted the handler hears 0 although volume is 0.4. Unmuting reports 0.4, and the 7 set
    // by name goes through the setter and is clamped to 1.
    EXPECT_EQ(heard, (std::vector<double>{0, 0.4, 1}));
}

TEST_F(SoundFrontEndTest, PauseResumeAndFocusReachTheSounds) {
    start();
    front().playMusic(Value("music/one"));
    auto effect = front().play(Value("sfx/b"));
    auto paused = front().play(Value("sfx/b"));
    // Paused by its user before the focus is lost, so regaining focus must not start it.
    paused->pause();
    headless->focus(false);
    EXPECT_TRUE(game->_focusLostScreen->get_visible());
    EXPECT_FALSE(front().music->get_playing());
    EXPECT_FALSE(effect->get_playing());
    headless->focus(true);
    EXPECT_FALSE(game->_focusLostScreen->get_visible());
    EXPECT_TRUE(front().music->get_playing());
    EXPECT_TRUE(effect->get_playing());
    EXPECT_FALSE(paused->get_playing());
    front().pause();
    EXPECT_FALSE(effect->get_playing());
    front().resume();
    EXPECT_TRUE(effect->get_playing());
    // An explicit resume reaches every paused sound, this one included, whereas the return of
    // focus left it alone.
    EXPECT_TRUE(paused->get_playing());
}

// Quitting while the tray still shows a change writes it at once; the next start has it. A quit
// with nothing changed writes nothing.
TEST_F(SoundFrontEndTest, AQuickQuitKeepsTheLastVolumeChange) {
    saved(Value(0.5), Value(false));
    start();
    step();
    headless->keyDown(VorKey::MINUS, '-');
    step();
    headless->keyUp(VorKey::MINUS, '-');
    // Ten steps are well within the tray's hold of about a second, so the change is not saved yet.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_DOUBLE_EQ(front().volume, 0.4);
    EXPECT_TRUE(game->soundTray->get_visible());
    // Parses the file itself, since the store in memory could already hold a value that was never
    // written.
    auto inFile = [this](const std::string& field) {
        std::string text = platform::sys::FileSystem::getContent(storeFile());
        return runtime::Unserializer::run(text).asAnonObject()->get(field);
    };
    EXPECT_DOUBLE_EQ(inFile("volume").asFloat(), 0.5);
    headless->exit();
    EXPECT_DOUBLE_EQ(inFile("volume").asFloat(), 0.4);
    EXPECT_EQ(inFile("mute"), Value(false));

    // The next start finds it; quitting again with nothing changed writes nothing.
    const std::string file = platform::sys::FileSystem::getContent(storeFile());
    TearDown();
    SetUp();
    platform::sys::FileSystem::saveContent(storeFile(), file);
    start();
    step();
    EXPECT_DOUBLE_EQ(front().volume, 0.4);
    // Any write during the second exit would bring the file back.
    std::filesystem::remove(storeFile());
    headless->exit();
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    EXPECT_TRUE(traces.empty()) << testing::PrintToString(traces);
}

TEST_F(SoundFrontEndTest, AnUnsavableTrayLosesNothingAndWarns) {
    struct Case {
        const char* what;
        bool unbind;
        const char* warning;
    };
    // The first case destroys the save object, so there is no slot to write to. The second leaves
    // it bound and makes the write itself fail.
    for (const Case& c : {Case{"unbound", true, "not bound"}, Case{"failing", false, "could not be saved"}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        start();
        if (c.unbind) VorG::save->destroy();
        else platform::sys::FileSystem::failWritesAfter(0);
        front().changeVolume(-0.2);
        // Longer than the hold and the slide together, so the tray has reached the point where it
        // saves.
        for (int i = 0; i < 120; ++i) step();
        EXPECT_FALSE(game->soundTray->active);
        EXPECT_FALSE(game->soundTray->get_visible());
        // Exactly one warning: the tray goes away in spite of the failure and does not try again
        // on each frame.
        EXPECT_EQ(warnings(c.warning), 1);
        EXPECT_FALSE(std::filesystem::exists(storeFile()));
        // Lifts the write fault, which would otherwise carry over to what comes next.
        platform::sys::FileSystem::reset();
    }
}

// A storage folder that refuses the save is named with the system's reason when the slot is
// bound, and again when the tray's write fails.
TEST_F(SoundFrontEndTest, ARefusedSaveFolderIsNamedWithItsReason) {
    struct Case {
        const char* what;
        std::string folder;
        std::optional<int> creationFault;
        std::optional<std::size_t> writeFault;
        const char* reason;
        bool namedAtStart;
    };
    const std::string plain = storageDir + "/plain";
    // The first three folders can't take the file at all, so they are reported at start. The full
    // one lets the file be created and fails only when data is written, so its reason is heard
    // only once the tray saves.
    const std::vector<Case> cases = {
        {"a file", plain, std::nullopt, std::nullopt, "Not a directory", true},
        {"not to be made", plain + "/sub", std::nullopt, std::nullopt, "Not a directory", true},
        {"read-only", storageDir + "/ro", EROFS, std::nullopt, "Read-only file system", true},
        {"full", storageDir + "/full", std::nullopt, 0, "No space left on device", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        traces.clear();
        // Written before the faults are set, or this write would fail as well.
        platform::sys::FileSystem::saveContent(plain, "not a folder");
        // Must be in place before start(), which binds the slot to the folder.
        testsupport::ScopedEnv folder("VORUDA_STORAGE_DIR", c.folder);
        platform::sys::FileSystem::failFileCreation(c.creationFault);
        platform::sys::FileSystem::failWritesAfter(c.writeFault);
        start();
        if (c.namedAtStart) {
            ASSERT_EQ(warnings(c.reason), 1) << testing::PrintToString(traces);
            EXPECT_EQ(warnings(c.folder), 1);
        }
        // Drops the warnings from the start, so the count below covers only the tray's failed
        // write.
        traces.clear();
        front().changeVolume(-0.2);
        for (int i = 0; i < 120; ++i) step();
        ASSERT_EQ(warnings(c.reason), 1) << testing::PrintToString(traces);
        // The warning has to name the folder as well as the reason, so that the user knows which
        // place to look at.
        EXPECT_EQ(warnings(c.folder), 1);
        platform::sys::FileSystem::reset();
    }
}

}  // namespace
