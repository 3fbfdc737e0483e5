#include "platform/render/FrameKeeper.h"

#include "platform/display/Stage.h"

namespace platform::render {

bool FrameKeeper::prepare(display::Stage& stage, bool gl, int32_t width, int32_t height) {
    DrawList& list = lists_[current_];
    list.reset(gl);
    stage.renderTo(list);
    const bool same = valid_ && width == width_ && height == height_ && list.sameAs(lists_[1 - current_]);
    if (same) list.release();
    preparedWidth_ = width;
    preparedHeight_ = height;
    return !same;
}

void FrameKeeper::draw(Renderer& target) {
    // What was drawn last is let go first, so a bitmap no longer drawn is gone when the frame ends.
    DrawList& last = lists_[1 - current_];
    last.reset(last.drawsWithGl());
    DrawList& list = lists_[current_];
    valid_ = false;
    list.replay(target);
    list.release();
    current_ = 1 - current_;
    width_ = preparedWidth_;
    height_ = preparedHeight_;
    valid_ = true;
    ++drawn_;
}

}  // namespace platform::render
