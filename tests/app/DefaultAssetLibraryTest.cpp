#include "app/DefaultAssetLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AssetWorkerQueue.h"
#include "app/EmbeddedAssets.h"
#include "platform/Loop.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/media/Sound.h"
#include "platform/sys/Args.h"
#include "platform/sys/FileSystem.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/utils/ByteArray.h"
#include "platform/utils/Timer.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/Exception.h"
#include "runtime/List.h"
#include "runtime/Resources.h"
#include "runtime/Serializer.h"
#include "runtime/Trace.h"
#include "runtime/Unserializer.h"
#include "voruda/addons/ui/U.h"
#include "tests/app/ResetAssetLibrary.h"
#include "tests/support/Cost.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestDir.h"

using app::DefaultAssetLibrary;
using platform::assets::AssetType;
using platform::sys::FileSystem;
using runtime::Ref;
using runtime::Value;

namespace {

struct Record {
    std::string id, path;
    Value type;
};

const std::string kMissing = "Warning: Could not load asset manifest (bytes was null)";

class DefaultAssetLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        platform::Loop::setClock(clock.function());
        runtime::Trace::setHandler([this](const Value& v, const runtime::PosInfos& pos) {
            traces.push_back(v.toString());
            places.push_back(pos.className + "." + pos.methodName);
        });
        platform::sys::Args::set(std::vector<std::string>{});
        // An image and a sound for the manifest's records to name.
        FileSystem::createDirectory("assets/images");
        FileSystem::createDirectory("assets/sounds");
        auto png = runtime::make<platform::display::BitmapData>(3, 2, true, 0xFF112233u)->encodePng();
        FileSystem::writeBytes("assets/images/a.png", png);
        app::EmbeddedAssets::registerResources();
        app::EmbeddedAssets::registerClasses();
        auto ogg = runtime::Resources::find("voruda/sounds/beep.ogg");
        FileSystem::writeBytes("assets/sounds/s.ogg", {ogg.data(), ogg.size()});
        FileSystem::saveContent("assets/story.txt", "h\xC3\xA9llo \xE2\x9C\x93");
    }
    void TearDown() override {
        library = nullptr;
        testsupport::resetAssetLibrary();
        std::filesystem::current_path(previous_);
    }

    // The list of records; one record given with a count stands that many times in the list
    // (written once, then by back-reference).
    static std::string manifestText(const std::vector<Record>& records, std::size_t times = 1) {
        auto list = runtime::Array::make();
        for (const auto& r : records) {
            auto o = runtime::AnonObject::make();
            o->set("id", Value(r.id));
            o->set("path", Value(r.path));
            o->set("type", r.type);
            for (std::size_t i = 0; i < times; ++i) list->items.push_back(Value(o));
        }
        runtime::Serializer::Options options;
        options.limits.maxValues = DefaultAssetLibrary::kMaxManifestValues;
        return runtime::Serializer::run(Value(list), options);
    }
    static void writeManifest(const std::vector<Record>& records) {
        FileSystem::saveContent("manifest", manifestText(records));
    }
    const Ref<DefaultAssetLibrary>& open() { return library = runtime::make<DefaultAssetLibrary>(); }
    static std::string errorOf(const std::function<void()>& fail) {
        try {
            fail();
        } catch (const runtime::Exception& e) {
            return e.text();
        }
        return "no error";
    }
    static void touch(double secondsLater) {
        auto t = std::filesystem::last_write_time("manifest");
        std::filesystem::last_write_time(
            "manifest", t + std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                                std::chrono::duration<double>(secondsLater)));
    }

    std::string dir = testsupport::makeTestDir("assetlibrary");
    std::filesystem::path previous_;
    testsupport::FakeClock clock;
    std::vector<std::string> traces;
    std::vector<std::string> places;
    Ref<DefaultAssetLibrary> library;
};

const std::vector<Record> kGood = {
    {"assets/images/a.png", "assets/images/a.png", Value("IMAGE")},
    {"assets/sounds/s.ogg", "assets/sounds/s.ogg", Value("SOUND")},
    {"assets/music/m.ogg", "assets/sounds/s.ogg", Value("MUSIC")},
    {"assets/story.txt", "assets/story.txt", Value(runtime::enumValue(AssetType::TEXT))},
};

