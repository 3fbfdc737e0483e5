/*
 * Computes easing curves as plain functions of t and publishes them to the runtime by name. With
 * the start-up constants an Out curve is its In curve turned round, Out(t) = 1 - In(1 - t), and
 * the InOut curves, apart from the elastic one, join a half-size In to a half-size Out at t = 0.5.
 * The curves keep no state of their own and do not clamp t, but the constants are shared by all
 * callers, so rewriting one affects every tween that uses a curve reading it until reset() is
 * called.
 */
#include "voruda/tweens/VorEase.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"

namespace voruda::tweens {

namespace {

constexpr double kPi = 3.141592653589793;

// The bounce curve; a u that is not a number fails every test and takes the last branch.
double bounce(double u) {
    // Four parabolas of the same steepness, 7.5625 = 2.75 * 2.75, each starting where the one
    // before reaches 1. At u = B1 the first gives 7.5625 * (1 / 2.75)^2 = 1 and the second 0.25 +
    // 0.75 = 1, so there is no jump. The added 0.75, 0.9375 and 0.984375 are the low points of the
    // bounces.
    if (u < VorEase::B1) return 7.5625 * u * u;
    if (u < VorEase::B2) return 7.5625 * (u - VorEase::B3) * (u - VorEase::B3) + 0.75;
    if (u < VorEase::B4) return 7.5625 * (u - VorEase::B5) * (u - VorEase::B5) + 0.9375;
    return 7.5625 * (u - VorEase::B6) * (u - VorEase::B6) + 0.984375;
}

}  // namespace

// These values are repeated in reset(); a change has to be made in both places, or reset() no
// longer restores the start-up state.
double VorEase::PI2 = kPi * 0.5;
double VorEase::EL = 2 * kPi / 0.45;
double VorEase::B1 = 1 / 2.75;
double VorEase::B2 = 2 / 2.75;
double VorEase::B3 = 1.5 / 2.75;
double VorEase::B4 = 2.5 / 2.75;
double VorEase::B5 = 2.25 / 2.75;
double VorEase::B6 = 2.625 / 2.75;
double VorEase::ELASTIC_AMPLITUDE = 1;
double VorEase::ELASTIC_PERIOD = 0.4;

void VorEase::reset() {
    PI2 = kPi * 0.5;
    EL = 2 * kPi / 0.45;
    B1 = 1 / 2.75;
    B2 = 2 / 2.75;
    B3 = 1.5 / 2.75;
    B4 = 2.5 / 2.75;
    B5 = 2.25 / 2.75;
    B6 = 2.625 / 2.75;
    ELASTIC_AMPLITUDE = 1;
    ELASTIC_PERIOD = 0.4;
}

double VorEase::quadIn(double t) { return t * t; }

double VorEase::quadOut(double t) { return -t * (t - 2); }

double VorEase::quadInOut(double t) {
    if (t <= 0.5) return t * t * 2;
    // u runs from -0.5 to 0 here, so this half starts at 1 - 0.25 * 2 = 0.5, where the first half
    // ended, and flattens out at 1.
    double u = t - 1;
    return 1 - u * u * 2;
}

double VorEase::cubeIn(double t) { return t * t * t; }

double VorEase::cubeOut(double t) {
    double u = t - 1;
    return 1 + u * u * u;
}

double VorEase::cubeInOut(double t) {
    if (t <= 0.5) return t * t * t * 4;
    double u = t - 1;
    return 1 + u * u * u * 4;
}

double VorEase::quartIn(double t) { return t * t * t * t; }

double VorEase::quartOut(double t) {
    double u = t - 1;
    return 1 - u * u * u * u;
}

double VorEase::quartInOut(double t) {
    if (t <= 0.5) return t * t * t * t * 8;
    double u = t * 2 - 2;
    return (1 - u * u * u * u) * 0.5 + 0.5;
}

double VorEase::quintIn(double t) { return t * t * t * t * t; }

double VorEase::quintOut(double t) {
    double u = t - 1;
    return u * u * u * u * u + 1;
}

double VorEase::quintInOut(double t) {
    double u = t * 2;
    // t = 0.5 gives u = 1 and falls to the second half, where u becomes -1 and the result is (-1 +
    // 2) * 0.5 = 0.5.
    if (u < 1) return u * u * u * u * u * 0.5;
    u -= 2;
    return (u * u * u * u * u + 2) * 0.5;
}

double VorEase::sineIn(double t) { return 1 - std::cos(t * PI2); }

double VorEase::sineOut(double t) { return std::sin(t * PI2); }

// Works from kPi directly, so it keeps its shape when PI2 is rewritten, unlike sineIn and sineOut.
double VorEase::sineInOut(double t) { return -0.5 * std::cos(kPi * t) + 0.5; }

// Plays the bounce backwards: t = 0.5 reads bounce(0.5) = 0.765625 and gives 0.234375.
double VorEase::bounceIn(double t) { return 1 - bounce(1 - t); }

double VorEase::bounceOut(double t) { return bounce(t); }

double VorEase::bounceInOut(double t) {
    if (t < 0.5) return (1 - bounce(1 - t * 2)) * 0.5;
    return bounce(t * 2 - 1) * 0.5 + 0.5;
}

// t = 0.6 gives 1 - 0.8 = 0.2. Beyond 1 the root is taken of a negative number and the result is
// not a number.
double VorEase::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }

double VorEase::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }

double VorEase::circInOut(double t) {
    if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) * -0.5;
    double u = t * 2 - 2;
    return (std::sqrt(1 - u * u) + 1) * 0.5;
}

