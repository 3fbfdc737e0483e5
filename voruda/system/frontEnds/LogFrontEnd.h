#pragma once

#include "runtime/Object.h"
#include "runtime/Trace.h"
#include "runtime/Value.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::system::frontEnds {

// The log of the debugger overlay, which this build never shows: messages go nowhere. Its one
// effect is the trace redirection, which silences every trace of the program while it is on.
class LogFrontEnd : public runtime::Object {
    RUNTIME_CLASS(LogFrontEnd)

public:
    void add(const runtime::Value& data);
    void warn(const runtime::Value& data);
    void error(const runtime::Value& data);
    void notice(const runtime::Value& data);
    // `style`: the overlay's message style.
    void advanced(const runtime::Value& data, const runtime::Value& style = {}, bool fireOnce = false);
    void clear();

    // On: traces go to processTraceData. Off: the trace function kept in
    // `_standardTraceFunction` is put back; when none was kept, the runtime's default output.
    bool set_redirectTraces(bool value);
    bool get_redirectTraces() const { return redirectTraces; }
    // The data followed by the position's custom parameters, handed to `advanced`.
    void processTraceData(const runtime::Value& data, const runtime::PosInfos& position);

    bool redirectTraces = false;
    // The runtime cannot hand out the trace function in force, so empty stands for its default.
    util::VorCallbackSlot<void(const runtime::Value&, const runtime::PosInfos&)> _standardTraceFunction;
};

}  // namespace voruda::system::frontEnds
