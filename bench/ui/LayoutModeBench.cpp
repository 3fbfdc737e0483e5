// The layout engine's modes and its registry at size, over a layout of 1,000 registered widgets
// (VorUIRegions: named, resizable rectangles): one setMode between two modes of 100 children
// each (20 each of show, hide, change with a formula width, position and align of five names),
// the two alternating so that every call applies its mode (the program checks the last one
// took effect, and fails otherwise); and showThing("*") over every registered name, hiding and
// showing in turn. Prints microseconds per call. Plain timing program.
//
//   LayoutModeBench [--calls 2000]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIRegion.h"

using voruda::addons::ui::VorUI;

namespace {

double microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

std::string layoutModeName(int i) { return "w" + std::to_string(i); }

// A mode of 100 children over the widgets from `first` on: the widgets shown by one mode are
// the ones the other hides, and the widths refer to widgets no mode changes (w900 on).
std::string layoutModeText(int first, int shown, int hidden, int widthDelta) {
    std::string text = "<mode>";
    for (int i = 0; i < 20; ++i) {
        text += "<show name='" + layoutModeName(shown + i) + "'/>";
        text += "<hide name='" + layoutModeName(hidden + i) + "'/>";
        text += "<change name='" + layoutModeName(first + i) + "' width='" + layoutModeName(900 + i) + ".width+" +
                std::to_string(widthDelta) + "'/>";
        text += "<position name='" + layoutModeName(first + 20 + i) + "' x='" + std::to_string(i * 3 + widthDelta) +
                "' y='" + std::to_string(i * 2) + "'/>";
        std::string names;
        for (int k = 0; k < 5; ++k) names += (k ? "," : "") + layoutModeName(first + 40 + i * 5 + k);
        text += "<align axis='horizontal' spacing='2'><bounds left='0' right='" + std::to_string(400 + widthDelta) +
                "'/><objects value='" + names + "'/></align>";
    }
    return text + "</mode>";
}

VorUI::Element layoutModeElement(const std::string& text) {
    return runtime::make<runtime::XmlAccess>(runtime::Xml::parse(text).firstElement());
}

}  // namespace

int main(int argc, char** argv) {
    int calls = 2000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--calls") == 0) calls = std::max(2, std::atoi(argv[i + 1]));
    voruda::VorG::initStatics();
    voruda::VorG::width = 480;
    voruda::VorG::height = 270;

    auto ui = runtime::make<VorUI>();
    ui->load(nullptr);
    for (int i = 0; i < 1000; ++i) {
        auto widget = runtime::make<voruda::addons::ui::VorUIRegion>(i % 40 * 12.0, i % 27 * 10.0, 10 + i % 50, 10);
        ui->add(widget);
        ui->_asset_index->set(layoutModeName(i), widget);
    }
    // Mode "a" works on w0…w139 and shows w600… while hiding w700…; mode "b" works on
    // w200…w339 and does the opposite.
    ui->_mode_index->set("a", layoutModeElement(layoutModeText(0, 600, 700, 4)));
    ui->_mode_index->set("b", layoutModeElement(layoutModeText(200, 700, 600, 8)));

    // An even number of warm-up calls, so the first timed call changes the mode.
    const int warmUp = calls / 10 / 2 * 2;
    for (int i = 0; i < warmUp; ++i) ui->setMode(i % 2 == 0 ? "a" : "b");
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) ui->setMode(i % 2 == 0 ? "a" : "b");
    const double setModeMicros = microsSince(start) / calls;
    // The last call applied mode "b": w600 hidden, w700 shown, w200 as wide as w900 + 8.
    auto sprite = [&](int i) { return std::dynamic_pointer_cast<voruda::VorSprite>(ui->getAsset(layoutModeName(i))); };
    const bool applied = ui->get_currMode() == "b" && !sprite(600)->visible && sprite(700)->visible &&
                         sprite(200)->get_width() == sprite(900)->get_width() + 8;
    std::printf("setMode between two modes of 100 children, 1000 widgets %10.2f us/call%s\n", setModeMicros,
                applied ? "" : "  (MODE NOT APPLIED)");

    for (int i = 0; i < warmUp; ++i) ui->showThing("*", i % 2 == 1);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) ui->showThing("*", i % 2 == 1);
    std::printf("showThing(\"*\") over 1000 widgets                       %10.2f us/call\n",
                microsSince(start) / calls);

    ui->destroy();
    return applied ? 0 : 1;
}
