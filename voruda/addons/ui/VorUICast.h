#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "runtime/Ref.h"

namespace voruda::addons::ui {

// Casts between a widget's interfaces and its object, with the same result as dynamic_cast,
// at the cost of a short scan once each dynamic type has been cast. A complete object of a
// given type has the same layout every time, so the distance from the subobject cast from to
// the one cast to is learned on its first cast and reused: the library's cast compares type
// names along the whole hierarchy, several times per widget a layout loads.
// Only for objects whose construction has ended and whose destruction has not begun: a
// part under construction has the layout of the whole being built, not of its own type.
class VorUICast {
public:
    template <class To, class From>
    static To* to(From* from) {
        if (!from) return nullptr;
        const char* top = static_cast<const char*>(dynamic_cast<const void*>(from));
        const std::type_info* type = &typeid(*from);
        const std::ptrdiff_t at = reinterpret_cast<const char*>(from) - top;
        thread_local std::vector<Known> known;
        for (const Known& k : known) {
            if (k.type != type || k.from != at) continue;
            if (!k.found) return nullptr;
            return reinterpret_cast<To*>(const_cast<char*>(top) + k.to);
        }
        To* result = dynamic_cast<To*>(from);
        known.push_back(Known{type, at, result != nullptr,
                              result ? reinterpret_cast<const char*>(result) - top : 0});
        return result;
    }

    template <class To, class From>
    static runtime::Ref<To> to(const runtime::Ref<From>& from) {
        To* result = to<To>(from.get());
        return result ? runtime::Ref<To>(from, result) : nullptr;
    }

private:
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t from;
        bool found;
        std::ptrdiff_t to;
    };
};

}  // namespace voruda::addons::ui
