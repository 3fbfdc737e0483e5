// Sprites through the whole engine: N animated sprites (a 4-frame 26 × 37 sheet made in code)
// move with their velocity and bounce at the edges of a 960 × 540 game, in one state with the
// game's one camera. Each frame is one update step, one engine draw (the state drawn into the
// camera's batches, the batches into the camera's display list) and one render of the stage,
// presented in a window with vertical sync off: by the GL renderer, or by the CPU rasteriser
// into a bitmap that is then copied to the window. The frame ends with glFinish, since a
// software GL driver draws on threads of its own.
//
// Per frame the program records the wall time and the main thread's processor time of each
// phase (the thread's own clock, so the driver's threads do not count), and prints the means,
// the median and 95th percentile of the frame's wall time and the processor time per sprite.
// With the GL renderer it then draws the same scene with the simplest correct raw GL loop (one
// buffer, one draw call a frame, no engine) in the same window, and prints the engine's frame
// rate as a share of that loop's. Start-up (making the game and its state, then the first frame
// presented) is timed apart; the first count's row also gives the time since the process began.
//
//   SpriteBench [--renderer cpu|gl|both] [--counts 1000,10000,50000] [--seconds 2 | --frames N]
//               [--warmup 0.5] [--snapshot file.png]   (the last frame of the last count: the
//                                                        CPU one into file.png, the GL one into
//                                                        file.png.gl.png)
//               [--effects N]   (N pass-through post-process effects chained over the GL runs)
//
// The runs need a display (an Xvfb server with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software GL);
// without one they are skipped with a message.
#include <SDL.h>
#include <epoxy/gl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "bench/EngineBench.h"
#include "platform/Lib.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/AssetType.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/CpuRenderer.h"
#include "platform/window/Window.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/effects/postprocess/PostProcess.h"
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

// The calling thread's processor time in milliseconds.
double threadMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds since the process began (the kernel's start time has a resolution of one clock tick).
double processAgeMillis() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buffer[1024] = {};
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = 0;
    const char* p = std::strrchr(buffer, ')');
    if (!p) return -1;
    // Field 22 (starttime); the text after ")" starts at field 3.
    unsigned long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q; ++q)
        if (*q == ' ' && ++field == 22) {
            start = std::strtoull(q + 1, nullptr, 10);
            break;
        }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return nowMs - double(start) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

struct Frames {
    std::vector<double> wall;     // each timed frame's wall time, ms
    double allocations = 0;       // operator new calls per timed frame
    double update = 0, draw = 0, render = 0;  // main-thread processor time, ms, summed
    std::size_t count() const { return wall.size(); }
    double percentile(double p) const {
        if (wall.empty()) return 0;
        std::vector<double> sorted = wall;
        std::sort(sorted.begin(), sorted.end());
        const auto at = std::size_t(p * double(sorted.size() - 1) + 0.5);
        return sorted[std::min(at, sorted.size() - 1)];
    }
};

struct Timing {
    double warmup = 0.5;
    double seconds = 2;
    int32_t frames = 0;  // when above 0, this many frames instead of `seconds`
};

Timing g_timing;

// Untimed frames for the warm-up, then timed ones.
template <class Frame>
Frames runFrames(Frame&& frame) {
    auto warm = Clock::now();
    while (millisSince(warm) < g_timing.warmup * 1000) {
        double ignored[3];
        frame(ignored);
    }
    Frames out;
    out.wall.reserve(100000);
    const int64_t allocationsBefore = bench::allocations();
    auto start = Clock::now();
    auto more = [&] {
        if (g_timing.frames > 0) return out.count() < std::size_t(g_timing.frames);
        return out.count() < 3 || millisSince(start) < g_timing.seconds * 1000;
    };
    while (more()) {
        double phases[3];
        auto t0 = Clock::now();
        frame(phases);
        out.wall.push_back(millisSince(t0));
        out.update += phases[0];
        out.draw += phases[1];
        out.render += phases[2];
    }
    out.allocations = double(bench::allocations() - allocationsBefore) / double(out.count());
    return out;
}

