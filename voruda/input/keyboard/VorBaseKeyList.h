#pragma once

#include <cstdint>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::input {
class VorKeyManager;
}

namespace voruda::input::keyboard {

// The queries of one press state over a key manager's keys: `check` of a code, and `ANY` for
// every key at once. The manager owns its lists, so a list refers to it weakly; a list whose
// manager is gone answers false.
class VorBaseKeyList : public runtime::Object {
    RUNTIME_CLASS(VorBaseKeyList)

public:
    void construct(int32_t status, const runtime::Ref<VorKeyManager>& keyManager);

    bool check(int32_t keyCode);
    bool get_ANY();

    runtime::Ref<VorKeyManager> get_keyManager() const { return keyManager.lock(); }

    int32_t status = 0;
    runtime::WeakRef<VorKeyManager> keyManager;
};

}  // namespace voruda::input::keyboard
