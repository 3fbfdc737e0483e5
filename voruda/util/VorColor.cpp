/*
 * Keeps a colour as one packed 32-bit integer, alpha in the top byte, then red, green and blue,
 * and converts it to and from fractions, CMYK, HSB, HSL and text. Channel writes end in
 * setChannel, which replaces one byte; HSB and HSL first become a chroma and a match value that
 * setHSChromaMatch turns into channels. Hue and saturation are not stored but worked out from the
 * 8-bit channels, so a value that is set and read back can differ slightly. The class description
 * at the end offers these operations to the runtime, where a colour is a plain integer.
 */
#include "voruda/util/VorColor.h"

#include <cmath>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/math/VorMath.h"
#include "voruda/util/ColorHarmony.h"
#include "voruda/util/TriadicColors.h"

namespace voruda::util {

using math::VorMath;
using runtime::Num;

namespace {

constexpr double kPi = 3.141592653589793;

// clamp(round(x × 255)); not-a-number gives 0, and huge values clamp instead of wrapping.
int32_t fractionToChannel(double x) {
    // Adding 0.5 before the floor rounds to the nearest channel value: 0.5 gives 127.5 + 0.5 =
    // 128.
    double v = std::floor(x * 255 + 0.5);
    // Negated so that not-a-number fails the comparison and lands here. Both limits are tested
    // while v is still a double, because casting a value outside the int32 range is undefined.
    if (!(v > 0)) return 0;
    if (v > 255) return 255;
    return static_cast<int32_t>(v);
}

}  // namespace

// Held inside the function so that the table is built on first use. fromString searches it in this
// order, and staticClassInfo publishes its entries as constants.
const std::vector<std::pair<std::string, VorColor>>& VorColor::colorLookup() {
    static const std::vector<std::pair<std::string, VorColor>> lookup = {
        {"TRANSPARENT", TRANSPARENT}, {"WHITE", WHITE}, {"GRAY", GRAY},       {"BLACK", BLACK},
        {"GREEN", GREEN},             {"LIME", LIME},   {"YELLOW", YELLOW},   {"ORANGE", ORANGE},
        {"RED", RED},                 {"PURPLE", PURPLE}, {"BLUE", BLUE},     {"BROWN", BROWN},
        {"PINK", PINK},               {"MAGENTA", MAGENTA}, {"CYAN", CYAN}};
    return lookup;
}

// Group 1 is the prefix and group 2 the whole run of digits, three or four pairs. The object is
// shared and holds the latest match, so matched() has to be read before anyone matches again.
runtime::Regex& VorColor::COLOR_REGEX() {
    static runtime::Ref<runtime::Regex> regex = runtime::make<runtime::Regex>("^(0x|#)(([A-F0-9]{2}){3,4})$", "i");
    return *regex;
}

// Starts from a default colour, which does not show in the result because the four channels are
// overwritten.
VorColor VorColor::fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    return VorColor().setRGB(red, green, blue, alpha);
}

VorColor VorColor::fromRGBFloat(double red, double green, double blue, double alpha) {
    return VorColor().setRGBFloat(red, green, blue, alpha);
}

VorColor VorColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
    return VorColor().setCMYK(cyan, magenta, yellow, black, alpha);
}

// Alpha is a fraction here, whereas fromRGB takes it as 0 to 255.
VorColor VorColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
    return VorColor().setHSB(hue, saturation, brightness, alpha);
}

VorColor VorColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
    return VorColor().setHSL(hue, saturation, lightness, alpha);
}

