/*
 * Plays one sound through at most one platform channel and mixes its volume. Loading goes through
 * reset() and init(), which marks the sound as existing; play() ignores it before that. play(),
 * resume() and set_time() all reach startSound(), the one place that opens a channel, and
 * dropChannel() is the one place that closes it. The state shared between them is _channel (set
 * means playing), _paused and _time. A completion event or the end-time check in update() leads to
 * stopped(), which starts the next pass or cleans up.
 */
#include "voruda/system/VorSound.h"

#include "platform/assets/Assets.h"
#include "platform/events/Event.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/URLRequest.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorSoundGroup.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorOutsideCalls.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::system {

using platform::assets::AssetType;
using platform::assets::Assets;
using platform::events::Event;
using platform::media::Sound;
using platform::media::SoundTransform;
using runtime::Ref;
using runtime::Value;

namespace {

double clamp(double value, double low, double high) { return value < low ? low : value > high ? high : value; }

}  // namespace

// The sound must already be owned by a shared pointer, otherwise shared_from_this() throws; so
// this cannot be used from a constructor or destructor.
Ref<VorSound> VorSound::self() { return std::static_pointer_cast<VorSound>(shared_from_this()); }

void VorSound::construct() {
    _time = 0;
    _length = 0;
    _pitch = 1;
    // The pitch is set here because reset() leaves it alone: a recycled sound keeps the pitch it
    // last had.
    _volumeAdjust = 1;
    _alreadyPaused = false;
    loopTime = 0;
    VorBasic::construct();
    reset();
}

void VorSound::reset() {
    // Runs first because it drops the old channel, listeners and callback; the lines below then
    // set the start values on a sound that nothing can call into. The group is not touched.
    destroy();
    x = y = 0;
    _time = 0;
    _paused = false;
    looped = false;
    _volume = 1;
    _volumeAdjust = 1;
    loopTime = 0;
    endTime = 0.0;
    _target = nullptr;
    _radius = 0;
    _proximityPan = false;
    set_visible(false);
    amplitude = amplitudeLeft = amplitudeRight = 0;
    autoDestroy = false;
    if (!_transform) _transform = runtime::make<SoundTransform>();
    _transform->pan = 0;
}

void VorSound::cancelFade() {
    if (!fadeTween) return;
    // The field is emptied before the cancel, so code that runs during cancel() finds no fade in
    // progress.
    Ref<tweens::VorTween> tween = std::move(fadeTween);
    fadeTween = nullptr;
    tween->cancel();
}

void VorSound::dropChannel() {
    if (!_channel) return;
    Ref<platform::media::SoundChannel> channel = std::move(_channel);
    _channel = nullptr;
    // The listener goes before the stop, so ending a channel on purpose cannot reach stopped() and
    // set off the callback or a loop. The field is already empty by then, so get_playing() reads
    // false throughout.
    channel->removeEventListener<VorSound, Event>("soundComplete", this, &VorSound::onSoundComplete);
    channel->stop();
}

void VorSound::destroy() {
    // The fade goes first, since its steps write the volume of a sound that is being taken apart.
    cancelFade();
    _transform = nullptr;
    set_exists(false);
    set_active(false);
    _target = nullptr;
    name.reset();
    artist.reset();
    dropChannel();
    if (_sound) {
        _sound->removeEventListener<VorSound, Event>("id3", this, &VorSound::onID3);
        _sound = nullptr;
    }
    onComplete = nullptr;
    VorBasic::destroy();
}

void VorSound::kill() {
    VorBasic::kill();
    // Keeps the loaded _sound and its settings, unlike destroy(); only the channel and the
    // position are given up.
    cleanup(false, true);
}

void VorSound::update(double) {
    if (!_channel) return;
    // The position comes from the channel, not from adding up elapsed time, so it follows the real
    // playback.
    _time = _channel->get_position();
    double adjust = 1;
    if (_target) {
        auto targetPosition = _target->getPosition();
        double distance = targetPosition->distanceTo(math::VorPoint::weak(x, y));
        // Falls off linearly with distance: with a radius of 200, a target 50 away gives 0.75, and
        // one at 200 or more gives 0.
        adjust = 1 - clamp(distance / _radius, 0, 1);
        // The pan follows the horizontal offset only: a sound 100 to the right of its target gives
        // 0.5 at radius 200. It is written before updateTransform(), which hands it to the
        // channel.
        if (_proximityPan && _transform) _transform->pan = clamp((x - targetPosition->get_x()) / _radius, -1, 1);
        targetPosition->put();
    }
    _volumeAdjust = adjust;
    updateTransform();
    double volume = _transform ? _transform->volume : 0;
    // Peaks are taken relative to the applied volume: a left peak of 0.3 at volume 0.5 gives 0.6.
    // A volume of 0 is kept out of the division and reads as silence.
    if (volume > 0 && _channel) {
        amplitudeLeft = _channel->get_leftPeak() / volume;
        amplitudeRight = _channel->get_rightPeak() / volume;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitudeLeft = amplitudeRight = amplitude = 0;
    }
    // Kept last because stopped() may reset the sound or open a new channel. With an end of 5000
    // the cut comes at the first update whose position is 5000 or more, so it can be slightly
    // late. An empty end time means no cut.
    if (_channel && endTime && *endTime <= _time) stopped();
}

