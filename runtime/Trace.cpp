#include "runtime/Trace.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "runtime/MainThread.h"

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

// Traces other threads made, waiting for the main thread.
struct Queued {
    std::mutex lock;
    std::vector<std::pair<Value, PosInfos>> traces;
};

Queued& queued() {
    static Queued q;
    return q;
}

}  // namespace

std::string Trace::format(const Value& value, const PosInfos& pos) {
    std::string out = pos.fileName + ":" + std::to_string(pos.lineNumber) + ": " + value.toString();
    for (const Value& p : pos.customParams) out += ", " + p.toString();
    return out;
}

void Trace::trace(const Value& value, const PosInfos& pos) {
    if (!MainThread::current()) {
        Queued& q = queued();
        const std::lock_guard<std::mutex> locked(q.lock);
        q.traces.emplace_back(value, pos);
        return;
    }
    const std::shared_ptr<const Handler> held = handler();
    if (held && *held) (*held)(value, pos);
}

void Trace::deliverQueued() {
    if (!MainThread::current()) return;
    std::vector<std::pair<Value, PosInfos>> taken;
    {
        Queued& q = queued();
        const std::lock_guard<std::mutex> locked(q.lock);
        taken.swap(q.traces);
    }
    // Each one holds the handler for its call, as a trace does; a handler that throws leaves
    // the rest to the next delivery.
    std::size_t next = 0;
    try {
        for (; next < taken.size(); ++next) trace(taken[next].first, taken[next].second);
    } catch (...) {
        Queued& q = queued();
        const std::lock_guard<std::mutex> locked(q.lock);
        q.traces.insert(q.traces.begin(), std::make_move_iterator(taken.begin() + next + 1),
                        std::make_move_iterator(taken.end()));
        throw;
    }
}

void Trace::setHandler(Handler h) { handler() = std::make_shared<const Handler>(std::move(h)); }

void Trace::reset() {
    handler() = std::make_shared<const Handler>(printDefault);
    Queued& q = queued();
    const std::lock_guard<std::mutex> locked(q.lock);
    q.traces.clear();
}

}  // namespace runtime
