// Quads per second of the CPU rasteriser: Args are (quad count, quad side in pixels), in the
// three kinds a game frame draws: plain, tinted (colour multipliers and alpha) and rotated.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/QuadScene.h"
#include "platform/display/BitmapData.h"
#include "platform/render/CpuRasteriser.h"

namespace {

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::render::CpuRasteriser;
using platform::render::RasterState;

using bench::Kind;

// The target, source and placements are made before the timed loop, so their cost is left out. The
// target is not cleared between passes: each pass draws over the last one's pixels.
void drawQuads(benchmark::State& run, Kind kind) {
    const int count = static_cast<int>(run.range(0));
    const int side = static_cast<int>(run.range(1));
    auto target = runtime::make<BitmapData>(1280, 720, true, 0xFF203040u);
    auto source = bench::quadSource(side);
    std::vector<Matrix> matrices = bench::quadPlacements(count, side, kind);
    RasterState state;
    state.color = bench::quadColor(kind);
    for (auto _ : run) {
        for (const Matrix& m : matrices)
            CpuRasteriser::drawQuad(*target, *source, source->get_rect(), m, state);
        // Makes the pixel pointer count as used, so the compiler cannot drop the drawing as having
        // no effect.
        benchmark::DoNotOptimize(target->pixelData());
    }
    run.SetItemsProcessed(run.iterations() * count);
    // Counts the nominal area, whatever part of a quad lands on the target: 1000 quads of side 16
    // are 256,000 pixels a pass. Converting to double first keeps the product from overflowing an
    // integer.
    run.counters["pixels/s"] = benchmark::Counter(double(run.iterations()) * count * side * side,
                                                  benchmark::Counter::kIsRate);
}

// Three counts by three sides give nine runs for each kind.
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
