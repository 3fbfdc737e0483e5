#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "runtime/Ref.h"

namespace voruda::util {

// Storage made with an object for the small parts it makes for itself (its own points and
// rectangle): one allocation, cut in the order the parts are made. Each part is still an object
// of its own, with its own reference counts and identity, held, replaced and released like any
// other; only its memory lies beside the object's other parts instead of in a pool's slab.
//
// The block lives while its owner holds it (`release` lets go) or any part made in it is alive:
// a part a caller holds keeps the block, and the last one gone frees it. A part's memory is used
// once: a part that has gone leaves its bytes unused until the block goes.
class VorPartBlock {
public:
    // The most room a block gives, its header included: a larger request gets this much.
    static constexpr std::size_t kMaxBytes = 0xFFF0;

    // A block with room for parts of that many bytes in all (each part's size as `bytesFor`
    // gives it; at most kMaxBytes less the header), held by the caller.
    static VorPartBlock* make(std::size_t bytes);

    // The room a part of class T takes, its reference counts included.
    template <class T>
    static constexpr std::size_t bytesFor() {
        return rounded(sizeof(InPlace<T>));
    }

    VorPartBlock(const VorPartBlock&) = delete;
    VorPartBlock& operator=(const VorPartBlock&) = delete;

    // A new T (made as the pools make theirs: every construction argument at its default) in the
    // next free bytes, or null when the rest of the block is too small.
    template <class T>
    runtime::Ref<T> make() {
        if (_used + bytesFor<T>() > _size) return nullptr;
        return runtime::allocateMake<T>(Allocator<T>(this));
    }

    // Whether the object lies in this block (so it is one of its parts, of the class it was made
    // with, for as long as the block lives).
    bool holds(const void* object) const {
        return reinterpret_cast<std::uintptr_t>(object) - reinterpret_cast<std::uintptr_t>(bytes()) < _used;
    }

    // The bytes from the block's address to the end of its last part: every part lies within
    // them.
    std::size_t extent() const { return kHeader + _used; }

    // One holder less; the last frees the block.
    void release() noexcept;

    // Blocks made and not yet freed, for tests and measurements.
    static std::size_t& liveCount();

private:
    explicit VorPartBlock(std::size_t size) : _size(static_cast<uint32_t>(size)) {}
    ~VorPartBlock() = default;

    static constexpr std::size_t rounded(std::size_t n) { return (n + 15) / 16 * 16; }

    // A stand-in of the standard library's control block with the object in place: a virtual
    // table, two counts, the allocator (one pointer) and the object.
    template <class T>
    struct InPlace {
        void* table;
        int32_t counts[2];
        void* allocator;
        alignas(T) unsigned char object[sizeof(T)];
    };

    // Hands out the block's next bytes once, and lets go of the block when they are given back.
    template <class T>
    class Allocator {
    public:
        using value_type = T;
        explicit Allocator(VorPartBlock* block) noexcept : _block(block) {}
        template <class U>
        Allocator(const Allocator<U>& other) noexcept : _block(other._block) {}

        T* allocate(std::size_t n) {
            static_assert(alignof(T) <= 16, "parts lie on multiples of 16 bytes");
            const std::size_t need = rounded(sizeof(T));
            if (n != 1 || _block->_used + need > _block->_size) throw std::bad_alloc();
            void* at = _block->bytes() + _block->_used;
            _block->_used += static_cast<uint32_t>(need);
            ++_block->_holders;
            return static_cast<T*>(at);
        }
        void deallocate(T*, std::size_t) noexcept { _block->release(); }

        template <class U>
        bool operator==(const Allocator<U>& other) const noexcept {
            return _block == other._block;
        }

    private:
        template <class U>
        friend class Allocator;
        VorPartBlock* _block;
    };

    char* bytes() { return reinterpret_cast<char*>(this) + kHeader; }
    const char* bytes() const { return reinterpret_cast<const char*>(this) + kHeader; }

    // The header takes the first 16 bytes; the parts follow.
    static constexpr std::size_t kHeader = 16;
    uint32_t _size;
    uint32_t _used = 0;
    uint32_t _holders = 1;
};

}  // namespace voruda::util
