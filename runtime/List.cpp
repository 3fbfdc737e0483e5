/*
 * Publishes the list's operations under their by-name members and defines those that need more
 * than a single container call. Reads at either end accept an empty list, and removal and text
 * conversion rely on Value's own equality and toString.
 */
#include "runtime/List.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"

namespace runtime {

ClassInfo& List::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("List", &Object::staticClassInfo());
        ClassBuilder<List>(i)
            .property("length", &List::length)
            .method("push", &List::push)
            .method("first", &List::first)
            .method("last", &List::last)
            .method("remove", &List::remove)
            .method("clear", &List::clear)
            .constructor<>()
            .emptyConstructor();
        return i;
    }();
    return info;
}

Value List::first() const { return items_.empty() ? Value() : items_.front(); }
Value List::last() const { return items_.empty() ? Value() : items_.back(); }

bool List::remove(const Value& value) {
    auto it = std::find(items_.begin(), items_.end(), value);
    if (it == items_.end()) return false;
    // Later items move down one place, so removing 1 from {1, 2, 1} leaves {2, 1}. Code iterating
    // the list must not call this mid-loop.
    items_.erase(it);
    return true;
}

std::string List::toString() const {
    std::string out = "{";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ", ";
        out += items_[i].toString();
    }
    return out + "}";
}

}  // namespace runtime
