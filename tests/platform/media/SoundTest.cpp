/*
 * Checks sounds from decoding through playing to completion: on a fake back end whose clock the
 * test sets, on the silent one used when no device opens, and on OpenAL's null device. A sound is
 * decoded into a SoundBuffer, playing starts a SoundChannel on the installed back end, and
 * SoundCompletion::poll delivers the events that have come due. With the fake clock positions are
 * exact, while tests on OpenAL sleep in real time and allow margins. The installed back end and
 * the playing channels are shared by the whole process, so tests reset both when they finish.
 */
#include <gtest/gtest.h>

#include <sndfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/Loop.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/OpenAlSoundBackend.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundCompletion.h"
#include "platform/sys/FileSystem.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "tests/support/HeapBytes.h"
#include "tests/support/TestDir.h"

using namespace platform::media;
using platform::net::URLRequest;
using platform::utils::ByteArray;
using runtime::make;
using runtime::Ref;

namespace {

// Writes a sound of `ms` milliseconds at 1000 frames per second (one frame per millisecond,
// so positions and frames read alike): each channel holds a constant level.
std::string writeSound(const std::string& path, int format, std::vector<double> levels, int ms,
                       const char* title = nullptr, const char* artist = nullptr) {
    SF_INFO info{};
    // Vorbis files are the exception to one frame per millisecond: at 8000 frames per second, 500
    // ms make 4000 frames.
    info.samplerate = format == (SF_FORMAT_OGG | SF_FORMAT_VORBIS) ? 8000 : 1000;
    info.channels = static_cast<int>(levels.size());
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_TRUE(f) << sf_strerror(nullptr);
    // Vorbis keeps its tags in a header ahead of the audio, so they have to be set before any
    // samples are written.
    if (title) sf_set_string(f, SF_STR_TITLE, title);
    if (artist) sf_set_string(f, SF_STR_ARTIST, artist);
    int frames = ms * info.samplerate / 1000;
    std::vector<short> samples;
    // Samples are interleaved, one value for each channel within a frame. A level of 0.5 becomes
    // 16384 and -0.25 becomes -8192 after rounding.
    for (int i = 0; i < frames; ++i)
        for (double level : levels) samples.push_back(static_cast<short>(std::lround(level * 32767)));
    sf_writef_short(f, samples.data(), frames);
    sf_close(f);
    return path;
}

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        // The back end reads the time through the callback, so a test moves playback on just by
        // changing now. The 4 is the number of voices it can play at once.
        backend = std::make_shared<FakeSoundBackend>([this] { return now; }, 4);
        SoundBackend::install(backend);
    }
    void TearDown() override {
        // Completions are reset first, so that channels are let go while the back end they play on
        // is still installed.
        SoundCompletion::reset();
        SoundBackend::reset();
    }

    Ref<Sound> load(const std::string& path, bool music = false) {
        return make<Sound>(make<URLRequest>(path), nullptr, music);
    }
    Ref<Sound> wav(std::vector<double> levels, int ms) {
        // The running number gives each file its own name, so a test can load several sounds
        // without one overwriting another.
        return load(writeSound(dir + "/s" + std::to_string(count++) + ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, levels, ms));
    }
    // Counts "soundComplete" on a channel.
    int* countCompletions(const Ref<SoundChannel>& channel) {
        // The fixture and the listener share the counter, so the plain pointer returned stays
        // valid until the fixture goes, even if the channel is dropped earlier.
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        channel->addEventListener("soundComplete", [counter](platform::events::Event&) { ++*counter; });
        return counter.get();
    }

    double now = 0;
    std::shared_ptr<FakeSoundBackend> backend;
    std::string dir = testsupport::makeTestDir("sound");
    int count = 0;
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(SoundTest, LoadsWavAndOggWithLengthTagsAndTheMusicFlag) {
    auto mono = wav({0.5}, 1500);
    EXPECT_DOUBLE_EQ(mono->get_length(), 1500.0);
    EXPECT_FALSE(mono->get_isMusic());
    EXPECT_EQ(mono->buffer()->channels(), 1);

    std::string ogg = writeSound(dir + "/tagged.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, {0.2, -0.2}, 500,
                                 "Interrogation", "Brelloc");
    auto music = make<Sound>();
    int id3Events = 0;
    // The listener is added before load, so an event sent from inside load would be counted and
    // would fail the check for zero.
    music->addEventListener("id3", [&](platform::events::Event&) { ++id3Events; });
    music->load(make<URLRequest>(ogg), nullptr, true);
    EXPECT_TRUE(music->get_isMusic());
    EXPECT_NEAR(music->get_length(), 500.0, 1.0);
    EXPECT_EQ(music->buffer()->channels(), 2);
    EXPECT_EQ(music->get_id3()->songName, "Interrogation");
    EXPECT_EQ(music->get_id3()->artist, "Brelloc");
    EXPECT_EQ(id3Events, 0);  // delivered by the completion poll, not inside load
    SoundCompletion::poll();
    EXPECT_EQ(id3Events, 1);
    SoundCompletion::poll();
    EXPECT_EQ(id3Events, 1);
}

