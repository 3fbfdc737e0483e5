#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/SoundBackend.h"

namespace platform::media {

// Plays through OpenAL Soft: one source per voice. A short sound is uploaded once, as one
// buffer that all its voices share; a long one (music) is streamed: each voice keeps a few
// blocks of its samples queued on its source ahead of the play position, read from the decoded
// sound as they are needed, so a long track is held once, by the engine, not copied whole into
// the library as well. Mono voices are panned by the source's position on a half circle in front
// of the listener, stereo ones by the stereo-angles extension when the library has it. Distance
// attenuation is off. A looping voice keeps its pass (the buffer, or its part from the start
// frame on) queued on the source ahead of the play position, and a streamed one its blocks, each
// pass from the start frame; both are topped up whenever the voice is asked about, so the passes
// follow one another without a gap.
class OpenAlSoundBackend : public SoundBackend {
public:
    // When a sound is streamed and in what blocks: sounds longer than `aboveMs` are, in blocks
    // of `blockMs`, `blocks` of them queued (1.5 s by default, which outlasts any pause
    // between the polls of a program that is drawing; one that stalls longer restarts where it
    // ran dry). Ten seconds of stereo take under 2 MB in the library.
    struct Streaming {
        double aboveMs = 10000;
        double blockMs = 250;
        int blocks = 6;
    };
    // Null when the device cannot be opened (no audio hardware, a bad name); `reason`, when
    // given, then receives the library's words. Unless ALSOFT_LOGLEVEL is set, the libraries'
    // own logging (OpenAL Soft's, and ALSA's under it) is kept off the error stream: the caller
    // says what matters in its own words.
    static std::shared_ptr<OpenAlSoundBackend> open(const char* deviceName = nullptr,
                                                    std::string* reason = nullptr);
    // The same with streaming of its own (tests stream short sounds in short blocks).
    static std::shared_ptr<OpenAlSoundBackend> open(const char* deviceName, std::string* reason,
                                                    Streaming streaming);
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
    // One streamed block on its source: its buffer and the frames of the sound it holds.
    struct Block {
        unsigned buffer = 0;
        int64_t first = 0;
        int64_t frames = 0;
    };
    struct Voice {
        unsigned source = 0;  // 0: a voice of no frames, finished from the start
        std::shared_ptr<const SoundBuffer> buffer;
        int64_t startFrame = 0;
        // Streamed voices: the blocks queued in play order, the buffers free for the next ones,
        // the frame the next block starts at, and the passes not queued to their end yet.
        bool streamed = false;
        std::vector<Block> queuedBlocks{};
        std::vector<unsigned> spareBlocks{};
        int64_t nextFrame = 0;
        int64_t passesLeft = 0;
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
    void serviceStream(Voice& voice);
    bool startStream(Voice& voice, int32_t loops);
    void release(Voice& voice);

    Streaming streaming_;
    std::unique_ptr<Device> device_;
    uint32_t nextId_ = 1;
    std::map<uint32_t, Voice> voices_;
    std::map<const SoundBuffer*, Uploaded> buffers_;
};

}  // namespace platform::media
