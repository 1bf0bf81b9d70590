#include "TesselCore/look/LookRGB.h"

#include <algorithm>
#include <cmath>

#include "TesselCore/base/Easing.h"

namespace tessel {
namespace {

constexpr double byteMax = 255;
// sRGB linearisation as WCAG 2.0 writes it (its knee, not the sRGB standard's 0.04045).
constexpr double wcagLinearKnee = 0.03928;
constexpr double wcagLinearSlope = 12.92;
constexpr double wcagGammaOffset = 0.055;
constexpr double wcagGammaScale = 1.055;
constexpr double wcagGammaExponent = 2.4;
constexpr double redWeight = 0.2126;
constexpr double greenWeight = 0.7152;
constexpr double blueWeight = 0.0722;
// Added to both luminances of a contrast ratio (the flare of the WCAG formula).
constexpr double contrastFlare = 0.05;
// How far the two label candidates of ink() move toward black and toward white.
constexpr double inkTowardBlack = 0.86;
constexpr double inkTowardWhite = 0.95;

// One 8-bit channel. Rounding and clamping stay in double, so NaN, infinities and huge values
// never reach the integer conversion.
std::uint32_t channel(double component) {
  if (std::isnan(component)) {
    return 0xFF;
  }
  const double rounded = std::round(component * byteMax); // halves away from zero
  if (rounded < 0) {
    return 0;
  }
  if (rounded >= byteMax) {
    return 0xFF;
  }
  return static_cast<std::uint32_t>(rounded);
}

double linear(double component) {
  if (component <= wcagLinearKnee) {
    return component / wcagLinearSlope;
  }
  return std::pow((component + wcagGammaOffset) / wcagGammaScale, wcagGammaExponent);
}

double contrastOfLuminances(double first, double second) {
  return (std::max(first, second) + contrastFlare) / (std::min(first, second) + contrastFlare);
}

} // namespace

std::uint32_t LookRGB::hex() const {
  return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

LookRGB LookRGB::mixed(const LookRGB& other, double t) const {
  const LookRGB raw{mix(r, other.r, t), mix(g, other.g, t), mix(b, other.b, t)};
  return fromHex(raw.hex());
}

double LookRGB::luminance() const {
  return redWeight * linear(r) + greenWeight * linear(g) + blueWeight * linear(b);
}

double LookRGB::contrast(const LookRGB& other) const {
  return contrastOfLuminances(luminance(), other.luminance());
}

bool LookRGB::isDark() const {
  return luminance() < darkLuminance;
}

LookRGB LookRGB::ink() const {
  const LookRGB dark = mixed(black, inkTowardBlack);
  const LookRGB light = mixed(white, inkTowardWhite);
  const double own = luminance();
  const double darkRatio = contrastOfLuminances(dark.luminance(), own);
  const double lightRatio = contrastOfLuminances(light.luminance(), own);
  return darkRatio >= lightRatio ? dark : light;
}

} // namespace tessel
