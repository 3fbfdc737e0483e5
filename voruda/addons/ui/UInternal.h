#pragma once

// What the files of U share that no caller sees: a text test, the colour reading of the attribute
// readers and the colour routines, and the bitmap cache steps of the scaled images and the tile
// sheets. Part of the toolkit's own sources, not of its public headers.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Num.h"
#include "runtime/Ref.h"
#include "runtime/ThrownValue.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui::detail {

using UBitmapRef = runtime::Ref<platform::display::BitmapData>;

inline bool uContains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

[[noreturn]] inline void uBadColor(const std::string& text) {
    throw runtime::ThrownValue("U.parseHex() unable to parse hex String " + text);
}

inline std::optional<int32_t> uColorOf(const std::string& text) {
    auto c = util::VorColor::fromString(text);
    if (!c) return std::nullopt;
    return static_cast<int32_t>(*c);
}

inline UBitmapRef uCachedBitmap(const std::string& key) {
    if (!VorG::bitmap) return nullptr;
    auto graphic = VorG::bitmap->get(key);
    return graphic ? graphic->bitmap : nullptr;
}

inline void uCacheBitmap(const UBitmapRef& bmp, bool unique, const std::string& key) {
    if (VorG::bitmap) VorG::bitmap->add(runtime::Value(bmp), unique, key);
}

inline bool uIsCached(const std::string& key) { return VorG::bitmap && VorG::bitmap->checkCache(key); }

// A side of a bitmap to make: huge and NaN values become a size the platform refuses.
inline int32_t uSideOf(double v) {
    if (!(v < double(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    return runtime::Num::toInt(v);
}

inline int32_t uSideOf(int64_t v) {
    return v > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(v);
}

}  // namespace voruda::addons::ui::detail