TEST_F(SoundTest, FromBytesAndBytesThatDoNotDecode) {
    std::string path = writeSound(dir + "/b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {0.1}, 250);
    auto bytes = ByteArray::readFile(path);
    auto sound = make<Sound>();
    sound->loadCompressedDataFromByteArray(*bytes, bytes->get_length(), false);
    EXPECT_DOUBLE_EQ(sound->get_length(), 250.0);

    auto junk = ByteArray::fromString("hello");
    try {
        // The 5 is the number of bytes in "hello", and the error message must repeat it.
        make<Sound>()->loadCompressedDataFromByteArray(*junk, 5);
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.message(), "Could not load buffer with length: 5");
    }
    // A length of 0 is refused although the same bytes decode when their full length is given.
    EXPECT_THROW(make<Sound>()->loadCompressedDataFromByteArray(*bytes, 0), runtime::Error);

    // A header that claims about a billion frames over 100 bytes of data gives what is there.
    std::vector<uint8_t> wav = bytes->data();
    // A header of 44 bytes and 100 bytes of data leave 50 frames of one 16-bit channel, which is
    // the limit checked below.
    wav.resize(44 + 100);
    for (int i : {4, 40}) {  // the RIFF and data chunk sizes
        // The four bytes, lowest first, spell 0x7FFFFFF0. At two bytes a frame that claims about
        // 1.07 billion frames.
        wav[static_cast<std::size_t>(i)] = 0xF0;
        wav[static_cast<std::size_t>(i) + 1] = wav[static_cast<std::size_t>(i) + 2] = 0xFF;
        wav[static_cast<std::size_t>(i) + 3] = 0x7F;
    }
    auto hostile = SoundBuffer::decode(wav);
    // Refusing the bytes is a valid outcome too; only a buffer longer than the data present would
    // fail.
    if (hostile) {
        EXPECT_LE(hostile->frames(), 50);
    }
}