TEST_F(DefaultAssetLibraryTest, GoodManifestRegistersItsFiles) {
    writeManifest(kGood);
    open();
    EXPECT_TRUE(traces.empty());
    EXPECT_EQ(library->getPath("assets/images/a.png"), "assets/images/a.png");
    EXPECT_EQ(library->typeOf("assets/music/m.ogg"), AssetType::MUSIC);
    EXPECT_EQ(library->typeOf("assets/story.txt"), AssetType::TEXT);
    EXPECT_FALSE(library->getPath("voruda/images/ui/button.png"));
    auto image = library->getBitmapData("assets/images/a.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->get_width(), 3);
    EXPECT_EQ(image->getPixel32(1, 1), 0xFF112233u);
    EXPECT_EQ(library->getText("assets/story.txt"), "h\xC3\xA9llo \xE2\x9C\x93");
    EXPECT_FALSE(library->getText("assets/unknown.txt"));
    EXPECT_NE(library->getText("voruda/voruda-ui/xml/defaults.xml")->find("</data>"), std::string::npos);
    EXPECT_TRUE(library->isLocal("anything", std::nullopt));

    auto images = library->list(AssetType::IMAGE);
    EXPECT_EQ(images.size(), 30u);
    EXPECT_EQ(images.front(), "voruda/images/ui/button.png");
    EXPECT_EQ(images.back(), "assets/images/a.png");
    EXPECT_EQ(library->list(std::nullopt).size(), 40u);
    EXPECT_EQ(library->list(AssetType::MUSIC).size(), 4u);
}

// An image the manifest lists that cannot be read or decoded is named once, with the reason,
// however often it is asked for; the caller gets nothing and goes on.
TEST_F(DefaultAssetLibraryTest, ABrokenImageIsNamedOnceWithItsReason) {
    auto png = runtime::make<platform::display::BitmapData>(40, 30, true, 0xFF445566u)->encodePng();
    png.resize(png.size() / 2);
    FileSystem::writeBytes("assets/images/truncated.png", png);
    std::vector<uint8_t> noise(600);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7919 + 13);
    FileSystem::writeBytes("assets/images/noise.png", noise);
    struct Case {
        std::string path, reason;
    };
    const std::vector<Case> cases = {{"assets/images/truncated.png", "it is cut short"},
                                     {"assets/images/noise.png", "not a PNG or JPEG"},
                                     {"assets/images/deleted.png", "No such file or directory"}};
    std::vector<Record> records = kGood;
    for (const Case& c : cases) records.push_back({c.path, c.path, Value("IMAGE")});
    writeManifest(records);
    open();
    ASSERT_TRUE(traces.empty());
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) EXPECT_FALSE(library->getBitmapData(c.path));
    ASSERT_EQ(traces.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(traces[i].rfind("Warning: could not load the image \"" + cases[i].path + "\" (", 0), 0u) << traces[i];
        EXPECT_NE(traces[i].find(cases[i].reason), std::string::npos) << traces[i];
    }
    EXPECT_TRUE(library->getBitmapData("assets/images/a.png"));
    EXPECT_EQ(traces.size(), cases.size());
}

// Sets a file's modification time to `seconds` past a fixed moment, so that each version a
// test writes is told apart however quickly it was written.
void stampFile(const std::string& path, int64_t seconds) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type(std::chrono::seconds(1700000000 + seconds)));
}

// A damaged image is read and named once while it stays as it is: asked for again, the library
// neither reads it (a read refused by the system would be a new failure, named) nor names it
// again. A change the library is told of (the manifest read again) or a file that changed lets
// it load, even mended under the same size and modification time.
TEST_F(DefaultAssetLibraryTest, AFailedImageIsNotReadAgainUntilItOrTheManifestChanges) {
    const std::string path = "assets/images/flipped.png";
    auto good = runtime::make<platform::display::BitmapData>(6, 4, true, 0xFF0000FFu)->encodePng();
    auto damaged = good;
    damaged[8 + 25 + 8 + 2] ^= 0x10;  // a byte of the image data: its chunk fails its checksum
    FileSystem::writeBytes(path, damaged);
    stampFile(path, 1);
    writeManifest({{path, path, Value("IMAGE")}});
    platform::sys::Args::set(std::vector<std::string>{"-livereload"});
    open();
    ASSERT_TRUE(traces.empty());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(library->getBitmapData(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], "Warning: could not load the image \"" + path + "\" (it is damaged: its IDAT chunk fails its checksum)");

    // Unchanged: not read again.
    FileSystem::failReads(EACCES);
    EXPECT_FALSE(library->getBitmapData(path));
    FileSystem::failReads(std::nullopt);
    EXPECT_EQ(traces.size(), 1u);
    // Mended in place, the same size and time: read again, and it loads.
    FileSystem::writeBytes(path, good);
    stampFile(path, 1);
    EXPECT_TRUE(library->getBitmapData(path));
    // Damaged again; told of a change: read again, named again, and so once mended.
    FileSystem::writeBytes(path, damaged);
    stampFile(path, 1);
    EXPECT_FALSE(library->getBitmapData(path));
    touch(5);
    library->checkManifest();
    EXPECT_FALSE(library->getBitmapData(path));
    EXPECT_EQ(traces.size(), 3u);
    FileSystem::writeBytes(path, good);
    EXPECT_TRUE(library->getBitmapData(path));
    // Damaged again with a new time: read, and named again once.
    FileSystem::writeBytes(path, damaged);
    stampFile(path, 2);
    EXPECT_FALSE(library->getBitmapData(path));
    EXPECT_FALSE(library->getBitmapData(path));
    EXPECT_EQ(traces.size(), 4u);
    // Replaced by a good image: it loads without a word from the library.
    FileSystem::writeBytes(path, good);
    stampFile(path, 3);
    EXPECT_TRUE(library->getBitmapData(path));
    EXPECT_EQ(traces.size(), 4u);
}

