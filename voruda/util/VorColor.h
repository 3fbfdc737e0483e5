#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Regex.h"
#include "runtime/StringMap.h"

namespace voruda::util {

struct ColorHarmony;
struct TriadicColors;

// A 32-bit ARGB colour (0xAARRGGBB) held as a signed integer: only the bit pattern counts, so
// WHITE is -1. A plain value that converts to and from int32. Channel writes clamp to 0-255;
// a fraction that is not a number gives channel 0. Property writes change this colour and
// return the value written.
class VorColor {
public:
    static const VorColor TRANSPARENT;
    static const VorColor WHITE;
    static const VorColor GRAY;
    static const VorColor BLACK;
    static const VorColor GREEN;
    static const VorColor LIME;
    static const VorColor YELLOW;
    static const VorColor ORANGE;
    static const VorColor RED;
    static const VorColor PURPLE;
    static const VorColor BLUE;
    static const VorColor BROWN;
    static const VorColor PINK;
    static const VorColor MAGENTA;
    static const VorColor CYAN;

    // The 15 names above (upper case) with their colours, in that order.
    static const std::vector<std::pair<std::string, VorColor>>& colorLookup();
    // "^(0x|#)(([A-F0-9]{2}){3,4})$", case-insensitive; group 2 is the digits.
    static runtime::Regex& COLOR_REGEX();

    constexpr VorColor(int32_t value = 0) : value(value) {}
    constexpr VorColor(uint32_t value) : value(static_cast<int32_t>(value)) {}
    constexpr operator int32_t() const { return value; }

    static VorColor _new(int32_t value = 0) { return VorColor(value); }
    static VorColor fromInt(int32_t value) { return VorColor(value); }
    static VorColor fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
    static VorColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
    static VorColor fromCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
    static VorColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    static VorColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
    // Absent when the text is neither a prefixed 6- or 8-digit hexadecimal colour nor a name.
    static std::optional<VorColor> fromString(const std::string& str);
    static std::vector<VorColor> getHSBColorWheel(int32_t alpha = 255);
    static VorColor interpolate(VorColor color1, VorColor color2, double factor = 0.5);
    static std::vector<VorColor> gradient(VorColor color1, VorColor color2, int32_t steps,
                                          const std::function<double(double)>& ease = {});
    static VorColor multiply(VorColor lhs, VorColor rhs);
    static VorColor add(VorColor lhs, VorColor rhs);
    static VorColor subtract(VorColor lhs, VorColor rhs);

    VorColor getComplementHarmony() const;
    ColorHarmony getAnalogousHarmony(int32_t threshold = 30) const;
    ColorHarmony getSplitComplementHarmony(int32_t threshold = 30) const;
    TriadicColors getTriadicHarmony() const;
    VorColor to24Bit() const { return VorColor(value & 0xFFFFFF); }
    std::string toHexString(bool alpha = true, bool prefix = true) const;
    std::string toWebString() const;
    std::string getColorInfo() const;
    VorColor getDarkened(double factor = 0.2) const;
    VorColor getLightened(double factor = 0.2) const;
    VorColor getInverted() const;

    VorColor& setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
    VorColor& setRGBFloat(double red, double green, double blue, double alpha = 1);
    VorColor& setCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
    VorColor& setHSB(double hue, double saturation, double brightness, double alpha);
    VorColor& setHSL(double hue, double saturation, double lightness, double alpha);
    // A hue of -60 or below leaves the colour unchanged.
    VorColor& setHSChromaMatch(double hue, double chroma, double match, double alpha);
    VorColor getThis() const { return *this; }
    void validate() const {}

    int32_t get_red() const { return (value >> 16) & 0xFF; }
    int32_t get_green() const { return (value >> 8) & 0xFF; }
    int32_t get_blue() const { return value & 0xFF; }
    int32_t get_alpha() const { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 24); }
    double get_redFloat() const { return get_red() / 255.0; }
    double get_greenFloat() const { return get_green() / 255.0; }
    double get_blueFloat() const { return get_blue() / 255.0; }
    double get_alphaFloat() const { return get_alpha() / 255.0; }
    int32_t set_red(int32_t v);
    int32_t set_green(int32_t v);
    int32_t set_blue(int32_t v);
    int32_t set_alpha(int32_t v);
    double set_redFloat(double v);
    double set_greenFloat(double v);
    double set_blueFloat(double v);
    double set_alphaFloat(double v);
    double get_cyan() const;
    double get_magenta() const;
    double get_yellow() const;
    double get_black() const;
    double set_cyan(double v);
    double set_magenta(double v);
    double set_yellow(double v);
    double set_black(double v);
    // A circular measure (atan2), so a colour built with a hue reads back a nearby value.
    double get_hue() const;
    double get_brightness() const { return maxColor(); }
    // The HSB form (max - min) / max, also where lightness writes use it.
    double get_saturation() const;
    double get_lightness() const;
    double set_hue(double v);
    double set_saturation(double v);
    double set_brightness(double v);
    double set_lightness(double v);

    double maxColor() const;
    double minColor() const;
    static int32_t boundChannel(int32_t value) { return value > 255 ? 255 : value < 0 ? 0 : value; }

    // The reflection table: the constants and constructors as statics; the instance members as
    // static methods taking the colour first (writers return the new colour).
    static runtime::ClassInfo& staticClassInfo();

    int32_t value;

private:
    void setChannel(int shift, int32_t v);
};

inline constexpr VorColor VorColor::TRANSPARENT{0x00000000u};
inline constexpr VorColor VorColor::WHITE{0xFFFFFFFFu};
inline constexpr VorColor VorColor::GRAY{0xFF808080u};
inline constexpr VorColor VorColor::BLACK{0xFF000000u};
inline constexpr VorColor VorColor::GREEN{0xFF008000u};
inline constexpr VorColor VorColor::LIME{0xFF00FF00u};
inline constexpr VorColor VorColor::YELLOW{0xFFFFFF00u};
inline constexpr VorColor VorColor::ORANGE{0xFFFFA500u};
inline constexpr VorColor VorColor::RED{0xFFFF0000u};
inline constexpr VorColor VorColor::PURPLE{0xFF800080u};
inline constexpr VorColor VorColor::BLUE{0xFF0000FFu};
inline constexpr VorColor VorColor::BROWN{0xFF8B4513u};
inline constexpr VorColor VorColor::PINK{0xFFFFC0CBu};
inline constexpr VorColor VorColor::MAGENTA{0xFFFF00FFu};
inline constexpr VorColor VorColor::CYAN{0xFF00FFFFu};

}  // namespace voruda::util
