/*
 * Turns the text attributes of layout nodes into typed values: strings, booleans, numbers,
 * colours, lists, points, asset paths and blend modes. Single-value readers fetch the text and
 * fall back to a default, while the list readers split it at commas through xml_strArray and
 * convert piece by piece. Malformed text is treated by kind: whole numbers become 0, unknown blend
 * names become normal, and unreadable colours throw.
 */
#include "voruda/addons/ui/U.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/assets/Assets.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/UInternal.h"

namespace voruda::addons::ui {

using platform::display::BlendMode;
using runtime::Num;
using runtime::Ref;
using runtime::Str;
using runtime::Xml;

namespace {

// A whole number as Num::parseInt reads it, but a decimal one past the 32-bit range held at
// that end instead of wrapping; hexadecimal stays the bit pattern parseInt gives.
std::optional<int32_t> uWholeNumber(const std::string& text) {
    // parseInt decides first whether there is a number at all; the scan below only recomputes the
    // value of a decimal one.
    const std::optional<int32_t> wrapped = Num::parseInt(text);
    if (!wrapped || (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))) return wrapped;
    std::size_t i = text.find_first_not_of(" \t\n\r\f\v");
    if (i == std::string::npos) return wrapped;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    // Far past either end, and far from overflowing.
    constexpr int64_t kPast = int64_t{1} << 40;
    // Gathers digits in 64 bits and stops at the first other character, so 12px gives 12. The loop
    // also ends once the value reaches kPast, which keeps the next multiplication by ten far from
    // overflow however long the text is.
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < kPast; ++i) value = value * 10 + (text[i] - '0');
    if (negative) value = -value;
    // For example, 3000000000 becomes 2147483647 and -5000000000 becomes -2147483648.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Attribute readers -------------------------------------------------------------------------------

std::string U::xml_str(const Xml& data, const std::string& att, bool lower, const std::string& defaultStr) {
    // The default is for a missing attribute; one that is present but empty gives an empty string.
    // The default is returned as given, without lower-casing.
    auto text = data.get(att);
    if (!text) return defaultStr;
    return lower ? Str::toLowerCase(*text) : *text;
}

// Prefers name and turns to id when name is missing or empty. The result is lower-cased, so
// lookups by it must use lower case.
std::string U::xml_name(const Xml& data) {
    std::string name = xml_str(data, "name", true);
    return name.empty() ? xml_str(data, "id", true) : name;
}

// Once the attribute is present its text decides: anything boolify does not accept is false, even
// where the default is true.
bool U::xml_bool(const Xml& data, const std::string& att, bool defaultValue) {
    auto text = data.get(att);
    return text ? boolify(*text) : defaultValue;
}

// A missing attribute gives the default, but a present one without a readable number gives 0.
int32_t U::xml_i(const Xml& data, const std::string& att, int32_t defaultValue) {
    auto text = data.get(att);
    return text ? uWholeNumber(*text).value_or(0) : defaultValue;
}

double U::xml_f(const Xml& data, const std::string& att, double defaultValue) {
    auto text = data.get(att);
    return text ? Num::parseFloat(*text) : defaultValue;
}

// An empty attribute counts as missing and gives the default, which may itself be absent. Text
// that is there but cannot be read as a colour throws, so a typing error in a layout is not hidden
// by the default. The unnamed flag has no effect.
std::optional<int32_t> U::xml_color(const Xml& data, const std::string& att, bool, std::optional<int32_t> defaultColor) {
    std::string text = xml_str(data, att, true);
    std::optional<int32_t> color;
    if (!text.empty()) {
        color = detail::uColorOf(text);
        if (!color) detail::uBadColor(text);
    }
    return color ? color : defaultColor;
}

std::optional<std::vector<std::string>> U::xml_strArray(const Xml& data, const std::string& att, bool lower,
                                                         const std::optional<std::vector<std::string>>& defaultArr) {
    std::string text = xml_str(data, att, lower);
    // Empty text gives the default rather than a list with one empty string. The pieces are not
    // trimmed here, so blanks after a comma stay in them.
    if (text.empty()) return defaultArr;
    return Str::split(text, ",");
}

// An unreadable piece becomes 0 instead of being dropped, so the other numbers keep their
// positions. A missing or empty attribute gives an absent list, not an empty one.
std::optional<std::vector<int32_t>> U::xml_iArray(const Xml& data, const std::string& att) {
    auto items = xml_strArray(data, att);
    if (!items || items->empty()) return std::nullopt;
    std::vector<int32_t> out;
    out.reserve(items->size());
    for (const auto& item : *items) out.push_back(uWholeNumber(item).value_or(0));
    return out;
}

std::optional<std::vector<double>> U::xml_fArray(const Xml& data, const std::string& att) {
    auto items = xml_strArray(data, att);
    if (!items || items->empty()) return std::nullopt;
    std::vector<double> out;
    out.reserve(items->size());
    for (const auto& item : *items) out.push_back(Num::parseFloat(item));
    return out;
}

// One unreadable piece throws and the whole list is lost, unlike in xml_iArray, where it would
// count as 0.
std::optional<std::vector<int32_t>> U::xml_colorArray(const Xml& data, const std::string& att, bool) {
    auto items = xml_strArray(data, att);
    if (!items || items->empty()) return std::nullopt;
    std::vector<int32_t> out;
    out.reserve(items->size());
    for (const auto& item : *items) {
        auto color = detail::uColorOf(item);
        if (!color) detail::uBadColor(item);
        out.push_back(*color);
    }
    return out;
}

// The default serves a missing attribute only; text that pointify cannot read gives null.
Ref<math::VorPoint> U::xml_pt(const Xml& data, const std::string& att, const Ref<math::VorPoint>& defaultPt) {
    auto text = data.get(att);
    return text ? pointify(*text) : defaultPt;
}

std::string U::xml_gfx(const Xml& data, const std::string& att, bool test) {
    std::string text = xml_str(data, att);
    // Empty text is returned before gfx is called, so no path is built from nothing.
    if (text.empty()) return text;
    std::string path = gfx(text);
    if (test) platform::assets::Assets::exists(path, platform::assets::AssetType::IMAGE);
    return path;
}

// A missing attribute reads as normal, and an unknown name also ends up as NORMAL in the lookup.
BlendMode U::xml_blend(const Xml& data, const std::string& att) {
    return blendModeFromString(xml_str(data, att, true, "normal"));
}

BlendMode U::blendModeFromString(const std::string& str) {
    static const std::pair<const char*, BlendMode> modes[] = {
        {"add", BlendMode::ADD},           {"alpha", BlendMode::ALPHA},       {"darken", BlendMode::DARKEN},
        {"difference", BlendMode::DIFFERENCE}, {"erase", BlendMode::ERASE},   {"hardlight", BlendMode::HARDLIGHT},
        {"invert", BlendMode::INVERT},     {"layer", BlendMode::LAYER},       {"lighten", BlendMode::LIGHTEN},
        {"multiply", BlendMode::MULTIPLY}, {"normal", BlendMode::NORMAL},     {"overlay", BlendMode::OVERLAY},
        {"screen", BlendMode::SCREEN},     {"subtract", BlendMode::SUBTRACT},
    };
    std::string key = Str::toLowerCase(str);
    for (const auto& [name, mode] : modes)
        if (key == name) return mode;
    return BlendMode::NORMAL;
}

// True for true in any letter case and for 1; other texts, yes among them, are false.
bool U::boolify(const std::string& str) {
    std::string s = Str::toLowerCase(str);
    return s == "true" || s == "1";
}

// Accepts forms such as (10, 20) and 16x32. The result is null unless exactly two parts remain, so
// 1,2,3 is refused.
Ref<math::VorPoint> U::pointify(const std::optional<std::string>& str) {
    if (!str) return nullptr;
    std::string s = *str;
    for (const char* strip : {"(", ")", " ", "=", ":"}) s = Str::replace(s, strip, "");
    // The x is a separator only when there is no comma: 16x32 becomes 16,32. It must be lower
    // case, so 16X32 stays in one part and gives null.
    if (!detail::uContains(s, ",") && detail::uContains(s, "x")) s = Str::replace(s, "x", ",");
    auto parts = Str::split(s, ",");
    if (parts.size() != 2) return nullptr;
    return runtime::make<math::VorPoint>(Num::parseFloat(parts[0]), Num::parseFloat(parts[1]));
}

}  // namespace voruda::addons::ui
