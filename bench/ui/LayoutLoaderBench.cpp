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
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "bench/ui/ToolkitBench.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/text/VorTextBorderStyle.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIState;

constexpr const char* kLoaderBenchId = "loader_bench";
constexpr const char* kLoaderBenchPath = "assets/xml/loader_bench.xml";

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

// The embedded images, and the screen's layout file.
class LayoutLoaderBenchLibrary : public bench::EmbeddedImageLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType> type) override {
        if (id == kLoaderBenchPath) return !type || *type == platform::assets::AssetType::TEXT;
        return EmbeddedImageLibrary::exists(id, type);
    }
    std::optional<std::string> getText(const std::string& id) override {
        if (id == kLoaderBenchPath) return document;
        return std::nullopt;
    }
    std::string document = loaderBenchDocument();
};

// The screen whose layout file is the document.
class LayoutLoaderBenchScreen : public VorUIState {
    RUNTIME_CLASS(LayoutLoaderBenchScreen)

public:
    void create() override {
        _xml_id = kLoaderBenchId;
        VorUIState::create();
    }
};

runtime::ClassInfo& LayoutLoaderBenchScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("bench.LayoutLoaderBenchScreen", &VorUIState::staticClassInfo());
        runtime::ClassBuilder<LayoutLoaderBenchScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

// Empty when the load built what the document says, else what is wrong.
std::string loaderBenchCheck(VorUI& ui) {
    auto at = [&ui](const std::string& name, double x, double y, double w, double h) -> std::string {
        auto widget = ui.getAsset(name);
        if (!widget) return name + " was not registered";
        if (widget->get_x() != x || widget->get_y() != y || (w >= 0 && widget->get_width() != w) ||
            (h >= 0 && widget->get_height() != h))
            return name + " is " + std::to_string(widget->get_width()) + " x " + std::to_string(widget->get_height()) +
                   " at " + std::to_string(widget->get_x()) + "," + std::to_string(widget->get_y());
        return "";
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

struct LoaderBenchTimes {
    double load = 0;   // ms per reloadUI
    double parse = 0;  // ms per reading and parsing of the file alone
};

// `runs` loads after one more as warm-up, each checked; the previous layout is taken away before
// the clock starts, so a time is the new layout, the file read and parsed, and the load.
std::optional<LoaderBenchTimes> timeLoads(LayoutLoaderBenchScreen& screen, int32_t runs, bool coldCache) {
    LoaderBenchTimes times;
    for (int32_t i = 0; i <= runs; ++i) {
        if (coldCache) voruda::VorG::bitmap->clearCache();
        if (auto old = screen._ui) {
            screen.remove(old, true);
            old->destroy();
            screen._ui = nullptr;
        }
        auto start = Clock::now();
        screen.reloadUI();
        const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        auto element = VorUIState::lookUpLayout(kLoaderBenchId, false, false);
        const double parseMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const std::string fault = screen._ui ? loaderBenchCheck(*screen._ui) : "the screen has no layout";
        if (!fault.empty() || !element) {
            std::fprintf(stderr, "the load did not take effect: %s\n", element ? fault.c_str() : "the file was not found");
            return std::nullopt;
        }
        if (i == 0) continue;
        times.load += loadMs;
        times.parse += parseMs;
    }
    times.load /= runs;
    times.parse /= runs;
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t runs = std::max(1, bench::intOption(argc, argv, "--runs", 20));
    bench::ToolkitBench bench;
    voruda::addons::registerToolkitClasses();
    auto library = runtime::make<LayoutLoaderBenchLibrary>();
    platform::assets::Assets::registerLibrary("default", library);
    auto game = bench.startGame();
    game->update();
    auto screen = runtime::make<LayoutLoaderBenchScreen>();
    voruda::VorG::switchState(screen);
    game->update();
    game->update();
    if (!screen->_ui || screen->_ui->getAssetKeys().size() < 400) {
        std::fprintf(stderr, "the screen did not load its layout file\n");
        return 1;
    }
    std::printf("document of %zu bytes, %zu widgets registered\n", library->document.size(),
                screen->_ui->getAssetKeys().size());
    for (bool cold : {true, false}) {
        auto times = timeLoads(*screen, runs, cold);
        if (!times) return 1;
        std::printf("bitmap cache %s: load %7.2f ms per document (reading and parsing the file alone %.2f ms)\n",
                    cold ? "emptied" : "kept   ", times->load, times->parse);
    }
    bench.endGame();
    return 0;
}
