/*
 * Switches a record list between holding its own copy and reading another object's vector. A
 * non-null list_ marks the second mode, and size and comparison follow it.
 */
#include "platform/display/TileRecords.h"

#include <algorithm>
#include <utility>

namespace platform::display {

void TileRecords::assign(const double* first, const double* last) {
    owner_ = nullptr;
    list_ = nullptr;
    revision_ = nullptr;
    count_ = 0;
    own_.assign(first, last);
}

void TileRecords::readInPlace(runtime::Ref<const runtime::Object> owner, const std::vector<double>& list,
                              std::size_t count, const uint64_t& revision) {
    own_.clear();
    owner_ = std::move(owner);
    list_ = &list;
    count_ = count;
    revision_ = &revision;
}

// A list that has shrunk shortens the view: count 100 over 80 values gives 80.
std::size_t TileRecords::size() const { return list_ ? std::min(count_, list_->size()) : own_.size(); }

bool operator==(const TileRecords& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace platform::display
