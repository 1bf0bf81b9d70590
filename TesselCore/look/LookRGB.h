#pragma once
// An sRGB colour of three components, nominally 0 to 1, stored as given (no clamping), with the
// colour maths the looks, themes and palettes share: 24-bit conversion, mixing, WCAG 2.0
// luminance and contrast, the darkness test and the readable label colour.

#include <cstdint>

namespace tessel {

struct LookRGB {
  double r = 0;
  double g = 0;
  double b = 0;

  // (1, 1, 1) and (0, 0, 0).
  static const LookRGB white;
  static const LookRGB black;

  // Below this relative luminance a colour counts as dark.
  static constexpr double darkLuminance = 0.18;

  // The colour of a 24-bit value 0xRRGGBB: each byte divided by 255; bits 24 to 31 are ignored.
  static constexpr LookRGB fromHex(std::uint32_t hex) {
    constexpr double byteMax = 255;
    return {static_cast<double>((hex >> 16) & 0xFF) / byteMax,
            static_cast<double>((hex >> 8) & 0xFF) / byteMax,
            static_cast<double>(hex & 0xFF) / byteMax};
  }

  // 0xRRGGBB: each component times 255, rounded half away from zero and clamped to 0...255; a
  // component that is not a number gives 255, and no value, however large, is converted to an
  // integer before it is clamped.
  std::uint32_t hex() const;
  // Each component moved toward `other` by t (not clamped, so t outside 0...1 extrapolates),
  // then quantised to 8 bits: exactly fromHex of the mixed colour's hex().
  LookRGB mixed(const LookRGB& other, double t) const;
  // WCAG 2.0 relative luminance (linearisation knee at 0.03928).
  double luminance() const;
  // WCAG contrast ratio of the two colours, 1 to 21 for components in 0...1; symmetric.
  double contrast(const LookRGB& other) const;
  // luminance() < darkLuminance.
  bool isDark() const;
  // The label colour for text on this fill: this colour mixed 86 % toward black or 95 % toward
  // white, whichever contrasts more with it; a tie goes to the dark one.
  LookRGB ink() const;

  bool operator==(const LookRGB&) const = default;
};

inline constexpr LookRGB LookRGB::white{1, 1, 1};
inline constexpr LookRGB LookRGB::black{0, 0, 0};

} // namespace tessel
