#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/util/VorColor.h"

namespace testsupport {

// A solid widget whose resize gives it exactly the size asked for, and keeps the sizes asked.
class LayoutSolidWidget : public voruda::addons::ui::VorUISprite {
    RUNTIME_CLASS(LayoutSolidWidget)

public:
    void paint(double w, double h) {
        makeGraphic(static_cast<int32_t>(w), static_cast<int32_t>(h), voruda::util::VorColor(color));
    }
    void resize(double w, double h) override {
        resizes.push_back({w, h});
        paint(w, h);
    }
    uint32_t color = 0xFFFFFFFFu;
    std::vector<std::vector<double>> resizes;
};

inline runtime::ClassInfo& LayoutSolidWidget::staticClassInfo() {
    static runtime::ClassInfo info("tests.LayoutSolidWidget", &voruda::addons::ui::VorUISprite::staticClassInfo());
    return info;
}

// A layout element parsed in memory.
inline voruda::addons::ui::VorUI::Element layoutElement(const std::string& text) {
    return runtime::make<runtime::XmlAccess>(runtime::Xml::parse(text).firstElement());
}

// One solid rectangle of the scene, in game pixels.
struct LayoutSceneBox {
    const char* name;
    double x, y, w, h;
    uint32_t argb;
};

// A layout in a 480 × 270 game whose solid widgets are placed by the layout's own geometry:
//   back   200 × 80, center_x and y 40                          → (140, 40)
//   btn    80 × 20, anchored on back's centre and bottom edge,
//          flushed centre and bottom, y -5                       → (240 − 40, 120 − 20 − 5) = (200, 95)
//   badge  20 × 20, center_on back                               → (140 + 90, 40 + 30) = (230, 70)
//   bar    width "25%" (of 480) through resize, x 10, y 150      → 120 × 10 at (10, 150)
//   a b c  40 × 30, one align between 20 and 460, y 200          → x 20, 220, 420 (gap 160)
class LayoutSceneState : public voruda::VorState {
    RUNTIME_CLASS(LayoutSceneState)

public:
    static std::vector<LayoutSceneBox> expectedBoxes() {
        return {{"back", 140, 40, 200, 80, 0xFF2040C0u}, {"btn", 200, 95, 80, 20, 0xFFD02020u},
                {"badge", 230, 70, 20, 20, 0xFF20C040u}, {"bar", 10, 150, 120, 10, 0xFFE0D020u},
                {"a", 20, 200, 40, 30, 0xFFFFFFFFu},     {"b", 220, 200, 40, 30, 0xFF20C0C0u},
                {"c", 420, 200, 40, 30, 0xFFC020C0u}};
    }

    void create() override {
        ui = runtime::make<voruda::addons::ui::VorUI>();
        ui->load(nullptr);
        add(ui);
        auto back = widget("back", 200, 80, 0xFF2040C0u);
        auto btn = widget("btn", 80, 20, 0xFFD02020u);
        auto badge = widget("badge", 20, 20, 0xFF20C040u);
        auto bar = widget("bar", 10, 10, 0xFFE0D020u);
        ui->_loadPosition(element("<chrome center_x='true' y='40'/>"), back);
        ui->_loadPosition(
            element("<button y='-5'><anchor x='back.center' x-flush='center' y='back.bottom' y-flush='bottom'/></button>"),
            btn);
        ui->_loadPosition(element("<sprite center_on='back'/>"), badge);
        auto barData = element("<sprite width='25%' height='10' x='10' y='150'/>");
        bar->resize(ui->_loadWidth(barData), ui->_loadHeight(barData));
        ui->_loadPosition(barData, bar);
        widget("a", 40, 30, 0xFFFFFFFFu);
        widget("b", 40, 30, 0xFF20C0C0u);
        widget("c", 40, 30, 0xFFC020C0u);
        ui->_alignThing(element("<align axis='horizontal' y='200'><bounds left='20' right='460'/>"
                                "<objects value='a,b,c'/></align>"));
    }

    runtime::Ref<voruda::addons::ui::VorUI> ui;

private:
    static voruda::addons::ui::VorUI::Element element(const std::string& text) { return layoutElement(text); }
    runtime::Ref<LayoutSolidWidget> widget(const std::string& name, double w, double h, uint32_t color) {
        auto made = runtime::make<LayoutSolidWidget>(0, 0);
        made->color = color;
        made->paint(w, h);
        made->name = name;
        ui->add(made);
        ui->_asset_index->set(name, made);
        return made;
    }
};

inline runtime::ClassInfo& LayoutSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.LayoutSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<LayoutSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the 960 × 540 stage and the colour it must show.
struct LayoutScenePixel {
    int x, y;
    uint32_t argb;
};

// Inside each box (its corners and centre) and just outside each of its edges, sampled at the
// centre of the game pixel's 2 × 2 stage pixels; the later box of the list is drawn over the
// earlier ones, and the camera's black shows where none is.
inline std::vector<LayoutScenePixel> layoutScenePixels(
    const std::vector<LayoutSceneBox>& boxes = LayoutSceneState::expectedBoxes()) {
    auto colourAt = [&boxes](int gx, int gy) {
        uint32_t argb = 0xFF000000u;
        for (const auto& b : boxes)
            if (gx >= b.x && gx < b.x + b.w && gy >= b.y && gy < b.y + b.h) argb = b.argb;
        return argb;
    };
    std::vector<LayoutScenePixel> pixels;
    for (const auto& b : boxes) {
        const int left = static_cast<int>(b.x), top = static_cast<int>(b.y);
        const int right = static_cast<int>(b.x + b.w) - 1, bottom = static_cast<int>(b.y + b.h) - 1;
        const int cx = static_cast<int>(b.x + b.w / 2), cy = static_cast<int>(b.y + b.h / 2);
        const int points[][2] = {{left, top},      {right, top},     {left, bottom}, {right, bottom}, {cx, cy},
                                 {left - 1, cy},   {right + 1, cy},  {cx, top - 1},  {cx, bottom + 1}};
        for (const auto& p : points) pixels.push_back({2 * p[0] + 1, 2 * p[1] + 1, colourAt(p[0], p[1])});
    }
    return pixels;
}

}  // namespace testsupport
