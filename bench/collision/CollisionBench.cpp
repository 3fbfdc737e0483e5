// The pixel-exact sprite test per call: two 64 × 64 sprites whose frames overlap by 0 %, 50 %
// or 100 % (the target 64, 32 or 0 pixels to the right), unrotated and both turned by 30
// degrees (then the squares tested always overlap), through VorCollision::pixelPerfectCheck at
// tolerance 1. "hit": both frames opaque, so the first pixel
// read decides; "miss": complementary checkerboards, so both passes read every pixel of the
// overlap and find nothing. Prints microseconds per call.
//
//   CollisionBench [--seconds 1]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/util/VorBitmapDataPool.h"
#include "voruda/util/VorCollision.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 64;

// parity 0: every pixel opaque; 1 or 2: a checkerboard of the squares where (x + y) % 2 is
// parity - 1.
runtime::Ref<voruda::VorSprite> sprite(double x, int parity, double angle) {
    auto bmp = runtime::make<platform::display::BitmapData>(kSide, kSide, true, 0);
    for (int y = 0; y < kSide; ++y)
        for (int px = 0; px < kSide; ++px)
            if (parity == 0 || (px + y) % 2 == parity - 1) bmp->setPixel32(px, y, 0xFFFF8000u);
    auto s = runtime::make<voruda::VorSprite>(x, 0);
    s->loadGraphic(runtime::Value(bmp), false, 0, 0, true);
    s->set_angle(angle);
    return s;
}

double microsPerCall(double overlap, bool hit, double angle, double seconds) {
    auto contact = sprite(0, hit ? 0 : 1, angle);
    auto target = sprite(kSide * (1 - overlap), hit ? 0 : 2, angle);
    bool result = voruda::util::VorCollision::pixelPerfectCheck(contact, target);
    long calls = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < 100; ++i) result ^= voruda::util::VorCollision::pixelPerfectCheck(contact, target);
        calls += 100;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    if (result && calls < 0) std::puts("");  // keeps the calls from being optimised away
    return elapsed * 1e6 / double(calls);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[++i]);
    voruda::VorG::initStatics();
    voruda::util::VorCollision::reset();
    std::printf("| rotation | frames overlap | pixels | hit µs/call | miss µs/call |\n|---|---|---|---|---|\n");
    for (double angle : {0.0, 30.0}) {
        for (double overlap : {0.0, 0.5, 1.0}) {
            double hit = microsPerCall(overlap, true, angle, seconds);
            double miss = microsPerCall(overlap, false, angle, seconds);
            std::printf("| %s | %.0f %% | %d | %.2f | %.2f |\n", angle == 0 ? "none" : "30°", overlap * 100,
                        int(kSide * kSide * overlap), hit, miss);
        }
    }
    voruda::util::VorBitmapDataPool::clear();
    voruda::VorG::initStatics();
    return 0;
}
