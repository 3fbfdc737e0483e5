/*
 * Looks an id up among the embedded resources first and only then as a file under the folder given
 * to construct, so an embedded block hides a file of the same id. Sounds and texts get their bytes
 * through readBytes, while exists and getBitmapData repeat the same order for themselves. A change
 * to the order therefore has to be made in all three places, or exists would disagree with what is
 * loaded.
 */
#include "examples/ExampleAssetLibrary.h"

#include <filesystem>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resources.h"

namespace examples {

void ExampleAssetLibrary::construct(const std::string& folder) {
    AssetLibrary::construct();
    folder_ = folder;
}

std::string ExampleAssetLibrary::pathOf(const std::string& id) const {
    // An empty folder leaves the id as it is, relative to the working directory.
    return (std::filesystem::path(folder_) / id).string();
}

// The asset type is ignored: an id exists whatever kind of asset is asked for.
bool ExampleAssetLibrary::exists(const std::string& id,
                                 std::optional<platform::assets::AssetType>) {
    if (runtime::Resources::has(id)) return true;
    std::error_code error;
    // The overload with an error code answers false where the other would throw. A directory or a
    // pipe is no regular file and counts as absent.
    return std::filesystem::is_regular_file(pathOf(id), error);
}

runtime::Ref<platform::display::BitmapData> ExampleAssetLibrary::getBitmapData(
    const std::string& id) {
    if (runtime::Resources::has(id))
        return platform::display::BitmapData::fromBytes(runtime::Resources::find(id));
    return platform::display::BitmapData::fromFile(pathOf(id));
}

runtime::Ref<platform::utils::ByteArray> ExampleAssetLibrary::getBytes(const std::string& id) {
    // The null pointer drops the reason for a failure; readText is the way to get it.
    return readBytes(id, nullptr);
}

runtime::Ref<platform::utils::ByteArray> ExampleAssetLibrary::readBytes(const std::string& id,
                                                                        std::string* why) {
    // A copy of the embedded block, else the file's bytes; null when neither is there.
    if (runtime::Resources::has(id)) return platform::utils::ByteArray::fromResource(id);
    return platform::utils::ByteArray::readFile(pathOf(id), why);
}

// VorG::sound->play(id) comes here: an Ogg Vorbis file, decoded from its bytes.
runtime::Ref<platform::media::Sound> ExampleAssetLibrary::getSound(const std::string& id) {
    auto bytes = getBytes(id);
    if (!bytes) return nullptr;
    auto sound = runtime::make<platform::media::Sound>();
    sound->loadCompressedDataFromByteArray(*bytes, bytes->get_length());
    return sound;
}

// Layouts and maps come through here (UTF-8, as they are in the file).
std::optional<std::string> ExampleAssetLibrary::getText(const std::string& id) {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    // The bytes are copied unconverted. Zero bytes give an empty string, which callers can tell
    // from nullopt.
    return std::string(bytes->data().begin(), bytes->data().end());
}

std::optional<std::string> ExampleAssetLibrary::readText(const std::string& id, std::string& why) {
    // Cleared first, so that a reason left by an earlier call is not taken for this one's.
    why.clear();
    // The cast gives null both when nothing is registered and when the library is of another
    // class, so the two cases share one message.
    auto library = std::dynamic_pointer_cast<ExampleAssetLibrary>(
        platform::assets::Assets::getLibrary("default"));
    if (!library) {
        why = "no example library is registered";
        return std::nullopt;
    }
    auto bytes = library->readBytes(id, &why);
    if (!bytes) return std::nullopt;
    return std::string(bytes->data().begin(), bytes->data().end());
}

runtime::ClassInfo& ExampleAssetLibrary::staticClassInfo() {
    // Made on the first call and kept for the whole run, so the returned reference stays valid.
    static runtime::ClassInfo info("examples.ExampleAssetLibrary",
                                   &platform::assets::AssetLibrary::staticClassInfo());
    return info;
}

}  // namespace examples
