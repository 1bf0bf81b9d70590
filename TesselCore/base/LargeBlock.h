#pragma once
// Advice to the memory system about a large block that a caller fills and frees on every call,
// and an allocator whose large blocks take that advice over their whole length.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace tessel {

// glibc's malloc takes a block of more than 32 MiB straight from the kernel and gives it back on
// free, so the kernel faults in, zeroes and frees each 4 KiB page of such a block again on every
// call; so it does with smaller blocks (from 128 KiB) until one has been freed, and on a new
// thread: a long text's first call faulted in its lists a page at a time, several times what
// the call did with them. Where the kernel gives huge pages on request, asks for them over the
// 2 MiB pages that lie whole within the 4 KiB pages the block touches, which cuts that work by as
// much. Blocks without such a page are left alone. Only advice: without huge pages, or on other
// systems, the block stays as it is.
void preferHugePages(void* block, std::size_t bytes);

// The number of elements, at least `count`, whose block malloc maps on its own in a whole number
// of 2 MiB pages (with glibc, which maps a block of more than 32 MiB on its own, and at times
// shorter ones); Linux begins such a mapping on a 2 MiB page, so that preferHugePages then covers
// all of the block, where at an odd length its first and last 2 MiB took 4 KiB pages. `count`
// itself for a block shorter than a 2 MiB page.
std::size_t hugePageFilling(std::size_t count, std::size_t elementBytes);

// A block of at least `bytes`: where it is at least a quarter of a 2 MiB page long, a mapping of
// whole 2 MiB pages of its own that begins on one and takes preferHugePages over all of them
// (inside malloc's heap, the last page of a block that ends where the heap does is not one the
// kernel gives whole; and faulting in a 4 KiB page at a time half a 2 MiB page costs more than
// zeroing a whole one); else malloc's. Null where there is no memory. Given back with
// freeLargeBlock and the same `bytes`.
void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block, std::size_t bytes) noexcept;

// For a list that may grow to megabytes on a thread's first call: malloc places such a block
// where it falls, so the advice leaves out up to a 2 MiB page at either end of it, which a call
// then faults in a 4 KiB page at a time (a third of a long run's first call).
template <typename T> class LargeBlockAllocator {
public:
  using value_type = T;

  LargeBlockAllocator() = default;
  template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (count > SIZE_MAX / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    void* const block = allocateLargeBlock(count * sizeof(T));
    if (block == nullptr) {
      throw std::bad_alloc();
    }
    return static_cast<T*>(block);
  }

  void deallocate(T* block, std::size_t count) noexcept {
    freeLargeBlock(block, count * sizeof(T));
  }

  template <typename U> bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T> using LargeList = std::vector<T, LargeBlockAllocator<T>>;

} // namespace tessel