// Each way a user mends a damaged image without its size or modification time changing: a copy
// that kept its source's time renamed over it (cp -p, tar, unzip, rsync -a), the good bytes
// written in place with the time put back (touch -r), a link pointed at a good copy, and the good
// bytes written again at once with no time set (the same clock tick). Each is read again and
// loads, and the damage is named once before.
TEST_F(DefaultAssetLibraryTest, AFailedImageMendedUnderTheSameSizeAndTimeIsReadAgain) {
    auto good = runtime::make<platform::display::BitmapData>(6, 4, true, 0xFF00FF00u)->encodePng();
    auto damaged = good;
    damaged[8 + 25 + 8 + 2] ^= 0x10;
    auto writeInPlace = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    struct Way {
        std::string name;
        std::function<void(const std::string&)> damage, mend;
    };
    const std::vector<Way> ways = {
        {"a copy with its time renamed over it",
         [&](const std::string& path) {
             FileSystem::writeBytes(path, damaged);
             stampFile(path, 1);
         },
         [&](const std::string& path) {
             FileSystem::writeBytes(path + ".part", good);
             stampFile(path + ".part", 1);
             std::filesystem::rename(path + ".part", path);
         }},
        {"written in place, its time put back",
         [&](const std::string& path) {
             writeInPlace(path, damaged);
             stampFile(path, 1);
         },
         [&](const std::string& path) {
             writeInPlace(path, good);
             stampFile(path, 1);
         }},
        {"a link pointed at a good copy",
         [&](const std::string& path) {
             FileSystem::writeBytes(path + ".bad", damaged);
             FileSystem::writeBytes(path + ".good", good);
             stampFile(path + ".bad", 1);
             stampFile(path + ".good", 1);
             std::filesystem::create_symlink(std::filesystem::path(path).filename().string() + ".bad", path);
         },
         [&](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_symlink(std::filesystem::path(path).filename().string() + ".good", path);
         }},
        {"written again in place at once", [&](const std::string& path) { writeInPlace(path, damaged); },
         [&](const std::string& path) { writeInPlace(path, good); }},
    };
    std::vector<Record> records;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const std::string path = "assets/images/mended" + std::to_string(i) + ".png";
        records.push_back({path, path, Value("IMAGE")});
    }
    writeManifest(records);
    open();
    ASSERT_TRUE(traces.empty());
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(ways[i].name);
        const std::string path = records[i].path;
        traces.clear();
        ways[i].damage(path);
        EXPECT_FALSE(library->getBitmapData(path));
        EXPECT_FALSE(library->getBitmapData(path));
        EXPECT_EQ(traces.size(), 1u);
        ways[i].mend(path);
        const auto image = library->getBitmapData(path);
        EXPECT_TRUE(image);
        if (image) {
            EXPECT_EQ(image->getPixel32(0, 0), 0xFF00FF00u);
        }
        EXPECT_EQ(traces.size(), 1u);
    }
}

// A bytes file over its bound is refused unread like any file that is none, by the getter and by
// the asynchronous loads alike: nothing comes back, and one warning gives the bound.
TEST_F(DefaultAssetLibraryTest, ABytesFileOverItsBoundIsRefusedUnread) {
    {
        std::ofstream("assets/huge.bin", std::ios::binary) << "x";
    }
    std::filesystem::resize_file("assets/huge.bin", std::size_t{64} << 20 | 1);
    writeManifest({{"huge", "assets/huge.bin", Value("BINARY")}});
    open();
    ASSERT_TRUE(traces.empty());
    EXPECT_FALSE(library->getBytes("huge"));
    EXPECT_FALSE(library->getBytes("huge"));
    EXPECT_EQ(traces, std::vector<std::string>{"Warning: could not load the file \"assets/huge.bin\" (it is larger than 64 MiB)"});

    traces.clear();
    open();  // a new library remembers nothing: the loads read it again
    int answers = 0;
    Ref<platform::utils::ByteArray> bytes = platform::utils::ByteArray::fromString("not yet");
    std::optional<std::string> text = "not yet";
    library->loadBytes("huge", [&](Ref<platform::utils::ByteArray> b) { bytes = b, ++answers; });
    library->loadText("huge", [&](std::optional<std::string> t) { text = t, ++answers; });
    for (int i = 0; i < 4000 && answers < 2; ++i) {
        platform::Loop::runPollHooks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answers, 2);
    EXPECT_FALSE(bytes);
    EXPECT_FALSE(text);
    EXPECT_EQ(traces, std::vector<std::string>{"Warning: could not load the file \"assets/huge.bin\" (it is larger than 64 MiB)"});
}

// A getter that fails with an error on the worker gives its handler nothing and is named, and
// the worker serves the next request.
TEST_F(DefaultAssetLibraryTest, TheWorkerOutlivesAGetterThatThrows) {
    writeManifest({{"story", "assets/story.txt", Value("TEXT")}});
    open();
    ASSERT_TRUE(traces.empty());
    int answers = 0;
    Ref<platform::text::Font> font = runtime::make<platform::text::Font>();
    std::optional<std::string> story;
    // An embedded image asked for as a font: its getter throws.
    library->loadFont("voruda/images/ui/button.png", [&](Ref<platform::text::Font> f) { font = f, ++answers; });
    library->loadText("story", [&](std::optional<std::string> t) { story = t, ++answers; });
    for (int i = 0; i < 4000 && answers < 2; ++i) {
        platform::Loop::runPollHooks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answers, 2);
    EXPECT_FALSE(font);
    EXPECT_EQ(story, "h\xC3\xA9llo \xE2\x9C\x93");
    ASSERT_EQ(traces.size(), 1u) << testing::PrintToString(traces);
    EXPECT_EQ(traces[0].rfind("Warning: could not load \"voruda/images/ui/button.png\" (Cannot register a font", 0), 0u)
        << traces[0];
}

