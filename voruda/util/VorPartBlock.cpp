/*
 * Allocates a block's header and the room for its parts as one piece of memory, and frees it when
 * the last holder lets go.
 */
#include "voruda/util/VorPartBlock.h"

namespace voruda::util {

static_assert(sizeof(VorPartBlock) <= 16, "the parts start 16 bytes into the block");
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "the parts lie on multiples of 16 bytes");

VorPartBlock* VorPartBlock::make(std::size_t bytes) {
    // The size is compared before rounding, so a huge request cannot wrap; 20 bytes become 32.
    const std::size_t size = bytes < kMaxBytes - kHeader ? rounded(bytes) : kMaxBytes - kHeader;
    void* memory = ::operator new(kHeader + size);
    ++liveCount();
    return new (memory) VorPartBlock(size);
}

void VorPartBlock::release() noexcept {
    if (--_holders > 0) return;
    this->~VorPartBlock();
    ::operator delete(static_cast<void*>(this));
    --liveCount();
}

std::size_t& VorPartBlock::liveCount() {
    static std::size_t count = 0;
    return count;
}

}  // namespace voruda::util
