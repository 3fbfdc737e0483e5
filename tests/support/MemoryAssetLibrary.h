#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetType.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Ref.h"

namespace testsupport {

// Texts and fonts registered under ids, as a game's asset library would hold them; served as
// bytes, so texts go through AssetLibrary::getText like a real library's.
class MemoryAssetLibrary : public platform::assets::AssetLibrary {
public:
    void add(const std::string& id, platform::assets::AssetType type, std::string text = "") {
        assets[id] = {type, std::move(text)};
    }

    bool exists(const std::string& id, std::optional<platform::assets::AssetType> type) override {
        auto it = assets.find(id);
        return it != assets.end() && accepts(it->second.first, type);
    }
    runtime::Ref<platform::utils::ByteArray> getBytes(const std::string& id) override {
        auto it = assets.find(id);
        return it == assets.end() ? nullptr : platform::utils::ByteArray::fromString(it->second.second);
    }

    std::map<std::string, std::pair<platform::assets::AssetType, std::string>> assets;
};

}  // namespace testsupport
