#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VORUDA_SLAB_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORUDA_SLAB_POISONS 1
#endif
#endif
#ifdef VORUDA_SLAB_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace voruda::util {

// Blocks of one size cut from slabs of many blocks at a time. A block handed back waits on a
// free list for the next one of its size (last in, first out); slabs are never returned, as the
// pools that use them never free their objects. Under AddressSanitizer a block that is not in
// use is poisoned, so a read through a dangling reference is still caught.
class VorSlabHeap {
public:
    static constexpr std::size_t kSlabBytes = 32 * 1024;

    explicit VorSlabHeap(std::size_t blockSize)
        : blockSize_(blockSize < sizeof(FreeBlock) ? sizeof(FreeBlock) : blockSize),
          blocksPerSlab_(kSlabBytes / blockSize_ > 0 ? kSlabBytes / blockSize_ : 1) {}
    VorSlabHeap(const VorSlabHeap&) = delete;
    VorSlabHeap& operator=(const VorSlabHeap&) = delete;

    // The heap of one block size, made on first use and never destroyed, so objects that static
    // pools still hold at exit can hand their blocks back.
    template <std::size_t Size>
    static VorSlabHeap& ofSize() {
        static VorSlabHeap* heap = new VorSlabHeap(Size);
        return *heap;
    }

    void* take() {
        if (FreeBlock* block = free_) {
            unpoison(block, blockSize_);
            free_ = block->next;
            return block;
        }
        if (next_ == end_) grow();
        void* block = next_;
        next_ += blockSize_;
        unpoison(block, blockSize_);
        return block;
    }

    void give(void* block) noexcept {
        auto* entry = static_cast<FreeBlock*>(block);
        entry->next = free_;
        free_ = entry;
        poison(block, blockSize_);
    }

    // Slabs made by every heap since the start, for tests and measurements.
    static std::size_t& slabsMade() {
        static std::size_t count = 0;
        return count;
    }

    std::size_t blockSize() const { return blockSize_; }
    std::size_t blocksPerSlab() const { return blocksPerSlab_; }
    std::size_t slabCount() const { return slabs_.size(); }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    void grow() {
        const std::size_t bytes = blockSize_ * blocksPerSlab_;
        slabs_.reserve(slabs_.size() + 1);
        std::unique_ptr<char[]> slab(new char[bytes]);
        next_ = slab.get();
        end_ = next_ + bytes;
        poison(next_, bytes);
        slabs_.push_back(std::move(slab));
        ++slabsMade();
    }

    static void poison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef VORUDA_SLAB_POISONS
        ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
    }
    static void unpoison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef VORUDA_SLAB_POISONS
        ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
    }

    std::size_t blockSize_;
    std::size_t blocksPerSlab_;
    FreeBlock* free_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::vector<std::unique_ptr<char[]>> slabs_;
};

// A standard allocator over the slab heap of its value type's size: `std::allocate_shared` with
// it puts an object and its reference counts in one block of a slab. Requests for more than one
// value go to the ordinary heap.
template <class T>
class VorSlabAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= 8, "slab blocks lie on multiples of 8 bytes");

    VorSlabAllocator() noexcept = default;
    template <class U>
    VorSlabAllocator(const VorSlabAllocator<U>&) noexcept {}

    static VorSlabHeap& heap() { return VorSlabHeap::ofSize<roundedSize()>(); }

    T* allocate(std::size_t n) {
        if (n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(heap().take());
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        heap().give(p);
    }

    template <class U>
    bool operator==(const VorSlabAllocator<U>&) const noexcept {
        return true;
    }

private:
    // Blocks of the same rounded size share one heap.
    static constexpr std::size_t roundedSize() { return (sizeof(T) + 7) / 8 * 8; }
};

}  // namespace voruda::util

#undef VORUDA_SLAB_POISONS