Ref<VorSound> VorSound::loadEmbedded(const Value& embeddedSound, bool looped_, bool autoDestroy_,
                                     Callback onComplete_) {
    if (embeddedSound.isNull()) return self();
    // Whatever was loaded is gone from here on. If no branch below finds a sound, init() still
    // marks this one as existing, with length 0, and startSound() then returns without playing.
    reset();
    if (embeddedSound.isObject()) {
        _sound = embeddedSound.as<Sound>();
    } else if (embeddedSound.isClass()) {
        if (const runtime::ClassInfo* cls = embeddedSound.asClass()) _sound = runtime::cast<Sound>(cls->create());
    } else if (embeddedSound.isString()) {
        const std::string& id = embeddedSound.asString();
        if (Assets::exists(id, AssetType::SOUND) || Assets::exists(id, AssetType::MUSIC))
            _sound = Assets::getSound(id, true);
    }
    return init(looped_, autoDestroy_, std::move(onComplete_));
}

Ref<VorSound> VorSound::loadStream(const std::string& url, bool looped_, bool autoDestroy_, Callback onComplete_) {
    reset();
    _sound = runtime::make<Sound>();
    // Added before load() so that the tags cannot arrive before anyone listens.
    _sound->addEventListener<VorSound, Event>("id3", this, &VorSound::onID3);
    _sound->load(runtime::make<platform::net::URLRequest>(url));
    return init(looped_, autoDestroy_, std::move(onComplete_));
}

Ref<VorSound> VorSound::init(bool looped_, bool autoDestroy_, Callback onComplete_) {
    looped = looped_;
    autoDestroy = autoDestroy_;
    updateTransform();
    set_exists(true);
    onComplete = std::move(onComplete_);
    // Read once, at load time: nothing later refreshes _length, so for a stream it is whatever the
    // sound reports at this moment.
    _length = _sound ? _sound->get_length() : 0;
    // Holds only until play(), which replaces it with its own argument, empty by default.
    endTime = _length;
    return self();
}

// Only stores the settings; they take effect at the next update() with a channel open.
Ref<VorSound> VorSound::proximity(double x_, double y_, const Ref<VorObject>& target, double radius, bool pan) {
    x = x_;
    y = y_;
    _target = target;
    _radius = radius;
    _proximityPan = pan;
    return self();
}

void VorSound::setPosition(double x_, double y_) {
    x = x_;
    y = y_;
}

Ref<VorSound> VorSound::play(bool forceRestart, double startTime, std::optional<double> endTime_) {
    if (!exists) return self();
    // Clearing _paused here is what lets a forced restart use startTime. For a sound paused at
    // 1200, play(false, 0) goes on at 1200 and play(true, 0) starts at 0.
    if (forceRestart) cleanup(false, true);
    else if (_channel) return self();
    startSound(_paused ? _time : startTime);
    endTime = endTime_;
    return self();
}

Ref<VorSound> VorSound::resume() {
    // startSound() clears _paused, so a second resume does nothing. The end time is not touched,
    // so a cut set by play() still holds after a pause.
    if (_paused) startSound(_time);
    return self();
}

Ref<VorSound> VorSound::pause() {
    if (!_channel) return self();
    // The position must be read before cleanup() drops the channel, and the second false keeps it
    // and _paused for resume().
    _time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
    return self();
}

Ref<VorSound> VorSound::stop() {
    // With autoDestroy the sound is fully reset and must be loaded again; otherwise it is rewound
    // to 0 and can be played again.
    cleanup(autoDestroy, true);
    return self();
}

Ref<VorSound> VorSound::fade(double duration, double from, double to, const Ref<runtime::Function>& callback) {
    cancelFade();
    auto options = runtime::make<runtime::AnonObject>();
    options->set("onComplete", callback ? Value(callback) : Value());
    // The tween gets a weak reference: a strong one would let the sound and its tween keep each
    // other alive through fadeTween. If the sound is gone, the step does nothing.
    runtime::WeakRef<VorSound> weak = self();
    fadeTween = tweens::VorTween::num(from, to, duration, Value(options), [weak](double value) {
        if (auto sound = weak.lock()) sound->volumeTween(value);
    });
    return self();
}

