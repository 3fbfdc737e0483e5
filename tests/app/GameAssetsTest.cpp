// The game's files as the build lays them beside the test executables: every one registered by
// the written manifest, loaded by its id through the program's asset library, in the formats
// and sizes the game's screens rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "platform/Loop.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/sys/Args.h"
#include "platform/text/Font.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/Timer.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Resources.h"
#include "runtime/Serializer.h"
#include "runtime/Trace.h"
#include "tests/app/ResetAssetLibrary.h"

using app::DefaultAssetLibrary;
using platform::assets::AssetType;
using runtime::Value;

namespace {

// The name is bare: the tests add the assets/images/ folder and the .png ending to form the id,
// which is also the path.
struct Image {
    std::string name;
    int width, height;
};

// Sizes follow from the screens' placements: frame strips, full-screen layers, hit areas.
const std::vector<Image> kImages = {
    {"asbak", 32, 16},          {"BGmainmenu", 480, 270},   {"credits", 480, 270},
    {"dialogbox", 30, 30},      {"dialogpointer", 10, 8},   {"dukun_ketip", 102, 112},
    {"dukun_luka1", 102, 112},  {"dukun_luka2", 102, 112},  {"dukun_mati", 102, 112},
    {"dukun_ngomong1", 102, 112}, {"dukun_ngomong2", 102, 112}, {"dukun_normal", 102, 112},
    {"ekspresikaget", 32, 32},  {"ekspresimati", 32, 32},   {"file1", 56, 60},
    {"file2", 50, 56},          {"gebrak", 160, 130},       {"icon1", 36, 36},
    {"icon2", 36, 36},          {"icon3", 36, 36},          {"kopi", 20, 24},
    {"korek", 18, 12},          {"kursi", 50, 80},          {"lampu", 50, 90},
    {"lefthand", 80, 48},       {"lembaranmainmenu1", 56, 64}, {"lembaranmainmenu2", 56, 64},
    {"lembaranmainmenu3", 56, 64}, {"lembaranmainmenu4", 56, 64}, {"lembaranmainmenu5", 56, 64},
    {"logotitle", 344, 96},     {"mapcase", 226, 226},      {"meja", 480, 70},
    {"memukul", 200, 160},      {"panelbutton", 80, 24},    {"pistol", 44, 20},
    {"puyeng", 80, 16},         {"righthand", 80, 48},      {"rokok", 26, 16},
    {"sample", 480, 270},       {"shadow1", 480, 270},      {"shadow2", 480, 270},
    {"shadow3", 480, 270},      {"smokecigar", 98, 14},     {"smokecoffee", 196, 28},
    {"splash", 480, 270},       {"tembok", 480, 270},       {"titlescreensample", 480, 270},
};

// The folder is part of the id and also decides the asset type: "music" gives MUSIC, any other
// text gives SOUND. Both length bounds are inclusive, and loops switches on the check of the join
// between the last and the first sample.
struct Audio {
    std::string folder, name;
    double minSeconds, maxSeconds;
    bool loops;
};

// SFX_typing has a lower bound of 0, so its real minimum is the sound test's demand for more than
// 441 samples, which is 20 ms at 22,050 Hz.
const std::vector<Audio> kAudio = {
    {"music", "BGM_after_hit_loop", 20, 40, true},  {"music", "BGM_game_start", 30, 45, true},
    {"music", "BGM_game_start_loop", 20, 40, true}, {"music", "BGM_secret_story", 60, 120, false},
    {"music", "BGM_title_screen", 6, 10, false},    {"music", "BGM_title_screen_loop", 20, 40, true},
    {"sounds", "SFX_click", 0.03, 0.08, false},     {"sounds", "SFX_paper", 0.4, 0.8, false},
    {"sounds", "SFX_punch1", 0.25, 0.45, false},    {"sounds", "SFX_punch2", 0.25, 0.45, false},
    {"sounds", "SFX_table_hit", 0.3, 0.6, false},   {"sounds", "SFX_typing", 0.0, 0.06, false},
};

// The zeros stay when a file is missing, is not a RIFF WAVE or has no format chunk, so the
// caller's format checks fail without a separate error result.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Reads n bytes, at most 4, as a little-endian number, going from the highest byte down. The bytes
// 0x22 0x56 give 0x5622, which is 22050. A position past the end throws std::out_of_range, because
// the bytes are read with at().
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<size_t>(i));
    return v;
}