// One engine frame: update, draw, render and present, each phase on the thread's clock.
template <class Render>
void engineFrame(voruda::VorGame& game, Render& render, double (&phases)[3]) {
    // One event, as the platform runs a frame: what it lets go of is freed at its end.
    const runtime::DeferredRelease::Call event;
    double c0 = threadMillis();
    game.update();
    double c1 = threadMillis();
    game.draw();
    double c2 = threadMillis();
    render();
    double c3 = threadMillis();
    phases[0] = c1 - c0;
    phases[1] = c2 - c1;
    phases[2] = c3 - c2;
}

int32_t g_fakeNow = 0;
std::string g_snapshot;
int32_t g_effects = 0;

// The one text asset of the effects: a fragment shader that passes the picture through.
class SpriteBenchShaders : public platform::assets::AssetLibrary {
public:
    static constexpr const char* kId = "passThrough";
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override { return id == kId; }
    std::optional<std::string> getText(const std::string& id) override {
        if (id != kId) return std::nullopt;
        return std::string("varying vec2 vTexCoord;\nuniform sampler2D uImage0;\n"
                           "void main() { gl_FragColor = vec4(texture2D(uImage0, vTexCoord).rgb, 1.0); }\n");
    }
};

// Chains g_effects pass-through effects over the game (GL runs only).
void addEffects() {
    if (g_effects <= 0) return;
    platform::assets::Assets::registerLibrary("default", runtime::make<SpriteBenchShaders>());
    for (int32_t i = 0; i < g_effects; ++i)
        voruda::VorG::addPostProcess(runtime::make<voruda::effects::postprocess::PostProcess>(
            std::string(SpriteBenchShaders::kId)));
}
bool g_firstRun = true;

struct Startup {
    double create = 0;      // the game and its state made (the state's members added)
    double firstFrame = 0;  // from the start of making the game to the first frame presented
    double sinceProcessStart = -1;
};

runtime::Ref<voruda::VorGame> startGame() {
    voruda::VorObject::initStatics();
    voruda::VorG::initStatics();
    auto game = runtime::make<voruda::VorGame>(kViewWidth, kViewHeight, &BenchState::staticClassInfo(), 1.0, 60, 60,
                                               true, false);
    game->getTimer = [] { return g_fakeNow; };
    platform::Lib::get_current()->addChild(game);
    return game;
}

// Makes the game, then runs its first frame (the state is created on the first update).
template <class Render>
runtime::Ref<voruda::VorGame> startTimed(Render& render, Startup& startup) {
    auto t0 = Clock::now();
    auto game = startGame();
    game->update();
    startup.create = millisSince(t0);
    game->draw();
    render();
    startup.firstFrame = millisSince(t0);
    if (g_firstRun) startup.sinceProcessStart = processAgeMillis();
    g_firstRun = false;
    return game;
}

void stopGame(const runtime::Ref<voruda::VorGame>& game) {
    if (game->_state) game->_state->destroy();
    voruda::VorG::initStatics();
    platform::assets::Assets::reset();
    platform::Lib::reset();
}

// The bound framebuffer after the last frame, bottom-up RGBA turned into ARGB rows.
runtime::Ref<platform::display::BitmapData> readBack() {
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

void swapWindow() { SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow()); }

// ---- The raw GL reference ----

