#pragma once
// Point sizes of the key labels for a key height and the user's label scale (1 when unscaled).
// Nothing clamps them.

namespace tessel::KeyLabelSize {

inline constexpr double mainRatio = 0.48;
inline constexpr double smallRatio = 0.34;

// A key's main label.
constexpr double main(double keyHeight, double scale) {
  return keyHeight * mainRatio * scale;
}
// A key's small labels.
constexpr double small(double keyHeight, double scale) {
  return keyHeight * smallRatio * scale;
}

} // namespace tessel::KeyLabelSize
