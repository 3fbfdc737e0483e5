/*
 * Supplies the fallback behaviour that concrete libraries build on. The plain gets answer with
 * nothing, and the other operations are layered over them through virtual calls: text comes from
 * getBytes, and a load runs the matching get and hands over the result before it returns. A
 * library that overrides getBytes alone therefore gets working getText, getTextOfKind, loadBytes
 * and loadText as well.
 */
#include "platform/assets/AssetLibrary.h"

#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "platform/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"

namespace platform::assets {

using runtime::Ref;

namespace {

template <class T>
void answer(Ref<T> result, const AssetLibrary::Handler<T>& handler) {
    // An empty handler is allowed; the get has already run by then and its result is dropped.
    if (handler) handler(std::move(result));
}

}  // namespace

runtime::ClassInfo& AssetLibrary::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.assets.AssetLibrary", &Object::staticClassInfo());
        runtime::ClassBuilder<AssetLibrary>(i).constructor<>();
        return i;
    }();
    return info;
}

bool AssetLibrary::exists(const std::string&, std::optional<AssetType>) { return false; }

Ref<display::BitmapData> AssetLibrary::getBitmapData(const std::string&) { return nullptr; }

Ref<utils::ByteArray> AssetLibrary::getBytes(const std::string&) { return nullptr; }

Ref<text::Font> AssetLibrary::getFont(const std::string&) { return nullptr; }

Ref<media::Sound> AssetLibrary::getMusic(const std::string&) { return nullptr; }

std::optional<std::string> AssetLibrary::getPath(const std::string&) { return std::nullopt; }

Ref<media::Sound> AssetLibrary::getSound(const std::string&) { return nullptr; }

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
    Ref<utils::ByteArray> bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    // Built from the whole byte range, so zero bytes inside the data do not cut the text short.
    return std::string(bytes->data().begin(), bytes->data().end());
}

std::optional<std::string> AssetLibrary::getTextOfKind(const std::string& id, sys::FileSystem::FileKind) {
    return getText(id);
}

// True even for an id that does not exist, so a caller has to ask `exists` first, as the
// registry's locate does.
bool AssetLibrary::isLocal(const std::string&, std::optional<AssetType>) { return true; }

std::vector<std::string> AssetLibrary::list(std::optional<AssetType>) { return {}; }

void AssetLibrary::loadBitmapData(const std::string& id, Handler<display::BitmapData> handler) {
    answer(getBitmapData(id), handler);
}

void AssetLibrary::loadBytes(const std::string& id, Handler<utils::ByteArray> handler) {
    answer(getBytes(id), handler);
}

void AssetLibrary::loadFont(const std::string& id, Handler<text::Font> handler) { answer(getFont(id), handler); }

void AssetLibrary::loadMusic(const std::string& id, Handler<media::Sound> handler) { answer(getMusic(id), handler); }

void AssetLibrary::loadSound(const std::string& id, Handler<media::Sound> handler) { answer(getSound(id), handler); }

void AssetLibrary::loadText(const std::string& id, TextHandler handler) {
    // Goes through loadBytes, not getText, so a library that overrides loadBytes with a slower
    // path delivers its texts the same way. The handler is captured by value because such a path
    // may call back after loadText has returned.
    loadBytes(id, [handler](Ref<utils::ByteArray> bytes) {
        if (!handler) return;
        if (!bytes) handler(std::nullopt);
        else handler(bytes->toString());
    });
}

bool AssetLibrary::accepts(AssetType registered, std::optional<AssetType> requested) {
    if (!requested || *requested == AssetType::BINARY || *requested == registered) return true;
    auto sound = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
    // Either of the two kinds serves the other: an asset registered as MUSIC answers a SOUND
    // request, but not an IMAGE one.
    if (sound(*requested) && sound(registered)) return true;
    // This runs one way for the remaining kinds: BINARY may serve TEXT, but a BINARY asset asked
    // for as FONT is refused.
    return registered == AssetType::BINARY && *requested == AssetType::TEXT;
}

}  // namespace platform::assets
