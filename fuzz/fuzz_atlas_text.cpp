// Reads any input with the two line-based atlas readers (libGDX and Sprite Sheet Packer texts)
// against a fresh graphic each time: they give frames or a runtime::Exception, never a crash,
// and every frame they give is named and has a region.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Exception.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorAtlasFrames;

namespace {

template <class Read>
void readWith(Read read, const std::string& text) {
    auto bmp = runtime::make<platform::display::BitmapData>(64, 64, true, 0u);
    auto graphic = VorGraphic::fromBitmapData(bmp, true);
    if (!graphic) __builtin_trap();
    try {
        auto frames = read(runtime::Value(graphic), text);
        if (!frames) __builtin_trap();
        for (const auto& frame : frames->frames)
            if (!frame || !frame->frame || !frame->name) __builtin_trap();
    } catch (const runtime::Exception&) {
    }
    voruda::VorG::bitmap->reset();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    voruda::VorG::initStatics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    readWith(&VorAtlasFrames::fromLibGdx, text);
    readWith(&VorAtlasFrames::fromSpriteSheetPacker, text);
    return 0;
}
