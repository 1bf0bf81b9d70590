#pragma once
// A screen as the calibration table knows it: its rounded short side, long side and scale.

#include <cstdint>
#include <string>

namespace tessel {

struct DisplayProfile {
  std::int64_t shortSide = 0; // points, rounded
  std::int64_t longSide = 0;  // points, rounded
  std::int64_t scale = 0;     // pixels per point, rounded

  // "<shortSide>x<longSide>@<scale>" in plain decimals, such as "402x874@3": the key under which
  // the settings record keeps this screen's calibration, so its form is stored data.
  std::string key() const;

  bool operator==(const DisplayProfile&) const = default;
};

} // namespace tessel
