#include "voruda/util/VorDestroyUtil.h"

#include "runtime/Object.h"

namespace voruda::util {

namespace {

// Calls f on every element that is an I, re-reading the length at each step, then empties the
// array.
template <class I, class F>
std::nullptr_t eachThenClear(const runtime::Ref<runtime::Array>& array, F f) {
    if (!array) return nullptr;
    for (std::size_t i = 0; i < array->items.size(); ++i) {
        auto object = array->items[i].asObject();
        if (auto* target = dynamic_cast<I*>(object.get())) f(*target);
    }
    array->items.clear();
    return nullptr;
}

}  // namespace

std::nullptr_t VorDestroyUtil::destroyArray(const runtime::Ref<runtime::Array>& array) {
    return eachThenClear<IVorDestroyable>(array, [](IVorDestroyable& d) { d.destroy(); });
}

std::nullptr_t VorDestroyUtil::putArray(const runtime::Ref<runtime::Array>& array) {
    return eachThenClear<IVorPooled>(array, [](IVorPooled& p) { p.put(); });
}

}  // namespace voruda::util