// The worker fails 3,000 loads while the main thread swaps the trace handler at every poll, and
// the game lets go of the library as soon as it has asked: every report reaches a handler on
// the main thread, ahead of its load's answer, and the library is destroyed on the main thread.
TEST_F(DefaultAssetLibraryTest, TheWorkersReportsAndTheLibraryStayOnTheMainThread) {
    struct Watched : DefaultAssetLibrary {
        std::thread::id* destroyedOn = nullptr;
        ~Watched() override {
            if (destroyedOn) *destroyedOn = std::this_thread::get_id();
        }
    };
    writeManifest({});
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id destroyedOn;
    auto watched = runtime::make<Watched>();
    watched->destroyedOn = &destroyedOn;
    constexpr int kLoads = 3000;
    int reports = 0;
    int offMain = 0;
    int answers = 0;
    int answeredAhead = 0;
    for (int i = 0; i < kLoads; ++i)
        // An embedded image asked for as a font: its getter throws.
        watched->loadFont("voruda/images/ui/button.png", [&](Ref<platform::text::Font>) {
            ++answers;
            answeredAhead += reports < answers;
        });
    watched = nullptr;
    for (int poll = 0; answers < kLoads && poll < 200000; ++poll) {
        // A game turning its console on and off: each handler its own, let go of at the next.
        auto counted = std::make_shared<int>(0);
        runtime::Trace::setHandler([&, counted](const Value&, const runtime::PosInfos&) {
            ++*counted;
            ++reports;
            offMain += std::this_thread::get_id() != mainThread;
        });
        platform::Loop::runPollHooks();
        if (answers < kLoads) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(answers, kLoads);
    EXPECT_EQ(reports, kLoads);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(answeredAhead, 0);
    // Everything answered: the next poll ends the worker and lets go of what it gave back.
    platform::Loop::runPollHooks();
    EXPECT_FALSE(DefaultAssetLibrary::workerRunning());
    EXPECT_EQ(destroyedOn, mainThread);
}

// The kept failures against a fresh decode: a seeded sweep of writes (sound, cut short, noise),
// deletions, changes told to the library and requests over three image files. After every
// request the library's answer is what decoding the file afresh gives, and a file is named
// exactly when it fails as it stands for the first time since it last loaded, since it was last
// named as it stood otherwise, or since the last change told.
TEST_F(DefaultAssetLibraryTest, KeptFailuresAgreeWithAFreshDecodeOverASeededSweep) {
    const std::vector<std::string> paths = {"assets/images/s0.png", "assets/images/s1.png", "assets/images/s2.png"};
    std::vector<Record> records;
    for (const auto& p : paths) records.push_back({p, p, Value("IMAGE")});
    writeManifest(records);
    platform::sys::Args::set(std::vector<std::string>{"-livereload"});
    open();
    ASSERT_TRUE(traces.empty());
    constexpr int64_t kMissing = -1;
    std::vector<int64_t> version(paths.size(), kMissing);  // each write its own; all absences one
    std::map<std::size_t, int64_t> lastNamed;               // the version last named, per file
    int64_t clockSeconds = 10;
    std::size_t expectedTraces = 0;
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        for (int step = 0; step < 150; ++step) {
            const std::size_t f = random() % paths.size();
            const std::string& path = paths[f];
            const uint32_t op = random() % 8;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << " op " << op << " " << path);
            if (op <= 2) {
                auto png = runtime::make<platform::display::BitmapData>(int32_t(1 + random() % 9), int32_t(1 + random() % 9),
                                                                        true, random())
                               ->encodePng();
                if (op == 1) png.resize(png.size() - 1 - random() % (png.size() - 34));
                if (op == 2)
                    for (auto& b : png) b = static_cast<uint8_t>(random());
                FileSystem::writeBytes(path, png);
                stampFile(path, ++clockSeconds);
                version[f] = clockSeconds;
            } else if (op == 3) {
                std::filesystem::remove(path);
                version[f] = kMissing;
            } else if (op == 4) {
                touch(1);
                library->checkManifest();
                lastNamed.clear();
            } else {
                std::string reason;
                const bool loads = platform::display::PngCodec::decodeFile(path, &reason).has_value();
                EXPECT_EQ(static_cast<bool>(library->getBitmapData(path)), loads) << reason;
                auto named = lastNamed.find(f);
                const bool newFailure = !loads && (named == lastNamed.end() || named->second != version[f]);
                if (loads) lastNamed.erase(f);
                if (newFailure) lastNamed[f] = version[f];
                expectedTraces += newFailure;
                ASSERT_EQ(traces.size(), expectedTraces) << (traces.empty() ? "" : traces.back());
                if (newFailure) {
                    EXPECT_EQ(traces.back(), "Warning: could not load the image \"" + path + "\" (" + reason + ")");
                }
            }
        }
    }
}

// Runs `call`, ending the whole test program with a message when it has not returned within a
// second: a read that blocks on a pipe or reads a device without end never returns by itself.
void withinASecond(const std::string& what, const std::function<void()>& call) {
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        if (!done.wait_for(lock, std::chrono::seconds(1), [&] { return finished; })) {
            std::fprintf(stderr, "%s did not return within a second\n", what.c_str());
            std::_Exit(1);
        }
    });
    call();
    {
        std::lock_guard lock(m);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
}

