#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"

namespace runtime {

// A fixed block of bytes. Reads and writes outside the block are ignored (a read gives 0).
class Bytes : public Object {
    RUNTIME_CLASS(Bytes)
public:
    // `length` zero bytes.
    void construct(int32_t length);

    static Ref<Bytes> ofData(std::vector<uint8_t> data);
    static Ref<Bytes> ofString(std::string_view text);  // the UTF-8 bytes of the text

    int32_t length() const { return static_cast<int32_t>(data_.size()); }
    int32_t get(int32_t pos) const;
    void set(int32_t pos, int32_t value);  // stores the low 8 bits
    // The bytes from `pos` taken as UTF-8 text; clamped to the block.
    std::string getString(int32_t pos, int32_t count) const;
    std::string toString() const override;  // the whole block as text

    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t>& data() { return data_; }

private:
    std::vector<uint8_t> data_;
};

}  // namespace runtime
