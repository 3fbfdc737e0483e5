#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"

namespace runtime {

// Key texts for the maps' toString; other key types give theirs through a `keyText` found by
// argument-dependent lookup.
inline std::string keyText(const std::string& key) { return key; }
inline std::string keyText(int32_t key) { return std::to_string(key); }

// What the runtime's map data classes share: values under keys of type K, iterated in
// insertion order; replacing a value keeps the key's place; an absent key reads as null.
template <class K, class Hash = std::hash<K>>
class MapBase : public Object {
public:
    Value get(const K& key) const {
        const Value* v = entries_.find(key);
        return v ? *v : Value();
    }
    void set(const K& key, Value value) { entries_.set(key, std::move(value)); }
    bool exists(const K& key) const { return entries_.contains(key); }
    bool remove(const K& key) { return entries_.remove(key); }
    std::vector<K> keys() const { return entries_.keys(); }
    int32_t size() const { return static_cast<int32_t>(entries_.size()); }
    void clear() { entries_.clear(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    std::string toString() const override {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, v] : entries_) {
            if (!first) out += ", ";
            first = false;
            out += keyText(k) + " => " + v.toString();
        }
        return out + "}";
    }

protected:
    // The by-name members of a map class, for its staticClassInfo.
    template <class Derived>
    static void describe(ClassInfo& info) {
        ClassBuilder<Derived>(info)
            .method("get", &Derived::get)
            .method("set", &Derived::set)
            .method("exists", &Derived::exists)
            .method("remove", &Derived::remove)
            .method("keys", &Derived::keys)
            .method("clear", &Derived::clear)
            .property("size", &Derived::size)
            .template constructor<>()
            .emptyConstructor();
    }

    OrderedMap<K, Value, Hash> entries_;
};

}  // namespace runtime
