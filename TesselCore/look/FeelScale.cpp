/*
 * Converts between a touch setting and its gauge percent on a logarithmic scale, so equal percent
 * steps multiply the setting by equal factors.
 */
#include "TesselCore/look/FeelScale.h"

#include <algorithm>
#include <cmath>

namespace tessel {

std::int64_t FeelScale::percent(double value) const {
  if (!(value > 0)) {
    return 0;
  }
  // For flick, 1 gives log 2 / log 4, or 50; longPress works too, since both its logs are
  // negative.
  const double r = std::round(std::log(value / low) / std::log(high / low) * 100);
  if (std::isnan(r)) {
    return 0;
  }
  return static_cast<std::int64_t>(std::clamp(r, 0.0, 100.0));
}

double FeelScale::value(std::int64_t percent) const {
  const double q = static_cast<double>(std::clamp<std::int64_t>(percent, 0, 100));
  const double v = low * std::pow(high / low, q / 100);
  return std::round(v * 10000) / 10000;
}

} // namespace tessel
