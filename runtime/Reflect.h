#pragma once

#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

// By-name access on any dynamic value: objects of the object model (through their class
// tables), anonymous objects (their fields) and class values (their statics).
class Reflect {
public:
    static bool hasField(const Value& target, const std::string& name);
    // Plain field access: stored values, no accessors.
    static Value field(const Value& target, const std::string& name);
    static void setField(const Value& target, const std::string& name, const Value& value);
    // Property access: through getters and setters where the class has them.
    static Value getProperty(const Value& target, const std::string& name);
    static void setProperty(const Value& target, const std::string& name, const Value& value);
    static Value callMethod(const Value& target, const std::string& name, const Values& args = {});
    // Field names of an anonymous object (in order), or an object's or class's member names.
    static std::vector<std::string> fields(const Value& target);
    static bool deleteField(const Value& target, const std::string& name);
};

}  // namespace runtime
