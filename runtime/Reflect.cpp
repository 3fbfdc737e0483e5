/*
 * Gives by-name access to a Value whose kind is known only at run time. Each operation tests the
 * target's kind in turn and forwards to the object's class tables, the anonymous object's own
 * fields or a class's statics. Targets of other kinds read as null or empty, but writing to them
 * or calling on them throws.
 */
#include "runtime/Reflect.h"

#include "runtime/AnonObject.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace runtime {

namespace {

[[noreturn]] void noStatic(const ClassInfo& c, const std::string& name) {
    throw Error("Unknown static '" + name + "' of " + c.name());
}

Value readStatic(const ClassInfo& c, const std::string& name) {
    if (const auto* s = c.findStatic(name)) return s->get();
    // A static method read as a value becomes a function carrying an id made from the class and
    // method, by analogy with the bound methods of Object::getField, but with no instance to keep
    // track of.
    if (const auto* m = c.findStaticMethod(name)) {
        auto call = *m;
        return Value(Function::make([call](const Values& a) { return call(a); },
                                    FunctionId::of(&c, m), name));
    }
    noStatic(c, name);
}

void writeStatic(const ClassInfo& c, const std::string& name, const Value& value) {
    const auto* s = c.findStatic(name);
    if (!s) noStatic(c, name);
    // A static without a setter can be read but not assigned. Static methods are not considered
    // for writing, so assigning to one reports an unknown static.
    if (!s->set) throw Error("Static '" + name + "' of " + c.name() + " is read-only");
    s->set(value);
}

}  // namespace

bool Reflect::hasField(const Value& target, const std::string& name) {
    if (auto o = target.asObject()) return o->hasMember(name);
    if (auto a = target.asAnonObject()) return a->has(name);
    if (auto c = target.asClass()) return c->findStatic(name) || c->findStaticMethod(name);
    return false;
}

Value Reflect::field(const Value& target, const std::string& name) {
    if (auto o = target.asObject()) return o->getField(name);
    if (auto a = target.asAnonObject()) return a->get(name);
    if (auto c = target.asClass()) return readStatic(*c, name);
    // Reading from null, a number or another plain value is tolerated, unlike setField, which
    // throws for the same targets.
    return Value();
}

void Reflect::setField(const Value& target, const std::string& name, const Value& value) {
    if (auto o = target.asObject()) return o->setField(name, value);
    if (auto a = target.asAnonObject()) return a->set(name, value);
    if (auto c = target.asClass()) return writeStatic(*c, name, value);
    throw Error("Cannot set field '" + name + "' of " + target.toString());
}

Value Reflect::getProperty(const Value& target, const std::string& name) {
    if (auto o = target.asObject()) return o->getProperty(name);
    // Only objects distinguish properties from fields; the other kinds share the field path.
    return field(target, name);
}

void Reflect::setProperty(const Value& target, const std::string& name, const Value& value) {
    if (auto o = target.asObject()) return o->setProperty(name, value);
    setField(target, name, value);
}

Value Reflect::callMethod(const Value& target, const std::string& name, const Values& args) {
    if (auto o = target.asObject()) return o->callMethod(name, args);
    if (auto c = target.asClass()) {
        // Calling the method directly avoids building the Function that readStatic would create.
        // Without a match, the lookup below can still find a static variable holding a function.
        if (const auto* m = c->findStaticMethod(name)) return (*m)(args);
    }
    // For a class, an unknown name throws inside this read, so the error below covers values that
    // were read but are not callable.
    Value f = field(target, name);
    if (auto fn = f.asFunction()) return fn->call(args);
    throw Error("Cannot call '" + name + "' of " + target.toString());
}

std::vector<std::string> Reflect::fields(const Value& target) {
    if (auto a = target.asAnonObject()) return a->fields.keys();
    // Object names come from the class descriptor, so they are the same for every instance of a
    // class.
    if (auto o = target.asObject()) return o->classInfo().instanceNames();
    if (auto c = target.asClass()) return c->staticNames();
    return {};
}

bool Reflect::deleteField(const Value& target, const std::string& name) {
    if (auto a = target.asAnonObject()) return a->remove(name);
    // Objects and classes have their members fixed by their tables, so nothing is removed and the
    // answer is false.
    return false;
}

}  // namespace runtime
