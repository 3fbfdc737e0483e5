#pragma once

#include <initializer_list>
#include <memory>

#include "runtime/Value.h"

namespace runtime {

// The dynamic array: a shared, mutable list of Values. Reads past the end give null, writes
// past the end grow it (the gap filled with nulls).
// Its own weak reference lets its release wait for the next safe point (DeferredRelease).
class Array : public std::enable_shared_from_this<Array> {
public:
    Array() = default;
    explicit Array(Values items) : items(std::move(items)) {}
    Array(std::initializer_list<Value> init) : items(init) {}

    static Ref<Array> make(Values items = {}) { return detail::newObject<Array>(std::move(items)); }

    int32_t length() const { return static_cast<int32_t>(items.size()); }
    Value get(int32_t index) const;
    void set(int32_t index, Value value);
    void push(Value value) { items.push_back(std::move(value)); }

    Values items;
};

}  // namespace runtime