// A file that gives no sound is named with the reason, loads nothing, plays nothing and
// reports an input error.
TEST_F(SoundTest, AFileWithoutASoundLoadsNothingAndSaysWhy) {
    platform::sys::FileSystem::saveContent(dir + "/empty.wav", "");
    platform::sys::FileSystem::saveContent(dir + "/text.wav", "not a sound at all, only some words");
    struct Case {
        std::string file, reason;
    };
    // Each reason is the start of the bracketed text in the warning, so the decoder's own words
    // after the colon are left open. The empty name makes the path end at the test folder itself.
    const std::vector<Case> cases = {{"missing.wav", "No such file or directory"},
                                     {"empty.wav", "the file is empty"},
                                     {"text.wav", "the decoder refused it: "},
                                     {"", "it is a folder, not a file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> traces;
        runtime::Trace::setHandler([&](const runtime::Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
        const std::string path = dir + "/" + c.file;
        auto sound = load(path);
        // The handler is removed before the first assert, which would leave the test at once,
        // because it refers to the traces of this pass only.
        runtime::Trace::reset();
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_EQ(traces[0].rfind("Warning: could not load the sound \"" + path + "\" (" + c.reason, 0), 0u) << traces[0];
        EXPECT_EQ(sound->get_length(), 0.0);
        EXPECT_EQ(sound->play(), nullptr);
        bool ioError = false;
        // The listener is added after the load has failed and still hears of it, because the poll
        // delivers the event.
        sound->addEventListener("ioError", [&](platform::events::Event&) { ioError = true; });
        SoundCompletion::poll();
        EXPECT_TRUE(ioError);
    }
}

TEST_F(SoundTest, PlaysFromAnOffsetWithPositionPitchAndStop) {
    auto sound = wav({0.5}, 1000);
    auto channel = sound->play(250);
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(channel->get_position(), 250.0);
    now += 100;
    EXPECT_DOUBLE_EQ(channel->get_position(), 350.0);
    // The new pitch counts only from here on: 250 + 100 at normal speed + 100 × 2 = 550.
    channel->set_pitch(2);
    now += 100;
    EXPECT_DOUBLE_EQ(channel->get_position(), 550.0);
    EXPECT_EQ(channel->getProperty("pitch").asFloat(), 2.0);
    int* completions = countCompletions(channel);
    channel->stop();
    EXPECT_EQ(backend->activeVoices(), 0u);
    // Only 450 ms of sound were left, so a channel still running would have ended within this
    // second. The stopped one keeps its position and reports no completion.
    now += 1000;
    EXPECT_DOUBLE_EQ(channel->get_position(), 550.0);
    SoundCompletion::poll();
    EXPECT_EQ(*completions, 0);
    channel->stop();  // twice is harmless

    // Offsets outside the sound are clamped to it.
    auto late = sound->play(5000);
    ASSERT_TRUE(late);
    EXPECT_DOUBLE_EQ(late->get_position(), 1000.0);
    EXPECT_DOUBLE_EQ(sound->play(-20)->get_position(), 0.0);
}

TEST_F(SoundTest, CompletionIsDispatchedOnceByThePoll) {
    auto sound = wav({0.5}, 1000);
    auto channel = sound->play(0);
    int* completions = countCompletions(channel);
    now = 999;
    SoundCompletion::poll();
    EXPECT_EQ(*completions, 0);
    now = 1000;
    EXPECT_EQ(*completions, 0);  // not before the poll
    SoundCompletion::poll();
    EXPECT_EQ(*completions, 1);
    // A finished channel goes on reporting the end of its sound, while its voice on the back end
    // is free again.
    EXPECT_DOUBLE_EQ(channel->get_position(), 1000.0);
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(backend->activeVoices(), 0u);
    SoundCompletion::poll();
    EXPECT_EQ(*completions, 1);

    // A channel nobody holds still plays to its end and reports it.
    int dropped = 0;
    {
        // The only reference held here goes at the end of the block, with 100 ms of the sound
        // left. The event must still arrive once that time has passed.
        auto c = sound->play(900);
        c->addEventListener("soundComplete", [&](platform::events::Event&) { ++dropped; });
    }
    now += 100;
    SoundCompletion::poll();
    EXPECT_EQ(dropped, 1);
    // The count has to return to zero, which shows that channels are no longer held once they have
    // ended.
    EXPECT_EQ(SoundCompletion::playingChannels(), 0u);
}

TEST_F(SoundTest, TheCompletionCheckRunsAsALoopPollHook) {
    auto channel = wav({0.5}, 100)->play();
    int* completions = countCompletions(channel);
    now = 100;
    // Nothing in this test calls poll itself, so the count can rise only if the check is
    // registered with the loop.
    platform::Loop::runPollHooks();
    EXPECT_EQ(*completions, 1);
    SoundCompletion::reset();
    // The fixture's teardown does not reset the loop, so this test clears the hooks itself.
    platform::Loop::reset();
}

TEST_F(SoundTest, LoopsRestartAtTheStartTime) {
    auto sound = wav({0.5}, 1000);
    // Two loops mean three passes, each from 600 to 1000 and so 400 ms long. After each of the
    // first two the position is back at 600, not at 0, and no completion is reported.
    auto channel = sound->play(600, 2);
    int* completions = countCompletions(channel);
    for (int pass = 0; pass < 2; ++pass) {
        now += 400;
        SoundCompletion::poll();
        EXPECT_EQ(*completions, 0);
        EXPECT_DOUBLE_EQ(channel->get_position(), 600.0);
    }
    now += 400;
    SoundCompletion::poll();
    EXPECT_EQ(*completions, 1);
}

TEST_F(SoundTest, LoopsFollowOneAnotherWithoutWaitingForThePoll) {
    auto channel = wav({0.5}, 1000)->play(600, 2);  // three passes of 400 ms
    int* completions = countCompletions(channel);
    // The first pass used 400 of the 500 ms, so the second stands at 600 + 100 = 700, and polling
    // must not move it.
    now = 500;  // the first loop began 100 ms ago, whenever the poll runs
    EXPECT_DOUBLE_EQ(channel->get_position(), 700.0);
    SoundCompletion::poll();
    EXPECT_DOUBLE_EQ(channel->get_position(), 700.0);
    channel->set_pitch(2);
    now = 700;  // 400 frames more at twice the speed: into the last pass
    EXPECT_DOUBLE_EQ(channel->get_position(), 700.0);
    // By 700 the channel has played 900 of its 1200 frames. The other 300 take 150 ms at pitch 2,
    // so the end falls at 850 and this moment is 1 ms short of it.
    now = 849;
    SoundCompletion::poll();
    EXPECT_EQ(*completions, 0);
    now = 900;
    SoundCompletion::poll();
    EXPECT_EQ(*completions, 1);
    EXPECT_DOUBLE_EQ(channel->get_position(), 1000.0);
}

TEST_F(SoundTest, VolumePanAndPeaks) {
    auto stereo = wav({0.5, -0.25}, 1000);
    auto channel = stereo->play(0, 0, make<SoundTransform>(0.5, 0.0));
    // The test counts on the first voice of a new back end having the number 1; the assert below
    // stops it if that does not hold.
    uint32_t voice = 1;
    ASSERT_TRUE(backend->settings(voice));
    EXPECT_EQ(backend->settings(voice)->volume, 0.5);
    // A peak is the size of the sample times the volume, without its sign: 0.5 × 0.5 = 0.25 on the
    // left and 0.25 × 0.5 = 0.125 on the right.
    EXPECT_NEAR(channel->get_leftPeak(), 0.25, 1e-4);
    EXPECT_NEAR(channel->get_rightPeak(), 0.125, 1e-4);

    struct Case {
        double volume, pan, left, right;
    };
    // Pan weakens the far side and leaves the near one alone: at 0.5 the left gives 0.5 × (1 -
    // 0.5) = 0.25 and the right keeps its 0.25. A volume above 1 is not cut: at volume 2 and pan
    // -1 the left gives 0.5 × 2 = 1.0.
    for (const Case& c : {Case{1, 0.5, 0.25, 0.25}, Case{1, -0.5, 0.5, 0.125}, Case{2, -1, 1.0, 0}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.pan);
        channel->set_soundTransform(make<SoundTransform>(c.volume, c.pan));
        EXPECT_EQ(backend->settings(voice)->volume, c.volume);
        EXPECT_EQ(backend->settings(voice)->pan, c.pan);
        EXPECT_NEAR(channel->get_leftPeak(), c.left, 1e-4);
        EXPECT_NEAR(channel->get_rightPeak(), c.right, 1e-4);
    }
    auto copy = channel->get_soundTransform();
    copy->volume = 0.9;  // a copy: the channel keeps its own
    // The last case above set the volume to 0, so that is the value the channel must still have.
    EXPECT_EQ(channel->get_soundTransform()->volume, 0.0);

    // Peaks follow the samples around the play position; a stopped channel has none.
    std::vector<int16_t> samples(1000, 0);
    // The first half of the sound is silent and the second at half level, 16384 of 32768. Starting
    // at 100 and moving on by 600 puts the position at 700, in the loud half, and the single
    // channel is heard on both sides.
    for (int i = 500; i < 1000; ++i) samples[static_cast<std::size_t>(i)] = 16384;
    auto steps = SoundBuffer::fromSamples(1, 1000, samples);
    auto c2 = SoundChannel::start(steps, 100, 0, nullptr);
    EXPECT_EQ(c2->get_leftPeak(), 0.0);
    now += 600;
    EXPECT_NEAR(c2->get_leftPeak(), 0.5, 1e-3);
    EXPECT_NEAR(c2->get_rightPeak(), 0.5, 1e-3);
    c2->stop();
    EXPECT_EQ(c2->get_leftPeak(), 0.0);
}

TEST_F(SoundTest, NoFreeChannelGivesNull) {
    auto sound = wav({0.5}, 1000);
    std::vector<Ref<SoundChannel>> playing;
    for (int i = 0; i < 4; ++i) playing.push_back(sound->play());
    for (const auto& c : playing) EXPECT_TRUE(c);
    EXPECT_EQ(sound->play(), nullptr);
    // Stopping must free the voice at once, since no poll runs before the next play.
    playing[0]->stop();
    EXPECT_TRUE(sound->play());
}

TEST(SoundBackend, WithoutADeviceSoundsKeepTimeSilently) {
    double now = 0;
    // A device name that cannot be opened forces the silent back end, which keeps time by the
    // clock passed here.
    auto backend = SoundBackend::openOrSilent("no such audio device", [&] { return now; });
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->name(), "silent");
    SoundBackend::install(backend);
    // In two channels 2000 samples are 1000 frames, so the sound lasts one second.
    auto buffer = SoundBuffer::fromSamples(2, 1000, std::vector<int16_t>(2000, 100));
    auto channel = SoundChannel::start(buffer, 0, 0, nullptr);
    ASSERT_TRUE(channel);
    bool done = false;
    channel->addEventListener("soundComplete", [&](platform::events::Event&) { done = true; });
    now = 400;
    EXPECT_DOUBLE_EQ(channel->get_position(), 400.0);
    now = 1000;
    SoundCompletion::poll();
    EXPECT_TRUE(done);
    SoundCompletion::reset();
    SoundBackend::reset();
}

// With no sound device the program says so once, in its own words, and the sound libraries'
// own lines (OpenAL Soft's and ALSA's) stay off the error stream. Run in a process of its own,
// where OpenAL starts afresh on ALSA with a configuration that has no device.
TEST(SoundBackendDeathTest, WithoutADeviceOneLineSaysSo) {
    // In this style the test program is started again for the child instead of only being forked,
    // so no OpenAL state from earlier tests comes along.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = testsupport::makeTestDir("nosound");
    const std::string config = dir + "/asound.conf";
    const std::string log = dir + "/stderr";
    platform::sys::FileSystem::saveContent(config, "");
    auto openWithoutADevice = [&] {
        ::setenv("ALSOFT_DRIVERS", "alsa", 1);
        ::setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        ::unsetenv("ALSOFT_LOGLEVEL");
        // Flushed before the switch, so that text buffered earlier does not end up in the log.
        std::fflush(stderr);
        // Descriptor 2 itself is turned to the log, because the sound libraries write to the
        // process's error stream directly. The copy in saved lets it be turned back.
        int saved = ::dup(2);
        int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, 2);
        auto backend = SoundBackend::openOrSilent(nullptr, [] { return 0.0; });
        // Each opening must write one line of its own, so the log has to hold exactly two.
        SoundBackend::openOrSilent(nullptr, [] { return 0.0; });
        std::fflush(stderr);
        ::dup2(saved, 2);
        const std::string text = platform::sys::FileSystem::getContent(log);
        const std::string expected = "no sound device: the game plays without sound (OpenAL could not open the default device";
        // Exactly two line breaks are allowed. The first line must start the log with the expected
        // words, and the next place they occur must be right after the first break.
        const bool twoLinesOfOurOwn = std::count(text.begin(), text.end(), '\n') == 2 && text.rfind(expected, 0) == 0 &&
                                      text.find(expected, 1) == text.find('\n') + 1 && text.find("ALSA lib") == std::string::npos &&
                                      text.find("AL lib") == std::string::npos;
        // The captured text is passed on to the real error stream, where the death test shows it
        // if the exit code is wrong.
        std::fprintf(stderr, "%s", text.c_str());
        // _Exit ends the child without running destructors or exit handlers, so the exit code
        // depends on this condition alone.
        std::_Exit(backend && backend->name() == "silent" && twoLinesOfOurOwn ? 0 : 1);
    };
    EXPECT_EXIT(openWithoutADevice(), testing::ExitedWithCode(0), "");
}

// The back ends to compare: the fake on a clock of its own, and OpenAL's null device when it
// opens.
std::vector<std::shared_ptr<SoundBackend>> backendsToCompare(double& now) {
    // The final 0 keeps a driver already chosen in the environment. The variable has to be set
    // before OpenAL is opened, as OpenAL Soft reads it when it starts.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The fake reads the caller's variable by reference, so now must outlive the back ends
    // returned.
    std::vector<std::shared_ptr<SoundBackend>> backends = {std::make_shared<FakeSoundBackend>([&now] { return now; })};
    if (auto openal = OpenAlSoundBackend::open()) backends.push_back(openal);
    return backends;
}

TEST(SoundBackend, ASoundWithoutFramesCompletesAtOnceOnEveryBackEnd) {
    double now = 0;
    auto empty = SoundBuffer::fromSamples(1, 44100, {});
    for (const auto& backend : backendsToCompare(now)) {
        SCOPED_TRACE(backend->name());
        SoundBackend::install(backend);
        // A pass without frames takes no time, so three loops of it must not keep the channel
        // alive or repeat the event: one poll ends it with a single completion.
        for (int32_t loops : {0, 3}) {
            auto channel = SoundChannel::start(empty, 0, loops, nullptr);
            ASSERT_TRUE(channel);
            EXPECT_DOUBLE_EQ(channel->get_position(), 0.0);
            int done = 0;
            channel->addEventListener("soundComplete", [&](platform::events::Event&) { ++done; });
            SoundCompletion::poll();
            EXPECT_EQ(done, 1);
            EXPECT_FALSE(channel->playing());
        }
        SoundCompletion::reset();
        SoundBackend::reset();
    }
}

TEST(SoundBackend, OpenAlLoopsWithoutWaitingForThePoll) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto openal = OpenAlSoundBackend::open();
    if (!openal) GTEST_SKIP() << "OpenAL's null device is not available";
    SoundBackend::install(openal);
    // Twenty passes of 5 ms, asked about only every 50 ms: restarting each pass from the poll
    // would take a second.
    std::vector<int16_t> tone;
    for (int i = 0; i < 441; ++i) tone.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.06)));
    auto sound = SoundBuffer::fromSamples(1, 44100, tone);  // 10 ms
    auto channel = SoundChannel::start(sound, 5, 19, nullptr);
    ASSERT_TRUE(channel);
    int completed = 0;
    channel->addEventListener("soundComplete", [&](platform::events::Event&) { ++completed; });
    // Counted in polls: the passes take 100 ms of playing, two polls or more; restarted from
    // the poll they would take twenty.
    auto start = std::chrono::steady_clock::now();
    int polls = 0;
    while (completed == 0 && polls < 100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        double position = channel->get_position();
        // Every pass restarts at 5 ms, so the position must not fall back towards 0 in between.
        // The limit just under 5 leaves room for rounding.
        EXPECT_GE(position, 4.99);
        EXPECT_LE(position, 10.0);
        SoundCompletion::poll();
        ++polls;
    }
    EXPECT_EQ(completed, 1);
    // Not done before its passes had time to play: the device plays in real time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
    // Ten polls allow for a slow machine and are still only half of the twenty that passes
    // restarted by the poll would need.
    EXPECT_LE(polls, 10);
    SoundCompletion::reset();
    SoundBackend::reset();
}

