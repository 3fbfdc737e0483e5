#pragma once

#include <string>

#include "runtime/Exception.h"

namespace runtime {

// Raised by the XML layer: malformed documents and failed element or attribute access.
class XmlError : public Exception {
public:
    explicit XmlError(std::string message) : message_(std::move(message)) {}

    const std::string& message() const { return message_; }
    std::string text() const override { return message_; }

private:
    std::string message_;
};

}  // namespace runtime
