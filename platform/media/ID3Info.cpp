/*
 * Registers the tag object with the runtime under its class name, so that each text can be reached
 * as a field by name.
 */
#include "platform/media/ID3Info.h"

#include "runtime/ClassBuilder.h"

namespace platform::media {

runtime::ClassInfo& ID3Info::staticClassInfo() {
    // Built by the first call and kept for the program's life, so the returned reference stays
    // valid.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.media.ID3Info", &Object::staticClassInfo());
        runtime::ClassBuilder<ID3Info>(i)
            .field("songName", &ID3Info::songName)
            .field("artist", &ID3Info::artist)
            .field("album", &ID3Info::album)
            .field("comment", &ID3Info::comment)
            .field("genre", &ID3Info::genre)
            .field("track", &ID3Info::track)
            .field("year", &ID3Info::year)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace platform::media
