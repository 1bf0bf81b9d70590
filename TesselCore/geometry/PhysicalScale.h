#pragma once
// Keeping keys at one physical size on every screen: key sizes in points are multiplied by a
// screen's calibrated points per millimetre over that of the reference screen.

namespace tessel::PhysicalScale {

// Points per millimetre of the reference screen, 460 pixels per inch at scale 3 (460 / 76.2);
// also the value assumed for a screen without calibration.
inline constexpr double referencePointsPerMM = 6.0367454068241475;

// The factor by which key sizes in points are multiplied on a screen with this calibration.
constexpr double factor(double pointsPerMM) {
  return pointsPerMM / referencePointsPerMM;
}

// The length in points of a ruler of that many millimetres, as drawn for calibration.
constexpr double rulerLength(double mm, double pointsPerMM) {
  return mm * pointsPerMM;
}

} // namespace tessel::PhysicalScale
