#pragma once
// The SplitMix64 generator: one 64-bit state, advanced by a fixed increment per draw, whose
// output is a mix of the new state. Small, fast and the same on every platform, for animations
// that must replay exactly from a seed.

#include <cstdint>

namespace tessel {

struct SplitMix {
  std::uint64_t s = 0; // the state; the seed at the start

  // Advances the state and returns the next 64-bit output.
  constexpr std::uint64_t next() {
    s += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // An index below n (one draw, the output modulo n); n 0 counts as 1.
  constexpr std::uint64_t index(std::uint64_t n) { return next() % (n == 0 ? 1 : n); }
  // A number in [0, 1) from the output's top 53 bits (one draw).
  constexpr double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

  bool operator==(const SplitMix&) const = default;
};

} // namespace tessel
