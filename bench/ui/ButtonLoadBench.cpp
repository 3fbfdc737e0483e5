// Loading buttons through the layout, on a 480 × 270 game:
//  - the toolkit's embedded pop-up, by a screen whose layout file is its "raw:" id, as the
//    screen's `create` loads it (a new screen created and destroyed per run);
//  - a screen's layout file of 200 buttons built from three definitions whose `graphic`
//    children give the skins (a three-frame strip cut by its frame height, the thin button's
//    strip cut into three frames by default, and one image per state), each button with its own
//    `text` child (size, colour and an over colour) and a param, through the layout's `load`
//    as `reloadUI` does, with the bitmap cache emptied first (every skin painted anew) and kept.
// Prints milliseconds per load; fails when a load did not register the widgets with the sizes,
// places, labels and params the documents give. Plain timing program.
//
//   ButtonLoadBench [--runs 20] [--png buttons.png]
// With --png, the screen of buttons as the last load left it is rendered into that file.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/ui/LayoutScreenBench.h"
#include "runtime/Array.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIText.h"

namespace {

using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIButton;

constexpr const char* kButtonBenchId = "button_bench";
constexpr int kButtonBenchCount = 200;

struct ButtonBenchKind {
    const char* name;
    int width, height;
};
constexpr ButtonBenchKind kButtonBenchKinds[] = {{"strip", 96, 24}, {"frames", 60, 30}, {"states", 80, 16}};

int buttonBenchLabelSize(int i) { return 8 + i % 3; }

std::string buttonBenchDocument() {
    std::string doc = "<data>";
    doc += "<definition name='strip' width='96' height='24'>"
           "<graphic name='all' image='raw:voruda/voruda-ui/img/button' src_h='18' slice9='6,6,11,11'/>"
           "</definition>";
    doc += "<definition name='frames' width='60' height='30'>"
           "<graphic name='all' image='raw:voruda/voruda-ui/img/button_thin' slice9='2,2,15,15'/>"
           "</definition>";
    doc += "<definition name='states' width='80' height='16'>"
           "<graphic name='up' image='raw:voruda/voruda-ui/img/chrome' slice9='6,6,11,11'/>"
           "<graphic name='over' image='raw:voruda/voruda-ui/img/chrome_light' slice9='6,6,11,11'/>"
           "<graphic name='down' image='raw:voruda/voruda-ui/img/chrome_inset' slice9='6,6,11,11'/>"
           "</definition>";
    for (int i = 0; i < kButtonBenchCount; ++i) {
        const std::string n = std::to_string(i);
        doc += "<button name='b" + n + "' use_def='" + kButtonBenchKinds[i % 3].name + "' label='Button " + n +
               "' x='" + std::to_string(i % 5 * 96) + "' y='" + std::to_string(i / 5 * 30) + "'>";
        doc += "<text size='" + std::to_string(buttonBenchLabelSize(i)) + "' color='0xFF" +
               (i % 2 ? "FFFFFF" : "202020") + "' align='" + (i % 4 ? "center" : "left") +
               "'><color name='over' color='0xFFFFE040'/></text>";
        doc += "<param type='int' value='" + n + "'/></button>";
    }
    return doc + "</data>";
}

std::string buttonBenchLabel(const VorUI::WidgetRef& widget, const std::string& name, const std::string& text,
                             int size) {
    auto button = std::dynamic_pointer_cast<VorUIButton>(widget);
    if (!button) return name + " is not a text button";
    if (!button->label || button->label->get_text() != text || button->label->get_size() != size)
        return name + " is not labelled '" + text + "' at size " + std::to_string(size);
    return "";
}

int32_t buttonBenchParam(const VorUI::WidgetRef& widget) {
    auto button = std::dynamic_pointer_cast<VorUIButton>(widget);
    if (!button || !button->params || button->params->length() != 1) return -1;
    return static_cast<int32_t>(button->params->get(0).asInt());
}

// Empty when every button is registered at its place with its definition's size, its label and
// its param.
std::string buttonBenchCheck(VorUI& ui) {
    for (int i = 0; i < kButtonBenchCount; ++i) {
        const std::string name = "b" + std::to_string(i);
        const ButtonBenchKind& kind = kButtonBenchKinds[i % 3];
        std::string fault = bench::layoutWidgetAt(ui, name, i % 5 * 96, i / 5 * 30, kind.width, kind.height);
        if (fault.empty())
            fault = buttonBenchLabel(ui.getAsset(name), name, "Button " + std::to_string(i), buttonBenchLabelSize(i));
        if (fault.empty() && buttonBenchParam(ui.getAsset(name)) != i) fault = name + " lacks its param";
        if (!fault.empty()) return fault;
    }
    return "";
}

std::string popupBenchText(VorUI& ui, const std::string& name, const std::string& text, int32_t size) {
    auto widget = std::dynamic_pointer_cast<voruda::addons::ui::VorUIText>(ui.getAsset(name));
    if (!widget || widget->get_text() != text || widget->get_size() != size)
        return name + " is not the text '" + text + "' at size " + std::to_string(size);
    return "";
}

// Empty when the pop-up loaded with its defaults and its default mode "1btn" applied: the
// 400 × 100 panel centred on the game, the title (size 12) on its top and the body (size 10)
// under the title, btn0 alone shown, a quarter of the panel wide, centred on its bottom and
// labelled "$POPUP_OK" (no tongue: the flags as written), the hidden buttons of the default
// button size; every button with its param and a size-10 label.
std::string popupBenchCheck(VorUI& ui) {
    auto title = ui.getAsset("title");
    const double bodyY = title ? title->get_y() + title->get_height() + 5 : -1;
    for (const std::string& fault :
         {bench::layoutWidgetAt(ui, "back", 40, 85, 400, 100), bench::layoutWidgetAt(ui, "title", 40, 90, 400, -1),
          bench::layoutWidgetAt(ui, "body", 50, bodyY, 380, -1),
          popupBenchText(ui, "title", "$POPUP_TITLE_DEFAULT", 12), popupBenchText(ui, "body", "$POPUP_BODY_DEFAULT", 10),
          bench::layoutWidgetAt(ui, "btn0", 190, 165, 100, 20), bench::layoutWidgetAt(ui, "btn1", 200, 165, 80, 20),
          bench::layoutWidgetAt(ui, "btn2", 200, 165, 80, 20)})
        if (!fault.empty()) return fault;
    if (ui.get_currMode() != "1btn") return "the default mode is not applied";
    const char* labels[] = {"$POPUP_OK", "$POPUP_NO", "$POPUP_CANCEL"};
    for (int32_t i = 0; i < 3; ++i) {
        const std::string name = "btn" + std::to_string(i);
        auto button = ui.getAsset(name);
        std::string fault = buttonBenchLabel(button, name, labels[i], 10);
        if (fault.empty() && buttonBenchParam(button) != i) fault = name + " lacks its param";
        if (fault.empty() && button->get_visible() != (i == 0)) fault = name + (i ? " is shown" : " is hidden");
        if (!fault.empty()) return fault;
    }
    return "";
}

// Milliseconds per creation of a new screen holding the pop-up, after one as warm-up, each
// checked; null after a failed check.
std::optional<double> timePopupCreates(int32_t runs) {
    using Clock = std::chrono::steady_clock;
    double total = 0;
    for (int32_t i = 0; i <= runs; ++i) {
        auto screen = runtime::make<bench::LayoutBenchScreen>();
        screen->layoutId = std::string("raw:") + voruda::addons::ui::VorUIAssets::XML_DEFAULT_POPUP_ID;
        const auto start = Clock::now();
        screen->create();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const std::string fault = screen->_ui ? popupBenchCheck(*screen->_ui) : "the screen has no layout";
        screen->destroy();
        if (!fault.empty()) {
            std::fprintf(stderr, "the pop-up did not load: %s\n", fault.c_str());
            return std::nullopt;
        }
        if (i > 0) total += ms;
    }
    return total / runs;
}

// The value after `name` on the command line, else empty.
std::string textOption(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return "";
}

bool writeFrame(bench::ToolkitBench& bench, const std::string& path) {
    voruda::VorG::game->draw();
    auto png = bench.headless->render()->encodePng();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t runs = std::max(1, bench::intOption(argc, argv, "--runs", 20));
    bench::LayoutFileBench bench;
    auto popup = timePopupCreates(runs);
    if (!popup) return 1;
    std::printf("embedded pop-up: create %7.2f ms per screen\n", *popup);
    auto screen = bench.showFile(kButtonBenchId, buttonBenchDocument(), kButtonBenchCount);
    if (!screen || !bench::LayoutFileBench::printReloads(*screen, runs, buttonBenchCheck)) return 1;
    if (const std::string png = textOption(argc, argv, "--png"); !png.empty() && !writeFrame(bench.toolkit, png)) {
        std::fprintf(stderr, "could not write %s\n", png.c_str());
        return 1;
    }
    return 0;
}
