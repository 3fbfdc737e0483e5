/*
 * Accepts log messages and discards them, while still being able to take over the program's trace
 * output. With redirection on, a trace goes from the runtime's handler to processTraceData and on
 * to advanced, whose body is empty.
 */
#include "voruda/system/frontEnds/LogFrontEnd.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace voruda::system::frontEnds {

using runtime::Value;

// The empty bodies keep callers working, in C++ and by name through the descriptor below.
void LogFrontEnd::add(const Value&) {}
void LogFrontEnd::warn(const Value&) {}
void LogFrontEnd::error(const Value&) {}
void LogFrontEnd::notice(const Value&) {}
void LogFrontEnd::advanced(const Value&, const Value&, bool) {}
void LogFrontEnd::clear() {}

bool LogFrontEnd::set_redirectTraces(bool value) {
    if (value) {
        // The handler lives in the global trace hook, so it holds the log weakly: a strong
        // reference would keep the log alive for as long as the handler is installed. Once the log
        // is gone, lock fails and the trace is dropped.
        runtime::WeakRef<LogFrontEnd> weak = selfAs<LogFrontEnd>();
        runtime::Trace::setHandler([weak](const Value& data, const runtime::PosInfos& position) {
            if (auto self = weak.lock()) self->processTraceData(data, position);
        });
    } else if (_standardTraceFunction) {
        runtime::Trace::setHandler(_standardTraceFunction.function());
    } else {
        runtime::Trace::reset();
    }
    return redirectTraces = value;
}

void LogFrontEnd::processTraceData(const Value& data, const runtime::PosInfos& position) {
    // Data "hit" with custom parameters 3 and 4 becomes the single array ["hit", 3, 4].
    auto parts = runtime::Array::make();
    parts->items.push_back(data);
    for (const Value& p : position.customParams) parts->items.push_back(p);
    advanced(Value(parts));
}

runtime::ClassInfo& LogFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.LogFrontEnd", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<LogFrontEnd>(i)
            .property("redirectTraces", &LogFrontEnd::get_redirectTraces, &LogFrontEnd::set_redirectTraces,
                      &LogFrontEnd::redirectTraces)
            .method("add", &LogFrontEnd::add)
            .method("warn", &LogFrontEnd::warn)
            .method("error", &LogFrontEnd::error)
            .method("notice", &LogFrontEnd::notice)
            .method("advanced", &LogFrontEnd::advanced)
            .method("clear", &LogFrontEnd::clear)
            .method("set_redirectTraces", &LogFrontEnd::set_redirectTraces)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
