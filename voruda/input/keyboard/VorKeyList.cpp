/*
 * Gives the key list class one property and one get_ method per named key, both asking check()
 * with that key's code at the moment of the read, so no key state is stored here.
 */
#include "voruda/input/keyboard/VorKeyList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/input/VorKeyManager.h"

namespace voruda::input::keyboard {

runtime::ClassInfo& VorKeyList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.keyboard.VorKeyList",
                             &VorBaseKeyList::staticClassInfo());
        for (const auto& [name, code] : VorKey::names()) {
            // Without this test ANY and NONE would become members that call check() with -2 and
            // -1, which are codes of no key.
            if (code == VorKey::ANY || code == VorKey::NONE) continue;
            int32_t key = code;
            auto getter = [key](runtime::Object& o) {
                return runtime::Value(static_cast<VorKeyList&>(o).check(key));
            };
            i.addProperty(name, getter);
            i.addMethod("get_" + name, [key](runtime::Object& o, const runtime::Values&) {
                return runtime::Value(static_cast<VorKeyList&>(o).check(key));
            });
        }
        runtime::ClassBuilder<VorKeyList>(i).constructor<int32_t, runtime::Ref<VorKeyManager>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::input::keyboard
