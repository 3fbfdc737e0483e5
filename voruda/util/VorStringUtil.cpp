/*
 * Turns values such as times, money, byte counts, arrays, class names and bitmaps into text, and
 * parses comma-separated text back into numbers. The helpers work on their arguments alone, except
 * the debug text, which reads the shared decimal count that reset() restores. Grid output meets in
 * one place: integer arrays and bitmaps both become row-major tile values that joinCSV writes out,
 * and an image given by asset id or class is first resolved to a bitmap. The end of the code
 * registers the helpers for calls by name, filling in defaults for null arguments.
 */
#include "voruda/util/VorStringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Object.h"
#include "runtime/StableSort.h"
#include "runtime/Str.h"
#include "voruda/math/VorMath.h"

namespace voruda::util {

using runtime::Num;
using runtime::Str;

int32_t VorStringUtil::debugPrecision = 3;

// Repeats the initial value above, so the two have to change together.
void VorStringUtil::reset() { debugPrecision = 3; }

// The subtraction is done in doubles because the difference of two int32 values can overflow
// int32. The order of the arguments does not matter: 500 and 2000 give 1.5s either way.
std::string VorStringUtil::formatTicks(int32_t startTicks, int32_t endTicks) {
    double span = std::fabs(static_cast<double>(endTicks) - static_cast<double>(startTicks));
    return Num::format(span / 1000) + "s";
}

// 65.25 with showMS gives 1:05.25: one whole minute, 65 mod 60 padded to two digits, then the
// fraction.
std::string VorStringUtil::formatTime(double seconds, bool showMS) {
    std::string out = Num::format(Num::toInt(seconds / 60)) + ":";
    int32_t whole = Num::toInt(seconds);
    int32_t secs = Num::mod(whole, 60);
    if (secs < 10) out += "0";
    out += Num::format(secs);
    if (showMS) {
        out += ".";
        // Two digits of hundredths, not milliseconds: the fraction .25 gives 25.
        int32_t hundredths = Num::toInt((seconds - whole) * 100);
        if (hundredths < 10) out += "0";
        out += Num::format(hundredths);
    }
    return out;
}

std::string VorStringUtil::formatArray(const runtime::Ref<runtime::Array>& anyArray) {
    std::string out;
    // Null gives the same empty text as an array without items.
    if (!anyArray) return out;
    for (std::size_t i = 0; i < anyArray->items.size(); ++i) {
        if (i) out += ", ";
        out += anyArray->items[i].toString();
    }
    return out;
}

std::string VorStringUtil::formatStringMap(const runtime::Ref<runtime::StringMap>& anyMap) {
    std::string out;
    if (!anyMap) return out;
    for (const auto& key : anyMap->keys()) out += key + ", ";
    // Cuts the separator left after the last key. The size check covers an empty map, where size()
    // - 2 would wrap around.
    return out.size() >= 2 ? out.substr(0, out.size() - 2) : std::string();
}

// 1234567.891 gives 1,234,567.89 in English style and 1.234.567,89 otherwise. Groups of three
// digits are split off from the right and put in front of the text built so far.
std::string VorStringUtil::formatMoney(double amount, bool showDecimal, bool englishStyle) {
    bool isNegative = amount < 0;
    // The sign comes off before floor, which would take -1.5 down to -2, and is put back at the
    // end.
    amount = std::fabs(amount);
    double whole = std::floor(amount);
    std::string text;
    std::string separator;
    double n = whole;
    // Infinity divided by 1000 stays infinite, so without the finite check the loop would not end.
    // Infinity and NaN both skip it and come out as 0.
    while (n > 0 && std::isfinite(n)) {
        // Still empty on the first pass, so the rightmost group gets no separator behind it.
        if (!text.empty() && separator.empty()) separator = englishStyle ? "," : ".";
        double high = std::floor(n / 1000);
        auto group = static_cast<int32_t>(n - high * 1000);
        n = high;
        std::string digits = std::to_string(group);
        // Only a group with more digits to its left is padded: 1005 splits into 5 and 1, and the 5
        // must become 005 to give 1,005.
        if (n > 0) {
            if (group < 100) digits = "0" + digits;
            if (group < 10) digits = "0" + digits;
        }
        text = digits + separator + text;
    }
    // Amounts below 1 never enter the loop.
    if (text.empty()) text = "0";
    if (showDecimal) {
        // Cut, not rounded: 2.999 gives 299 - 200 = 99.
        double cents = std::floor(amount * 100) - whole * 100;
        // For huge amounts the difference loses precision and for infinity it is NaN. Checking the
        // range before the cast turns such results into 0.
        int32_t c = cents >= 0 && cents < 100 ? static_cast<int32_t>(cents) : 0;
        text += englishStyle ? "." : ",";
        if (c < 10) text += "0";
        text += std::to_string(c);
    }
    return isNegative ? "-" + text : text;
}

// 1536 is divided once and gives 1.5kB.
std::string VorStringUtil::formatBytes(double bytes, int32_t precision) {
    static const char* const units[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
    std::size_t unit = 0;
    // Stops at the last entry of units, so larger amounts stay in PB with a growing number.
    // Negative amounts are not scaled.
    while (bytes >= 1024 && unit < 5) {
        bytes /= 1024;
        ++unit;
    }
    return Num::format(math::VorMath::roundDecimal(bytes, precision)) + units[unit];
}

// Signs and decimal points are dropped too: -1.5 gives 15.
std::string VorStringUtil::filterDigits(const std::string& input) {
    std::string out;
    for (char c : input)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string VorStringUtil::htmlFormat(const std::string& text, int32_t size, std::optional<std::string> color,
                                      bool bold, bool italics, bool underlined) {
    // The colour is expected without its leading hash, which is added here; no colour means white.
    // The text itself goes in as it stands, so markup inside it remains markup.
    std::string prefix = "<font size='" + std::to_string(size) + "' color='#" +
                         (color ? *color : std::string("FFFFFF")) + "'>";
    std::string suffix = "</font>";
    // Each style wraps what is there already, opening in front and closing behind, so the tags
    // nest correctly with underline outermost and font innermost.
    if (bold) {
        prefix = "<b>" + prefix;
        suffix += "</b>";
    }
    if (italics) {
        prefix = "<i>" + prefix;
        suffix += "</i>";
    }
    if (underlined) {
        prefix = "<u>" + prefix;
        suffix += "</u>";
    }
    return prefix + std::string(text) + suffix;
}

std::optional<std::string> VorStringUtil::getClassName(const runtime::Value& objectOrClass, bool simple) {
    const runtime::ClassInfo* info = nullptr;
    if (objectOrClass.isClass()) info = objectOrClass.asClass();
    else if (auto object = objectOrClass.asObject()) info = &object->classInfo();
    if (!info) return std::nullopt;
    // Brings both separator styles to dots, so the simple form needs to look for only one: a::B
    // becomes a.B and then B.
    std::string name = Str::replace(info->name(), "::", ".");
    if (simple) {
        auto dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(dot + 1);
    }
    return name;
}

std::string VorStringUtil::getDomain(const std::string& url) {
    int32_t found = Str::indexOf(url, "://");
    // Without a scheme the first two characters are skipped, which fits an address starting with
    // two slashes.
    int32_t start = found < 0 ? 2 : found + 3;
    int32_t end = Str::indexOf(url, "/", start);
    if (end < 0) end = Str::length(url);
    std::string host = Str::substring(url, start, end);
    // Finds the dot before the last one. For a.b.c:80 the last dot is at 3, the search backwards
    // from 2 finds the one at 1, and b.c:80 is left, whose port is cut below. With fewer than two
    // dots q is -1 and the whole host stays.
    int32_t p = Str::lastIndexOf(host, ".") - 1;
    int32_t q = p < 0 ? -1 : Str::lastIndexOf(host, ".", p);
    host = Str::substr(host, q + 1);
    int32_t colon = Str::indexOf(host, ":");
    if (colon >= 0) host = Str::substring(host, 0, colon);
    return host.empty() ? std::string("local") : host;
}

// Two values without a class count as equal, since both names are null. In the simple form,
// classes of the same name in different packages are equal too.
bool VorStringUtil::sameClassName(const runtime::Value& class1, const runtime::Value& class2, bool simple) {
    return getClassName(class1, simple) == getClassName(class2, simple);
}

namespace {

bool isBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// strtol-like: a piece without digits gives 0; the value wraps to int32 (digits past the
// range saturate first, so very long pieces cannot overflow the accumulator).
int32_t parseIntPiece(const std::string& piece) {
    // Lies above the int32 and the 32-bit hex range, so a capped value is still recognised as too
    // large, while the cap times 16 fits easily in 64 bits.
    constexpr uint64_t kCap = uint64_t{1} << 40;
    std::size_t i = 0;
    // The prefix counts only at the very start. With a sign or blank before it the decimal branch
    // reads the 0, stops at the x and gives 0.
    if (piece.size() >= 2 && piece[0] == '0' && (piece[1] == 'x' || piece[1] == 'X')) {
        i = 2;
        while (i < piece.size() && isBlank(piece[i])) ++i;
        uint64_t v = 0;
        for (; i < piece.size() && hexDigit(piece[i]) >= 0; ++i)
            v = std::min(kCap, v * 16 + static_cast<uint64_t>(hexDigit(piece[i])));
        // Hex keeps its 32-bit pattern: 0xFFFFFFFF gives -1, and longer values saturate to that
        // same pattern first.
        return Num::wrap(static_cast<int64_t>(v > 0xFFFFFFFFull ? 0xFFFFFFFFull : v));
    }
    while (i < piece.size() && isBlank(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    uint64_t v = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
        v = std::min(kCap, v * 10 + static_cast<uint64_t>(piece[i] - '0'));
    auto signedValue = static_cast<int64_t>(v);
    if (negative) signedValue = -signedValue;
    // Decimal pieces clamp instead of wrapping: 3000000000 gives 2147483647.
    if (signedValue > INT32_MAX) return INT32_MAX;
    if (signedValue < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(signedValue);
}

}  // namespace

std::optional<std::vector<int32_t>> VorStringUtil::toIntArray(const std::string& data) {
    if (data.empty()) return std::nullopt;
    std::vector<int32_t> out;
    // A piece without digits still takes its slot, so positions are kept: 1,,x gives 1, 0, 0.
    for (const auto& piece : Str::split(data, ",")) out.push_back(parseIntPiece(piece));
    return out;
}

std::optional<std::vector<double>> VorStringUtil::toFloatArray(const std::string& data) {
    if (data.empty()) return std::nullopt;
    std::vector<double> out;
    for (const auto& piece : Str::split(data, ",")) out.push_back(Num::parseFloat(piece));
    return out;
}

// Expects at least width * height values in row order; the index is not checked. Separators go
// before an entry, so no comma or newline trails at the end.
std::string VorStringUtil::joinCSV(const std::vector<int32_t>& values, int32_t width, int32_t height) {
    std::string out;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(column);
            if (column > 0) out += ", ";
            else if (row > 0) out += "\n";
            out += std::to_string(values[index]);
        }
    }
    return out;
}

std::string VorStringUtil::arrayToCSV(const std::vector<int32_t>& data, int32_t width, bool invert) {
    if (width <= 0) return {};
    // Only full rows are written: 7 values at width 3 give 2 rows and the seventh is dropped.
    int32_t height = Num::toInt(static_cast<double>(data.size()) / width);
    if (height <= 0) return {};
    // Works on a copy, so invert leaves the caller's data alone.
    std::vector<int32_t> values(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(height) * width);
    // Swaps 0 and 1 only; other tile numbers pass through.
    if (invert)
        for (auto& v : values) v = v == 0 ? 1 : v == 1 ? 0 : v;
    return joinCSV(values, width, height);
}

std::optional<std::vector<int32_t>> VorStringUtil::rgbColorMap(const std::optional<std::vector<int32_t>>& colorMap) {
    if (!colorMap) return std::nullopt;
    std::vector<int32_t> map = *colorMap;
    // bitmapToCSV masks pixels to 24 bits before comparing, so an entry that kept its alpha would
    // never match.
    for (auto& entry : map) entry &= 0xFFFFFF;
    return map;
}

// With a map, invert has no effect and the first of several equal entries wins.
int32_t VorStringUtil::tileValue(int32_t color, bool invert, const std::optional<std::vector<int32_t>>& map) {
    if (!map) return (invert && color > 0) || (!invert && color == 0) ? 1 : 0;
    for (std::size_t i = 0; i < map->size(); ++i)
        if ((*map)[i] == color) return static_cast<int32_t>(i);
    return -1;
}

std::string VorStringUtil::imageToCSV(const runtime::Value& image, bool invert, int32_t scale,
                                      const std::optional<std::vector<int32_t>>& colorMap) {
    runtime::Ref<platform::display::BitmapData> bitmap;
    if (image.isString()) {
        // An unknown id leaves the bitmap null, which bitmapToCSV turns into the empty text.
        if (platform::assets::Assets::exists(image.asString()))
            bitmap = platform::assets::Assets::getBitmapData(image.asString(), false);
    } else if (const runtime::ClassInfo* info = image.asClass()) {
        if (auto instance = info->create()) bitmap = instance->getField("bitmapData").as<platform::display::BitmapData>();
    }
    return bitmapToCSV(bitmap, invert, scale, colorMap);
}

// A label x with value 1.5 gives (x: 1.5).
std::string VorStringUtil::getDebugString(const std::vector<runtime::Ref<LabelValuePair>>& labelValuePairs) {
    std::string output = "(";
    for (const auto& pair : labelValuePairs) {
        output += (pair->label ? *pair->label : std::string("null")) + ": ";
        // A copy, so rounding does not write into the pair.
        runtime::Value value = pair->value;
        if (value.isNumber()) value = math::VorMath::roundDecimal(value.asFloat(), debugPrecision);
        output += value.toString() + " | ";
        // Must come after label and value are read, as the pair goes back to its pool here.
        // Callers must not use the pairs afterwards.
        pair->put();
    }
    // Removes the last bar and the space behind it; the trim below takes the space before it.
    output = output.size() > 2 ? output.substr(0, output.size() - 2) : std::string();
    return Str::trim(output) + ")";
}

bool VorStringUtil::contains(const std::string& s, const std::string& str) {
    return s.find(str) != std::string::npos;
}

std::string VorStringUtil::remove(const std::string& s, const std::string& part) {
    // An empty part has nothing to remove, so the text comes back unchanged.
    if (part.empty()) return std::string(s);
    return Str::replace(s, part, "");
}

// Inserting X at 2 into abcd gives abXcd.
std::string VorStringUtil::insert(const std::string& s, int32_t pos, const std::string& insertion) {
    return Str::substring(s, 0, pos) + std::string(insertion) + Str::substr(s, pos);
}

// Returns the list it was given. The sort is stable, so entries differing only in case keep their
// order: b, A, a becomes A, a, b. Lowercase copies serve the comparison only.
std::vector<std::string>& VorStringUtil::sortAlphabetically(std::vector<std::string>& list) {
    runtime::StableSort::sort(list, [](const std::string& a, const std::string& b) {
        std::string la = Str::toLowerCase(a);
        std::string lb = Str::toLowerCase(b);
        return la < lb ? -1 : la > lb ? 1 : 0;
    });
    return list;
}

bool VorStringUtil::isNullOrEmpty(const std::optional<std::string>& str) { return !str || str->empty(); }

namespace {

using runtime::Value;
using runtime::Values;

// Hands back the argument as a Value of whatever type it has, not just text.
Value stringArg(const Values& a, std::size_t i) { return runtime::detail::argAt(a, i); }
// An explicit null takes the fallback as well.
bool boolOr(const Values& a, std::size_t i, bool fallback) { return stringArg(a, i).isNull() ? fallback : stringArg(a, i).asBool(); }
int32_t intOr(const Values& a, std::size_t i, int32_t fallback) { return stringArg(a, i).isNull() ? fallback : stringArg(a, i).asInt(); }
std::string text(const Values& a, std::size_t i) { return runtime::fromValue<std::string>(stringArg(a, i)); }

}  // namespace

// Built once, on the first call, and shared from then on.
runtime::ClassInfo& VorStringUtil::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorStringUtil", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("formatTicks", &VorStringUtil::formatTicks)
            .staticMethod("formatTime", &VorStringUtil::formatTime)
            .staticMethod("formatArray", &VorStringUtil::formatArray)
            .staticMethod("formatStringMap", &VorStringUtil::formatStringMap)
            .staticMethod("getClassName", &VorStringUtil::getClassName)
            .staticMethod("getDomain", &VorStringUtil::getDomain)
            .staticMethod("toIntArray", &VorStringUtil::toIntArray)
            .staticMethod("toFloatArray", &VorStringUtil::toFloatArray)
            .staticMethod("arrayToCSV", &VorStringUtil::arrayToCSV)
            .staticMethod("getDebugString", &VorStringUtil::getDebugString)
            .staticMethod("contains", &VorStringUtil::contains)
            .staticMethod("remove", &VorStringUtil::remove)
            .staticMethod("insert", &VorStringUtil::insert)
            .staticMethod("isNullOrEmpty", &VorStringUtil::isNullOrEmpty);
        // The wrappers from here on spell out default values, since function pointers carry no
        // default arguments. They repeat those in the declarations and must be kept in step with
        // them.
        i.addStaticMethod("formatMoney", [](const Values& a) {
            return Value(formatMoney(stringArg(a, 0).asFloat(), boolOr(a, 1, true), boolOr(a, 2, true)));
        });
        i.addStaticMethod("formatBytes", [](const Values& a) {
            return Value(formatBytes(stringArg(a, 0).asFloat(), intOr(a, 1, 2)));
        });
        i.addStaticMethod("filterDigits", [](const Values& a) { return Value(filterDigits(text(a, 0))); });
        i.addStaticMethod("htmlFormat", [](const Values& a) {
            std::optional<std::string> color;
            // Anything but text leaves the colour unset, and htmlFormat then uses white.
            if (stringArg(a, 2).isString()) color = stringArg(a, 2).asString();
            return Value(htmlFormat(text(a, 0), intOr(a, 1, 12), color, stringArg(a, 3).asBool(), stringArg(a, 4).asBool(),
                                    stringArg(a, 5).asBool()));
        });
        i.addStaticMethod("sameClassName", [](const Values& a) {
            return Value(sameClassName(stringArg(a, 0), stringArg(a, 1), boolOr(a, 2, true)));
        });
        i.addStaticMethod("bitmapToCSV", [](const Values& a) {
            return Value(bitmapToCSV(stringArg(a, 0).as<platform::display::BitmapData>(), stringArg(a, 1).asBool(), intOr(a, 2, 1),
                                     runtime::fromValue<std::optional<std::vector<int32_t>>>(stringArg(a, 3))));
        });
        i.addStaticMethod("imageToCSV", [](const Values& a) {
            return Value(imageToCSV(stringArg(a, 0), stringArg(a, 1).asBool(), intOr(a, 2, 1),
                                    runtime::fromValue<std::optional<std::vector<int32_t>>>(stringArg(a, 3))));
        });
        i.addStaticMethod("sortAlphabetically", [](const Values& a) {
            // Sorts the caller's dynamic array in place.
            auto list = stringArg(a, 0).asArray();
            if (!list) return Value();
            std::vector<std::string> texts = runtime::fromValue<std::vector<std::string>>(stringArg(a, 0));
            sortAlphabetically(texts);
            // The sort ran on a converted copy, so the result is written back into the caller's
            // array, whose items are then texts.
            for (std::size_t k = 0; k < texts.size(); ++k) list->items[k] = Value(texts[k]);
            return Value(list);
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
