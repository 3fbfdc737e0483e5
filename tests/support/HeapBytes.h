#pragma once

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORUDA_HEAP_BYTES_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORUDA_HEAP_BYTES_ASAN 1
#endif

#ifdef VORUDA_HEAP_BYTES_ASAN
// The sanitizer's runtime has it; not every compiler ships the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace testsupport {

// The bytes the process's heap holds in live blocks now: the sanitizer's count in a sanitizer
// build (blocks freed and waiting in its quarantine are not counted), the allocator's
// otherwise. Libraries' allocations (FreeType's, OpenAL's) count as well.
inline std::size_t heapBytesInUse() {
#ifdef VORUDA_HEAP_BYTES_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace testsupport

#undef VORUDA_HEAP_BYTES_ASAN
