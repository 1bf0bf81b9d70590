#pragma once
// A screen as the calibration table knows it: its rounded short side, long side and scale.

#include <cstdint>
#include <string>

#include "TesselCore/base/Geometry.h"

namespace tessel {

struct DisplayProfile {
  std::int64_t shortSide = 0; // points, rounded
  std::int64_t longSide = 0;  // points, rounded
  std::int64_t scale = 0;     // pixels per point, rounded

  DisplayProfile() = default;
  DisplayProfile(std::int64_t shortSide, std::int64_t longSide, std::int64_t scale)
      : shortSide(shortSide), longSide(longSide), scale(scale) {}
  // A screen of that size in points (either orientation) and pixels per point, each rounded
  // to the nearest integer, halves away from zero; not-a-number gives 0 and values beyond the
  // 64-bit range are held to its ends.
  DisplayProfile(Size screenSize, double scale);

  // "<shortSide>x<longSide>@<scale>" in plain decimals, such as "402x874@3": the key under which
  // the settings record keeps this screen's calibration, so its form is stored data.
  std::string key() const;
  // The same text as key().
  std::string description() const { return key(); }

  bool operator==(const DisplayProfile&) const = default;
};

} // namespace tessel
