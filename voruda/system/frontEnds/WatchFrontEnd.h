#pragma once

#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace voruda::system::frontEnds {

// The watch window of the debugger overlay, which this build never shows: every call is
// accepted and does nothing.
class WatchFrontEnd : public runtime::Object {
    RUNTIME_CLASS(WatchFrontEnd)

public:
    void add(const runtime::Value& object, const std::string& field,
             const std::optional<std::string>& displayName = std::nullopt);
    void remove(const runtime::Value& object, const std::string& field);
    void addQuick(const std::string& name, const runtime::Value& value);
    void removeQuick(const std::string& name);
    void addExpression(const std::string& expression, const std::optional<std::string>& displayName = std::nullopt);
    void removeExpression(const std::string& displayName);
    void addMouse();
    void removeMouse();
};

}  // namespace voruda::system::frontEnds
