#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/Resources.h"
#include "tests/voruda/addons/ui/SmallWidgetsScene.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/graphics/VorGraphic.h"

namespace testsupport {

// The toolkit's three embedded layout texts by path, as the program registers them.
inline std::map<std::string, std::string> embeddedLayoutTexts() {
    std::map<std::string, std::string> texts;
    for (const char* id : {voruda::addons::ui::VorUIAssets::XML_DEFAULTS_ID, voruda::addons::ui::VorUIAssets::XML_DEFAULT_POPUP_ID,
                           voruda::addons::ui::VorUIAssets::XML_DEFAULT_LOADING_SCREEN_ID}) {
        const std::string path = std::string(id) + ".xml";
        auto bytes = runtime::Resources::require(path);
        texts[path] = std::string(bytes.begin(), bytes.end());
    }
    return texts;
}

// The embedded images, and the embedded layouts as texts.
class EmbeddedLayoutLibrary : public EmbeddedImageLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType> type) override {
        if (id.ends_with(".xml")) return texts.count(id) && (!type || *type == platform::assets::AssetType::TEXT);
        return EmbeddedImageLibrary::exists(id, type);
    }
    std::optional<std::string> getText(const std::string& id) override {
        if (auto it = texts.find(id); it != texts.end()) return it->second;
        return std::nullopt;
    }
    std::map<std::string, std::string> texts = embeddedLayoutTexts();
};

// A screen that loads one of the embedded layouts by its "raw:" id over a slate background: the
// pop-up in its default "1btn" mode, or the loading screen with its bar at 40.
class EmbeddedLayoutSceneState : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(EmbeddedLayoutSceneState)

public:
    static constexpr uint32_t kBackground = 0xFF304050u;
    static constexpr uint32_t kBarFilled = 0xFF7A9E8Au, kBarEmpty = 0xFF000000u;

    void create() override {
        set_bgColor(voruda::util::VorColor(kBackground));
        _xml_id = std::string("raw:") + layoutId();
        VorUIState::create();
    }
    virtual const char* layoutId() const { return voruda::addons::ui::VorUIAssets::XML_DEFAULT_POPUP_ID; }
    template <class T>
    runtime::Ref<T> widget(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(_ui->getAsset(name));
    }
};

class EmbeddedLoadingSceneState : public EmbeddedLayoutSceneState {
    RUNTIME_CLASS(EmbeddedLoadingSceneState)

public:
    void create() override {
        EmbeddedLayoutSceneState::create();
        if (auto bar = widget<voruda::addons::ui::VorUIBar>("progress")) bar->set_value(40);
        if (auto percent = widget<voruda::addons::ui::VorUIText>("percent")) percent->set_text("40%");
    }
    const char* layoutId() const override { return voruda::addons::ui::VorUIAssets::XML_DEFAULT_LOADING_SCREEN_ID; }
};

inline runtime::ClassInfo& EmbeddedLayoutSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.EmbeddedLayoutSceneState", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<EmbeddedLayoutSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

inline runtime::ClassInfo& EmbeddedLoadingSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.EmbeddedLoadingSceneState", &EmbeddedLayoutSceneState::staticClassInfo());
        runtime::ClassBuilder<EmbeddedLoadingSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the 960 × 540 stage, the colour it must show, and what it is.
struct EmbeddedLayoutPixel {
    int x, y;
    uint32_t argb;
    const char* part;
};

// Game pixels sampled at the centre of their 2 × 2 stage pixels: the background left of the
// panel; the panel's own picture down its left margin, where no text reaches; and for the
// pop-up the button's skin along its top and bottom rows (the label sits in between), for the
// loading screen the bar's filled and empty parts.
inline std::vector<EmbeddedLayoutPixel> embeddedLayoutPixels(const EmbeddedLayoutSceneState& state) {
    using S = EmbeddedLayoutSceneState;
    std::vector<EmbeddedLayoutPixel> pixels;
    auto at = [&pixels](int x, int y, uint32_t argb, const char* part) {
        pixels.push_back({2 * x + 1, 2 * y + 1, argb, part});
    };
    auto picture = [&](const char* name, int left, int right, int top, int bottom, int step, uint32_t under,
                       const char* part) {
        auto sprite = state.widget<voruda::VorSprite>(name);
        if (!sprite || !sprite->get_graphic()) return;
        auto bmp = sprite->get_graphic()->bitmap;
        const int x0 = int(sprite->x), y0 = int(sprite->y);
        for (int y = top; y < bottom; y += step)
            for (int x = left; x < right; x += step)
                at(x0 + x, y0 + y, smallWidgetsOver(under, bmp->getPixel32(x, y)), part);
    };
    auto back = state.widget<voruda::VorSprite>("back");
    if (!back) return pixels;
    for (int y = 0; y < 270; y += 30) at(int(back->x) - 8, y, S::kBackground, "background");
    const int h = int(back->get_height());
    picture("back", 1, 9, 6, h - 6, 2, S::kBackground, "panel");
    if (auto button = state.widget<voruda::VorSprite>("btn0")) {
        // Over the panel's plain middle: its colour at the panel's centre.
        const uint32_t under = smallWidgetsOver(S::kBackground, back->get_graphic()->bitmap->getPixel32(int(back->get_width()) / 2, h / 2));
        const int w = int(button->get_width());
        picture("btn0", 0, w, 0, 2, 4, under, "button");
        picture("btn0", 0, w, 18, 20, 4, under, "button");
    }
    if (auto bar = state.widget<voruda::VorSprite>("progress")) {
        // Filled up to 40 % of its 280 pixels, the rest in the bar's default empty colour.
        const int x0 = int(bar->x), y0 = int(bar->y);
        for (int y = 0; y < int(bar->get_height()); y += 3) {
            for (int x = 0; x < 110; x += 6) at(x0 + x, y0 + y, S::kBarFilled, "bar filled");
            for (int x = 114; x < int(bar->get_width()); x += 6) at(x0 + x, y0 + y, S::kBarEmpty, "bar empty");
        }
    }
    return pixels;
}

}  // namespace testsupport
