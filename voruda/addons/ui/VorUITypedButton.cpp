#include "voruda/addons/ui/VorUITypedButton.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace voruda::addons::ui {

namespace {

// The serial number of each object given as a skin, by identity. An entry whose object has gone
// is renewed when another object comes at its address, and dropped when the table is pruned.
struct TypedButtonSkinSerial {
    runtime::WeakRef<runtime::Object> object;
    uint64_t serial = 0;
};

uint64_t typedButtonSkinSerial(const runtime::Ref<runtime::Object>& object) {
    static std::unordered_map<const runtime::Object*, TypedButtonSkinSerial> serials;
    static uint64_t last = 0;
    static std::size_t prunedAt = 64;
    if (serials.size() >= prunedAt) {
        std::erase_if(serials, [](const auto& entry) { return entry.second.object.expired(); });
        prunedAt = std::max<std::size_t>(64, serials.size() * 2);
    }
    TypedButtonSkinSerial& entry = serials[object.get()];
    if (entry.object.lock() != object) entry = {object, ++last};
    return entry.serial;
}

}  // namespace

namespace detail {

std::string skinText(const runtime::Value& asset) {
    auto object = asset.isObject() ? asset.asObject() : nullptr;
    if (!object) return asset.toString();
    return asset.toString() + "#" + std::to_string(typedButtonSkinSerial(object));
}

std::string listText(const std::optional<std::vector<runtime::Value>>& list) {
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + skinText((*list)[i]);
    return out + "]";
}

std::string listText(const std::optional<std::vector<int32_t>>& list) {
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + std::to_string((*list)[i]);
    return out + "]";
}

std::string listText(const std::optional<std::vector<std::vector<int32_t>>>& list) {
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + listText(std::optional((*list)[i]));
    return out + "]";
}

runtime::Value bitmapValue(const runtime::Ref<platform::display::BitmapData>& bitmap) {
    return runtime::Value(std::static_pointer_cast<runtime::Object>(bitmap));
}

}  // namespace detail

template class VorUITypedButton<VorSprite>;
template class VorUITypedButton<VorUIText>;

}  // namespace voruda::addons::ui