// Reads a RIFF WAVE file's format chunk and its samples (16-bit only).
Wav readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    // The size test must come first: it keeps the two string ranges inside the buffer when the
    // file is empty or shorter than its 12-byte header.
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    // Walks the chunks after the header. Each has a 4-byte id, a 4-byte size and then its content,
    // so the content starts at at + 8; chunks with other ids are stepped over.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        size_t size = le(b, at + 4, 4);
        if (id == "fmt ") {
            w.format = static_cast<int>(le(b, at + 8, 2));
            w.channels = static_cast<int>(le(b, at + 10, 2));
            w.rate = static_cast<int>(le(b, at + 12, 4));
            w.bits = static_cast<int>(le(b, at + 22, 2));
        } else if (id == "data" && w.bits == 16) {
            // Samples are taken only once a format chunk has given 16 bits, so that chunk has to
            // precede the data. The second condition checks the upper byte of each pair against
            // the buffer, so a data size larger than the file ends the loop early; an odd last
            // byte is dropped.
            for (size_t i = 0; i + 1 < size && at + 9 + i < b.size(); i += 2)
                w.samples.push_back(static_cast<int16_t>(le(b, at + 8 + i, 2)));
        }
        // RIFF pads a chunk of odd length with one byte that its size does not count: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return w;
}

// The peak starts at 1, so silence gives about -90.3 dBFS and not the logarithm of zero. Samples
// are widened to int because the magnitude of -32768 does not fit in 16 bits. A peak of 23198
// gives about -3.0.
double peakDbfs(const std::vector<int16_t>& s) {
    int peak = 1;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return 20 * std::log10(peak / 32768.0);
}

struct Expected {
    std::string id;
    AssetType type;
};

// The 60 files in the manifest's order: images, music, sounds, each folder sorted by byte.
std::vector<Expected> expectedFiles() {
    std::vector<Expected> images, music, sounds;
    for (const auto& i : kImages) images.push_back({"assets/images/" + i.name + ".png", AssetType::IMAGE});
    for (const auto& a : kAudio)
        (a.folder == "music" ? music : sounds)
            .push_back({"assets/" + a.folder + "/" + a.name + ".wav", a.folder == "music" ? AssetType::MUSIC : AssetType::SOUND});
    std::vector<Expected> all;
    // Each group is sorted by itself, then appended. Byte order puts capitals before small
    // letters, so BGmainmenu comes before asbak although the table lists them the other way round.
    for (auto* group : {&images, &music, &sounds}) {
        std::sort(group->begin(), group->end(), [](const Expected& a, const Expected& b) { return a.id < b.id; });
        all.insert(all.end(), group->begin(), group->end());
    }
    return all;
}

// Whatever is neither IMAGE nor MUSIC becomes "SOUND", which is enough for the three types
// expectedFiles produces.
const char* typeName(AssetType t) {
    return t == AssetType::IMAGE ? "IMAGE" : t == AssetType::MUSIC ? "MUSIC" : "SOUND";
}

class GameAssetsTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        // The files lie beside this executable, which is where the program's library looks.
        std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
        runtime::Trace::setHandler([this](const Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
        platform::sys::Args::set(std::vector<std::string>{});
    }
    void TearDown() override {
        // The fixture's members outlive TearDown, so the library is let go here by hand, before
        // the reset. Being a member, it is also released when a failed ASSERT leaves the test
        // early.
        library = nullptr;
        testsupport::resetAssetLibrary();
        std::filesystem::current_path(previous_);
    }

    std::filesystem::path previous_;
    std::vector<std::string> traces;
    runtime::Ref<DefaultAssetLibrary> library;
};

