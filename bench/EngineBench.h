#pragma once

// Pieces shared by the whole-engine benchmarks (bench/sprites, bench/tilemaps, bench/motion).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include <memory>

#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/CpuRenderer.h"
#include "platform/window/Window.h"
#include "runtime/Ref.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// "1000,10000" as numbers.
inline std::vector<int32_t> parseCounts(const char* text) {
    std::vector<int32_t> counts;
    for (const char* p = text; *p;) {
        counts.push_back(std::atoi(p));
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return counts;
}

inline void writePng(const platform::display::BitmapData& frame, const std::string& path) {
    std::vector<uint8_t> png = frame.encodePng();
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
    }
}

// The options every benchmark takes: --renderer cpu|gl|both, --counts, --seconds, --snapshot.
struct Options {
    std::string renderer = "both";
    std::vector<int32_t> counts;
    double seconds = 2;
    std::string snapshot;

    // False (after a message) on an unknown option.
    bool parse(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; i += 2) {
            std::string option = argv[i];
            if (option == "--renderer") renderer = argv[i + 1];
            else if (option == "--counts") counts = parseCounts(argv[i + 1]);
            else if (option == "--seconds") seconds = std::atof(argv[i + 1]);
            else if (option == "--snapshot") snapshot = argv[i + 1];
            else {
                std::fprintf(stderr, "unknown option %s\n", argv[i]);
                return false;
            }
        }
        return true;
    }
};

// Runs body(render, target) with a stage of the size attached to the platform, where render()
// draws the stage with the CPU rasteriser into target.
template <class Body>
void onCpuStage(int32_t width, int32_t height, Body&& body) {
    auto stage = runtime::make<platform::display::Stage>(width, height, 0x000000u);
    platform::Lib::attach(stage);
    auto target = runtime::make<platform::display::BitmapData>(width, height, false, 0xFF000000u);
    platform::render::CpuRenderer renderer(*target);
    body([&] { stage->renderTo(renderer); }, *target);
    stage->removeAllEventListeners();
}

// Runs body(render, window) with a window of the size attached to the platform, where render()
// renders a frame with the GL renderer and waits for it (glFinish: a software GL driver draws on
// threads of its own).
template <class Body>
void onGlWindow(int32_t width, int32_t height, const char* title, Body&& body) {
    platform::window::Window::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.background = 0x000000u;
    settings.title = title;
    auto window = std::make_unique<platform::window::Window>(settings);
    platform::Lib::attach(window->stage());
    body(
        [&] {
            window->renderFrame();
            glFinish();
        },
        *window);
}

}  // namespace bench
