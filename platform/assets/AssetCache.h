#pragma once

#include <string>
#include <unordered_map>

#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "runtime/Ref.h"

namespace platform::assets {

// What the registry (Assets) keeps of the assets it handed out, by full id ("lib:path" or the
// bare path of the default library): bitmaps, fonts and sounds (music included). Lookups that
// ask for the cache take the kept object, and fill the cache when it is enabled.
class AssetCache {
public:
    bool enabled = true;

    runtime::Ref<display::BitmapData> getBitmapData(const std::string& id) const;
    void setBitmapData(const std::string& id, runtime::Ref<display::BitmapData> bitmap);
    // Forgets the bitmap, so the next cached lookup of the id reads it anew.
    void removeBitmapData(const std::string& id);

    runtime::Ref<text::Font> getFont(const std::string& id) const;
    void setFont(const std::string& id, runtime::Ref<text::Font> font);
    void removeFont(const std::string& id);

    runtime::Ref<media::Sound> getSound(const std::string& id) const;
    void setSound(const std::string& id, runtime::Ref<media::Sound> sound);
    void removeSound(const std::string& id);

    // Forgets everything kept; `enabled` stays as it is.
    void clear();

private:
    std::unordered_map<std::string, runtime::Ref<display::BitmapData>> bitmapData_;
    std::unordered_map<std::string, runtime::Ref<text::Font>> fonts_;
    std::unordered_map<std::string, runtime::Ref<media::Sound>> sounds_;
};

}  // namespace platform::assets
