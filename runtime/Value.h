#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/Ref.h"

namespace runtime {

class Object;
class Function;
class Array;
class AnonObject;
class EnumValue;
class ClassInfo;

// The one dynamic value of the runtime. Used only at the dynamic boundaries (widget parameters,
// event data, save data, the manifest, thrown values, options read by name); typed C++
// signatures serve everywhere else.
class Value {
public:
    enum class Type { Null, Bool, Int, Float, String, Object, Function, Array, AnonObject, Enum, Class };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int32_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(Ref<Function> f);
    Value(Ref<Array> a);
    Value(Ref<AnonObject> o);
    Value(Ref<EnumValue> e);
    Value(const ClassInfo* c);
    template <class T>
        requires std::is_base_of_v<Object, T>
    Value(Ref<T> o) : data_(objectData(std::move(o))) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isFloat() const { return type() == Type::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return type() == Type::String; }
    bool isObject() const { return type() == Type::Object; }
    bool isFunction() const { return type() == Type::Function; }
    bool isArray() const { return type() == Type::Array; }
    bool isAnonObject() const { return type() == Type::AnonObject; }
    bool isEnum() const { return type() == Type::Enum; }
    bool isClass() const { return type() == Type::Class; }

    // Lenient readers: a value of another kind gives the empty value of the asked kind
    // (false, 0, NaN for a float read of a non-number, "" for a string).
    bool asBool() const;
    int32_t asInt() const;  // a Float truncates toward zero (Num::toInt)
    double asFloat() const;
    const std::string& asString() const;
    Ref<Object> asObject() const;
    Ref<Function> asFunction() const;
    Ref<Array> asArray() const;
    Ref<AnonObject> asAnonObject() const;
    Ref<EnumValue> asEnum() const;
    const ClassInfo* asClass() const;

    template <class T>
    Ref<T> as() const {
        return std::dynamic_pointer_cast<T>(asObject());
    }

    // The runtime's text conversion: null as "null", numbers as Num::format, enums by
    // constructor name (with arguments in parentheses), objects through their toString.
    std::string toString() const;

    // Numbers by value (an Int equals a Float of the same value), strings by content, enum
    // values by constructor and equal arguments, everything else by identity.
    friend bool operator==(const Value& a, const Value& b);

    // Identity of the held reference (null for non-references), for identity maps.
    const void* identity() const;

private:
    using Data = std::variant<std::monostate, bool, int32_t, double, std::string, Ref<Object>,
                              Ref<Function>, Ref<Array>, Ref<AnonObject>, Ref<EnumValue>,
                              const ClassInfo*>;
    static Data objectData(Ref<Object> o);

    Data data_;
};

using Values = std::vector<Value>;

}  // namespace runtime