// What stands in an asset's place may be no plain file, or an empty one: a sound, a text and
// bytes asked for come back at once, each refused file named once with the reason, and nothing
// is read from a pipe or a device.
TEST_F(DefaultAssetLibraryTest, OddFilesInAnAssetsPlaceAreRefusedAtOnceWithTheirReason) {
    ASSERT_EQ(::mkfifo("assets/pipe", 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", "assets/zero"), 0);
    FileSystem::createDirectory("assets/folder");
    FileSystem::saveContent("assets/empty", "");
    struct Case {
        std::string file, reason;  // no reason: an empty text or byte array is what the file holds
    };
    const std::vector<Case> cases = {{"assets/pipe", "it is a named pipe, not a file"},
                                     {"assets/zero", "it is a character device, not a file"},
                                     {"assets/folder", "it is a folder, not a file"},
                                     {"assets/empty", ""}};
    std::vector<Record> records;
    for (const Case& c : cases)
        for (const char* kind : {"SOUND", "TEXT", "BINARY"})
            records.push_back({std::string(kind) + "/" + c.file, c.file, Value(kind)});
    writeManifest(records);
    open();
    ASSERT_TRUE(traces.empty());
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            withinASecond("the sound " + c.file, [&] {
                auto sound = library->getSound("SOUND/" + c.file);
                ASSERT_TRUE(sound);
                EXPECT_EQ(sound->get_length(), 0);
            });
            withinASecond("the text " + c.file, [&] {
                EXPECT_EQ(library->getText("TEXT/" + c.file), c.reason.empty() ? std::optional<std::string>("") : std::nullopt);
            });
            withinASecond("the bytes " + c.file, [&] {
                auto bytes = library->getBytes("BINARY/" + c.file);
                EXPECT_EQ(bytes != nullptr, c.reason.empty());
                if (bytes) {
                    EXPECT_EQ(bytes->get_length(), 0);
                }
            });
        }
    }
    auto named = [&](const std::string& what) {
        int32_t n = 0;
        for (const auto& t : traces) n += t == what;
        return n;
    };
    for (const Case& c : cases) {
        // Each sound is a new one that reads its file and says why it has no sound.
        const std::string soundReason = c.reason.empty() ? "the file is empty" : c.reason;
        EXPECT_EQ(named("Warning: could not load the sound \"" + c.file + "\" (" + soundReason + ")"), 2) << c.file;
        if (c.reason.empty()) continue;
        EXPECT_EQ(named("Warning: could not load the text \"" + c.file + "\" (" + c.reason + ")"), 1) << c.file;
        EXPECT_EQ(named("Warning: could not load the file \"" + c.file + "\" (" + c.reason + ")"), 1) << c.file;
    }
    EXPECT_EQ(traces.size(), 2 * cases.size() + 2 * (cases.size() - 1)) << testing::PrintToString(traces);
}

// The serializer's list form reads as well as its array form.
TEST_F(DefaultAssetLibraryTest, AManifestWrittenAsTheRuntimesListRegistersItsFiles) {
    auto list = runtime::make<runtime::List>();
    for (const auto& r : kGood) {
        auto o = runtime::AnonObject::make();
        o->set("id", Value(r.id));
        o->set("path", Value(r.path));
        o->set("type", r.type);
        list->push(Value(o));
    }
    const std::string text = runtime::Serializer::run(Value(list));
    ASSERT_EQ(text.front(), 'l');
    FileSystem::saveContent("manifest", text);
    open();
    EXPECT_TRUE(traces.empty()) << (traces.empty() ? "" : traces.front());
    EXPECT_EQ(library->getPath("assets/music/m.ogg"), "assets/sounds/s.ogg");
    EXPECT_EQ(library->typeOf("assets/music/m.ogg"), AssetType::MUSIC);
    EXPECT_EQ(library->typeOf("assets/story.txt"), AssetType::TEXT);
    EXPECT_EQ(library->list(std::nullopt).size(), 40u);
}

TEST_F(DefaultAssetLibraryTest, TypeRule) {
    writeManifest({{"bin", "assets/story.txt", Value("BINARY")}, {"img", "assets/images/a.png", Value("IMAGE")}});
    open();
    const std::string beep = "voruda/sounds/beep.ogg", xml = "voruda/voruda-ui/xml/defaults.xml";
    struct Case {
        std::string id;
        std::optional<AssetType> type;
        bool exists;
    };
    const std::vector<Case> cases = {
        {beep, AssetType::SOUND, true},  {beep, AssetType::MUSIC, true},   {beep, AssetType::IMAGE, false},
        {xml, AssetType::BINARY, true},  {xml, AssetType::TEXT, true},     {xml, AssetType::FONT, false},
        {"img", AssetType::TEXT, false}, {"img", std::nullopt, true},      {"bin", AssetType::TEXT, true},
        {"bin", AssetType::IMAGE, false}, {"nothing", std::nullopt, false}, {"nothing", AssetType::BINARY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + " " + (c.type ? std::to_string(int(*c.type)) : "null"));
        EXPECT_EQ(library->exists(c.id, c.type), c.exists);
    }
    for (const auto& id : library->list(std::nullopt)) EXPECT_TRUE(library->exists(id, std::nullopt)) << id;
}