// Tries the numeric form first and the colour names second. Text that fits neither gives nullopt,
// which keeps a failed parse distinct from a real colour.
std::optional<VorColor> VorColor::fromString(const std::string& str) {
    std::string text = runtime::Str::trim(str);
    runtime::Regex& regex = COLOR_REGEX();
    if (regex.match(text)) {
        std::string digits = regex.matched(2);
        uint32_t v = 0;
        for (char c : digits) {
            // The pattern has let through hex digits alone, so two cases are enough. Setting bit
            // 0x20 turns a capital into its small letter: 'F' becomes 'f', and 'f' - 'a' + 10 is
            // 15.
            int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        VorColor color(v);
        // Six digits leave the top byte 0, which would make the colour fully transparent: #FF8000
        // is read as 0x00FF8000 and becomes 0xFFFF8000. Eight digits bring their own alpha in
        // front.
        if (digits.size() == 6) color.set_alpha(255);
        return color;
    }
    std::string upper = runtime::Str::toUpperCase(text);
    // Both sides are compared in upper case, so "Red" and "red" find RED.
    for (const auto& [name, color] : colorLookup())
        if (runtime::Str::toUpperCase(name) == upper) return color;
    return std::nullopt;
}

// The index is the hue in degrees: entry 0 is red, 120 green and 240 blue.
std::vector<VorColor> VorColor::getHSBColorWheel(int32_t alpha) {
    std::vector<VorColor> wheel;
    wheel.reserve(360);
    for (int32_t i = 0; i < 360; ++i) {
        VorColor c = fromHSB(i, 1, 1);
        // Alpha arrives as 0 to 255, so it is set separately; fromHSB would expect a fraction.
        c.set_alpha(alpha);
        wheel.push_back(c);
    }
    return wheel;
}

// Mixes the channels one by one, alpha included. From 0 to 255 at factor 0.5 the result is 127.5,
// cut to 127; from 200 to 100 at 0.25 it is 175. A factor outside 0 to 1 goes beyond the two
// colours.
VorColor VorColor::interpolate(VorColor color1, VorColor color2, double factor) {
    auto mix = [factor](int32_t a, int32_t b) { return Num::toInt((b - a) * factor + a); };
    return fromRGB(mix(color1.get_red(), color2.get_red()), mix(color1.get_green(), color2.get_green()),
                   mix(color1.get_blue(), color2.get_blue()), mix(color1.get_alpha(), color2.get_alpha()));
}

// Fewer than one step gives an empty list. From two steps on, dividing by steps - 1 brings in both
// end colours: five steps use t = 0, 0.25, 0.5, 0.75 and 1.
std::vector<VorColor> VorColor::gradient(VorColor color1, VorColor color2, int32_t steps,
                                         const std::function<double(double)>& ease) {
    std::vector<VorColor> output;
    if (steps < 1) return output;
    for (int32_t i = 0; i < steps; ++i) {
        double t = static_cast<double>(i) / (steps - 1);
        // Without an ease function t is used unchanged.
        output.push_back(interpolate(color1, color2, ease ? ease(t) : t));
    }
    return output;
}

// White leaves the other colour's channels as they are and black gives black; 128 with 128 gives
// 64. The operands' alpha is not used, and the result takes fromRGBFloat's default.
VorColor VorColor::multiply(VorColor lhs, VorColor rhs) {
    return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(), lhs.get_greenFloat() * rhs.get_greenFloat(),
                        lhs.get_blueFloat() * rhs.get_blueFloat());
}

// Adding channel by channel keeps a carry out of the neighbouring channel, which adding the packed
// integers would not. A sum such as 200 + 100 leaves the channel range and relies on boundChannel
// in setChannel.
VorColor VorColor::add(VorColor lhs, VorColor rhs) {
    return fromRGB(lhs.get_red() + rhs.get_red(), lhs.get_green() + rhs.get_green(),
                   lhs.get_blue() + rhs.get_blue());
}

// A difference such as 50 - 80 is negative and, like the sums in add, relies on boundChannel
// before it is packed.
VorColor VorColor::subtract(VorColor lhs, VorColor rhs) {
    return fromRGB(lhs.get_red() - rhs.get_red(), lhs.get_green() - rhs.get_green(),
                   lhs.get_blue() - rhs.get_blue());
}

// The hue is cut to whole degrees before half a turn is added, so 40.7 leads to 220.
VorColor VorColor::getComplementHarmony() const {
    return fromHSB(VorMath::wrap(Num::add(Num::toInt(get_hue()), 180), 0, 350), get_saturation(),
                   get_brightness(), get_alphaFloat());
}

// Returns this colour with two neighbours, the threshold below and above its hue: hue 100 and
// threshold 30 give 70 and 130.
ColorHarmony VorColor::getAnalogousHarmony(int32_t threshold) const {
    int32_t hue = Num::toInt(get_hue());
    double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    return {*this, fromHSB(VorMath::wrap(Num::sub(hue, threshold), 0, 350), s, b, a),
            fromHSB(VorMath::wrap(Num::add(hue, threshold), 0, 350), s, b, a)};
}

