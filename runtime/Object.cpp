/*
 * Resolves member names against the tables of the object's dynamic class and runs the accessor or
 * method found there. Property access uses the get and set accessors, while field access prefers
 * the direct ones and falls back to those. Names that resolve to nothing usable end in an Error
 * naming the class.
 */
#include "runtime/Object.h"

#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace runtime {

// The root descriptor has no parent, which ends the chain that subclasses' descriptors build on.
ClassInfo& Object::staticClassInfo() {
    static ClassInfo info("Object", nullptr);
    return info;
}

const ClassInfo& Object::classInfo() const { return staticClassInfo(); }

std::string Object::toString() const { return classInfo().name(); }

namespace {

[[noreturn]] void unknown(const Object& o, const char* what, const std::string& name) {
    throw Error(std::string("Unknown ") + what + " '" + name + "' of " + o.classInfo().name());
}

}  // namespace

Value Object::getProperty(const std::string& name) {
    const ClassInfo::Member* m = classInfo().findMember(name);
    if (m && m->get) return m->get(*this);
    // A method name is also readable as a property; getField builds the bound function for it. A
    // member lacking a getter does not stop the search here.
    if (classInfo().findMethod(name)) return getField(name);
    unknown(*this, "property", name);
}

void Object::setProperty(const std::string& name, const Value& value) {
    const ClassInfo::Member* m = classInfo().findMember(name);
    if (!m) unknown(*this, "property", name);
    if (!m->set) throw Error("Property '" + name + "' of " + classInfo().name() + " is read-only");
    m->set(*this, value);
}

Value Object::getField(const std::string& name) {
    const ClassInfo::Member* m = classInfo().findMember(name);
    if (m && m->fieldGet) return m->fieldGet(*this);
    if (m && m->get) return m->get(*this);
    if (const ClassInfo::Method* method = classInfo().findMethod(name)) {
        // A method read as a field is a function value bound to this object; bindings of the
        // same method to the same object compare equal.
        WeakRef<Object> weak = weak_from_this();
        // The callable is copied into the closure, so a later call needs no second lookup by name.
        auto call = *method;
        return Value(detail::newObject<Function>(
            [weak, call](const Values& args) -> Value {
                // Holding the object weakly means that storing the function in one of its own
                // fields creates no ownership cycle. Once the object is gone, a call does nothing
                // and returns null.
                auto self = weak.lock();
                if (!self) return Value();
                return call(*self, args);
            },
            FunctionId::of(this, method), name));
    }
    unknown(*this, "field", name);
}

void Object::setField(const std::string& name, const Value& value) {
    const ClassInfo::Member* m = classInfo().findMember(name);
    if (!m) unknown(*this, "field", name);
    // The direct setter bypasses the property's setter, so any side effects of the latter are
    // skipped; it runs only when no direct one exists.
    if (m->fieldSet) return m->fieldSet(*this, value);
    if (m->set) return m->set(*this, value);
    throw Error("Field '" + name + "' of " + classInfo().name() + " is read-only");
}

Value Object::callMethod(const std::string& name, const Values& args) {
    // Methods take precedence over a field of the same name.
    if (const ClassInfo::Method* m = classInfo().findMethod(name)) return (*m)(*this, args);
    // A field holding a function value can be called too.
    if (const ClassInfo::Member* f = classInfo().findMember(name)) {
        // The stored value is preferred over the getter. A member with neither reads as null,
        // which is no function, so the call ends in the unknown-method error.
        Value v = f->fieldGet ? f->fieldGet(*this) : f->get ? f->get(*this) : Value();
        if (auto fn = v.asFunction()) return fn->call(args);
    }
    unknown(*this, "method", name);
}

bool Object::hasMember(const std::string& name) const {
    return classInfo().findMember(name) || classInfo().findMethod(name);
}

bool Object::isInstanceOf(const ClassInfo& info) const { return classInfo().isSubclassOf(info); }

}  // namespace runtime
