#pragma once

#include <optional>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace platform::display {
class BitmapData;
class Graphics;
}  // namespace platform::display

namespace platform::media {
class Sound;
}

namespace voruda::graphics::frames {
class VorAtlasFrames;
}

namespace voruda::system {

// The engine's asset names and rules, all static. A graphic source is a platform BitmapData,
// a class whose instances are bitmaps (GraphicLogo), or an asset id.
class VorAssets {
public:
    static std::string FONT_DEFAULT;
    static std::string FONT_DEBUGGER;
    // Both font names back to their defaults.
    static void reset();

    // The logo's five polygons into the 100 × 100 square at the graphics' origin; null draws
    // nothing.
    static void drawLogo(const runtime::Ref<platform::display::Graphics>& graphics);
    // A fresh bitmap that bypasses the platform's cache; null, silently, for an unknown id.
    static runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id);
    // An instance made with width and height 0; null for no class or one that gives no bitmap.
    static runtime::Ref<platform::display::BitmapData> getBitmapFromClass(const runtime::ClassInfo* source);
    static runtime::Ref<platform::display::BitmapData> resolveBitmapData(const runtime::Value& graphic);
    // A given key wins; else null for a bitmap (it has no key of its own), the qualified name
    // for a class, the id itself for a string, null for anything else.
    static std::optional<std::string> resolveKey(const runtime::Value& graphic,
                                                 const std::optional<std::string>& key = std::nullopt);
    // The engine's sounds are ".ogg" assets: the id is given without its extension.
    static runtime::Ref<platform::media::Sound> getSound(const std::string& id);
    // The 11 named regions of the virtual-pad sheet, the sheet cached under its class's name.
    static runtime::Ref<graphics::frames::VorAtlasFrames> getVirtualInputFrames();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::system
