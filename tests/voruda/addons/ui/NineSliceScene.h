#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"

namespace testsupport {

// A 300 × 60 panel tiled both ways from the region source at (20, 20), and a default (chrome)
// 100 × 40 panel at (20, 120), in a 480 × 270 game.
class NineSliceSceneState : public voruda::VorState {
    RUNTIME_CLASS(NineSliceSceneState)

public:
    static constexpr int kTiledX = 20, kTiledY = 20, kTiledW = 300, kTiledH = 60;
    static constexpr int kChromeX = 20, kChromeY = 120, kChromeW = 100, kChromeH = 40;

    void create() override {
        using voruda::addons::ui::VorUI9SliceSprite;
        tiled = runtime::make<VorUI9SliceSprite>(kTiledX, kTiledY, runtime::Value(regionSource()),
                                                 platform::geom::Rectangle(0, 0, kTiledW, kTiledH),
                                                 std::vector<int32_t>{10, 10, 20, 20}, VorUI9SliceSprite::TILE_BOTH,
                                                 false, "scene-panel");
        add(tiled);
        chrome = runtime::make<VorUI9SliceSprite>(kChromeX, kChromeY, runtime::Value(),
                                                  platform::geom::Rectangle(0, 0, kChromeW, kChromeH));
        add(chrome);
    }

    runtime::Ref<voruda::addons::ui::VorUI9SliceSprite> tiled, chrome;
};

inline runtime::ClassInfo& NineSliceSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.NineSliceSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<NineSliceSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the stage and the colour it must show.
struct NineSliceScenePixel {
    int x, y;
    uint32_t argb;
};

// The colour a pixel shows over the scene's black.
inline uint32_t overBlack(uint32_t argb) {
    uint32_t a = argb >> 24, out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) out |= ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift;
    return out;
}

// Game pixels of both panels on a grid, sampled at the centre of their 2 × 2 stage pixels (the
// 480 × 270 game fills a 960 × 540 stage at scale 2). The chrome panel's colours are those of
// its own painting (its rounded corners blended over the black).
inline std::vector<NineSliceScenePixel> nineSliceScenePixels(const NineSliceSceneState& state) {
    using S = NineSliceSceneState;
    std::vector<NineSliceScenePixel> pixels;
    for (int y = 0; y < S::kTiledH; y += 3)
        for (int x = 0; x < S::kTiledW; x += 4)
            pixels.push_back({2 * (S::kTiledX + x) + 1, 2 * (S::kTiledY + y) + 1,
                              regionPanelPixel(x, y, S::kTiledW, S::kTiledH, voruda::addons::ui::VorUI9SliceSprite::TILE_BOTH)});
    auto chrome = state.chrome->graphic->bitmap;
    for (int y = 0; y < S::kChromeH; y += 3)
        for (int x = 0; x < S::kChromeW; x += 3)
            pixels.push_back({2 * (S::kChromeX + x) + 1, 2 * (S::kChromeY + y) + 1, overBlack(chrome->getPixel32(x, y))});
    return pixels;
}

}  // namespace testsupport
