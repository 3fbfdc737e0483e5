/*
 * Gives sound tests a game whose audio runs on a fake back end and whose time moves when the test
 * says so. `SetUp` starts the game, installs the back end on the fixture's `now`, fills a library
 * with generated WAV files and collects trace output. A test then starts sounds through `front()`
 * and moves time with `wait` or `step`; both advance the clock first and then poll, since
 * completions are delivered by the poll and not by the clock itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundBackend.h"
#include "platform/media/SoundCompletion.h"
#include "platform/net/URLRequest.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Resources.h"
#include "runtime/Trace.h"
#include "assets/EmbeddedResources.h"
#include "tests/support/GameFixture.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

namespace testsupport {

// A mono 16-bit WAV at 1000 frames a second (one frame per millisecond) at a steady level.
inline std::vector<uint8_t> wavBytes(int32_t ms, double level = 0.5) {
    std::vector<uint8_t> b;
    // WAV fields are little-endian, so both helpers push the lowest byte first.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    // Two bytes for each frame, and one frame for each millisecond: 300 ms gives 600 data bytes.
    // `ms` must not be negative, as the unsigned size would wrap.
    uint32_t dataBytes = uint32_t(ms) * 2;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data header make 36. A 300 ms sound writes 636.
    u32(36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    // The rate, bytes per second and frame size must agree: 1000 frames of 2 bytes are 2000 bytes
    // a second.
    u32(1000);
    u32(2000);
    u16(2);
    u16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    // The level is cut to a signed 16-bit value first, 0.5 giving 16383, and its bits are then
    // reused as unsigned. Converting a negative double straight to unsigned would be undefined.
    auto sample = uint16_t(int16_t(level * 32767));
    for (int32_t i = 0; i < ms; ++i) u16(sample);
    return b;
}

// Serves sound and music ids from WAV files it writes, and the engine's embedded beep.
class SoundLibrary : public platform::assets::AssetLibrary {
public:
    using AssetType = platform::assets::AssetType;

    SoundLibrary() = default;
    void add(const std::string& id, AssetType type, int32_t ms, const std::string& dir) {
        // The number of entries so far names the file, so four different ids get 0.wav to 3.wav.
        std::string path = dir + "/" + std::to_string(entries_.size()) + ".wav";
        auto bytes = wavBytes(ms);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the id becomes known.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        entries_[id] = {type, path};
    }
    // Sound and music stand in for each other, so an id added as either is found as both. A
    // request without a type matches on the id alone.
    bool exists(const std::string& id, std::optional<AssetType> type) override {
        if (id == kBeep) return !type || *type == AssetType::SOUND || *type == AssetType::MUSIC;
        auto it = entries_.find(id);
        return it != entries_.end() && (!type || *type == it->second.type ||
                                        (*type == AssetType::SOUND && it->second.type == AssetType::MUSIC) ||
                                        (*type == AssetType::MUSIC && it->second.type == AssetType::SOUND));
    }
    bool isLocal(const std::string& id, std::optional<AssetType> type) override { return exists(id, type); }
    runtime::Ref<platform::media::Sound> getSound(const std::string& id) override {
        // Counted before the lookup, so unknown ids count too, as do requests that come through
        // `getMusic`.
        ++loads;
        if (id == kBeep) {
            auto sound = runtime::make<platform::media::Sound>();
            auto resource = runtime::Resources::find(kBeep);
            auto bytes = runtime::make<platform::utils::ByteArray>();
            for (uint8_t byte : resource) bytes->writeByte(byte);
            // Writing leaves the position behind the last byte; the load has to start from the
            // first.
            bytes->set_position(0);
            sound->loadCompressedDataFromByteArray(*bytes, int32_t(resource.size()));
            return sound;
        }
        auto it = entries_.find(id);
        if (it == entries_.end()) return nullptr;
        return runtime::make<platform::media::Sound>(runtime::make<platform::net::URLRequest>(it->second.path), nullptr,
                                                     it->second.type == AssetType::MUSIC);
    }
    // The type the entry was added with, not the method called, decides whether the sound is built
    // as music.
    runtime::Ref<platform::media::Sound> getMusic(const std::string& id) override { return getSound(id); }
    std::vector<std::string> list(std::optional<AssetType> type) override {
        std::vector<std::string> ids;
        // The beep is served by `exists` and `getSound` but is not an entry, so it is not listed.
        for (const auto& [id, entry] : entries_)
            if (!type || entry.type == *type) ids.push_back(id);
        return ids;
    }

    static constexpr const char* kBeep = "voruda/sounds/beep.ogg";
    int loads = 0;

private:
    struct Entry {
        AssetType type;
        std::string path;
    };
    std::map<std::string, Entry> entries_;
};

// The game fixture with a fake sound back end on the fixture's clock, a library of sounds
// ("sfx/a" 300 ms, "sfx/b" 2000 ms, "music/one" and "music/two" 5000 ms, the embedded beep) and
// the trace collected.
class SoundFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        assets::registerEmbeddedResources();
        // The lambda reads `now` at each call, so moving the fixture's clock moves the sound clock
        // with it.
        backend = std::make_shared<platform::media::FakeSoundBackend>([this] { return double(now); });
        platform::media::SoundBackend::install(backend);
        library = runtime::make<SoundLibrary>();
        std::string dir = makeTestDir("sounds");
        library->add("sfx/a", platform::assets::AssetType::SOUND, 300, dir);
        library->add("sfx/b", platform::assets::AssetType::SOUND, 2000, dir);
        library->add("music/one", platform::assets::AssetType::MUSIC, 5000, dir);
        library->add("music/two", platform::assets::AssetType::MUSIC, 5000, dir);
        platform::assets::Assets::initialize([this] { return library; });
        runtime::Trace::setHandler(
            [this](const runtime::Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
    }
    void TearDown() override {
        // The game goes first, while the back end it plays through is still installed. The trace
        // handler goes last: it holds `this`, so it must not outlive the fixture, and traces made
        // during teardown still reach `traces`.
        GameFixture::TearDown();
        platform::media::SoundCompletion::reset();
        platform::media::SoundBackend::reset();
        runtime::Trace::reset();
    }
    // Lets `ms` pass on the sound clock alone, then delivers the completions.
    void wait(int32_t ms) {
        now += ms;
        platform::media::SoundCompletion::poll();
    }
    // One frame (one step at 60/60) after `ms`, then the completions.
    void step(int32_t ms = 17) {
        frame(ms);
        platform::media::SoundCompletion::poll();
    }
    voruda::system::frontEnds::SoundFrontEnd& front() { return *voruda::VorG::sound; }
    int32_t warnings(const std::string& part) const {
        int32_t n = 0;
        // Both texts must occur in the same trace, and a trace adds one however often they occur
        // in it.
        for (const auto& t : traces) n += t.find("Warning") != std::string::npos && t.find(part) != std::string::npos;
        return n;
    }

    std::shared_ptr<platform::media::FakeSoundBackend> backend;
    runtime::Ref<SoundLibrary> library;
    std::vector<std::string> traces;
};

}  // namespace testsupport
