/*
 * Supplies the hash and equality that let any Value serve as a map key, plus the map's descriptor.
 * The two must change together: once the map is indexed, equal keys with different hashes would no
 * longer find each other.
 */
#include "runtime/ObjectMap.h"

#include <functional>

#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/Num.h"

namespace runtime {

namespace {

// Mixing in the running seed makes the order of the parts matter, so swapped enum arguments
// normally hash differently.
std::size_t combine(std::size_t seed, std::size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Consistent with Key equality: equal keys hash alike (Int 1 and Float 1.0 included).
std::size_t hashValue(const Value& v) {
    using T = Value::Type;
    switch (v.type()) {
        case T::Null: return 0;
        case T::Bool: return v.asBool() ? 1 : 2;
        case T::Int:
        case T::Float: {
            double d = v.asFloat();
            // NaN has many bit patterns; one fixed hash for them all matches the key equality
            // below.
            if (Num::isNaN(d)) return 3;
            if (d == 0) d = 0;  // -0 equals +0
            return std::hash<double>()(d);
        }
        case T::String: return std::hash<std::string>()(v.asString());
        // Functions sharing a target collide here, leaving equality to separate them.
        case T::Function: return std::hash<const void*>()(v.asFunction()->id().target());
        case T::Enum: {
            auto e = v.asEnum();
            // The enum type, constructor index and, recursively, arguments all contribute, so
            // separately built but equal values hash alike.
            std::size_t h = combine(std::hash<const void*>()(&e->info()), std::size_t(e->index()));
            for (const Value& a : e->args()) h = combine(h, hashValue(a));
            return h;
        }
        default: return std::hash<const void*>()(v.identity());
    }
}

}  // namespace

bool operator==(const ObjectMapKey& a, const ObjectMapKey& b) {
    if (a.value.isFloat() && b.value.isFloat() && Num::isNaN(a.value.asFloat()) &&
        Num::isNaN(b.value.asFloat()))
        return true;
    return a.value == b.value;
}

std::size_t ObjectMapKeyHash::operator()(const ObjectMapKey& key) const { return hashValue(key.value); }

ClassInfo& ObjectMap::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("ObjectMap", &Object::staticClassInfo());
        describe<ObjectMap>(i);
        return i;
    }();
    return info;
}

// Hides the base version, so callers and the by-name "keys" method get plain Values instead of
// ObjectMapKey wrappers.
Values ObjectMap::keys() const {
    Values out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first.value);
    return out;
}

}  // namespace runtime
