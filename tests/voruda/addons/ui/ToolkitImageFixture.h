#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Ref.h"
#include "runtime/Resources.h"
#include "runtime/Trace.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace testsupport {

// Images by id, a fresh copy for every request, with every id asked recorded.
class ImageLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        asked.push_back(id);
        return images.count(id) > 0;
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second->clone();
    }
    std::map<std::string, runtime::Ref<platform::display::BitmapData>> images;
    std::vector<std::string> asked;
};

// The program's embedded images served by id, as the asset library serves them (the caller
// runs assets::registerEmbeddedResources first).
class EmbeddedImageLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override {
        return runtime::Resources::has(id);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        return platform::display::BitmapData::fromBytes(runtime::Resources::find(id));
    }
};

// Fresh engine services at 480 × 270, an image library registered as the default one, and the
// toolkit's image statics back at their start-up values.
class ToolkitImageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startCameraGame(1, 1, true);
        platform::assets::Assets::reset();
        library = runtime::make<ImageLibrary>();
        platform::assets::Assets::registerLibrary("default", library);
        runtime::Trace::setHandler([](const runtime::Value&, const runtime::PosInfos&) {});
        resetToolkit();
    }
    void TearDown() override {
        resetToolkit();
        platform::assets::Assets::reset();
        runtime::Trace::reset();
        endCameraGame();
    }

public:
    static void resetToolkit() {
        voruda::addons::ui::VorUI9SliceSprite::reset();
        voruda::addons::ui::U::reset();
        voruda::addons::ui::VorUIAssets::reset();
    }

protected:
    runtime::Ref<ImageLibrary> library;
};

// A 30 × 30 source with one colour per region of the grid 10, 10, 20, 20 (row by row: top-left,
// top, top-right, left, middle, right, bottom-left, bottom, bottom-right), each region with a
// darker first column and row so that stretching and tiling can be told apart.
inline constexpr uint32_t kRegionColors[9] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFFFF00FFu,
                                              0xFF00FFFFu, 0xFF800000u, 0xFF008000u, 0xFF000080u};

inline uint32_t regionColor(int region, bool marked) {
    uint32_t c = kRegionColors[region];
    return marked ? (c & 0xFF7F7F7Fu) : c;
}

inline runtime::Ref<platform::display::BitmapData> regionSource() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) pixels.push_back(regionColor((y / 10) * 3 + x / 10, x % 10 == 0 || y % 10 == 0));
    return bitmapOf(30, 30, pixels);
}

// The pixel that region source gives at (x, y) of a w × h panel painted with the grid 10, 10,
// 20, 20: corners as they are, edges and middle stretched (nearest pixel) or tiled from the
// near edge.
inline uint32_t regionPanelPixel(int x, int y, int w, int h, int32_t tile) {
    auto axis = [](int p, int size, bool tiled, int& piece, int& local) {
        int inner = size - 20;
        if (p < 10) {
            piece = 0, local = p;
        } else if (p >= size - 10) {
            piece = 2, local = p - (size - 10);
        } else {
            piece = 1;
            local = tiled ? (p - 10) % 10 : int((p - 10 + 0.5) * 10 / inner);
        }
    };
    int col, sx, row, sy;
    axis(x, w, tile & voruda::addons::ui::VorUI9SliceSprite::TILE_H, col, sx);
    axis(y, h, tile & voruda::addons::ui::VorUI9SliceSprite::TILE_V, row, sy);
    return regionColor(row * 3 + col, sx == 0 || sy == 0);
}

}  // namespace testsupport
