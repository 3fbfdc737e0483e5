/*
 * Passes values between threads through a deque under one mutex, with a condition variable to wake
 * a waiting pop.
 */
#include "app/AssetWorkerQueue.h"

namespace app {

void AssetWorkerQueue::add(runtime::Value value) {
    {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
    }
    ready_.notify_one();
}

runtime::Value AssetWorkerQueue::pop(bool block) {
    std::unique_lock lock(mutex_);
    if (block) ready_.wait(lock, [this] { return !values_.empty(); });
    // Empty here only when not blocking, since the wait ends with a value present.
    if (values_.empty()) return {};
    runtime::Value front = std::move(values_.front());
    values_.pop_front();
    return front;
}

void AssetWorkerQueue::clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

}  // namespace app