GLuint compileRaw(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same scene by the simplest correct loop: the sprites' motion, bounce and animation in a
// plain array, six corners a sprite into one buffer, one draw call a frame.
Frames runRaw(int32_t count) {
    struct Sprite {
        float x, y, vx, vy;
        float fps, elapsed;
        int32_t frame;
    };
    uint32_t seed = 12345;
    auto next = [&seed](int32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
    };
    std::vector<Sprite> sprites(static_cast<std::size_t>(count));
    for (Sprite& s : sprites) {
        s.x = float(next(kViewWidth - kFrameWidth));
        s.y = float(next(kViewHeight - kFrameHeight));
        s.fps = float(8 + next(8));
        s.frame = next(kFrames);
        s.elapsed = 0;
        s.vx = float(next(241) - 120);
        s.vy = float(next(241) - 120);
    }
    auto sheet = makeSheet();
    const int32_t sw = sheet->get_width(), sh = sheet->get_height();
    std::vector<uint8_t> rgba(std::size_t(sw) * std::size_t(sh) * 4);
    for (int32_t i = 0; i < sw * sh; ++i) {
        const uint32_t p = sheet->pixelData()[i];
        const uint32_t a = p >> 24;
        auto pre = [a](uint32_t c) { return uint8_t((c * a + 127) / 255); };
        rgba[4 * std::size_t(i)] = pre((p >> 16) & 0xFF);
        rgba[4 * std::size_t(i) + 1] = pre((p >> 8) & 0xFF);
        rgba[4 * std::size_t(i) + 2] = pre(p & 0xFF);
        rgba[4 * std::size_t(i) + 3] = uint8_t(a);
    }
    GLuint texture = 0, buffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &buffer);
    const char* vs = "#version 120\nattribute vec2 aPos; attribute vec2 aUv; varying vec2 vUv;\n"
                     "void main() { vec2 n = aPos / vec2(960.0, 540.0) * 2.0 - 1.0;\n"
                     "  gl_Position = vec4(n.x, -n.y, 0.0, 1.0); vUv = aUv; }\n";
    const char* fs = "#version 120\nuniform sampler2D uTex; varying vec2 vUv;\n"
                     "void main() { gl_FragColor = texture2D(uTex, vUv); }\n";
    GLuint program = glCreateProgram();
    GLuint v = compileRaw(GL_VERTEX_SHADER, vs), f = compileRaw(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "aUv");
    glLinkProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kViewWidth, kViewHeight);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    std::vector<float> vertices(sprites.size() * 24);
    const float dt = 1.0f / 60;
    const float fu = float(kFrameWidth) / float(sw);
    Frames frames = runFrames([&](double (&phases)[3]) {
        double c0 = threadMillis();
        float* out = vertices.data();
        for (Sprite& s : sprites) {
            s.x += s.vx * dt;
            s.y += s.vy * dt;
            if (s.x < 0) { s.x = 0; s.vx = std::fabs(s.vx); }
            else if (s.x > kViewWidth - kFrameWidth) { s.x = kViewWidth - kFrameWidth; s.vx = -std::fabs(s.vx); }
            if (s.y < 0) { s.y = 0; s.vy = std::fabs(s.vy); }
            else if (s.y > kViewHeight - kFrameHeight) { s.y = kViewHeight - kFrameHeight; s.vy = -std::fabs(s.vy); }
            s.elapsed += dt;
            if (s.elapsed >= 1 / s.fps) {
                s.elapsed -= 1 / s.fps;
                s.frame = (s.frame + 1) % kFrames;
            }
            const float x0 = s.x, y0 = s.y, x1 = s.x + kFrameWidth, y1 = s.y + kFrameHeight;
            const float u0 = float(s.frame) * fu, u1 = u0 + fu;
            const float quad[24] = {x0, y0, u0, 0, x1, y0, u1, 0, x1, y1, u1, 1,
                                    x0, y0, u0, 0, x1, y1, u1, 1, x0, y1, u0, 1};
            out = std::copy(quad, quad + 24, out);
        }
        double c1 = threadMillis();
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(sprites.size() * 6));
        swapWindow();
        glFinish();
        double c2 = threadMillis();
        phases[0] = c1 - c0;
        phases[1] = 0;
        phases[2] = c2 - c1;
    });
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glDisable(GL_BLEND);
    return frames;
}

// ---- Output ----

