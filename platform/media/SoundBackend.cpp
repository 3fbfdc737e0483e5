/*
 * Chooses and holds the one back end shared by the program. current() opens it when the slot is
 * empty, so install() must come earlier to avoid opening a device.
 */
#include "platform/media/SoundBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/media/FakeSoundBackend.h"
#include "platform/media/OpenAlSoundBackend.h"

namespace platform::media {

namespace {

std::shared_ptr<SoundBackend>& installed() {
    static std::shared_ptr<SoundBackend> backend;
    return backend;
}

double steadyMs() {
    using namespace std::chrono;
    // Time counts from the first call, which keeps the values small.
    static const auto origin = steady_clock::now();
    return duration<double, std::milli>(steady_clock::now() - origin).count();
}

}  // namespace

std::shared_ptr<SoundBackend> SoundBackend::current() {
    if (!installed()) installed() = openOrSilent(nullptr, steadyMs);
    return installed();
}

std::shared_ptr<SoundBackend> SoundBackend::openOrSilent(const char* deviceName, Clock clock) {
    std::string reason;
    if (auto openal = OpenAlSoundBackend::open(deviceName, &reason)) return openal;
    std::fprintf(stderr, "no sound device: the game plays without sound (%s)\n", reason.c_str());
    return std::make_shared<FakeSoundBackend>(std::move(clock), FakeSoundBackend::kDefaultVoices, "silent");
}

void SoundBackend::install(std::shared_ptr<SoundBackend> backend) { installed() = std::move(backend); }

// Empties the slot, so the next current() opens a back end again.
void SoundBackend::reset() { installed().reset(); }

double SoundBackend::sanePitch(double pitch) {
    // Zero, negative and non-finite pitches become 1, while usable ones are held within range: 100
    // becomes 64 and 0.001 becomes 1/64.
    return std::isfinite(pitch) && pitch > 0 ? std::clamp(pitch, 1.0 / 64, 64.0) : 1.0;
}

}  // namespace platform::media
