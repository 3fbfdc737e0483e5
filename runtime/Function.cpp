/*
 * Creates function objects, with a given identity or a fresh one, and runs their bodies.
 */
#include "runtime/Function.h"

namespace runtime {

Ref<Function> Function::make(Body body, std::string name) {
    return detail::newObject<Function>(std::move(body), FunctionId::unique(), std::move(name));
}

Ref<Function> Function::make(Body body, FunctionId id, std::string name) {
    return detail::newObject<Function>(std::move(body), id, std::move(name));
}

Value Function::call(const Values& args) const {
    // An empty std::function would throw when called.
    if (!body_) return Value();
    return body_(args);
}

}  // namespace runtime
