#include "TesselCore/base/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tessel {
namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

// Blocks on either side of a quarter and of a whole huge page, and one that ends inside its last
// page: each is writable to its last byte; those of a quarter of a huge page or more begin on one,
// so the advice covers them whole.
TEST(LargeBlock, blocksOfAQuarterOfAHugePageOrMoreBeginOnOne) {
  constexpr std::size_t shortestHugeBlock = hugePage / 4;
  for (const std::size_t bytes : {std::size_t{16}, shortestHugeBlock - 1, shortestHugeBlock,
                                  hugePage - 1, hugePage, hugePage + 1, 3 * hugePage + 4096 + 17}) {
    SCOPED_TRACE(bytes);
    auto* const block = static_cast<unsigned char*>(allocateLargeBlock(bytes));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    block[bytes - 1] = 2;
    EXPECT_EQ(block[0] + block[bytes - 1], 3);
    EXPECT_EQ(
        reinterpret_cast<std::uintptr_t>(block) % (bytes >= shortestHugeBlock ? hugePage : 16), 0U);
    freeLargeBlock(block, bytes);
  }
}

// Counts of elements whose block malloc maps in whole huge pages: never fewer than asked, and
// as many as fit in the huge pages that the asked-for block and malloc's own bytes reach.
TEST(LargeBlock, hugePageFillingFillsTheHugePagesTheBlockReaches) {
  constexpr std::size_t mallocBytes = 24;
  struct Case {
    std::size_t count;
    std::size_t elementBytes;
  };
  for (const Case c : {Case{1'048'576, 224}, Case{200'000, 224}, Case{9'362, 224}, Case{9'363, 224},
                       Case{hugePage / 8, 8}, Case{1, hugePage}}) {
    SCOPED_TRACE(c.count);
    const std::size_t filling = hugePageFilling(c.count, c.elementBytes);
    EXPECT_GE(filling, c.count);
    const std::size_t mapped = filling * c.elementBytes + mallocBytes;
    const std::size_t hugePages =
        (c.count * c.elementBytes + mallocBytes + hugePage - 1) / hugePage;
    EXPECT_LE(mapped, hugePages * hugePage);
    EXPECT_GT(mapped + c.elementBytes, hugePages * hugePage);
  }
  // Below a huge page the count stays as it is.
  EXPECT_EQ(hugePageFilling(9'000, 224), 9'000U);
  EXPECT_EQ(hugePageFilling(0, 224), 0U);
}

// A list that grows across the size where its blocks change kind keeps its elements.
TEST(LargeBlock, aListGrowsAcrossHugePages) {
  std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> list;
  const std::size_t count = 3 * hugePage / sizeof(std::uint64_t);
  for (std::uint64_t i = 0; i < count; ++i) {
    list.push_back(i);
  }
  list.shrink_to_fit();
  std::uint64_t sum = 0;
  for (const std::uint64_t value : list) {
    sum += value;
  }
  EXPECT_EQ(sum, count * (count - 1) / 2);
}

} // namespace
} // namespace tessel
