// The layout's element loaders over a generated document of 200 texts built from three
// definitions (one with an outline border) and 200 graphic elements (sprites with a scale
// child, nine-slices, boxes and bars), loaded into a layout on a 480 × 270 game: each element
// merged with its definitions, built by its loader (reached by name, as the element table
// does), named, registered and placed. Prints milliseconds per document with the bitmap cache
// emptied first (every scaled image, painting and box made anew) and with it kept, and
// microseconds per element of each kind.
//
//   LayoutLoaderBench [--runs 20]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::addons::ui::VorUI;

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

const char* loaderBenchLoader(const std::string& kind) {
    if (kind == "text") return "_loadText";
    if (kind == "sprite") return "_loadSprite";
    if (kind == "chrome") return "_load9SliceSprite";
    if (kind == "box") return "_loadBox";
    return "_loadBar";
}

struct LoaderBenchTimes {
    double total = 0;
    std::map<std::string, double> perKind;
    std::map<std::string, int> counts;
};

// One load of the document into a new layout of the state; the layout is destroyed after.
void loadOnce(voruda::VorState& state, const runtime::Xml& document, LoaderBenchTimes& times) {
    auto start = Clock::now();
    auto ui = runtime::make<VorUI>();
    ui->load(nullptr);
    state.add(ui);
    const runtime::Value layout(std::static_pointer_cast<runtime::Object>(ui));
    for (const auto& node : document.firstElement().elementsNamed("definition"))
        ui->_definition_index->set(node.get("name").value_or(""), runtime::make<runtime::XmlAccess>(node));
    for (const auto& node : document.firstElement().elements()) {
        const std::string kind = node.nodeName();
        if (kind == "definition") continue;
        auto kindStart = Clock::now();
        auto data = ui->_loadThingGetInfo(runtime::make<runtime::XmlAccess>(node));
        auto made = runtime::Reflect::callMethod(layout, loaderBenchLoader(kind), {runtime::Value(data)}).asObject();
        auto widget = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(made);
        widget->set_name(data->x().get("name").value_or(""));
        ui->add(std::dynamic_pointer_cast<voruda::VorSprite>(made));
        ui->_asset_index->set(widget->get_name(), widget);
        ui->_loadPosition(data, widget);
        times.perKind[kind] += std::chrono::duration<double, std::micro>(Clock::now() - kindStart).count();
        ++times.counts[kind];
    }
    times.total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.remove(ui, true);
    ui->destroy();
}

LoaderBenchTimes timeLoads(voruda::VorState& state, const runtime::Xml& document, int32_t runs, bool coldCache) {
    LoaderBenchTimes warmUp, times;
    loadOnce(state, document, warmUp);
    for (int32_t i = 0; i < runs; ++i) {
        if (coldCache) voruda::VorG::bitmap->clearCache();
        loadOnce(state, document, times);
    }
    times.total /= runs;
    for (auto& [kind, micros] : times.perKind) micros /= times.counts[kind];
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t runs = std::max(1, bench::intOption(argc, argv, "--runs", 20));
    bench::ToolkitBench bench;
    voruda::addons::registerToolkitClasses();
    auto game = bench.startGame();
    game->update();
    const runtime::Xml document = runtime::Xml::parse(loaderBenchDocument());
    for (bool cold : {true, false}) {
        auto times = timeLoads(*game->_state, document, runs, cold);
        std::printf("400 elements, bitmap cache %s: %7.2f ms per document;", cold ? "emptied" : "kept   ", times.total);
        for (const auto& [kind, micros] : times.perKind) std::printf(" %s %.1f us", kind.c_str(), micros);
        std::printf(" per element\n");
    }
    bench.endGame();
    return 0;
}
