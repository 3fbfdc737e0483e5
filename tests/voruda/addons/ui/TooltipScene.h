#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/graphics/VorGraphic.h"

namespace testsupport {

// A toolkit button at (200, 100) and the default tooltip shown for it by a tooltip manager, in
// a 480 × 270 game: left of the button, its arrow pointing right at it, kept while the pointer
// is elsewhere.
class TooltipSceneState : public voruda::VorState {
    RUNTIME_CLASS(TooltipSceneState)

public:
    static constexpr uint32_t kBackground = 0xFF406080u;

    void create() override {
        using namespace voruda::addons::ui;
        set_bgColor(voruda::util::VorColor(kBackground));
        button = runtime::make<VorUIButton>(200, 100, std::string("Go"));
        add(button);
        manager = runtime::make<VorUITooltipManager>(std::static_pointer_cast<voruda::VorState>(shared_from_this()));
        auto data = runtime::AnonObject::make();
        data->set("title", "Hint");
        data->set("body", "Pale");
        manager->add(button, data);
        // Sticky: it stays while the pointer is elsewhere.
        manager->stickyTooltipFor(button);
        manager->showTooltipFor(button);
    }
    void update(double elapsed) override {
        voruda::VorState::update(elapsed);
        if (manager) manager->update(elapsed);
    }
    void destroy() override {
        if (manager) manager->destroy();
        voruda::VorState::destroy();
    }

    runtime::Ref<voruda::addons::ui::VorUIButton> button;
    runtime::Ref<voruda::addons::ui::VorUITooltipManager> manager;
};

inline runtime::ClassInfo& TooltipSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.TooltipSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<TooltipSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the stage, the colour it must show, and what it is.
struct TooltipScenePixel {
    int x, y;
    uint32_t argb;
    const char* part;
    // Per channel: 0 where a colour stands alone, more where the arrow's soft edge blends in.
    int tolerance = 0;
};

// Game pixels of the shown tooltip, sampled at the centre of their 2 × 2 stage pixels: the pale
// field, its black border, the arrow's opaque pixels in the field's colour, and the outline's
// opaque pixels outside the box, black where the arrow leaves them bare and the arrow's
// colour blended over the black at its soft edge.
inline std::vector<TooltipScenePixel> tooltipScenePixels(const TooltipSceneState& state) {
    std::vector<TooltipScenePixel> pixels;
    const auto& tip = *state.manager->tooltip;
    auto at = [&pixels](double x, double y, uint32_t argb, const char* part, int tolerance = 0) {
        pixels.push_back({2 * int(x) + 1, 2 * int(y) + 1, argb, part, tolerance});
    };
    const double bx = tip._bkg->x, by = tip._bkg->y;
    const int bw = int(tip._bkg->get_width()), bh = int(tip._bkg->get_height());
    for (int x = 0; x < bw; x += 7) {
        at(bx + x, by, 0xFF000000u, "border");
        at(bx + x, by + bh - 1, 0xFF000000u, "border");
    }
    for (int y = 0; y < bh; y += 5) at(bx, by + y, 0xFF000000u, "border");
    for (int x = bw / 2; x < bw - 2; x += 3) at(bx + x, by + bh - 3, 0xFFFFFFCAu, "field");

    const auto& sheet = *tip._arrow->graphic->bitmap;
    const int side = sheet.get_height();
    const double ax = tip._arrow->x, ay = tip._arrow->y;
    // The arrow's alpha at a game pixel (0 outside its frame).
    auto arrowAlpha = [&](double gx, double gy) -> uint32_t {
        const int x = int(gx - ax), y = int(gy - ay);
        if (gx < ax || gy < ay || x >= side || y >= side) return 0;
        return sheet.getPixel32(x, y) >> 24;
    };
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (arrowAlpha(ax + x, ay + y) == 0xFF) at(ax + x, ay + y, 0xFFFFFFCAu, "arrow");
    const auto& outline = *tip._arrowBkg->graphic->bitmap;
    const double ox = tip._arrowBkg->x, oy = tip._arrowBkg->y;
    for (int y = 0; y < outline.get_height(); ++y)
        for (int x = 0; x < outline.get_width(); ++x) {
            if ((outline.getPixel32(x, y) >> 24) != 0xFF) continue;
            const double gx = ox + x, gy = oy + y;
            const bool inBox = gx >= bx && gx < bx + bw && gy >= by && gy < by + bh;
            if (inBox) continue;
            const uint32_t a = arrowAlpha(gx, gy);
            if (a == 0) {
                at(gx, gy, 0xFF000000u, "outline");
            } else {
                uint32_t blended = 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8)
                    blended |= ((((0xFFFFCAu >> shift) & 0xFF) * a + 127) / 255) << shift;
                at(gx, gy, blended, "outline edge", 3);
            }
        }
    return pixels;
}

}  // namespace testsupport
