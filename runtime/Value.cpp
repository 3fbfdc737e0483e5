/*
 * Holds the out-of-line half of the runtime's dynamic value: building it from references, reading
 * it back, turning it into text and comparing it. The kind is the index of the variant's active
 * alternative, so the Type enumerators must stand in the same order as the alternatives of Data.
 * The constructors here store a null pointer as Null, and the text conversion and the comparison
 * rely on that when they dereference a held reference unchecked. Readers fall back to an empty
 * result on a kind mismatch instead of throwing.
 */
#include "runtime/Value.h"

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/Num.h"
#include "runtime/Object.h"

namespace runtime {

// Lets the templated object constructor in the header turn a null reference into Null, so that
// isObject() implies a pointer that can be dereferenced.
Value::Data Value::objectData(Ref<Object> o) {
    if (o) return Data(std::move(o));
    return Data();
}

// A null reference leaves data_ at its default, the Null alternative; the four constructors below
// keep the same rule.
Value::Value(Ref<Function> f) {
    if (f) data_ = std::move(f);
}
Value::Value(Ref<Array> a) {
    if (a) data_ = std::move(a);
}
Value::Value(Ref<AnonObject> o) {
    if (o) data_ = std::move(o);
}
Value::Value(Ref<EnumValue> e) {
    if (e) data_ = std::move(e);
}
Value::Value(const ClassInfo* c) {
    if (c) data_ = c;
}

bool Value::asBool() const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    return false;
}

// Only numbers convert: a Bool true or the String "5" reads as 0.
int32_t Value::asInt() const {
    if (auto* i = std::get_if<int32_t>(&data_)) return *i;
    if (auto* d = std::get_if<double>(&data_)) return Num::toInt(*d);
    return 0;
}

// An Int widens without loss, since a double holds every int32_t exactly. Strings are not parsed
// here.
double Value::asFloat() const {
    if (auto* d = std::get_if<double>(&data_)) return *d;
    if (auto* i = std::get_if<int32_t>(&data_)) return *i;
    return Num::parseFloat("");
}

// The reference points into this value, so it lasts only until the value is changed or destroyed;
// the static string gives the mismatch case something to refer to. Numbers are not formatted here,
// which is the work of toString().
const std::string& Value::asString() const {
    static const std::string empty;
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    return empty;
}

Ref<Object> Value::asObject() const {
    if (auto* o = std::get_if<Ref<Object>>(&data_)) return *o;
    return nullptr;
}
Ref<Function> Value::asFunction() const {
    if (auto* o = std::get_if<Ref<Function>>(&data_)) return *o;
    return nullptr;
}
Ref<Array> Value::asArray() const {
    if (auto* o = std::get_if<Ref<Array>>(&data_)) return *o;
    return nullptr;
}
Ref<AnonObject> Value::asAnonObject() const {
    if (auto* o = std::get_if<Ref<AnonObject>>(&data_)) return *o;
    return nullptr;
}
Ref<EnumValue> Value::asEnum() const {
    if (auto* o = std::get_if<Ref<EnumValue>>(&data_)) return *o;
    return nullptr;
}
const ClassInfo* Value::asClass() const {
    if (auto* o = std::get_if<const ClassInfo*>(&data_)) return *o;
    return nullptr;
}

// Containers are printed by recursion, with strings unquoted: an array of 1, null and "a" gives
// [1,null,a], and an anonymous object whose only field x is 1 gives { x : 1 }.
std::string Value::toString() const {
    switch (type()) {
        case Type::Null: return "null";
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<int32_t>(data_));
        case Type::Float: return Num::format(std::get<double>(data_));
        case Type::String: return std::get<std::string>(data_);
        case Type::Object: return std::get<Ref<Object>>(data_)->toString();
        case Type::Function: return "<function>";
        case Type::Array: {
            std::string out = "[";
            const auto& items = std::get<Ref<Array>>(data_)->items;
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i) out += ",";
                out += items[i].toString();
            }
            return out + "]";
        }
        case Type::AnonObject: {
            const auto& fields = std::get<Ref<AnonObject>>(data_)->fields;
            if (fields.empty()) return "{}";
            std::string out = "{ ";
            bool first = true;
            for (const auto& [k, v] : fields) {
                if (!first) out += ", ";
                first = false;
                out += k + " : " + v.toString();
            }
            return out + " }";
        }
        case Type::Enum: return std::get<Ref<EnumValue>>(data_)->toString();
        case Type::Class: return std::get<const ClassInfo*>(data_)->name();
    }
    return "null";
}

bool operator==(const Value& a, const Value& b) {
    using T = Value::Type;
    // Numbers come before the type check because Int 1 and Float 1.0 are of different types yet
    // must be equal. Bool is no number, so true differs from 1.
    if (a.isNumber() && b.isNumber()) {
        if (a.isInt() && b.isInt()) return a.asInt() == b.asInt();
        return a.asFloat() == b.asFloat();
    }
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case T::Null: return true;
        case T::Bool: return a.asBool() == b.asBool();
        case T::String: return a.asString() == b.asString();
        // Functions compare by id, so two distinct Function references with the same id are equal.
        case T::Function: return a.asFunction()->id() == b.asFunction()->id();
        case T::Enum: {
            auto ea = a.asEnum(), eb = b.asEnum();
            // The same reference needs no look at its arguments; otherwise the enum type, the
            // constructor index and the arguments must agree, in that order.
            if (ea == eb) return true;
            if (&ea->info() != &eb->info() || ea->index() != eb->index()) return false;
            return ea->args() == eb->args();
        }
        // Objects, arrays, anonymous objects and classes land here, so two separate arrays with
        // the same items are unequal.
        default: return a.identity() == b.identity();
    }
}

const void* Value::identity() const {
    return std::visit(
        [](const auto& v) -> const void* {
            using V = std::decay_t<decltype(v)>;
            // A class is held as a raw pointer, which has no get(), so it needs its own branch
            // ahead of the test that picks out the references. Null, Bool, numbers and strings
            // share nullptr and cannot be told apart by identity.
            if constexpr (std::is_same_v<V, const ClassInfo*>) return v;
            else if constexpr (requires { v.get(); }) return v.get();
            else return nullptr;
        },
        data_);
}

}  // namespace runtime
