#pragma once

#include <memory>
#include <string>

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace runtime {

class ClassInfo;

// Declares the class descriptor of a class of the object model. Put it in the public section:
//   class Foo : public Bar { RUNTIME_CLASS(Foo) ... };
// and define `runtime::ClassInfo& Foo::staticClassInfo()` in the source, building the
// descriptor (name, parent, property and method tables) on first use.
#define RUNTIME_CLASS(Self)                            \
public:                                                \
    static ::runtime::ClassInfo& staticClassInfo();    \
    const ::runtime::ClassInfo& classInfo() const override { return staticClassInfo(); }

// The root of every engine, toolkit, game and platform class. Objects are held by Ref and made
// with make<T>(args...) (see Ref.h); members are reached by name through the class's tables.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    static ClassInfo& staticClassInfo();
    virtual const ClassInfo& classInfo() const;

    // The runtime's text conversion of the object; by default its class's full name.
    virtual std::string toString() const;

    // By-name access. A property read or write goes through the class's accessor (the real,
    // virtual getter or setter); a field read or write touches the stored value directly.
    // Unknown names fail with a clear error.
    Value getProperty(const std::string& name);
    void setProperty(const std::string& name, const Value& value);
    Value getField(const std::string& name);
    void setField(const std::string& name, const Value& value);
    Value callMethod(const std::string& name, const Values& args = {});
    bool hasMember(const std::string& name) const;

    bool isInstanceOf(const ClassInfo& info) const;

    template <class T>
    Ref<T> selfAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
};

}  // namespace runtime
