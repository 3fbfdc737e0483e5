#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace voruda::addons::ui::interfaces {

// What receives the toolkit's events and requests: a UI state, or a layout passing them on to
// its owner. The sender (a widget or a layout, may be null), the data and the elements of the
// parameter list (null when absent) are dynamic values.
class IEventGetter {
public:
    virtual ~IEventGetter() = default;
    virtual void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                          const runtime::Ref<runtime::Array>& params) = 0;
    // The answer to a question from a layout: an object, or null.
    virtual runtime::Value getRequest(const std::string& name, const runtime::Value& sender,
                                      const runtime::Value& data, const runtime::Ref<runtime::Array>& params) = 0;
};

}  // namespace voruda::addons::ui::interfaces
