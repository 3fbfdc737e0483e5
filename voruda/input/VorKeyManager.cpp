/*
 * Keeps a set of inputs keyed by code and turns the stage's key events into presses and releases
 * on them. An event goes through onKeyDown or onKeyUp to onKey, which resolves the code, may stop
 * the event, and then changes the matching input. Keys live in an array, for ordered scans and
 * updates, and in a map, for lookup by code; addKey fills both and destroy empties both. update
 * must run once per step, or the just-states never age.
 */
#include "voruda/input/VorKeyManager.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/IntMap.h"
#include "voruda/VorG.h"
#include "voruda/input/VorInput.h"
#include "voruda/input/keyboard/VorKeyList.h"

namespace voruda::input {

using platform::events::KeyboardEvent;
using runtime::Ref;

// keyListClass must be creatable from a status and this manager, and must give key lists, or an
// error is thrown. Keys are added afterwards, since both containers start empty.
void VorKeyManager::construct(const runtime::ClassInfo& keyListClass) {
    _keyListMap.clear();
    _keyListArray.clear();
    preventDefaultKeys = std::vector<int32_t>{};
    enabled = true;
    // Without a stage no listener is attached, and states then change only through direct calls
    // such as updateKeyStates.
    if (auto stage = VorG::get_stage()) {
        stage->addEventListener<VorKeyManager, KeyboardEvent>(KeyboardEvent::KEY_DOWN, this,
                                                              &VorKeyManager::onKeyDown);
        stage->addEventListener<VorKeyManager, KeyboardEvent>(KeyboardEvent::KEY_UP, this,
                                                              &VorKeyManager::onKeyUp);
    }
    auto self = runtime::Value(selfAs<VorKeyManager>());
    auto makeList = [&](int32_t status) {
        auto list = runtime::cast<keyboard::VorKeyList>(
            keyListClass.create({runtime::Value(status), self}));
        if (!list)
            throw runtime::Error("VorKeyManager: " + keyListClass.name() + " is no key list");
        return list;
    };
    pressed = makeList(VorInputState::PRESSED);
    justPressed = makeList(VorInputState::JUST_PRESSED);
    justReleased = makeList(VorInputState::JUST_RELEASED);
}

// The key must not be null, because its ID is read for the map. With a duplicate ID the map keeps
// the newer key while the array holds both, so both are updated but only the newer receives
// events.
void VorKeyManager::addKey(const Ref<VorInput>& key) {
    _keyListArray.push_back(key);
    _keyListMap[key->ID] = key;
}

bool VorKeyManager::anyPressed(const KeyArray& keyArray) {
    return checkKeyArrayState(keyArray, VorInputState::PRESSED);
}

bool VorKeyManager::anyJustPressed(const KeyArray& keyArray) {
    return checkKeyArrayState(keyArray, VorInputState::JUST_PRESSED);
}

bool VorKeyManager::anyJustReleased(const KeyArray& keyArray) {
    return checkKeyArrayState(keyArray, VorInputState::JUST_RELEASED);
}

// Scans in the order of addKey, so of two matching keys the one added first wins; -1 means none
// matched. PRESSED also matches a just-pressed key, through hasState.
int32_t VorKeyManager::firstWithState(int32_t state) {
    for (std::size_t i = 0; i < _keyListArray.size(); ++i) {
        const auto& key = _keyListArray[i];
        if (key && key->hasState(state)) return key->ID;
    }
    return -1;
}

int32_t VorKeyManager::firstPressed() {
    return firstWithState(VorInputState::PRESSED);
}
int32_t VorKeyManager::firstJustPressed() {
    return firstWithState(VorInputState::JUST_PRESSED);
}
int32_t VorKeyManager::firstJustReleased() {
    return firstWithState(VorInputState::JUST_RELEASED);
}

// A code without a key gives false for every status, RELEASED included.
bool VorKeyManager::checkStatus(int32_t keyCode, int32_t status) {
    auto key = getKey(keyCode);
    return key && key->hasState(status);
}

std::vector<Ref<VorInput>> VorKeyManager::getIsDown() {
    std::vector<Ref<VorInput>> down;
    for (const auto& key : _keyListArray)
        if (key && key->get_pressed()) down.push_back(key);
    return down;
}

// With both containers empty getKey finds nothing, so a key event handled after this changes no
// state.
void VorKeyManager::destroy() {
    _keyListArray.clear();
    _keyListMap.clear();
}

// Uses release instead of the input's own reset, so a held key passes through just released and
// code waiting for its release still sees it; a key already released stays released.
void VorKeyManager::reset() {
    for (std::size_t i = 0; i < _keyListArray.size(); ++i)
        if (_keyListArray[i]) _keyListArray[i]->release();
}

void VorKeyManager::update() {
    for (std::size_t i = 0; i < _keyListArray.size(); ++i)
        if (_keyListArray[i]) _keyListArray[i]->update();
}

bool VorKeyManager::checkKeyArrayState(const KeyArray& keyArray, int32_t state) {
    return keyArray && checkKeyArrayState(*keyArray, state);
}

bool VorKeyManager::checkKeyArrayState(const std::vector<int32_t>& keys, int32_t state) {
    for (int32_t code : keys)
        if (checkStatus(code, state)) return true;
    return false;
}

void VorKeyManager::onKeyUp(KeyboardEvent& event) {
    onKey(event, false);
}

void VorKeyManager::onKeyDown(KeyboardEvent& event) {
    onKey(event, true);
}

// The event is stopped before enabled is tested, so a disabled manager still keeps the listed keys
// from other listeners, although the event changes no state.
void VorKeyManager::onKey(KeyboardEvent& event, bool down) {
    int32_t code = resolveKeyCode(event);
    handlePreventDefaultKeys(code, event);
    if (enabled) updateKeyStates(code, down);
}

void VorKeyManager::handlePreventDefaultKeys(int32_t keyCode, KeyboardEvent& event) {
    // Only a code that has a key in this manager can be stopped; a listed code without one passes
    // on. A null list stops nothing.
    auto key = getKey(keyCode);
    if (!key || !preventDefaultKeys) return;
    if (std::find(preventDefaultKeys->begin(), preventDefaultKeys->end(), key->ID) !=
        preventDefaultKeys->end()) {
        // The immediate form covers the remaining listeners on the same object, the other the
        // objects further along. The key's own state still changes, because onKey goes on by
        // direct call.
        event.stopImmediatePropagation();
        event.stopPropagation();
    }
}

bool VorKeyManager::inKeyArray(const KeyArray& keyArray, KeyboardEvent& event) {
    if (!keyArray) return false;
    int32_t code = resolveKeyCode(event);
    // The entry -2 matches whatever key the event carries: with the entries -2 and 65 the answer
    // is true for code 13 as well as for 65.
    for (int32_t entry : *keyArray)
        if (entry == code || entry == -2) return true;
    return false;
}

int32_t VorKeyManager::resolveKeyCode(KeyboardEvent& event) {
    return event.keyCode;
}

// Codes without a key are ignored. A repeated down event for a held key gives no new just-pressed
// state, as press checks whether the key is already down.
void VorKeyManager::updateKeyStates(int32_t keyCode, bool down) {
    auto key = getKey(keyCode);
    if (!key) return;
    if (down)
        key->press();
    else
        key->release();
}

void VorKeyManager::onFocus() {}

// An up event that happens while the focus is elsewhere may not arrive, so held keys are released
// now instead of staying pressed.
void VorKeyManager::onFocusLost() {
    reset();
}

// find leaves the map unchanged for an unknown code, where the index operator would insert a null
// entry.
Ref<VorInput> VorKeyManager::getKey(int32_t keyCode) {
    auto it = _keyListMap.find(keyCode);
    return it == _keyListMap.end() ? nullptr : it->second;
}

runtime::ClassInfo& VorKeyManager::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.VorKeyManager", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorKeyManager>(i)
            .field("enabled", &VorKeyManager::enabled)
            .field("preventDefaultKeys", &VorKeyManager::preventDefaultKeys)
            .field("pressed", &VorKeyManager::pressed)
            .field("justPressed", &VorKeyManager::justPressed)
            .field("justReleased", &VorKeyManager::justReleased)
            .field("_keyListArray", &VorKeyManager::_keyListArray)
            .method("anyPressed", &VorKeyManager::anyPressed)
            .method("anyJustPressed", &VorKeyManager::anyJustPressed)
            .method("anyJustReleased", &VorKeyManager::anyJustReleased)
            .method("firstPressed", &VorKeyManager::firstPressed)
            .method("firstJustPressed", &VorKeyManager::firstJustPressed)
            .method("firstJustReleased", &VorKeyManager::firstJustReleased)
            .method("checkStatus", &VorKeyManager::checkStatus)
            .method("getIsDown", &VorKeyManager::getIsDown)
            .method("destroy", &VorKeyManager::destroy)
            .method("reset", &VorKeyManager::reset)
            .method("update", &VorKeyManager::update)
            .method("checkKeyArrayState",
                    static_cast<bool (VorKeyManager::*)(const KeyArray&, int32_t)>(&VorKeyManager::checkKeyArrayState))
            .method("updateKeyStates", &VorKeyManager::updateKeyStates)
            .method("onFocus", &VorKeyManager::onFocus)
            .method("onFocusLost", &VorKeyManager::onFocusLost)
            .method("getKey", &VorKeyManager::getKey);
        // Operations on a platform event take the event object; anything else is no event.
        auto eventAt = [](const runtime::Values& args, std::size_t n) -> KeyboardEvent& {
            auto event = runtime::detail::argAt(args, n).as<KeyboardEvent>();
            if (!event) throw runtime::Error("VorKeyManager: a KeyboardEvent is expected");
            return *event;
        };
        auto self = [](runtime::Object& o) -> VorKeyManager& {
            return static_cast<VorKeyManager&>(o);
        };
        // The helpers are captured by value, since these functions run after the initialising
        // lambda and its locals have gone.
        i.addMethod("onKeyUp", [=](runtime::Object& o, const runtime::Values& args) {
            self(o).onKeyUp(eventAt(args, 0));
            return runtime::Value();
        });
        i.addMethod("onKeyDown", [=](runtime::Object& o, const runtime::Values& args) {
            self(o).onKeyDown(eventAt(args, 0));
            return runtime::Value();
        });
        i.addMethod("handlePreventDefaultKeys",
                    [=](runtime::Object& o, const runtime::Values& args) {
                        self(o).handlePreventDefaultKeys(runtime::detail::argAt(args, 0).asInt(),
                                                         eventAt(args, 1));
                        return runtime::Value();
                    });
        i.addMethod("inKeyArray", [=](runtime::Object& o, const runtime::Values& args) {
            return runtime::Value(self(o).inKeyArray(
                runtime::fromValue<KeyArray>(runtime::detail::argAt(args, 0)), eventAt(args, 1)));
        });
        i.addMethod("resolveKeyCode", [=](runtime::Object& o, const runtime::Values& args) {
            return runtime::Value(self(o).resolveKeyCode(eventAt(args, 0)));
        });
        // By name the code map reads as a map object of its own, a copy in the manager's order.
        i.addProperty("_keyListMap", [](runtime::Object& o) {
            auto map = runtime::make<runtime::IntMap>();
            for (const auto& key : static_cast<VorKeyManager&>(o)._keyListArray)
                if (key) map->set(key->ID, runtime::Value(key));
            return runtime::Value(map);
        });
        i.setFactory([](const runtime::Values& args) -> Ref<runtime::Object> {
            // Called with no arguments, or with a first argument that is no class, the factory
            // falls back to VorKeyList.
            const runtime::ClassInfo* cls = args.empty() ? nullptr : args[0].asClass();
            return runtime::make<VorKeyManager>(cls ? *cls
                                                    : keyboard::VorKeyList::staticClassInfo());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::input
