#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Value.h"

namespace voruda::util {

// In-place array helpers that shrink only from the end (constant time per removed element).
// The generic ones take typed vectors; clearArray, last, equals and contains also take dynamic
// arrays, comparing numbers by value, texts by content and objects by identity.
class VorArrayUtil {
public:
    // Never grows: a negative, equal or larger length leaves the array as it is.
    template <class T>
    static std::vector<T>& setLength(std::vector<T>& array, int32_t newLength) {
        if (newLength >= 0 && static_cast<std::size_t>(newLength) < array.size())
            array.resize(static_cast<std::size_t>(newLength));
        return array;
    }

    template <class T>
    static std::vector<T> flatten2DArray(const std::vector<std::vector<T>>& array) {
        std::vector<T> result;
        for (const auto& row : array) result.insert(result.end(), row.begin(), row.end());
        return result;
    }
    static std::vector<int32_t> flatten2DArray_Int(const std::vector<std::vector<int32_t>>& array) {
        return flatten2DArray(array);
    }

    // Removes the first occurrence by moving the last element into its place.
    template <class T>
    static std::vector<T>& fastSplice(std::vector<T>& array, const T& element) {
        for (std::size_t i = 0; i < array.size(); ++i)
            if (array[i] == element) return swapAndPop(array, static_cast<int32_t>(i));
        return array;
    }

    // An index outside the array changes nothing.
    template <class T>
    static std::vector<T>& swapAndPop(std::vector<T>& array, int32_t index) {
        if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return array;
        array[static_cast<std::size_t>(index)] = std::move(array.back());
        array.pop_back();
        return array;
    }

    // Removes from the end until empty; with recursive, nested arrays are cleared first.
    static runtime::Ref<runtime::Array> clearArray(const runtime::Ref<runtime::Array>& array, bool recursive = false);
    template <class T>
    static std::vector<T>* clearArray(std::vector<T>* array) {
        if (array) array->clear();
        return array;
    }

    template <class T>
    static T last(const std::vector<T>& array) {
        return array.empty() ? T{} : array.back();
    }
    static runtime::Value last(const runtime::Ref<runtime::Array>& array);

    // Two absent arrays are equal.
    static bool equals(const runtime::Ref<runtime::Array>& array1, const runtime::Ref<runtime::Array>& array2);
    template <class T>
    static bool equals(const std::vector<T>* array1, const std::vector<T>* array2) {
        if (!array1 || !array2) return array1 == array2;
        return *array1 == *array2;
    }

    static bool contains(const runtime::Ref<runtime::Array>& array, const runtime::Value& element);
    template <class T>
    static bool contains(const std::vector<T>& array, const T& element) {
        for (const auto& e : array)
            if (e == element) return true;
        return false;
    }
};

}  // namespace voruda::util
