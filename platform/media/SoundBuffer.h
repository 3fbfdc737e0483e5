#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::media {

// A decoded sound: interleaved 16-bit samples of one or two channels (more are reduced to the
// first two), with the text tags the file carried. Immutable once made, so playing channels
// and back ends share it.
class SoundBuffer {
public:
    struct Tags {
        std::string title, artist, album, comment, genre, track, date;
        bool any() const { return !(title.empty() && artist.empty() && album.empty() &&
                                    comment.empty() && genre.empty() && track.empty() && date.empty()); }
    };

    // Decodes WAV, OGG and the other formats libsndfile reads; null when the bytes are not a
    // sound it can decode, and `reason`, when given, then receives why.
    static std::shared_ptr<const SoundBuffer> decode(std::span<const uint8_t> bytes, std::string* reason = nullptr);
    // Test and generator use: samples given directly.
    static std::shared_ptr<const SoundBuffer> fromSamples(int32_t channels, int32_t sampleRate,
                                                          std::vector<int16_t> samples);

    int32_t channels() const { return channels_; }
    int32_t sampleRate() const { return sampleRate_; }
    int64_t frames() const { return channels_ ? static_cast<int64_t>(samples_.size()) / channels_ : 0; }
    double lengthMs() const { return sampleRate_ ? frames() * 1000.0 / sampleRate_ : 0.0; }
    const std::vector<int16_t>& samples() const { return samples_; }
    const Tags& tags() const { return tags_; }

    // The largest magnitude (0..1) of one channel (0 left, 1 right; a mono sound answers the
    // same for both) over the frames [frame - window/2, frame + window/2).
    double peak(int64_t frame, int32_t channel, int64_t window) const;

private:
    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    std::vector<int16_t> samples_;
    Tags tags_;
};

}  // namespace platform::media
