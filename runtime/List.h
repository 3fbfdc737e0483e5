#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace runtime {

// The runtime's linked-list data class: values in order, appended with push. Serialized with
// its own tag, distinct from an array.
class List : public Object {
    RUNTIME_CLASS(List)
public:
    void construct() {}

    int32_t length() const { return static_cast<int32_t>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    void push(Value value) { items_.push_back(std::move(value)); }
    // First and last items; null when the list is empty.
    Value first() const;
    Value last() const;
    // Removes the first item equal to `value` (Value equality); false when there is none.
    bool remove(const Value& value);
    void clear() { items_.clear(); }

    const Values& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    std::string toString() const override;

private:
    Values items_;
};

}  // namespace runtime
