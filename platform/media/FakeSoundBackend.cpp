#include "platform/media/FakeSoundBackend.h"

#include <algorithm>

namespace platform::media {

FakeSoundBackend::FakeSoundBackend(Clock clock, int maxVoices, std::string name)
    : clock_(std::move(clock)), maxVoices_(maxVoices), name_(std::move(name)) {}

uint32_t FakeSoundBackend::startVoice(std::shared_ptr<const SoundBuffer> buffer, int64_t startFrame,
                                      const VoiceSettings& settings) {
    if (!buffer || static_cast<int>(voices_.size()) >= maxVoices_) return 0;
    Voice v;
    v.anchorFrame = static_cast<double>(std::clamp<int64_t>(startFrame, 0, buffer->frames()));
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
    v.anchorFrame = frameOf(v);
    v.anchorMs = clock_();
    v.settings = settings;
    v.settings.pitch = sanePitch(settings.pitch);
}

double FakeSoundBackend::frameOf(const Voice& v) const {
    double elapsed = std::max(clock_() - v.anchorMs, 0.0);
    double frame = v.anchorFrame + elapsed * v.buffer->sampleRate() / 1000.0 * v.settings.pitch;
    return std::min(frame, static_cast<double>(v.buffer->frames()));
}

double FakeSoundBackend::voiceFrame(uint32_t voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : frameOf(it->second);
}

bool FakeSoundBackend::voiceFinished(uint32_t voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() || frameOf(it->second) >= static_cast<double>(it->second.buffer->frames());
}

const SoundBackend::VoiceSettings* FakeSoundBackend::settings(uint32_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.settings;
}

}  // namespace platform::media