// The threshold is counted from the opposite hue: hue 40 has 220 opposite, and a threshold of 30
// then gives 190 and 250.
ColorHarmony VorColor::getSplitComplementHarmony(int32_t threshold) const {
    int32_t opposite = VorMath::wrap(Num::add(Num::toInt(get_hue()), 180), 0, 350);
    double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    return {*this, fromHSB(VorMath::wrap(Num::sub(opposite, threshold), 0, 350), s, b, a),
            fromHSB(VorMath::wrap(Num::add(opposite, threshold), 0, 350), s, b, a)};
}

TriadicColors VorColor::getTriadicHarmony() const {
    double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    VorColor triadic1 = fromHSB(VorMath::wrap(Num::add(Num::toInt(get_hue()), 120), 0, 359), s, b, a);
    // Starts from the second colour's own hue, read back from its rounded channels and cut to
    // whole degrees, so the third can miss an exact step of 240 degrees by a little.
    VorColor triadic2 = fromHSB(VorMath::wrap(Num::add(Num::toInt(triadic1.get_hue()), 120), 0, 359), s, b, a);
    return {*this, triadic1, triadic2};
}

// Alpha leads, as in the packed integer: opaque 255, 128, 0 is written 0xFFFF8000, or 0xFF8000
// without alpha. With the prefix, fromString can read the result back.
std::string VorColor::toHexString(bool alpha, bool prefix) const {
    static const char* const digits = "0123456789ABCDEF";
    auto hex = [](int32_t channel) {
        // The high four bits come first, then the low four: 200 becomes C8.
        return std::string{digits[(channel >> 4) & 0xF], digits[channel & 0xF]};
    };
    std::string out = prefix ? "0x" : "";
    if (alpha) out += hex(get_alpha());
    return out + hex(get_red()) + hex(get_green()) + hex(get_blue());
}

// Alpha is dropped, so reading the text back with fromString gives an opaque colour.
std::string VorColor::toWebString() const { return "#" + toHexString(false, false); }

std::string VorColor::getColorInfo() const {
    // The derived values come from divisions and an arc tangent, and would print long fractions
    // without rounding.
    auto rounded = [](double v) { return Num::format(VorMath::roundDecimal(v, 2)); };
    return toHexString(true, true) + "\nAlpha: " + std::to_string(get_alpha()) +
           " Red: " + std::to_string(get_red()) + " Green: " + std::to_string(get_green()) +
           " Blue: " + std::to_string(get_blue()) + "\nHue: " + rounded(get_hue()) +
           " Saturation: " + rounded(get_saturation()) + " Brightness: " + rounded(get_brightness()) +
           " Lightness: " + rounded(get_lightness());
}

// Works on a copy, so this colour stays as it is. Factor 0.2 takes a lightness of 0.5 to 0.4, and
// factor 1 takes it to 0, which is black.
VorColor VorColor::getDarkened(double factor) const {
    factor = VorMath::bound(factor, 0.0, 1.0);
    VorColor output = *this;
    output.set_lightness(output.get_lightness() * (1 - factor));
    return output;
}

VorColor VorColor::getLightened(double factor) const {
    factor = VorMath::bound(factor, 0.0, 1.0);
    VorColor output = *this;
    output.set_lightness(output.get_lightness() + (1 - output.get_lightness()) * factor);
    return output;
}

// A channel of 40 becomes 215. Alpha is kept, so inverting twice gives the first colour back.
VorColor VorColor::getInverted() const {
    return fromRGB(255 - get_red(), 255 - get_green(), 255 - get_blue(), get_alpha());
}

VorColor& VorColor::setRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    set_red(red);
    set_green(green);
    set_blue(blue);
    set_alpha(alpha);
    return *this;
}

VorColor& VorColor::setRGBFloat(double red, double green, double blue, double alpha) {
    set_redFloat(red);
    set_greenFloat(green);
    set_blueFloat(blue);
    set_alphaFloat(alpha);
    return *this;
}

VorColor& VorColor::setCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
    set_red(fractionToChannel((1 - cyan) * (1 - black)));
    set_green(fractionToChannel((1 - magenta) * (1 - black)));
    set_blue(fractionToChannel((1 - yellow) * (1 - black)));
    set_alpha(fractionToChannel(alpha));
    return *this;
}

