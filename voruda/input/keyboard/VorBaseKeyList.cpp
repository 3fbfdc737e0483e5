/*
 * Answers whether keys are in one particular press state by passing that state and a key code to
 * the key manager. The status is fixed at construct, so lists that differ in status can share a
 * manager.
 */
#include "voruda/input/keyboard/VorBaseKeyList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/VorInput.h"
#include "voruda/input/VorKeyManager.h"

namespace voruda::input::keyboard {

void VorBaseKeyList::construct(int32_t status_, const runtime::Ref<VorKeyManager>& keyManager_) {
    status = status_;
    keyManager = keyManager_;
}

bool VorBaseKeyList::check(int32_t keyCode) {
    // Locking yields a strong reference that keeps the manager alive until the query returns.
    auto manager = keyManager.lock();
    return manager && manager->checkStatus(keyCode, status);
}

bool VorBaseKeyList::get_ANY() {
    auto manager = keyManager.lock();
    if (!manager) return false;
    // Index loop: the array is re-read, as a query may run while keys are added.
    for (std::size_t i = 0; i < manager->_keyListArray.size(); ++i) {
        // Empty slots are skipped, and the first key in the wanted state ends the scan. An empty
        // array gives false.
        const auto& key = manager->_keyListArray[i];
        if (key && manager->checkStatus(key->ID, status)) return true;
    }
    return false;
}

runtime::ClassInfo& VorBaseKeyList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.keyboard.VorBaseKeyList",
                             &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorBaseKeyList>(i)
            .field("status", &VorBaseKeyList::status)
            .property("ANY", &VorBaseKeyList::get_ANY)
            .method("check", &VorBaseKeyList::check)
            .method("get_ANY", &VorBaseKeyList::get_ANY)
            .constructor<int32_t, runtime::Ref<VorKeyManager>>();
        // The member is a weak reference, so it gets its own accessors: reading locks it and may
        // give null, and writing does not make the list an owner.
        i.addField(
            "keyManager",
            [](runtime::Object& o) {
                return runtime::Value(static_cast<VorBaseKeyList&>(o).get_keyManager());
            },
            [](runtime::Object& o, const runtime::Value& v) {
                static_cast<VorBaseKeyList&>(o).keyManager = v.as<VorKeyManager>();
            });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::keyboard
