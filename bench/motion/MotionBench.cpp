// One update step of a tween manager holding N motion tweens of one kind, each moving an object
// of its own: linear, quadratic, cubic and circular motions, a linear path of 16 points and a
// quadratic path of 17 points (a quadratic path needs an odd count). The runs last far longer
// than the steps timed, so every tween is active throughout. Prints microseconds per step and
// nanoseconds per tween. Plain timing program; the tweens are made before the clock starts.
//
//   MotionBench [--counts 1000,10000] [--steps 200]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/EngineBench.h"
#include "runtime/Ref.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/math/VorPoint.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::VorObject;
using voruda::tweens::VorTweenManager;
using Objects = std::vector<runtime::Ref<VorObject>>;

// Far longer than the steps timed: no tween finishes during a run.
constexpr double kDuration = 1000;
constexpr double kStep = 1.0 / 60;

VorTweenManager::Points pathPoints(int32_t count, int32_t seed) {
    VorTweenManager::Points points;
    for (int32_t i = 0; i < count; ++i)
        points.push_back(voruda::math::VorPoint::get(i * 20.0, 100 + 50 * std::sin(seed + i * 0.7)));
    return points;
}

struct Kind {
    const char* name;
    std::function<void(VorTweenManager&, const runtime::Ref<VorObject>&, int32_t)> add;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"linear motion",
         [](VorTweenManager& m, const runtime::Ref<VorObject>& o, int32_t i) {
             m.linearMotion(o, i, 0, i + 300, 200, kDuration);
         }},
        {"quad motion",
         [](VorTweenManager& m, const runtime::Ref<VorObject>& o, int32_t i) {
             m.quadMotion(o, i, 0, i + 150, 300, i + 300, 0, kDuration);
         }},
        {"cubic motion",
         [](VorTweenManager& m, const runtime::Ref<VorObject>& o, int32_t i) {
             m.cubicMotion(o, i, 0, i + 100, 300, i + 200, -300, i + 300, 0, kDuration);
         }},
        {"circular motion",
         [](VorTweenManager& m, const runtime::Ref<VorObject>& o, int32_t i) {
             m.circularMotion(o, 200, 200, 50 + i % 100, i % 360, i % 2 == 0, kDuration);
         }},
        {"linear path (16)",
         [](VorTweenManager& m, const runtime::Ref<VorObject>& o, int32_t i) {
             m.linearPath(o, pathPoints(16, i), kDuration);
         }},
        {"quad path (17)",
         [](VorTweenManager& m, const runtime::Ref<VorObject>& o, int32_t i) {
             m.quadPath(o, pathPoints(17, i), kDuration);
         }},
    };
    return all;
}

void run(const Kind& kind, int32_t count, int32_t steps) {
    auto manager = runtime::make<VorTweenManager>();
    Objects objects;
    for (int32_t i = 0; i < count; ++i) {
        objects.push_back(runtime::make<VorObject>());
        kind.add(*manager, objects.back(), i);
    }
    // The first update starts every tween; a few more warm the caches.
    for (int32_t i = 0; i < 5; ++i) manager->update(kStep);
    auto start = Clock::now();
    for (int32_t i = 0; i < steps; ++i) manager->update(kStep);
    double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / steps;
    std::printf("%-18s %7d %12.1f %10.1f\n", kind.name, count, us, us * 1000 / count);
    manager->clear();
    manager->destroy();
    for (auto& o : objects) o->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int32_t> counts = {1000, 10000};
    int32_t steps = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--counts") == 0)
            counts = bench::parseCounts(argv[i + 1]);
        else if (std::strcmp(argv[i], "--steps") == 0)
            steps = std::atoi(argv[i + 1]);
    }
    if (steps <= 0) steps = 1;
    voruda::registerEngineClasses();
    voruda::VorG::initStatics();
    std::printf("%-18s %7s %12s %10s\n", "kind", "tweens", "us/step", "ns/tween");
    for (const auto& kind : kinds())
        for (int32_t count : counts)
            if (count > 0) run(kind, count, steps);
    voruda::VorG::initStatics();
    return 0;
}
