#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/input/IVorInputManager.h"

namespace platform::events {
class KeyboardEvent;
}

namespace voruda::input {

class VorInput;
namespace keyboard {
class VorKeyList;
}

// An input manager of keys: one press-state input per key code, changed at once by the stage's
// key events and advanced once per game step. Codes without an input are ignored throughout.
// Without a platform stage it listens to nothing and works from its own calls.
class VorKeyManager : public runtime::Object, public IVorInputManager {
    RUNTIME_CLASS(VorKeyManager)

public:
    using KeyArray = std::optional<std::vector<int32_t>>;

    // The three key lists are made by name from the key-list class (a VorKeyList or a class
    // derived from it) with (status, this manager).
    void construct(const runtime::ClassInfo& keyListClass);

    bool anyPressed(const KeyArray& keyArray);
    bool anyJustPressed(const KeyArray& keyArray);
    bool anyJustReleased(const KeyArray& keyArray);
    // The code of the first key in the manager's order in that state; -1 when none is.
    int32_t firstPressed();
    int32_t firstJustPressed();
    int32_t firstJustReleased();
    bool checkStatus(int32_t keyCode, int32_t status);
    // The held and just-pressed keys, a new array in the manager's order.
    std::vector<runtime::Ref<VorInput>> getIsDown();
    // Drops the keys; later events and queries find none.
    void destroy() override;
    // Releases every key: a held key reads just released in the next step.
    void reset() override;
    void update() override;
    // Whether any key of the array with an input has the state; ANY and NONE match nothing.
    bool checkKeyArrayState(const KeyArray& keyArray, int32_t state);
    // The same for a list the caller keeps, read where it stands (no copy into a KeyArray).
    bool checkKeyArrayState(const std::vector<int32_t>& keys, int32_t state);
    virtual void onKeyUp(platform::events::KeyboardEvent& event);
    virtual void onKeyDown(platform::events::KeyboardEvent& event);
    // Stops the event when the code's key is one of preventDefaultKeys.
    void handlePreventDefaultKeys(int32_t keyCode, platform::events::KeyboardEvent& event);
    // Whether the event's resolved code is in the array, where ANY matches every code.
    bool inKeyArray(const KeyArray& keyArray, platform::events::KeyboardEvent& event);
    virtual int32_t resolveKeyCode(platform::events::KeyboardEvent& event);
    void updateKeyStates(int32_t keyCode, bool down);
    void onFocus() override;
    void onFocusLost() override;
    runtime::Ref<VorInput> getKey(int32_t keyCode);

    bool enabled = true;
    std::optional<std::vector<int32_t>> preventDefaultKeys;
    runtime::Ref<keyboard::VorKeyList> pressed;
    runtime::Ref<keyboard::VorKeyList> justPressed;
    runtime::Ref<keyboard::VorKeyList> justReleased;
    std::vector<runtime::Ref<VorInput>> _keyListArray;
    std::unordered_map<int32_t, runtime::Ref<VorInput>> _keyListMap;

protected:
    // Appends a key's input in the manager's order.
    void addKey(const runtime::Ref<VorInput>& key);

private:
    int32_t firstWithState(int32_t state);
    void onKey(platform::events::KeyboardEvent& event, bool down);
};

}  // namespace voruda::input
