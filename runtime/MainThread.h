#pragma once

namespace runtime {

// Whether the calling thread is the program's main one, the only thread that runs outside code
// (a handler, a callback, a listener).
class MainThread {
public:
    static bool current() noexcept;
};

}  // namespace runtime
