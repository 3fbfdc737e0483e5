#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "tests/voruda/addons/ui/SmallWidgetsScene.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/util/VorColor.h"

namespace testsupport {

// A screen whose layout file holds the element loaders' kinds, in a 480 × 270 game over a slate
// background: the embedded swatch (16 × 16) scaled twice by a scale child, a chrome panel, a
// yellow frame, a green line, a tile test, a bar at 40 of 100, and two texts, the second with a
// magenta outline. Its document is read from "assets/xml/loader_scene.xml" of the default asset
// library and loaded by the screen's own layout.
class LoaderSceneState : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(LoaderSceneState)

public:
    static constexpr const char* kId = "loader_scene";
    static constexpr const char* kPath = "assets/xml/loader_scene.xml";
    static constexpr uint32_t kBackground = 0xFF304050u;
    static constexpr uint32_t kYellow = 0xFFFFFF00u, kGreen = 0xFF00FF00u, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;
    static constexpr uint32_t kTile1 = 0xFF202080u, kTile2 = 0xFFC0C0F0u, kMagenta = 0xFFFF00FFu;
    static constexpr const char* kDocument = R"(<data>
  <sprite name="swatch" src="raw:voruda/voruda-ui/img/swatch" x="20" y="20"><scale scale="2"/></sprite>
  <chrome name="panel" src="raw:voruda/voruda-ui/img/chrome" x="20" y="70" width="120" height="60" slice9="6,6,11,11"/>
  <box name="frame" x="200" y="20" width="60" height="40" thickness="3" color="0xFFFFFF00"/>
  <line name="rule" x="200" y="80" axis="h" width="100" thickness="4" color="0xFF00FF00"/>
  <tile_test name="tiles" x="320" y="20" width="60" height="40" tiles_w="3" tiles_h="2" color1="0xFF202080" color2="0xFFC0C0F0"/>
  <bar name="hp" x="200" y="100" width="100" height="12" value="40" color="0xFFFF0000" empty_color="0xFF0000FF"/>
  <text name="plain" x="20" y="160" text="Plain words" size="16"/>
  <text name="outlined" x="200" y="160" text="Outlined" size="16" border="outline" border_color="0xFFFF00FF" border_size="2"/>
</data>)";
    static constexpr const char* kNames[] = {"swatch", "panel", "frame", "rule", "tiles", "hp", "plain", "outlined"};

    // The layout file in a library that serves the toolkit's images as well.
    static void addLayoutTo(LayoutLibrary& library) { library.layouts[kPath] = kDocument; }

    void create() override {
        set_bgColor(voruda::util::VorColor(kBackground));
        _xml_id = kId;
        VorUIState::create();
    }
    template <class T>
    runtime::Ref<T> widget(const std::string& name) const {
        return _ui ? std::dynamic_pointer_cast<T>(_ui->getAsset(name)) : nullptr;
    }
};

inline runtime::ClassInfo& LoaderSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.LoaderSceneState", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<LoaderSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the 960 × 540 stage, the colour it must show, and what it is.
struct LoaderScenePixel {
    int x, y;
    uint32_t argb;
    const char* part;
};

// Game pixels of the scene, sampled at the centre of their 2 × 2 stage pixels: the scaled
// swatch and the panel as their own pictures show them, the frame's border and its clear
// inside, the line and the background below it, every tile, the bar's filled and empty parts.
inline std::vector<LoaderScenePixel> loaderScenePixels(const LoaderSceneState& state) {
    using S = LoaderSceneState;
    std::vector<LoaderScenePixel> pixels;
    auto at = [&pixels](int x, int y, uint32_t argb, const char* part) { pixels.push_back({2 * x + 1, 2 * y + 1, argb, part}); };
    auto picture = [&](const char* name, int left, int top, int w, int h, int step, const char* part) {
        auto sprite = state.widget<voruda::VorSprite>(name);
        if (!sprite || !sprite->get_graphic()) return;
        auto bmp = sprite->get_graphic()->bitmap;
        for (int y = 0; y < h; y += step)
            for (int x = 0; x < w; x += step) at(left + x, top + y, smallWidgetsOver(S::kBackground, bmp->getPixel32(x, y)), part);
    };
    picture("swatch", 20, 20, 32, 32, 3, "scaled sprite");
    at(52, 30, S::kBackground, "beside the scaled sprite");
    picture("panel", 20, 70, 120, 60, 5, "nine-slice");
    for (int x = 0; x < 60; x += 7) {
        at(200 + x, 20, S::kYellow, "frame");
        at(200 + x, 59, S::kYellow, "frame");
    }
    for (int y = 3; y < 37; y += 6) {
        at(202, 20 + y, S::kYellow, "frame");
        at(230, 20 + y, S::kBackground, "inside the frame");
    }
    for (int x = 0; x < 100; x += 9) {
        for (int y = 0; y < 4; ++y) at(200 + x, 80 + y, S::kGreen, "line");
        at(200 + x, 84, S::kBackground, "below the line");
    }
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            for (int d : {0, 9, 19}) at(320 + 20 * col + d, 20 + 20 * row + d, (col + row) % 2 == 0 ? S::kTile2 : S::kTile1, "tile");
    for (int y = 0; y < 12; y += 3) {
        for (int x = 0; x < 40; x += 6) at(200 + x, 100 + y, S::kRed, "bar filled");
        for (int x = 41; x < 100; x += 6) at(200 + x, 100 + y, S::kBlue, "bar empty");
    }
    return pixels;
}

// Stage pixels inside a text's box that are near the colour.
inline int loaderSceneTextPixels(const platform::display::BitmapData& frame, const voruda::VorSprite& text, uint32_t argb,
                                 int tolerance = 40) {
    int count = 0;
    for (int y = int(text.y); y < int(text.y + text.get_height()); ++y)
        for (int x = int(text.x); x < int(text.x + text.get_width()); ++x) {
            uint32_t p = frame.getPixel32(2 * x + 1, 2 * y + 1);
            bool near = true;
            for (int shift = 0; shift < 24; shift += 8) {
                int a = int((p >> shift) & 0xFF), b = int((argb >> shift) & 0xFF);
                if (a - b > tolerance || b - a > tolerance) near = false;
            }
            count += near;
        }
    return count;
}

}  // namespace testsupport
