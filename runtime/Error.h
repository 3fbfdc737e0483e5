#pragma once

#include <string>

#include "runtime/Exception.h"

namespace runtime {

// The display platform's error object: a message and an optional numeric id.
class Error : public Exception {
public:
    explicit Error(std::string message = {}, int errorID = 0)
        : message_(std::move(message)), errorID_(errorID) {}

    const std::string& message() const { return message_; }
    int errorID() const { return errorID_; }
    std::string text() const override { return message_; }

private:
    std::string message_;
    int errorID_;
};

}  // namespace runtime