TEST(SoundBackend, PlaysOnOpenAlsNullDevice) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto openal = OpenAlSoundBackend::open();
    if (!openal) GTEST_SKIP() << "OpenAL's null device is not available";
    SoundBackend::install(openal);
    std::vector<int16_t> tone;
    for (int i = 0; i < 4410; ++i) tone.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.06)));
    auto mono = SoundBuffer::fromSamples(1, 44100, tone);           // 100 ms
    auto stereo = SoundBuffer::fromSamples(2, 44100, tone);         // 50 ms
    std::vector<Ref<SoundChannel>> channels;
    for (int i = 0; i < 8; ++i)
        channels.push_back(SoundChannel::start(i % 2 ? stereo : mono, 10, 0, nullptr));
    int completed = 0;
    for (auto& c : channels) {
        ASSERT_TRUE(c);
        c->set_soundTransform(make<SoundTransform>(0.8, -0.7));
        c->set_pitch(1.5);
        c->addEventListener("soundComplete", [&](platform::events::Event&) { ++completed; });
    }
    // The longest sound has 90 ms left, 60 ms at pitch 1.5. The deadline only keeps a completion
    // that never comes from hanging the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (completed < 8 && std::chrono::steady_clock::now() < deadline) {
        SoundCompletion::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(completed, 8);
    // A finished channel stays at the end of its sound: index 0 has the 100 ms mono one and index
    // 1 the 50 ms stereo one.
    EXPECT_NEAR(channels[0]->get_position(), 100.0, 0.01);
    EXPECT_NEAR(channels[1]->get_position(), 50.0, 0.01);
    SoundCompletion::reset();
    SoundBackend::reset();
}

