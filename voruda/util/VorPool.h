#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/Ref.h"
#include "voruda/util/IVorPool.h"
#include "voruda/util/VorSlab.h"

namespace voruda::util {

// A last-in, first-out free list of objects of one class. Slots at and above `_count` are never
// cleared: they may still hold objects that were handed out, and finding an object there does
// not block putting it back. Pools never free their objects.
//
// New objects come from the slab heap of their size (`VorSlabAllocator`): many in one
// allocation, each still an object of its own, with its own reference counts and identity.
template <class T>
class VorPool : public IVorPool<T> {
public:
    // An object of T from the pool, exactly as its `destroy` left it, or a new one (every
    // construction argument at its default) when none is available.
    runtime::Ref<T> get() {
        if (_count == 0) return create();
        --_count;
        return _pool[static_cast<std::size_t>(_count)];
    }

    // Destroys and stores the object unless it is absent or already available in this pool.
    void put(const runtime::Ref<T>& obj) {
        if (!obj) return;
        for (std::size_t i = 0; i < _pool.size(); ++i) {
            if (_pool[i] == obj) {
                if (static_cast<int32_t>(i) < _count) return;
                break;
            }
        }
        putUnsafe(obj);
    }

    // As `put` without the duplicate search: callers guard with their own in-pool flag. An
    // object made in its owner's own storage (`_partOfObject`) is destroyed and not stored, so
    // the pool never keeps that storage alive.
    void putUnsafe(const runtime::Ref<T>& obj) {
        if (!obj) return;
        obj->destroy();
        if constexpr (requires { obj->_partOfObject; }) {
            if (obj->_partOfObject) return;
        }
        store(obj);
    }

    // Stores new objects without destroying them.
    void preAllocate(int32_t numObjects) override {
        for (int32_t i = 0; i < numObjects; ++i) store(create());
    }

    std::vector<runtime::Ref<T>> clear() override {
        std::vector<runtime::Ref<T>> old;
        old.swap(_pool);
        _count = 0;
        return old;
    }

    int32_t length() const { return _count; }

    std::vector<runtime::Ref<T>> _pool;
    int32_t _count = 0;

    // A new object of T, every construction argument at its default.
    static runtime::Ref<T> create() { return runtime::allocateMake<T>(VorSlabAllocator<T>()); }

private:
    void store(const runtime::Ref<T>& obj) {
        auto slot = static_cast<std::size_t>(_count);
        if (slot == _pool.size()) _pool.push_back(obj);
        else _pool[slot] = obj;
        ++_count;
    }
};

}  // namespace voruda::util