TEST_F(DefaultAssetLibraryTest, ManifestFailuresWarnAndKeepWhatCameBefore) {
    const std::string head = "Warning: Could not load asset manifest (";
    const std::string badType = errorOf([] { enumInfoOf(AssetType{}).create("PICTURE"); });
    const std::string garbage = errorOf([] { runtime::Unserializer::run("garbage"); });
    struct Case {
        std::string name;
        std::optional<std::string> manifest;  // none: no file
        std::vector<std::string> warnings;
        std::vector<std::string> registered;   // with path and type
        std::vector<std::string> unregistered;  // neither path nor type
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, {kMissing}, {}, {}},
        {"empty", "", {}, {}, {}},
        {"garbage", "garbage", {head + garbage + ")"}, {}, {}},
        {"not a list", "oy2:idy1:xg", {head + "the manifest is not a list)"}, {}, {}},
        {"bad type",
         manifestText({{"one", "assets/images/a.png", Value("IMAGE")},
                       {"two", "assets/story.txt", Value("TEXT")},
                       {"three", "assets/story.txt", Value("PICTURE")},
                       {"four", "assets/story.txt", Value("TEXT")}}),
         {head + badType + ")"},
         {"one", "two"},
         {"four"}},
        {"embedded id",
         manifestText({{"voruda/images/ui/button.png", "assets/images/a.png", Value("TEXT")},
                       {"one", "assets/images/a.png", Value("IMAGE")}}),
         {},
         {"one"},
         {}},
        {"paths outside",
         manifestText({{"up", "../secret.png", Value("IMAGE")},
                       {"deep", "assets/../../secret.png", Value("IMAGE")},
                       {"abs", "/etc/passwd", Value("TEXT")},
                       {"one", "assets/images/a.png", Value("IMAGE")}}),
         {"Warning: Skipped asset \"up\": its path \"../secret.png\" leaves the program folder",
          "Warning: Skipped asset \"deep\": its path \"assets/../../secret.png\" leaves the program folder",
          "Warning: Skipped asset \"abs\": its path \"/etc/passwd\" leaves the program folder"},
         {"one"},
         {"up", "deep", "abs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        traces.clear();
        places.clear();
        if (c.manifest) FileSystem::saveContent("manifest", *c.manifest);
        else if (FileSystem::exists("manifest")) FileSystem::deleteFile("manifest");
        open();
        EXPECT_EQ(traces, c.warnings);
        for (const auto& p : places) EXPECT_EQ(p, "DefaultAssetLibrary.loadManifest");
        for (const auto& id : c.registered) {
            EXPECT_TRUE(library->getPath(id)) << id;
            EXPECT_TRUE(library->exists(id, std::nullopt)) << id;
        }
        for (const auto& id : c.unregistered) {
            EXPECT_FALSE(library->getPath(id)) << id;
            EXPECT_FALSE(library->exists(id, std::nullopt)) << id;
        }
        EXPECT_EQ(library->typeOf("voruda/images/ui/button.png"), AssetType::IMAGE);
        if (c.name == "bad type") {
            EXPECT_EQ(library->getPath("three"), "assets/story.txt");
            EXPECT_FALSE(library->exists("three", std::nullopt));
        }
        EXPECT_EQ(library->list(std::nullopt).size(), 36 + c.registered.size());
    }
}

// A long manifest is read whole; one beyond a bound of the manifest's own registers nothing, and
// the warning says which bound it passed. The bounds are reached cheaply: one record listed
// again and again by back-reference, one record with a field of many values, a sparse file.
TEST_F(DefaultAssetLibraryTest, AManifestBeyondItsBoundsNamesTheBoundAndRegistersNothing) {
    const std::string head = "Warning: Could not load asset manifest (";
    const std::string nothing = "; no asset was registered)";
    // Distinct records beyond what the reader's default value limit lets one text hold.
    std::vector<Record> many;
    for (int i = 0; i < 60000; ++i) many.push_back({"assets/n" + std::to_string(i), "assets/images/a.png", Value("IMAGE")});
    const std::vector<Record> first = {{"first", "assets/images/a.png", Value("IMAGE")}};
    // The record's own fields hold more values than the bound.
    std::string wide = manifestText(first);
    ASSERT_EQ(wide.substr(wide.size() - 2), "gh");
    wide.resize(wide.size() - 2);
    wide += "y4:junka";
    wide.append(DefaultAssetLibrary::kMaxManifestValues, 'z');
    wide += "hgh";

    struct Case {
        std::string name;
        std::function<void()> write;
        std::string warning;  // empty: none
        bool registered;      // "first" (or the many) registered
    };
    const std::vector<Case> cases = {
        {"60,000 distinct records", [&] { writeManifest(many); }, "", true},
        {"records at the bound",
         [&] { FileSystem::saveContent("manifest", manifestText(first, DefaultAssetLibrary::kMaxManifestRecords)); }, "",
         true},
        {"one record beyond the bound",
         [&] { FileSystem::saveContent("manifest", manifestText(first, DefaultAssetLibrary::kMaxManifestRecords + 1)); },
         head + "the manifest lists 65537 records, more than its bound of 65536" + nothing, false},
        {"values beyond the bound", [&] { FileSystem::saveContent("manifest", wide); },
         "values", false},
        {"longer than the bound",
         [&] {
             writeManifest(first);
             std::filesystem::resize_file("manifest", DefaultAssetLibrary::kMaxManifestBytes + 1);
         },
         head + "the manifest is longer than its bound of 16777216 bytes" + nothing, false},
        {"a folder",
         [&] { std::filesystem::create_directory("manifest"); },
         head + "the manifest is a folder, not a file)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("manifest");
        traces.clear();
        c.write();
        open();
        if (c.warning.empty()) {
            EXPECT_TRUE(traces.empty()) << (traces.empty() ? "" : traces[0]);
        } else if (c.warning == "values") {
            ASSERT_EQ(traces.size(), 1u);
            EXPECT_EQ(traces[0].rfind(head + "Too many values at position ", 0), 0u) << traces[0];
            EXPECT_NE(traces[0].find(": the manifest holds more than its bound of 1048576 values" + nothing),
                      std::string::npos)
                << traces[0];
        } else {
            EXPECT_EQ(traces, std::vector<std::string>{c.warning});
        }
        const bool distinct = c.name == "60,000 distinct records";
        EXPECT_EQ(library->exists(distinct ? "assets/n59999" : "first", std::nullopt), c.registered);
        EXPECT_EQ(library->list(std::nullopt).size(), 36u + (c.registered ? (distinct ? many.size() : 1u) : 0u));
    }
    std::filesystem::remove_all("manifest");
}

TEST_F(DefaultAssetLibraryTest, MusicFlagFollowsTheOperationAndTheType) {
    writeManifest(kGood);
    open();
    struct Case {
        std::string id;
        bool asMusic;
        bool music;
    };
    const std::vector<Case> cases = {
        {"assets/music/m.ogg", false, true}, {"assets/sounds/s.ogg", false, false},
        {"assets/music/m.ogg", true, true},  {"assets/sounds/s.ogg", true, true},
        {"voruda/sounds/beep.ogg", false, false}, {"voruda/sounds/beep.ogg", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id + (c.asMusic ? " as music" : " as sound"));
        auto sound = c.asMusic ? library->getMusic(c.id) : library->getSound(c.id);
        ASSERT_TRUE(sound);
        EXPECT_GT(sound->get_length(), 0);
        EXPECT_EQ(sound->get_isMusic(), c.music);
    }
}

TEST_F(DefaultAssetLibraryTest, FontsRegisteredAtConstructionUnderTheirFamilies) {
    using platform::text::FontRegistry;
    EXPECT_FALSE(FontRegistry::has("Pixel Small"));
    open();
    EXPECT_TRUE(FontRegistry::has("Pixel Small"));
    EXPECT_TRUE(FontRegistry::has("Debug Sans"));
    EXPECT_EQ(traces, std::vector<std::string>{kMissing});
    auto font = library->getFont("voruda/fonts/pixelsmall.ttf");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->get_fontName(), "Pixel Small");
    EXPECT_EQ(platform::text::Font::enumerateFonts().size(), 2u);
}

TEST_F(DefaultAssetLibraryTest, LiveReloadRereadsAStrictlyLaterManifest) {
    writeManifest({{"keep", "assets/images/a.png", Value("IMAGE")}, {"moved", "assets/story.txt", Value("TEXT")}});
    platform::sys::Args::set(std::vector<std::string>{"-livereload"});
    open();
    ASSERT_TRUE(library->get_timer());
    EXPECT_EQ(library->get_timer()->get_delay(), 2000);
    EXPECT_EQ(library->get_lastModified(), FileSystem::modificationTime(dir + "/manifest").value());
    std::vector<std::string> events;
    library->eventCallback = [&](const Ref<platform::assets::AssetLibrary>& from, const std::string& name) {
        EXPECT_EQ(from.get(), library.get());
        events.push_back(name);
    };
    auto tick = [&] {
        clock.advance(2000);
        platform::Loop::runPollHooks();
    };

    tick();
    EXPECT_TRUE(events.empty());

    writeManifest({{"moved", "assets/images/a.png", Value("IMAGE")}, {"new", "assets/story.txt", Value("TEXT")}});
    touch(5);
    clock.advance(1999);
    platform::Loop::runPollHooks();
    EXPECT_TRUE(events.empty());
    clock.advance(1);
    platform::Loop::runPollHooks();
    EXPECT_EQ(events, std::vector<std::string>{"change"});
    EXPECT_EQ(library->getPath("keep"), "assets/images/a.png");
    EXPECT_EQ(library->getPath("moved"), "assets/images/a.png");
    EXPECT_EQ(library->typeOf("moved"), AssetType::IMAGE);
    EXPECT_EQ(library->getPath("new"), "assets/story.txt");

    // The same time again, and an older one, are not later.
    tick();
    touch(-60);
    tick();
    EXPECT_EQ(events.size(), 1u);

    // A manifest that cannot be examined reads as time 0; when it returns newer it is read.
    FileSystem::deleteFile("manifest");
    tick();
    EXPECT_EQ(events.size(), 1u);
    writeManifest({{"back", "assets/story.txt", Value("TEXT")}});
    touch(60);
    tick();
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(library->exists("back", AssetType::TEXT));
    EXPECT_TRUE(traces.empty());
}

TEST_F(DefaultAssetLibraryTest, LiveReloadNeedsTheWholeArgument) {
    writeManifest(kGood);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--livereload"}, {"-livereload=1"}, {"-livereloads"}, {"-LIVERELOAD"}, {"x-livereload"}}) {
        SCOPED_TRACE(args.empty() ? "none" : args[0]);
        platform::sys::Args::set(args);
        open();
        EXPECT_FALSE(library->get_timer());
        EXPECT_EQ(library->get_lastModified(), 0);
    }
    platform::sys::Args::set(std::vector<std::string>{"-x", "-livereload", "-y"});
    EXPECT_TRUE(open()->get_timer());
}

