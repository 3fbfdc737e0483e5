// Sprites through the whole engine: N animated sprites (a 4-frame 26 × 37 sheet made in code)
// move with their velocity and bounce at the edges of a 960 × 540 game, in one state with the
// game's one camera. Each frame is one update step, one engine draw (the state drawn into the
// camera's batches, the batches into the camera's display list) and one render of the stage:
// by the CPU rasteriser into a bitmap, or by the GL renderer into a window with vertical sync
// off (glFinish before the clock stops, since a software GL driver draws on threads of its
// own). Prints milliseconds per phase and the frames per second they add up to.
//
//   SpriteBench [--renderer cpu|gl|both] [--counts 1000,10000,100000] [--seconds 2]
//               [--snapshot file.png]   (the last frame of the last count, to check the scene:
//                                        the CPU one into file.png, the GL one into file.png.gl.png)
//
// The GL run needs a display (an Xvfb server with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software
// GL); without one it is skipped with a message.
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/EngineBench.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/CpuRenderer.h"
#include "platform/window/Window.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

namespace {

constexpr int32_t kViewWidth = 960;
constexpr int32_t kViewHeight = 540;
constexpr int32_t kFrameWidth = 26;
constexpr int32_t kFrameHeight = 37;
constexpr int32_t kFrames = 4;

using bench::Clock;
using bench::millisSince;

// Four frames side by side, each a differently coloured figure with a transparent border, so
// every drawn pixel blends.
runtime::Ref<platform::display::BitmapData> makeSheet() {
    auto sheet = runtime::make<platform::display::BitmapData>(kFrameWidth * kFrames, kFrameHeight, true, 0u);
    const uint32_t colours[kFrames] = {0xFFE04040u, 0xFF40C040u, 0xFF4060E0u, 0xFFE0C040u};
    for (int32_t f = 0; f < kFrames; ++f)
        for (int32_t y = 2; y < kFrameHeight - 2; ++y)
            for (int32_t x = 2; x < kFrameWidth - 2; ++x) {
                bool edge = x == 2 || y == 2 || x == kFrameWidth - 3 || y == kFrameHeight - 3;
                bool stripe = (y + f * 3) % 12 < 3;
                uint32_t argb = edge ? 0xFF101010u : stripe ? 0xC0FFFFFFu : colours[f];
                sheet->setPixel32(f * kFrameWidth + x, y, argb);
            }
    return sheet;
}

// A sprite that reflects its velocity off the view's edges after each motion step.
class Bouncer : public voruda::VorSprite {
public:
    void update(double elapsed) override {
        voruda::VorSprite::update(elapsed);
        if (x < 0) {
            set_x(0);
            velocity->set_x(std::fabs(velocity->x));
        } else if (x > kViewWidth - kFrameWidth) {
            set_x(kViewWidth - kFrameWidth);
            velocity->set_x(-std::fabs(velocity->x));
        }
        if (y < 0) {
            set_y(0);
            velocity->set_y(std::fabs(velocity->y));
        } else if (y > kViewHeight - kFrameHeight) {
            set_y(kViewHeight - kFrameHeight);
            velocity->set_y(-std::fabs(velocity->y));
        }
    }
};

int32_t g_spriteCount = 1000;

class BenchState : public voruda::VorState {
    RUNTIME_CLASS(BenchState)

public:
    void create() override {
        auto graphic = voruda::VorG::bitmap->add(runtime::Value(makeSheet()), false, std::string("bench_sheet"));
        graphic->persist = true;
        const runtime::Value source(graphic);
        uint32_t seed = 12345;
        auto next = [&seed](int32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int32_t i = 0; i < g_spriteCount; ++i) {
            double x = next(kViewWidth - kFrameWidth);
            double y = next(kViewHeight - kFrameHeight);
            auto sprite = runtime::make<Bouncer>(x, y);
            sprite->loadGraphic(source, true, kFrameWidth, kFrameHeight);
            sprite->animation->add("walk", std::vector<int32_t>{0, 1, 2, 3}, 8 + next(8), true);
            sprite->animation->play(std::string("walk"), true, false, next(kFrames));
            sprite->velocity->set(next(241) - 120, next(241) - 120);
            add(sprite);
        }
    }
};

runtime::ClassInfo& BenchState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("bench.BenchState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<BenchState>(i).constructor<>();
        return i;
    }();
    return info;
}

struct Split {
    double update = 0;
    double draw = 0;
    double render = 0;
    int32_t frames = 0;
};

