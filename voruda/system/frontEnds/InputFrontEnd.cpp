/*
 * Keeps an ordered list of input managers and passes reset, update and focus calls on to them in
 * list order. Managers enter through add, which compares simple class names, or through replace,
 * which swaps one entry by identity; both turn null away. The broadcasts share eachManager, which
 * takes the interface method to call as a member pointer. The descriptor at the end offers the
 * same operations by name, converting between runtime objects and the manager interface.
 */
#include "voruda/system/frontEnds/InputFrontEnd.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::system::frontEnds {

using runtime::Value;

// The manager must not be null, since it is dereferenced when it is not a runtime object. Runtime
// objects get their name from the class model, other managers from C++ type information.
std::string InputFrontEnd::simpleClassName(const Manager& manager) {
    if (auto object = std::dynamic_pointer_cast<runtime::Object>(manager))
        return util::VorStringUtil::getClassName(Value(object), true).value_or("");
    const input::IVorInputManager& held = *manager;
    // Through a reference to a polymorphic type, typeid gives the class of the actual object, not
    // the interface.
    const auto& type = typeid(held);
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the holder must release it with free,
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    // If demangling fails, the raw type name is used, so the function still returns something to
    // compare.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    auto colon = name.rfind("::");
    // For "game::PadManager" the last "::" is at 4, so the name from index 6, "PadManager", is
    // returned.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

InputFrontEnd::Manager InputFrontEnd::add(const Manager& manager) {
    // Null would break every later walk of the list; nothing is registered.
    if (!manager) return manager;
    // Only the simple name counts: a::Pad and b::Pad collide, and the second is not listed.
    std::string name = simpleClassName(manager);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && simpleClassName(list[i]) == name) return manager;
    list.push_back(manager);
    return manager;
}

InputFrontEnd::Manager InputFrontEnd::replace(const Manager& oldManager, const Manager& newManager) {
    // As in add: a null entry would break every later walk of the list.
    if (!newManager) return nullptr;
    // The old manager is matched by identity, and the new one takes over its index, so the order
    // of calls stays the same.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == oldManager) {
            list[i] = newManager;
            return newManager;
        }
    return nullptr;
}

// Index loops that re-read the length: a manager may register another while it runs. Each
// manager is held for its call: a game's manager may replace itself in the list (or the list's
// other managers) while it runs.
void InputFrontEnd::eachManager(void (input::IVorInputManager::*call)()) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const Manager manager = list[i]) ((*manager).*call)();
}

void InputFrontEnd::reset() { eachManager(&input::IVorInputManager::reset); }

void InputFrontEnd::update() { eachManager(&input::IVorInputManager::update); }

void InputFrontEnd::onFocus() { eachManager(&input::IVorInputManager::onFocus); }

void InputFrontEnd::onFocusLost() { eachManager(&input::IVorInputManager::onFocusLost); }

void InputFrontEnd::onStateSwitch() {
    if (resetOnStateSwitch) reset();
}

void InputFrontEnd::destroy() {
    for (std::size_t i = 0; i < list.size(); ++i) util::VorDestroyUtil::destroy(list[i]);
}

namespace {

// An object that does not implement the interface gives null here, which add and replace then
// refuse.
InputFrontEnd::Manager managerOf(const Value& value) {
    return std::dynamic_pointer_cast<input::IVorInputManager>(value.asObject());
}

// A manager that is a plain C++ type has no runtime object behind it, so its value is made from a
// null reference.
Value valueOf(const InputFrontEnd::Manager& manager) {
    return Value(std::dynamic_pointer_cast<runtime::Object>(manager));
}

}  // namespace

runtime::ClassInfo& InputFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.InputFrontEnd", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<InputFrontEnd>(i)
            .field("resetOnStateSwitch", &InputFrontEnd::resetOnStateSwitch)
            .method("reset", &InputFrontEnd::reset)
            .method("update", &InputFrontEnd::update)
            .method("onFocus", &InputFrontEnd::onFocus)
            .method("onFocusLost", &InputFrontEnd::onFocusLost)
            .method("onStateSwitch", &InputFrontEnd::onStateSwitch)
            .method("destroy", &InputFrontEnd::destroy)
            .constructor<>();
        // Managers cross the by-name boundary as the objects that implement the interface.
        i.addProperty("list", [](runtime::Object& o) {
            // A new array is filled on each read, so changing it leaves the manager list
            // untouched.
            auto array = runtime::Array::make();
            for (const auto& m : static_cast<InputFrontEnd&>(o).list) array->items.push_back(valueOf(m));
            return Value(array);
        });
        i.addMethod("add", [](runtime::Object& o, const runtime::Values& args) {
            // The argument itself is returned, whether or not it was registered, as the C++ add
            // does.
            auto given = runtime::detail::argAt(args, 0);
            static_cast<InputFrontEnd&>(o).add(managerOf(given));
            return given;
        });
        i.addMethod("replace", [](runtime::Object& o, const runtime::Values& args) {
            return valueOf(static_cast<InputFrontEnd&>(o).replace(managerOf(runtime::detail::argAt(args, 0)),
                                                                  managerOf(runtime::detail::argAt(args, 1))));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
