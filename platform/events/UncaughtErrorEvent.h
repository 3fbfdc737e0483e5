#pragma once

#include <string>

#include "platform/events/Event.h"
#include "runtime/Value.h"

namespace platform::events {

// An error that escaped a platform event handler. `error` is the thrown value (a text for
// errors that are not thrown values), `text` its text and `stack` the call stack captured
// where it was thrown.
class UncaughtErrorEvent : public Event {
    RUNTIME_CLASS(UncaughtErrorEvent)
public:
    static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";

    void construct(runtime::Value error_, std::string text_, std::string stack_);

    runtime::Value error;
    std::string text;
    std::string stack;
};

}  // namespace platform::events
