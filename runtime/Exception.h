#pragma once

#include <exception>
#include <string>
#include <vector>

namespace runtime {

// The base of everything the system throws. It exposes its text and the call stack captured
// where it was thrown (written to the error stream when an error escapes an event handler).
class Exception : public std::exception {
public:
    Exception();
    ~Exception() override = default;

    virtual std::string text() const = 0;
    const char* what() const noexcept override;
    std::string stackText() const;

private:
    std::vector<void*> frames_;
    mutable std::string what_;
};

}  // namespace runtime
