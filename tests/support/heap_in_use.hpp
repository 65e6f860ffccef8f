#pragma once
// The bytes the heap holds for the program now: the C library's count of its arenas and of the
// blocks it maps on their own, or, under AddressSanitizer, which stands in for the C library's
// allocator, the sanitizer's count. Freed blocks are not counted, whoever keeps them for reuse.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRO_HEAP_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRO_HEAP_UNDER_ASAN 1
#endif
#endif

#ifdef KESTRO_HEAP_UNDER_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // NOLINT(bugprone-reserved-identifier)

inline std::size_t heap_in_use()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>

inline std::size_t heap_in_use()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
