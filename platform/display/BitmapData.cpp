/*
 * Stores and edits ARGB pixels in memory, and moves them between bitmaps, image files and byte
 * arrays. Area operations truncate their rectangles and clip them with clippedBox or clipCopy
 * first, so the loops over pixels_ need no bounds test per pixel. Writes that could change alpha
 * apply opaqueMask(), and a finished change calls touch(). New sizes go through chargePixels,
 * which needs width_ and height_ to still hold the old size, because that is what it gives back.
 */
#include "platform/display/BitmapData.h"

#include <algorithm>

#include "platform/display/PngCodec.h"
#include "platform/render/CpuRasteriser.h"
#include "platform/utils/ByteArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Num.h"

namespace platform::display {

namespace {

using runtime::Num;

// A pixel area as half-open integer bounds; 64-bit so that truncated extreme rectangles
// cannot overflow while they are clipped.
struct Box {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Truncates origin and size separately, then adds: x = 2.9 with width 3.9 gives 2..5, not 2..6.
// The far edge is computed before the near one is raised to 0, so x = -2 with width 5 leaves 0..3.
// A negative size or a rectangle wholly outside comes out empty, which callers must test before
// they loop.
Box clippedBox(const geom::Rectangle& r, int32_t width, int32_t height) {
    int64_t x = Num::toInt(r.x);
    int64_t y = Num::toInt(r.y);
    Box b{x, y, x + Num::toInt(r.width), y + Num::toInt(r.height)};
    b.x0 = std::max<int64_t>(b.x0, 0);
    b.y0 = std::max<int64_t>(b.y0, 0);
    b.x1 = std::min<int64_t>(b.x1, width);
    b.y1 = std::min<int64_t>(b.y1, height);
    return b;
}

// The part of a width × height copy from (sx, sy) in a source of sw × sh pixels to (dx, dy)
// in a destination of dw × dh pixels that lies inside both; false when nothing does.
struct CopyArea {
    int64_t sx, sy, dx, dy, width, height;
};

bool clipCopy(CopyArea& a, int32_t sw, int32_t sh, int32_t dw, int32_t dh) {
    // Moves both starts by the same amount so source and destination stay aligned. With s = -2, d
    // = 3 and len = 10 the cut is 2, giving s = 0, d = 5 and len = 8.
    auto clipLow = [](int64_t& s, int64_t& d, int64_t& len) {
        int64_t cut = std::max<int64_t>({0, -s, -d});
        s += cut;
        d += cut;
        len -= cut;
    };
    clipLow(a.sx, a.dx, a.width);
    clipLow(a.sy, a.dy, a.height);
    // The low edges are settled first, since the room left is measured from the adjusted starts.
    // It goes negative when a start lies past the far edge, and the final test turns that into
    // false.
    a.width = std::min({a.width, sw - a.sx, dw - a.dx});
    a.height = std::min({a.height, sh - a.sy, dh - a.dy});
    return a.width > 0 && a.height > 0;
}

CopyArea copyArea(const geom::Rectangle& sourceRect, const geom::Point& destPoint) {
    return {Num::toInt(sourceRect.x), Num::toInt(sourceRect.y), Num::toInt(destPoint.x),
            Num::toInt(destPoint.y),  Num::toInt(sourceRect.width), Num::toInt(sourceRect.height)};
}

// Bit position of a channel within 0xAARRGGBB. Combined codes such as RED | GREEN match no case
// and give -1, which copyChannel takes as nothing to do.
int channelShift(uint32_t channel) {
    switch (channel) {
        case BitmapData::RED: return 16;
        case BitmapData::GREEN: return 8;
        case BitmapData::BLUE: return 0;
        case BitmapData::ALPHA: return 24;
        default: return -1;
    }
}

}  // namespace

runtime::ClassInfo& BitmapData::staticClassInfo() {
    // Built on the first call; asking for the parent's record here makes that one exist first,
    // whatever the start-up order.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.BitmapData", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<BitmapData>(i)
            .property("width", &BitmapData::get_width)
            .property("height", &BitmapData::get_height)
            .property("transparent", &BitmapData::get_transparent);
        // Missing arguments take the defaults rather than the types' empty values.
        i.setFactory([](const runtime::Values& args) -> runtime::Ref<runtime::Object> {
            // An index past the end reads as a default Value, so absent and null arguments take
            // the same path: no arguments at all make a 0 × 0 transparent bitmap.
            auto arg = [&](std::size_t k) { return k < args.size() ? args[k] : runtime::Value(); };
            bool transparent = arg(2).isNull() ? true : arg(2).asBool();
            uint32_t fill = arg(3).isNull() ? 0xFFFFFFFFu : static_cast<uint32_t>(arg(3).asInt());
            return runtime::make<BitmapData>(arg(0).isNull() ? 0 : arg(0).asInt(),
                                             arg(1).isNull() ? 0 : arg(1).asInt(), transparent,
                                             fill);
        });
        return i;
    }();
    return info;
}

namespace {

// The limits in force (constant-initialised: no start-up order to depend on).
int32_t bitmapDataMaxSide = BitmapData::kMaxSide;
int64_t bitmapDataMaxPixels = BitmapData::kMaxPixels;

}  // namespace

int32_t BitmapData::maxSide() { return bitmapDataMaxSide; }

int64_t BitmapData::maxPixels() { return bitmapDataMaxPixels; }

void BitmapData::setLimits(int32_t side, int64_t pixels) {
    // Both values are checked before either is stored, so a refused call leaves the limits as they
    // were.
    if (side < 1 || side > kMaxSide || pixels < 1 || pixels > kMaxPixels)
        throw runtime::Error("BitmapData.setLimits: limits of " + std::to_string(side) + " and " +
                             std::to_string(pixels) + " are not between 1 and " +
                             std::to_string(kMaxSide) + " and " + std::to_string(kMaxPixels));
    bitmapDataMaxSide = side;
    bitmapDataMaxPixels = pixels;
}

void BitmapData::resetLimits() {
    bitmapDataMaxSide = kMaxSide;
    bitmapDataMaxPixels = kMaxPixels;
}

void BitmapData::construct(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Both limits matter: by default 16384 × 16384 passes the side test but has four times
    // kMaxPixels, while 16384 × 4096 fits exactly.
    if (width > maxSide() || height > maxSide() || int64_t{width} * height > maxPixels())
        throw runtime::Error("Invalid BitmapData size");
    // Must run before width_ and height_ change, since the old charge is given back by the old
    // size. A refusal throws here, with the existing picture untouched.
    chargePixels(width, height);
    width_ = width;
    height_ = height;
    // Set before the fill, because opaqueMask() reads it.
    transparent_ = transparent;
    disposed_ = false;
    pixels_.assign(static_cast<std::size_t>(width) * height, fillColor | opaqueMask());
    touch();
}

namespace {

runtime::Ref<BitmapData> fromImage(std::optional<PngCodec::Image> image) {
    if (!image) return nullptr;
    // Starts from an empty bitmap so that the decoded pixels can be moved in, with no buffer
    // filled only to be replaced.
    auto bitmap = runtime::make<BitmapData>(0, 0, true, 0u);
    bitmap->setPixelsFrom(image->width, image->height, std::move(image->pixels));
    return bitmap;
}

}  // namespace

runtime::Ref<BitmapData> BitmapData::fromFile(const std::string& path, std::string* reason,
                                              std::optional<sys::FileSystem::FileStamp>* stamp) {
    return fromImage(PngCodec::decodeFile(path, reason, stamp));
}

runtime::Ref<BitmapData> BitmapData::fromBytes(std::span<const uint8_t> bytes) {
    return fromImage(PngCodec::decode(bytes));
}

std::vector<uint8_t> BitmapData::encodePng() const {
    if (disposed_ || pixels_.empty()) return {};
    return PngCodec::encode(width_, height_, pixels_.data());
}

void BitmapData::setPixelsFrom(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    // The buffer must hold exactly width × height entries, since later index arithmetic relies on
    // the size fields alone.
    if (width < 0 || height < 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        throw runtime::Error("Invalid BitmapData size");
    chargePixels(width, height);
    width_ = width;
    height_ = height;
    disposed_ = false;
    pixels_ = std::move(pixels);
    if (!transparent_)
        for (auto& p : pixels_) p |= 0xFF000000u;
    touch();
}

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
    // A disposed bitmap measures 0 × 0, so inside() refuses it too, without a separate test of
    // disposed_.
    if (!inside(x, y)) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void BitmapData::setPixel(int32_t x, int32_t y, uint32_t rgb) {
    if (!inside(x, y)) return;
    uint32_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // Alpha is carried over from the old pixel, so opaqueMask() is not needed: an opaque bitmap
    // already holds 255 there.
    p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
    touch();
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t argb) {
    if (!inside(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = argb | opaqueMask();
    touch();
}

void BitmapData::fillRect(const geom::Rectangle& rect, uint32_t argb) {
    Box b = clippedBox(rect, width_, height_);
    if (b.empty()) return;
    // The colour replaces what was there, with no blending: 0x80FF0000 is stored unchanged in a
    // transparent bitmap and as 0xFFFF0000 in an opaque one.
    uint32_t value = argb | opaqueMask();
    for (int64_t y = b.y0; y < b.y1; ++y) {
        uint32_t* row = pixels_.data() + y * width_;
        std::fill(row + b.x0, row + b.x1, value);
    }
    touch();
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, const BitmapData* alphaBitmap,
                            const geom::Point* alphaPoint, bool mergeAlpha) {
    CopyArea a = copyArea(sourceRect, destPoint);
    // The unclipped origin is kept, because clipCopy may move a.sx and a.sy while alphaPoint stays
    // tied to the corner of sourceRect.
    const int64_t rectX = a.sx;
    const int64_t rectY = a.sy;
    if (!clipCopy(a, source.width_, source.height_, width_, height_)) return;

    // A snapshot keeps a copy within one bitmap independent of the order of the writes.
    std::vector<uint32_t> snapshot;
    const uint32_t* src = source.pixels_.data();
    // An alphaBitmap that is this bitmap needs the snapshot too, since earlier writes would alter
    // the alpha read for later pixels.
    if (&source == this || alphaBitmap == this) {
        snapshot = pixels_;
        if (&source == this) src = snapshot.data();
    }
    const uint32_t* alphaSrc = nullptr;
    int64_t alphaDx = 0, alphaDy = 0;
    if (alphaBitmap) {
        alphaSrc = alphaBitmap == this ? snapshot.data() : alphaBitmap->pixels_.data();
        // Alpha-bitmap coordinate of the source pixel (sx, sy).
        alphaDx = (alphaPoint ? Num::toInt(alphaPoint->x) : 0) - rectX;
        alphaDy = (alphaPoint ? Num::toInt(alphaPoint->y) : 0) - rectY;
    }
    const uint32_t mask = opaqueMask();
    for (int64_t j = 0; j < a.height; ++j) {
        int64_t sy = a.sy + j;
        const uint32_t* srow = src + sy * source.width_;
        uint32_t* drow = pixels_.data() + (a.dy + j) * width_ + a.dx;
        for (int64_t i = 0; i < a.width; ++i) {
            int64_t sx = a.sx + i;
            uint32_t p = srow[sx];
            if (alphaSrc) {
                // With sourceRect.x = 10 and alphaPoint->x = 3, alphaDx is -7, so source column 12
                // reads alpha column 5.
                int64_t ax = sx + alphaDx;
                int64_t ay = sy + alphaDy;
                // Stays 0 outside alphaBitmap; a disposed one measures 0 × 0, so then this holds
                // for the whole area.
                uint32_t m = 0;
                if (ax >= 0 && ay >= 0 && ax < alphaBitmap->width_ && ay < alphaBitmap->height_)
                    m = alphaSrc[ay * alphaBitmap->width_ + ax] >> 24;
                // Adding 127 rounds to the nearest value: 128 × 127 = 16256 gives 64, where plain
                // truncation would give 63. A factor of 255 leaves alpha unchanged.
                uint32_t alpha = ((p >> 24) * m + 127) / 255;
                p = (alpha << 24) | (p & 0xFFFFFF);
            }
            // The mask goes on last, after any merging, so an opaque destination keeps alpha 255
            // even where p has become transparent.
            drow[i] = (mergeAlpha ? render::CpuRasteriser::sourceOver(drow[i], p) : p) | mask;
        }
    }
    touch();
}

void BitmapData::copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect,
                             const geom::Point& destPoint, uint32_t sourceChannel,
                             uint32_t destChannel) {
    int from = channelShift(sourceChannel);
    int to = channelShift(destChannel);
    // Refusing alpha writes to an opaque bitmap here is what lets the loop do without
    // opaqueMask(): the other channels leave bits 24 to 31 alone.
    if (from < 0 || to < 0 || (to == 24 && !transparent_)) return;
    CopyArea a = copyArea(sourceRect, destPoint);
    if (!clipCopy(a, source.width_, source.height_, width_, height_)) return;
    std::vector<uint32_t> snapshot;
    const uint32_t* src = source.pixels_.data();
    if (&source == this) {
        snapshot = pixels_;
        src = snapshot.data();
    }
    // Clears just the destination byte: for GREEN, to is 8 and keep is 0xFFFF00FF.
    const uint32_t keep = ~(0xFFu << to);
    for (int64_t j = 0; j < a.height; ++j) {
        const uint32_t* srow = src + (a.sy + j) * source.width_ + a.sx;
        uint32_t* drow = pixels_.data() + (a.dy + j) * width_ + a.dx;
        for (int64_t i = 0; i < a.width; ++i) {
            uint32_t value = (srow[i] >> from) & 0xFF;
            drow[i] = (drow[i] & keep) | (value << to);
        }
    }
    touch();
}

void BitmapData::colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& transform) {
    Box b = clippedBox(rect, width_, height_);
    if (b.empty()) return;
    const uint32_t mask = opaqueMask();
    for (int64_t y = b.y0; y < b.y1; ++y) {
        uint32_t* row = pixels_.data() + y * width_;
        for (int64_t x = b.x0; x < b.x1; ++x) row[x] = transform.apply(row[x]) | mask;
    }
    touch();
}

void BitmapData::draw(IBitmapDrawable& source, const geom::Matrix& matrix,
                      const geom::ColorTransform* colorTransform, BlendMode blendMode,
                      const geom::Rectangle* clipRect, bool smoothing) {
    // The source decides how it is drawn: a bitmap goes to drawQuad through the drawInto below,
    // while a display object renders itself and its children. The target's disposed state is
    // tested here, ahead of both paths.
    if (disposed_) return;
    source.drawInto(*this, matrix, colorTransform, blendMode, clipRect, smoothing);
}

void BitmapData::drawInto(BitmapData& target, const geom::Matrix& matrix,
                          const geom::ColorTransform* colorTransform, BlendMode blend,
                          const geom::Rectangle* clipRect, bool smoothing) {
    render::RasterState state;
    if (colorTransform) state.color = *colorTransform;
    state.blend = blend;
    state.hasClip = clipRect != nullptr;
    if (clipRect) state.clip = *clipRect;
    state.smooth = smoothing;
    render::CpuRasteriser::drawQuad(target, *this, get_rect(), matrix, state);
}

std::vector<uint8_t> BitmapData::getPixelBytes(const geom::Rectangle& rect) const {
    Box b = clippedBox(rect, width_, height_);
    std::vector<uint8_t> bytes;
    if (b.empty()) return bytes;
    bytes.reserve(static_cast<std::size_t>((b.x1 - b.x0) * (b.y1 - b.y0) * 4));
    for (int64_t y = b.y0; y < b.y1; ++y) {
        const uint32_t* row = pixels_.data() + y * width_;
        for (int64_t x = b.x0; x < b.x1; ++x) {
            uint32_t p = row[x];
            // Shifting from the top byte down fixes the order whatever the processor's byte order;
            // 0x80FF0000 becomes 80 FF 00 00.
            bytes.push_back(static_cast<uint8_t>(p >> 24));
            bytes.push_back(static_cast<uint8_t>(p >> 16));
            bytes.push_back(static_cast<uint8_t>(p >> 8));
            bytes.push_back(static_cast<uint8_t>(p));
        }
    }
    return bytes;
}

runtime::Ref<utils::ByteArray> BitmapData::getPixels(const geom::Rectangle& rect) const {
    return utils::ByteArray::fromBytes(getPixelBytes(rect));
}

runtime::Ref<BitmapData> BitmapData::clone() const {
    // The transparency is given here because setPixelsFrom keeps the flag it finds. That call
    // takes the pixels by value, so the copy owns a separate buffer and is charged for it
    // separately.
    auto copy = runtime::make<BitmapData>(0, 0, transparent_, 0u);
    if (disposed_) {
        copy->dispose();
    } else {
        copy->setPixelsFrom(width_, height_, pixels_);
    }
    return copy;
}

BitmapData::~BitmapData() { PictureBudget::release(account_, width_, height_); }

// Charging comes first because it can throw: the old pixels then keep their charge and the bitmap
// is unchanged. Until releaseCharge runs, old and new sizes are both charged.
void BitmapData::chargePixels(int32_t width, int32_t height) {
    auto account = PictureBudget::charge(width, height);
    releaseCharge();
    account_ = std::move(account);
}

void BitmapData::releaseCharge() {
    PictureBudget::release(account_, width_, height_);
    // Forgetting the account keeps the destructor from giving the same pixels back a second time.
    account_ = nullptr;
}

void BitmapData::dispose() {
    if (disposed_) return;
    // Comes before the size is zeroed, because the size fields say how much to give back.
    releaseCharge();
    disposed_ = true;
    width_ = 0;
    height_ = 0;
    pixels_.clear();
    // clear() alone keeps the capacity, so the memory is asked back separately.
    pixels_.shrink_to_fit();
    touch();
}

}  // namespace platform::display
