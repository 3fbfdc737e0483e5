// Quads per second of the GL renderer, with the same sizes and kinds as the CPU rasteriser's
// benchmark: Args are (quad count, quad side in pixels); plain, tinted and rotated quads into
// a 1280 × 720 offscreen framebuffer, each frame finished (glFinish) before the clock stops;
// wall time, since a software GL driver draws on threads of its own.
// Needs a display (DISPLAY; an Xvfb server with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software GL).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/QuadScene.h"
#include "platform/display/BitmapData.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"

namespace {

using platform::display::BitmapData;
using platform::geom::Matrix;

using bench::Kind;

struct Context {
    std::unique_ptr<platform::window::Window> window;
    GLuint framebuffer = 0;
    GLuint texture = 0;
};

Context& context() {
    static Context c = [] {
        Context out;
        platform::window::Window::Settings settings;
        settings.width = 64;
        settings.height = 64;
        out.window = std::make_unique<platform::window::Window>(settings);
        glGenTextures(1, &out.texture);
        glBindTexture(GL_TEXTURE_2D, out.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1280, 720, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &out.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, out.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.texture, 0);
        return out;
    }();
    return c;
}

void drawQuads(benchmark::State& run, Kind kind) {
    if (!platform::window::Window::displayAvailable()) {
        run.SkipWithError("no display");
        return;
    }
    Context& c = context();
    const int count = static_cast<int>(run.range(0));
    const int side = static_cast<int>(run.range(1));
    auto source = bench::quadSource(side);
    std::vector<Matrix> matrices = bench::quadPlacements(count, side, kind);
    platform::geom::ColorTransform color = bench::quadColor(kind);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    platform::gl::GlRenderer renderer(1280, 720, c.framebuffer);
    for (auto _ : run) {
        renderer.begin(0xFF203040u, nullptr);
        for (const Matrix& m : matrices)
            renderer.drawBitmap(*source, source->get_rect(), m, color, platform::display::BlendMode::NORMAL, false);
        renderer.end();
        glFinish();
    }
    run.SetItemsProcessed(run.iterations() * count);
    run.counters["pixels/s"] = benchmark::Counter(double(run.iterations()) * count * side * side,
                                                  benchmark::Counter::kIsRate);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int count : {1000, 10000, 100000})
        for (int side : {16, 32, 64}) b->Args({count, side});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void GlPlain(benchmark::State& s) { drawQuads(s, Kind::Plain); }
void GlTinted(benchmark::State& s) { drawQuads(s, Kind::Tinted); }
void GlRotated(benchmark::State& s) { drawQuads(s, Kind::Rotated); }

}  // namespace

BENCHMARK(GlPlain)->Apply(sizes);
BENCHMARK(GlTinted)->Apply(sizes);
BENCHMARK(GlRotated)->Apply(sizes);

BENCHMARK_MAIN();
