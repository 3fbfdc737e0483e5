/*
 * Empties lists with or without destroying their elements, copies lists, and reads a field with a
 * fallback. Clearing and destroying call each other, so a list inside a list is emptied along with
 * its contents.
 */
#include "voruda/addons/ui/U.h"

#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

// Lists, copies and destruction -------------------------------------------------------------------

namespace {

// Last to first, each slot set to absent and removed after `each` has seen its element.
template <class F>
void emptyBackwards(const Ref<runtime::Array>& array, F each) {
    // A null list is left alone, so callers need not test for it.
    if (!array) return;
    // Going from the end means that removing a slot never shifts an element still to be visited.
    for (int32_t i = array->length() - 1; i >= 0; --i) {
        each(array->get(i));
        // What `each` destroyed may have shortened the list already.
        if (i < array->length()) array->items.erase(array->items.begin() + i);
    }
}

}  // namespace

// Destroys each element and then removes it; the list object itself stays usable and empty.
void U::clearArray(const Ref<runtime::Array>& array) { emptyBackwards(array, [](const Value& v) { destroyThing(v); }); }

// Removes the elements without calling destroy on them, for lists whose elements live on
// elsewhere.
void U::clearArraySoft(const Ref<runtime::Array>& array) { emptyBackwards(array, [](const Value&) {}); }

// Lists are emptied through clearArray, which comes back here for each element. An object that is
// not destroyable is left as it is.
void U::destroyThing(const Value& thing) {
    if (thing.isNull()) return;
    if (auto list = thing.asArray()) return clearArray(list);
    // Engine objects (VorBasic) are destroyable too.
    if (auto* destroyable = dynamic_cast<util::IVorDestroyable*>(thing.asObject().get())) destroyable->destroy();
}

// Null in gives null out, not an empty list.
Ref<runtime::Array> U::copy_shallow_arr(const Ref<runtime::Array>& src) {
    return src ? runtime::Array::make(src->items) : nullptr;
}

// Returning by value makes the copy, so changing the result leaves src as it was; an absent list
// stays absent.
std::optional<std::vector<int32_t>> U::copy_shallow_arr_i(const std::optional<std::vector<int32_t>>& src) { return src; }

std::optional<std::vector<std::string>> U::copy_shallow_arr_str(const std::optional<std::vector<std::string>>& src) {
    return src;
}

std::optional<std::vector<std::vector<int32_t>>> U::copy_arr_arr_i(
    const std::optional<std::vector<std::vector<int32_t>>>& src) {
    return src;
}

// The default stands in for a field that is missing or holds null. A null object gives an empty
// value instead, without looking at the default.
Value U::field(const Value& object, const std::string& fieldName, const Value& defaultValue) {
    if (object.isNull()) return {};
    if (runtime::Reflect::hasField(object, fieldName)) {
        Value v = runtime::Reflect::field(object, fieldName);
        if (!v.isNull()) return v;
    }
    return defaultValue;
}

}  // namespace voruda::addons::ui
