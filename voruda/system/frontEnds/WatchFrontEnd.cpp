/*
 * Gives every watch call an empty body and registers all of them by name, so that callers find the
 * full set of calls and can run them without any effect. No state is kept, so a remove needs no
 * earlier add and the calls may come in any order.
 */
#include "voruda/system/frontEnds/WatchFrontEnd.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::frontEnds {

using runtime::Value;

// The parameters stay unnamed because no body reads them.
void WatchFrontEnd::add(const Value&, const std::string&, const std::optional<std::string>&) {}
void WatchFrontEnd::remove(const Value&, const std::string&) {}
void WatchFrontEnd::addQuick(const std::string&, const Value&) {}
void WatchFrontEnd::removeQuick(const std::string&) {}
void WatchFrontEnd::addExpression(const std::string&, const std::optional<std::string>&) {}
void WatchFrontEnd::removeExpression(const std::string&) {}
void WatchFrontEnd::addMouse() {}
void WatchFrontEnd::removeMouse() {}

runtime::ClassInfo& WatchFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.WatchFrontEnd", &runtime::Object::staticClassInfo());
        // A member pointer carries no C++ default arguments, so the optional displayName of add
        // and addExpression is not defaulted by the registration itself.
        runtime::ClassBuilder<WatchFrontEnd>(i)
            .method("add", &WatchFrontEnd::add)
            .method("remove", &WatchFrontEnd::remove)
            .method("addQuick", &WatchFrontEnd::addQuick)
            .method("removeQuick", &WatchFrontEnd::removeQuick)
            .method("addExpression", &WatchFrontEnd::addExpression)
            .method("removeExpression", &WatchFrontEnd::removeExpression)
            .method("addMouse", &WatchFrontEnd::addMouse)
            .method("removeMouse", &WatchFrontEnd::removeMouse)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
