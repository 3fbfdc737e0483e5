#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/media/SoundBackend.h"

namespace platform::media {

// Plays through OpenAL Soft: one source per voice over a buffer uploaded once per decoded
// sound. Mono voices are panned by the source's position on a half circle in front of the
// listener, stereo ones by the stereo-angles extension when the library has it. Distance
// attenuation is off. A looping voice keeps its pass (the buffer, or its part from the start
// frame on) queued on the source ahead of the play position, topped up whenever the voice is
// asked about, so the passes follow one another without a gap.
class OpenAlSoundBackend : public SoundBackend {
public:
    // Null when the device cannot be opened (no audio hardware, a bad name); `reason`, when
    // given, then receives the library's words. Unless ALSOFT_LOGLEVEL is set, the libraries'
    // own logging (OpenAL Soft's, and ALSA's under it) is kept off the error stream: the caller
    // says what matters in its own words.
    static std::shared_ptr<OpenAlSoundBackend> open(const char* deviceName = nullptr,
                                                    std::string* reason = nullptr);
    ~OpenAlSoundBackend() override;

    std::string name() const override { return "openal"; }
    uint32_t startVoice(std::shared_ptr<const SoundBuffer> buffer, int64_t startFrame, int32_t loops,
                        const VoiceSettings& settings) override;
    void stopVoice(uint32_t voice) override;
    void updateVoice(uint32_t voice, const VoiceSettings& settings) override;
    double voiceFrame(uint32_t voice) override;
    bool voiceFinished(uint32_t voice) override;

    struct Device;  // the OpenAL device and context, private to the source file

private:
    struct Voice {
        unsigned source = 0;  // 0: a voice of no frames, finished from the start
        std::shared_ptr<const SoundBuffer> buffer;
        int64_t startFrame = 0;
        // Looping voices: the buffer of one pass (the voice's own when it starts past frame 0),
        // the passes still to queue and how many to keep queued.
        unsigned pass = 0;
        bool ownPass = false;
        int64_t passesToQueue = 0;
        int queueAhead = 0;
    };
    struct Uploaded {
        std::weak_ptr<const SoundBuffer> owner;
        unsigned buffer = 0;
    };
    unsigned bufferFor(const std::shared_ptr<const SoundBuffer>& sound);
    void apply(const Voice& voice, const VoiceSettings& settings);
    void dropUnusedBuffers();
    // Unqueues the passes played, queues more, and restarts a source that ran dry.
    void service(Voice& voice);
    void release(Voice& voice);

    std::unique_ptr<Device> device_;
    uint32_t nextId_ = 1;
    std::map<uint32_t, Voice> voices_;
    std::map<const SoundBuffer*, Uploaded> buffers_;
};

}  // namespace platform::media
