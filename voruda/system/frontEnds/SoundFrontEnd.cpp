/*
 * Plays sounds and music and controls the master volume. Music lives in one reused object outside
 * the list, while other sounds are recycled from the list, loaded, given a volume and a group, and
 * played. Pause, resume, focus and destroy calls therefore treat the music and the list
 * separately. Volume changes end in volumeHandler, which hears 0 while muted, and the stored
 * volume is kept so that unmuting can restore it. The update step advances the sounds first and
 * then reads the volume keys.
 */
#include "voruda/system/frontEnds/SoundFrontEnd.h"

#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/media/Sound.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/VorInputState.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/VorSoundGroup.h"
#include "voruda/system/ui/VorSoundTray.h"
#include "voruda/util/VorSave.h"

namespace voruda::system::frontEnds {

using input::VorInputState;
using input::keyboard::VorKey;
using platform::assets::AssetType;
using platform::assets::Assets;
using runtime::Ref;
using runtime::Value;

namespace {

// The caller passes its own method name and line, so the trace points at the place of the problem
// and not at this helper. The text goes through the runtime's trace handler, so it is dropped
// while LogFrontEnd redirects traces.
void warn(const std::string& text, const char* method, int line) {
    runtime::Trace::trace(Value("Warning: " + text),
                          {"voruda/system/frontEnds/SoundFrontEnd.cpp", line, "SoundFrontEnd", method, {}});
}

}  // namespace

void SoundFrontEnd::construct() {
    volume = 1;
    list = runtime::make<group::VorTypedGroup>();
    defaultSoundGroup = runtime::make<VorSoundGroup>(1.0);
    defaultMusicGroup = runtime::make<VorSoundGroup>(1.0);
    soundTrayEnabled = true;
    muteKeys = {VorKey::ZERO, VorKey::NUMPADZERO};
    volumeDownKeys = {VorKey::MINUS, VorKey::NUMPADMINUS};
    volumeUpKeys = {VorKey::PLUS, VorKey::NUMPADPLUS};
    muted = false;
    // Must come last: the saved volume and mute replace the defaults set above, which would
    // otherwise overwrite them.
    loadSavedPrefs();
}

Ref<VorSound> SoundFrontEnd::recycle() {
    return runtime::cast<VorSound>(list->recycle(&VorSound::staticClassInfo()));
}

template <class F>
void SoundFrontEnd::forEachSound(F&& f) {
    // The list is a public field that may be null, so this makes the bulk calls do nothing then.
    if (!list || !list->members) return;
    // The size is read again on each turn because the callback may change the group. Members that
    // are not sounds, and empty slots, fail the cast and are skipped.
    for (std::size_t i = 0; i < list->members->size(); ++i)
        if (auto sound = runtime::cast<VorSound>((*list->members)[i])) f(sound);
}

void SoundFrontEnd::playMusic(const Value& embeddedMusic, double volume_, bool looped,
                              const Ref<VorSoundGroup>& group) {
    if (!music) music = runtime::make<VorSound>();
    else if (music->active) music->stop();
    // Auto-destroy is off so that the same object can be loaded again by the next call.
    music->loadEmbedded(embeddedMusic, looped, false);
    music->set_volume(volume_);
    // This flag is what lets the music survive a destroy call without force.
    music->persist = true;
    music->set_group(group ? group : defaultMusicGroup);
    music->play();
}

Ref<VorSound> SoundFrontEnd::load(const Value& embeddedSound, double volume_, bool looped,
                                  const Ref<VorSoundGroup>& group, bool autoDestroy, bool autoPlay,
                                  const std::optional<std::string>& url, Callback onComplete) {
    // Checked before recycling, so that a call with nothing to load takes no sound from the list.
    if (embeddedSound.isNull() && !url) return nullptr;
    Ref<VorSound> sound = recycle();
    // The embedded sound wins when both are given. In the other branch the URL is certain to be
    // set, because the check above has returned otherwise.
    if (!embeddedSound.isNull()) sound->loadEmbedded(embeddedSound, looped, autoDestroy, std::move(onComplete));
    else sound->loadStream(*url, looped, autoDestroy, std::move(onComplete));
    sound->set_volume(volume_);
    if (autoPlay) sound->play();
    sound->set_group(group ? group : defaultSoundGroup);
    return sound;
}

Ref<platform::media::Sound> SoundFrontEnd::cache(const std::string& id) {
    // Music assets are accepted too, so play can be given the id of either kind.
    if (Assets::exists(id, AssetType::SOUND) || Assets::exists(id, AssetType::MUSIC))
        return Assets::getSound(id, true);
    return nullptr;
}

void SoundFrontEnd::cacheAll() {
    // Only ids listed as sounds are loaded ahead; music assets are left until they are asked for.
    for (const auto& id : Assets::list(AssetType::SOUND)) cache(id);
}

Ref<VorSound> SoundFrontEnd::play(const Value& embeddedSound, double volume_, bool looped,
                                  const Ref<VorSoundGroup>& group, bool autoDestroy, Callback onComplete) {
    // A string is taken as an asset id and looked up; anything else goes to the loader as it is.
    // For an unknown id "boom" the lookup gives null, a warning is traced and the value becomes
    // null, which leads to the reset below. The completion callback is not passed on in that case.
    Value resolved = embeddedSound;
    if (embeddedSound.isString()) {
        auto sound = cache(embeddedSound.asString());
        if (!sound) warn("no sound or music asset \"" + embeddedSound.asString() + "\"", "play", __LINE__);
        resolved = sound ? Value(sound) : Value();
    }
    Ref<VorSound> sound = recycle();
    // Nothing to load: the recycled sound must not keep (and replay) what it held before.
    if (resolved.isNull()) sound->reset();
    else sound->loadEmbedded(resolved, looped, autoDestroy, std::move(onComplete));
    sound->set_volume(volume_);
    sound->set_group(group ? group : defaultSoundGroup);
    sound->play();
    return sound;
}

Ref<VorSound> SoundFrontEnd::stream(const std::string& url, double volume_, bool looped,
                                    const Ref<VorSoundGroup>& group, bool autoDestroy, Callback onComplete) {
    // The null first argument makes load take its URL branch, and the true makes it start playing
    // at once.
    return load(Value(), volume_, looped, group, autoDestroy, true, url, std::move(onComplete));
}

void SoundFrontEnd::pause() {
    // Sounds that are not active are passed over, in the music slot and in the list alike.
    if (music && music->exists && music->active) music->pause();
    forEachSound([](const Ref<VorSound>& s) {
        if (s->exists && s->active) s->pause();
    });
}

void SoundFrontEnd::resume() {
    // Unlike pause, this does not test active: each existing sound gets the call, whether or not
    // pause reached it.
    if (music && music->exists) music->resume();
    forEachSound([](const Ref<VorSound>& s) {
        if (s->exists) s->resume();
    });
}

void SoundFrontEnd::destroy(bool forceDestroy) {
    if (music && (forceDestroy || !music->persist)) {
        music->destroy();
        // Emptying the slot makes the next playMusic create a new object instead of reusing the
        // destroyed one.
        music = nullptr;
    }
    forEachSound([forceDestroy](const Ref<VorSound>& s) {
        if (forceDestroy || !s->persist) s->destroy();
    });
}

void SoundFrontEnd::toggleMuted() {
    muted = !muted;
    // The stored volume is not touched: at 0.6, muting sends 0 to the handler and unmuting sends
    // 0.6 again.
    if (volumeHandler) volumeHandler.call(muted ? 0 : volume);
    showSoundTray();
}

void SoundFrontEnd::changeVolume(double amount) {
    // Cleared before set_volume, which would otherwise still send 0 to the handler. A volume key
    // thus also ends the mute.
    muted = false;
    // The sum may leave the range, as set_volume clamps it: 0.95 plus 0.1 is stored as 1.
    set_volume(volume + amount);
    showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
    // The tray is optional, and this may run before there is a game object, so both are checked.
    if (VorG::game && VorG::game->soundTray && soundTrayEnabled) VorG::game->soundTray->show();
}

void SoundFrontEnd::update(double elapsed) {
    // Each held for its update: a completion callback may drop the music or replace the list.
    if (const Ref<VorSound> playing = music; playing && playing->active) playing->update(elapsed);
    if (const Ref<group::VorTypedGroup> sounds = list; sounds && sounds->active) sounds->update(elapsed);
    auto& keys = VorG::keys;
    if (!keys) return;
    // At most one action is taken per update: mute goes before volume up, and volume up before
    // volume down, when several keys are released together.
    if (keys->checkKeyArrayState(muteKeys, VorInputState::JUST_RELEASED)) toggleMuted();
    else if (keys->checkKeyArrayState(volumeUpKeys, VorInputState::JUST_RELEASED)) changeVolume(0.1);
    else if (keys->checkKeyArrayState(volumeDownKeys, VorInputState::JUST_RELEASED)) changeVolume(-0.1);
}

void SoundFrontEnd::onFocusLost() {
    // Focus calls go to the music and to the sounds in the list without testing exists or active,
    // so VorSound has to cope with them in any state.
    if (music) music->onFocusLost();
    forEachSound([](const Ref<VorSound>& s) { s->onFocusLost(); });
}

void SoundFrontEnd::onFocus() {
    if (music) music->onFocus();
    forEachSound([](const Ref<VorSound>& s) { s->onFocus(); });
}

void SoundFrontEnd::loadSavedPrefs() {
    // Without a save slot or its data, the defaults from construct stay.
    auto data = VorG::save ? VorG::save->data : nullptr;
    if (!data) return;
    Value savedVolume = data->get("volume");
    if (!savedVolume.isNull()) {
        // NaN is turned away here because it would pass the clamp in set_volume: both comparisons
        // with it are false.
        if (savedVolume.isNumber() && !std::isnan(savedVolume.asFloat())) set_volume(savedVolume.asFloat());
        else warn("the saved volume is no number; it stays " + Value(volume).toString(), "loadSavedPrefs", __LINE__);
    }
    Value savedMute = data->get("mute");
    if (!savedMute.isNull()) {
        // Only a real bool counts; a saved 1 is refused with a warning.
        if (savedMute.isBool()) muted = savedMute.asBool();
        else warn("the saved mute is no bool; the sound stays on", "loadSavedPrefs", __LINE__);
    }
}

double SoundFrontEnd::set_volume(double value) {
    // 1.3 becomes 1 and -0.2 becomes 0.
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    // The handler runs before the field is stored, so it must use its argument; reading volume
    // there still gives the old value. Setting 0.5 while muted sends 0 but stores 0.5 for later.
    if (volumeHandler) volumeHandler.call(muted ? 0 : value);
    return volume = value;
}

runtime::ClassInfo& SoundFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.SoundFrontEnd", &runtime::Object::staticClassInfo());
        // The volume is registered with its getter and setter, unlike the plain fields, because a
        // change has to be clamped and reported to the handler.
        runtime::ClassBuilder<SoundFrontEnd>(i)
            .field("music", &SoundFrontEnd::music)
            .field("muted", &SoundFrontEnd::muted)
            .field("volumeHandler", &SoundFrontEnd::volumeHandler)
            .field("volumeUpKeys", &SoundFrontEnd::volumeUpKeys)
            .field("volumeDownKeys", &SoundFrontEnd::volumeDownKeys)
            .field("muteKeys", &SoundFrontEnd::muteKeys)
            .field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled)
            .field("defaultMusicGroup", &SoundFrontEnd::defaultMusicGroup)
            .field("defaultSoundGroup", &SoundFrontEnd::defaultSoundGroup)
            .field("list", &SoundFrontEnd::list)
            .property("volume", &SoundFrontEnd::get_volume, &SoundFrontEnd::set_volume, &SoundFrontEnd::volume)
            .method("playMusic", &SoundFrontEnd::playMusic)
            .method("load", &SoundFrontEnd::load)
            .method("cache", &SoundFrontEnd::cache)
            .method("cacheAll", &SoundFrontEnd::cacheAll)
            .method("play", &SoundFrontEnd::play)
            .method("stream", &SoundFrontEnd::stream)
            .method("pause", &SoundFrontEnd::pause)
            .method("resume", &SoundFrontEnd::resume)
            .method("destroy", &SoundFrontEnd::destroy)
            .method("toggleMuted", &SoundFrontEnd::toggleMuted)
            .method("changeVolume", &SoundFrontEnd::changeVolume)
            .method("showSoundTray", &SoundFrontEnd::showSoundTray)
            .method("update", &SoundFrontEnd::update)
            .method("onFocusLost", &SoundFrontEnd::onFocusLost)
            .method("onFocus", &SoundFrontEnd::onFocus)
            .method("loadSavedPrefs", &SoundFrontEnd::loadSavedPrefs)
            .method("set_volume", &SoundFrontEnd::set_volume)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
