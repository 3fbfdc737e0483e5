#pragma once

#include <cstdint>
#include <string>

#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace platform::display {
class Bitmap;
class BitmapData;
}  // namespace platform::display
namespace platform::text {
class TextField;
}

namespace voruda::system::debug::completion {

// One row of the completion list: a 150 × 20 background, shared by every row in its two
// colours, under a label cut at the row's width.
class CompletionListEntry : public platform::display::Sprite {
    RUNTIME_CLASS(CompletionListEntry)

public:
    static constexpr int32_t WIDTH = 150;
    static constexpr int32_t HEIGHT = 20;
    static constexpr uint32_t COLOR_NORMAL = 0xFF5F5F5Fu;
    static constexpr uint32_t COLOR_HIGHLIGHT = 0xFF6D6D6Du;
    static constexpr int32_t GUTTER = 4;
    static runtime::Ref<platform::display::BitmapData> normalBitmapData;
    static runtime::Ref<platform::display::BitmapData> highlightBitmapData;
    // For test fixtures: the shared bitmaps are made again by the next row.
    static void reset();

    void construct();
    // A text wider than the row is cut, and the label keeps the row's width from then on.
    void setItem(const std::string& text);
    bool get_selected() const { return selected; }
    bool set_selected(bool value);
    void initBitmapDatas();

    bool selected = false;
    runtime::Ref<platform::display::Bitmap> background;
    runtime::Ref<platform::text::TextField> label;
};

}  // namespace voruda::system::debug::completion
