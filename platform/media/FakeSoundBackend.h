#pragma once

#include <map>

#include "platform/media/SoundBackend.h"

namespace platform::media {

// A back end that plays nothing and keeps time on a given clock: positions advance with the
// clock times the pitch, and a voice finishes when its position reaches the buffer's end. Tests
// drive it with their own clock; with the steady clock it is the silent stand-in used when there
// is no audio device.
class FakeSoundBackend : public SoundBackend {
public:
    static constexpr int kDefaultVoices = 256;

    explicit FakeSoundBackend(Clock clock, int maxVoices = kDefaultVoices, std::string name = "fake");

    std::string name() const override { return name_; }
    uint32_t startVoice(std::shared_ptr<const SoundBuffer> buffer, int64_t startFrame,
                        const VoiceSettings& settings) override;
    void stopVoice(uint32_t voice) override;
    void updateVoice(uint32_t voice, const VoiceSettings& settings) override;
    double voiceFrame(uint32_t voice) override;
    bool voiceFinished(uint32_t voice) override;

    // Inspection for tests.
    std::size_t activeVoices() const { return voices_.size(); }
    // The settings a voice plays with; null for an unknown voice.
    const VoiceSettings* settings(uint32_t voice) const;

private:
    struct Voice {
        std::shared_ptr<const SoundBuffer> buffer;
        VoiceSettings settings;
        double anchorFrame = 0;  // position at anchorMs
        double anchorMs = 0;
    };
    double frameOf(const Voice& v) const;

    Clock clock_;
    int maxVoices_;
    std::string name_;
    uint32_t nextId_ = 1;
    std::map<uint32_t, Voice> voices_;
};

}  // namespace platform::media
