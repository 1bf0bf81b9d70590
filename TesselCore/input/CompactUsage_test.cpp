/*
 * Builds usages from literal keys and weights and checks them through the public interface:
 * weights must come back bit for bit, and copies and moves must leave both sides with the right
 * contents. The private weight width is observed through the block size, which changes with it.
 */
#include "TesselCore/input/CompactUsage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tessel {
namespace {

// Compares bits because float equality would reject a NaN that came back intact and accept 0.0 in
// place of -0.0.
std::vector<std::uint32_t> bitsOf(const std::vector<float>& weights) {
  std::vector<std::uint32_t> bits;
  for (const float weight : weights) {
    bits.push_back(std::bit_cast<std::uint32_t>(weight));
  }
  return bits;
}

// Weights are held as halves in a byte or in 16 bits only where they read back as the very same
// float; anything else (signs, fractions, denormals, the non-finite) keeps its 32 bits.
TEST(CompactUsage, WeightsReadBackBitForBitInTheNarrowestWidth) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float infinity = std::numeric_limits<float>::infinity();
  // The first rows sit on the width limits: 127.5 is 255 halves, the most a byte holds, 128 is 256
  // halves and needs 16 bits, and 32767.5 is 65535 halves, the most 16 bits hold.
  const struct {
    std::vector<float> weights;
    std::size_t bytesPerWeight;
  } cases[] = {
      {{0, 0.5f, 1, 127.5f}, 1},
      {{0.5f, 128}, 2},
      {{32767.5f, 1}, 2},
      {{32768, 1}, 4},
      {{40000.5f}, 4},
      {{1e10f}, 4},
      {{-0.5f, 1}, 4},
      {{1, -0.0f}, 4},
      {{std::numeric_limits<float>::denorm_min()}, 4},
      {{0.25f}, 4},
      {{0.1f}, 4},
      {{std::numeric_limits<float>::max()}, 4},
      {{nan, 1}, 4},
      {{-nan}, 4},
      {{infinity}, 4},
      {{-infinity}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.weights));
    // One key per weight, since the constructor drops the unpaired entries of the longer list.
    const std::vector<std::uint32_t> keys(c.weights.size(), 7);
    const CompactUsage usage("語", 1, Moment{0}, keys, c.weights);
    EXPECT_EQ(bitsOf(usage.weights()), bitsOf(c.weights));
    // Each key takes 4 bytes, so {0.5f, 128} expects 2 * (4 + 2) bytes plus those of the text.
    EXPECT_EQ(usage.blockBytes(), keys.size() * (4 + c.bytesPerWeight) + std::string("語").size());
  }
}

TEST(CompactUsage, CopiesOwnTheirBlockAndAMovedFromUsageIsEmpty) {
  const std::vector<std::uint32_t> keys = {1, 4294967295u};
  const std::vector<float> weights = {0.5f, 300};
  CompactUsage original("今日", 2.5, Moment{3}, keys, weights);
  // Also the reference for the later comparisons, as the move below empties the original.
  const CompactUsage copy = original;
  CompactUsage assigned;
  assigned = copy;
  EXPECT_EQ(assigned, original);

  CompactUsage moved = std::move(original);
  EXPECT_EQ(moved, copy);
  EXPECT_EQ(original.text(), ""); // NOLINT(bugprone-use-after-move): the moved-from state
  EXPECT_EQ(original.keyCount(), 0u);
  EXPECT_EQ(original.blockBytes(), 0u);
  EXPECT_NE(original, copy);

  // Starts with a block of its own, so the move assignment has contents to replace.
  CompactUsage target("x", 1, Moment{0}, keys, weights);
  target = std::move(moved);
  EXPECT_EQ(target, copy);
  EXPECT_EQ(moved.keys(), std::vector<std::uint32_t>{}); // NOLINT(bugprone-use-after-move)

  const CompactUsage empty("", 0, Moment{0}, {}, {});
  EXPECT_EQ(empty.blockBytes(), 0u);
  EXPECT_EQ(empty, CompactUsage());
}

} // namespace
} // namespace tessel
