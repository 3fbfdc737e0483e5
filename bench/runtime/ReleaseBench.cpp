// Letting go of many objects inside one event against outside any (immediate release): N sprites
// made beforehand and let go of at once, and an event that makes and lets go of N points. Prints
// the wall time and the peak resident memory the release adds over what the process held before
// it (the kernel's high-water mark, reset just before). For instructions, count the release
// alone under callgrind, the sprites and the points in a run each:
//
//   valgrind --tool=callgrind --toggle-collect='*releaseSprites*'
//       build/bench/bench/ReleaseBench --sprites 10000 --points 0 --event 1
//   valgrind --tool=callgrind --toggle-collect='*churnPoints*'
//       build/bench/bench/ReleaseBench --sprites 0 --points 100000 --event 1
//
//   ReleaseBench [--sprites 10000] [--points 100000] [--event 1|0]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/DeferredRelease.h"
#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorPoint.h"

namespace {

using Clock = std::chrono::steady_clock;

// The process's resident memory now and its peak since the last reset, in KiB.
long statusKib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Result {
    double ms;
    long peakOverKib;
};

template <class Release>
Result measure(Release&& release) {
    resetPeak();
    const long before = statusKib("VmRSS");
    const auto start = Clock::now();
    release();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {ms, statusKib("VmHWM") - before};
}

[[gnu::noinline]] void releaseSprites(std::vector<runtime::Ref<voruda::VorSprite>>& sprites, bool event) {
    if (event) {
        const runtime::DeferredRelease::Call call;
        sprites.clear();
    } else {
        sprites.clear();
    }
}

// Makes and lets go of that many points. Its name is not the counted one's: callgrind's
// --toggle-collect switches the count at every entry of a function it names, so a counted
// function's own helper named after it would switch it off again.
[[gnu::noinline]] double makeAndDrop(int32_t count) {
    double sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto p = runtime::make<voruda::math::VorPoint>(i, -i);
        sum += p->x;
    }
    return sum;
}

[[gnu::noinline]] void churnPoints(int32_t count, bool event) {
    volatile double kept = 0;
    if (event) {
        const runtime::DeferredRelease::Call call;
        kept = makeAndDrop(count);
    } else {
        kept = makeAndDrop(count);
    }
    (void)kept;
}

}  // namespace

int main(int argc, char** argv) {
    int32_t sprites = 10000;
    int32_t points = 100000;
    bool event = true;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sprites") sprites = std::atoi(argv[i + 1]);
        else if (option == "--points") points = std::atoi(argv[i + 1]);
        else if (option == "--event") event = std::atoi(argv[i + 1]) != 0;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // The points first, so that the memory they take is new to the process.
    const Result p = measure([&] { churnPoints(points, event); });
    std::vector<runtime::Ref<voruda::VorSprite>> made;
    made.reserve(std::size_t(sprites));
    for (int32_t i = 0; i < sprites; ++i) made.push_back(runtime::make<voruda::VorSprite>(i, i));
    const Result s = measure([&] { releaseSprites(made, event); });
    std::printf("| release | sprites | ms | peak KiB over | points | ms | peak KiB over |\n|---|---|---|---|---|---|---|\n");
    std::printf("| %s | %d | %.2f | %ld | %d | %.2f | %ld |\n", event ? "in an event" : "immediate", sprites, s.ms,
                s.peakOverKib, points, p.ms, p.peakOverKib);
    std::printf("pending after: %zu\n", runtime::DeferredRelease::pending());
    return 0;
}
