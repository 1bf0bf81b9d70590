#pragma once
// Advice to the memory system about a large block that a caller fills and frees on every call.

#include <cstddef>

namespace tessel {

// glibc's malloc takes a block of more than 32 MiB straight from the kernel and gives it back on
// free, so the kernel faults in, zeroes and frees each 4 KiB page of such a block again on every
// call; so it does with smaller blocks (from 128 KiB) until one has been freed, and on a new
// thread: a long text's first call faulted in its lists a page at a time, several times what
// the call did with them. Where the kernel gives huge pages on request, asks for them over the
// block's whole 2 MiB pages, which cuts that work by as much. Blocks without a whole 2 MiB page
// are left alone. Only advice: without huge pages, or on other systems, the block stays as it is.
void preferHugePages(void* block, std::size_t bytes);

} // namespace tessel
