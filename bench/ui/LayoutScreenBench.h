#pragma once

// Pieces shared by the benchmarks that time a screen loading a layout file: a library serving
// the embedded images, the embedded layouts and generated layout files, a `VorUIState` screen
// whose layout file is named before it is created, and the timed, checked reloads.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bench/ui/ToolkitBench.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resources.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace bench {

// The embedded images, the embedded texts ending in ".xml" (the toolkit's layouts, under their
// "voruda/voruda-ui/xml/<name>.xml" paths, as the program registers them) and the files given
// by path.
class LayoutFileLibrary : public EmbeddedImageLibrary {
public:
    bool exists(const std::string& id, std::optional<platform::assets::AssetType> type) override {
        if (isText(id)) return !type || *type == platform::assets::AssetType::TEXT;
        return EmbeddedImageLibrary::exists(id, type);
    }
    std::optional<std::string> getText(const std::string& id) override {
        if (auto file = files.find(id); file != files.end()) return file->second;
        if (isText(id)) {
            auto bytes = runtime::Resources::find(id);
            return std::string(bytes.begin(), bytes.end());
        }
        return std::nullopt;
    }

    std::map<std::string, std::string> files;

private:
    bool isText(const std::string& id) const {
        return files.count(id) || (id.ends_with(".xml") && runtime::Resources::has(id));
    }
};

// A screen whose layout file is `layoutId`, set before the screen is created.
class LayoutBenchScreen : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(LayoutBenchScreen)

public:
    void create() override {
        _xml_id = layoutId;
        VorUIState::create();
    }
    std::string layoutId;
};

inline runtime::ClassInfo& LayoutBenchScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("bench.LayoutBenchScreen", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<LayoutBenchScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

// Empty when a load built what its document says, else what is wrong.
using LayoutCheck = std::function<std::string(voruda::addons::ui::VorUI&)>;

struct ReloadTimes {
    double load = 0;   // ms per reloadUI
    double parse = 0;  // ms per reading and parsing of the file alone
};

// `runs` reloads of the screen's layout after one more as warm-up, each checked (a failed check
// is printed and gives none); the previous layout is taken away before the clock starts, so a
// time is the new layout, the file read and parsed, and the load. With coldCache the bitmap
// cache is emptied before each, so every generated image is made anew.
inline std::optional<ReloadTimes> timeReloads(LayoutBenchScreen& screen, int32_t runs, bool coldCache,
                                              const LayoutCheck& check) {
    using Clock = std::chrono::steady_clock;
    using voruda::addons::ui::VorUIState;
    ReloadTimes times;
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
        auto element = VorUIState::lookUpLayout(screen._xml_id, false);
        const double parseMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const std::string fault = !element ? "the file was not found"
                                  : screen._ui ? check(*screen._ui)
                                               : "the screen has no layout";
        if (!fault.empty()) {
            std::fprintf(stderr, "the load did not take effect: %s\n", fault.c_str());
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

// The toolkit on a started game whose default library is a LayoutFileLibrary; the game ends with
// it.
class LayoutFileBench {
public:
    LayoutFileBench() {
        voruda::addons::registerToolkitClasses();
        platform::assets::Assets::registerLibrary("default", library);
        game = toolkit.startGame();
        game->update();
    }
    ~LayoutFileBench() { toolkit.endGame(); }
    LayoutFileBench(const LayoutFileBench&) = delete;
    LayoutFileBench& operator=(const LayoutFileBench&) = delete;

    // The document served as the layout file of `id` ("assets/xml/<id>.xml") and a screen of it
    // switched in and loaded; null, with a word, when fewer than `widgets` were registered.
    runtime::Ref<LayoutBenchScreen> showFile(const std::string& id, const std::string& document, std::size_t widgets) {
        library->files["assets/xml/" + id + ".xml"] = document;
        auto screen = runtime::make<LayoutBenchScreen>();
        screen->layoutId = id;
        voruda::VorG::switchState(screen);
        game->update();
        game->update();
        if (!screen->_ui || screen->_ui->getAssetKeys().size() < widgets) {
            std::fprintf(stderr, "the screen did not load its layout file\n");
            return nullptr;
        }
        std::printf("document of %zu bytes, %zu widgets registered\n", document.size(),
                    screen->_ui->getAssetKeys().size());
        return screen;
    }

    // The screen's reloads timed with the bitmap cache emptied and kept, and printed; false
    // after a failed check.
    static bool printReloads(LayoutBenchScreen& screen, int32_t runs, const LayoutCheck& check) {
        for (bool cold : {true, false}) {
            auto times = timeReloads(screen, runs, cold, check);
            if (!times) return false;
            std::printf("bitmap cache %s: load %7.2f ms per document (reading and parsing the file alone %.2f ms)\n",
                        cold ? "emptied" : "kept   ", times->load, times->parse);
        }
        return true;
    }

    ToolkitBench toolkit;
    runtime::Ref<LayoutFileLibrary> library = runtime::make<LayoutFileLibrary>();
    runtime::Ref<voruda::VorGame> game;
};

// Empty when the widget is registered with that place and size (a negative size is not
// checked), else what it is.
inline std::string layoutWidgetAt(voruda::addons::ui::VorUI& ui, const std::string& name, double x, double y, double w,
                                  double h) {
    auto widget = ui.getAsset(name);
    if (!widget) return name + " was not registered";
    if (widget->get_x() != x || widget->get_y() != y || (w >= 0 && widget->get_width() != w) ||
        (h >= 0 && widget->get_height() != h))
        return name + " is " + std::to_string(widget->get_width()) + " x " + std::to_string(widget->get_height()) +
               " at " + std::to_string(widget->get_x()) + "," + std::to_string(widget->get_y());
    return "";
}

}  // namespace bench
