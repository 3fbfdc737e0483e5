#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/Object.h"
#include "voruda/input/IVorInputManager.h"

namespace voruda::system::frontEnds {

// The registry of the input managers, known only through their interface. Registration is
// permanent: managers are never taken out, only swapped in place by `replace`.
class InputFrontEnd : public runtime::Object {
    RUNTIME_CLASS(InputFrontEnd)

public:
    using Manager = runtime::Ref<input::IVorInputManager>;

    // Registers the manager unless one of the same simple class name is listed (the first one
    // registered wins); returns the given manager either way.
    Manager add(const Manager& manager);
    template <class T>
        requires(std::is_base_of_v<input::IVorInputManager, T> && !std::is_same_v<T, input::IVorInputManager>)
    runtime::Ref<T> add(const runtime::Ref<T>& manager) {
        add(Manager(manager));
        return manager;
    }
    // Puts the new manager in the old one's place; null (and no change) when the old one is not
    // listed or the new one is null. The old manager is not destroyed.
    Manager replace(const Manager& oldManager, const Manager& newManager);
    template <class T>
        requires(std::is_base_of_v<input::IVorInputManager, T> && !std::is_same_v<T, input::IVorInputManager>)
    runtime::Ref<T> replace(const Manager& oldManager, const runtime::Ref<T>& newManager) {
        return replace(oldManager, Manager(newManager)) ? newManager : nullptr;
    }

    void reset();
    void update();
    void onFocus();
    void onFocusLost();
    // Resets every manager when `resetOnStateSwitch` is set.
    void onStateSwitch();
    // Destroys every manager (passing over null entries) and keeps them listed.
    void destroy();

    // The class name without its package, of an object of the runtime's model or else of the
    // C++ type.
    static std::string simpleClassName(const Manager& manager);

    std::vector<Manager> list;
    bool resetOnStateSwitch = true;

private:
    void eachManager(void (input::IVorInputManager::*call)());
};

}  // namespace voruda::system::frontEnds
