/*
 * Decodes an embedded PNG into a bitmap at construction, asking the concrete image class for the
 * resource name, and converts loosely typed creation arguments for the factories that describe
 * installs.
 */
#include "voruda/system/VorEmbeddedBitmap.h"

#include "platform/display/PngCodec.h"
#include "runtime/Resources.h"

namespace voruda::system {

void VorEmbeddedBitmap::construct(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
    BitmapData::construct(width, height, transparent, fillColor);
    auto bytes = runtime::Resources::find(embeddedResourceName());
    if (bytes.empty()) return;
    if (auto image = platform::display::PngCodec::decode({bytes.data(), bytes.size()}))
        setPixelsFrom(image->width, image->height, std::move(image->pixels));
}

VorEmbeddedBitmap::Arguments VorEmbeddedBitmap::argumentsOf(const runtime::Values& args) {
    auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : runtime::Value(); };
    // Missing arguments read as null and take the defaults here. A colour arrives as a signed
    // integer, so -1 becomes 0xFFFFFFFF.
    return {runtime::fromValue<int32_t>(arg(0)), runtime::fromValue<int32_t>(arg(1)),
            arg(2).isNull() ? true : runtime::fromValue<bool>(arg(2)),
            arg(3).isNull() ? 0xFFFFFFFFu : uint32_t(runtime::fromValue<int32_t>(arg(3)))};
}

runtime::ClassInfo& VorEmbeddedBitmap::staticClassInfo() {
    // No factory is set, as the class is abstract.
    static runtime::ClassInfo info("voruda.system.VorEmbeddedBitmap",
                                   &platform::display::BitmapData::staticClassInfo());
    return info;
}

}  // namespace voruda::system
