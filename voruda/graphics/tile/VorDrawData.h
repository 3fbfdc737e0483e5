#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace voruda::graphics::tile {

// A quad batch's list of Floats (VorDrawTilesItem::drawData) together with the count of its
// changes. Anyone may read it; it is written only through the calls below, and each of them
// raises `revision` when a value changes (overwrite, once it has counted a change, raises it for
// each write until the batch is rendered), so a reader that saw the same revision and length
// before saw the same values (the kept frame relies on it: the canvas reads the list in place
// and stands it for the revision alone). There is no writable element or pointer to keep.
class VorDrawData {
public:
    using value_type = double;
    using const_iterator = const double*;

    std::size_t size() const { return values_.size(); }
    std::size_t capacity() const { return values_.capacity(); }
    bool empty() const { return values_.empty(); }
    const double* data() const { return values_.data(); }
    const double* begin() const { return values_.data(); }
    const double* end() const { return values_.data() + values_.size(); }
    double operator[](std::size_t i) const { return values_[i]; }
    // The list and the count where they stand, for a reader that keeps looking at them.
    const std::vector<double>& values() const { return values_; }
    const uint64_t& revision() const { return revision_; }

    // The whole list replaced; counted when its length or a value differs, bit for bit (a
    // writer by name that writes the same records each frame keeps the frame unchanged).
    void assign(std::vector<double> values) {
        const bool same = values.size() == values_.size() &&
                          (values.empty() ||
                           std::memcmp(values.data(), values_.data(), values.size() * sizeof(double)) == 0);
        values_ = std::move(values);
        if (!same) ++revision_;
    }
    // One value written.
    void set(std::size_t i, double value) {
        values_[i] = value;
        ++revision_;
    }
    // Made `size` long (new values zero), the storage grown by a quarter at a time: a large
    // batch (one record a sprite) keeps at most a quarter of its records' memory unused, and
    // batches keep their length from frame to frame, so the list grows in the first frames only.
    void resize(std::size_t size) {
        const std::size_t room = values_.capacity();
        if (size > room) values_.reserve(std::max(size, room + room / 4));
        values_.resize(size);
        ++revision_;
    }
    // Emptied, its storage given back.
    void release() {
        values_.clear();
        values_.shrink_to_fit();
        ++revision_;
    }
    // write(double* at, compare) writes over the values from index `at` (it must stay within
    // size); given std::true_type it answers whether any of them changed, bit for bit, given
    // std::false_type it only stores. Once a write has found a change since the list's batch was
    // last rendered, the writes after it until the next render only store, and each counts: the
    // frame is drawn again whatever they hold, so a scene that moves every frame compares its
    // first record only, and a still one compares every record and counts nothing.
    template <class Write>
    [[gnu::always_inline]] void overwrite(std::size_t at, Write&& write) {
        double* const to = values_.data() + at;
        if (counted_) {
            write(to, std::false_type{});
            ++revision_;
        } else if (write(to, std::true_type{})) {
            ++revision_;
            counted_ = true;
        }
    }

private:
    friend class VorDrawTilesItem;
    // The list's records handed on (its batch rendered): the next writes compare again.
    void rendered() { counted_ = false; }

    std::vector<double> values_;
    uint64_t revision_ = 0;
    // Whether a write found a change since the last render.
    bool counted_ = false;
};

}  // namespace voruda::graphics::tile