TEST_F(GameAssetsTest, TheWrittenManifestIsTheSerializersTextOfEveryFileBesideTheExecutable) {
    const auto expected = expectedFiles();
    ASSERT_EQ(expected.size(), 60u);
    // Exactly these files were copied: nothing missing, nothing extra.
    std::vector<std::string> found;
    // The iterator's order is unspecified, so both lists are sorted before they are compared. It
    // does not descend, so a subfolder would count as one extra entry.
    for (const char* folder : {"assets/images", "assets/music", "assets/sounds"})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            found.push_back(std::string(folder) + "/" + e.path().filename().string());
    std::vector<std::string> wanted;
    for (const auto& e : expected) wanted.push_back(e.id);
    std::sort(found.begin(), found.end());
    auto sortedWanted = wanted;
    std::sort(sortedWanted.begin(), sortedWanted.end());
    EXPECT_EQ(found, sortedWanted);

    auto records = runtime::Array::make();
    // The records follow the order of expectedFiles, since the comparison below is of the whole
    // text.
    for (const auto& e : expected) {
        auto o = runtime::AnonObject::make();
        o->set("id", Value(e.id));
        o->set("path", Value(e.id));
        o->set("type", Value(std::string(typeName(e.type))));
        records->items.push_back(Value(o));
    }
    std::ifstream in("manifest", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, runtime::Serializer::run(Value(records)));
}

TEST_F(GameAssetsTest, TheProgramsLibraryLoadsEveryGameFileByItsId) {
    library = runtime::make<DefaultAssetLibrary>();
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(traces.empty()) << traces.front();
    for (const auto& e : expectedFiles()) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(library->typeOf(e.id), e.type);
        EXPECT_EQ(library->getPath(e.id), e.id);
        EXPECT_TRUE(library->exists(e.id, e.type));
    }
    for (const auto& i : kImages) {
        SCOPED_TRACE(i.name);
        auto image = library->getBitmapData("assets/images/" + i.name + ".png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->get_width(), i.width);
        EXPECT_EQ(image->get_height(), i.height);
    }
    for (const auto& a : kAudio) {
        SCOPED_TRACE(a.name);
        const std::string id = "assets/" + a.folder + "/" + a.name + ".wav";
        auto sound = a.folder == "music" ? library->getMusic(id) : library->getSound(id);
        ASSERT_TRUE(sound);
        EXPECT_GT(sound->get_length(), 0);
    }
}

// 16-bit PCM mono at 22,050 Hz, the lengths the screens' timings assume, loops that join without
// a click, effects peaking near -3 dBFS and the music below them.
TEST_F(GameAssetsTest, SoundsAreShortMonoPcmAndLoopsJoinWithoutAJump) {
    // The starting values lie outside or at the edge of what peakDbfs can return, about -90.3 to
    // 0, so the first file of each kind replaces them.
    double loudestMusic = -100, quietestEffect = 0, musicSeconds = 0;
    for (const auto& a : kAudio) {
        SCOPED_TRACE(a.name);
        Wav w = readWav("assets/" + a.folder + "/" + a.name + ".wav");
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        // This has to stop the test: the loop check below subtracts 220 from an unsigned size and
        // reads the first and last samples.
        ASSERT_GT(w.samples.size(), 441u);
        double seconds = static_cast<double>(w.samples.size()) / 22050;
        EXPECT_GE(seconds, a.minSeconds);
        EXPECT_LE(seconds, a.maxSeconds);
        double peak = peakDbfs(w.samples);
        if (a.folder == "music") {
            loudestMusic = std::max(loudestMusic, peak);
            musicSeconds += seconds;
        } else {
            quietestEffect = std::min(quietestEffect, peak);
            // The tolerance allows -3.5 to -2.5 dBFS, a peak sample of roughly 21900 to 24573.
            EXPECT_NEAR(peak, -3.0, 0.5);
        }
        if (a.loops) {
            // The jump from the last sample to the first is no larger than the largest step
            // between neighbours in the last 10 ms.
            int largest = 0;
            // The last 220 samples give 219 steps. If the largest is 40, a loop ending on 130 may
            // start anywhere from 90 to 170.
            for (size_t i = w.samples.size() - 220; i + 1 < w.samples.size(); ++i)
                largest = std::max(largest, std::abs(w.samples[i + 1] - w.samples[i]));
            EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), largest);
        }
    }
    EXPECT_LT(loudestMusic, quietestEffect);
    // The music's separate upper bounds add up to 295 s, so this total is a tighter limit of its
    // own.
    EXPECT_LE(musicSeconds, 250.0);
}

}  // namespace
