#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundBackend.h"
#include "platform/media/SoundBuffer.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {

// One playing instance of a sound, made by Sound::play. It plays on while it is not stopped,
// held by the completion check, even when nothing else keeps it. Its loops are played by the
// back end, one after another without a gap. When it reaches the end of its last loop the
// completion check (SoundCompletion::poll, run by the loop on the main thread) dispatches
// "soundComplete" once.
class SoundChannel : public events::EventDispatcher {
    RUNTIME_CLASS(SoundChannel)
public:
    void construct() {}

    // Plays `buffer` from `startMs`, `loops` more times from there after the first pass, on the
    // current back end; null when the back end has no free voice.
    static runtime::Ref<SoundChannel> start(std::shared_ptr<const SoundBuffer> buffer, double startMs,
                                            int32_t loops, const SoundTransform* transform);

    // Milliseconds into the sound; after the end, the sound's length; after stop, where it was.
    double get_position();
    void stop();
    // A copy of the volume and pan.
    runtime::Ref<SoundTransform> get_soundTransform() const;
    // Takes the transform's values at once (null changes nothing).
    runtime::Ref<SoundTransform> set_soundTransform(runtime::Ref<SoundTransform> transform);
    double get_pitch() const { return pitch_; }
    // The playback rate, at once; 1 is the sound's own speed.
    double set_pitch(double pitch);
    // The output level (0..1 before the volume) of each side around the play position, with
    // the volume and pan applied; 0 when not playing.
    double get_leftPeak();
    double get_rightPeak();

    bool playing() const { return playing_; }

    // The completion check of one channel: once the back end has played the last loop, ends
    // the channel and dispatches "soundComplete".
    void checkCompletion();

private:
    SoundBackend::VoiceSettings settings() const;
    double peak(int32_t side);
    void release();

    std::shared_ptr<SoundBackend> backend_;
    std::shared_ptr<const SoundBuffer> buffer_;
    uint32_t voice_ = 0;
    int64_t startFrame_ = 0;
    double volume_ = 1;
    double pan_ = 0;
    double pitch_ = 1;
    bool playing_ = false;
    double endPosition_ = 0;
};

}  // namespace platform::media
