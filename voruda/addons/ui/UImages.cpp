/*
 * Finds bitmaps and makes scaled copies, which it stores in the bitmap cache under keys built from
 * path and size. The loaders return such a key, or the plain path when no scaling is needed, and
 * nothing when the picture is not found. getBmp turns a key, graphic or bitmap into the bitmap
 * itself. Both scaling loaders use the matrix from getMatrix and must reset it before use.
 */
#include "voruda/addons/ui/U.h"

#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"
#include "voruda/addons/ui/LoadImageCache.h"
#include "voruda/addons/ui/UInternal.h"
#include "voruda/graphics/VorGraphic.h"

namespace voruda::addons::ui {

using platform::display::BitmapData;
using platform::display::BlendMode;
using runtime::Num;
using runtime::Ref;
using runtime::Value;
using detail::UBitmapRef;

// Bitmaps and scaled images -----------------------------------------------------------------------

UBitmapRef U::getBmp(const Value& image) {
    std::optional<std::string> key;
    if (image.isString()) {
        key = image.asString();
    } else if (auto graphic = image.as<graphics::VorGraphic>()) {
        key = graphic->key;
    } else if (auto bmp = image.as<BitmapData>()) {
        // A bitmap is its own answer and skips both caches; a value of another kind leaves the key
        // unset and gives null.
        return bmp;
    }
    if (!key) return nullptr;
    if (auto cached = detail::uCachedBitmap(*key)) return cached;
    return LoadImageCache::get(*key);
}

std::optional<std::string> U::loadScaledImage(const std::string& id, double w, double h, bool smooth) {
    return loadScaledPath(gfx(id), w, h, smooth);
}

std::optional<std::string> U::loadScaledPath(const std::string& path, double w, double h, bool smooth) {
    auto img = platform::assets::Assets::getBitmapData(path, false);
    if (!img) return std::nullopt;
    double iw = img->get_width(), ih = img->get_height();
    // A negative side means the picture's own size, not one that keeps the proportions: a 64 by 32
    // picture with w 128 and h -1 becomes 128 by 32, under a key ending in "_128x32".
    if (w < 0) w = iw;
    if (h < 0) h = ih;
    if (std::fabs(w - iw) + std::fabs(h - ih) <= 0.01) return path;
    std::string key = path + "_" + Num::format(Num::toInt(w)) + "x" + Num::format(Num::toInt(h));
    if (!detail::uIsCached(key)) {
        auto scaled = runtime::make<BitmapData>(detail::uSideOf(w), detail::uSideOf(h), true, 0u);
        auto& matrix = getMatrix();
        // The matrix is shared, so without this reset the scale of an earlier call would be
        // multiplied in.
        matrix.identity();
        matrix.scale(w / iw, h / ih);
        scaled->draw(*img, matrix, nullptr, BlendMode::NORMAL, nullptr, smooth);
        detail::uCacheBitmap(scaled, false, key);
    }
    return key;
}

std::optional<std::string> U::loadMonoScaledImage(const std::string& id, double scale, bool smooth, bool cache,
                                                  bool solid) {
    std::string path = gfx(id);
    UBitmapRef img;
    // With cache set, only the bitmap cache is searched, so a picture not yet cached gives no
    // result. Otherwise the asset library is asked, a second time with its flag turned on if the
    // first try fails.
    if (cache) {
        img = detail::uCachedBitmap(path);
    } else {
        img = platform::assets::Assets::getBitmapData(path, false);
        if (!img) img = platform::assets::Assets::getBitmapData(path, true);
    }
    if (!img) return std::nullopt;
    // Written as a negated test so that NaN is refused as well. A missing picture has already
    // returned, so it never gets this far.
    if (!(scale > 0))
        throw runtime::ThrownValue("Error! Scale must be positive & > 0! (Scale was = " + Num::format(scale) + ")");
    if (std::fabs(scale - 1) <= 0.001) {
        // Caching the unscaled picture under its path makes the returned path a key that getBmp
        // can find, like the scaled ones.
        detail::uCacheBitmap(img, false, path);
        return path;
    }
    std::string key = path + "_ScaleX" + Num::format(scale);
    if (!detail::uIsCached(key)) {
        auto scaled = runtime::make<BitmapData>(detail::uSideOf(img->get_width() * scale),
                                                detail::uSideOf(img->get_height() * scale), true, 0u);
        auto& matrix = getMatrix();
        matrix.identity();
        matrix.scale(scale, scale);
        scaled->draw(*img, matrix, nullptr, BlendMode::NORMAL, nullptr, smooth);
        if (solid) {
            // Blends the picture over opaque black, then copies the old alpha back.
            // Half-transparent white thus turns mid-grey while staying half transparent.
            auto over = runtime::make<BitmapData>(scaled->get_width(), scaled->get_height(), true, 0xFF000000u);
            platform::geom::Point origin(0, 0);
            over->copyPixels(*scaled, scaled->get_rect(), origin, nullptr, nullptr, true);
            over->copyChannel(*scaled, scaled->get_rect(), origin, BitmapData::ALPHA, BitmapData::ALPHA);
            // The old bitmap can go only now, because both copies above read from it.
            scaled->dispose();
            scaled = over;
        }
        detail::uCacheBitmap(scaled, false, key);
    }
    return key;
}

std::optional<std::string> U::loadImageScaleToHeight(const std::string& id, double h, bool smooth, bool cache) {
    std::string path = gfx(id);
    UBitmapRef img = cache ? detail::uCachedBitmap(path) : platform::assets::Assets::getBitmapData(path, false);
    // The width follows from the same factor: 200 by 100 with h 50 scales by 0.5 to 100 by 50. A
    // picture not found here gets factor 1, which leaves the missing case to loadMonoScaledImage.
    double scale = img ? h / img->get_height() : 1;
    // The id itself goes on, so a "raw:" id is resolved once.
    return loadMonoScaledImage(id, scale, smooth, cache, false);
}

}  // namespace voruda::addons::ui
