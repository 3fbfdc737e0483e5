#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorBasic.h"
#include "voruda/util/VorCallbackSlot.h"

namespace platform::events {
class Event;
}
namespace platform::media {
class Sound;
class SoundChannel;
class SoundTransform;
}  // namespace platform::media

namespace voruda {
class VorObject;
namespace tweens {
class VorTween;
}
}  // namespace voruda

namespace voruda::system {

class VorSoundGroup;

// One loaded sound with at most one playing channel: looping from a loop point, an optional
// cut-off time, pause and resume, a completion callback, recycling after the end, fades, volume
// by distance from a target, and a volume that is the product of its own, its group's and the
// master volume (0 when muted). Times are in milliseconds, fade durations in seconds.
//
// A destroyed sound has no transform until it is reset: its volume, pan and group changes are
// then stored without reaching any channel, and pan reads 0. A reset or destroy also cancels
// the fade in progress, so a fade never reaches a recycled sound.
class VorSound : public VorBasic {
    RUNTIME_CLASS(VorSound)

public:
    using Callback = std::function<void()>;

    void construct();

    void reset();
    void destroy() override;
    void kill() override;
    // While playing: position, proximity, volume, amplitudes and the end-time cut.
    void update(double elapsed) override;

    // A platform Sound, a class that constructs one, or an asset id (a sound asset first, then
    // a music asset). Null changes nothing.
    runtime::Ref<VorSound> loadEmbedded(const runtime::Value& embeddedSound, bool looped = false,
                                        bool autoDestroy = false, Callback onComplete = nullptr);
    runtime::Ref<VorSound> loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                                      Callback onComplete = nullptr);
    runtime::Ref<VorSound> init(bool looped = false, bool autoDestroy = false, Callback onComplete = nullptr);
    runtime::Ref<VorSound> proximity(double x, double y, const runtime::Ref<VorObject>& target, double radius,
                                     bool pan = true);
    void setPosition(double x = 0, double y = 0);

    // Ignored by a sound that does not exist, and (without force) by one already playing. A
    // paused sound resumes where it was, whatever the start time.
    runtime::Ref<VorSound> play(bool forceRestart = false, double startTime = 0,
                                std::optional<double> endTime = std::nullopt);
    runtime::Ref<VorSound> resume();
    runtime::Ref<VorSound> pause();
    runtime::Ref<VorSound> stop();
    // A second fade cancels the first. The callback is the tween's "onComplete" option.
    runtime::Ref<VorSound> fadeOut(double duration = 1, double to = 0,
                                   const runtime::Ref<runtime::Function>& onComplete = nullptr);
    runtime::Ref<VorSound> fadeIn(double duration = 1, double from = 0, double to = 1,
                                  const runtime::Ref<runtime::Function>& onComplete = nullptr);
    void volumeTween(double value);
    double getActualVolume() const { return _volume * _volumeAdjust; }
    void updateTransform();
    void startSound(double startTime);
    // The end of a pass: the callback, then the loop restart or the clean-up.
    void stopped();
    void cleanup(bool destroySound, bool resetPosition = true);
    void gotID3();
    void onFocus();
    void onFocusLost();

    double get_volume() const { return _volume; }
    double set_volume(double value);
    double get_pitch() const { return _pitch; }
    double set_pitch(double value);
    double get_pan() const;
    double set_pan(double value);
    double get_time() const { return _time; }
    double set_time(double value);
    double get_length() const { return _length; }
    bool get_playing() const { return _channel != nullptr; }
    runtime::Ref<VorSoundGroup> get_group() const { return group; }
    runtime::Ref<VorSoundGroup> set_group(const runtime::Ref<VorSoundGroup>& value);

    std::string toString() const override;

    double x = 0;
    double y = 0;
    bool persist = false;
    std::optional<std::string> name;
    std::optional<std::string> artist;
    double amplitude = 0;
    double amplitudeLeft = 0;
    double amplitudeRight = 0;
    bool autoDestroy = false;
    util::VorCallbackSlot<void()> onComplete;
    runtime::Ref<VorSoundGroup> group;
    bool looped = false;
    double loopTime = 0;
    std::optional<double> endTime = 0.0;
    runtime::Ref<tweens::VorTween> fadeTween;
    runtime::Ref<platform::media::Sound> _sound;
    runtime::Ref<platform::media::SoundChannel> _channel;
    runtime::Ref<platform::media::SoundTransform> _transform;
    bool _paused = false;
    double _volume = 1;
    double _time = 0;
    double _length = 0;
    double _pitch = 1;
    double _volumeAdjust = 1;
    runtime::Ref<VorObject> _target;
    double _radius = 0;
    bool _proximityPan = false;
    bool _alreadyPaused = false;

private:
    runtime::Ref<VorSound> self();
    void onSoundComplete(platform::events::Event& event);
    void onID3(platform::events::Event& event);
    void dropChannel();
    void cancelFade();
    runtime::Ref<VorSound> fade(double duration, double from, double to,
                                const runtime::Ref<runtime::Function>& onComplete);
};

}  // namespace voruda::system
