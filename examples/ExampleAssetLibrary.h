#pragma once

#include <optional>
#include <string>

#include "platform/assets/AssetLibrary.h"
#include "platform/utils/ByteArray.h"

namespace examples {

// The example's asset library, registered as "default": the engine's embedded files by their
// ids ("voruda/...", served from the program's own blocks), and every other id as a file under
// one folder ("assets/xml/settings.xml" is <folder>/assets/xml/settings.xml). Images are PNG,
// sounds Ogg Vorbis, texts UTF-8.
class ExampleAssetLibrary : public platform::assets::AssetLibrary {
    RUNTIME_CLASS(ExampleAssetLibrary)

public:
    void construct(const std::string& folder);

    bool exists(const std::string& id, std::optional<platform::assets::AssetType> type) override;
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override;
    runtime::Ref<platform::utils::ByteArray> getBytes(const std::string& id) override;
    runtime::Ref<platform::media::Sound> getSound(const std::string& id) override;
    std::optional<std::string> getText(const std::string& id) override;
    // The text of the id from the library registered as "default" (an example library), or
    // none and why: the file system's refusal ("it is a FIFO, not a file", "No such file or
    // directory", ...). The screens read their files through it to say what went wrong.
    static std::optional<std::string> readText(const std::string& id, std::string& why);

private:
    std::string pathOf(const std::string& id) const;
    runtime::Ref<platform::utils::ByteArray> readBytes(const std::string& id, std::string* why);

    std::string folder_;
};

}  // namespace examples