TEST_F(DefaultAssetLibraryTest, ChangeReachesTheRegistry) {
    writeManifest(kGood);
    platform::sys::Args::set(std::vector<std::string>{"-livereload"});
    platform::assets::Assets::initialize([] { return runtime::make<DefaultAssetLibrary>(); });
    int changes = 0;
    platform::assets::Assets::addEventListener("change", [&](platform::events::Event&) { ++changes; });
    ASSERT_TRUE(platform::assets::Assets::getBitmapData("assets/images/a.png"));
    touch(10);
    clock.advance(2000);
    platform::Loop::runPollHooks();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(platform::assets::Assets::getText("assets/story.txt"), "h\xC3\xA9llo \xE2\x9C\x93");
}

TEST_F(DefaultAssetLibraryTest, WorkerRoundTripThroughThePollHook) {
    writeManifest(kGood);
    open();
    EXPECT_FALSE(DefaultAssetLibrary::workerRunning());
    std::vector<std::optional<std::string>> texts;
    Ref<platform::display::BitmapData> image;
    library->loadText("assets/story.txt", [&](std::optional<std::string> t) { texts.push_back(t); });
    library->loadText("assets/none.txt", [&](std::optional<std::string> t) { texts.push_back(t); });
    library->loadBitmapData("voruda/images/ui/button.png", [&](Ref<platform::display::BitmapData> b) { image = b; });
    EXPECT_EQ(DefaultAssetLibrary::loading(), 3);
    EXPECT_EQ(DefaultAssetLibrary::loaded(), 0);
    EXPECT_TRUE(texts.empty());

    for (int i = 0; i < 2000 && DefaultAssetLibrary::loaded() < 3; ++i) {
        platform::Loop::runPollHooks();
        EXPECT_TRUE(DefaultAssetLibrary::workerRunning());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(DefaultAssetLibrary::loaded(), 3);
    EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"h\xC3\xA9llo \xE2\x9C\x93", std::nullopt}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->get_width(), 80);

    // Everything delivered: the next poll ends the worker; a later request starts a new one.
    platform::Loop::runPollHooks();
    EXPECT_FALSE(DefaultAssetLibrary::workerRunning());
    library->loadBytes("assets/story.txt", nullptr);
    platform::Loop::runPollHooks();
    EXPECT_TRUE(DefaultAssetLibrary::workerRunning());
}