Ref<VorSound> VorSound::fadeOut(double duration, double to, const Ref<runtime::Function>& callback) {
    // Starts from the sound's own volume, not from the product with group, master and distance.
    // Nothing here stops the channel at the end; a sound faded to 0 plays on silently unless the
    // callback stops it.
    return fade(duration, _volume, to, callback);
}

Ref<VorSound> VorSound::fadeIn(double duration, double from, double to, const Ref<runtime::Function>& callback) {
    // A paused sound goes on from where it was, as play() uses _time then.
    if (!_channel) play();
    return fade(duration, from, to, callback);
}

void VorSound::volumeTween(double value) { set_volume(value); }

void VorSound::updateTransform() {
    if (!_transform) return;
    double groupVolume = group ? group->volume : 1;
    double master = 1;
    if (auto& front = VorG::sound) master = front->muted ? 0 : front->volume;
    // Factors without a source count as 1. Group 0.5, master 0.8, own volume 1 and distance 0.5
    // give 0.2. Muting only zeroes the product, so each stored volume survives it and update()
    // brings it back after unmuting.
    _transform->volume = groupVolume * master * _volume * _volumeAdjust;
    if (_channel) _channel->set_soundTransform(_transform);
}

// The caller must have dropped any earlier channel: it would be overwritten here with its listener
// still attached and without being stopped.
void VorSound::startSound(double startTime) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    _channel = _sound->play(_time, 0, _transform);
    if (_channel) {
        // Each start opens a new channel, so the stored pitch has to be applied again.
        set_pitch(_pitch);
        _channel->addEventListener<VorSound, Event>("soundComplete", this, &VorSound::onSoundComplete);
        set_active(true);
    } else {
        // Without a channel the sound no longer exists, and play() ignores it until it is loaded
        // again.
        set_exists(false);
        set_active(false);
    }
}

void VorSound::stopped() {
    // Held: a looped sound plays on, which names it, and the callback may let go of it
    // (destroy the sounds, drop the field holding it).
    const std::shared_ptr<runtime::Object> held = weak_from_this().lock();
    // The slot holds the function for its call: the callback may replace or drop it. A looped
    // sound plays on, and one that is done is cleaned up, even when the callback throws.
    util::VorOutsideCalls::thenEnd([&] { if (onComplete) onComplete.call(); }, [&] {
        // Read after the callback, so a callback that sets looped to false makes this the last
        // pass.
        if (looped) {
            // The channel must go first, because play() without force returns early while one is
            // open. The end time is passed on since play() would otherwise clear it, and each
            // later pass would run uncut.
            cleanup(false, true);
            play(false, loopTime, endTime);
        } else {
            cleanup(autoDestroy, true);
        }
    });
}

void VorSound::cleanup(bool destroySound, bool resetPosition) {
    if (destroySound) {
        // A full reset already rewinds, so resetPosition has no effect in this case.
        reset();
        return;
    }
    dropChannel();
    set_active(false);
    if (resetPosition) {
        _time = 0;
        _paused = false;
    }
}

void VorSound::gotID3() {
    if (!_sound) return;
    if (auto id3 = _sound->get_id3()) {
        name = id3->songName;
        artist = id3->artist;
    }
    // The tags are taken once per load; later events of the same sound no longer arrive.
    _sound->removeEventListener<VorSound, Event>("id3", this, &VorSound::onID3);
}

void VorSound::onFocus() {
    // Only a pause made by the focus loss is undone. A sound that was not playing then has _paused
    // false, so resume() passes over it.
    if (!_alreadyPaused) resume();
}

void VorSound::onFocusLost() {
    // Must be noted before pause(), which sets _paused itself.
    _alreadyPaused = _paused;
    pause();
}

void VorSound::onSoundComplete(Event&) { stopped(); }

void VorSound::onID3(Event&) { gotID3(); }

double VorSound::set_volume(double value) {
    // Out-of-range values are clamped, not refused: 1.5 is stored and returned as 1.
    _volume = clamp(value, 0, 1);
    updateTransform();
    return _volume;
}

double VorSound::set_pitch(double value) {
    if (_channel) _channel->set_pitch(value);
    return _pitch = value;
}

double VorSound::get_pan() const { return _transform ? _transform->pan : 0; }

double VorSound::set_pan(double value) {
    // Reaches the channel through updateTransform(), which update() calls while playing. With a
    // target and proximity pan on, update() replaces this value.
    if (_transform) _transform->pan = value;
    return value;
}

