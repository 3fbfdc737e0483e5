#pragma once

#include <cstdint>

#include "platform/render/DrawList.h"

namespace platform::display {
class Stage;
}

namespace platform::render {

// Decides frame by frame whether the stage must be drawn again. The stage's walk goes into a
// draw list first; when that list is the same as the one drawn last (the same calls, values and
// bitmap versions, the target the same size) the frame is not drawn, and the picture drawn last
// stands. A list that holds GL code of a view is always drawn, and so is the first frame after
// `invalidate` (the window lost its picture: exposed, resized, a new full-screen size).
class FrameKeeper {
public:
    // Walks the stage into this frame's list; true when the frame must be drawn (then call draw).
    // `gl`: whether it will be drawn by a renderer that runs GL code; width × height: the target.
    bool prepare(display::Stage& stage, bool gl, int32_t width, int32_t height);
    // Draws the prepared list into target; it becomes the list drawn last.
    void draw(Renderer& target);
    // The next frame is drawn whatever its list.
    void invalidate() { valid_ = false; }
    // Frames drawn since the keeper was made.
    int64_t drawnFrames() const { return drawn_; }

private:
    DrawList lists_[2];
    int32_t current_ = 0;  // the list of this frame; the other one was drawn last
    bool valid_ = false;   // whether the other list is what the target shows
    int32_t width_ = 0;  // the target's size when the last list was drawn
    int32_t height_ = 0;
    int32_t preparedWidth_ = 0;
    int32_t preparedHeight_ = 0;
    int64_t drawn_ = 0;
};

}  // namespace platform::render
