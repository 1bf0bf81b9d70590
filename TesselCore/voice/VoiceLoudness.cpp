#include "TesselCore/voice/VoiceLoudness.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <vector>

#include "TesselCore/base/FixedDecimal.h"

namespace tessel::VoiceLoudness {
namespace {

constexpr int summaryDecimals = 4;

// The element at the integer part of (count − 1) × q; count is at least 1.
double quantile(const std::vector<double>& sorted, double q) {
  const auto last = sorted.size() - 1;
  const auto index = static_cast<std::size_t>(std::floor(static_cast<double>(last) * q));
  return sorted[std::min(index, last)];
}

} // namespace

double level(double rms) {
  if (!(rms > 0) || std::isinf(rms)) {
    return 0;
  }
  const double value = (20 * std::log10(rms) - floorDB) / (ceilDB - floorDB);
  if (!(value >= 0)) {
    return 0;
  }
  return value >= 1 ? 1 : value;
}

std::string summary(std::span<const double> levels) {
  if (levels.empty()) {
    return "n=0";
  }
  std::vector<double> sorted(levels.begin(), levels.end());
  // A total order: a plain < over a NaN would break the sort's ordering.
  std::sort(sorted.begin(), sorted.end(),
            [](double a, double b) { return std::is_lt(std::strong_order(a, b)); });
  const auto format = [](double value) { return fixedDecimal(value, summaryDecimals); };
  return "n=" + std::to_string(sorted.size()) + " p10=" + format(quantile(sorted, 0.1)) +
         " p50=" + format(quantile(sorted, 0.5)) + " p90=" + format(quantile(sorted, 0.9)) +
         " max=" + format(sorted.back());
}

} // namespace tessel::VoiceLoudness
