#pragma once

#include <cstdint>

#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"

namespace platform::display {
class Bitmap;
}

namespace voruda::system::debug::completion {

// The completion list's thin scroll bar: a track with a one-pixel handle stretched to the share
// of the candidates the rows show.
class CompletionListScrollBar : public platform::display::Sprite {
    RUNTIME_CLASS(CompletionListScrollBar)

public:
    static constexpr uint32_t BG_COLOR = 0xFF444444u;
    static constexpr uint32_t HANDLE_COLOR = 0xFF222222u;

    void construct(int32_t x, int32_t y, int32_t width, int32_t height);
    // With no candidates the handle is 0 long at the top.
    void updateHandle(int32_t first, int32_t count, int32_t rows);

    runtime::Ref<platform::display::Bitmap> handle;
};

}  // namespace voruda::system::debug::completion
