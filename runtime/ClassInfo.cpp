/*
 * Fills and searches the tables that let code reach a class's members by name. The registration
 * methods each store one entry and return the descriptor, so calls can be chained. Instance
 * members and methods are looked up from the class itself towards its root, while statics and
 * factories come from this class alone.
 */
#include "runtime/ClassInfo.h"

#include "runtime/Error.h"
#include "runtime/Object.h"

namespace runtime {

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent)
    : name_(std::move(name)), parent_(parent) {}

// Takes what follows the last dot: "game.ui.Button" gives "Button". A name without a dot comes
// back whole.
std::string ClassInfo::simpleName() const {
    auto dot = name_.rfind('.');
    return dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

// Compares descriptors by address, so two descriptors with equal names still count as different
// classes.
bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (c == &other) return true;
    return false;
}

ClassInfo& ClassInfo::addField(const std::string& name, Getter get, Setter set) {
    Member m;
    // Copied here because the moves below hand the same two accessors to the field slots.
    m.get = get;
    m.set = set;
    m.fieldGet = std::move(get);
    m.fieldSet = std::move(set);
    m.stored = true;
    members_.set(name, std::move(m));
    return *this;
}

ClassInfo& ClassInfo::addProperty(const std::string& name, Getter get, Setter set,
                                  Getter fieldGet, Setter fieldSet) {
    Member m;
    m.get = std::move(get);
    m.set = std::move(set);
    // Read before the moves below, which leave the parameters in an unspecified state. Storage
    // needs both accessors: with only `fieldGet` the property stays out of storedFieldNames.
    m.stored = static_cast<bool>(fieldGet) && static_cast<bool>(fieldSet);
    m.fieldGet = std::move(fieldGet);
    m.fieldSet = std::move(fieldSet);
    members_.set(name, std::move(m));
    return *this;
}

ClassInfo& ClassInfo::addMethod(const std::string& name, Method method) {
    methods_.set(name, std::move(method));
    return *this;
}

ClassInfo& ClassInfo::addStatic(const std::string& name, StaticGetter get, StaticSetter set) {
    statics_.set(name, StaticMember{std::move(get), std::move(set)});
    return *this;
}

ClassInfo& ClassInfo::addStaticMethod(const std::string& name, StaticMethod method) {
    staticMethods_.set(name, std::move(method));
    return *this;
}

ClassInfo& ClassInfo::setFactory(Factory factory) {
    factory_ = std::move(factory);
    return *this;
}

ClassInfo& ClassInfo::setEmptyFactory(EmptyFactory factory) {
    emptyFactory_ = std::move(factory);
    return *this;
}

// Stops at the nearest entry whatever accessors it has, so a subclass's read-only property hides a
// writable one of its parent.
const ClassInfo::Member* ClassInfo::findMember(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (const Member* m = c->members_.find(name)) return m;
    return nullptr;
}

const ClassInfo::Method* ClassInfo::findMethod(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (const Method* m = c->methods_.find(name)) return m;
    return nullptr;
}

const ClassInfo::StaticMember* ClassInfo::findStatic(const std::string& name) const {
    return statics_.find(name);
}

const ClassInfo::StaticMethod* ClassInfo::findStaticMethod(const std::string& name) const {
    return staticMethods_.find(name);
}

// The recursion puts the root's fields first. A name stored in both parent and subclass appears
// twice.
std::vector<std::string> ClassInfo::storedFieldNames() const {
    std::vector<std::string> out = parent_ ? parent_->storedFieldNames() : std::vector<std::string>{};
    for (const auto& [name, m] : members_)
        if (m.stored) out.push_back(name);
    return out;
}

std::vector<std::string> ClassInfo::instanceNames() const {
    std::vector<std::string> out = parent_ ? parent_->instanceNames() : std::vector<std::string>{};
    for (const auto& e : members_) out.push_back(e.first);
    for (const auto& e : methods_) out.push_back(e.first);
    return out;
}

std::vector<std::string> ClassInfo::staticNames() const {
    std::vector<std::string> out = statics_.keys();
    for (const auto& e : staticMethods_) out.push_back(e.first);
    return out;
}

// A parent's factory is not used: a class without its own throws here, which canCreate tells
// beforehand.
Ref<Object> ClassInfo::create(const Values& args) const {
    if (!factory_) throw Error("Class " + name_ + " cannot be created by name");
    return factory_(args);
}

Ref<Object> ClassInfo::createEmpty() const {
    if (!emptyFactory_) throw Error("Class " + name_ + " cannot be created empty");
    return emptyFactory_();
}

}  // namespace runtime
