/*
 * Plays one sound through a voice of the back end and reports its position, level and end. start
 * takes the voice and hands the channel to SoundCompletion, whose poll calls checkCompletion;
 * stopping and finishing both go through release. playing_ guards the shared state: the voice may
 * be used only while it is true. Volume, pan and pitch can be set at any time, but reach the back
 * end only during play.
 */
#include "platform/media/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/media/SoundCompletion.h"
#include "runtime/ClassBuilder.h"

namespace platform::media {

using runtime::Ref;

runtime::ClassInfo& SoundChannel::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.media.SoundChannel", &EventDispatcher::staticClassInfo());
        runtime::ClassBuilder<SoundChannel>(i)
            .property("position", &SoundChannel::get_position)
            .property("soundTransform", &SoundChannel::get_soundTransform, &SoundChannel::set_soundTransform)
            .property("pitch", &SoundChannel::get_pitch, &SoundChannel::set_pitch)
            .property("leftPeak", &SoundChannel::get_leftPeak)
            .property("rightPeak", &SoundChannel::get_rightPeak)
            .method("stop", &SoundChannel::stop);
        return i;
    }();
    return info;
}

Ref<SoundChannel> SoundChannel::start(std::shared_ptr<const SoundBuffer> buffer, double startMs, int32_t loops,
                                      const SoundTransform* transform) {
    if (!buffer) return nullptr;
    auto backend = SoundBackend::current();
    auto channel = runtime::make<SoundChannel>();
    if (transform) {
        channel->volume_ = transform->volume;
        channel->pan_ = transform->pan;
    }
    // At 44100 Hz, 1500 ms is frame 66150. NaN and infinity count as 0, because clamp cannot bring
    // NaN into range and converting it to an integer is undefined.
    double frame = std::isfinite(startMs) ? startMs * buffer->sampleRate() / 1000.0 : 0.0;
    channel->startFrame_ = static_cast<int64_t>(std::clamp(frame, 0.0, static_cast<double>(buffer->frames())));
    channel->voice_ = backend->startVoice(buffer, channel->startFrame_, std::max(loops, 0), channel->settings());
    // Voice 0 means none was given. The channel is not tracked yet, so it simply goes away.
    if (!channel->voice_) return nullptr;
    channel->backend_ = std::move(backend);
    channel->buffer_ = std::move(buffer);
    channel->playing_ = true;
    // Comes last, since a tracked channel can be polled and must have its voice, back end and
    // buffer by then.
    SoundCompletion::track(channel);
    return channel;
}

SoundBackend::VoiceSettings SoundChannel::settings() const { return {volume_, pan_, pitch_}; }

double SoundChannel::get_position() {
    if (!playing_) return endPosition_;
    return backend_->voiceFrame(voice_) * 1000.0 / buffer_->sampleRate();
}

// Gives the voice back, then drops the reference held by the completion list. That may be the last
// one, so a caller that goes on using the channel must hold its own.
void SoundChannel::release() {
    playing_ = false;
    backend_->stopVoice(voice_);
    voice_ = 0;
    SoundCompletion::untrack(this);
}

void SoundChannel::stop() {
    if (!playing_) return;
    // Read before release, while the voice can still be asked; afterwards get_position answers
    // from endPosition_.
    endPosition_ = get_position();
    release();
}

Ref<SoundTransform> SoundChannel::get_soundTransform() const {
    return runtime::make<SoundTransform>(volume_, pan_);
}

Ref<SoundTransform> SoundChannel::set_soundTransform(Ref<SoundTransform> transform) {
    if (!transform) return transform;
    volume_ = transform->volume;
    pan_ = transform->pan;
    if (playing_) backend_->updateVoice(voice_, settings());
    return transform;
}

double SoundChannel::set_pitch(double pitch) {
    // The adjusted value is stored and returned, so the getter and the back end agree on it.
    pitch_ = SoundBackend::sanePitch(pitch);
    if (playing_) backend_->updateVoice(voice_, settings());
    return pitch_;
}

double SoundChannel::peak(int32_t side) {
    if (!playing_) return 0.0;
    // About 23 ms at 44.1 kHz, the span of one analysis window.
    const int64_t window = std::max<int64_t>(buffer_->sampleRate() / 43, 1);
    auto frame = static_cast<int64_t>(backend_->voiceFrame(voice_));
    double pan = std::isfinite(pan_) ? std::clamp(pan_, -1.0, 1.0) : 0.0;
    // Pan only lowers the opposite side: 0.25 leaves the right at 1 and takes the left to 0.75.
    double sideGain = side == 0 ? (pan > 0 ? 1 - pan : 1.0) : (pan < 0 ? 1 + pan : 1.0);
    // Negative or non-finite volume counts as silence. There is no upper bound, so volume 2 turns
    // a level of 0.8 into 1.6.
    double volume = std::isfinite(volume_) ? std::max(volume_, 0.0) : 0.0;
    return buffer_->peak(frame, side, window) * volume * sideGain;
}

double SoundChannel::get_leftPeak() { return peak(0); }
double SoundChannel::get_rightPeak() { return peak(1); }

void SoundChannel::checkCompletion() {
    if (!playing_ || !backend_->voiceFinished(voice_)) return;
    endPosition_ = buffer_->lengthMs();
    auto self = selfAs<SoundChannel>();  // listeners may drop the last other reference
    // Released before the dispatch, so a listener finds the channel ended, its call to stop does
    // nothing, and the event cannot come twice.
    release();
    events::Event event(events::Event::SOUND_COMPLETE);
    dispatchEvent(event);
}

}  // namespace platform::media
