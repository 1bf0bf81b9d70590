#pragma once
// An sRGB colour of three components, nominally 0 to 1, stored as given (no clamping).

#include <cstdint>

namespace tessel {

struct LookRGB {
  double r = 0;
  double g = 0;
  double b = 0;

  // The colour of a 24-bit value 0xRRGGBB: each byte divided by 255; bits 24 to 31 are ignored.
  static constexpr LookRGB fromHex(std::uint32_t hex) {
    constexpr double byteMax = 255;
    return {static_cast<double>((hex >> 16) & 0xFF) / byteMax,
            static_cast<double>((hex >> 8) & 0xFF) / byteMax,
            static_cast<double>(hex & 0xFF) / byteMax};
  }

  bool operator==(const LookRGB&) const = default;
};

} // namespace tessel
