#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/FrameKeeper.h"

namespace platform::headless {

// A stage without a window, for tests: it owns the stage, a loop and a fake clock (installed
// as the platform clock while it lives), injects input through the stage's own entry points
// (the path real window events take), and renders the stage into a BitmapData with the CPU
// renderer.
class HeadlessStage {
public:
    HeadlessStage(int32_t width, int32_t height, uint32_t color = 0xFFFFFF);
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    const runtime::Ref<display::Stage>& stage() const { return stage_; }
    Loop& loop() { return loop_; }

    // The fake clock, in milliseconds.
    double time() const { return time_; }
    // Moves the clock on in steps of at most one millisecond, polling the loop after each, and
    // returns how many frames ran.
    int32_t advance(double milliseconds);
    // Runs the loop until `count` more frames have run.
    void runFrames(int32_t count);

    void mouseMove(double x, double y);
    void mouseDown(double x, double y, display::Stage::MouseButton button = display::Stage::MouseButton::Left);
    void mouseUp(double x, double y, display::Stage::MouseButton button = display::Stage::MouseButton::Left);
    // Press and release at the same place.
    void click(double x, double y);
    void wheel(double x, double y, int32_t delta);
    void mouseLeave();
    void keyDown(int32_t keyCode, int32_t charCode = 0);
    void keyUp(int32_t keyCode, int32_t charCode = 0);
    // Committed text and an input method's composition, as the window sends them after (or
    // without) the key strokes that typed them.
    void textInput(const std::string& text);
    void textComposition(const std::string& text, int32_t start, int32_t length);
    void focus(bool focused);
    void resize(int32_t width, int32_t height);
    // The end of the program's loop, as the window reports it when it closes.
    void exit();
    void joystick(const std::string& type, int32_t device, int32_t id, double x = 0, double y = 0,
                  std::vector<double> axis = {});

    // The stage drawn over its colour into a new opaque bitmap of the stage's size.
    runtime::Ref<display::BitmapData> render();
    // The picture of the loop's last frame (null before the first). A frame that would draw
    // the same picture as the one before is not drawn, and keeps that picture (the same bitmap).
    const runtime::Ref<display::BitmapData>& lastFrame() const { return lastFrame_; }
    // Frames the loop drew (frames that kept the picture not counted).
    int64_t renderedFrames() const { return frames_.drawnFrames(); }

private:
    runtime::Ref<display::Stage> stage_;
    Loop loop_;
    double time_ = 0;
    runtime::Ref<display::BitmapData> lastFrame_;
    render::FrameKeeper frames_;
};

}  // namespace platform::headless
