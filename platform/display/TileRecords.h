#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace platform::display {

// The records of one drawTiles call as a segment holds them: either a copy of its own, or the
// first values of a list kept by another object, read where that list stands (the list may
// move when it grows; it is reached through its vector, so it is always read at its place).
// A list read in place comes with a count its owner raises whenever one of its values
// changes: two looks at the same owner with the same count and length saw the same values.
class TileRecords {
public:
    using value_type = double;
    using iterator = const double*;
    using const_iterator = const double*;

    TileRecords() = default;
    TileRecords(std::initializer_list<double> values) : own_(values) {}

    // A copy of its own of [first, last).
    void assign(const double* first, const double* last);
    // The first `count` values of `list`, read in place while `owner` (which keeps the list
    // and `revision`) is held; `revision` grows whenever a value of the list changes.
    void readInPlace(runtime::Ref<const runtime::Object> owner, const std::vector<double>& list, std::size_t count,
                     const uint64_t& revision);

    const double* data() const { return list_ ? list_->data() : own_.data(); }
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const double* begin() const { return data(); }
    const double* end() const { return data() + size(); }
    double operator[](std::size_t i) const { return data()[i]; }
    operator std::span<const double>() const { return {data(), size()}; }

    // Whether the values are read in place; then their owner and its count of changes.
    bool inPlace() const { return list_ != nullptr; }
    const runtime::Object* owner() const { return owner_.get(); }
    uint64_t revision() const { return revision_ ? *revision_ : 0; }

    friend bool operator==(const TileRecords& a, const std::vector<double>& b);

private:
    std::vector<double> own_;
    runtime::Ref<const runtime::Object> owner_;
    const std::vector<double>* list_ = nullptr;
    std::size_t count_ = 0;
    const uint64_t* revision_ = nullptr;
};

}  // namespace platform::display
