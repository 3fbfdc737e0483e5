#pragma once

#include <string>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace voruda::system::frontEnds {

// The console of the debugger overlay, which this build never shows: registrations are
// accepted and dropped, and nothing reads the two flags.
class ConsoleFrontEnd : public runtime::Object {
    RUNTIME_CLASS(ConsoleFrontEnd)

public:
    void registerFunction(const std::string& alias, const runtime::Ref<runtime::Function>& function);
    void registerObject(const std::string& alias, const runtime::Value& object);
    // `objectClass`: a class value.
    void registerClass(const runtime::Value& objectClass);

    bool autoPause = true;
    bool stepAfterCommand = true;
};

}  // namespace voruda::system::frontEnds
