#pragma once

#include <map>
#include <memory>

#include "platform/media/SoundBackend.h"

namespace platform::media {

// Plays through OpenAL Soft: one source per voice over a buffer uploaded once per decoded
// sound. Mono voices are panned by the source's position on a half circle in front of the
// listener, stereo ones by the stereo-angles extension when the library has it. Distance
// attenuation is off.
class OpenAlSoundBackend : public SoundBackend {
public:
    // Null when the device cannot be opened (no audio hardware, a bad name).
    static std::shared_ptr<OpenAlSoundBackend> open(const char* deviceName = nullptr);
    ~OpenAlSoundBackend() override;

    std::string name() const override { return "openal"; }
    uint32_t startVoice(std::shared_ptr<const SoundBuffer> buffer, int64_t startFrame,
                        const VoiceSettings& settings) override;
    void stopVoice(uint32_t voice) override;
    void updateVoice(uint32_t voice, const VoiceSettings& settings) override;
    double voiceFrame(uint32_t voice) override;
    bool voiceFinished(uint32_t voice) override;

    struct Device;  // the OpenAL device and context, private to the source file

private:
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const SoundBuffer> buffer;
    };
    struct Uploaded {
        std::weak_ptr<const SoundBuffer> owner;
        unsigned buffer = 0;
    };
    unsigned bufferFor(const std::shared_ptr<const SoundBuffer>& sound);
    void apply(const Voice& voice, const VoiceSettings& settings);
    void dropUnusedBuffers();

    std::unique_ptr<Device> device_;
    uint32_t nextId_ = 1;
    std::map<uint32_t, Voice> voices_;
    std::map<const SoundBuffer*, Uploaded> buffers_;
};

}  // namespace platform::media
