// The text sprite's picture: one regeneration of a wrapped text of 40 or 400 characters in the
// embedded pixel font at size 8, without border and with each border style at border size 1
// and 2; and a typewriter run, one character added per step over 400 steps, each step measured
// (which regenerates), as a speech panel types its line.
//
//   TextBench [--benchmark_filter=...]   (Google Benchmark's options)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/text/FontRegistry.h"
#include "runtime/Resources.h"
#include "voruda/VorG.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextBorderStyle.h"

namespace {

using voruda::text::VorText;
using voruda::text::VorTextBorderStyle;

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    voruda::VorG::initStatics();
    assets::registerEmbeddedResources();
    auto bytes = runtime::Resources::require("voruda/fonts/pixelsmall.ttf");
    platform::text::FontRegistry::add("Pixel Small",
                                      std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()),
                                      platform::text::FontStyle::REGULAR);
}

std::string words(std::size_t length) {
    const std::string source = "The witness said nothing of the night before, and the clerk wrote it down. ";
    std::string out;
    while (out.size() < length) out += source;
    return out.substr(0, length);
}

// range(0): characters; range(1): border style index; range(2): border size.
void regeneration(benchmark::State& state) {
    setUp();
    auto text = runtime::make<VorText>(0, 0, 200, words(std::size_t(state.range(0))));
    text->setBorderStyle(VorTextBorderStyle(state.range(1)), voruda::util::VorColor(0xFF000000u),
                         double(state.range(2)));
    text->get_width();
    for (auto _ : state) {
        text->_regen = true;
        text->regenGraphic();
    }
    text->destroy();
}
BENCHMARK(regeneration)
    ->ArgNames({"chars", "style", "size"})
    ->ArgsProduct({{40, 400}, {0, 1, 2, 3}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

void typewriter(benchmark::State& state) {
    setUp();
    const std::string line = words(400);
    for (auto _ : state) {
        auto text = runtime::make<VorText>(0, 0, 200);
        for (std::size_t n = 1; n <= line.size(); ++n) {
            text->set_text(line.substr(0, n));
            benchmark::DoNotOptimize(text->get_width());
        }
        text->destroy();
    }
}
BENCHMARK(typewriter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
