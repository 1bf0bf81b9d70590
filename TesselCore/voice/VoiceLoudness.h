#pragma once
// Microphone loudness on the analysis scale (−50 dBFS shows 0, −22 dBFS shows 1) and a one-line
// summary of a series of levels for diagnostics. The voice link's display level has a scale of
// its own.

#include <span>
#include <string>

namespace tessel::VoiceLoudness {

inline constexpr double floorDB = -50;
inline constexpr double ceilDB = -22;

// Level 0…1 of a root-mean-square amplitude, linear in decibels between floorDB and ceilDB;
// 0 for an amplitude that is not positive, infinite or not a number.
double level(double rms);

// "n=0" for no levels; otherwise "n=<count> p10=… p50=… p90=… max=…" with four decimals, the
// quantiles taken without interpolation from the levels in ascending order. Levels that are
// not numbers sort by their sign bit: below every number when negative, above when positive.
std::string summary(std::span<const double> levels);

} // namespace tessel::VoiceLoudness
