#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/media/ID3Info.h"
#include "platform/media/SoundBuffer.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundLoaderContext.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/URLRequest.h"

namespace platform::utils {
class ByteArray;
}

namespace platform::media {

// A sound decoded whole into memory (WAV, OGG and the other formats libsndfile reads), played
// any number of times at once through channels. The music flag marks long tracks; both kinds
// play the same way. When the sound's tags are known, "id3" is dispatched from the next
// sound-completion poll; a file that cannot be loaded is reported on the error stream and
// dispatches "ioError" there.
class Sound : public events::EventDispatcher {
    RUNTIME_CLASS(Sound)
public:
    // Loads `stream` at once when one is given.
    void construct(runtime::Ref<net::URLRequest> stream = nullptr,
                   runtime::Ref<SoundLoaderContext> context = nullptr, bool forcePlayAsMusic = false);

    // Reads and decodes the file named by the request; the context is not used.
    void load(runtime::Ref<net::URLRequest> stream, runtime::Ref<SoundLoaderContext> context = nullptr,
              bool forcePlayAsMusic = false);
    // Decodes `length` bytes of `bytes` from its position. Bytes that do not decode (or a
    // length of 0 or less) fail with runtime::Error "Could not load buffer with length: " and
    // the length.
    void loadCompressedDataFromByteArray(utils::ByteArray& bytes, int32_t length, bool forcePlayAsMusic = false);

    // A new channel playing from `startTime` ms with the transform's volume and pan, looping
    // `loops` more times from there; null when nothing is loaded or no channel is free.
    runtime::Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                    runtime::Ref<SoundTransform> transform = nullptr);

    // Length in milliseconds; 0 when nothing is loaded.
    double get_length() const;
    runtime::Ref<ID3Info> get_id3() const { return id3_; }
    bool get_isMusic() const { return music_; }
    const std::string& get_url() const { return url_; }
    // Drops the decoded sound; channels already playing go on.
    void close();

    const std::shared_ptr<const SoundBuffer>& buffer() const { return buffer_; }

private:
    void take(std::shared_ptr<const SoundBuffer> buffer, bool music);

    std::shared_ptr<const SoundBuffer> buffer_;
    runtime::Ref<ID3Info> id3_ = runtime::make<ID3Info>();
    bool music_ = false;
    std::string url_;
};

}  // namespace platform::media
