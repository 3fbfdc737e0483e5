#pragma once

#include <string>

#include "runtime/OrderedMap.h"
#include "runtime/Value.h"

namespace runtime {

// An anonymous object: named fields in insertion order.
class AnonObject {
public:
    static Ref<AnonObject> make() { return detail::newObject<AnonObject>(); }

    bool has(const std::string& name) const { return fields.contains(name); }
    Value get(const std::string& name) const;
    void set(const std::string& name, Value value) { fields.set(name, std::move(value)); }
    bool remove(const std::string& name) { return fields.remove(name); }

    OrderedMap<std::string, Value> fields;
};

}  // namespace runtime
