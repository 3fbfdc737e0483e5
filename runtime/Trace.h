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
class Trace {
public:
    using Handler = std::function<void(const Value&, const PosInfos&)>;

    static void trace(const Value& value, const PosInfos& pos);
    static std::string format(const Value& value, const PosInfos& pos);
    static void setHandler(Handler handler);
    static void reset();
};

}  // namespace runtime
