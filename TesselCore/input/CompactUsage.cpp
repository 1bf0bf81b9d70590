/*
 * Packs the keys, weights and text of a usage record into a single heap block, in that order, with
 * the count and time kept beside it. All weights of a record share one width, the narrowest that
 * holds each of them exactly, so reading them back loses nothing. The sizes and width held in the
 * object locate every part, so they must change together with the block.
 */
#include "TesselCore/input/CompactUsage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace tessel {
namespace {

// Whether the weight is a whole number of halves, from 0 to `limit` halves.
bool isHalves(float weight, float limit) {
  // 1.5 gives 3 and passes; 0.3 gives 0.6 and fails. The sign test also refuses -0.0, whose sign
  // an unsigned integer would lose, and NaN fails the comparison with the limit.
  const float halves = weight * 2;
  return !std::signbit(weight) && halves <= limit && std::trunc(halves) == halves;
}

} // namespace

// 127.5 is 255 halves and fits a byte, 128 needs a short, and 32768 is 65536 halves and forces
// full floats. The width only grows, and one weight that fits neither integer settles it.
CompactUsage::WeightWidth CompactUsage::widthFor(std::span<const float> weights) {
  constexpr auto byteLimit = static_cast<float>(std::numeric_limits<std::uint8_t>::max());
  constexpr auto shortLimit = static_cast<float>(std::numeric_limits<std::uint16_t>::max());
  WeightWidth width = WeightWidth::halfByte;
  for (const float weight : weights) {
    if (!isHalves(weight, shortLimit)) {
      return WeightWidth::full;
    }
    if (!isHalves(weight, byteLimit)) {
      width = WeightWidth::halfShort;
    }
  }
  return width;
}

CompactUsage::CompactUsage(std::string_view text, double count, Moment last,
                           std::span<const std::uint32_t> keys, std::span<const float> weights)
    : count(count), last(last) {
  // Keys and weights are pairs, so a surplus on either side is dropped, as is anything past
  // maxKeyCount.
  const std::size_t paired = std::min({keys.size(), weights.size(), std::size_t{maxKeyCount}});
  keys = keys.first(paired);
  weights = weights.first(paired);
  textSize_ = static_cast<std::uint32_t>(
      std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
  keyCount_ = static_cast<std::uint32_t>(paired);
  const WeightWidth chosen = widthFor(weights);
  width_ = static_cast<std::uint32_t>(chosen);

  // The offsets depend on the key count and width, which is why those are stored first.
  const std::size_t size = textOffset() + textSize_;
  if (size == 0) {
    return;
  }
  block_ = std::make_unique_for_overwrite<std::byte[]>(size);
  std::byte* const base = block_.get();
  if (!keys.empty()) {
    std::memcpy(base, keys.data(), keys.size_bytes());
  }
  std::byte* slot = base + weightsOffset();
  for (const float weight : weights) {
    switch (chosen) {
    case WeightWidth::halfByte: {
      // The cast is exact, because widthFor has checked every weight against this width.
      const auto halves = static_cast<std::uint8_t>(weight * 2);
      std::memcpy(slot, &halves, sizeof halves);
      break;
    }
    case WeightWidth::halfShort: {
      const auto halves = static_cast<std::uint16_t>(weight * 2);
      std::memcpy(slot, &halves, sizeof halves);
      break;
    }
    case WeightWidth::full:
      std::memcpy(slot, &weight, sizeof weight);
      break;
    }
    slot += bytesPerWeight(chosen);
  }
  if (textSize_ > 0) {
    std::memcpy(base + textOffset(), text.data(), textSize_);
  }
}

CompactUsage::CompactUsage(const CompactUsage& other)
    : count(other.count), last(other.last), textSize_(other.textSize_), keyCount_(other.keyCount_),
      width_(other.width_) {
  if (other.block_) {
    const std::size_t size = other.blockBytes();
    block_ = std::make_unique_for_overwrite<std::byte[]>(size);
    std::memcpy(block_.get(), other.block_.get(), size);
  }
}

CompactUsage& CompactUsage::operator=(const CompactUsage& other) {
  // The copy is built in a temporary and then moved in, so a failed allocation leaves this object
  // unchanged.
  if (this != &other) {
    *this = CompactUsage(other);
  }
  return *this;
}

CompactUsage::CompactUsage(CompactUsage&& other) noexcept {
  *this = std::move(other);
}

// The source keeps its count and time but gives up its block. Its sizes are zeroed so that its
// accessors do not read through the null pointer.
CompactUsage& CompactUsage::operator=(CompactUsage&& other) noexcept {
  if (this != &other) {
    count = other.count;
    last = other.last;
    block_ = std::move(other.block_);
    textSize_ = std::exchange(other.textSize_, 0);
    keyCount_ = other.keyCount_;
    width_ = other.width_;
    other.keyCount_ = 0;
    other.width_ = 0;
  }
  return *this;
}

std::string_view CompactUsage::text() const {
  if (textSize_ == 0) {
    return {};
  }
  return {reinterpret_cast<const char*>(block_.get() + textOffset()), textSize_};
}

// The index is not checked; it must be below the key count. The same holds for weight().
std::uint32_t CompactUsage::key(std::size_t index) const {
  std::uint32_t value = 0;
  std::memcpy(&value, block_.get() + index * sizeof value, sizeof value);
  return value;
}

float CompactUsage::weight(std::size_t index) const {
  const WeightWidth stored = width();
  const std::byte* slot = block_.get() + weightsOffset() + index * bytesPerWeight(stored);
  switch (stored) {
  case WeightWidth::halfByte: {
    std::uint8_t halves = 0;
    std::memcpy(&halves, slot, sizeof halves);
    return static_cast<float>(halves) / 2;
  }
  case WeightWidth::halfShort: {
    std::uint16_t halves = 0;
    std::memcpy(&halves, slot, sizeof halves);
    return static_cast<float>(halves) / 2;
  }
  case WeightWidth::full:
    break;
  }
  float value = 0;
  std::memcpy(&value, slot, sizeof value);
  return value;
}

std::vector<std::uint32_t> CompactUsage::keys() const {
  std::vector<std::uint32_t> values(keyCount_);
  if (!values.empty()) {
    std::memcpy(values.data(), block_.get(), values.size() * sizeof(std::uint32_t));
  }
  return values;
}

std::vector<float> CompactUsage::weights() const {
  std::vector<float> values;
  values.reserve(keyCount_);
  for (std::size_t index = 0; index < keyCount_; ++index) {
    values.push_back(weight(index));
  }
  return values;
}

std::size_t CompactUsage::blockBytes() const {
  return block_ ? textOffset() + textSize_ : 0;
}

// Compares decoded weights rather than block bytes: 0.0 and -0.0 are equal although they are
// stored in different widths. A NaN weight makes a record unequal even to itself.
bool CompactUsage::operator==(const CompactUsage& other) const {
  if (count != other.count || last != other.last || text() != other.text() ||
      keyCount_ != other.keyCount_) {
    return false;
  }
  for (std::size_t index = 0; index < keyCount_; ++index) {
    if (key(index) != other.key(index) || weight(index) != other.weight(index)) {
      return false;
    }
  }
  return true;
}

} // namespace tessel
