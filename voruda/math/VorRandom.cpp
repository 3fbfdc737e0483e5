/*
 * Produces repeatable random numbers from a single running value, internalSeed. Each call of
 * generate advances that value by one step, and the draws scale it into a range by dividing by
 * MODULUS. The chance tests and the weighted pick are built on float_, and color on int_, so the
 * order of calls decides which step feeds which result. floatNormal is the one draw with state of
 * its own: it makes two values at a time and keeps the second for the next call.
 */
#include "voruda/math/VorRandom.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/ThrownValue.h"

namespace voruda::math {

using runtime::Num;
using util::VorColor;

void VorRandom::construct(std::optional<int32_t> seed) {
    if (seed) set_initialSeed(*seed);
    else resetInitialSeed();
}

// Limits a seed to 1 through MODULUS - 1. Both 0 and MODULUS would make the next remainder 0, and
// from 0 the generator could never move again.
int32_t VorRandom::rangeBound(int32_t value) {
    if (value < 1) return 1;
    if (value > MODULUS - 1) return MODULUS - 1;
    return value;
}

std::optional<std::vector<double>>& VorRandom::_arrayFloatHelper() {
    static std::optional<std::vector<double>> helper;
    return helper;
}

// Empties the optional itself; the next getObject call with a non-empty list fills it again.
void VorRandom::reset() { _arrayFloatHelper().reset(); }

int32_t VorRandom::resetInitialSeed() {
    std::random_device source;
    // Dividing a 32-bit value by 2 to the power 32 gives a fraction from 0 up to but not including
    // 1. Should the scaled seed come out as 0, set_initialSeed raises it to 1.
    double r = static_cast<double>(source()) / 4294967296.0;
    return set_initialSeed(Num::toInt(r * MODULUS));
}

// The state is a double, yet the arithmetic stays exact: the largest product is about 1.04e14, far
// below 2 to the power 53. From a seed of 1 the states run 48271, 182605794, 1291394886.
double VorRandom::generate() { return internalSeed = std::fmod(internalSeed * MULTIPLIER, MODULUS); }

int32_t VorRandom::int_(int32_t min, int32_t max, const std::optional<std::vector<int32_t>>& excludes) {
    // The full default range hands out the state itself, unscaled, so the result lies between 1
    // and MODULUS - 1.
    if (min == 0 && max == MODULUS && !excludes) return Num::toInt(generate());
    // A range of one value returns without advancing the generator.
    if (min == max) return min;
    int32_t lo = std::min(min, max);
    int32_t hi = std::max(min, max);
    // Computed in 64 bits: hi - lo + 1 overflows int32 for wide ranges.
    int64_t span = int64_t{hi} - lo + 1;
    // The state divided by MODULUS lies strictly between 0 and 1, so the floor stays within lo to
    // hi. For 1 to 6 and the state 1291394886 the fraction is about 0.601, and 1 + 3.61 floors to
    // 4.
    auto draw = [&] { return Num::floorInt(lo + generate() / MODULUS * static_cast<double>(span)); };
    if (!excludes) return draw();
    // Only a list at least as long as the range can cover it, so a shorter one skips the search. A
    // long list may still leave something because of duplicates: {1, 1, 1} over 1 to 3 leaves 2
    // and 3.
    if (span <= static_cast<int64_t>(excludes->size())) {
        bool anyLeft = false;
        // v is 64 bits wide so that stepping past hi cannot overflow when hi is the largest int32.
        for (int64_t v = lo; v <= hi && !anyLeft; ++v)
            anyLeft = std::find(excludes->begin(), excludes->end(), v) == excludes->end();
        if (!anyLeft)
            throw runtime::ThrownValue("VorRandom.int: every value from " + std::to_string(lo) + " to " +
                                       std::to_string(hi) + " is excluded");
    }
    int32_t result;
    // Ends because the check above has shown that some value is left. Each rejected draw still
    // advances the generator, so the excludes affect how far the sequence moves.
    do {
        result = draw();
    } while (std::find(excludes->begin(), excludes->end(), result) != excludes->end());
    return result;
}

double VorRandom::float_(double min, double max, const std::optional<std::vector<double>>& excludes) {
    if (min == 0 && max == 1 && !excludes) return generate() / MODULUS;
    if (min == max) return min;
    if (min > max) {
        // Swaps the two without a third variable: 5 and 2 become min 7, then max 5, then min 2.
        min = min + max;
        max = min - max;
        min = min - max;
    }
    auto draw = [&] { return min + generate() / MODULUS * (max - min); };
    if (!excludes) return draw();
    double result;
    // Only a draw exactly equal to an excluded number is repeated; one close to it is kept.
    do {
        result = draw();
    } while (std::find(excludes->begin(), excludes->end(), result) != excludes->end());
    return result;
}

// Uses the Box-Muller method: two uniform draws become an angle and a radius, whose cosine and
// sine parts are two independent normal values.
double VorRandom::floatNormal(double mean, double stdDev) {
    if (_hasFloatNormalSpare) {
        _hasFloatNormalSpare = false;
        // The second value of the pair costs no generator step. It is scaled by the mean and
        // stdDev of this call, not those of the call that drew it.
        return mean + (stdDev * _floatNormalRho) * _floatNormalRand2;
    }
    _hasFloatNormalSpare = true;
    double theta = _twoPI * (generate() / MODULUS);
    // The fraction is below 1, so the logarithm never receives 0 and the radius stays finite. The
    // angle must be drawn before the radius, or the same seed would give other values.
    _floatNormalRho = std::sqrt(-2 * std::log(1 - generate() / MODULUS));
    _floatNormalRand1 = std::cos(theta);
    _floatNormalRand2 = std::sin(theta);
    return mean + (stdDev * _floatNormalRho) * _floatNormalRand1;
}

// The draw lies strictly between 0 and 100, so a chance of 0 always gives false and 100 always
// gives true.
bool VorRandom::bool_(double chance) { return float_(0, 100) < chance; }

int32_t VorRandom::sign(double chance) { return float_(0, 100) < chance ? 1 : -1; }

int32_t VorRandom::weightedPick(const std::vector<double>& weightsArray) {
    double total = 0;
    for (double w : weightsArray) total += w;
    double r = float_(0, total);
    // Walks along the weights, taking each one off r until r falls inside one. With weights 1 and
    // 3 and r at 2.4, the first is passed, r drops to 1.4, and index 1 is returned.
    for (std::size_t i = 0; i < weightsArray.size(); ++i) {
        if (weightsArray[i] > r) return static_cast<int32_t>(i);
        r -= weightsArray[i];
    }
    // Reached when there are no weights or all are 0, and the answer is then index 0.
    return 0;
}

VorColor VorRandom::color(std::optional<VorColor> min, std::optional<VorColor> max,
                          std::optional<int32_t> alpha, bool greyScale) {
    // A missing min counts as 0 and a missing max as 255 in each channel. Limits given the wrong
    // way round are sorted by int_.
    auto channel = [&](int32_t (VorColor::*get)() const) {
        int32_t lo = min ? ((*min).*get)() : 0;
        int32_t hi = max ? ((*max).*get)() : 255;
        return int_(lo, hi);
    };
    int32_t red = channel(&VorColor::get_red);
    // Grey reuses the red draw, so only the red limits count and two draws are saved. Channels are
    // drawn in the order red, green, blue, alpha, which a replayed seed depends on.
    int32_t green = greyScale ? red : channel(&VorColor::get_green);
    int32_t blue = greyScale ? red : channel(&VorColor::get_blue);
    int32_t a = alpha ? *alpha : channel(&VorColor::get_alpha);
    return VorColor::fromRGB(red, green, blue, a);
}

int32_t VorRandom::set_initialSeed(int32_t newSeed) {
    internalSeed = rangeBound(rangeBound(newSeed));
    // initialSeed records the bounded seed rather than the one passed in: after a seed of 0 it
    // reads 1.
    return initialSeed = Num::toInt(internalSeed);
}

int32_t VorRandom::get_currentSeed() const { return Num::toInt(internalSeed); }

int32_t VorRandom::set_currentSeed(int32_t newSeed) {
    // Moves only the running state; initialSeed keeps the seed that the sequence started from.
    internalSeed = rangeBound(newSeed);
    return Num::toInt(internalSeed);
}

namespace {

using runtime::Value;
using runtime::Values;

Value arg(const Values& a, std::size_t i) { return runtime::detail::argAt(a, i); }
// The fallbacks given by the callers repeat the default arguments declared in the header, so the
// two have to be changed together.
double floatOr(const Values& a, std::size_t i, double fallback) {
    return arg(a, i).isNull() ? fallback : arg(a, i).asFloat();
}
std::optional<VorColor> colorArg(const Values& a, std::size_t i) {
    if (arg(a, i).isNull()) return std::nullopt;
    return VorColor(arg(a, i).asInt());
}

}  // namespace

runtime::ClassInfo& VorRandom::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.math.VorRandom", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorRandom>(i)
            .property("initialSeed", &VorRandom::getInitialSeed, &VorRandom::set_initialSeed, &VorRandom::initialSeed)
            .property("currentSeed", &VorRandom::get_currentSeed, &VorRandom::set_currentSeed)
            .field("_hasFloatNormalSpare", &VorRandom::_hasFloatNormalSpare)
            .field("_floatNormalRand1", &VorRandom::_floatNormalRand1)
            .field("_floatNormalRand2", &VorRandom::_floatNormalRand2)
            .field("_twoPI", &VorRandom::_twoPI)
            .field("_floatNormalRho", &VorRandom::_floatNormalRho)
            .field("internalSeed", &VorRandom::internalSeed)
            .method("resetInitialSeed", &VorRandom::resetInitialSeed)
            .method("weightedPick", &VorRandom::weightedPick)
            .method("set_initialSeed", &VorRandom::set_initialSeed)
            .method("get_currentSeed", &VorRandom::get_currentSeed)
            .method("set_currentSeed", &VorRandom::set_currentSeed)
            .staticMethod("rangeBound", &VorRandom::rangeBound)
            .constructor<std::optional<int32_t>>();
        i.addStatic("MULTIPLIER", [] { return Value(MULTIPLIER); });
        i.addStatic("MODULUS", [] { return Value(MODULUS); });
        i.addStatic("_arrayFloatHelper", [] { return runtime::toValue(_arrayFloatHelper()); });
        auto self = [](runtime::Object& o) -> VorRandom& { return static_cast<VorRandom&>(o); };
        // Registered by hand because the script name is a C++ keyword and differs from the
        // member's. A null min and max become 0 and MODULUS, the pair that int_ answers with the
        // raw state when there are no excludes.
        i.addMethod("int", [self](runtime::Object& o, const Values& a) {
            return Value(self(o).int_(arg(a, 0).isNull() ? 0 : arg(a, 0).asInt(),
                                      arg(a, 1).isNull() ? MODULUS : arg(a, 1).asInt(),
                                      runtime::fromValue<std::optional<std::vector<int32_t>>>(arg(a, 2))));
        });
        i.addMethod("float", [self](runtime::Object& o, const Values& a) {
            return Value(self(o).float_(floatOr(a, 0, 0), floatOr(a, 1, 1),
                                        runtime::fromValue<std::optional<std::vector<double>>>(arg(a, 2))));
        });
        i.addMethod("floatNormal", [self](runtime::Object& o, const Values& a) {
            return Value(self(o).floatNormal(floatOr(a, 0, 0), floatOr(a, 1, 1)));
        });
        i.addMethod("bool", [self](runtime::Object& o, const Values& a) {
            return Value(self(o).bool_(floatOr(a, 0, 50)));
        });
        i.addMethod("sign", [self](runtime::Object& o, const Values& a) {
            return Value(self(o).sign(floatOr(a, 0, 50)));
        });
        // A null alpha stays unset, which makes color draw one. The result goes back as the
        // colour's plain number, not as a VorColor.
        i.addMethod("color", [self](runtime::Object& o, const Values& a) {
            std::optional<int32_t> alpha;
            if (!arg(a, 2).isNull()) alpha = arg(a, 2).asInt();
            return Value(self(o).color(colorArg(a, 0), colorArg(a, 1), alpha, arg(a, 3).asBool()).value);
        });
        // getObject is a template with no single address to register, so this version works on
        // lists of runtime values. A null end stays unset and then means the last element.
        i.addMethod("getObject", [self](runtime::Object& o, const Values& a) {
            auto objects = runtime::fromValue<std::vector<Value>>(arg(a, 0));
            std::optional<int32_t> end;
            if (!arg(a, 3).isNull()) end = arg(a, 3).asInt();
            return self(o).getObject(objects, runtime::fromValue<std::optional<std::vector<double>>>(arg(a, 1)),
                                     arg(a, 2).asInt(), end);
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::math
