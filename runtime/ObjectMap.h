#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>

#include "runtime/MapBase.h"

namespace runtime {

// A key of ObjectMap: any Value. Keys match as Value equality says (numbers by value, strings
// by content, enum values by constructor and arguments, objects and other references by
// identity), except that NaN matches NaN, so that every entry can be found and removed again.
struct ObjectMapKey {
    // Anything a Value is made from converts, so map->get(1) and map->get("k") read naturally.
    template <class T>
        requires(!std::same_as<std::decay_t<T>, ObjectMapKey> && std::constructible_from<Value, T>)
    ObjectMapKey(T&& v) : value(std::forward<T>(v)) {}
    Value value;
    friend bool operator==(const ObjectMapKey& a, const ObjectMapKey& b);
    friend std::string keyText(const ObjectMapKey& key) { return key.value.toString(); }
};

struct ObjectMapKeyHash {
    std::size_t operator()(const ObjectMapKey& key) const;
};

template <>
struct ValueConv<ObjectMapKey> {
    static Value to(const ObjectMapKey& key) { return key.value; }
    static ObjectMapKey from(const Value& v) { return ObjectMapKey(v); }
};

// A map keyed by any Value, iterated in insertion order. Entries are (ObjectMapKey, Value)
// pairs; the key's Value is `first.value`.
class ObjectMap : public MapBase<ObjectMapKey, ObjectMapKeyHash> {
    RUNTIME_CLASS(ObjectMap)
public:
    void construct() {}
    Values keys() const;
};

}  // namespace runtime