// Chroma is the distance between the largest and the smallest channel, and match is the smallest.
// Saturation 0.5 and brightness 0.8 give 0.4 for both, so the channels lie between 0.4 and 0.8.
VorColor& VorColor::setHSB(double hue, double saturation, double brightness, double alpha) {
    double chroma = saturation * brightness;
    double match = brightness - chroma;
    return setHSChromaMatch(hue, chroma, match, alpha);
}

// Lightness is the middle between the largest and the smallest channel, so chroma has most room at
// 0.5 and none at 0 or 1. Lightness 0.75 with saturation 1 gives chroma 0.5 and match 0.5, hence
// channels from 0.5 to 1.
VorColor& VorColor::setHSL(double hue, double saturation, double lightness, double alpha) {
    double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    double match = lightness - chroma / 2;
    return setHSChromaMatch(hue, chroma, match, alpha);
}

// Splits the colour circle into six sectors of 60 degrees, where one channel is at top, one at
// match and one at mid. Hue 90 with chroma 1 and match 0 gives hueD 1.5, sector 1 and mid 0.5, so
// red is 128, green 255 and blue 0.
VorColor& VorColor::setHSChromaMatch(double hue, double chroma, double match, double alpha) {
    double hueD = std::fmod(hue, 360) / 60;
    // Mid rises through the even sectors and falls through the odd ones, so neighbouring sectors
    // meet without a jump.
    double mid = chroma * (1 - std::fabs(std::fmod(hueD, 2) - 1)) + match;
    double top = chroma + match;
    switch (Num::toInt(hueD)) {
        case 0: return setRGBFloat(top, mid, match, alpha);
        case 1: return setRGBFloat(mid, top, match, alpha);
        case 2: return setRGBFloat(match, top, mid, alpha);
        case 3: return setRGBFloat(match, mid, top, alpha);
        case 4: return setRGBFloat(mid, match, top, alpha);
        case 5: return setRGBFloat(top, match, mid, alpha);
        // fmod wraps 420 to 60 but keeps the sign, so a hue such as -90 matches no sector and
        // leaves the whole colour, alpha included, as it was.
        default: return *this;
    }
}

// Clears one byte and puts the new one in its place; for shift 8 the mask is 0xFFFF00FF. The work
// is unsigned because alpha reaches the sign bit. boundChannel has to return 0 to 255, since a
// larger number would spill into other bits.
void VorColor::setChannel(int shift, int32_t v) {
    uint32_t bits = static_cast<uint32_t>(value) & ~(0xFFu << shift);
    value = static_cast<int32_t>(bits | (static_cast<uint32_t>(boundChannel(v)) << shift));
}

// Returns v as it was passed, not the bounded number that was stored. The other setters below
// return their argument in the same way.
int32_t VorColor::set_red(int32_t v) {
    setChannel(16, v);
    return v;
}

int32_t VorColor::set_green(int32_t v) {
    setChannel(8, v);
    return v;
}

int32_t VorColor::set_blue(int32_t v) {
    setChannel(0, v);
    return v;
}

int32_t VorColor::set_alpha(int32_t v) {
    setChannel(24, v);
    return v;
}

double VorColor::set_redFloat(double v) {
    set_red(fractionToChannel(v));
    return v;
}

double VorColor::set_greenFloat(double v) {
    set_green(fractionToChannel(v));
    return v;
}

double VorColor::set_blueFloat(double v) {
    set_blue(fractionToChannel(v));
    return v;
}

double VorColor::set_alphaFloat(double v) {
    set_alpha(fractionToChannel(v));
    return v;
}

// Undoes setCMYK. With black as 1 - brightness, this is the channel's distance below the
// brightness as a share of it: (200, 100, 50) has cyan 0, magenta 0.5 and yellow 0.75.
double VorColor::get_cyan() const { return (1 - get_redFloat() - get_black()) / get_brightness(); }

double VorColor::get_magenta() const { return (1 - get_greenFloat() - get_black()) / get_brightness(); }

double VorColor::get_yellow() const { return (1 - get_blueFloat() - get_black()) / get_brightness(); }

double VorColor::get_black() const { return 1 - get_brightness(); }

