// Loading a screen's layout file of the element loaders' kinds: 200 texts built from three
// definitions (one with an outline border) and 200 graphic elements (sprites with a scale child,
// nine-slices, boxes and bars), on a 480 × 270 game. The screen (a `VorUIState`) reads the file
// from its asset library and loads it through its layout's `load`, as `reloadUI` does. Prints
// milliseconds per load with the bitmap cache emptied first (every scaled image, painting and box
// made anew) and with it kept, and the share of reading and parsing the file; fails when a load
// did not build, register and place every element as the document says. Plain timing program.
//
//   LayoutLoaderBench [--runs 20]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/ui/LayoutScreenBench.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/text/VorTextBorderStyle.h"

namespace {

using voruda::addons::ui::VorUI;

constexpr const char* kLoaderBenchId = "loader_bench";

std::string loaderBenchDocument() {
    std::string doc = "<data>";
    doc += "<definition name='plain' size='8' color='0xFFFFFF'/>";
    doc += "<definition name='title' size='16' font='sans' style='bold' color='0xFFE0C040' align='center'/>";
    doc += "<definition name='outlined' size='12' border='outline' border_color='0xFF000000' border_size='2'/>";
    const char* defs[] = {"plain", "title", "outlined"};
    for (int i = 0; i < 200; ++i)
        doc += "<text name='t" + std::to_string(i) + "' use_def='" + defs[i % 3] + "' text='Line number " +
               std::to_string(i) + "' x='" + std::to_string(i % 4 * 120) + "' y='" + std::to_string(i / 4 % 27 * 10) +
               "' width='110'/>";
    for (int i = 0; i < 200; ++i) {
        const std::string name = "g" + std::to_string(i), place = " x='" + std::to_string(i % 10 * 48) + "' y='" +
                                                                  std::to_string(i / 10 * 13) + "'";
        switch (i % 4) {
            case 0:
                doc += "<sprite name='" + name + "' src='raw:voruda/voruda-ui/img/swatch'" + place +
                       "><scale scale='" + std::to_string(1 + i % 3) + "'/></sprite>";
                break;
            case 1:
                doc += "<chrome name='" + name + "' src='raw:voruda/voruda-ui/img/chrome' slice9='6,6,11,11' width='" +
                       std::to_string(40 + i % 7) + "' height='24'" + place + "/>";
                break;
            case 2:
                doc += "<box name='" + name + "' width='40' height='" + std::to_string(10 + i % 5) +
                       "' thickness='2' color='0xFF20C040'" + place + "/>";
                break;
            default:
                doc += "<bar name='" + name + "' width='44' height='8' value='" + std::to_string(i % 100) +
                       "' colors='0xFFFF0000,0xFF00FF00'" + place + "/>";
        }
    }
    return doc + "</data>";
}

// Empty when the load built what the document says, else what is wrong.
std::string loaderBenchCheck(VorUI& ui) {
    auto at = [&ui](const std::string& name, double x, double y, double w, double h) {
        return bench::layoutWidgetAt(ui, name, x, y, w, h);
    };
    for (int i = 0; i < 200; ++i) {
        const std::string text = "t" + std::to_string(i), graphic = "g" + std::to_string(i);
        if (!ui.getAsset(text) || !ui.getAsset(graphic)) return text + " or " + graphic + " was not registered";
    }
    for (const std::string& fault : {at("t0", 0, 0, 110, -1), at("t199", 360, 220, 110, -1), at("g0", 0, 0, 16, 16),
                                     at("g4", 192, 0, 32, 32), at("g8", 384, 0, 48, 48), at("g1", 48, 0, 41, 24),
                                     at("g2", 96, 0, 40, 12), at("g3", 144, 0, 44, 8), at("g199", 432, 247, 44, 8)})
        if (!fault.empty()) return fault;
    using voruda::addons::ui::VorUIText;
    auto title = std::dynamic_pointer_cast<VorUIText>(ui.getAsset("t1"));
    auto outlined = std::dynamic_pointer_cast<VorUIText>(ui.getAsset("t2"));
    if (!title || title->get_text() != "Line number 1") return "t1 is not the text 'Line number 1'";
    if (!outlined || outlined->get_borderStyle() != voruda::text::VorTextBorderStyle::OUTLINE)
        return "t2 has no outline";
    auto bar = std::dynamic_pointer_cast<voruda::addons::ui::VorUIBar>(ui.getAsset("g7"));
    if (!bar || bar->get_value() != 7) return "g7 is not a bar at 7";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t runs = std::max(1, bench::intOption(argc, argv, "--runs", 20));
    bench::LayoutFileBench bench;
    auto screen = bench.showFile(kLoaderBenchId, loaderBenchDocument(), 400);
    return screen && bench::LayoutFileBench::printReloads(*screen, runs, loaderBenchCheck) ? 0 : 1;
}
