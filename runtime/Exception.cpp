/*
 * Records the call stack when an exception is constructed and turns it into text on request.
 */
#include "runtime/Exception.h"

#include <execinfo.h>

#include <cstdlib>

namespace runtime {

Exception::Exception() {
    void* frames[64];
    int n = backtrace(frames, 64);
    // Skip this constructor's own frame.
    if (n > 1) frames_.assign(frames + 1, frames + n);
}

const char* Exception::what() const noexcept {
    try {
        // Kept in the object because the returned pointer must outlive this call; the next what()
        // overwrites it.
        what_ = text();
    } catch (...) {
        what_ = "(error text unavailable)";
    }
    return what_.c_str();
}

std::string Exception::stackText() const {
    std::string out;
    if (frames_.empty()) return out;
    char** symbols = backtrace_symbols(frames_.data(), static_cast<int>(frames_.size()));
    if (!symbols) return out;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        out += "Called from ";
        out += symbols[i];
        out += "\n";
    }
    // The strings lie inside this one block, so they need no free of their own.
    std::free(symbols);
    return out;
}

}  // namespace runtime
