#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace runtime {

// Where a trace call was made.
struct PosInfos {
    std::string fileName;
    int lineNumber = 0;
    std::string className;
    std::string methodName;
    Values customParams;
};

// The replaceable trace output. By default it prints "file:line: text" and a line feed to the
// standard output (custom parameters follow the text, separated by ", "). A trace holds the
// handler for its call, so a handler may set another (or reset) while it runs.
//
// The handler runs on the main thread only: a trace made on another thread (the asset worker's)
// waits in a queue, under a lock, until the main thread delivers it (`deliverQueued`, which the
// loop runs at every poll); the queue is the only thing the threads share.
class Trace {
public:
    using Handler = std::function<void(const Value&, const PosInfos&)>;

    static void trace(const Value& value, const PosInfos& pos);
    // On the main thread: hands the traces other threads queued to the handler, in the order
    // they were made. Elsewhere it does nothing.
    static void deliverQueued();
    static std::string format(const Value& value, const PosInfos& pos);
    static void setHandler(Handler handler);
    static void reset();
};

}  // namespace runtime
