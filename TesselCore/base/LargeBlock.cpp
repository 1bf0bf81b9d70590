#include "TesselCore/base/LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace tessel {
namespace {

constexpr std::size_t hugePageBytes = std::size_t{2} << 20;
constexpr std::size_t pageBytes = 4096;

// What glibc's malloc adds to a block that it maps on its own: 16 bytes before it, and room for
// the 8 bytes of the next block's size after it, which rounds a length of 8 bytes less than a
// huge page to the huge page.
constexpr std::size_t mallocMappingBytes = 24;

#ifdef __linux__
// MADV_COLLAPSE (Linux 6.1), which glibc's header does not name: makes the stretch huge pages now.
// Older kernels refuse it, which leaves the stretch as it was.
constexpr int collapseAdvice = 25;
#endif

// A block this long or longer takes whole huge pages: faulting in its 4 KiB pages one by one
// costs many times what zeroing one huge page does (a page fault took 10 to 25 us on the machine
// of BENCHMARKS.md, a huge page's some 200 us), for at most four times the memory.
constexpr std::size_t shortestHugeBlockBytes = hugePageBytes / 4;

// The block's length in whole huge pages, zero where it is shorter than shortestHugeBlockBytes
// (or too long to round up).
std::size_t wholeHugePages(std::size_t bytes) {
  if (bytes < shortestHugeBlockBytes || bytes > SIZE_MAX - 2 * hugePageBytes) {
    return 0;
  }
  return (bytes + hugePageBytes - 1) & ~(hugePageBytes - 1);
}

// The page at the address, which may begin before the block that the advice is about.
void* pageAt(std::uintptr_t address) {
  return reinterpret_cast<void*>(address); // NOLINT(performance-no-int-to-ptr): a page, no object
}

} // namespace

std::size_t hugePageFilling(std::size_t count, std::size_t elementBytes) {
  if (elementBytes == 0 || count > (SIZE_MAX - 2 * hugePageBytes) / elementBytes ||
      count * elementBytes < hugePageBytes) {
    return count;
  }
  const std::size_t mapped =
      (count * elementBytes + mallocMappingBytes + hugePageBytes - 1) & ~(hugePageBytes - 1);
  return (mapped - mallocMappingBytes) / elementBytes;
}

void preferHugePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t firstPage = begin & ~std::uintptr_t{pageBytes - 1};
  const std::uintptr_t endPage = (begin + bytes + pageBytes - 1) & ~std::uintptr_t{pageBytes - 1};
  const std::uintptr_t first = (firstPage + hugePageBytes - 1) & ~std::uintptr_t{hugePageBytes - 1};
  const std::uintptr_t last = endPage & ~std::uintptr_t{hugePageBytes - 1};
  if (last > first) {
    madvise(pageAt(first), last - first, MADV_HUGEPAGE);
#ifdef __linux__
    // malloc has written its own bytes before the block, so the 2 MiB page it begins in has a
    // 4 KiB page already and would take 4 KiB pages from then on: made one huge page now.
    if (first == firstPage) {
      madvise(pageAt(first), hugePageBytes, collapseAdvice);
    }
#endif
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
