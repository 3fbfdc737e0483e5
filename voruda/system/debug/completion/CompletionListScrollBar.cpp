/*
 * Draws a scroll track and places a handle on it from the first visible row, the number of
 * candidates and the number of rows. The handle's image is one pixel high, so its vertical scale
 * is also its length in pixels.
 */
#include "voruda/system/debug/completion/CompletionListScrollBar.h"

#include <algorithm>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace voruda::system::debug::completion {

using platform::display::Bitmap;
using platform::display::BitmapData;

void CompletionListScrollBar::construct(int32_t x, int32_t y, int32_t width, int32_t height) {
    Sprite::construct();
    set_x(x);
    set_y(y);
    addChild(runtime::make<Bitmap>(runtime::make<BitmapData>(width, height, true, BG_COLOR)));
    handle = runtime::make<Bitmap>(runtime::make<BitmapData>(width, 1, true, HANDLE_COLOR));
    addChild(handle);
}

void CompletionListScrollBar::updateHandle(int32_t first, int32_t count, int32_t rows) {
    // Leaving early here also keeps the divisions by count below from dividing by zero.
    if (count <= 0) {
        handle->set_scaleY(0);
        handle->set_y(0);
        return;
    }
    double h = get_height();
    // At a height of 100 with 20 candidates and 5 rows the handle is 100 / 20 * 5 = 25 long. When
    // the rows outnumber the candidates, min holds it at the full height.
    handle->set_scaleY(std::min(h, h / count * rows));
    h = get_height();
    // In the same example, first = 10 puts the handle at 50.
    handle->set_y(h / count * first);
    h = get_height();
    // A negative first gives a negative position, which becomes 0 here.
    handle->set_y(std::max(handle->get_y(), 0.0));
    handle->set_y(std::min(handle->get_y(), h - handle->get_scaleY()));
}

runtime::ClassInfo& CompletionListScrollBar::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.completion.CompletionListScrollBar",
                             &platform::display::Sprite::staticClassInfo());
        runtime::ClassBuilder<CompletionListScrollBar>(i)
            .staticProperty("BG_COLOR", +[] { return int32_t(BG_COLOR); })
            .staticProperty("HANDLE_COLOR", +[] { return int32_t(HANDLE_COLOR); })
            .field("handle", &CompletionListScrollBar::handle)
            .method("updateHandle", &CompletionListScrollBar::updateHandle)
            .constructor<int32_t, int32_t, int32_t, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::completion
