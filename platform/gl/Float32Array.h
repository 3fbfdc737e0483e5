#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "runtime/Ref.h"

namespace runtime {
class Array;
}

namespace platform::gl {

// A block of 32-bit floats handed to GL buffers, built from numbers.
class Float32Array {
public:
    Float32Array() = default;
    explicit Float32Array(const std::vector<double>& values);
    Float32Array(std::initializer_list<double> values);
    // Elements that are not numbers become 0.
    explicit Float32Array(const runtime::Array& values);

    std::size_t get_length() const { return data_.size(); }
    std::size_t byteLength() const { return data_.size() * sizeof(float); }
    float operator[](std::size_t i) const { return i < data_.size() ? data_[i] : 0.0f; }
    const float* data() const { return data_.data(); }

private:
    std::vector<float> data_;
};

}  // namespace platform::gl
