#include "TesselCore/look/WaveIn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessel::WaveIn {
namespace {

// A glyph starts to appear when the band centre is this far before it.
constexpr double revealLead = 0.12;
// The distance over which a glyph goes from hidden to fully shown.
constexpr double revealSpan = 0.22;
// Width of the band's bell.
constexpr double bandWidth = 0.12;
// Offset of a hidden glyph, and the height of the wave's bob.
constexpr double hiddenOffset = 6;
constexpr double waveHeight = 2.2;
// The wave's phase speed in radians per unit of progress.
constexpr double waveSpeed = 6;
// The band centre's start and travel.
constexpr double bandStart = -0.1;
constexpr double bandTravel = 1.5;
constexpr double easeOutPower = 2.2;

} // namespace

double eased(double p) {
  if (!(p >= 0)) {
    return 0;
  }
  return 0.5 - 0.5 * std::cos(std::numbers::pi * std::min(p, 1.0));
}

double easedOut(double p) {
  const double u = p >= 0 ? 1 - std::min(p, 1.0) : 1;
  return 1 - std::pow(u, easeOutPower);
}

double bandCenter(double t) {
  return bandTravel * easedOut(t) + bandStart;
}

Glyph glyph(double x, double t) {
  const double d = bandCenter(t) - x;
  const double reveal = std::clamp((d + revealLead) / revealSpan, 0.0, 1.0);
  if (t >= 1) {
    return {1, 0, 0};
  }
  const double bell = std::exp(-std::pow(d / bandWidth, 2));
  const double wave = std::sin(2 * std::numbers::pi * x + waveSpeed * t);
  return {reveal, hiddenOffset * (1 - reveal) - waveHeight * wave * bell, 1 - reveal};
}

} // namespace tessel::WaveIn
