#pragma once

// The one `put` of the engine's pooled values (VorPoint, VorRect, VorVector); not a part of the
// engine's interface.
#include "voruda/util/VorPool.h"

namespace voruda::math::pooled_detail {

// A value already in its pool ignores the call. Any other is marked as in its pool and, with
// kClearsWeak, loses its weak mark (a vector keeps a mark set on it by name: its pool hands out
// no weak values). Then one made in its object's own storage is destroyed and not stored, so the
// pool never keeps that storage; any other is destroyed and stored on top of the pool, the next
// value `get` hands out.
template <bool kClearsWeak, class T>
void put(T& value, util::VorPool<T>& pool) {
    if (value._inPool) return;
    value._inPool = true;
    if constexpr (kClearsWeak) value._weak = false;
    if (value._partOfObject) {
        value.destroy();
        return;
    }
    pool.putUnsafe(value.template selfAs<T>());
}

}  // namespace voruda::math::pooled_detail
