#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/SoundBuffer.h"

namespace platform::media {

// The audio output behind Sound and SoundChannel: voices that play a decoded buffer from a
// start frame with a volume, a pan and a playback rate, and loop it without a gap. Main thread
// only.
class SoundBackend {
public:
    struct VoiceSettings {
        double volume = 1;  // 0 and up; above 1 amplifies
        double pan = 0;     // -1 left .. 1 right
        double pitch = 1;   // playback rate
    };
    using Clock = std::function<double()>;  // milliseconds

    virtual ~SoundBackend() = default;

    virtual std::string name() const = 0;
    // Starts a voice at `startFrame` (within the buffer) that plays to the end and then `loops`
    // more times from `startFrame`, each pass following the last without a gap; 0 when no
    // voice is free. A buffer without frames gives a voice that has finished at once.
    virtual uint32_t startVoice(std::shared_ptr<const SoundBuffer> buffer, int64_t startFrame, int32_t loops,
                                const VoiceSettings& settings) = 0;
    // Silences and forgets a voice; unknown ids are ignored.
    virtual void stopVoice(uint32_t voice) = 0;
    virtual void updateVoice(uint32_t voice, const VoiceSettings& settings) = 0;
    // The play position in frames of the buffer, within the current pass.
    virtual double voiceFrame(uint32_t voice) = 0;
    // Whether the voice has played its last pass to the end of its buffer.
    virtual bool voiceFinished(uint32_t voice) = 0;

    // The back end in use, made on first use: OpenAL on the default device, or, when there is
    // no device, a silent one that keeps time with the steady clock.
    static std::shared_ptr<SoundBackend> current();
    // OpenAL on the named device (null: the default one), or the silent stand-in on `clock`,
    // said once on the error stream ("no sound device: the game plays without sound", with the
    // library's reason).
    static std::shared_ptr<SoundBackend> openOrSilent(const char* deviceName, Clock clock);
    // Tests put in a fake back end; channels already playing keep theirs.
    static void install(std::shared_ptr<SoundBackend> backend);
    static void reset();

    // A pitch that every back end can take: positive and finite, 1 otherwise.
    static double sanePitch(double pitch);
};

}  // namespace platform::media
