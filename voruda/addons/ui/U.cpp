/*
 * Keeps the toolkit's shared scratch matrix and picture budget, and builds the table through which
 * U's static routines are called by name. Some routines are registered as plain function pointers;
 * the others go through lambdas that take a list of dynamic arguments, fill in defaults by
 * position and wrap the result in a Value. The small argument helpers exist for those lambdas.
 * reset puts the shared state back to its starting point, so whatever was borrowed from it must be
 * given up first.
 */
#include "voruda/addons/ui/U.h"

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/PictureBudget.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUISprite.h"

namespace voruda::addons::ui {

using runtime::Value;

// Kept state --------------------------------------------------------------------------------------

namespace {

// A static inside a function is made on first use, so it does not depend on the order in which
// source files initialise their globals. A null pointer means that no matrix has been asked for
// since the start or the last reset.
std::unique_ptr<platform::geom::Matrix>& uMatrix() {
    static std::unique_ptr<platform::geom::Matrix> matrix;
    return matrix;
}

}  // namespace

platform::geom::Matrix& U::getMatrix() {
    auto& matrix = uMatrix();
    // Made on first request and then handed out again unchanged, so values left by the previous
    // user are still in it.
    if (!matrix) matrix = std::make_unique<platform::geom::Matrix>();
    return *matrix;
}

namespace {

// Returns a reference so that the getter, the setter and reset all work on the same number.
std::size_t& uPictureBudget() {
    static std::size_t budget = U::kDefaultPictureBudget;
    return budget;
}

}  // namespace

std::size_t U::pictureBudget() { return uPictureBudget(); }

// The number is stored as given, 0 included, and pictures that already exist are not looked at
// here.
void U::setPictureBudget(std::size_t bytes) { uPictureBudget() = bytes; }

void U::reset() {
    // Destroys the matrix, so a reference taken from getMatrix earlier is dangling after this; the
    // next getMatrix call makes a new one.
    uMatrix().reset();
    uPictureBudget() = kDefaultPictureBudget;
    // PictureBudget keeps state of its own, which restoring the number above does not reach.
    platform::display::PictureBudget::reset();
}

// By name -----------------------------------------------------------------------------------------
// Routines over XML handles (the attribute readers, `xml`, `readXml`, `writeXml`, `copyXml`,
// `formatXml`) and `bitStringDimensions` (a plain platform point) have no dynamic form and are
// not listed; the accessor routines are.

namespace {

using runtime::Values;

Value uArg(const Values& a, std::size_t i) { return runtime::detail::argAt(a, i); }
// A null argument counts as not given, so a caller can pass null to keep one default and still set
// a later argument. An empty text is not null and is used as it is.
std::string uTextOr(const Values& a, std::size_t i, const std::string& fallback) {
    return uArg(a, i).isNull() ? fallback : runtime::fromValue<std::string>(uArg(a, i));
}
// An explicit false wins over a true fallback, because only null selects the fallback.
bool uBoolOr(const Values& a, std::size_t i, bool fallback) {
    return uArg(a, i).isNull() ? fallback : uArg(a, i).asBool();
}
double uFloatOr(const Values& a, std::size_t i, double fallback) {
    return uArg(a, i).isNull() ? fallback : uArg(a, i).asFloat();
}
// An explicit 0 is kept as 0 and not replaced by the fallback.
int32_t uIntOr(const Values& a, std::size_t i, int32_t fallback) {
    return uArg(a, i).isNull() ? fallback : uArg(a, i).asInt();
}

}  // namespace

runtime::ClassInfo& U::staticClassInfo() {
    // The lambda runs once, on the first call, and C++ makes concurrent first callers wait for it;
    // later calls return the same object.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.U", &runtime::Object::staticClassInfo());
        // U does not derive from runtime::Object, so the builder is instantiated with Object
        // itself. Just static methods are added, with no fields and no constructor.
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("blendModeFromString", &U::blendModeFromString)
            .staticMethod("boolify", &U::boolify)
            .staticMethod("pointify", &U::pointify)
            .staticMethod("gfx", &U::gfx)
            .staticMethod("get_gfx", &U::get_gfx)
            .staticMethod("sfx", &U::sfx)
            .staticMethod("fontStr", &U::fontStr)
            .staticMethod("_font", &U::_font)
            .staticMethod("getXML", &U::getXML)
            .staticMethod("readFast", &U::readFast)
            .staticMethod("copyFast", &U::copyFast)
            .staticMethod("unparentXML", &U::unparentXML)
            .staticMethod("disposeXML", &U::disposeXML)
            .staticMethod("fixSlash", &U::fixSlash)
            .staticMethod("slash", &U::slash)
            .staticMethod("endline", &U::endline)
            .staticMethod("isStrNum", &U::isStrNum)
            .staticMethod("isStrInt", &U::isStrInt)
            .staticMethod("isStrFloat", &U::isStrFloat)
            .staticMethod("test_int", &U::test_int)
            .staticMethod("test_float", &U::test_float)
            .staticMethod("compareStringVars", &U::compareStringVars)
            .staticMethod("hexChar2dec", &U::hexChar2dec)
            .staticMethod("hex2dec", &U::hex2dec)
            .staticMethod("perc_to_float", &U::perc_to_float)
            .staticMethod("FU", &U::FU)
            .staticMethod("FUL", &U::FUL)
            .staticMethod("FU_", &U::FU_)
            .staticMethod("strCase", &U::strCase)
            .staticMethod("checkVemodef", &U::checkVemodef)
            .staticMethod("dirStr", &U::dirStr)
            .staticMethod("getShortTextFromVorKeyText", &U::getShortTextFromVorKeyText)
            .staticMethod("getVorKeyTextFromShortText", &U::getVorKeyTextFromShortText)
            .staticMethod("intStr_to_arr", &U::intStr_to_arr)
            .staticMethod("intStr_to_arrStr", &U::intStr_to_arrStr)
            .staticMethod("splitBitString", &U::splitBitString)
            .staticMethod("parseHex", &U::parseHex)
            .staticMethod("hex2rgb", &U::hex2rgb)
            .staticMethod("rgb2hex", &U::rgb2hex)
            .staticMethod("interpolate", &U::interpolate)
            .staticMethod("clearArray", &U::clearArray)
            .staticMethod("clearArraySoft", &U::clearArraySoft)
            .staticMethod("destroyThing", &U::destroyThing)
            .staticMethod("copy_shallow_arr", &U::copy_shallow_arr)
            .staticMethod("copy_shallow_arr_i", &U::copy_shallow_arr_i)
            .staticMethod("copy_shallow_arr_str", &U::copy_shallow_arr_str)
            .staticMethod("copy_arr_arr_i", &U::copy_arr_arr_i)
            .staticMethod("field", &U::field)
            .staticMethod("fs", &U::fs)
            .staticMethod("fsx", &U::fsx)
            .staticMethod("setButtonLabel", &U::setButtonLabel)
            .staticMethod("applyResize", &U::applyResize)
            .staticMethod("obj_direction", &U::obj_direction)
            .staticMethod("aabb_test", &U::aabb_test)
            .staticMethod("point_circle_test", &U::point_circle_test)
            .staticMethod("circle_test", &U::circle_test)
            .staticMethod("getLocList", &U::getLocList)
            .staticMethod("getBmp", &U::getBmp)
            .staticMethod("bmpToArrayIntLayer", &U::bmpToArrayIntLayer)
            .staticMethod("bmpToCSVLayer", &U::bmpToCSVLayer);
        // Arguments whose defaults are not the empty value.
        i.addStaticMethod("font", [](const Values& a) {
            // A C++ default argument is not part of a function's type and is lost through a
            // pointer, so these lambdas spell the defaults out again. A default changed in U.h
            // must be changed here too. With only "vera" given, the extension becomes ".ttf".
            return Value(font(uTextOr(a, 0, ""), uTextOr(a, 1, ""), uTextOr(a, 2, ".ttf")));
        });
        i.addStaticMethod("json", [](const Values& a) {
            // json already returns a Value, so it needs no wrapping.
            return json(uTextOr(a, 0, ""), uTextOr(a, 1, "json"), uTextOr(a, 2, "assets/json/"));
        });
        i.addStaticMethod("padDigits", [](const Values& a) {
            // Number and digit count have no default in the declaration and are read directly.
            // Arguments 7 and 3 with no pad give "007".
            return Value(padDigits(uArg(a, 0).asInt(), uArg(a, 1).asInt(), uTextOr(a, 2, "0")));
        });
        i.addStaticMethod("center", [](const Values& a) {
            // Each axis has its own flag: passing false as the third argument alone leaves x
            // untouched and still centres y.
            center(uArg(a, 0).as<VorObject>(), uArg(a, 1).as<VorObject>(), uBoolOr(a, 2, true), uBoolOr(a, 3, true));
            // center returns nothing, but a table entry has to yield a Value, so an empty one is
            // returned.
            return Value();
        });
        i.addStaticMethod("aabb_test_mult", [](const Values& a) {
            // A factor of 1 keeps a box at its own size, so with both left out this is the plain
            // box test.
            return Value(aabb_test_mult(uArg(a, 0).as<VorObject>(), uArg(a, 1).as<VorObject>(), uFloatOr(a, 2, 1),
                                        uFloatOr(a, 3, 1)));
        });
        i.addStaticMethod("loadScaledImage", [](const Values& a) {
            // The result is an optional key, which toValue converts, absence included.
            return runtime::toValue(
                loadScaledImage(uTextOr(a, 0, ""), uArg(a, 1).asFloat(), uArg(a, 2).asFloat(), uBoolOr(a, 3, true)));
        });
        i.addStaticMethod("loadMonoScaledImage", [](const Values& a) {
            // The flags are, in order, smooth, cache and solid. To set solid alone, a caller
            // passes null for the two before it, which keeps them true and false.
            return runtime::toValue(loadMonoScaledImage(uTextOr(a, 0, ""), uArg(a, 1).asFloat(), uBoolOr(a, 2, true),
                                                        uBoolOr(a, 3, false), uBoolOr(a, 4, false)));
        });
        i.addStaticMethod("loadImageScaleToHeight", [](const Values& a) {
            return runtime::toValue(
                loadImageScaleToHeight(uTextOr(a, 0, ""), uArg(a, 1).asFloat(), uBoolOr(a, 2, true),
                                       uBoolOr(a, 3, false)));
        });
        i.addStaticMethod("scaleTileBmp", [](const Values& a) {
            // The tile width and height are required; -1 stands for a scaled tile size that was
            // not given, the same mark as in the declaration.
            return runtime::toValue(scaleTileBmp(uTextOr(a, 0, ""), uArg(a, 1).asFloat(), uArg(a, 2).asInt(),
                                                 uArg(a, 3).asInt(), uIntOr(a, 4, -1), uIntOr(a, 5, -1),
                                                 uBoolOr(a, 6, true)));
        });
        i.addStaticMethod("scaleAndStoreTileset", [](const Values& a) {
            // Takes its arguments in the same order as scaleTileBmp, so a change to one list
            // belongs in the other as well; the result here is a cache key instead of a bitmap.
            return runtime::toValue(scaleAndStoreTileset(uTextOr(a, 0, ""), uArg(a, 1).asFloat(), uArg(a, 2).asInt(),
                                                         uArg(a, 3).asInt(), uIntOr(a, 4, -1), uIntOr(a, 5, -1),
                                                         uBoolOr(a, 6, true)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
