#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "app/ApplicationMain.h"
#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "tests/support/EndingRun.h"
#include "tests/support/FakeClock.h"

namespace testsupport {

// The program's window (the size, rate, colour, flags and title main opens it with) on the
// platform's loop, for an ending run. By default on a fake clock, which moves to the loop's next
// frame whatever frame rate the focus gives it, and drawing nothing per frame: the run draws
// where it looks, since a GL frame at every step under the sanitizers would take minutes.
// `drawsEveryFrame` keeps the window's own drawing (every frame through the GL renderer, as the
// program draws), `steadyClock` the platform's clock, waited for in real time.
class EndingWindowHost final : public EndingRun::Host {
public:
    struct Options {
        bool drawsEveryFrame = false;
        bool steadyClock = false;
    };

    EndingWindowHost() : EndingWindowHost(Options()) {}
    explicit EndingWindowHost(Options options) : options_(options) {
        if (!options_.steadyClock) platform::Loop::setClock(clock_.function());
        platform::window::Window::Settings settings;
        settings.width = app::ApplicationMain::WINDOW_WIDTH;
        settings.height = app::ApplicationMain::WINDOW_HEIGHT;
        settings.frameRate = app::ApplicationMain::FRAME_RATE;
        settings.background = app::ApplicationMain::BACKGROUND;
        settings.flags = app::ApplicationMain::WINDOW_FLAGS;
        settings.title = app::ApplicationMain::TITLE;
        window_ = std::make_unique<platform::window::Window>(settings);
        if (!options_.drawsEveryFrame) window_->loop().setRenderFunction([](platform::display::Stage&) {});
    }
    ~EndingWindowHost() override {
        window_.reset();
        platform::Loop::reset();
    }

    runtime::Ref<platform::display::Stage> stage() override { return window_->stage(); }
    void frame() override {
        auto& loop = window_->loop();
        const int64_t target = loop.frameCount() + 1;
        if (loop.timeToNextFrame() == 0) window_->step();
        while (loop.frameCount() < target) {
            const double wait = std::max(loop.timeToNextFrame(), options_.steadyClock ? 0.0 : 0.001);
            if (options_.steadyClock)
                std::this_thread::sleep_for(std::chrono::microseconds(int64_t(1000 * wait)));
            else
                clock_.advance(wait);
            window_->step();
        }
    }
    // The stage drawn by the GL renderer, read back before anything presents it.
    runtime::Ref<platform::display::BitmapData> render() {
        auto& stage = window_->stage();
        stage->renderTo(window_->renderer());
        return platform::gl::GlRenderer::readFramebuffer(stage->get_stageWidth(), stage->get_stageHeight());
    }
    platform::window::Window& window() { return *window_; }

private:
    Options options_;
    FakeClock clock_;
    std::unique_ptr<platform::window::Window> window_;
};

}  // namespace testsupport
