/*
 * Describes the root class to the runtime by name and takes its stage from the platform's current
 * root, not from its own parent chain.
 */
#include "app/DocumentClass.h"

#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/ClassBuilder.h"

namespace app {

runtime::ClassInfo& DocumentClass::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("app.DocumentClass", &Main::staticClassInfo());
        runtime::ClassBuilder<DocumentClass>(i).constructor<>().method("get_stage", &DocumentClass::get_stage);
        return i;
    }();
    return info;
}

runtime::Ref<platform::display::Stage> DocumentClass::get_stage() {
    // Before the platform has a current root this gives null.
    auto root = platform::Lib::get_current();
    return root ? root->get_stage() : nullptr;
}

}  // namespace app