// The bytes of a 16-bit PCM WAV file of the samples given.
std::vector<uint8_t> soundTestWav(int channels, int rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    // Shifting writes the lowest byte first whatever the order of the machine, as a WAV file
    // needs.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const auto data = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 4 bytes for the WAVE mark, 24 for the format chunk and
    // 8 for the head of the data chunk make 36, and the samples come on top.
    u32(36 + data);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The format chunk is 16 bytes long and of type 1, PCM. The last value on this line is bytes
    // per second: 44100 × 2 × 2 = 176400 for 16-bit stereo.
    u32(16), u16(1), u16(uint32_t(channels)), u32(uint32_t(rate)), u32(uint32_t(rate * channels * 2));
    u16(uint32_t(channels * 2)), u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(data);
    for (int16_t v : samples) u16(uint16_t(v));
    return out;
}

// A long track is held once: decoded, it keeps its samples and no more, and playing it (from
// the start, or looping from an offset) adds only a few blocks on OpenAL's null device, which
// streams it, as on the silent back end; uploaded whole, it would cost as much again.
TEST(SoundBackend, ALongTrackKeepsItsSamplesOnceWithADeviceAndWithout) {
    constexpr int kRate = 44100, kSeconds = 40;
    std::vector<int16_t> samples(std::size_t{kRate} * kSeconds * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(double(i) * 0.01));
    const std::vector<uint8_t> file = soundTestWav(2, kRate, samples);
    // That is 3,528,000 samples of two bytes, 7,056,000 bytes in all, and the limits below are
    // fractions of it.
    const std::size_t samplesBytes = samples.size() * sizeof(int16_t);
    samples = {};

    const std::size_t beforeDecode = testsupport::heapBytesInUse();
    std::shared_ptr<const SoundBuffer> track = SoundBuffer::decode(file);
    ASSERT_TRUE(track);
    // What decoding leaves on the heap must be at least the samples and at most a fiftieth more,
    // so neither the file's bytes nor a second copy may stay behind.
    const std::size_t kept = testsupport::heapBytesInUse() - beforeDecode;
    EXPECT_GE(kept, samplesBytes);
    EXPECT_LE(kept, samplesBytes + samplesBytes / 50);

    double now = 0;
    const auto backends = backendsToCompare(now);
    // The test is about both back ends, so a null device that does not open is a failure here and
    // not a reason to skip.
    ASSERT_EQ(backends.size(), 2u) << "OpenAL's null device did not open";
    for (const auto& backend : backends) {
        SoundBackend::install(backend);
        for (const auto& [startMs, loops] : {std::pair{0.0, 0}, std::pair{12000.0, 3}}) {
            SCOPED_TRACE(backend->name() + " from " + std::to_string(startMs) + " ms");
            const std::size_t before = testsupport::heapBytesInUse();
            auto channel = SoundChannel::start(track, startMs, loops, nullptr);
            ASSERT_TRUE(channel);
            SoundCompletion::poll();
            const std::size_t playing = testsupport::heapBytesInUse();
            // The sizes are unsigned, so a heap that shrank counts as no growth instead of
            // wrapping round to a huge number. The limit is a twentieth of the samples, 352,800
            // bytes.
            EXPECT_LT(playing > before ? playing - before : 0, samplesBytes / 20);
            EXPECT_GE(channel->get_position(), startMs);
            // On the null device time goes on between the start and this reading, so up to a
            // second is allowed; the fake's clock stands still.
            EXPECT_LT(channel->get_position(), startMs + 1000);
            channel->stop();
        }
        SoundCompletion::reset();
        SoundBackend::reset();
    }
}

