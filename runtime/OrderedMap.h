#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace runtime {

// A map that iterates in insertion order. Removal keeps the order of the others.
// A small map finds its keys by walking its entries (most hold a handful: an object's
// animations, a record's fields); past kIndexed entries a hash index is built and kept, so a
// small map costs one block of entries and no hash table.
template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    static constexpr std::size_t kIndexed = 8;

    OrderedMap() = default;
    OrderedMap(const OrderedMap& other)
        : entries_(other.entries_), index_(other.index_ ? std::make_unique<Index>(*other.index_) : nullptr) {}
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            entries_ = other.entries_;
            index_ = other.index_ ? std::make_unique<Index>(*other.index_) : nullptr;
        }
        return *this;
    }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    bool contains(const K& key) const { return locate(key) != kAbsent; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    V* find(const K& key) {
        const std::size_t at = locate(key);
        return at == kAbsent ? nullptr : &entries_[at].second;
    }
    const V* find(const K& key) const {
        const std::size_t at = locate(key);
        return at == kAbsent ? nullptr : &entries_[at].second;
    }

    // Inserts or replaces; a replaced entry keeps its place.
    V& set(const K& key, V value) {
        const std::size_t at = locate(key);
        if (at != kAbsent) return entries_[at].second = std::move(value);
        entries_.emplace_back(key, std::move(value));
        if (indexed()) {
            index_->emplace(key, entries_.size() - 1);
        } else if (entries_.size() > kIndexed) {
            if (!index_) index_ = std::make_unique<Index>();
            for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].first, i);
        }
        return entries_.back().second;
    }

    V& operator[](const K& key) {
        if (V* v = find(key)) return *v;
        return set(key, V{});
    }

    bool remove(const K& key) {
        const std::size_t pos = locate(key);
        if (pos == kAbsent) return false;
        if (indexed()) {
            index_->erase(entries_[pos].first);
            for (auto& [k, i] : *index_)
                if (i > pos) --i;
        }
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        return true;
    }

    void clear() {
        entries_.clear();
        index_.reset();
    }

    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    // Once built, the index holds every entry until the map empties.
    bool indexed() const { return index_ && !index_->empty(); }

    // The entry's position, or kAbsent; keys compare as the index compares them.
    std::size_t locate(const K& key) const {
        if (indexed()) {
            auto it = index_->find(key);
            return it == index_->end() ? kAbsent : it->second;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (std::equal_to<K>()(entries_[i].first, key)) return i;
        return kAbsent;
    }

    using Index = std::unordered_map<K, std::size_t, Hash>;

    std::vector<Entry> entries_;
    // Made when the map first grows past kIndexed entries: a small map is its vector alone.
    std::unique_ptr<Index> index_;
};

}  // namespace runtime
