#pragma once

#include <map>

#include "platform/media/SoundBackend.h"

namespace platform::media {

// A back end that plays nothing and keeps time on a given clock: positions advance with the
// clock times the pitch, each loop starts where the last pass ended, and a voice finishes when
// its last pass reaches the buffer's end. Tests
// drive it with their own clock; with the steady clock it is the silent stand-in used when there
// is no audio device.
class FakeSoundBackend : public SoundBackend {
public:
    static constexpr int kDefaultVoices = 256;

    explicit FakeSoundBackend(Clock clock, int maxVoices = kDefaultVoices, std::string name = "fake");

    std::string name() const override { return name_; }
    uint32_t startVoice(std::shared_ptr<const SoundBuffer> buffer, int64_t startFrame, int32_t loops,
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
        int64_t startFrame = 0;
        int32_t loops = 0;
        double anchorPlayed = 0;  // frames played over all passes at anchorMs
        double anchorMs = 0;
    };
    double playedOf(const Voice& v) const;
    static bool finished(const Voice& v, double played);

    Clock clock_;
    int maxVoices_;
    std::string name_;
    uint32_t nextId_ = 1;
    std::map<uint32_t, Voice> voices_;
};

}  // namespace platform::media
