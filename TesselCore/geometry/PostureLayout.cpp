/*
 * Resolves and updates a posture's key scales, storing a height scale only where it differs from
 * the width scale.
 */
#include "TesselCore/geometry/PostureLayout.h"

#include <cmath>

namespace tessel {

double PostureLayout::clampedScale(double scale) {
  const auto [lowest, highest] = keyScaleRange;
  // NaN fails every comparison, so without its own test it would be returned unchanged.
  if (std::isnan(scale) || scale < lowest) {
    return lowest;
  }
  return scale > highest ? highest : scale;
}

bool PostureLayout::isEmpty() const {
  return *this == PostureLayout{};
}

double PostureLayout::resolvedHeightScale() const {
  return keyHeightScale.value_or(keyScale.value_or(1.0));
}

void PostureLayout::setWidthScale(double scale) {
  // Read before keyScale changes, because it may fall back on it.
  const double heightScale = resolvedHeightScale();
  keyScale = scale == 1.0 ? std::nullopt : std::optional(scale);
  const double defaultHeightScale = keyScale.value_or(1.0);
  keyHeightScale = heightScale == defaultHeightScale ? std::nullopt : std::optional(heightScale);
}

void PostureLayout::setHeightScale(double scale) {
  keyHeightScale = scale == keyScale.value_or(1.0) ? std::nullopt : std::optional(scale);
}

} // namespace tessel
