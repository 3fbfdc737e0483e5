/*
 * Draws linear gradients through one chain: createGradientMatrix turns the colours into a fill
 * box, alphas and ratios, createGradientBitmapData renders them through a vector shape, and the
 * remaining creators and overlays read that bitmap, wrap it in a sprite or put it on a
 * destination. No gradient is kept between calls. The overlays change the destination in place,
 * return it and release their temporary gradient themselves.
 */
#include "voruda/util/VorGradient.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorSprite.h"

namespace voruda::util {

using platform::display::BitmapData;
using platform::display::GradientType;
using platform::display::InterpolationMethod;
using platform::display::Shape;
using platform::display::SpreadMethod;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using runtime::Num;
using runtime::Ref;

namespace {

uint32_t chunkOf(uint32_t chunkSize) { return std::max<uint32_t>(chunkSize, 1); }

// A side the platform may refuse, kept from wrapping to a negative one on the way.
int32_t side(uint32_t value) { return int32_t(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max())); }

}  // namespace

Ref<GradientMatrix> VorGradient::createGradientMatrix(int32_t width, int32_t height, const Colors& colors,
                                                      uint32_t chunkSize, int32_t rotation) {
    auto result = runtime::make<GradientMatrix>();
    // Height and chunk as unsigned values.
    const double boxHeight = double(uint32_t(height)) / chunkOf(chunkSize);
    // The box is as high as the reduced drawing, fraction included: height 100 with chunk 8 gives
    // 12.5. The rotation goes from degrees to radians, so the default 90 becomes about 1.571.
    result->matrix.createGradientBox(width, boxHeight, rotation * std::numbers::pi / 180, 0, 0);
    for (uint32_t color : colors) result->alpha.push_back(double(color >> 24) / 255);
    if (colors.size() < 3) {
        result->ratio = {0, 255};
    } else {
        // The step is cut to a whole number: 5 colours give 63.75, so 63, and the ratios 0, 63,
        // 126, 189, 255. The last one is pushed after the loop so that the gradient still ends
        // exactly at 255.
        const int32_t spread = Num::toInt(255.0 / double(colors.size() - 1));
        for (std::size_t i = 0; i + 1 < colors.size(); ++i) result->ratio.push_back(Num::mul(int32_t(i), spread));
        result->ratio.push_back(255);
    }
    return result;
}

VorGradient::BitmapRef VorGradient::createGradientBitmapData(uint32_t width, uint32_t height, const Colors& colors,
                                                             uint32_t chunkSize, int32_t rotation, bool interpolate) {
    // Zero sides are raised before anything is derived from them, so the box, the shape and the
    // bitmap agree on the size.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    const uint32_t chunk = chunkOf(chunkSize);
    auto g = createGradientMatrix(int32_t(width), int32_t(height), colors, chunk, rotation);

    auto shape = runtime::make<Shape>();
    std::vector<uint32_t> rgb;
    // Alpha is stripped because the fill takes it separately, as the 0 to 1 values in g->alpha.
    for (uint32_t color : colors) rgb.push_back(color & 0xFFFFFF);
    const auto& graphics = shape->get_graphics();
    graphics->beginGradientFill(GradientType::LINEAR, rgb, g->alpha, g->ratio, &g->matrix, SpreadMethod::PAD,
                                interpolate ? InterpolationMethod::RGB : InterpolationMethod::LINEAR_RGB, 0);
    graphics->drawRect(0, 0, width, double(height) / chunk);
    graphics->endFill();

    auto result = runtime::make<BitmapData>(side(width), side(height), true, 0);
    if (chunk == 1) {
        result->draw(*shape);
        return result;
    }
    // Each row of the small gradient becomes a band of chunk rows.
    auto temp = runtime::make<BitmapData>(side(width), Num::toInt(double(height) / chunk), true, 0);
    temp->draw(*shape);
    Matrix stretch;
    // With height 100 and chunk 10, temp has 10 rows, and its row 3 covers rows 30 to 39 of the
    // result.
    stretch.scale(1, chunk);
    result->draw(*temp, stretch);
    temp->dispose();
    return result;
}

std::vector<uint32_t> VorGradient::createGradientArray(uint32_t width, uint32_t height, const Colors& colors,
                                                       uint32_t chunkSize, int32_t rotation, bool interpolate) {
    auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    std::vector<uint32_t> rows;
    rows.reserve(std::size_t(bitmap->get_height()));
    // Column 0 stands for its whole row, which suits the default rotation of 90; at 0 the colours
    // run across, so the entries all hold the left edge's colour.
    for (int32_t y = 0; y < bitmap->get_height(); ++y) rows.push_back(bitmap->getPixel32(0, y));
    return rows;
}

Ref<VorSprite> VorGradient::createGradientVorSprite(uint32_t width, uint32_t height, const Colors& colors,
                                                    uint32_t chunkSize, int32_t rotation, bool interpolate) {
    auto sprite = runtime::make<VorSprite>();
    sprite->set_pixels(createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate));
    return sprite;
}

VorGradient::BitmapRef VorGradient::overlayGradientOnBitmapData(const BitmapRef& dest, uint32_t width,
                                                                uint32_t height, const Colors& colors, int32_t destX,
                                                                int32_t destY, uint32_t chunkSize, int32_t rotation,
                                                                bool interpolate) {
    if (!dest) return dest;
    // The limit shrinks the gradient instead of cropping it: height 300 on a 200-row bitmap still
    // runs through all the colours, within 200 rows. destX and destY play no part in it.
    if (width > uint32_t(dest->get_width())) width = uint32_t(dest->get_width());
    if (height > uint32_t(dest->get_height())) height = uint32_t(dest->get_height());
    auto source = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    // The final true blends by the source's alpha, so translucent gradient colours let the
    // destination show through.
    dest->copyPixels(*source, source->get_rect(), Point(destX, destY), nullptr, nullptr, true);
    source->dispose();
    return dest;
}

Ref<VorSprite> VorGradient::overlayGradientOnVorSprite(const Ref<VorSprite>& dest, uint32_t width, uint32_t height,
                                                       const Colors& colors, int32_t destX, int32_t destY,
                                                       uint32_t chunkSize, int32_t rotation, bool interpolate) {
    if (!dest) return dest;
    // A negative size is held at 0 before the cast, which would otherwise wrap it to a huge
    // unsigned width; the bitmap step then raises 0 to 1.
    if (width > dest->get_width()) width = uint32_t(std::max(Num::toInt(dest->get_width()), 0));
    if (height > dest->get_height()) height = uint32_t(std::max(Num::toInt(dest->get_height()), 0));
    auto gradient = createGradientVorSprite(width, height, colors, chunkSize, rotation, interpolate);
    // Destroyed also when the stamp fails (a destination without a graphic).
    struct Release {
        Ref<VorSprite> sprite;
        ~Release() { sprite->destroy(); }
    } release{gradient};
    dest->stamp(gradient, destX, destY);
    return dest;
}

runtime::ClassInfo& VorGradient::staticClassInfo() {
    static runtime::ClassInfo info("voruda.util.VorGradient", &runtime::Object::staticClassInfo());
    return info;
}

}  // namespace voruda::util
