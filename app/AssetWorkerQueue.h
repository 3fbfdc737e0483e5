#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "runtime/Value.h"

namespace app {

// A double-ended queue of values shared by two threads: values are added at the back and
// taken from the front.
class AssetWorkerQueue {
public:
    void add(runtime::Value value);
    // The front value; waits for one when `block`, otherwise gives null at once from an empty
    // queue.
    runtime::Value pop(bool block);
    void clear();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<runtime::Value> values_;
};

}  // namespace app
