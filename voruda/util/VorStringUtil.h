#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/StringMap.h"
#include "runtime/Value.h"
#include "voruda/util/LabelValuePair.h"

namespace voruda::util {

// Static text helpers, and the one-line debug text behind the engine's toString.
class VorStringUtil {
public:
    // Decimals of the numbers in debug texts (the debugger front end's precision).
    static int32_t debugPrecision;
    static void reset();

    static std::string formatTicks(int32_t startTicks, int32_t endTicks);
    // Minutes are not wrapped into hours: 3600 gives 60:00.
    static std::string formatTime(double seconds, bool showMS = false);
    static std::string formatArray(const runtime::Ref<runtime::Array>& anyArray);
    // The keys only, in the map's order.
    static std::string formatStringMap(const runtime::Ref<runtime::StringMap>& anyMap);
    // Thousands grouped, cents truncated; any magnitude (computed in doubles, not int32).
    static std::string formatMoney(double amount, bool showDecimal = true, bool englishStyle = true);
    static std::string formatBytes(double bytes, int32_t precision = 2);
    static std::string filterDigits(const std::string& input);
    static std::string htmlFormat(const std::string& text, int32_t size = 12,
                                  std::optional<std::string> color = std::string("FFFFFF"),
                                  bool bold = false, bool italics = false, bool underlined = false);
    // The registered dotted name of a class value or of an object's class; null for a value
    // without a class.
    static std::optional<std::string> getClassName(const runtime::Value& objectOrClass, bool simple = false);
    // The last two labels of the address's host, without a port; "local" for an empty host. An
    // address with no "/" after the host takes the host up to the end.
    static std::string getDomain(const std::string& url);
    static bool sameClassName(const runtime::Value& class1, const runtime::Value& class2, bool simple = true);
    // Null for an empty text.
    static std::optional<std::vector<int32_t>> toIntArray(const std::string& data);
    static std::optional<std::vector<double>> toFloatArray(const std::string& data);
    static std::string arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert = false);
    // B is the platform's BitmapData (get_width, get_height, getPixel, setPixel). Without a
    // colour map black pixels give 1 and others 0 (swapped by invert); with one, the index of
    // the pixel's colour in it or -1. The caller's colour map is not changed. Empty text for an
    // absent bitmap.
    template <class B>
    static std::string bitmapToCSV(const runtime::Ref<B>& bitmap, bool invert = false, int32_t scale = 1,
                                   const std::optional<std::vector<int32_t>>& colorMap = std::nullopt);
    // An asset id (text) whose bitmap is read without the cache, or a class whose new instance
    // holds the bitmap in its field "bitmapData"; then as bitmapToCSV. No bitmap gives the
    // empty text.
    static std::string imageToCSV(const runtime::Value& image, bool invert = false, int32_t scale = 1,
                                  const std::optional<std::vector<int32_t>>& colorMap = std::nullopt);
    // "(" label ": " value " | " ... ")"; numbers rounded to debugPrecision decimals. The pairs
    // go back to their pool.
    static std::string getDebugString(const std::vector<runtime::Ref<LabelValuePair>>& labelValuePairs);
    static bool contains(const std::string& s, const std::string& str);
    static std::string remove(const std::string& s, const std::string& part);
    static std::string insert(const std::string& s, int32_t pos, const std::string& insertion);
    // In place, ASCII case folded, then byte order.
    static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);
    static bool isNullOrEmpty(const std::optional<std::string>& str);

    static runtime::ClassInfo& staticClassInfo();

private:
    static std::string joinCSV(const std::vector<int32_t>& values, int32_t width, int32_t height);
    // A copy of the colour map with the alpha of every entry dropped.
    static std::optional<std::vector<int32_t>> rgbColorMap(const std::optional<std::vector<int32_t>>& colorMap);
    static int32_t tileValue(int32_t color, bool invert, const std::optional<std::vector<int32_t>>& map);
};

template <class B>
std::string VorStringUtil::bitmapToCSV(const runtime::Ref<B>& bitmap, bool invert, int32_t scale,
                                       const std::optional<std::vector<int32_t>>& colorMap) {
    if (!bitmap) return {};
    runtime::Ref<B> source = bitmap;
    if (scale > 1) {
        int32_t w = bitmap->get_width();
        int32_t h = bitmap->get_height();
        source = runtime::make<B>(w * scale, h * scale, true, 0u);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                auto rgb = bitmap->getPixel(x, y);
                for (int32_t dy = 0; dy < scale; ++dy)
                    for (int32_t dx = 0; dx < scale; ++dx) source->setPixel(x * scale + dx, y * scale + dy, rgb);
            }
    }
    auto map = rgbColorMap(colorMap);
    int32_t width = source->get_width();
    int32_t height = source->get_height();
    std::vector<int32_t> values;
    values.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            values.push_back(tileValue(static_cast<int32_t>(source->getPixel(x, y) & 0xFFFFFF), invert, map));
    return joinCSV(values, width, height);
}

}  // namespace voruda::util
