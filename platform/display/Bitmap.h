#pragma once

#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace platform::display {

// Shows a BitmapData at its pixel size. Like Shape, it never receives mouse events itself.
class Bitmap : public DisplayObject {
    RUNTIME_CLASS(Bitmap)
public:
    void construct(runtime::Ref<BitmapData> bitmapData = nullptr,
                   const std::string& pixelSnapping = "auto", bool smoothing = false);

    const runtime::Ref<BitmapData>& get_bitmapData() const { return bitmapData_; }
    runtime::Ref<BitmapData> set_bitmapData(runtime::Ref<BitmapData> v) { return bitmapData_ = std::move(v); }
    // Kept as set ("never", "always" or "auto"); the renderers draw at the exact position.
    const std::string& get_pixelSnapping() const { return pixelSnapping_; }
    std::string set_pixelSnapping(const std::string& v) { return pixelSnapping_ = v; }
    bool get_smoothing() const { return smoothing_; }
    bool set_smoothing(bool v) { return smoothing_ = v; }

    geom::Rectangle contentBounds() const override;

protected:
    void renderContent(render::Renderer& renderer, const geom::Matrix& world,
                       const geom::ColorTransform& color, BlendMode blend) override;

private:
    runtime::Ref<BitmapData> bitmapData_;
    std::string pixelSnapping_ = "auto";
    bool smoothing_ = false;
};

}  // namespace platform::display
