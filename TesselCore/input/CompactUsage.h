#pragma once
// One usage of the usage features as it is held in memory: the count and the latest moment
// inline, and the text, the context keys and their weights in one block of its own. Weights are
// held as bytes or 16-bit numbers of halves when every weight of the usage is such a half (as
// sums of 1 and 0.5 are), and as 32-bit floats otherwise; they read back as the same floats.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "TesselCore/base/Moment.h"

namespace tessel {

class CompactUsage {
public:
  double count = 0; // accumulated weight of its commits
  Moment last;      // its latest commit

  CompactUsage() = default;
  // Keys and weights are paired index for index; extra entries of the longer list are dropped.
  CompactUsage(std::string_view text, double count, Moment last,
               std::span<const std::uint32_t> keys, std::span<const float> weights);
  CompactUsage(const CompactUsage& other);
  CompactUsage& operator=(const CompactUsage& other);
  // A usage moved from is left empty: its sizes go with its block.
  CompactUsage(CompactUsage&& other) noexcept;
  CompactUsage& operator=(CompactUsage&& other) noexcept;
  ~CompactUsage() = default;

  std::string_view text() const;
  std::size_t keyCount() const { return keyCount_; }
  // The key and weight at an index below keyCount().
  std::uint32_t key(std::size_t index) const;
  float weight(std::size_t index) const;
  std::vector<std::uint32_t> keys() const;
  std::vector<float> weights() const;

  // Bytes held outside the object itself (the block), for memory reports.
  std::size_t blockBytes() const;

  // Equal texts, counts, moments, keys and weights (weights compared as floats).
  bool operator==(const CompactUsage& other) const;

private:
  // How the weights are held: as halves in a byte or in 16 bits, or as the floats themselves.
  // Each value is log2 of the bytes per weight, and is what a usage stores.
  enum class WeightWidth : std::uint8_t { halfByte = 0, halfShort = 1, full = 2 };
  // Keys beyond this are dropped; no stored record that fits in memory holds that many.
  static constexpr std::uint32_t maxKeyCount = (1u << 30) - 1;

  static WeightWidth widthFor(std::span<const float> weights);
  static constexpr std::size_t bytesPerWeight(WeightWidth width) {
    return std::size_t{1} << static_cast<unsigned>(width);
  }
  std::size_t weightsOffset() const { return keyCount_ * sizeof(std::uint32_t); }
  std::size_t textOffset() const { return weightsOffset() + keyCount_ * bytesPerWeight(width()); }
  WeightWidth width() const { return static_cast<WeightWidth>(width_); }

  std::unique_ptr<std::byte[]> block_; // keys, then weights, then the text's bytes
  std::uint32_t textSize_ = 0;
  // Packed so that a usage takes 32 bytes: its keys, and its WeightWidth.
  std::uint32_t keyCount_ : 30 = 0;
  std::uint32_t width_ : 2 = 0;
};

} // namespace tessel
