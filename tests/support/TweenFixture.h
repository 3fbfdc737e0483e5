/*
 * Provides a tween test fixture and two objects that record property writes. The fixture installs
 * its own manager as the global one, so tweens started through it advance only when a test calls
 * `step`. `TweenTarget` and `LoggingSprite` append a letter to `log` in each logged setter, which
 * lets a test check which setters ran and in what order.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Value.h"
#include "tests/support/BodyDeferral.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"

namespace testsupport {

// Fresh engine statics and a fresh global tween manager, driven by hand with fixed steps.
struct TweenFixture : ::testing::Test {
    using Tween = runtime::Ref<voruda::tweens::VorTween>;

    void SetUp() override {
        voruda::VorG::initStatics();
        manager = runtime::make<voruda::tweens::VorTweenManager>();
        // The fixture and the global pointer share one manager, so `step` and `listed` act on the
        // same tweens as code that goes through the global.
        voruda::tweens::VorTween::globalManager = manager;
        deferral.open();
    }
    // Undoes the setup in reverse: the deferral, opened last, closes first, and the manager is
    // emptied and destroyed before the static tween state is reset.
    void TearDown() override {
        deferral.close();
        manager->clear();
        manager->destroy();
        voruda::tweens::VorTween::reset();
    }

    // Repeats equal updates rather than one long one: `step(0.1, 5)` updates the manager five
    // times with 0.1.
    void step(double seconds, int times = 1) {
        for (int i = 0; i < times; ++i) manager->update(seconds);
    }

    // Fields are set in list order on a new object for each call, so option sets are not shared
    // between tweens.
    static runtime::Value options(std::initializer_list<std::pair<const char*, runtime::Value>> fields) {
        auto o = runtime::AnonObject::make();
        for (const auto& [name, value] : fields) o->set(name, value);
        return runtime::Value(o);
    }

    // A tween callback as the options take it.
    static runtime::Value callback(std::function<void(const Tween&)> body) {
        // The body is captured by copy, so it outlives this call. When invoked without arguments
        // it receives a null tween.
        return runtime::Value(runtime::Function::make([body](const runtime::Values& args) {
            body(args.empty() ? nullptr : args[0].as<voruda::tweens::VorTween>());
            return runtime::Value();
        }));
    }

    // Compares references, so another tween with equal settings doesn't count.
    bool listed(const Tween& tween) const {
        for (const auto& t : manager->tweens())
            if (t == tween) return true;
        return false;
    }

    runtime::Ref<voruda::tweens::VorTweenManager> manager;
    testsupport::BodyDeferral deferral;
};

// An object whose numeric properties are written through setters that keep a log of the names
// written, and with the "color", "alpha" and "angle" properties that sprites give tweens.
class TweenTarget : public runtime::Object {
    RUNTIME_CLASS(TweenTarget)

public:
    // Each setter logs first, then stores and returns the new value. Calling `set_x`, `set_y` and
    // `set_alpha` in turn leaves "xya"; assigning a member directly leaves no trace.
    double set_x(double v) { log += "x"; return x = v; }
    double set_y(double v) { log += "y"; return y = v; }
    double set_alpha(double v) { log += "a"; return alpha = v; }
    double set_angle(double v) { log += "r"; return angle = v; }
    int32_t set_color(int32_t v) { log += "c"; return color = v; }
    int32_t set_count(int32_t v) { log += "n"; return count = v; }
    double get_x() { return x; }
    double get_y() { return y; }
    double get_alpha() { return alpha; }
    double get_angle() { return angle; }
    int32_t get_color() { return color; }
    int32_t get_count() { return count; }

    double x = 0, y = 0, alpha = 1, angle = 0;
    int32_t color = 0, count = 0;
    std::string label = "text";
    runtime::Value nothing;
    std::string log;
};

// The class description is built once, on first use. Numeric members are registered with their
// getter and setter, while `label` and `nothing` are plain fields, so writing those adds nothing
// to the log.
inline runtime::ClassInfo& TweenTarget::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.TweenTarget", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<TweenTarget>(i)
            .property("x", &TweenTarget::get_x, &TweenTarget::set_x, &TweenTarget::x)
            .property("y", &TweenTarget::get_y, &TweenTarget::set_y, &TweenTarget::y)
            .property("alpha", &TweenTarget::get_alpha, &TweenTarget::set_alpha, &TweenTarget::alpha)
            .property("angle", &TweenTarget::get_angle, &TweenTarget::set_angle, &TweenTarget::angle)
            .property("color", &TweenTarget::get_color, &TweenTarget::set_color, &TweenTarget::color)
            .property("count", &TweenTarget::get_count, &TweenTarget::set_count, &TweenTarget::count)
            .field("label", &TweenTarget::label)
            .field("nothing", &TweenTarget::nothing);
        return i;
    }();
    return info;
}

// A sprite whose colour, alpha and angle setters log their calls ("c", "a", "r").
class LoggingSprite : public voruda::VorSprite {
    RUNTIME_CLASS(LoggingSprite)

public:
    // Logs before forwarding, so the letter is recorded ahead of anything the base setter does;
    // the sprite's normal behaviour and return value are kept.
    voruda::util::VorColor set_color(voruda::util::VorColor v) override {
        log += "c";
        return VorSprite::set_color(v);
    }
    double set_alpha(double v) override {
        log += "a";
        return VorSprite::set_alpha(v);
    }
    double set_angle(double v) override {
        log += "r";
        return VorSprite::set_angle(v);
    }

    std::string log;
};

// Registers no members of its own; the sprite's description is passed as the parent.
inline runtime::ClassInfo& LoggingSprite::staticClassInfo() {
    static runtime::ClassInfo info("testsupport.LoggingSprite", &voruda::VorSprite::staticClassInfo());
    return info;
}

}  // namespace testsupport
