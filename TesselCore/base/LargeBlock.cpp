#include "TesselCore/base/LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace tessel {
namespace {

constexpr std::size_t hugePageBytes = std::size_t{2} << 20;

// The block's length in whole huge pages, zero where it is shorter than one (or too long to
// round up).
std::size_t wholeHugePages(std::size_t bytes) {
  if (bytes < hugePageBytes || bytes > SIZE_MAX - 2 * hugePageBytes) {
    return 0;
  }
  return (bytes + hugePageBytes - 1) & ~(hugePageBytes - 1);
}

} // namespace

void preferHugePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + hugePageBytes - 1) & ~std::uintptr_t{hugePageBytes - 1};
  const std::uintptr_t last = (begin + bytes) & ~std::uintptr_t{hugePageBytes - 1};
  if (last > first) {
    madvise(static_cast<char*>(block) + (first - begin), last - first, MADV_HUGEPAGE);
  }
#else
  (void)block;
  (void)bytes;
#endif
}

void* allocateLargeBlock(std::size_t bytes) {
  const std::size_t whole = wholeHugePages(bytes);
  if (whole == 0) {
    return std::malloc(bytes == 0 ? 1 : bytes);
  }
  // A huge page more than the block, so that a stretch of it begins on one; the rest is unmapped.
  const std::size_t mapped = whole + hugePageBytes;
  void* const mapping =
      mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    return nullptr;
  }
  const auto begin = reinterpret_cast<std::uintptr_t>(mapping);
  const std::size_t before = (hugePageBytes - begin % hugePageBytes) % hugePageBytes;
  char* const block = static_cast<char*>(mapping) + before;
  if (before > 0) {
    munmap(mapping, before);
  }
  if (hugePageBytes - before > 0) {
    munmap(block + whole, hugePageBytes - before);
  }
  preferHugePages(block, whole);
  return block;
}

void freeLargeBlock(void* block, std::size_t bytes) noexcept {
  const std::size_t whole = wholeHugePages(bytes);
  if (whole == 0) {
    std::free(block);
  } else {
    munmap(block, whole);
  }
}

} // namespace tessel
