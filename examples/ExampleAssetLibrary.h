#pragma once

#include <optional>
#include <string>

#include "platform/assets/AssetLibrary.h"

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

private:
    std::string pathOf(const std::string& id) const;

    std::string folder_;
};

}  // namespace examples
