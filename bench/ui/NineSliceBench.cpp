// Nine-slice panels painted from a 30 × 30 source with the grid 10, 10, 20, 20: uncached
// paintings at 300 × 60 (the speech panel) and 480 × 270 (the whole game area), stretched and
// tiled both ways, each through a new sprite whose painting the bitmap cache does not hold;
// then a sprite that loads a painting another sprite holds. Destroying the last user of a
// painting purges its pieces, so each uncached panel cuts its nine pieces again, as a panel
// made after another one went does in play. Prints the microseconds per panel. Plain timing
// program.
//
//   NineSliceBench [--panels 2000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using platform::display::BitmapData;
using voruda::addons::ui::VorUI9SliceSprite;

namespace {

runtime::Ref<BitmapData> source() {
    auto bmp = runtime::make<BitmapData>(30, 30, true, 0u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) bmp->setPixel32(x, y, 0xFF000000u | uint32_t((x * 8) << 16 | (y * 8) << 8 | 0x40));
    return bmp;
}

runtime::Ref<VorUI9SliceSprite> panel(const runtime::Ref<BitmapData>& src, int w, int h, int32_t tile) {
    return runtime::make<VorUI9SliceSprite>(0, 0, runtime::Value(src), platform::geom::Rectangle(0, 0, w, h),
                                            std::vector<int32_t>{10, 10, 20, 20}, tile, false, "bench");
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void uncached(const runtime::Ref<BitmapData>& src, int w, int h, int32_t tile, int count) {
    double total = 0;
    for (int i = 0; i < count; ++i) {
        auto start = std::chrono::steady_clock::now();
        auto s = panel(src, w, h, tile);
        total += since(start);
        // Out of the bitmap cache again, so that the next sprite paints.
        std::string key = *s->graphic->key;
        s->destroy();
        voruda::VorG::bitmap->removeByKey(key);
    }
    std::printf("%4d x %-4d %-9s uncached %10.1f us/panel\n", w, h, tile ? "tiled" : "stretched", total / count);
}

void cached(const runtime::Ref<BitmapData>& src, int w, int h, int count) {
    auto holder = panel(src, w, h, VorUI9SliceSprite::TILE_NONE);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) panel(src, w, h, VorUI9SliceSprite::TILE_NONE)->destroy();
    std::printf("%4d x %-4d %-9s cached   %10.1f us/panel\n", w, h, "stretched", since(start) / count);
    holder->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    int count = 2000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--panels") == 0) count = std::max(1, std::atoi(argv[i + 1]));
    voruda::VorG::initStatics();
    VorUI9SliceSprite::reset();
    auto src = source();
    for (auto [w, h] : {std::pair{300, 60}, std::pair{480, 270}}) {
        for (int32_t tile : {VorUI9SliceSprite::TILE_NONE, VorUI9SliceSprite::TILE_BOTH})
            uncached(src, w, h, tile, count);
        cached(src, w, h, count);
    }
    std::printf("pieces cut: %d\n", VorUI9SliceSprite::bitmapsCreated);
    return 0;
}
