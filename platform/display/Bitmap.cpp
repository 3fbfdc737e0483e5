/*
 * Puts a BitmapData into the display tree: contentBounds reports its pixel rectangle for measuring
 * and hit testing, and renderContent hands the same rectangle to the renderer, so what is measured
 * and what is drawn agree.
 */
#include "platform/display/Bitmap.h"

#include "platform/render/Renderer.h"
#include "runtime/ClassBuilder.h"

namespace platform::display {

runtime::ClassInfo& Bitmap::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.Bitmap", &DisplayObject::staticClassInfo());
        runtime::ClassBuilder<Bitmap>(i)
            .property("bitmapData", &Bitmap::get_bitmapData, &Bitmap::set_bitmapData)
            .property("smoothing", &Bitmap::get_smoothing, &Bitmap::set_smoothing)
            .constructor<runtime::Ref<BitmapData>, std::string, bool>();
        return i;
    }();
    return info;
}

void Bitmap::construct(runtime::Ref<BitmapData> bitmapData, const std::string& pixelSnapping,
                       bool smoothing) {
    DisplayObject::construct();
    bitmapData_ = std::move(bitmapData);
    pixelSnapping_ = pixelSnapping;
    smoothing_ = smoothing;
}

geom::Rectangle Bitmap::contentBounds() const {
    // Another holder of the bitmap may dispose it while it is shown here, so a null and a disposed
    // bitmap both count as no content.
    if (!bitmapData_ || bitmapData_->disposed()) return {};
    return bitmapData_->get_rect();
}

void Bitmap::renderContent(render::Renderer& renderer, const geom::Matrix& world,
                           const geom::ColorTransform& color, BlendMode blend) {
    if (!bitmapData_ || bitmapData_->disposed()) return;
    renderer.drawBitmap(*bitmapData_, bitmapData_->get_rect(), world, color, blend, smoothing_);
}

}  // namespace platform::display