// The value doubles with every 0.1 of t: 2^-5 = 0.03125 at 0.5, then 0.0625 at 0.6, up to 1 at t =
// 1.
double VorEase::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }

double VorEase::expoOut(double t) { return -std::pow(2, -10 * t) + 1; }

double VorEase::expoInOut(double t) {
    if (t < 0.5) return std::pow(2, 10 * (t * 2 - 1)) * 0.5;
    return (-std::pow(2, -10 * (t * 2 - 1)) + 2) * 0.5;
}

// Negative until t is about 0.63, which pulls the value back behind its start first: t = 0.5 gives
// 0.25 * -0.35079, about -0.088. Callers must accept results outside 0 ... 1.
double VorEase::backIn(double t) { return t * t * (2.70158 * t - 1.70158); }

double VorEase::backOut(double t) {
    double u = t - 1;
    return 1 - u * u * (-2.70158 * u - 1.70158);
}

double VorEase::backInOut(double t) {
    double u = t * 2;
    if (u < 1) return u * u * (2.70158 * u - 1.70158) * 0.5;
    double v = u - 2;
    return (1 - v * v * (-2.70158 * v - 1.70158)) * 0.5 + 0.5;
}

double VorEase::elasticIn(double t) {
    double twoPi = kPi * 2;
    // s shifts the wave so that it ends on 1: amplitude 1 and period 0.4 make s = 0.1, and at t =
    // 1 the sine of minus half π, negated, is 1. An amplitude between 0 and 1 takes asin out of
    // its range and makes the result not a number.
    double s = ELASTIC_PERIOD / twoPi * std::asin(1 / ELASTIC_AMPLITUDE);
    double u = t - 1;
    return -(ELASTIC_AMPLITUDE * std::pow(2, 10 * u) * std::sin((u - s) * twoPi / ELASTIC_PERIOD));
}

double VorEase::elasticOut(double t) {
    double twoPi = kPi * 2;
    double s = ELASTIC_PERIOD / twoPi * std::asin(1 / ELASTIC_AMPLITUDE);
    return ELASTIC_AMPLITUDE * std::pow(2, -10 * t) * std::sin((t - s) * twoPi / ELASTIC_PERIOD) + 1;
}

double VorEase::elasticInOut(double t) {
    double twoPi = kPi * 2;
    double u = t - 0.5;
    // A quarter of the period is a quarter turn, so w is minus half π at t = 0.5 whatever the
    // period, and both branches give 0.5 there. ELASTIC_AMPLITUDE has no effect on this curve.
    double w = (u - ELASTIC_PERIOD * 0.25) * twoPi / ELASTIC_PERIOD;
    if (t < 0.5) return std::sin(w) * std::pow(2, 10 * u) * -0.5;
    return std::pow(2, -10 * u) * std::sin(w) * 0.5 + 1;
}

runtime::ClassInfo& VorEase::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.VorEase", &runtime::Object::staticClassInfo());
        // The builder works on runtime::Object because VorEase has only static members and does
        // not derive from it.
        runtime::ClassBuilder<runtime::Object>(i)
            .staticField("PI2", &VorEase::PI2)
            .staticField("EL", &VorEase::EL)
            .staticField("B1", &VorEase::B1)
            .staticField("B2", &VorEase::B2)
            .staticField("B3", &VorEase::B3)
            .staticField("B4", &VorEase::B4)
            .staticField("B5", &VorEase::B5)
            .staticField("B6", &VorEase::B6)
            .staticField("ELASTIC_AMPLITUDE", &VorEase::ELASTIC_AMPLITUDE)
            .staticField("ELASTIC_PERIOD", &VorEase::ELASTIC_PERIOD)
            .staticMethod("quadIn", &VorEase::quadIn)
            .staticMethod("quadOut", &VorEase::quadOut)
            .staticMethod("quadInOut", &VorEase::quadInOut)
            .staticMethod("cubeIn", &VorEase::cubeIn)
            .staticMethod("cubeOut", &VorEase::cubeOut)
            .staticMethod("cubeInOut", &VorEase::cubeInOut)
            .staticMethod("quartIn", &VorEase::quartIn)
            .staticMethod("quartOut", &VorEase::quartOut)
            .staticMethod("quartInOut", &VorEase::quartInOut)
            .staticMethod("quintIn", &VorEase::quintIn)
            .staticMethod("quintOut", &VorEase::quintOut)
            .staticMethod("quintInOut", &VorEase::quintInOut)
            .staticMethod("sineIn", &VorEase::sineIn)
            .staticMethod("sineOut", &VorEase::sineOut)
            .staticMethod("sineInOut", &VorEase::sineInOut)
            .staticMethod("bounceIn", &VorEase::bounceIn)
            .staticMethod("bounceOut", &VorEase::bounceOut)
            .staticMethod("bounceInOut", &VorEase::bounceInOut)
            .staticMethod("circIn", &VorEase::circIn)
            .staticMethod("circOut", &VorEase::circOut)
            .staticMethod("circInOut", &VorEase::circInOut)
            .staticMethod("expoIn", &VorEase::expoIn)
            .staticMethod("expoOut", &VorEase::expoOut)
            .staticMethod("expoInOut", &VorEase::expoInOut)
            .staticMethod("backIn", &VorEase::backIn)
            .staticMethod("backOut", &VorEase::backOut)
            .staticMethod("backInOut", &VorEase::backInOut)
            .staticMethod("elasticIn", &VorEase::elasticIn)
            .staticMethod("elasticOut", &VorEase::elasticOut)
            .staticMethod("elasticInOut", &VorEase::elasticInOut);
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens
