#include "TesselCore/base/LargeBlock.h"

#include <cstdint>
#include <sys/mman.h>

namespace tessel {

void preferHugePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t hugePageBytes = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + hugePageBytes - 1) & ~(hugePageBytes - 1);
  const std::uintptr_t last = (begin + bytes) & ~(hugePageBytes - 1);
  if (last > first) {
    madvise(static_cast<char*>(block) + (first - begin), last - first, MADV_HUGEPAGE);
  }
#else
  (void)block;
  (void)bytes;
#endif
}

} // namespace tessel
