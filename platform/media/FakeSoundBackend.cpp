/*
 * Plays no sound: a voice's position is worked out from the clock whenever it is asked for. Each
 * voice holds an anchor, a time and the frames played by then, and playedOf() adds what has passed
 * since at the current pitch. A voice that has finished stays in the map, and counts towards
 * maxVoices_, until stopVoice() removes it.
 */
#include "platform/media/FakeSoundBackend.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

FakeSoundBackend::FakeSoundBackend(Clock clock, int maxVoices, std::string name)
    : clock_(std::move(clock)), maxVoices_(maxVoices), name_(std::move(name)) {}

uint32_t FakeSoundBackend::startVoice(std::shared_ptr<const SoundBuffer> buffer, int64_t startFrame, int32_t loops,
                                      const VoiceSettings& settings) {
    // Zero is the answer for a voice that could not start.
    if (!buffer || static_cast<int>(voices_.size()) >= maxVoices_) return 0;
    Voice v;
    // Reads the buffer's length, so it has to come before the buffer is moved into the voice.
    v.startFrame = std::clamp<int64_t>(startFrame, 0, buffer->frames());
    v.loops = std::max(loops, 0);
    v.anchorMs = clock_();
    v.buffer = std::move(buffer);
    v.settings = settings;
    v.settings.pitch = sanePitch(settings.pitch);
    uint32_t id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void FakeSoundBackend::stopVoice(uint32_t voice) { voices_.erase(voice); }

void FakeSoundBackend::updateVoice(uint32_t voice, const VoiceSettings& settings) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Re-anchor so a new rate applies from now on.
    v.anchorPlayed = playedOf(v);
    v.anchorMs = clock_();
    v.settings = settings;
    v.settings.pitch = sanePitch(settings.pitch);
}

double FakeSoundBackend::playedOf(const Voice& v) const {
    double elapsed = std::max(clock_() - v.anchorMs, 0.0);
    // At 44100 Hz and pitch 2, 500 ms adds 44100 frames.
    return v.anchorPlayed + elapsed * v.buffer->sampleRate() / 1000.0 * v.settings.pitch;
}

bool FakeSoundBackend::finished(const Voice& v, double played) {
    auto pass = static_cast<double>(v.buffer->frames() - v.startFrame);
    // Loops are extra passes: 1000 frames with loops 2 finish at 3000. A start at the buffer's end
    // finishes at once.
    return pass <= 0 || played >= pass * (static_cast<double>(v.loops) + 1);
}

double FakeSoundBackend::voiceFrame(uint32_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.0;
    const Voice& v = it->second;
    double played = playedOf(v);
    // Also keeps a pass of zero length away from the fmod below.
    if (finished(v, played)) return static_cast<double>(v.buffer->frames());
    auto pass = static_cast<double>(v.buffer->frames() - v.startFrame);
    // Repeats return to startFrame: from 200 in 1000 frames a pass is 800, so 900 played gives
    // 300.
    return static_cast<double>(v.startFrame) + std::fmod(played, pass);
}

bool FakeSoundBackend::voiceFinished(uint32_t voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() || finished(it->second, playedOf(it->second));
}

const SoundBackend::VoiceSettings* FakeSoundBackend::settings(uint32_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.settings;
}

}  // namespace platform::media
