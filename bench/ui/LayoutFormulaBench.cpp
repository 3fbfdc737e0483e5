// The layout engine's value evaluator over each form of the grammar, against a layout of 1,000
// registered widgets (the names found through the layout's ordered map); one placement with an
// anchor on another widget's centre and bottom edge; one alignment of 100 names. Prints the time
// per call. Plain timing program.
//
//   LayoutFormulaBench [--calls 200000]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUISprite.h"

using voruda::addons::ui::VorUI;

namespace {

double nanosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The parsed document's first element, wrapped in the access type that the layout's methods take.
VorUI::Element layoutBenchElement(const std::string& text) {
    return runtime::make<runtime::XmlAccess>(runtime::Xml::parse(text).firstElement());
}

}  // namespace

int main(int argc, char** argv) {
    int calls = 200000;
    // Arguments are read as name and value pairs, so a lone argument shifts the pairing of those
    // after it. The count is kept at 1 or more because the times are divided by it.
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--calls") == 0) calls = std::max(1, std::atoi(argv[i + 1]));
    voruda::VorG::initStatics();
    voruda::VorG::width = 480;
    voruda::VorG::height = 270;

    auto ui = runtime::make<VorUI>();
    ui->load(nullptr);
    ui->_pointX = ui->_pointY = 1.5;
    for (int i = 0; i < 1000; ++i) {
        // Widget i is made with 3i and i % 200 as its position and is 10 + i % 50 wide, so w500
        // has 1500, 100 and a width of 10.
        auto widget = runtime::make<voruda::addons::ui::VorUISprite>(i * 3.0, i % 200);
        widget->makeGraphic(10 + i % 50, 10);
        ui->add(widget);
        // The formulas below name the widgets, so each is entered in the index under its name, w0
        // to w999.
        ui->_asset_index->set("w" + std::to_string(i), widget);
    }

    // Takes every result and is read again at the return, so the compiler cannot drop the timed
    // calls as unused.
    double sink = 0;
    const char* forms[][2] = {{"number", "120"},
                              {"percentage", "25%"},
                              {"stretch:", "stretch:w10,w900"},
                              {"word.word with an operator", "w500.right-10"},
                              {"pt", "2.5pt"}};
    for (const auto& form : forms) {
        // The string is made before the clock starts, so its construction is not counted.
        const std::string text = form[1];
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) sink += ui->_getDataSize("w", text, 0);
        std::printf("_getDataSize %-28s %-18s %8.1f ns/call\n", form[0], form[1], nanosSince(start) / calls);
    }

    auto anchored = layoutBenchElement(
        "<button y='-5'><anchor x='w500.center' x-flush='center' y='w500.bottom' y-flush='bottom'/></button>");
    auto thing = ui->getAsset("w1");
    const int placements = std::max(1, calls / 10);
    auto start = std::chrono::steady_clock::now();
    // The widget moved is w1 and the anchor names w500, so the target is the same for every call.
    for (int i = 0; i < placements; ++i) ui->_loadPosition(anchored, thing);
    std::printf("_loadPosition with an anchor %47.1f ns/call\n", nanosSince(start) / placements);

    std::string names;
    for (int i = 0; i < 100; ++i) names += (i ? ",w" : "w") + std::to_string(i);
    // The 100 widgets are 3450 wide together and the 99 gaps of 2 add 198, which makes 3648 and
    // fits the 4000 between the bounds.
    auto align = layoutBenchElement("<align axis='horizontal' spacing='2'><bounds left='0' right='4000'/><objects value='" +
                                    names + "'/></align>");
    // One call handles 100 names, so a hundredth of the calls is enough: 2000 by default.
    const int alignments = std::max(1, calls / 100);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < alignments; ++i) ui->_alignThing(align);
    std::printf("_alignThing of 100 names %51.1f ns/call\n", nanosSince(start) / alignments);

    ui->destroy();
    return sink == 0.125 ? 1 : 0;
}
