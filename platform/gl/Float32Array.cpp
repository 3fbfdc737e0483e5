/*
 * Narrows lists of doubles or runtime values to the contiguous 32-bit floats that GL reads.
 */
#include "platform/gl/Float32Array.h"

#include "runtime/Array.h"
#include "runtime/Value.h"

namespace platform::gl {

Float32Array::Float32Array(const std::vector<double>& values) : data_(values.begin(), values.end()) {}

Float32Array::Float32Array(std::initializer_list<double> values) : data_(values.begin(), values.end()) {}

Float32Array::Float32Array(const runtime::Array& values) {
    data_.reserve(std::size_t(values.length()));
    for (int32_t i = 0; i < values.length(); ++i) {
        runtime::Value v = values.get(i);
        // A non-number still takes its slot, so later elements keep their index and the vertex
        // layout does not shift.
        data_.push_back(v.isNumber() ? float(v.asFloat()) : 0.0f);
    }
}

}  // namespace platform::gl
