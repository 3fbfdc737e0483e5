#pragma once

#include <memory>
#include <string>

#include "runtime/OrderedMap.h"
#include "runtime/Value.h"

namespace runtime {

// An anonymous object: named fields in insertion order.
// Its own weak reference lets its release wait for the next safe point (DeferredRelease).
class AnonObject : public std::enable_shared_from_this<AnonObject> {
public:
    static Ref<AnonObject> make() { return detail::newObject<AnonObject>(); }

    bool has(const std::string& name) const { return fields.contains(name); }
    Value get(const std::string& name) const;
    void set(const std::string& name, Value value) { fields.set(name, std::move(value)); }
    bool remove(const std::string& name) { return fields.remove(name); }

    OrderedMap<std::string, Value> fields;
};

}  // namespace runtime
