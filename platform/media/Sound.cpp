/*
 * Turns a file or a run of bytes into a decoded buffer and hands it to channels for playing. Both
 * loading routes decode first and end in take(), which replaces the buffer and the tags together.
 * The buffer is shared and constant, so channels can keep it after this object closes or loads
 * another.
 */
#include "platform/media/Sound.h"

#include <algorithm>

#include "platform/media/SoundCompletion.h"
#include "platform/sys/FileSystem.h"
#include "platform/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace platform::media {

using runtime::Ref;

runtime::ClassInfo& Sound::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.media.Sound", &EventDispatcher::staticClassInfo());
        runtime::ClassBuilder<Sound>(i)
            .property("length", &Sound::get_length)
            .property("id3", &Sound::get_id3)
            .property("url", &Sound::get_url)
            .method("play", &Sound::play)
            .method("load", &Sound::load)
            .method("close", &Sound::close)
            .constructor<Ref<net::URLRequest>, Ref<SoundLoaderContext>, bool>();
        return i;
    }();
    return info;
}

void Sound::construct(Ref<net::URLRequest> stream, Ref<SoundLoaderContext> context, bool forcePlayAsMusic) {
    EventDispatcher::construct();
    if (stream) load(std::move(stream), std::move(context), forcePlayAsMusic);
}

// Expects a decoded buffer, not null. A new tag object is made each time, so one handed out
// earlier keeps its values.
void Sound::take(std::shared_ptr<const SoundBuffer> buffer, bool music) {
    buffer_ = std::move(buffer);
    music_ = music;
    auto id3 = runtime::make<ID3Info>();
    const SoundBuffer::Tags& tags = buffer_->tags();
    id3->songName = tags.title;
    id3->artist = tags.artist;
    id3->album = tags.album;
    id3->comment = tags.comment;
    id3->genre = tags.genre;
    id3->track = tags.track;
    id3->year = tags.date;
    id3_ = id3;
    // Deferred, so a listener added just after a load in the constructor still gets the event.
    if (tags.any()) SoundCompletion::defer(selfAs<Sound>(), events::Event::ID3);
}

void Sound::load(Ref<net::URLRequest> stream, Ref<SoundLoaderContext> context, bool forcePlayAsMusic) {
    (void)context;
    // Set before reading, so the url names the requested file even when the load fails.
    url_ = stream ? stream->url : "";
    std::shared_ptr<const SoundBuffer> buffer;
    std::string reason;
    sys::FileSystem::RegularRead read = sys::FileSystem::readRegularFile(url_, sys::FileSystem::FileKind::SOUND);
    if (read.outcome == sys::FileSystem::RegularRead::Outcome::READ)
        buffer = SoundBuffer::decode(read.bytes, &reason);
    else
        reason = read.refusal();
    if (!buffer) {
        runtime::Trace::trace(runtime::Value("Warning: could not load the sound \"" + url_ + "\" (" + reason + ")"),
                              {"platform/media/Sound.cpp", __LINE__, "Sound", "load", {}});
        // Failure is reported by an event, not an exception, and take() is not reached, so the
        // buffer held before stays.
        SoundCompletion::defer(selfAs<Sound>(), "ioError");
        return;
    }
    take(std::move(buffer), forcePlayAsMusic);
}

void Sound::loadCompressedDataFromByteArray(utils::ByteArray& bytes, int32_t length, bool forcePlayAsMusic) {
    std::shared_ptr<const SoundBuffer> buffer;
    // A length beyond the bytes left is cut to what remains: 500 asked with 200 left decodes 200.
    // The position itself is not moved.
    int32_t count = std::min(length, bytes.get_bytesAvailable());
    if (count > 0) {
        const uint8_t* start = bytes.data().data() + bytes.get_position();
        buffer = SoundBuffer::decode({start, static_cast<std::size_t>(count)});
    }
    // Reached both when there was nothing to decode and when decoding failed; the message gives
    // the length asked for, not the cut one.
    if (!buffer) throw runtime::Error("Could not load buffer with length: " + std::to_string(length));
    take(std::move(buffer), forcePlayAsMusic);
}

Ref<SoundChannel> Sound::play(double startTime, int32_t loops, Ref<SoundTransform> transform) {
    return SoundChannel::start(buffer_, startTime, loops, transform.get());
}

double Sound::get_length() const { return buffer_ ? buffer_->lengthMs() : 0.0; }

// Drops only this object's hold; get_length() then gives 0.
void Sound::close() { buffer_.reset(); }

}  // namespace platform::media
