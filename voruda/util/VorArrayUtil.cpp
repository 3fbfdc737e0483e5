/*
 * Empties, compares and searches dynamic arrays, accepting a null array in each operation.
 */
#include "voruda/util/VorArrayUtil.h"

namespace voruda::util {

runtime::Ref<runtime::Array> VorArrayUtil::clearArray(const runtime::Ref<runtime::Array>& array, bool recursive) {
    if (!array) return nullptr;
    while (!array->items.empty()) {
        // Taken off before the nested call, so an array that contains itself is already shorter
        // when it is reached again and the recursion ends.
        runtime::Value removed = std::move(array->items.back());
        array->items.pop_back();
        if (recursive && removed.isArray()) clearArray(removed.asArray(), true);
    }
    return array;
}

// Null stands for a missing array, an empty one, and a last element that is itself null.
runtime::Value VorArrayUtil::last(const runtime::Ref<runtime::Array>& array) {
    if (!array || array->items.empty()) return runtime::Value();
    return array->items.back();
}

bool VorArrayUtil::equals(const runtime::Ref<runtime::Array>& array1, const runtime::Ref<runtime::Array>& array2) {
    if (!array1 || !array2) return !array1 && !array2;
    if (array1->items.size() != array2->items.size()) return false;
    for (std::size_t i = 0; i < array1->items.size(); ++i)
        if (!(array1->items[i] == array2->items[i])) return false;
    return true;
}

bool VorArrayUtil::contains(const runtime::Ref<runtime::Array>& array, const runtime::Value& element) {
    if (!array) return false;
    for (const auto& e : array->items)
        if (e == element) return true;
    return false;
}

}  // namespace voruda::util
