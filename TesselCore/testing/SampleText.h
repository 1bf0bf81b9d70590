#pragma once
// Deterministic text for tests and benchmarks: characters drawn from a given alphabet by a
// linear congruential generator, the same on every run and machine.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessel::testing {

// `length` characters of `alphabet` (which must not be empty), chosen from `seed`.
inline std::string sampleText(std::uint32_t seed, int length,
                              std::span<const std::string_view> alphabet) {
  std::string text;
  for (int index = 0; index < length; ++index) {
    seed = seed * 1103515245u + 12345u;
    text += alphabet[(seed >> 16) % alphabet.size()];
  }
  return text;
}

} // namespace tessel::testing