void printHeader() {
    std::printf("| renderer | sprites | create ms | first frame ms | update cpu ms | draw cpu ms | render cpu ms |"
                " main-thread µs/sprite | frame median ms | frame p95 ms | frames/s | raw GL frames/s |"
                " share of raw | allocations/frame | frames timed |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
}

void printRow(const char* renderer, int32_t count, const Startup& start, const Frames& f, const Frames* raw) {
    const double n = double(f.count());
    const double u = f.update / n, d = f.draw / n, r = f.render / n;
    const double median = f.percentile(0.5);
    const double fps = 1000 / median;
    char first[64];
    if (start.sinceProcessStart >= 0)
        std::snprintf(first, sizeof first, "%.0f (%.0f since process start)", start.firstFrame,
                      start.sinceProcessStart);
    else
        std::snprintf(first, sizeof first, "%.0f", start.firstFrame);
    char rawText[64] = "–", share[32] = "–";
    if (raw) {
        const double rawFps = 1000 / raw->percentile(0.5);
        std::snprintf(rawText, sizeof rawText, "%.1f", rawFps);
        std::snprintf(share, sizeof share, "%.2f", fps / rawFps);
    }
    std::printf("| %s | %d | %.0f | %s | %.2f | %.2f | %.2f | %.3f | %.2f | %.2f | %.1f | %s | %s | %.1f | %zu |\n",
                renderer, count, start.create, first, u, d, r, count > 0 ? (u + d + r) * 1000 / count : 0.0, median,
                f.percentile(0.95), fps, rawText, share, f.allocations, f.count());
    std::fflush(stdout);
}

// Copies a CPU-rendered frame into the window: one texture upload and one blit, then the swap.
class Presenter {
public:
    Presenter() {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kViewWidth, kViewHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    ~Presenter() {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    void present(const platform::display::BitmapData& frame) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        // ARGB words are B, G, R, A bytes in memory on this little-endian machine.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kViewWidth, kViewHeight, GL_BGRA, GL_UNSIGNED_BYTE, frame.pixelData());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Row 0 of the bitmap is the top of the window.
        glBlitFramebuffer(0, 0, kViewWidth, kViewHeight, 0, kViewHeight, kViewWidth, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        swapWindow();
        glFinish();
    }

private:
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
};

void runCpu(int32_t count) {
    g_spriteCount = count;
    bench::onGlWindow(kViewWidth, kViewHeight, "SpriteBench", [&](auto, platform::window::Window& window) {
        auto target = runtime::make<platform::display::BitmapData>(kViewWidth, kViewHeight, false, 0xFF000000u);
        platform::render::CpuRenderer renderer(*target);
        Presenter presenter;
        auto render = [&] {
            window.stage()->renderTo(renderer);
            presenter.present(*target);
        };
        Startup start;
        auto game = startTimed(render, start);
        Frames frames = runFrames([&](double (&phases)[3]) { engineFrame(*game, render, phases); });
        printRow("CPU", count, start, frames, nullptr);
        if (!g_snapshot.empty()) bench::writePng(*target, g_snapshot);
        stopGame(game);
    });
}

void runGl(int32_t count) {
    g_spriteCount = count;
    bench::onGlWindow(kViewWidth, kViewHeight, "SpriteBench", [&](auto render, platform::window::Window& window) {
        Startup start;
        auto game = startTimed(render, start);
        addEffects();
        Frames frames = runFrames([&](double (&phases)[3]) { engineFrame(*game, render, phases); });
        if (!g_snapshot.empty()) {
            window.stage()->renderTo(window.renderer());
            bench::writePng(*readBack(), g_snapshot + ".gl.png");
        }
        std::fprintf(stderr, "GL %d: %lld draw calls and %lld clears in the last frame\n", count,
                     static_cast<long long>(window.renderer().drawCalls()),
                     static_cast<long long>(window.renderer().clears()));
        stopGame(game);
        Frames raw = runRaw(count);
        if (!g_snapshot.empty()) bench::writePng(*readBack(), g_snapshot + ".raw.png");
        const std::string label =
            g_effects > 0 ? "GL, " + std::to_string(g_effects) + (g_effects == 1 ? " effect" : " effects") : "GL";
        printRow(label.c_str(), count, start, frames, &raw);
    });
}

}  // namespace

int main(int argc, char** argv) {
    // The timing options first; the rest are the benchmarks' shared ones.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 < argc && option == "--warmup") g_timing.warmup = std::atof(argv[++i]);
        else if (i + 1 < argc && option == "--frames") g_timing.frames = std::atoi(argv[++i]);
        else if (i + 1 < argc && option == "--effects") g_effects = std::atoi(argv[++i]);
        else rest.push_back(argv[i]);
    }
    bench::Options options;
    options.counts = {1000, 10000, 50000};
    if (!options.parse(int(rest.size()), rest.data())) return 2;
    g_timing.seconds = options.seconds;
    g_snapshot = options.snapshot;
    const std::string& which = options.renderer;
    if (!platform::window::Window::displayAvailable()) {
        std::fprintf(stderr, "no display: nothing run\n");
        return 0;
    }
    printHeader();
    try {
        if (which == "gl" || which == "both")
            for (int32_t n : options.counts) runGl(n);
        if (which == "cpu" || which == "both")
            for (int32_t n : options.counts) runCpu(n);
    } catch (const runtime::Exception& e) {
        std::fprintf(stderr, "%s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
