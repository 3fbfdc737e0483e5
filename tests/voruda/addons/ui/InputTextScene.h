#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorInputText.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/graphics/VorGraphic.h"

namespace testsupport {

// In a 480 × 270 game over a slate background: a focused editable field at (20, 20), 120 pixels
// wide, reading "Hello" (typed into by the test, then selected by `select`), and a numeric
// stepper at (20, 60) showing 5 between its field and its plus and minus buttons.
class InputTextSceneState : public voruda::VorState {
    RUNTIME_CLASS(InputTextSceneState)

public:
    static constexpr uint32_t kBackground = 0xFF304050u;
    // What the test types into the field, and the characters it then selects.
    static constexpr const char* kTyped = " world";
    static constexpr int32_t kSelectFrom = 6, kSelectTo = 11;

    void create() override {
        set_bgColor(voruda::util::VorColor(kBackground));
        field = runtime::make<voruda::addons::ui::VorUIInputText>(20, 20, 120, std::string("Hello"));
        add(field);
        field->set_hasFocus(true);
        stepper = runtime::make<voruda::addons::ui::VorUINumericStepper>(20, 60, 1, 5);
        add(stepper);
    }
    // Selects "world" once it is typed; the caret goes to the selection's end.
    void select() { field->setSelection(kSelectFrom, kSelectTo); }

    runtime::Ref<voruda::addons::ui::VorUIInputText> field;
    runtime::Ref<voruda::addons::ui::VorUINumericStepper> stepper;
};

inline runtime::ClassInfo& InputTextSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.InputTextSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<InputTextSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

// A place on the stage, the colour it must show, and what it is.
struct InputTextScenePixel {
    int x, y;
    uint32_t argb;
    const char* part;
};

// Whether a text sprite's picture is clear at a game pixel (no glyph there).
inline bool inputTextSceneClear(const voruda::text::VorText& text, int gx, int gy) {
    if (!text.graphic || !text.graphic->bitmap) return true;
    const int lx = gx - int(text.x), ly = gy - int(text.y);
    const auto& bmp = *text.graphic->bitmap;
    if (lx < 0 || ly < 0 || lx >= bmp.get_width() || ly >= bmp.get_height()) return true;
    return (bmp.getPixel32(lx, ly) >> 24) == 0;
}

// Game pixels of the scene, sampled at the centre of their 2 × 2 stage pixels: the selection's
// highlight and the field's white background where no glyph is, the caret while it shows, the
// border around the field, the stepper's field and its buttons' skin along their edges.
inline std::vector<InputTextScenePixel> inputTextScenePixels(const InputTextSceneState& state) {
    std::vector<InputTextScenePixel> pixels;
    auto at = [&pixels](double x, double y, uint32_t argb, const char* part) {
        pixels.push_back({2 * int(x) + 1, 2 * int(y) + 1, argb, part});
    };
    const auto& f = *state.field;
    const auto& sel = *f.selectionSprite;
    const auto& caret = *f.caret;
    const auto inCaret = [&](int gx, int gy) {
        return caret.visible && gx >= int(caret.x) && gx < int(caret.x + caret.get_width()) && gy >= int(caret.y) &&
               gy < int(caret.y + caret.get_height());
    };
    if (sel.visible) {
        for (int gy = int(sel.y); gy < int(sel.y + sel.get_height()); ++gy)
            for (int gx = int(sel.x); gx < int(sel.x + sel.get_width()); gx += 2)
                if (inputTextSceneClear(f, gx, gy) && !inCaret(gx, gy))
                    at(gx, gy, voruda::addons::ui::VorInputText::SELECTION_COLOR, "selection");
    }
    if (caret.visible)
        for (int gy = int(caret.y); gy < int(caret.y + caret.get_height()); ++gy) at(caret.x, gy, 0xFF000000u, "caret");
    const int right = int(f.x + f.get_width());
    for (int gx = int(sel.x + sel.get_width()) + 2; gx < right - 2; gx += 3)
        for (int gy = int(f.y); gy < int(f.y + f.get_height()); gy += 2)
            if (inputTextSceneClear(f, gx, gy) && !inCaret(gx, gy)) at(gx, gy, 0xFFFFFFFFu, "field background");
    for (int gx = int(f.x) - 1; gx <= right; gx += 5) {
        at(gx, f.y - 1, 0xFF000000u, "field border");
        at(gx, f.y + f.get_height(), 0xFF000000u, "field border");
    }
    const auto& shown = *state.stepper->text_field;
    for (int gx = int(shown.x) + 1; gx < int(shown.x + shown.get_width()); gx += 2)
        if (inputTextSceneClear(shown, gx, int(shown.y) + 1)) at(gx, shown.y + 1, 0xFFFFFFFFu, "stepper field");
    for (const auto* button : {state.stepper->button_plus.get(), state.stepper->button_minus.get()}) {
        // The skin's first frame (the button is up) at the top of its strip.
        const auto& skin = *button->graphic->bitmap;
        const int w = button->frameWidth, h = button->frameHeight;
        for (int i = 1; i < w - 1; i += 2) {
            for (int ly : {0, h - 1}) {
                const uint32_t p = skin.getPixel32(i, ly);
                if ((p >> 24) == 0xFF) at(button->x + i, button->y + ly, p, "button skin");
            }
        }
    }
    return pixels;
}

// How many game pixels of a text sprite's box are dark (its black glyphs).
inline int inputTextSceneDarkPixels(const platform::display::BitmapData& frame, const voruda::text::VorText& text) {
    int dark = 0;
    for (int gy = int(text.y); gy < int(text.y + text.get_height()); ++gy)
        for (int gx = int(text.x); gx < int(text.x + text.get_width()); ++gx) {
            const uint32_t p = frame.getPixel32(2 * gx + 1, 2 * gy + 1);
            dark += ((p >> 16) & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
        }
    return dark;
}

}  // namespace testsupport
