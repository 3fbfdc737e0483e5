/*
 * Turns the different ways of naming a graphic into a bitmap or a cache key, and supplies the
 * logo, sounds and virtual-pad frames. resolveBitmapData sends a class to getBitmapFromClass and a
 * string to getBitmapData, while resolveKey sorts the same sources into names. The two font names
 * are the class's writable state, and reset puts them back.
 */
#include "voruda/system/VorAssets.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/media/Sound.h"
#include "runtime/ClassBuilder.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/system/GraphicVirtualInput.h"
#include "voruda/system/VirtualInputData.h"

namespace voruda::system {

using platform::display::BitmapData;
using runtime::Ref;
using runtime::Value;

namespace {

const char* const kDefaultFont = "Pixel Small";
const char* const kDebuggerFont = "Debug Sans";

struct LogoPolygon {
    uint32_t color;
    std::vector<std::pair<double, double>> vertices;
};

// Each outline ends on its first vertex.
const std::array<LogoPolygon, 5>& logoPolygons() {
    // Built on the first call. The four corner shapes reuse the central shape's vertices, such as
    // the edge from (50, 13) to (13, 50), so moving one of these points means moving it in both
    // outlines.
    static const std::array<LogoPolygon, 5> polygons = {{
        {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
        {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
        {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
        {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
        {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
    }};
    return polygons;
}

}  // namespace

std::string VorAssets::FONT_DEFAULT = kDefaultFont;
std::string VorAssets::FONT_DEBUGGER = kDebuggerFont;

void VorAssets::reset() {
    FONT_DEFAULT = kDefaultFont;
    FONT_DEBUGGER = kDebuggerFont;
}

void VorAssets::drawLogo(const Ref<platform::display::Graphics>& graphics) {
    if (!graphics) return;
    for (const LogoPolygon& polygon : logoPolygons()) {
        graphics->beginFill(polygon.color, 1);
        graphics->moveTo(polygon.vertices.front().first, polygon.vertices.front().second);
        // Vertex 0 was the moveTo, so the central outline's 9 vertices give 8 lines, the last of
        // which closes it.
        for (std::size_t i = 1; i < polygon.vertices.size(); ++i)
            graphics->lineTo(polygon.vertices[i].first, polygon.vertices[i].second);
        graphics->endFill();
    }
}

Ref<BitmapData> VorAssets::getBitmapData(const std::string& id) {
    if (!platform::assets::Assets::exists(id)) return nullptr;
    return platform::assets::Assets::getBitmapData(id, false);
}

Ref<BitmapData> VorAssets::getBitmapFromClass(const runtime::ClassInfo* source) {
    if (!source) return nullptr;
    // For an embedded image the 0 × 0 bitmap is replaced by the decoded one, and the two arguments
    // left out take the defaults of argumentsOf.
    return runtime::cast<BitmapData>(source->create({Value(0), Value(0)}));
}

Ref<BitmapData> VorAssets::resolveBitmapData(const Value& graphic) {
    // A bitmap passes through as the same object, not a copy, whereas a class or an id leads to a
    // bitmap obtained here.
    if (auto bitmap = graphic.as<BitmapData>()) return bitmap;
    if (graphic.isClass()) return getBitmapFromClass(graphic.asClass());
    if (graphic.isString()) return getBitmapData(graphic.asString());
    return nullptr;
}

std::optional<std::string> VorAssets::resolveKey(const Value& graphic, const std::optional<std::string>& key) {
    // An empty string still counts as a given key, since only the optional's presence is tested.
    // Without a key, the GraphicLogo class gives "voruda.system.GraphicLogo".
    if (key) return key;
    if (graphic.isClass()) return graphic.asClass()->name();
    if (graphic.isString()) return graphic.asString();
    return std::nullopt;
}

Ref<platform::media::Sound> VorAssets::getSound(const std::string& id) {
    return platform::assets::Assets::getSound(id + ".ogg");
}

Ref<graphics::frames::VorAtlasFrames> VorAssets::getVirtualInputFrames() {
    auto graphic = graphics::VorGraphic::fromClass(&GraphicVirtualInput::staticClassInfo());
    // The rectangles in this text are positions in the sheet loaded above, so the two resources
    // have to change together.
    std::string description = runtime::make<VirtualInputData>()->toString();
    return graphics::frames::VorAtlasFrames::fromSpriteSheetPacker(Value(graphic), description);
}

runtime::ClassInfo& VorAssets::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorAssets", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticField("FONT_DEFAULT", &VorAssets::FONT_DEFAULT)
            .staticField("FONT_DEBUGGER", &VorAssets::FONT_DEBUGGER)
            .staticMethod("drawLogo", &VorAssets::drawLogo)
            .staticMethod("getBitmapData", &VorAssets::getBitmapData)
            .staticMethod("resolveBitmapData", &VorAssets::resolveBitmapData)
            .staticMethod("resolveKey", &VorAssets::resolveKey)
            .staticMethod("getSound", &VorAssets::getSound)
            .staticMethod("getVirtualInputFrames", &VorAssets::getVirtualInputFrames);
        // The wrapper unpacks the class pointer itself; a call without arguments passes null and
        // so returns no bitmap.
        i.addStaticMethod("getBitmapFromClass", [](const runtime::Values& args) {
            return runtime::toValue(getBitmapFromClass(args.empty() ? nullptr : args[0].asClass()));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system
