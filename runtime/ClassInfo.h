#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/OrderedMap.h"
#include "runtime/Value.h"

namespace runtime {

class Object;

// The descriptor of one class: its full dotted name, its parent, its factories and the tables of
// members that can be reached by name. Lookups walk the parent chain, so a subclass's entry
// hides the base's entry of the same name.
class ClassInfo {
public:
    using Getter = std::function<Value(Object&)>;
    using Setter = std::function<void(Object&, const Value&)>;
    using Method = std::function<Value(Object&, const Values&)>;
    using StaticGetter = std::function<Value()>;
    using StaticSetter = std::function<void(const Value&)>;
    using StaticMethod = std::function<Value(const Values&)>;
    using Factory = std::function<Ref<Object>(const Values&)>;
    using EmptyFactory = std::function<Ref<Object>()>;

    struct Member {
        Getter get;          // property read (through the getter)
        Setter set;          // property write (through the setter); empty when read-only
        Getter fieldGet;     // plain field read
        Setter fieldSet;     // plain field write; empty when there is no storage
        bool stored = false; // a serializable instance field
    };

    struct StaticMember {
        StaticGetter get;
        StaticSetter set;
    };

    ClassInfo(std::string name, const ClassInfo* parent);

    const std::string& name() const { return name_; }
    std::string simpleName() const;
    const ClassInfo* parent() const { return parent_; }
    bool isSubclassOf(const ClassInfo& other) const;  // true for the class itself

    // Registration.
    // A plain field: property and field access both read and write the storage.
    ClassInfo& addField(const std::string& name, Getter get, Setter set);
    // A property with accessors; `fieldGet`/`fieldSet` reach its storage when it has one.
    ClassInfo& addProperty(const std::string& name, Getter get, Setter set = {},
                           Getter fieldGet = {}, Setter fieldSet = {});
    ClassInfo& addMethod(const std::string& name, Method method);
    ClassInfo& addStatic(const std::string& name, StaticGetter get, StaticSetter set = {});
    ClassInfo& addStaticMethod(const std::string& name, StaticMethod method);
    ClassInfo& setFactory(Factory factory);
    ClassInfo& setEmptyFactory(EmptyFactory factory);

    // Lookup along the parent chain; null when absent.
    const Member* findMember(const std::string& name) const;
    const Method* findMethod(const std::string& name) const;
    const StaticMember* findStatic(const std::string& name) const;
    const StaticMethod* findStaticMethod(const std::string& name) const;

    // Names of the instance fields that hold data, base class first (the serializer's order).
    std::vector<std::string> storedFieldNames() const;
    // All member and method names, base class first.
    std::vector<std::string> instanceNames() const;
    std::vector<std::string> staticNames() const;

    bool canCreate() const { return static_cast<bool>(factory_); }
    // By-name creation with an argument list (runs construct).
    Ref<Object> create(const Values& args = {}) const;
    // Member defaults only, no construct: the serializer's instances of data classes.
    Ref<Object> createEmpty() const;
    bool canCreateEmpty() const { return static_cast<bool>(emptyFactory_); }

private:
    std::string name_;
    const ClassInfo* parent_;
    OrderedMap<std::string, Member> members_;
    OrderedMap<std::string, Method> methods_;
    OrderedMap<std::string, StaticMember> statics_;
    OrderedMap<std::string, StaticMethod> staticMethods_;
    Factory factory_;
    EmptyFactory emptyFactory_;
};

}  // namespace runtime
