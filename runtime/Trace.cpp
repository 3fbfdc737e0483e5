#include "runtime/Trace.h"

#include <cstdio>
#include <memory>

namespace runtime {

namespace {

void printDefault(const Value& value, const PosInfos& pos) {
    std::string line = Trace::format(value, pos) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Shared, so that a trace holds the handler it calls: the handler may set another.
std::shared_ptr<const Trace::Handler>& handler() {
    static std::shared_ptr<const Trace::Handler> h = std::make_shared<const Trace::Handler>(printDefault);
    return h;
}

}  // namespace

std::string Trace::format(const Value& value, const PosInfos& pos) {
    std::string out = pos.fileName + ":" + std::to_string(pos.lineNumber) + ": " + value.toString();
    for (const Value& p : pos.customParams) out += ", " + p.toString();
    return out;
}

void Trace::trace(const Value& value, const PosInfos& pos) {
    const std::shared_ptr<const Handler> held = handler();
    if (held && *held) (*held)(value, pos);
}

void Trace::setHandler(Handler h) { handler() = std::make_shared<const Handler>(std::move(h)); }

void Trace::reset() { handler() = std::make_shared<const Handler>(printDefault); }

}  // namespace runtime
