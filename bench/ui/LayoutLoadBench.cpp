// Loading a generated layout document into a root layout: 1,000 widgets answered by the owner
// (regions), each placed by a formula on the one before it, through 20 definitions and a
// default, and a default mode of 100 children applied after loading. Prints the time of one
// parse and of one load (the passes, the element table and the post-load pass), and fails when
// a load did not place the last widget after all the others or did not apply the mode. Plain
// timing program; the parse and the load are the functions layoutLoadParse and layoutLoadRun,
// for an instruction count of them alone (callgrind's --toggle-collect).
//
//   LayoutLoadBench [--loads 20] [--widgets 1000]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/interfaces/IEventGetter.h"

using voruda::addons::ui::VorUI;

namespace {

double layoutLoadMillisSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Answers "ui_get:probe" with a region of the element's "w" × "h".
class LayoutLoadOwner : public runtime::Object, public voruda::addons::ui::interfaces::IEventGetter {
    RUNTIME_CLASS(LayoutLoadOwner)

public:
    void getEvent(const std::string&, const runtime::Value&, const runtime::Value&,
                  const runtime::Ref<runtime::Array>&) override {}
    runtime::Value getRequest(const std::string& name, const runtime::Value&, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>&) override {
        auto element = data.as<runtime::XmlAccess>();
        if (name != "ui_get:probe" || !element) return {};
        using voruda::addons::ui::U;
        return runtime::Value(runtime::make<voruda::addons::ui::VorUIRegion>(0, 0, U::xml_f(element->x(), "w", 10),
                                                                             U::xml_f(element->x(), "h", 10)));
    }
};

runtime::ClassInfo& LayoutLoadOwner::staticClassInfo() {
    static runtime::ClassInfo info("bench.LayoutLoadOwner", &runtime::Object::staticClassInfo());
    return info;
}

std::string layoutLoadDocument(int widgets) {
    std::string text = "<data><default id='probe' h='8'/>";
    for (int i = 0; i < 20; ++i)
        text += "<definition id='d" + std::to_string(i) + "' w='" + std::to_string(10 + i) + "'/>";
    text += "<mode id='settled' is_default='true'>";
    for (int i = 0; i < 100; ++i) text += "<change name='w" + std::to_string(i * 10) + "' width='3'/>";
    text += "</mode>";
    for (int i = 0; i < widgets; ++i) {
        const std::string before = "w" + std::to_string(i - 1);
        text += "<probe id='w" + std::to_string(i) + "' use_def='d" + std::to_string(i % 20) + "'" +
                (i == 0 ? std::string(" x='0' y='0'") : " x='" + before + ".right+2' y='" + before + ".y'") + "/>";
    }
    return text + "</data>";
}

// Where the load must leave the last widget: each widget 2 to the right of the one before it,
// as wide as its definition (10 + its index modulo 20) when placed; the mode resizes later.
double layoutLoadLastX(int widgets) {
    double x = 0;
    for (int i = 0; i < widgets - 1; ++i) x += 10 + i % 20 + 2;
    return x;
}

// Empty when the load took effect, else what is wrong.
std::string layoutLoadCheck(VorUI& ui, int widgets) {
    const std::string name = "w" + std::to_string(widgets - 1);
    auto last = ui.getAsset(name);
    if (!last) return name + " was not registered";
    if (last->get_x() != layoutLoadLastX(widgets) || last->get_y() != 0 || last->get_height() != 8)
        return name + " at " + std::to_string(last->get_x()) + "," + std::to_string(last->get_y()) + " of height " +
               std::to_string(last->get_height()) + ", not " + std::to_string(layoutLoadLastX(widgets)) +
               ",0 of height 8";
    if (ui.get_currMode() != "settled") return "the mode is '" + ui.get_currMode() + "', not 'settled'";
    for (const char* changed : {"w0", "w500", "w990"}) {
        auto widget = ui.getAsset(changed);
        if (!widget || widget->get_width() != 3) return std::string(changed) + " was not resized by the mode";
    }
    auto kept = ui.getAsset("w991");
    if (!kept || kept->get_width() != 21) return "w991 does not have its definition's width";
    return "";
}

}  // namespace

__attribute__((noinline)) runtime::Ref<runtime::XmlAccess> layoutLoadParse(const std::string& text) {
    return runtime::make<runtime::XmlAccess>(runtime::Xml::parse(text).firstElement());
}

__attribute__((noinline)) void layoutLoadRun(VorUI& ui, const runtime::Ref<runtime::XmlAccess>& element) {
    ui.load(element);
}

int main(int argc, char** argv) {
    int loads = 20, widgetCount = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--loads") == 0) loads = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--widgets") == 0) widgetCount = std::max(1000, std::atoi(argv[i + 1]));
    }
    voruda::VorG::initStatics();
    voruda::VorG::width = 480;
    voruda::VorG::height = 270;
    const std::string text = layoutLoadDocument(widgetCount);
    auto owner = runtime::make<LayoutLoadOwner>();

    double parsing = 0, loading = 0;
    std::size_t widgets = 0;
    for (int i = 0; i < loads; ++i) {
        auto start = std::chrono::steady_clock::now();
        auto element = layoutLoadParse(text);
        parsing += layoutLoadMillisSince(start);
        auto ui = runtime::make<VorUI>(nullptr, owner);
        start = std::chrono::steady_clock::now();
        layoutLoadRun(*ui, element);
        loading += layoutLoadMillisSince(start);
        widgets = ui->getAssetKeys().size();
        const std::string fault = layoutLoadCheck(*ui, widgetCount);
        ui->destroy();
        if (!fault.empty()) {
            std::fprintf(stderr, "the load did not take effect: %s\n", fault.c_str());
            return 1;
        }
    }
    std::printf("document of %zu bytes, %zu widgets registered\n", text.size(), widgets);
    std::printf("parse %10.3f ms per document\n", parsing / loads);
    std::printf("load  %10.3f ms per document (passes, element table, post-load pass)\n", loading / loads);
    return 0;
}
