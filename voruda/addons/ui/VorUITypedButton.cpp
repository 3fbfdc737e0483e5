#include "voruda/addons/ui/VorUITypedButton.h"

namespace voruda::addons::ui {

namespace detail {

std::string listText(const std::optional<std::vector<runtime::Value>>& list) {
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + (*list)[i].toString();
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
