/*
 * Drives a stage by hand: time moves only when advance() or runFrames() moves it, and each step
 * polls the loop, which may then call the render function set in the constructor. That function
 * keeps its picture in lastFrame_, while render() draws on request and leaves both the clock and
 * lastFrame_ alone. Input methods pass straight to the stage without moving the clock or polling.
 */
#include "platform/headless/HeadlessStage.h"

#include <algorithm>

#include "platform/render/CpuRenderer.h"

namespace platform::headless {

HeadlessStage::HeadlessStage(int32_t width, int32_t height, uint32_t color)
    : stage_(runtime::make<display::Stage>(width, height, color)), loop_(stage_) {
    // This clock and the render function below capture this, which is why the class can't be
    // copied and the destructor takes the clock away.
    Loop::setClock([this] { return time_; });
    loop_.setRenderFunction([this](display::Stage& stage) {
        const int32_t width = std::max(1, stage.get_stageWidth());
        // prepare() comes first in the test, so it runs on each frame, even while there is no
        // picture to keep.
        const int32_t height = std::max(1, stage.get_stageHeight());
        // A frame that would draw the last picture again keeps it.
        if (!frames_.prepare(stage, false, width, height) && lastFrame_) return;
        // A new bitmap for each drawn frame, so whoever still holds the previous one keeps its
        // picture unchanged. Sizes are held at one or above, and the colour gets full alpha:
        // 0xFFFFFF becomes 0xFFFFFFFF.
        auto frame = runtime::make<display::BitmapData>(width, height, false, 0xFF000000u | stage.get_color());
        render::CpuRenderer renderer(*frame);
        frames_.draw(renderer);
        lastFrame_ = frame;
    });
}

HeadlessStage::~HeadlessStage() {
    Loop::setClock(nullptr);
    // A test's listener that captures the stage or its children would keep the tree alive
    // in a cycle; the stage's listeners go with the headless stage.
    stage_->removeAllEventListeners();
}

int32_t HeadlessStage::advance(double milliseconds) {
    int64_t before = loop_.frameCount();
    double end = time_ + milliseconds;
    while (time_ < end) {
        // The last step is cut to land on the end: 2.5 ms from zero polls at 1, 2 and 2.5. Zero or
        // negative time polls nothing.
        time_ = std::min(end, time_ + 1);
        loop_.poll();
    }
    return static_cast<int32_t>(loop_.frameCount() - before);
}

void HeadlessStage::runFrames(int32_t count) {
    int64_t target = loop_.frameCount() + count;
    // A frame already due runs at the present time, before the clock is moved.
    if (loop_.frameCount() < target && loop_.timeToNextFrame() == 0) loop_.poll();
    while (loop_.frameCount() < target) {
        // Jumps straight to the next frame's time. The floor of 0.001 ms keeps the clock moving
        // when the loop reports zero, so the wait can't stall on one instant.
        time_ += std::max(loop_.timeToNextFrame(), 0.001);
        loop_.poll();
    }
}

void HeadlessStage::mouseMove(double x, double y) { stage_->onMouseMove(x, y); }

void HeadlessStage::mouseDown(double x, double y, display::Stage::MouseButton button) {
    stage_->onMouseButton(button, true, x, y);
}

void HeadlessStage::mouseUp(double x, double y, display::Stage::MouseButton button) {
    stage_->onMouseButton(button, false, x, y);
}

void HeadlessStage::click(double x, double y) {
    mouseDown(x, y);
    mouseUp(x, y);
}

void HeadlessStage::wheel(double x, double y, int32_t delta) { stage_->onMouseWheel(x, y, delta); }

void HeadlessStage::mouseLeave() { stage_->onMouseLeave(); }

void HeadlessStage::keyDown(int32_t keyCode, int32_t charCode) { stage_->onKey(true, keyCode, charCode); }

void HeadlessStage::keyUp(int32_t keyCode, int32_t charCode) { stage_->onKey(false, keyCode, charCode); }

void HeadlessStage::textInput(const std::string& text) { stage_->onTextInput(text); }

void HeadlessStage::textComposition(const std::string& text, int32_t start, int32_t length) {
    stage_->onTextComposition(text, start, length);
}

void HeadlessStage::focus(bool focused) { stage_->onWindowFocus(focused); }

void HeadlessStage::exit() { stage_->onExit(); }

void HeadlessStage::resize(int32_t width, int32_t height) { stage_->onResize(width, height); }

void HeadlessStage::joystick(const std::string& type, int32_t device, int32_t id, double x, double y,
                             std::vector<double> axis) {
    stage_->onJoystick(type, device, id, x, y, std::move(axis));
}

runtime::Ref<display::BitmapData> HeadlessStage::render() {
    auto frame = runtime::make<display::BitmapData>(std::max(1, stage_->get_stageWidth()),
                                                    std::max(1, stage_->get_stageHeight()), false,
                                                    0xFF000000u | stage_->get_color());
    render::CpuRenderer renderer(*frame);
    stage_->renderTo(renderer);
    return frame;
}

}  // namespace platform::headless
