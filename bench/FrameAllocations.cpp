// Heap allocations and time per rendered frame of a static display list: 1,000 sprites (each a
// Sprite holding a Bitmap of one shared 24 × 24 picture), in ten container sprites, over a
// solid background rectangle, a vector circle and one drawTiles list of 1,000 tiles (what an
// engine camera draws), nothing changing between frames. Rendered by the CPU renderer into a
// 960 × 540 bitmap and, when a display can be opened, by the GL renderer into a window of that
// size (each frame finished with glFinish). Every operator new of the frame is counted. Under GL
// an unchanged frame is not drawn again, so two more GL rows move something every frame: one
// container of the scene, and a stage holding only a 2 × 2 rectangle.
//
//   FrameAllocations [--frames N]
//
// Prints one table row per renderer: allocations per frame (after a few warm-up frames) and the
// mean frame time.
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilesheet.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/CpuRenderer.h"
#include "platform/window/Window.h"
#include "runtime/Ref.h"
#include "bench/CountingAllocator.h"


namespace {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Shape;
using platform::display::Sprite;
using platform::display::Stage;
using platform::display::Tilesheet;

constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 540;
constexpr int32_t kSprites = 1000;

runtime::Ref<BitmapData> picture() {
    auto b = runtime::make<BitmapData>(24, 24, true, 0u);
    for (int32_t y = 2; y < 22; ++y)
        for (int32_t x = 2; x < 22; ++x)
            b->setPixel32(x, y, (uint32_t(120 + 5 * x) << 24) | uint32_t(y * 11) << 16 | 0x40A0u);
    return b;
}

void buildScene(Stage& stage) {
    auto background = runtime::make<Shape>();
    background->get_graphics()->beginFill(0x203040);
    background->get_graphics()->drawRect(0, 0, kWidth, kHeight);
    background->get_graphics()->endFill();
    stage.addChild(background);

    auto circle = runtime::make<Shape>();
    circle->get_graphics()->beginFill(0xE08020, 0.8);
    circle->get_graphics()->drawCircle(480, 270, 60);
    circle->get_graphics()->endFill();
    stage.addChild(circle);

    auto shared = picture();
    for (int32_t group = 0; group < 10; ++group) {
        auto holder = runtime::make<Sprite>();
        holder->set_y(group * 50);
        for (int32_t i = 0; i < kSprites / 10; ++i) {
            auto sprite = runtime::make<Sprite>();
            sprite->addChild(runtime::make<Bitmap>(shared));
            sprite->set_x((i * 37) % (kWidth - 24));
            sprite->set_y((i * 13) % 30);
            holder->addChild(sprite);
        }
        stage.addChild(holder);
    }

    auto sheet = runtime::make<Tilesheet>(shared);
    sheet->addTileRect(platform::geom::Rectangle(0, 0, 24, 24));
    std::vector<double> records;
    for (int32_t i = 0; i < kSprites; ++i) {
        records.push_back((i * 53) % kWidth);
        records.push_back((i * 29) % kHeight);
        records.push_back(0);
    }
    auto tiles = runtime::make<Shape>();
    tiles->get_graphics()->drawTiles(sheet, records);
    stage.addChild(tiles);
}

template <class Frame>
void measure(const char* name, int32_t frames, Frame frame) {
    for (int32_t i = 0; i < 3; ++i) frame();  // warm-up: textures, images, kept buffers
    const int64_t before = bench::allocations();
    const auto started = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < frames; ++i) frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const double perFrame = double(bench::allocations() - before) / frames;
    std::printf("| %s | %d | %.1f | %.2f |\n", name, frames, perFrame, ms / frames);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int32_t frames = 50;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));

    std::printf("| renderer | frames | allocations per frame | frame ms |\n|---|---|---|---|\n");
    {
        auto stage = runtime::make<Stage>(kWidth, kHeight, 0x000000u);
        buildScene(*stage);
        auto target = runtime::make<BitmapData>(kWidth, kHeight, false, 0xFF000000u);
        platform::render::CpuRenderer renderer(*target);
        measure("CPU", frames, [&] { stage->renderTo(renderer); });
    }
    if (platform::window::Window::displayAvailable()) {
        platform::window::Window::Settings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.title = "FrameAllocations";
        auto window = std::make_unique<platform::window::Window>(settings);
        buildScene(*window->stage());
        measure("GL", frames, [&] {
            window->renderFrame();
            glFinish();
        });
        // The same scene with one container moving a pixel each frame, so that every frame is
        // drawn; then a stage holding only one small moving rectangle, the floor of a drawn frame.
        auto moved = window->stage()->getChildAt(2);
        measure("GL, drawn every frame", frames, [&] {
            moved->set_x(moved->get_x() == 0 ? 1 : 0);
            window->renderFrame();
            glFinish();
        });
        while (window->stage()->get_numChildren() > 0) window->stage()->removeChildAt(0);
        auto dot = runtime::make<Shape>();
        dot->get_graphics()->beginFill(0xFFFFFF);
        dot->get_graphics()->drawRect(0, 0, 2, 2);
        dot->get_graphics()->endFill();
        window->stage()->addChild(dot);
        measure("GL, empty stage drawn every frame", frames, [&] {
            dot->set_x(dot->get_x() == 0 ? 1 : 0);
            window->renderFrame();
            glFinish();
        });
    } else {
        std::printf("(no display: GL row skipped)\n");
    }
    return 0;
}
