#pragma once

#include <string>

#include "runtime/Object.h"

namespace platform::media {

// The descriptive tags of a sound (ID3 for MP3, Vorbis comments for OGG, INFO chunks for WAV).
// A tag the file does not carry is the empty text.
class ID3Info : public runtime::Object {
    RUNTIME_CLASS(ID3Info)
public:
    std::string songName;
    std::string artist;
    std::string album;
    std::string comment;
    std::string genre;
    std::string track;
    std::string year;
};

}  // namespace platform::media
