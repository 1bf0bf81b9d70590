#pragma once
// A theme colour: a colour with an opacity, stored in themes as a colour text "RRGGBB" or
// "RRGGBBAA" with an optional leading "#".

#include <cstdint>
#include <optional>
#include <string_view>

#include "TesselCore/look/LookRGB.h"

namespace tessel {

struct ThemeColor {
  LookRGB rgb;
  double alpha = 1; // 0 transparent to 1 opaque

  // Black, fully transparent.
  static const ThemeColor clear;
  // White and black with the given opacity.
  static constexpr ThemeColor white(double alpha) { return {LookRGB::white, alpha}; }
  static constexpr ThemeColor black(double alpha) { return {LookRGB::black, alpha}; }
  // The colour of a 24-bit value 0xRRGGBB (bits 24 to 31 ignored) with the given opacity.
  static constexpr ThemeColor hex(std::uint32_t rgb, double alpha) {
    return {LookRGB::fromHex(rgb), alpha};
  }

  // The colour of a colour text: after trimming blanks (space separators and tabs, not line
  // breaks) and one leading "#", exactly 6 or 8 hexadecimal digits; absent for any other text.
  static std::optional<ThemeColor> fromHex(std::string_view text);

  bool operator==(const ThemeColor&) const = default;
};

inline constexpr ThemeColor ThemeColor::clear{LookRGB::black, 0};

} // namespace tessel
