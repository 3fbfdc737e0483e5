/*
 * Keeps a block of bytes in one vector and registers its class for by-name use. Blocks are built
 * from a length, from data or from text, the last by way of ofData. Single-byte access checks the
 * position first, while getString clamps its range instead.
 */
#include "runtime/Bytes.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"

namespace runtime {

ClassInfo& Bytes::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("Bytes", &Object::staticClassInfo());
        ClassBuilder<Bytes>(i)
            .property("length", &Bytes::length)
            .method("get", &Bytes::get)
            .method("set", &Bytes::set)
            .method("getString", &Bytes::getString)
            .method("toString", &Bytes::toString)
            .constructor<int32_t>()
            .emptyConstructor();
        // What is registered holds member pointers, not the address of i, so i can be returned by
        // value.
        return i;
    }();
    return info;
}

// A negative length makes an empty block.
void Bytes::construct(int32_t length) { data_.assign(static_cast<std::size_t>(std::max(length, 0)), 0); }

Ref<Bytes> Bytes::ofData(std::vector<uint8_t> data) {
    auto b = detail::newObject<Bytes>();
    b->data_ = std::move(data);
    return b;
}

Ref<Bytes> Bytes::ofString(std::string_view text) {
    return ofData(std::vector<uint8_t>(text.begin(), text.end()));
}

int32_t Bytes::get(int32_t pos) const {
    if (pos < 0 || pos >= length()) return 0;
    return data_[static_cast<std::size_t>(pos)];
}

void Bytes::set(int32_t pos, int32_t value) {
    if (pos < 0 || pos >= length()) return;
    data_[static_cast<std::size_t>(pos)] = static_cast<uint8_t>(value & 0xFF);
}

std::string Bytes::getString(int32_t pos, int32_t count) const {
    // Moving a negative pos to 0 doesn't shorten count: -2 and 5 give bytes 0 to 4. In 64 bits the
    // sum below can't overflow.
    int64_t start = std::clamp<int64_t>(pos, 0, length());
    int64_t end = std::clamp<int64_t>(start + std::max(count, 0), start, length());
    return std::string(data_.begin() + start, data_.begin() + end);
}

std::string Bytes::toString() const { return std::string(data_.begin(), data_.end()); }

}  // namespace runtime