// Runs frames of update, draw and render until `seconds` have passed (at least three frames,
// after one untimed warm-up frame).
template <class Render>
Split runFrames(voruda::VorGame& game, double seconds, Render&& render) {
    game.update();
    game.draw();
    render();
    Split split;
    auto start = Clock::now();
    while (split.frames < 3 || millisSince(start) < seconds * 1000) {
        auto t0 = Clock::now();
        game.update();
        auto t1 = Clock::now();
        game.draw();
        auto t2 = Clock::now();
        render();
        auto t3 = Clock::now();
        split.update += std::chrono::duration<double, std::milli>(t1 - t0).count();
        split.draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        split.render += std::chrono::duration<double, std::milli>(t3 - t2).count();
        ++split.frames;
    }
    return split;
}

int32_t g_fakeNow = 0;
std::string g_snapshot;

runtime::Ref<voruda::VorGame> startGame() {
    voruda::VorObject::initStatics();
    voruda::VorG::initStatics();
    auto game = runtime::make<voruda::VorGame>(kViewWidth, kViewHeight, &BenchState::staticClassInfo(), 1.0, 60, 60,
                                               true, false);
    game->getTimer = [] { return g_fakeNow; };
    platform::Lib::get_current()->addChild(game);
    return game;
}

void stopGame(const runtime::Ref<voruda::VorGame>& game) {
    if (game->_state) game->_state->destroy();
    voruda::VorG::initStatics();
    platform::assets::Assets::reset();
    platform::Lib::reset();
}

// The window's back buffer after one more render, bottom-up RGBA turned into ARGB rows.
runtime::Ref<platform::display::BitmapData> readBack(platform::window::Window& window) {
    window.stage()->renderTo(window.renderer());
    std::vector<uint8_t> rgba(size_t{kViewWidth} * kViewHeight * 4);
    glReadPixels(0, 0, kViewWidth, kViewHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> argb(size_t{kViewWidth} * kViewHeight);
    for (int32_t y = 0; y < kViewHeight; ++y)
        for (int32_t x = 0; x < kViewWidth; ++x) {
            const uint8_t* p = &rgba[(size_t(kViewHeight - 1 - y) * kViewWidth + x) * 4];
            argb[size_t(y) * kViewWidth + x] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    auto frame = runtime::make<platform::display::BitmapData>(1, 1, false, 0u);
    frame->setPixelsFrom(kViewWidth, kViewHeight, std::move(argb));
    return frame;
}

void printRow(const char* renderer, int32_t count, const Split& s) {
    double u = s.update / s.frames, d = s.draw / s.frames, r = s.render / s.frames;
    std::printf("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.1f | %d |\n", renderer, count, u, d, r, u + d + r,
                1000 / (u + d + r), s.frames);
    std::fflush(stdout);
}

void runCpu(int32_t count, double seconds) {
    g_spriteCount = count;
    bench::onCpuStage(kViewWidth, kViewHeight, [&](auto render, platform::display::BitmapData& target) {
        auto game = startGame();
        printRow("CPU", count, runFrames(*game, seconds, render));
        if (!g_snapshot.empty()) bench::writePng(target, g_snapshot);
        stopGame(game);
    });
}

void runGl(int32_t count, double seconds) {
    g_spriteCount = count;
    bench::onGlWindow(kViewWidth, kViewHeight, "SpriteBench", [&](auto render, platform::window::Window& window) {
        auto game = startGame();
        printRow("GL", count, runFrames(*game, seconds, render));
        if (!g_snapshot.empty()) bench::writePng(*readBack(window), g_snapshot + ".gl.png");
        stopGame(game);
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    options.counts = {1000, 10000, 100000};
    if (!options.parse(argc, argv)) return 2;
    g_snapshot = options.snapshot;
    const std::string& which = options.renderer;
    const std::vector<int32_t>& counts = options.counts;
    const double seconds = options.seconds;
    std::printf("| renderer | sprites | update ms | draw ms | render ms | frame ms | frames/s | frames timed |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    try {
        if (which == "cpu" || which == "both")
            for (int32_t n : counts) runCpu(n, seconds);
        if (which == "gl" || which == "both") {
            if (!platform::window::Window::displayAvailable()) {
                std::fprintf(stderr, "no display: GL run skipped\n");
            } else {
                for (int32_t n : counts) runGl(n, seconds);
            }
        }
    } catch (const runtime::Exception& e) {
        std::fprintf(stderr, "%s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
