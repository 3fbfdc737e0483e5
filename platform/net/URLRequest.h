#pragma once

#include <string>

#include "runtime/Object.h"

namespace platform::net {

// The address of something to load; for this platform a file path (relative paths are taken
// against the working directory).
class URLRequest : public runtime::Object {
    RUNTIME_CLASS(URLRequest)
public:
    void construct(const std::string& url_ = "") { url = url_; }

    std::string url;
};

}  // namespace platform::net
