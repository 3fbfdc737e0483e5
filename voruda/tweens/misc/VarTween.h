#pragma once

#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Value.h"
#include "voruda/tweens/VorTween.h"

namespace voruda::tweens::misc {

// Moves named numeric fields or properties of an object, by name and through their setters, from
// the values they hold when the tween first passes its delay to the targets of a values object
// (names in that object's order). The moved object is not owned: once nothing else holds it,
// the tween writes nothing.
class VarTween : public VorTween {
    RUNTIME_CLASS(VarTween)

public:
    struct PropertyInfo {
        std::string name;
        double startValue = 0;
        // Int when target and start value were both Int, else Float.
        runtime::Value range;
    };

    void construct(const runtime::Value& options = {}, const runtime::Ref<VorTweenManager>& manager = nullptr);

    // Stores the object, the values object and the duration, then starts.
    VarTween* tween(const runtime::Value& object, const runtime::Value& properties, double duration);

    // Builds the property records; throws a text for a values object that cannot hold names, a
    // name the object lacks (or that holds null) and a value that is not a number. A failure
    // leaves no records behind.
    void initializeVars();

    void destroy() override;
    void update(double elapsed) override;

    // The moved object, null once it is gone or the tween was destroyed.
    runtime::Value object() const;

    runtime::Value _properties;
    std::vector<PropertyInfo> _propertyInfos;

private:
    runtime::WeakRef<runtime::Object> _objectRef;
    runtime::WeakRef<runtime::AnonObject> _anonRef;
    // Targets that are neither objects nor anonymous objects (class values, arrays).
    runtime::Value _otherObject;
    bool _objectGiven = false;
};

}  // namespace voruda::tweens::misc
