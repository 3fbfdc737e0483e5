/*
 * Turns encoded bytes or ready samples into a shared sound, and measures how loud it is around a
 * given frame. decode gives libsndfile a set of callbacks over a MemoryFile on its own stack,
 * pulls 16-bit frames in chunks, keeps at most two channels and copies the tags before the handle
 * is closed. Input it turns down gives null and a reason. fromSamples skips the decoder and pulls
 * odd arguments into range instead of refusing them.
 */
#include "platform/media/SoundBuffer.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::media {

namespace {

// libsndfile's virtual I/O over a block of memory.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// A target before the start or past the end gives -1 and leaves the position alone. The end itself
// is allowed: with 100 bytes, SEEK_END and offset 0 give 100, and the next read returns 0.
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : memLength(user);
    sf_count_t next = base + offset;
    if (next < 0 || next > memLength(user)) return -1;
    f->pos = next;
    return f->pos;
}

sf_count_t memRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // Near the end the read is short: at position 90 of 100 bytes, a request for 64 copies 10.
    sf_count_t n = std::clamp<sf_count_t>(memLength(user) - f->pos, 0, count);
    std::memcpy(out, f->bytes.data() + f->pos, static_cast<std::size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

std::string tag(SNDFILE* file, int which) {
    // libsndfile answers null for a tag the file lacks, and its text belongs to the handle, so the
    // copy has to be made before sf_close.
    const char* s = sf_get_string(file, which);
    return s ? s : "";
}

// About 25 minutes of stereo at 44.1 kHz; a longer sound (or a header that claims one) is
// refused rather than allowed to take memory without end.
constexpr std::size_t kMaxSamples = std::size_t{1} << 27;
constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

std::shared_ptr<const SoundBuffer> SoundBuffer::decode(std::span<const uint8_t> bytes, std::string* reason) {
    auto refuse = [reason](const std::string& why) {
        if (reason) *reason = why;
    };
    if (bytes.empty()) {
        refuse("the file is empty");
        return nullptr;
    }
    MemoryFile mem{bytes};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    // The library keeps the pointer to mem and reads through it until sf_close, so mem must
    // outlive the handle.
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &mem);
    if (!file) {
        // There is no handle after a failed open; null asks for the library's global error
        // instead.
        refuse(std::string("the decoder refused it: ") + sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<SoundBuffer> out;
    if (info.channels > 0 && info.samplerate > 0) {
        // Read in chunks, never trusting the frame count of the header for the allocation.
        const int keep = std::min(info.channels, 2);
        // Sized for all channels of the file, because whole frames are read even when only two
        // channels are kept: six channels need 4096 * 6 = 24576 values.
        std::vector<int16_t> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
        std::vector<int16_t> samples;
        bool tooLong = false;
        for (sf_count_t got; (got = sf_readf_short(file, chunk.data(), kChunkFrames)) > 0;) {
            // got counts frames, so 4096 stereo frames add 8192 samples. Testing before the append
            // keeps the vector within the limit.
            if (samples.size() + static_cast<std::size_t>(got * keep) > kMaxSamples) {
                tooLong = true;
                break;
            }
            // Further channels are dropped, not mixed in: with six, frame 2 starts at index 12 and
            // only 12 and 13 are kept.
            for (sf_count_t f = 0; f < got; ++f)
                for (int c = 0; c < keep; ++c) samples.push_back(chunk[static_cast<std::size_t>(f * info.channels + c)]);
        }
        // A header that states zero frames makes a valid empty sound; one that states some but
        // yields none is refused.
        if (!tooLong && (!samples.empty() || info.frames == 0)) {
            // Held for as long as the sound is: no room beyond the samples, which growing them
            // leaves (up to as much again).
            if (samples.capacity() > samples.size() + samples.size() / 16) samples.shrink_to_fit();
            out = std::make_shared<SoundBuffer>();
            out->channels_ = keep;
            out->sampleRate_ = info.samplerate;
            out->samples_ = std::move(samples);
            out->tags_ = {tag(file, SF_STR_TITLE),   tag(file, SF_STR_ARTIST), tag(file, SF_STR_ALBUM),
                          tag(file, SF_STR_COMMENT), tag(file, SF_STR_GENRE),  tag(file, SF_STR_TRACKNUMBER),
                          tag(file, SF_STR_DATE)};
        } else {
            refuse(tooLong ? "it is longer than a sound may be" : "it holds no samples");
        }
    } else {
        refuse("it states no channels or no sample rate");
    }
    sf_close(file);
    return out;
}

std::shared_ptr<const SoundBuffer> SoundBuffer::fromSamples(int32_t channels, int32_t sampleRate,
                                                            std::vector<int16_t> samples) {
    auto out = std::make_shared<SoundBuffer>();
    out->channels_ = std::clamp(channels, 1, 2);
    out->sampleRate_ = std::max(sampleRate, 1);
    out->samples_ = std::move(samples);
    // Drops an incomplete last frame: 5 stereo samples become 4.
    out->samples_.resize(out->samples_.size() - out->samples_.size() % static_cast<std::size_t>(out->channels_));
    return out;
}

double SoundBuffer::peak(int64_t frame, int32_t channel, int64_t window) const {
    // The window is cut to the sound, and an odd one has its middle on the frame: 5 around frame
    // 10 covers frames 8 to 12. A window wholly outside gives 0.
    int64_t from = std::max<int64_t>(frame - window / 2, 0);
    int64_t to = std::min<int64_t>(frame + (window + 1) / 2, frames());
    int32_t c = channels_ == 1 ? 0 : std::clamp(channel, 0, 1);
    int largest = 0;
    for (int64_t f = from; f < to; ++f)
        largest = std::max(largest, std::abs(static_cast<int>(samples_[static_cast<std::size_t>(f * channels_ + c)])));
    // The magnitude of -32768 is 32768, which would come out just above 1.
    return std::min(largest / 32767.0, 1.0);
}

}  // namespace platform::media