// The remaining inks are read from the present colour before setCMYK overwrites it; the next three
// setters work the same way.
double VorColor::set_cyan(double v) {
    setCMYK(v, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
    return v;
}

double VorColor::set_magenta(double v) {
    setCMYK(get_cyan(), v, get_yellow(), get_black(), get_alphaFloat());
    return v;
}

double VorColor::set_yellow(double v) {
    setCMYK(get_cyan(), get_magenta(), v, get_black(), get_alphaFloat());
    return v;
}

double VorColor::set_black(double v) {
    setCMYK(get_cyan(), get_magenta(), get_yellow(), v, get_alphaFloat());
    return v;
}

double VorColor::get_hue() const {
    // Treats red, green and blue as directions 120 degrees apart and takes the angle of their sum:
    // pure red gives 0, green atan2(1.73, -1) = 120 degrees and blue -120.
    double h = std::atan2(std::sqrt(3.0) * (get_greenFloat() - get_blueFloat()),
                          2 * get_redFloat() - get_greenFloat() - get_blueFloat());
    // A grey has 0 for both arguments and so gets hue 0, the same as red.
    if (h == 0) return 0;
    double hue = h * 180 / kPi;
    // Negative angles are shifted by a full turn, so blue's -120 becomes 240 and falls into a
    // sector of setHSChromaMatch.
    return hue < 0 ? hue + 360 : hue;
}

// Measured against the brightness, as setHSB expects: channels 200, 100 and 100 give 100 / 200 =
// 0.5.
double VorColor::get_saturation() const { return (maxColor() - minColor()) / get_brightness(); }

double VorColor::get_lightness() const { return (maxColor() + minColor()) / 2; }

// Rebuilds the colour from the new hue and the other values as they read now. A grey has no
// chroma, so a new hue does not show in it and reads back as 0.
double VorColor::set_hue(double v) {
    setHSB(v, get_saturation(), get_brightness(), get_alphaFloat());
    return v;
}

double VorColor::set_saturation(double v) {
    setHSB(get_hue(), v, get_brightness(), get_alphaFloat());
    return v;
}

double VorColor::set_brightness(double v) {
    setHSB(get_hue(), get_saturation(), v, get_alphaFloat());
    return v;
}

double VorColor::set_lightness(double v) {
    setHSL(get_hue(), get_saturation(), v, get_alphaFloat());
    return v;
}

double VorColor::maxColor() const {
    double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
    double m = r > g ? r : g;
    return m > b ? m : b;
}

double VorColor::minColor() const {
    double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
    double m = r < g ? r : g;
    return m < b ? m : b;
}

namespace {

using runtime::Value;
using runtime::Values;

Value arg(const Values& a, std::size_t i) { return runtime::detail::argAt(a, i); }
// Null selects the fallback, while an explicit 0 is kept.
double argOr(const Values& a, std::size_t i, double fallback) {
    Value v = arg(a, i);
    return v.isNull() ? fallback : v.asFloat();
}
Value colorList(const std::vector<VorColor>& colors) {
    auto list = runtime::Array::make();
    for (VorColor c : colors) list->push(Value(c.value));
    return Value(list);
}
Value harmony(const ColorHarmony& h) {
    auto o = runtime::AnonObject::make();
    o->set("original", Value(h.original.value));
    o->set("warmer", Value(h.warmer.value));
    o->set("colder", Value(h.colder.value));
    return Value(o);
}

// An instance member reached by name: the colour is the first argument.
template <class F>
void colorMethod(runtime::ClassInfo& info, const std::string& name, F f) {
    // Further arguments therefore start at index 1. The function works on a colour made from the
    // integer, so a change stays in that local copy.
    info.addStaticMethod(name, [f](const Values& a) { return f(VorColor(arg(a, 0).asInt()), a); });
}

}  // namespace

runtime::ClassInfo& VorColor::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorColor", &runtime::Object::staticClassInfo());
        for (const auto& [name, color] : colorLookup()) {
            // Copied to a plain integer, so the lambda carries the value itself and not a
            // reference to the table entry.
            int32_t v = color.value;
            i.addStatic(name, [v] { return Value(v); });
        }
        // A colour is its integer here, so both names hand the argument back.
        i.addStaticMethod("_new", [](const Values& a) { return Value(arg(a, 0).asInt()); });
        i.addStaticMethod("fromInt", [](const Values& a) { return Value(arg(a, 0).asInt()); });
        i.addStaticMethod("fromRGB", [](const Values& a) {
            // A null alpha means 255 here, and 1 in the builders below that take fractions.
            return Value(fromRGB(arg(a, 0).asInt(), arg(a, 1).asInt(), arg(a, 2).asInt(),
                                 arg(a, 3).isNull() ? 255 : arg(a, 3).asInt()).value);
        });
        i.addStaticMethod("fromRGBFloat", [](const Values& a) {
            return Value(fromRGBFloat(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, 1)).value);
        });
        i.addStaticMethod("fromCMYK", [](const Values& a) {
            return Value(fromCMYK(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, 0), argOr(a, 4, 1)).value);
        });
        i.addStaticMethod("fromHSB", [](const Values& a) {
            return Value(fromHSB(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, 1)).value);
        });
        i.addStaticMethod("fromHSL", [](const Values& a) {
            return Value(fromHSL(argOr(a, 0, 0), argOr(a, 1, 0), argOr(a, 2, 0), argOr(a, 3, 1)).value);
        });
        i.addStaticMethod("fromString", [](const Values& a) {
            auto c = fromString(arg(a, 0).isString() ? arg(a, 0).asString() : std::string());
            // Text that is no colour reaches the caller as null.
            return c ? Value(c->value) : Value();
        });
        i.addStaticMethod("getHSBColorWheel", [](const Values& a) {
            return colorList(getHSBColorWheel(arg(a, 0).isNull() ? 255 : arg(a, 0).asInt()));
        });
        i.addStaticMethod("interpolate", [](const Values& a) {
            return Value(interpolate(arg(a, 0).asInt(), arg(a, 1).asInt(), argOr(a, 2, 0.5)).value);
        });
        i.addStaticMethod("gradient", [](const Values& a) {
            std::function<double(double)> ease;
            // Without a function ease stays empty, which gradient tests for. The lambda holds its
            // own copy of fn for as long as ease exists.
            if (auto fn = arg(a, 3).asFunction()) ease = [fn](double t) { return fn->call({Value(t)}).asFloat(); };
            return colorList(gradient(arg(a, 0).asInt(), arg(a, 1).asInt(), arg(a, 2).asInt(), ease));
        });
        i.addStaticMethod("multiply", [](const Values& a) { return Value(multiply(arg(a, 0).asInt(), arg(a, 1).asInt()).value); });
        i.addStaticMethod("add", [](const Values& a) { return Value(add(arg(a, 0).asInt(), arg(a, 1).asInt()).value); });
        i.addStaticMethod("subtract", [](const Values& a) { return Value(subtract(arg(a, 0).asInt(), arg(a, 1).asInt()).value); });
        colorMethod(i, "getComplementHarmony", [](VorColor c, const Values&) { return Value(c.getComplementHarmony().value); });
        // A null threshold means 30 degrees, here and for the split complement.
        colorMethod(i, "getAnalogousHarmony", [](VorColor c, const Values& a) {
            return harmony(c.getAnalogousHarmony(arg(a, 1).isNull() ? 30 : arg(a, 1).asInt()));
        });
        colorMethod(i, "getSplitComplementHarmony", [](VorColor c, const Values& a) {
            return harmony(c.getSplitComplementHarmony(arg(a, 1).isNull() ? 30 : arg(a, 1).asInt()));
        });
        colorMethod(i, "getTriadicHarmony", [](VorColor c, const Values&) {
            TriadicColors t = c.getTriadicHarmony();
            auto o = runtime::AnonObject::make();
            o->set("color1", Value(t.color1.value));
            o->set("color2", Value(t.color2.value));
            o->set("color3", Value(t.color3.value));
            return Value(o);
        });
        colorMethod(i, "to24Bit", [](VorColor c, const Values&) { return Value(c.to24Bit().value); });
        colorMethod(i, "toHexString", [](VorColor c, const Values& a) {
            // Null counts as true for both flags, so a call without them gives the longest form,
            // with prefix and alpha.
            return Value(c.toHexString(arg(a, 1).isNull() || arg(a, 1).asBool(), arg(a, 2).isNull() || arg(a, 2).asBool()));
        });
        colorMethod(i, "toWebString", [](VorColor c, const Values&) { return Value(c.toWebString()); });
        colorMethod(i, "getColorInfo", [](VorColor c, const Values&) { return Value(c.getColorInfo()); });
        colorMethod(i, "getDarkened", [](VorColor c, const Values& a) { return Value(c.getDarkened(argOr(a, 1, 0.2)).value); });
        colorMethod(i, "getLightened", [](VorColor c, const Values& a) { return Value(c.getLightened(argOr(a, 1, 0.2)).value); });
        colorMethod(i, "getInverted", [](VorColor c, const Values&) { return Value(c.getInverted().value); });
        colorMethod(i, "getThis", [](VorColor c, const Values&) { return Value(c.value); });
        // Has no effect on the colour and returns null.
        colorMethod(i, "validate", [](VorColor, const Values&) { return Value(); });
        colorMethod(i, "maxColor", [](VorColor c, const Values&) { return Value(c.maxColor()); });
        colorMethod(i, "minColor", [](VorColor c, const Values&) { return Value(c.minColor()); });
        // Takes a channel number and not a colour, so it is registered without colorMethod.
        i.addStaticMethod("boundChannel", [](const Values& a) { return Value(boundChannel(arg(a, 0).asInt())); });
        colorMethod(i, "get_red", [](VorColor c, const Values&) { return Value(c.get_red()); });
        // The set_ entries return the whole changed colour, not the channel value as the C++
        // setters do. The change was made to a copy, so the caller has to store the result.
        colorMethod(i, "set_red", [](VorColor c, const Values& a) { c.set_red(arg(a, 1).asInt()); return Value(c.value); });
        colorMethod(i, "get_green", [](VorColor c, const Values&) { return Value(c.get_green()); });
        colorMethod(i, "set_green", [](VorColor c, const Values& a) { c.set_green(arg(a, 1).asInt()); return Value(c.value); });
        colorMethod(i, "get_blue", [](VorColor c, const Values&) { return Value(c.get_blue()); });
        colorMethod(i, "set_blue", [](VorColor c, const Values& a) { c.set_blue(arg(a, 1).asInt()); return Value(c.value); });
        colorMethod(i, "get_alpha", [](VorColor c, const Values&) { return Value(c.get_alpha()); });
        colorMethod(i, "set_alpha", [](VorColor c, const Values& a) { c.set_alpha(arg(a, 1).asInt()); return Value(c.value); });
        colorMethod(i, "get_redFloat", [](VorColor c, const Values&) { return Value(c.get_redFloat()); });
        colorMethod(i, "set_redFloat", [](VorColor c, const Values& a) { c.set_redFloat(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_greenFloat", [](VorColor c, const Values&) { return Value(c.get_greenFloat()); });
        colorMethod(i, "set_greenFloat", [](VorColor c, const Values& a) { c.set_greenFloat(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_blueFloat", [](VorColor c, const Values&) { return Value(c.get_blueFloat()); });
        colorMethod(i, "set_blueFloat", [](VorColor c, const Values& a) { c.set_blueFloat(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_alphaFloat", [](VorColor c, const Values&) { return Value(c.get_alphaFloat()); });
        colorMethod(i, "set_alphaFloat", [](VorColor c, const Values& a) { c.set_alphaFloat(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_cyan", [](VorColor c, const Values&) { return Value(c.get_cyan()); });
        colorMethod(i, "set_cyan", [](VorColor c, const Values& a) { c.set_cyan(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_magenta", [](VorColor c, const Values&) { return Value(c.get_magenta()); });
        colorMethod(i, "set_magenta", [](VorColor c, const Values& a) { c.set_magenta(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_yellow", [](VorColor c, const Values&) { return Value(c.get_yellow()); });
        colorMethod(i, "set_yellow", [](VorColor c, const Values& a) { c.set_yellow(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_black", [](VorColor c, const Values&) { return Value(c.get_black()); });
        colorMethod(i, "set_black", [](VorColor c, const Values& a) { c.set_black(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_hue", [](VorColor c, const Values&) { return Value(c.get_hue()); });
        colorMethod(i, "set_hue", [](VorColor c, const Values& a) { c.set_hue(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_saturation", [](VorColor c, const Values&) { return Value(c.get_saturation()); });
        colorMethod(i, "set_saturation", [](VorColor c, const Values& a) { c.set_saturation(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_brightness", [](VorColor c, const Values&) { return Value(c.get_brightness()); });
        colorMethod(i, "set_brightness", [](VorColor c, const Values& a) { c.set_brightness(arg(a, 1).asFloat()); return Value(c.value); });
        colorMethod(i, "get_lightness", [](VorColor c, const Values&) { return Value(c.get_lightness()); });
        colorMethod(i, "set_lightness", [](VorColor c, const Values& a) { c.set_lightness(arg(a, 1).asFloat()); return Value(c.value); });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
