// Quads per second of the CPU rasteriser: Args are (quad count, quad side in pixels), in the
// three kinds a game frame draws: plain, tinted (colour multipliers and alpha) and rotated.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/render/CpuRasteriser.h"

namespace {

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::render::CpuRasteriser;
using platform::render::RasterState;

enum class Kind { Plain, Tinted, Rotated };

void drawQuads(benchmark::State& run, Kind kind) {
    const int count = static_cast<int>(run.range(0));
    const int side = static_cast<int>(run.range(1));
    auto target = runtime::make<BitmapData>(1280, 720, true, 0xFF203040u);
    auto source = runtime::make<BitmapData>(side, side, true, 0u);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            source->setPixel32(x, y, ((x + y) % 7 == 0 ? 0x80000000u : 0xFF000000u) |
                                         uint32_t(x * 4 << 16) | uint32_t(y * 4));
    // Positions spread over the target by a fixed pseudo-random walk.
    std::vector<Matrix> matrices;
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        double x = (seed >> 8) % (1280 - side);
        seed = seed * 1664525u + 1013904223u;
        double y = (seed >> 8) % (720 - side);
        Matrix m;
        if (kind == Kind::Rotated) {
            m.translate(-side / 2.0, -side / 2.0);
            m.rotate(i * 0.37);
            m.translate(side / 2.0, side / 2.0);
        }
        m.translate(x, y);
        matrices.push_back(m);
    }
    RasterState state;
    if (kind == Kind::Tinted) state.color = platform::geom::ColorTransform(1, 0.6, 0.3, 0.75);
    for (auto _ : run) {
        for (const Matrix& m : matrices)
            CpuRasteriser::drawQuad(*target, *source, source->get_rect(), m, state);
        benchmark::DoNotOptimize(target->pixelData());
    }
    run.SetItemsProcessed(run.iterations() * count);
    run.counters["pixels/s"] = benchmark::Counter(double(run.iterations()) * count * side * side,
                                                  benchmark::Counter::kIsRate);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int count : {1000, 10000, 100000})
        for (int side : {16, 32, 64}) b->Args({count, side});
    b->Unit(benchmark::kMillisecond);
}

void Plain(benchmark::State& s) { drawQuads(s, Kind::Plain); }
void Tinted(benchmark::State& s) { drawQuads(s, Kind::Tinted); }
void Rotated(benchmark::State& s) { drawQuads(s, Kind::Rotated); }

}  // namespace

BENCHMARK(Plain)->Apply(sizes);
BENCHMARK(Tinted)->Apply(sizes);
BENCHMARK(Rotated)->Apply(sizes);

BENCHMARK_MAIN();
