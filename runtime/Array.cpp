/*
 * Hands indexed reads and writes on items to ArrayAccess, which decides what an out-of-range index
 * does.
 */
#include "runtime/Array.h"

#include "runtime/ArrayAccess.h"

namespace runtime {

Value Array::get(int32_t index) const { return ArrayAccess::get(items, index); }

void Array::set(int32_t index, Value value) { ArrayAccess::set(items, index, std::move(value)); }

}  // namespace runtime
