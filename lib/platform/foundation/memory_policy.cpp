/*
 * Fixes two malloc limits through mallopt; setting either also stops glibc from adjusting its mmap
 * threshold as blocks are freed.
 */
#include "platform/foundation/memory_policy.hpp"

#include <malloc.h>

namespace platform {

namespace {

constexpr int kMapOnItsOwnFrom = 32 * 1024 * 1024;
constexpr int kGiveBackAbove = 64 * 1024 * 1024;

}  // namespace

void keepLargeBlocksForReuse()
{
    mallopt(M_MMAP_THRESHOLD, kMapOnItsOwnFrom);
    mallopt(M_TRIM_THRESHOLD, kGiveBackAbove);
}

}  // namespace platform
