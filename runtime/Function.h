#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/FunctionId.h"
#include "runtime/Value.h"

namespace runtime {

// A function value: a callable on a list of Values, with an identity (see FunctionId).
// Its own weak reference lets its release wait for the next safe point (DeferredRelease).
class Function : public std::enable_shared_from_this<Function> {
public:
    using Body = std::function<Value(const Values&)>;

    Function(Body body, FunctionId id, std::string name = {})
        : body_(std::move(body)), id_(id), name_(std::move(name)) {}

    // A function with an identity of its own.
    static Ref<Function> make(Body body, std::string name = {});
    static Ref<Function> make(Body body, FunctionId id, std::string name = {});

    Value call(const Values& args) const;
    template <class... A>
    Value operator()(A&&... args) const {
        return call(Values{Value(std::forward<A>(args))...});
    }

    const FunctionId& id() const { return id_; }
    const std::string& name() const { return name_; }

private:
    Body body_;
    FunctionId id_;
    std::string name_;
};

}  // namespace runtime
