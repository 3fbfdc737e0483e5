#pragma once

#include "runtime/Exception.h"
#include "runtime/Value.h"

namespace runtime {

// Any value can be thrown; most often it is a text.
class ThrownValue : public Exception {
public:
    explicit ThrownValue(Value value) : value_(std::move(value)) {}
    explicit ThrownValue(const char* text) : value_(std::string(text)) {}
    explicit ThrownValue(std::string text) : value_(std::move(text)) {}

    const Value& value() const { return value_; }
    std::string text() const override { return value_.toString(); }

private:
    Value value_;
};

}  // namespace runtime
