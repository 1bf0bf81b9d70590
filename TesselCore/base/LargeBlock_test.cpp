#include "TesselCore/base/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tessel {
namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

// Blocks on either side of a huge page, and one that ends inside its last page: each is writable
// to its last byte; those of a huge page or more begin on one, so the advice covers them whole.
TEST(LargeBlock, blocksOfAHugePageOrMoreBeginOnOne) {
  for (const std::size_t bytes :
       {std::size_t{16}, hugePage - 1, hugePage, hugePage + 1, 3 * hugePage + 4096 + 17}) {
    SCOPED_TRACE(bytes);
    auto* const block = static_cast<unsigned char*>(allocateLargeBlock(bytes));
    ASSERT_NE(block, nullptr);
    block[0] = 1;
    block[bytes - 1] = 2;
    EXPECT_EQ(block[0] + block[bytes - 1], 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (bytes >= hugePage ? hugePage : 16), 0U);
    freeLargeBlock(block, bytes);
  }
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
