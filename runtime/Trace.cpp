#include "runtime/Trace.h"

#include <cstdio>

namespace runtime {

namespace {

void printDefault(const Value& value, const PosInfos& pos) {
    std::string line = Trace::format(value, pos) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

Trace::Handler& handler() {
    static Trace::Handler h = printDefault;
    return h;
}

}  // namespace

std::string Trace::format(const Value& value, const PosInfos& pos) {
    std::string out = pos.fileName + ":" + std::to_string(pos.lineNumber) + ": " + value.toString();
    for (const Value& p : pos.customParams) out += ", " + p.toString();
    return out;
}

void Trace::trace(const Value& value, const PosInfos& pos) {
    if (handler()) handler()(value, pos);
}

void Trace::setHandler(Handler h) { handler() = std::move(h); }

void Trace::reset() { handler() = printDefault; }

}  // namespace runtime
