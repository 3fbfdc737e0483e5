#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetType.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Object.h"

namespace platform::display {
class BitmapData;
}
namespace platform::media {
class Sound;
}
namespace platform::text {
class Font;
}
namespace platform::utils {
class ByteArray;
}

namespace platform::assets {

// A source of assets reached by id, registered by name with the registry (Assets). The
// registry asks `exists` and `isLocal` before it calls a get operation, and keeps what it gets
// in its own cache, so a library builds a new object on every call.
//
// This base knows no assets: `exists` is false, the gets give null, `list` is empty. Texts are
// the library's bytes as UTF-8, and the load operations call their handler at once with what
// the matching get gives; a library with a slower path overrides them.
class AssetLibrary : public runtime::Object {
    RUNTIME_CLASS(AssetLibrary)
public:
    // Set by the registry when it registers the library (empty before that). A library
    // announces an event through it with itself and the event's name; "change" tells the
    // registry that the assets behind the ids changed.
    using EventCallback = std::function<void(const runtime::Ref<AssetLibrary>&, const std::string&)>;
    template <class T>
    using Handler = std::function<void(runtime::Ref<T>)>;
    using TextHandler = std::function<void(std::optional<std::string>)>;

    void construct() {}

    virtual bool exists(const std::string& id, std::optional<AssetType> type);
    virtual runtime::Ref<display::BitmapData> getBitmapData(const std::string& id);
    virtual runtime::Ref<utils::ByteArray> getBytes(const std::string& id);
    virtual runtime::Ref<text::Font> getFont(const std::string& id);
    virtual runtime::Ref<media::Sound> getMusic(const std::string& id);
    // The file behind the id, when the library has one.
    virtual std::optional<std::string> getPath(const std::string& id);
    virtual runtime::Ref<media::Sound> getSound(const std::string& id);
    // getBytes whole as UTF-8 text, as it stands (Assets::getText drops a byte-order mark);
    // absent when there are no bytes.
    virtual std::optional<std::string> getText(const std::string& id);
    // getText of a text that is a file of the kind (a layout document): a library that reads
    // files refuses one larger than the kind's bound unread (sys::FileSystem::maxBytesOf); this
    // base gives getText, and the caller judges the length of a text held in memory.
    virtual std::optional<std::string> getTextOfKind(const std::string& id, sys::FileSystem::FileKind kind);
    // Whether the get operations can answer now; true here.
    virtual bool isLocal(const std::string& id, std::optional<AssetType> type);
    // The ids that a request of the type would find (every id without a type).
    virtual std::vector<std::string> list(std::optional<AssetType> type);

    virtual void loadBitmapData(const std::string& id, Handler<display::BitmapData> handler);
    virtual void loadBytes(const std::string& id, Handler<utils::ByteArray> handler);
    virtual void loadFont(const std::string& id, Handler<text::Font> handler);
    virtual void loadMusic(const std::string& id, Handler<media::Sound> handler);
    virtual void loadSound(const std::string& id, Handler<media::Sound> handler);
    virtual void loadText(const std::string& id, TextHandler handler);

    // The usual answer to "may an asset registered as `registered` serve a request for
    // `requested`": the same kind; SOUND and MUSIC for each other; anything for BINARY or no
    // kind; a BINARY asset for TEXT.
    static bool accepts(AssetType registered, std::optional<AssetType> requested);

    EventCallback eventCallback;
};

}  // namespace platform::assets
