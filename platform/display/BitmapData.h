#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/IBitmapDrawable.h"
#include "platform/display/PictureBudget.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Object.h"

namespace platform::utils {
class ByteArray;
}

namespace platform::display {

// A bitmap in memory: unpremultiplied ARGB32 pixels (0xAARRGGBB), row-major, no padding.
// A bitmap without transparency keeps every pixel's alpha at 255 whatever is written.
//
// Rectangles and points given in pixels are truncated toward zero (runtime::Num::toInt) and
// clipped to the bitmaps involved; nothing outside a bitmap is ever read or written. Reads
// outside the bitmap give 0. After dispose() the bitmap measures 0 × 0, its operations do
// nothing and its reads give 0.
//
// Every change of the pixels bumps version(), so renderers re-upload a texture only when it
// changed. Code that writes pixelData() directly calls touch() afterwards.
class BitmapData : public runtime::Object, public IBitmapDrawable {
    RUNTIME_CLASS(BitmapData)
public:
    // Channel codes of copyChannel.
    static constexpr uint32_t RED = 1;
    static constexpr uint32_t GREEN = 2;
    static constexpr uint32_t BLUE = 4;
    static constexpr uint32_t ALPHA = 8;

    // The program's bitmap limits. Sides above maxSide(), or a pixel count above maxPixels(),
    // fail with a runtime::Error ("Invalid BitmapData size"); negative sides count as 0.
    static constexpr int32_t kMaxSide = 16384;
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

    // The limits in force: kMaxSide and kMaxPixels unless lowered. Everything that clamps or
    // refuses a size by the limits (the text field's picture, the image header check, the
    // vector rasteriser and its cache, the tilemap and atlas sizes) reads these, so that what
    // clamps and what refuses agree. setLimits is for tests and the fuzz harness only: it takes
    // values from 1 to the program's own (anything else is a runtime::Error) and holds until
    // resetLimits.
    static int32_t maxSide();
    static int64_t maxPixels();
    static void setLimits(int32_t side, int64_t pixels);
    static void resetLimits();

    // Inside an open PictureBudget scope the pixels are charged to its account first: a
    // picture past its budget fails with a runtime::Error and nothing is made.
    void construct(int32_t width, int32_t height, bool transparent = true,
                   uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;

    // A transparent bitmap decoded from an image file or from the bytes of one (PNG or JPEG,
    // PngCodec); null when the file is missing or cannot be decoded, and then `reason`, when
    // given, receives why; `stamp`, when given, receives what the file's reader examined.
    static runtime::Ref<BitmapData> fromFile(const std::string& path, std::string* reason = nullptr,
                                             std::optional<sys::FileSystem::FileStamp>* stamp = nullptr);
    static runtime::Ref<BitmapData> fromBytes(std::span<const uint8_t> bytes);
    static runtime::Ref<BitmapData> load(const std::string& path) { return fromFile(path); }
    // The pixels as a PNG file; empty for a disposed or empty bitmap.
    std::vector<uint8_t> encodePng() const;

    int32_t get_width() const { return width_; }
    int32_t get_height() const { return height_; }
    geom::Rectangle get_rect() const { return {0, 0, double(width_), double(height_)}; }
    bool get_transparent() const { return transparent_; }

    uint32_t getPixel(int32_t x, int32_t y) const { return getPixel32(x, y) & 0xFFFFFF; }
    uint32_t getPixel32(int32_t x, int32_t y) const;
    // The colour's RGB, keeping the pixel's alpha.
    void setPixel(int32_t x, int32_t y, uint32_t rgb);
    void setPixel32(int32_t x, int32_t y, uint32_t argb);

    void fillRect(const geom::Rectangle& rect, uint32_t argb);
    // Copies source's sourceRect to destPoint. When alphaBitmap is given, each copied pixel's
    // alpha is multiplied by the alpha of alphaBitmap at alphaPoint (default (0, 0)) plus the
    // pixel's place inside sourceRect; outside alphaBitmap that alpha is 0. Without mergeAlpha
    // the copied pixels replace the destination's, alpha included; with it they are blended
    // over them. source may be this bitmap; overlapping areas copy as if from a snapshot.
    void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                    const geom::Point& destPoint, const BitmapData* alphaBitmap = nullptr,
                    const geom::Point* alphaPoint = nullptr, bool mergeAlpha = false);
    // Copies one channel (RED, GREEN, BLUE or ALPHA) of source into one channel of this
    // bitmap; other codes do nothing, and so does writing the alpha of a bitmap without
    // transparency.
    void copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect,
                     const geom::Point& destPoint, uint32_t sourceChannel,
                     uint32_t destChannel);
    // Each channel of the area through the transform, clamped to 0..255.
    void colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& transform);
    // Renders source into this bitmap through matrix (source coordinates to this bitmap's
    // pixels), with the optional colour transform, the blend mode, the optional clip rectangle
    // (in this bitmap's pixels) and bilinear smoothing.
    void draw(IBitmapDrawable& source, const geom::Matrix& matrix = {},
              const geom::ColorTransform* colorTransform = nullptr,
              BlendMode blendMode = BlendMode::NORMAL, const geom::Rectangle* clipRect = nullptr,
              bool smoothing = false);
    // Four bytes per pixel, A, R, G, B, row by row, of the area inside the bitmap (the
    // rectangle clipped to it), position 0.
    runtime::Ref<utils::ByteArray> getPixels(const geom::Rectangle& rect) const;
    std::vector<uint8_t> getPixelBytes(const geom::Rectangle& rect) const;

    // Version counting is cheap, so nothing is deferred while locked; kept for the callers
    // that bracket many pixel writes.
    void lock() {}
    void unlock() {}
    runtime::Ref<BitmapData> clone() const;
    void dispose();
    // Keeps the pixels: this bitmap lives in memory only and has no separate copy to drop.
    void dumpBits() {}

    void drawInto(BitmapData& target, const geom::Matrix& matrix,
                  const geom::ColorTransform* colorTransform, BlendMode blend,
                  const geom::Rectangle* clipRect, bool smoothing) override;

    // Direct access for the platform's renderers and codecs.
    uint32_t* pixelData() { return pixels_.data(); }
    const uint32_t* pixelData() const { return pixels_.data(); }
    uint64_t version() const { return version_; }
    void touch() { ++version_; }
    bool disposed() const { return disposed_; }
    // Replaces size and pixels (row-major, width × height of them); alpha is forced to 255
    // without transparency.
    void setPixelsFrom(int32_t width, int32_t height, std::vector<uint32_t> pixels);

private:
    bool inside(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }
    uint32_t opaqueMask() const { return transparent_ ? 0u : 0xFF000000u; }
    // Charges pixels of the new size to the open picture account (which may refuse them),
    // then gives back what the old ones were charged.
    void chargePixels(int32_t width, int32_t height);
    // Gives back what the pixels were charged, as they go.
    void releaseCharge();

    int32_t width_ = 0;
    int32_t height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    uint64_t version_ = 0;
    std::vector<uint32_t> pixels_;
    // The picture account the pixels are charged to, when they were made inside a scope.
    std::shared_ptr<PictureBudget::Account> account_;
};

}  // namespace platform::display