double VorSound::set_time(double value) {
    if (_channel) {
        // Seeking means closing the channel and opening another at the new time. Without a channel
        // only _time changes, which for a paused sound moves the point where it resumes.
        cleanup(false, true);
        startSound(value);
    }
    return _time = value;
}

Ref<VorSoundGroup> VorSound::set_group(const Ref<VorSoundGroup>& value) {
    if (group == value) return value;
    Ref<VorSoundGroup> old = group;
    // Set before the groups are told, so a call back into this setter with the new group returns
    // at the first check instead of recursing.
    group = value;
    if (old) old->remove(self());
    if (value) value->add(self());
    // Applies the new group's volume at once instead of at the next update.
    updateTransform();
    return value;
}

std::string VorSound::toString() const {
    using util::LabelValuePair;
    return util::VorStringUtil::getDebugString({LabelValuePair::weak("playing", Value(get_playing())),
                                                LabelValuePair::weak("time", Value(_time)),
                                                LabelValuePair::weak("length", Value(_length)),
                                                LabelValuePair::weak("volume", Value(_volume))});
}

runtime::ClassInfo& VorSound::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorSound", &VorBasic::staticClassInfo());
        // Volume, pitch, pan, time and group are registered with their setters, so a change made
        // by name also reaches the channel or the groups. Length and playing have a getter only.
        runtime::ClassBuilder<VorSound>(i)
            .field("x", &VorSound::x)
            .field("y", &VorSound::y)
            .field("persist", &VorSound::persist)
            .field("name", &VorSound::name)
            .field("artist", &VorSound::artist)
            .field("amplitude", &VorSound::amplitude)
            .field("amplitudeLeft", &VorSound::amplitudeLeft)
            .field("amplitudeRight", &VorSound::amplitudeRight)
            .field("autoDestroy", &VorSound::autoDestroy)
            .field("onComplete", &VorSound::onComplete)
            .field("looped", &VorSound::looped)
            .field("loopTime", &VorSound::loopTime)
            .field("endTime", &VorSound::endTime)
            .field("fadeTween", &VorSound::fadeTween)
            .field("_sound", &VorSound::_sound)
            .field("_channel", &VorSound::_channel)
            .field("_transform", &VorSound::_transform)
            .field("_paused", &VorSound::_paused)
            .field("_time", &VorSound::_time)
            .field("_length", &VorSound::_length)
            .field("_volumeAdjust", &VorSound::_volumeAdjust)
            .field("_target", &VorSound::_target)
            .field("_radius", &VorSound::_radius)
            .field("_proximityPan", &VorSound::_proximityPan)
            .field("_alreadyPaused", &VorSound::_alreadyPaused)
            .property("volume", &VorSound::get_volume, &VorSound::set_volume, &VorSound::_volume)
            .property("pitch", &VorSound::get_pitch, &VorSound::set_pitch, &VorSound::_pitch)
            .property("pan", &VorSound::get_pan, &VorSound::set_pan)
            .property("time", &VorSound::get_time, &VorSound::set_time)
            .property("length", &VorSound::get_length)
            .property("playing", &VorSound::get_playing)
            .property("group", &VorSound::get_group, &VorSound::set_group, &VorSound::group)
            .method("reset", &VorSound::reset)
            .method("loadEmbedded", &VorSound::loadEmbedded)
            .method("loadStream", &VorSound::loadStream)
            .method("init", &VorSound::init)
            .method("proximity", &VorSound::proximity)
            .method("setPosition", &VorSound::setPosition)
            .method("play", &VorSound::play)
            .method("resume", &VorSound::resume)
            .method("pause", &VorSound::pause)
            .method("stop", &VorSound::stop)
            .method("fadeOut", &VorSound::fadeOut)
            .method("fadeIn", &VorSound::fadeIn)
            .method("volumeTween", &VorSound::volumeTween)
            .method("getActualVolume", &VorSound::getActualVolume)
            .method("updateTransform", &VorSound::updateTransform)
            .method("startSound", &VorSound::startSound)
            .method("stopped", &VorSound::stopped)
            .method("cleanup", &VorSound::cleanup)
            .method("gotID3", &VorSound::gotID3)
            .method("onFocus", &VorSound::onFocus)
            .method("onFocusLost", &VorSound::onFocusLost)
            .method("set_volume", &VorSound::set_volume)
            .method("set_pitch", &VorSound::set_pitch)
            .method("set_pan", &VorSound::set_pan)
            .method("set_time", &VorSound::set_time)
            .method("set_group", &VorSound::set_group)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system