// A poll hands over every result the worker has given by then, in order, not one a poll. The
// worker's part is done by hand: the requests taken off its queue, three results given.
TEST_F(DefaultAssetLibraryTest, APollDeliversEveryResultWaiting) {
    writeManifest(kGood);
    open();
    for (int i = 0; i < 3; ++i) library->loadBytes("assets/story.txt", nullptr);
    DefaultAssetLibrary::workerIncomingQueue().clear();
    std::vector<int32_t> delivered;
    for (int32_t i = 0; i < 3; ++i) {
        auto& results = DefaultAssetLibrary::workerResult();
        results.add(Value("RESULT"));
        results.add(Value(i));
        results.add(Value(runtime::Function::make([&delivered](const runtime::Values& args) {
            delivered.push_back(args.at(0).asInt());
            return Value();
        })));
    }
    platform::Loop::runPollHooks();
    EXPECT_EQ(delivered, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(DefaultAssetLibrary::loaded(), 3);
    // Nothing more awaited: the next poll ends the worker.
    platform::Loop::runPollHooks();
    EXPECT_FALSE(DefaultAssetLibrary::workerRunning());
}

// A layout file beyond the layout bound is refused before it is read: the library names it with
// the bound, and nothing the size of the file is held; a layout within the bound is read whole.
TEST_F(DefaultAssetLibraryTest, ALayoutFileBeyondItsBoundIsRefusedUnread) {
    using voruda::addons::ui::U;
    FileSystem::createDirectory("assets/xml");
    FileSystem::saveContent("assets/xml/small.xml", "<data><x/></data>");
    {
        std::ofstream("assets/xml/big.xml", std::ios::binary) << "<data>";
    }
    std::filesystem::resize_file("assets/xml/big.xml", std::size_t{40} << 20);
    writeManifest({{"assets/xml/small.xml", "assets/xml/small.xml", Value("TEXT")},
                   {"assets/xml/big.xml", "assets/xml/big.xml", Value("TEXT")}});
    platform::assets::Assets::initialize([] { return runtime::make<DefaultAssetLibrary>(); });
    ASSERT_TRUE(traces.empty());
    EXPECT_EQ(U::xml("small").elements, 2u);
    auto cost = testsupport::Cost::of([] { EXPECT_FALSE(U::xml("big")); });
    if (cost.peakBytes) {
        EXPECT_LT(*cost.peakBytes, std::size_t{1} << 20);
    }
    EXPECT_EQ(traces, std::vector<std::string>{"Warning: could not load the text \"assets/xml/big.xml\" (it is larger "
                                               "than 8 MiB)"});
    // The same file asked for as a text of its own kind is within the text bound.
    EXPECT_EQ(platform::assets::Assets::getText("assets/xml/big.xml")->size(), std::size_t{40} << 20);
    EXPECT_EQ(traces.size(), 1u);
}

TEST(AssetWorkerQueue, TakesInOrderAndWaitsOnlyWhenAsked) {
    app::AssetWorkerQueue queue;
    EXPECT_TRUE(queue.pop(false).isNull());
    std::thread producer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        queue.add(Value(1));
        queue.add(Value("two"));
    });
    EXPECT_EQ(queue.pop(true), Value(1));
    EXPECT_EQ(queue.pop(true), Value("two"));
    producer.join();
    EXPECT_TRUE(queue.pop(false).isNull());
}

}  // namespace