// A streamed voice reports what a voice over one buffer reports: positions inside the pass, each
// pass from the start time, and one completion once every pass has played, also when the polls
// stop for longer than its blocks last (the voice takes up where it ran dry).
TEST(SoundBackend, OpenAlStreamsLongSoundsWithPositionsLoopsAndOneCompletion) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    OpenAlSoundBackend::Streaming streaming;
    // Sounds longer than 100 ms are streamed, here in four blocks of 20 ms. That is 80 ms of sound
    // in hand, so the 150 ms stall below outlasts it.
    streaming.aboveMs = 100;
    streaming.blockMs = 20;
    streaming.blocks = 4;
    auto openal = OpenAlSoundBackend::open(nullptr, nullptr, streaming);
    if (!openal) GTEST_SKIP() << "OpenAL's null device is not available";
    SoundBackend::install(openal);
    std::vector<int16_t> tone;
    for (int i = 0; i < 13230; ++i) tone.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.06)));
    auto sound = SoundBuffer::fromSamples(1, 44100, tone);  // 300 ms, streamed
    for (int stallMs : {0, 150}) {
        SCOPED_TRACE("stalled " + std::to_string(stallMs) + " ms");
        auto channel = SoundChannel::start(sound, 100, 2, nullptr);
        ASSERT_TRUE(channel);
        int completed = 0;
        channel->addEventListener("soundComplete", [&](platform::events::Event&) { ++completed; });
        const auto start = std::chrono::steady_clock::now();
        double last = channel->get_position();
        int passes = 1;
        bool stalled = false;
        while (completed == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            // The stall comes once, at the first turn after 250 ms, when the first pass of 200 ms
            // is over. The stalled flag keeps it from coming again.
            const bool stall = !stalled && stallMs > 0 && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(250);
            stalled = stalled || stall;
            std::this_thread::sleep_for(std::chrono::milliseconds(stall ? stallMs : 5));
            const double position = channel->get_position();
            if (completed == 0 && channel->playing()) {
                EXPECT_GE(position, 99.99);
                EXPECT_LE(position, 300.0);
                // Within a pass the position only grows, so a step back marks the start of the
                // next one. Counting begins at 1 for the first pass.
                if (position < last) ++passes;
            }
            last = position;
            SoundCompletion::poll();
        }
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(passes, 3);
        EXPECT_NEAR(channel->get_position(), 300.0, 0.01);
        // Three passes of 200 ms play in real time.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(550));
        // One more poll after the end must not report the completion again.
        SoundCompletion::poll();
        EXPECT_EQ(completed, 1);
    }
    SoundCompletion::reset();
    SoundBackend::reset();
}

}  // namespace
