// The sound front end's step, VorG.sound.update, with 1, 32 and 256 looping sounds playing on
// the fake back end (no audio device), half of them with a proximity target that moves a little
// every step. The back end's clock moves on by one step (1/60 s) per update. Prints
// microseconds per update.
//
//   SoundBench [--seconds 1]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/FakeSoundBackend.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundBackend.h"
#include "platform/media/SoundCompletion.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kStepMs = 1000.0 / 60;

// Ten seconds of a quiet 440 Hz-ish square wave, mono 16-bit at 8 kHz, as a WAV in memory.
runtime::Ref<platform::media::Sound> tone() {
    const int32_t rate = 8000, frames = rate * 10;
    auto bytes = runtime::make<platform::utils::ByteArray>();
    bytes->set_endian("littleEndian");
    bytes->writeUTFBytes("RIFF");
    bytes->writeInt(36 + frames * 2);
    bytes->writeUTFBytes("WAVEfmt ");
    bytes->writeInt(16);
    bytes->writeShort(1);
    bytes->writeShort(1);
    bytes->writeInt(rate);
    bytes->writeInt(rate * 2);
    bytes->writeShort(2);
    bytes->writeShort(16);
    bytes->writeUTFBytes("data");
    bytes->writeInt(frames * 2);
    for (int32_t i = 0; i < frames; ++i) bytes->writeShort((i / 9) % 2 ? 3000 : -3000);
    int32_t length = bytes->get_length();
    bytes->set_position(0);
    auto sound = runtime::make<platform::media::Sound>();
    sound->loadCompressedDataFromByteArray(*bytes, length);
    return sound;
}

double microsPerUpdate(int32_t count, double seconds, double& clockMs) {
    auto& front = voruda::VorG::sound;
    front->destroy(true);
    auto sound = tone();
    auto target = runtime::make<voruda::VorObject>(100, 100);
    for (int32_t i = 0; i < count; ++i) {
        auto s = front->play(runtime::Value(sound), 0.8, true);
        if (i % 2) s->proximity(20.0 * i, 50, target, 400, true);
    }
    long updates = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < 100; ++i) {
            clockMs += kStepMs;
            target->x = 100 + (updates + i) % 200;
            front->update(kStepMs / 1000);
        }
        updates += 100;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return elapsed * 1e6 / double(updates);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    double clockMs = 0;
    platform::media::SoundBackend::install(
        std::make_shared<platform::media::FakeSoundBackend>([&clockMs] { return clockMs; }, 1024));
    voruda::VorG::initStatics();
    voruda::VorG::sound = runtime::make<voruda::system::frontEnds::SoundFrontEnd>();
    std::printf("playing sounds   us per VorG.sound.update\n");
    for (int32_t count : {1, 32, 256}) std::printf("%14d   %8.2f\n", count, microsPerUpdate(count, seconds, clockMs));
    voruda::VorG::sound->destroy(true);
    voruda::VorG::initStatics();
    platform::media::SoundCompletion::reset();
    platform::media::SoundBackend::reset();
    return 0;
}
