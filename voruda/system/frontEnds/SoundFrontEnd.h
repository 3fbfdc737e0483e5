#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/util/VorCallbackSlot.h"

namespace platform::media {
class Sound;
}

namespace voruda::group {
class VorTypedGroup;
}

namespace voruda::system {
class VorSound;
class VorSoundGroup;
}  // namespace voruda::system

namespace voruda::system::frontEnds {

// The engine's sound manager (VorG::sound): the master volume and mute, one music slot, and the
// list of every other sound, recycled once they stop existing. Each game step it updates the
// music and the list and reads the volume keys, which act when released. The master volume and
// mute come back from the save slot when the front end is made; the volume tray writes them.
class SoundFrontEnd : public runtime::Object {
    RUNTIME_CLASS(SoundFrontEnd)

public:
    using Callback = std::function<void()>;

    void construct();

    // The one music object, reused and kept across state switches.
    void playMusic(const runtime::Value& music, double volume = 1, bool looped = true,
                   const runtime::Ref<VorSoundGroup>& group = nullptr);
    // Null when both the sound and the URL are absent.
    runtime::Ref<VorSound> load(const runtime::Value& embeddedSound = {}, double volume = 1, bool looped = false,
                                const runtime::Ref<VorSoundGroup>& group = nullptr, bool autoDestroy = false,
                                bool autoPlay = false, const std::optional<std::string>& url = std::nullopt,
                                Callback onComplete = nullptr);
    // The sound (or else music) asset of that id through the asset cache; null when there is none.
    runtime::Ref<platform::media::Sound> cache(const std::string& id);
    void cacheAll();
    // An id that names no asset plays nothing: the recycled sound is reset (so no earlier sound
    // of it plays again) and a warning names the id.
    runtime::Ref<VorSound> play(const runtime::Value& embeddedSound, double volume = 1, bool looped = false,
                                const runtime::Ref<VorSoundGroup>& group = nullptr, bool autoDestroy = true,
                                Callback onComplete = nullptr);
    runtime::Ref<VorSound> stream(const std::string& url, double volume = 1, bool looped = false,
                                  const runtime::Ref<VorSoundGroup>& group = nullptr, bool autoDestroy = true,
                                  Callback onComplete = nullptr);
    void pause();
    void resume();
    // Without force, persistent sounds (the music) survive; destroyed sounds stay in the list
    // to be recycled.
    void destroy(bool forceDestroy = false);
    void toggleMuted();
    void changeVolume(double amount);
    void showSoundTray();
    void update(double elapsed);
    void onFocusLost();
    void onFocus();
    // A saved entry that is no number (volume) or no bool (mute) leaves the default.
    void loadSavedPrefs();

    double get_volume() const { return volume; }
    // Clamped to 0..1; the handler hears 0 while muted.
    double set_volume(double value);

    runtime::Ref<VorSound> music;
    bool muted = false;
    util::VorCallbackSlot<void(double)> volumeHandler;
    std::vector<int32_t> volumeUpKeys;
    std::vector<int32_t> volumeDownKeys;
    std::vector<int32_t> muteKeys;
    bool soundTrayEnabled = true;
    runtime::Ref<VorSoundGroup> defaultMusicGroup;
    runtime::Ref<VorSoundGroup> defaultSoundGroup;
    runtime::Ref<group::VorTypedGroup> list;
    double volume = 1;

private:
    runtime::Ref<VorSound> recycle();
    template <class F>
    void forEachSound(F&& f);
};

}  // namespace voruda::system::frontEnds
