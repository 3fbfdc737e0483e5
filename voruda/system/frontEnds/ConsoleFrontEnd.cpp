/*
 * Accepts the console's registrations through empty bodies, keeping no reference to the functions
 * or objects passed in, and describes the class to the runtime.
 */
#include "voruda/system/frontEnds/ConsoleFrontEnd.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::frontEnds {

void ConsoleFrontEnd::registerFunction(const std::string&, const runtime::Ref<runtime::Function>&) {}
void ConsoleFrontEnd::registerObject(const std::string&, const runtime::Value&) {}
void ConsoleFrontEnd::registerClass(const runtime::Value&) {}

runtime::ClassInfo& ConsoleFrontEnd::staticClassInfo() {
    // Initialised once, on the first call; later calls return the same object. The two flags are
    // registered as plain fields, so writing them through the runtime runs no setter.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.ConsoleFrontEnd", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<ConsoleFrontEnd>(i)
            .field("autoPause", &ConsoleFrontEnd::autoPause)
            .field("stepAfterCommand", &ConsoleFrontEnd::stepAfterCommand)
            .method("registerFunction", &ConsoleFrontEnd::registerFunction)
            .method("registerObject", &ConsoleFrontEnd::registerObject)
            .method("registerClass", &ConsoleFrontEnd::registerClass)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
