// A debugger window's two costly operations, per call: `resize` (three scale changes; the
// stretched bitmaps' pixels are never redrawn, which the program checks through their
// versions) and `setVisible` of a window that cannot be closed (one write of the save store,
// flushed each time). The store lives in a fresh folder under the system's temporary folder
// (VORUDA_STORAGE_DIR). Prints microseconds per call.
//
//   DebugWindowBench [--seconds 1]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "assets/EmbeddedResources.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/net/SharedObject.h"
#include "runtime/Ref.h"
#include "voruda/VorG.h"
#include "voruda/system/debug/Window.h"
#include "voruda/util/VorSave.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::system::debug::Window;

// Runs the step in batches of 100 for the given seconds; microseconds per step.
double microsPer(double seconds, const std::function<void(long)>& step) {
    long calls = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < 100; ++i) step(calls + i);
        calls += 100;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return elapsed * 1e6 / double(calls);
}

uint64_t versions(const Window& w) {
    return w._background->get_bitmapData()->version() + w._header->get_bitmapData()->version() +
           w._shadow->get_bitmapData()->version();
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    auto folder = std::filesystem::temp_directory_path() / ("debug-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("VORUDA_STORAGE_DIR", folder.c_str(), 1);
    assets::registerEmbeddedResources();
    voruda::VorG::initStatics();
    if (!voruda::VorG::save->bind("voruda")) {
        std::fprintf(stderr, "the save store could not be opened in %s\n", folder.c_str());
        return 1;
    }

    auto window = runtime::make<Window>("Bench", nullptr, 300, 200, true);
    uint64_t before = versions(*window);
    double resize = microsPer(seconds, [&](long i) { window->resize(100 + i % 400, 60 + i % 300); });
    bool redrawn = versions(*window) != before;
    double visible = microsPer(seconds, [&](long i) { window->setVisible(i % 2 == 0); });

    std::printf("operation                       us per call\n");
    std::printf("resize                          %10.3f   (pixels redrawn: %s)\n", resize, redrawn ? "yes" : "no");
    std::printf("setVisible, not closable        %10.3f   (one store flush each)\n", visible);

    window->destroy();
    voruda::VorG::save->destroy();
    voruda::VorG::initStatics();
    Window::reset();
    platform::net::SharedObject::reset();
    std::filesystem::remove_all(folder);
    return redrawn ? 1 : 0;
}
