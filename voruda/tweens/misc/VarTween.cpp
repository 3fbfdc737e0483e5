/*
 * Animates named numeric properties of a target through reflection. `tween` only stores the target
 * and the goal values; the first `update` past the delay calls `initializeVars`, which turns them
 * into records of name, start value and range. That update and the later ones write start plus
 * range times `scale` for each record. The record list doubles as the "already initialised" flag,
 * so it has to be either complete or empty.
 */
#include "voruda/tweens/misc/VarTween.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/tweens/VorTweenManager.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::tweens::misc {

using runtime::Reflect;
using runtime::Value;

void VarTween::construct(const Value& options, const runtime::Ref<VorTweenManager>& manager) {
    VorTween::construct(options, manager);
}

VarTween* VarTween::tween(const Value& object, const Value& properties, double duration) {
    _objectRef.reset();
    _anonRef.reset();
    _otherObject = Value();
    // Objects and anonymous objects are held weakly, while any other kind of value is stored
    // directly in `_otherObject`.
    if (auto o = object.asObject())
        _objectRef = o;
    else if (auto a = object.asAnonObject())
        _anonRef = a;
    else
        _otherObject = object;
    // Tells a target that was null from the start apart from one that has since gone; `update`
    // skips initialisation only for the latter.
    _objectGiven = !object.isNull();
    _properties = properties;
    this->duration = duration;
    start();
    return this;
}

// The returned value holds the target strongly, so a caller that keeps it can use the target for a
// whole loop.
Value VarTween::object() const {
    if (auto o = _objectRef.lock()) return Value(o);
    if (auto a = _anonRef.lock()) return Value(a);
    return _otherObject;
}

namespace {

// Null for a name the target lacks: a missing name and a null value read the same.
Value readProperty(const Value& target, const std::string& name) {
    return Reflect::hasField(target, name) ? Reflect::getProperty(target, name) : Value();
}

}  // namespace

void VarTween::initializeVars() {
    const Value& values = _properties;
    if (values.isNull() || values.isNumber() || values.isBool() || values.isFunction() || values.isEnum())
        throw runtime::ThrownValue("Unsupported properties container - use an object containing key/value pairs.");
    Value target = object();
    try {
        for (const std::string& name : Reflect::fields(values)) {
            if (readProperty(target, name).isNull())
                throw runtime::ThrownValue("The Object does not have the property \"" + name + "\"");
            Value current = readProperty(target, name);
            double startValue = current.asFloat();
            if (std::isnan(startValue)) throw runtime::ThrownValue("The property \"" + name + "\" is not numeric.");
            Value goal = Reflect::getProperty(values, name);
            // Going from Int 10 to Int 25 stores Int 15; with a goal of 25.5 the range is Float
            // 15.5.
            Value range = goal.isInt() && current.isInt() ? Value(runtime::Num::sub(goal.asInt(), current.asInt()))
                                                          : Value(goal.asFloat() - startValue);
            _propertyInfos.push_back({name, startValue, range});
        }
    } catch (...) {
        // A partial list would look initialised to the next `update`, which would then move only
        // some of the properties.
        _propertyInfos.clear();
        throw;
    }
}

void VarTween::update(double elapsed) {
    // Held for the step: its callbacks are given the tween, which one may let go of.
    const auto held = weak_from_this().lock();
    // The first run waits for `startDelay`, the repeats for `loopDelay`.
    double delay = executions > 0 ? loopDelay : startDelay;
    // Tested before the base step, so the update that crosses the delay still writes nothing.
    // Start values are not read yet either, so changes made to the target during the first delay
    // are picked up.
    if (_secondsSinceStart < delay) {
        VorTween::update(elapsed);
        return;
    }
    // A target that was given and is gone has nothing to read or write.
    if (_propertyInfos.empty() && !(_objectGiven && object().isNull())) initializeVars();
    VorTween::update(elapsed);
    // Looked up again after the base step, whose callbacks may have released the target or
    // destroyed the tween.
    Value target = object();
    if (target.isNull()) return;
    for (std::size_t i = 0; i < _propertyInfos.size(); ++i) {
        // Copied because the setter called below can run other code, and a reference into the
        // vector would dangle if that code changed the list.
        PropertyInfo info = _propertyInfos[i];
        // Start 10 with range 15 at scale 0.4 writes 16. The value passed is a Float even when the
        // range is Int.
        Reflect::setProperty(target, info.name, Value(info.startValue + info.range.asFloat() * scale));
    }
}

void VarTween::destroy() {
    VorTween::destroy();
    _objectRef.reset();
    _anonRef.reset();
    _otherObject = Value();
    _properties = Value();
    // From here on the tween has lost its object: a pending update reads and writes nothing.
    _objectGiven = true;
}

runtime::ClassInfo& VarTween::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.tweens.misc.VarTween", &VorTween::staticClassInfo());
        runtime::ClassBuilder<VarTween>(i)
            .field("_properties", &VarTween::_properties)
            .method("tween", &VarTween::tween)
            .method("initializeVars", &VarTween::initializeVars)
            .constructor<Value, runtime::Ref<VorTweenManager>>();
        i.addProperty("_object", [](runtime::Object& o) { return static_cast<VarTween&>(o).object(); });
        return i;
    }();
    return info;
}

}  // namespace voruda::tweens::misc
